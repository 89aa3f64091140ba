/*
 * Maps world points to screen pixels, with one scale for both axes.
 */
#include "engine/Camera.h"

#include "engine/Device.h"
#include "engine/Node.h"
#include "engine/Transform.h"

namespace Engine {

int Camera::pixelWidth() const {
    return Device::facts().screenWidth;
}
int Camera::pixelHeight() const {
    return Device::facts().screenHeight;
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector3 eye = GetTransform(node())->position();
    // With orthographicSize 5 and a 1000-pixel-high screen this is 0.01, so 1 unit right of the
    // eye lands 100 pixels right of centre.
    const float unitsPerPixel = 2 * orthographicSize / static_cast<float>(pixelHeight());
    const Vector3 d = world - eye;
    return {d.x / unitsPerPixel + pixelWidth() / 2.0f, d.y / unitsPerPixel + pixelHeight() / 2.0f, d.z};
}

}  // namespace Engine
