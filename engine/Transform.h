#pragma once
// Engine::Transform: where a node sits. Local position, rotation and scale are
// relative to the parent node's transform; a node without a Transform (or a
// root) sits at the world origin, unrotated, at scale 1, so a parent that has
// never been given a transform counts as the identity.
//
// Nodes get their Transform on demand through Engine::GetTransform, which adds
// one the first time it is asked for.
//
// Threading: main thread only.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Matrix4x4.h"
#include "engine/Quaternion.h"

namespace Engine {

class Transform : public Component {
public:
    Vector3 localPosition;
    Quaternion localRotation = Quaternion::identity();
    Vector3 localScale{1, 1, 1};

    // World-space values, through the parents' transforms.
    Vector3 position() const;
    void SetPosition(const Vector3& world);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& world);
    // The world rotation as Euler angles in degrees, each in [0, 360).
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }

    Matrix4x4 localMatrix() const { return Matrix4x4::TRS(localPosition, localRotation, localScale); }
    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

    // The parent node's transform, or none when the parent has none (or there is no parent).
    const Transform* parentTransform() const;
};

// The node's Transform, added the first time it is asked for; none for no node.
Transform* GetTransform(Node* node);

}  // namespace Engine
