#pragma once
// Moorfield::Core::LayoutRectExtensions: where a UI rectangle is in the world
// and on the screen, and the matrix that lays one rectangle over another (story
// scenes and the finale crate animate a picture onto its slot with it).
//
// A world rectangle here has its origin at the rectangle's top-left corner, so
// for an unrotated rectangle in the y-up world its height is negative.
//
// Threading: main thread only.

#include "engine/Camera.h"
#include "engine/Math.h"
#include "engine/Matrix4x4.h"
#include "engine/RectTransform.h"

namespace Moorfield::Core {

class LayoutRectExtensions {
public:
    // (top-left x, top-left y, right - left, bottom - top) from the world corners.
    static Engine::Rect GetWorldRect(const Engine::RectTransform& rect);
    // The rectangle in top-down screen pixels: origin at the top-left, positive size.
    static Engine::Rect GetScreenRect(const Engine::RectTransform& rect, const Engine::Camera& camera);
    // Scale and translation (in the source's local space) that take the source
    // rectangle onto the target. With maintainAspectRatio both axes use one
    // factor: the width factor when the source is relatively wider, else the height's.
    static Engine::Matrix4x4 GetLayoutRectFitMatrix(const Engine::RectTransform& source,
                                                    const Engine::RectTransform& target,
                                                    bool maintainAspectRatio);
};

}  // namespace Moorfield::Core
