/*
 * Plain float aggregates whose operators return new values and leave their operands as they were.
 * Nothing is checked or clamped on the way in, so odd input such as a zero divisor or a negative
 * width carries through to the result.
 */
#pragma once
// Small value types the engine's interfaces use. All single precision, as the
// scene stores them; the vector arithmetic is component-wise.

#include <cmath>

namespace Engine {

struct Vector2 {
    float x = 0, y = 0;
    // Exact comparison, component by component: results reached by different roundings may differ,
    // and a NaN component makes a value unequal even to itself.
    bool operator==(const Vector2&) const = default;

    Vector2 operator+(const Vector2& o) const { return {x + o.x, y + o.y}; }
    Vector2 operator-(const Vector2& o) const { return {x - o.x, y - o.y}; }
    Vector2 operator*(float s) const { return {x * s, y * s}; }
    Vector2 operator/(float s) const { return {x / s, y / s}; }
    float magnitude() const { return std::sqrt(x * x + y * y); }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    bool operator==(const Vector3&) const = default;

    Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    // The unit vector of the same direction; the zero vector stays zero.
    Vector3 normalized() const {
        const float m = magnitude();
        // The cutoff keeps tiny lengths from being divided by. (3, 0, 4) has length 5 and gives
        // (0.6, 0, 0.8); a vector of length 1e-5 or less gives zero, so callers cannot count on a
        // unit result.
        return m > 1e-5f ? *this / m : Vector3{};
    }
    static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    static Vector3 Cross(const Vector3& a, const Vector3& b) {
        // The order of the arguments sets the sign: (1, 0, 0) with (0, 1, 0) gives (0, 0, 1),
        // swapped it gives (0, 0, -1).
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    // Unclamped: t outside 0..1 extrapolates.
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
};

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    bool operator==(const Vector4&) const = default;
    float magnitude() const { return std::sqrt(x * x + y * y + z * z + w * w); }
};

struct Color {
    // Defaults to opaque white, which leaves the other colour unchanged in operator*.
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    // Channel by channel, alpha included.
    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 center() const { return {x + width / 2, y + height / 2}; }
    // Stores edges as origin and size: (1, 2, 4, 6) becomes x 1, y 2, width 3, height 4. Swapped
    // edges are not reordered; they give a negative size.
    static Rect MinMax(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }
};

}  // namespace Engine
