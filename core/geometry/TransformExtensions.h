#pragma once
// Moorfield::Core::TransformExtensions: taking a transform matrix apart and
// putting one on a node, and finding a node anywhere below another.
//
// Threading: main thread only (the matrix functions: any thread).

#include <string_view>

#include "engine/Math.h"
#include "engine/Matrix4x4.h"
#include "engine/Node.h"
#include "engine/Quaternion.h"
#include "engine/Transform.h"

namespace Moorfield::Core {

class TransformExtensions {
public:
    static Engine::Vector3 GetTranslation(const Engine::Matrix4x4& matrix);
    // The rotation looking along the third column with the second column as up.
    static Engine::Quaternion GetRotation(const Engine::Matrix4x4& matrix);
    // The lengths of the first three columns.
    static Engine::Vector3 GetScale(const Engine::Matrix4x4& matrix);
    static void Decompose(const Engine::Matrix4x4& matrix, Engine::Vector3& position,
                          Engine::Quaternion& rotation, Engine::Vector3& scale);

    // The matrix of the transform's local position, rotation and scale.
    static Engine::Matrix4x4 GetMatrix(const Engine::Transform& transform);
    static void SetTransformFromMatrix(Engine::Transform& transform, const Engine::Matrix4x4& matrix);

    // A direct child by name, or by a "/" path of names; failing that, each child
    // in order searched the same way, depth first. None when nothing matches.
    static Engine::Node* RecursiveFind(const Engine::Node* node, std::string_view name);
};

}  // namespace Moorfield::Core
