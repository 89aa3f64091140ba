/*
 * Measures rectangles by two opposite world corners, top-left and bottom-right, and builds a
 * fitting matrix from two such measurements. The fit works on the signed sizes of GetWorldRect.
 */
#include "core/geometry/LayoutRectExtensions.h"

#include "engine/Device.h"
#include "engine/Transform.h"

namespace Moorfield::Core {

Engine::Rect LayoutRectExtensions::GetWorldRect(const Engine::RectTransform& rect) {
    const auto corners = rect.GetWorldCorners();
    const Engine::Vector3& topLeft = corners[1];
    const Engine::Vector3& bottomRight = corners[3];
    // Corners (2, 5) and (6, 3) give {2, 5, 4, -2}.
    return {topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
}

Engine::Rect LayoutRectExtensions::GetScreenRect(const Engine::RectTransform& rect,
                                                 const Engine::Camera& camera) {
    const auto corners = rect.GetWorldCorners();
    const Engine::Vector3 p2 = camera.WorldToScreenPoint(corners[1]);
    const Engine::Vector3 p4 = camera.WorldToScreenPoint(corners[3]);
    const auto screenHeight = static_cast<float>(Engine::Device::facts().screenHeight);
    // Screen points count y upwards, so it is flipped: with height 1080, y values 900 and 700
    // become 180 and 380, a height of 200.
    const float y2 = screenHeight - p2.y;
    const float y4 = screenHeight - p4.y;
    return {p2.x, y2, p4.x - p2.x, y4 - y2};
}

Engine::Matrix4x4 LayoutRectExtensions::GetLayoutRectFitMatrix(const Engine::RectTransform& source,
                                                               const Engine::RectTransform& target,
                                                               bool maintainAspectRatio) {
    const Engine::Rect s = GetWorldRect(source);
    const Engine::Rect t = GetWorldRect(target);
    float sx = t.width / s.width;
    float sy = t.height / s.height;
    if (maintainAspectRatio) {
        // The negative heights cancel in the quotient. A 200 by 100 source on a 100 by 100 target
        // gives 2, so the width factor 0.5 is used and the result, 100 by 50, stays inside the
        // target.
        const float uniform = (s.width / s.height) / (t.width / t.height) >= 1 ? sx : sy;
        sx = sy = uniform;
    }
    const Engine::Matrix4x4 toLocal = source.transform()->worldToLocalMatrix();
    const Engine::Vector2 sc = s.center();
    const Engine::Vector2 tc = t.center();
    // Subtracting two converted points cancels the transform's own position and leaves just the
    // offset between the centres.
    Engine::Vector3 translation =
        toLocal.MultiplyPoint({tc.x, tc.y, 0}) - toLocal.MultiplyPoint({sc.x, sc.y, 0});
    translation.z = 0;
    return Engine::Matrix4x4::TRS(translation, Engine::Quaternion::identity(), {sx, sy, 1});
}

}  // namespace Moorfield::Core
