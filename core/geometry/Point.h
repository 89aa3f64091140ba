#pragma once
// An integer grid coordinate with the direction operations of eight-way
// movement.
//
// Threading: a value type; any thread.

#include <cstdint>
#include <string>

#include "engine/Math.h"

namespace Moorfield::Core {

struct Point {
    int32_t x = 0;
    int32_t y = 0;

    Point() = default;
    Point(int32_t posX, int32_t posY) : x(posX), y(posY) {}

    static Point zero() { return Point(0, 0); }

    // Eight-way steps to coord: max(|dx|, |dy|).
    int32_t DistanceTo(const Point& coord) const;
    // The direction turned a quarter clockwise; (y, -x) for the unit directions.
    Point GetRight() const;
    // (x, 0, y) scaled to length 1; the zero vector when its length is at most 0.00001.
    Engine::Vector3 GetVectorForward() const;
    // (x, 0, y) turned 90 degrees about the vertical axis: (y, 0, -x).
    Engine::Vector3 GetVectorRight() const;
    // Each field clamped to [-1, 1].
    void Normalize();
    Point normalized() const;

    std::string ToString() const;
    bool Equals(const Point& other) const { return *this == other; }
    int32_t GetHashCode() const;

    bool operator==(const Point& other) const { return x == other.x && y == other.y; }
    // Order holds when it holds for both fields.
    bool operator<(const Point& o) const { return x < o.x && y < o.y; }
    bool operator<=(const Point& o) const { return x <= o.x && y <= o.y; }
    bool operator>(const Point& o) const { return x > o.x && y > o.y; }
    bool operator>=(const Point& o) const { return x >= o.x && y >= o.y; }
    bool operator<(int32_t v) const { return x < v && y < v; }
    bool operator<=(int32_t v) const { return x <= v && y <= v; }
    bool operator>(int32_t v) const { return x > v && y > v; }
    bool operator>=(int32_t v) const { return x >= v && y >= v; }
    Point operator+(const Point& o) const {
        return {int32_t(uint32_t(x) + uint32_t(o.x)), int32_t(uint32_t(y) + uint32_t(o.y))};
    }
    Point operator-(const Point& o) const {
        return {int32_t(uint32_t(x) - uint32_t(o.x)), int32_t(uint32_t(y) - uint32_t(o.y))};
    }
    Point operator*(const Point& o) const {
        return {int32_t(uint32_t(x) * uint32_t(o.x)), int32_t(uint32_t(y) * uint32_t(o.y))};
    }
    Point operator+(int32_t v) const { return *this + Point(v, v); }
    Point operator-(int32_t v) const { return *this - Point(v, v); }
    Point operator*(int32_t v) const { return *this * Point(v, v); }
    Point operator-() const { return Point(0, 0) - *this; }
};

}  // namespace Moorfield::Core
