#pragma once
// Engine::Matrix4x4: a 4 x 4 single-precision matrix, m[row][column], acting on
// column vectors (a point p maps to M p), so the translation sits in the last
// column and A * B applies B first.
//
// Threading: a plain value; any thread.

#include "engine/Math.h"
#include "engine/Quaternion.h"

namespace Engine {

struct Matrix4x4 {
    float m[4][4] = {};
    bool operator==(const Matrix4x4&) const = default;

    static Matrix4x4 identity();
    static Matrix4x4 Translate(const Vector3& t);
    static Matrix4x4 Rotate(const Quaternion& q);
    static Matrix4x4 Scale(const Vector3& s);
    // Translation * rotation * scale: scale first, then rotate, then move.
    static Matrix4x4 TRS(const Vector3& t, const Quaternion& q, const Vector3& s);
    // The rotation matrix whose columns are the given unit axes.
    static Matrix4x4 FromBasis(const Vector3& right, const Vector3& up, const Vector3& forward);

    Vector4 GetColumn(int column) const { return {m[0][column], m[1][column], m[2][column], m[3][column]}; }
    Matrix4x4 operator*(const Matrix4x4& o) const;
    // The full projective map (divides by w when it is not 1). Inline: the UI
    // maps every drawn corner of every frame through it.
    Vector3 MultiplyPoint(const Vector3& p) const {
        const float x = m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3];
        const float y = m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3];
        const float z = m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3];
        const float w = m[3][0] * p.x + m[3][1] * p.y + m[3][2] * p.z + m[3][3];
        if (w == 1.0f || w == 0.0f)
            return {x, y, z};
        return {x / w, y / w, z / w};
    }
    Vector3 MultiplyVector(const Vector3& v) const;
    // The inverse; the zero matrix when there is none.
    Matrix4x4 inverse() const;
    // The rotation of the upper 3 x 3 part, assumed orthonormal.
    Quaternion rotation() const;
};

}  // namespace Engine
