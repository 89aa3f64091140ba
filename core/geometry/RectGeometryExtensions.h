#pragma once
// Moorfield::Core::RectGeometryExtensions: moving, growing, splitting and
// combining plain rectangles (x, y, width, height; min at (x, y)).
//
// Threading: any thread (pure functions).

#include <array>
#include <vector>

#include "engine/Math.h"

namespace Moorfield::Core {

class RectGeometryExtensions {
public:
    static Engine::Rect Offset(const Engine::Rect& rect, const Engine::Vector2& offset);
    static Engine::Rect Offset(const Engine::Rect& rect, float x, float y);
    // Same centre; width and height each grow by border (each edge moves border / 2).
    static Engine::Rect Expand(const Engine::Rect& rect, float border);
    static Engine::Rect ExpandHorizontal(const Engine::Rect& rect, float border);
    static Engine::Rect ExpandVertical(const Engine::Rect& rect, float border);
    // `pieces` equal rectangles side by side from x (SplitY: from y). A negative
    // count throws Engine::ArgumentOutOfRangeException.
    static std::vector<Engine::Rect> SplitX(const Engine::Rect& rect, int pieces);
    static std::vector<Engine::Rect> SplitY(const Engine::Rect& rect, int pieces);
    // The first part (a proportion of the size, or a length) and the rest.
    static std::array<Engine::Rect, 2> SliceProportionX(const Engine::Rect& rect, float proportion);
    static std::array<Engine::Rect, 2> SliceX(const Engine::Rect& rect, float width);
    static std::array<Engine::Rect, 2> SliceProportionY(const Engine::Rect& rect, float proportion);
    static std::array<Engine::Rect, 2> SliceY(const Engine::Rect& rect, float height);
    // From immediate-mode GUI coordinates to the screen's. The engine draws no
    // immediate-mode GUI groups, so the two coincide and the rectangle comes back as it is.
    static Engine::Rect ToScreenSpace(const Engine::Rect& rect);
    // Where a point lies in the rectangle, 0..1 across each axis (clamped on request).
    static Engine::Vector2 NormalizeWithin(const Engine::Vector2& point, const Engine::Rect& rect,
                                           bool clamp);
    static float GetAspectRatio(const Engine::Rect& rect);
    // The smallest rectangle that holds both.
    static Engine::Rect Combine(const Engine::Rect& a, const Engine::Rect& b);
    // All of them combined; the zero rectangle for none.
    static Engine::Rect GetEncompassingRect(const std::vector<Engine::Rect>& rects);
};

}  // namespace Moorfield::Core
