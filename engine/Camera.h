#pragma once
// Engine::Camera: an orthographic camera looking along +z from its node's
// position. It shows orthographicSize world units above and below its centre
// and fills the device's screen (Engine::Device); screen points are in pixels
// from the bottom-left, z being the distance in front of the camera. The camera's own rotation
// is not applied until the renderer needs it.
//
// Threading: main thread only.

#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {

class Camera : public Component {
public:
    float orthographicSize = 5;

    int pixelWidth() const;
    int pixelHeight() const;

    Vector3 WorldToScreenPoint(const Vector3& world) const;
};

}  // namespace Engine
