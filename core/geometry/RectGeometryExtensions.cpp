#include "core/geometry/RectGeometryExtensions.h"

#include <algorithm>
#include <string>

#include "core/SystemExceptions.h"

namespace Moorfield::Core {

using Engine::Rect;
using Engine::Vector2;

Rect RectGeometryExtensions::Offset(const Rect& rect, const Vector2& offset) {
    return Offset(rect, offset.x, offset.y);
}

Rect RectGeometryExtensions::Offset(const Rect& rect, float x, float y) {
    return {rect.x + x, rect.y + y, rect.width, rect.height};
}

Rect RectGeometryExtensions::Expand(const Rect& rect, float border) {
    return ExpandVertical(ExpandHorizontal(rect, border), border);
}

Rect RectGeometryExtensions::ExpandHorizontal(const Rect& rect, float border) {
    return {rect.x - border / 2, rect.y, rect.width + border, rect.height};
}

Rect RectGeometryExtensions::ExpandVertical(const Rect& rect, float border) {
    return {rect.x, rect.y - border / 2, rect.width, rect.height + border};
}

std::vector<Rect> RectGeometryExtensions::SplitX(const Rect& rect, int pieces) {
    if (pieces < 0)
        throw ArgumentOutOfRangeException("pieces must not be negative, was " + std::to_string(pieces));
    std::vector<Rect> out;
    out.reserve(static_cast<size_t>(pieces));
    const float w = rect.width / static_cast<float>(pieces);
    for (int i = 0; i < pieces; ++i)
        out.push_back({rect.x + w * static_cast<float>(i), rect.y, w, rect.height});
    return out;
}

std::vector<Rect> RectGeometryExtensions::SplitY(const Rect& rect, int pieces) {
    if (pieces < 0)
        throw ArgumentOutOfRangeException("pieces must not be negative, was " + std::to_string(pieces));
    std::vector<Rect> out;
    out.reserve(static_cast<size_t>(pieces));
    const float h = rect.height / static_cast<float>(pieces);
    for (int i = 0; i < pieces; ++i)
        out.push_back({rect.x, rect.y + h * static_cast<float>(i), rect.width, h});
    return out;
}

std::array<Rect, 2> RectGeometryExtensions::SliceProportionX(const Rect& rect, float proportion) {
    return SliceX(rect, rect.width * proportion);
}

std::array<Rect, 2> RectGeometryExtensions::SliceX(const Rect& rect, float width) {
    return {Rect{rect.x, rect.y, width, rect.height},
            Rect{rect.x + width, rect.y, rect.width - width, rect.height}};
}

std::array<Rect, 2> RectGeometryExtensions::SliceProportionY(const Rect& rect, float proportion) {
    return SliceY(rect, rect.height * proportion);
}

std::array<Rect, 2> RectGeometryExtensions::SliceY(const Rect& rect, float height) {
    return {Rect{rect.x, rect.y, rect.width, height},
            Rect{rect.x, rect.y + height, rect.width, rect.height - height}};
}

Rect RectGeometryExtensions::ToScreenSpace(const Rect& rect) {
    return rect;
}

Vector2 RectGeometryExtensions::NormalizeWithin(const Vector2& point, const Rect& rect, bool clamp) {
    Vector2 n{(point.x - rect.x) / rect.width, (point.y - rect.y) / rect.height};
    if (clamp) {
        n.x = std::clamp(n.x, 0.0f, 1.0f);
        n.y = std::clamp(n.y, 0.0f, 1.0f);
    }
    return n;
}

float RectGeometryExtensions::GetAspectRatio(const Rect& rect) {
    return rect.width / rect.height;
}

Rect RectGeometryExtensions::Combine(const Rect& a, const Rect& b) {
    return Rect::MinMax(std::min(a.xMin(), b.xMin()), std::min(a.yMin(), b.yMin()),
                        std::max(a.xMax(), b.xMax()), std::max(a.yMax(), b.yMax()));
}

Rect RectGeometryExtensions::GetEncompassingRect(const std::vector<Rect>& rects) {
    if (rects.empty())
        return {};
    Rect out = rects.front();
    for (size_t i = 1; i < rects.size(); ++i)
        out = Combine(out, rects[i]);
    return out;
}

}  // namespace Moorfield::Core
