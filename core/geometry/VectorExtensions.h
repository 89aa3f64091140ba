#pragma once
// Moorfield::Core::VectorExtensions: small vector conversions.
//
// Threading: any thread.

#include "engine/Math.h"

namespace Moorfield::Core {

class VectorExtensions {
public:
    static Engine::Vector3 ToVector3(const Engine::Vector2& v, float z) { return {v.x, v.y, z}; }
};

}  // namespace Moorfield::Core
