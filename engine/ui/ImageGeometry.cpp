/*
 * Cuts an image's rectangle into the pieces to draw, each with the part of the sprite it shows.
 * SlicedQuads builds a grid from four cuts along each axis. FilledShape clamps the amount, then
 * either crops the rectangle or picks a centre, a start angle and a signed sweep for Fan, which
 * finds its edge points with Exit. Both empty the caller's vector before adding to it, so an empty
 * result means there is nothing to draw.
 */
#include "engine/ui/ImageGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace Engine {

namespace {

// An axis without extent maps to 0 instead of dividing by zero.
Vector2 UvOf(const Rect& rect, Vector2 p) {
    return {rect.width != 0 ? (p.x - rect.x) / rect.width : 0,
            rect.height != 0 ? (p.y - rect.y) / rect.height : 0};
}

// Where a ray from `c` at `angle` (radians) leaves the rectangle.
Vector2 Exit(const Rect& rect, Vector2 c, float angle) {
    // The nearest edge the ray heads for wins. From the centre of a 100 by 50 rectangle at π/4,
    // the right edge is about 70.7 away and the top 35.4, so it leaves at (75, 50). The 1e-6
    // limits matter for rays along an edge: the float cosine of π/2 is a tiny negative number, and
    // from a left corner it would give a distance of 0 and collapse the point onto `c`.
    const float dx = std::cos(angle), dy = std::sin(angle);
    float t = std::numeric_limits<float>::infinity();
    if (dx > 1e-6f)
        t = std::min(t, (rect.xMax() - c.x) / dx);
    if (dx < -1e-6f)
        t = std::min(t, (rect.xMin() - c.x) / dx);
    if (dy > 1e-6f)
        t = std::min(t, (rect.yMax() - c.y) / dy);
    if (dy < -1e-6f)
        t = std::min(t, (rect.yMin() - c.y) / dy);
    if (!std::isfinite(t))
        t = 0;
    return {std::clamp(c.x + dx * t, rect.xMin(), rect.xMax()),
            std::clamp(c.y + dy * t, rect.yMin(), rect.yMax())};
}

float AngleOf(Vector2 from, Vector2 to) {
    return std::atan2(to.y - from.y, to.x - from.x);
}

// A fan about `c` sweeping `sweep` radians (negative: clockwise) from `start`,
// through every corner it passes.
void Fan(const Rect& rect, Vector2 c, float start, float sweep, std::vector<ImageVertex>& out) {
    constexpr float twoPi = 2 * std::numbers::pi_v<float>;
    out.push_back({c, UvOf(rect, c)});
    const Vector2 first = Exit(rect, c, start);
    out.push_back({first, UvOf(rect, first)});
    const Vector2 corners[4] = {{rect.xMin(), rect.yMin()},
                                {rect.xMax(), rect.yMin()},
                                {rect.xMax(), rect.yMax()},
                                {rect.xMin(), rect.yMax()}};
    // The corners in the sweep's order: by how far along the sweep each lies.
    struct Along {
        float distance;
        Vector2 point;
    } passed[4];
    int count = 0;
    for (const Vector2& corner : corners) {
        // A quarter fill turns about a corner, which has no direction from itself.
        if (corner.x == c.x && corner.y == c.y)
            continue;
        float d = AngleOf(c, corner) - start;
        if (sweep < 0)
            d = -d;
        // Wraps the distance into one turn. The inner fmod keeps the sign, so a turn is added and
        // folded off again: -π/2 becomes 3π/2, a corner reached only late in the sweep.
        d = std::fmod(std::fmod(d, twoPi) + twoPi, twoPi);
        // Corners at either end of the sweep are left out, as the first and last points already
        // stand there.
        if (d > 1e-5f && d < std::fabs(sweep) - 1e-5f)
            passed[count++] = {d, corner};
    }
    // At most four corners: an insertion sort, which also keeps the compiler
    // from reasoning about the general sort's larger runs on a four-element array.
    for (int i = 1; i < count; ++i)
        for (int j = i; j > 0 && passed[j].distance < passed[j - 1].distance; --j)
            std::swap(passed[j], passed[j - 1]);
    for (int i = 0; i < count; ++i)
        out.push_back({passed[i].point, UvOf(rect, passed[i].point)});
    // A full turn ends on the first point again, which closes the fan.
    const Vector2 last = Exit(rect, c, start + sweep);
    out.push_back({last, UvOf(rect, last)});
}

}  // namespace

void SlicedQuads(const Rect& rect, Vector2 spriteSize, Vector4 border, bool fillCenter,
                 std::vector<ImageQuad>& out) {
    out.clear();
    float left = border.x, bottom = border.y, right = border.z, top = border.w;
    // Borders that do not fit shrink together until they meet.
    if (left + right > rect.width && left + right > 0) {
        // Borders of 30 and 10 in a width of 20 scale by 0.5 to 15 and 5. A negative width counts
        // as 0.
        const float s = std::max(0.0f, rect.width) / (left + right);
        left *= s;
        right *= s;
    }
    if (bottom + top > rect.height && bottom + top > 0) {
        const float s = std::max(0.0f, rect.height) / (bottom + top);
        bottom *= s;
        top *= s;
    }
    const float xs[4] = {rect.xMin(), rect.xMin() + left, rect.xMax() - right, rect.xMax()};
    const float ys[4] = {rect.yMin(), rect.yMin() + bottom, rect.yMax() - top, rect.yMax()};
    const float w = spriteSize.x > 0 ? spriteSize.x : 1, h = spriteSize.y > 0 ? spriteSize.y : 1;
    // The uv cuts take the borders before shrinking, so a squeezed border still shows its whole
    // strip of the sprite: 10 of 40 cuts at 0.25.
    const float us[4] = {0, border.x / w, 1 - border.z / w, 1};
    const float vs[4] = {0, border.y / h, 1 - border.w / h, 1};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            if (row == 1 && column == 1 && !fillCenter)
                continue;
            const Rect position = Rect::MinMax(xs[column], ys[row], xs[column + 1], ys[row + 1]);
            // Cells without area are dropped: an image without borders gives just the centre quad,
            // or nothing if the centre is off.
            if (position.width <= 0 || position.height <= 0)
                continue;
            out.push_back({position, Rect::MinMax(us[column], vs[row], us[column + 1], vs[row + 1])});
        }
}

void FilledShape(const Rect& rect, Image::FillMethod method, int32_t origin, float amount, bool clockwise,
                 std::vector<ImageVertex>& out) {
    out.clear();
    amount = std::isnan(amount) ? 0 : std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0 || rect.width <= 0 || rect.height <= 0)
        return;
    constexpr float pi = std::numbers::pi_v<float>;
    const float direction = clockwise ? -1.0f : 1.0f;
    // A negative origin counts as 0, because its remainder below could be a negative array index.
    origin = std::max(0, origin);
    switch (method) {
        case Image::FillMethod::Horizontal:
        case Image::FillMethod::Vertical: {
            Rect part = rect;
            const bool fromEnd = (origin % 2) == 1;
            if (method == Image::FillMethod::Horizontal) {
                part.width = rect.width * amount;
                if (fromEnd)
                    part.x = rect.xMax() - part.width;
            } else {
                part.height = rect.height * amount;
                if (fromEnd)
                    part.y = rect.yMax() - part.height;
            }
            // The uv is taken against the whole rectangle, so the picture is cropped and not
            // squeezed: a quarter from the left shows u from 0 to 0.25.
            for (Vector2 p : {Vector2{part.xMin(), part.yMin()}, Vector2{part.xMax(), part.yMin()},
                              Vector2{part.xMax(), part.yMax()}, Vector2{part.xMin(), part.yMax()}})
                out.push_back({p, UvOf(rect, p)});
            return;
        }
        case Image::FillMethod::Radial360: {
            // Bottom, Right, Top, Left: the start points down, right, up, left.
            const float start = -pi / 2 + float(origin % 4) * pi / 2;
            Fan(rect, rect.center(), start, direction * amount * 2 * pi, out);
            return;
        }
        case Image::FillMethod::Radial180: {
            // About the middle of the origin edge (Bottom, Left, Top, Right), over the far half.
            const int edge = origin % 4;
            const Vector2 mids[4] = {{rect.center().x, rect.yMin()},
                                     {rect.xMin(), rect.center().y},
                                     {rect.center().x, rect.yMax()},
                                     {rect.xMax(), rect.center().y}};
            // Directions from each edge's middle into the rectangle. The start lies a quarter turn
            // off, along the edge: origin 0 clockwise starts at π/2 + π/2 = π and a full amount
            // sweeps down to 0.
            const float inward[4] = {pi / 2, 0, -pi / 2, pi};
            const float start = inward[edge] + (clockwise ? pi / 2 : -pi / 2);
            Fan(rect, mids[edge], start, direction * amount * pi, out);
            return;
        }
        case Image::FillMethod::Radial90: {
            // About the origin corner (BottomLeft, TopLeft, TopRight, BottomRight).
            const int corner = origin % 4;
            const Vector2 corners[4] = {{rect.xMin(), rect.yMin()},
                                        {rect.xMin(), rect.yMax()},
                                        {rect.xMax(), rect.yMax()},
                                        {rect.xMax(), rect.yMin()}};
            // The diagonals into the rectangle; an eighth of a turn off them lies an edge. Origin
            // 1 clockwise starts at -π/4 + π/4 = 0, along the top, and a full amount ends at -π/2,
            // down the left side.
            const float inward[4] = {pi / 4, -pi / 4, -3 * pi / 4, 3 * pi / 4};
            const float start = inward[corner] + (clockwise ? pi / 4 : -pi / 4);
            Fan(rect, corners[corner], start, direction * amount * pi / 2, out);
            return;
        }
    }
}

}  // namespace Engine
