#include "engine/Quaternion.h"

#include <cmath>
#include <numbers>

#include "engine/Matrix4x4.h"

namespace Engine {

namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr double kRadToDeg = 180.0 / std::numbers::pi;

float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0)
        d += 360.0f;
    // fmod of a value just below 0 can round back up to exactly 360.
    return d >= 360.0f ? 0.0f : d;
}

}  // namespace

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
    const Vector3 n = axis.normalized();
    if (n == Vector3{})
        return identity();
    const float half = degrees * kDegToRad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float x, float y, float z) {
    return AngleAxis(y, {0, 1, 0}) * AngleAxis(x, {1, 0, 0}) * AngleAxis(z, {0, 0, 1});
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 f = forward.normalized();
    if (f == Vector3{})
        return identity();
    Vector3 r = Vector3::Cross(up, f).normalized();
    if (r == Vector3{}) {
        // Up along forward: any perpendicular right will do.
        r = Vector3::Cross(std::fabs(f.x) < 0.9f ? Vector3{1, 0, 0} : Vector3{0, 0, 1}, f).normalized();
        r = -r;
    }
    const Vector3 u = Vector3::Cross(f, r);
    return Matrix4x4::FromBasis(r, u, f).rotation();
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    const float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    if (n <= 0)
        return identity();
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Vector3 Quaternion::eulerAngles() const {
    // The rotation matrix elements the angles come from, in double; the x angle
    // from atan2, which keeps its precision near a quarter turn where asin does not.
    const double qx = x, qy = y, qz = z, qw = w;
    const double m00 = 1 - 2 * (qy * qy + qz * qz), m01 = 2 * (qx * qy - qw * qz),
                 m02 = 2 * (qx * qz + qw * qy);
    const double m10 = 2 * (qx * qy + qw * qz), m11 = 1 - 2 * (qx * qx + qz * qz),
                 m12 = 2 * (qy * qz - qw * qx);
    const double m22 = 1 - 2 * (qx * qx + qy * qy);
    const double sx = -m12;
    const double cx = std::hypot(m10, m11);
    const double ax = std::atan2(sx, cx);
    double ay = 0, az = 0;
    if (cx > 1e-6) {
        ay = std::atan2(m02, m22);
        az = std::atan2(m10, m11);
    } else if (sx > 0) {
        // Looking straight down or up: y and z turn about the same axis; keep z at 0.
        ay = std::atan2(m01, m00);
    } else {
        ay = std::atan2(-m01, m00);
    }
    return {Wrap360(static_cast<float>(ax * kRadToDeg)), Wrap360(static_cast<float>(ay * kRadToDeg)),
            Wrap360(static_cast<float>(az * kRadToDeg))};
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(const Vector3& v) const {
    const Vector3 q{x, y, z};
    const Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
}

}  // namespace Engine
