#pragma once
// The floating ad's zig-zag flight from the top of its rectangle to the bottom
// (the point-zoom path): it starts on a random side at the setting's
// horizontal offset from the centre line, zooms to the mirrored side one
// vertical step further, hovers, and so on until it has passed the end height.
// A zoom follows its position curve over the zoom's duration and tilts by the
// rotation curve; a hover sways by the hover curve; a hover of 0 s zooms on at
// once. Stepped by the flying node each frame with the frame's time.
//
// Also the flight sound's volume at a vertical viewport position: full in the
// middle of the screen, never below a quarter.
//
// Threading: main thread (any thread: it holds only its own values).

#include <functional>

#include "engine/Math.h"

namespace Features::FloatingAds {

class FloatingAdPath {
public:
    using Curve = std::function<float(float t)>;

    struct Shape {
        Engine::Vector2 distancePerZoom;
        float zoomDuration = 1, hoverDuration = 0;
        float maxZoomRotation = 15, maxHoverRotation = 5;
        // Default: smooth step for the position, a bump for the rotations.
        Curve zoomPosition, zoomRotation, hoverRotation;
    };

    // startY above endY flies down (direction -1); side is -1 or +1.
    void Start(const Shape& shape, float startY, float endY, float side);
    // Advances by the frame's time; false once the end has been reached (the flight is over).
    bool Step(float deltaTime);

    Engine::Vector2 position() const { return _position; }
    // Degrees about the view's axis.
    float rotation() const { return _rotation; }
    bool flying() const { return _flying; }
    bool hovering() const { return _hovering; }
    bool HasReachedEnd() const;

    static float FlightVolume(float viewportY);

private:
    void ZoomTo(Engine::Vector2 point);
    Engine::Vector2 NextPoint() const;

    Shape _shape;
    float _startY = 0, _endY = 0, _direction = -1, _xDirection = 1, _progress = 0;
    Engine::Vector2 _origin, _target, _position;
    float _rotation = 0;
    bool _flying = false, _hovering = false;
};

}  // namespace Features::FloatingAds
