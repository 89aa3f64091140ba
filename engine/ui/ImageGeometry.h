#pragma once
// The shapes an image draws, for the renderer and for tests: where each part
// of the rectangle goes and which part of the sprite it shows (uv, 0..1 from
// the sprite's lower-left corner). Rectangles are in the image's local space.
//
// Sliced: nine quads (eight without the centre). When the rectangle is
// smaller than its borders, the borders shrink in proportion so that they
// meet. Filled: one quad for the linear fills, cut at the amount; a triangle
// fan (centre first) for the radial ones. Radial fills sweep from their
// origin: Radial360 about the centre from the origin edge's middle (Bottom,
// Right, Top, Left); Radial180 about the middle of the origin edge, from the
// corner one step back (Bottom: from the lower-left corner, clockwise over the
// top); Radial90 about the origin corner (BottomLeft, TopLeft, TopRight,
// BottomRight), from the edge before it. Clockwise is as seen on the screen.
//
// Threading: any thread (values).

#include <cstdint>
#include <vector>

#include "engine/Image.h"
#include "engine/Math.h"

namespace Engine {

struct ImageQuad {
    Rect position;
    Rect uv;
};

struct ImageVertex {
    Vector2 position;
    Vector2 uv;
};

void SlicedQuads(const Rect& rect, Vector2 spriteSize, Vector4 border, bool fillCenter,
                 std::vector<ImageQuad>& out);
// Empty for an amount of 0; linear fills give 4 vertices (a quad, counter-clockwise
// from the lower left), radial ones a fan.
void FilledShape(const Rect& rect, Image::FillMethod method, int32_t origin, float amount, bool clockwise,
                 std::vector<ImageVertex>& out);

}  // namespace Engine
