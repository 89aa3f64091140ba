#include "engine/Camera.h"

#include "engine/Node.h"
#include "engine/Transform.h"

namespace Engine {

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector3 eye = GetTransform(node())->position();
    const float unitsPerPixel = 2 * orthographicSize / static_cast<float>(pixelHeight);
    const Vector3 d = world - eye;
    return {d.x / unitsPerPixel + pixelWidth / 2.0f, d.y / unitsPerPixel + pixelHeight / 2.0f, d.z};
}

}  // namespace Engine
