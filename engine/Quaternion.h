#pragma once
// Engine::Quaternion: a rotation. Conventions of the scene: y is up, z is
// forward, x is right; Euler angles are in degrees and apply z first, then x,
// then y (each about the fixed axes), so Euler(0, 90, 0) turns forward into
// right. Composition a * b rotates by b first, then by a.
//
// Threading: a plain value; any thread.

#include "engine/Math.h"

namespace Engine {

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    bool operator==(const Quaternion&) const = default;

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    static Quaternion AngleAxis(float degrees, const Vector3& axis);
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // The rotation whose forward axis points along `forward` and whose up axis is
    // as close to `up` as that allows; identity for a zero forward.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = {0, 1, 0});
    static Quaternion Inverse(const Quaternion& q);

    // Euler angles in degrees, each in [0, 360).
    Vector3 eulerAngles() const;

    Quaternion operator*(const Quaternion& o) const;
    Vector3 operator*(const Vector3& v) const;
};

}  // namespace Engine
