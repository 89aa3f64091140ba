/*
 * Grid direction arithmetic on two integers, with float vectors for the world's ground plane.
 * Negations and the hash go through unsigned arithmetic, where overflow wraps instead of being
 * undefined.
 */
#include "engine/StringCopyWarnings.h"  // first: GCC 12 reports std::string's own copies here

#include "core/geometry/Point.h"

#include <cmath>
#include <cstdlib>

namespace Moorfield::Core {

int32_t Point::DistanceTo(const Point& coord) const {
    // Widened before subtracting, since the difference of two 32-bit values may need 33 bits.
    const int64_t dx = std::llabs(int64_t(coord.x) - x);
    const int64_t dy = std::llabs(int64_t(coord.y) - y);
    return int32_t(dx > dy ? dx : dy);
}

Point Point::GetRight() const {
    if (x == 0)
        return Point(y, 0);
    if (y == 0)
        return Point(0, int32_t(0u - uint32_t(x)));
    // The product's sign tells the diagonals apart: (1, 1) gives (1, -1), and (1, -1) gives (-1,
    // -1), so four turns come back to the start.
    const int32_t product = int32_t(uint32_t(x) * uint32_t(y));
    if (product < 0)
        return Point(int32_t(0u - uint32_t(x)), y);
    return Point(x, int32_t(0u - uint32_t(y)));
}

Engine::Vector3 Point::GetVectorForward() const {
    const float fx = float(x);
    const float fy = float(y);
    const float length = std::sqrt(fx * fx + fy * fy);
    // Keeps the zero point from dividing by zero.
    if (length <= 0.00001f)
        return Engine::Vector3{};
    return Engine::Vector3{fx / length, 0, fy / length};
}

Engine::Vector3 Point::GetVectorRight() const {
    return Engine::Vector3{float(y), 0, -float(x)};
}

void Point::Normalize() {
    x = x < -1 ? -1 : x > 1 ? 1 : x;
    y = y < -1 ? -1 : y > 1 ? 1 : y;
}

Point Point::normalized() const {
    Point copy = *this;
    copy.Normalize();
    return copy;
}

std::string Point::ToString() const {
    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
}

int32_t Point::GetHashCode() const {
    // Equal points hash equally; (1, 2) gives 12644 * 47 + 2 = 594270.
    return int32_t((uint32_t(269 * 47) + uint32_t(x)) * 47u + uint32_t(y));
}

}  // namespace Moorfield::Core
