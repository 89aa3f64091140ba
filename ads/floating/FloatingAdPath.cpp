/*
 * Moves a point between targets mirrored about x = 0, as a small state machine whose zoom and
 * hover phases Step advances. Start has to run first: it cleans the shape's values, places the
 * point and sets the first target, and until then Step returns false. Both phases count their time
 * in _progress, which restarts at 0 with each phase. The end height is tested only after a
 * completed zoom, so the last zoom may carry the point past it.
 */
#include "ads/floating/FloatingAdPath.h"

#include <algorithm>
#include <cmath>

namespace Features::FloatingAds {

namespace {

float SmoothStep(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

float Bump(float t) {
    return std::sin(std::clamp(t, 0.0f, 1.0f) * 3.14159265f);
}

// A duration a remote setting may have spoiled: a number of seconds, at least a frame's worth.
float Duration(float seconds, float fallback) {
    // A negative, NaN or infinite duration gives the fallback, and a long one is cut: 90 becomes
    // 60.
    return std::isfinite(seconds) && seconds >= 0 ? std::min(seconds, 60.0f) : fallback;
}

}  // namespace

void FloatingAdPath::Start(const Shape& shape, float startY, float endY, float side) {
    _shape = shape;
    // Step divides by the zoom's duration, so 0 is raised to 0.01 here; a hover may stay at 0.
    _shape.zoomDuration = std::max(Duration(shape.zoomDuration, 1), 0.01f);
    _shape.hoverDuration = Duration(shape.hoverDuration, 0);
    if (!std::isfinite(_shape.distancePerZoom.x))
        _shape.distancePerZoom.x = 0;
    // A step of nothing would never reach the end: at least a hundredth of the way.
    const float span = std::fabs(endY - startY);
    // With a span of 1000, a step of 5 becomes 10, which bounds the flight to about a hundred
    // zooms.
    if (!std::isfinite(_shape.distancePerZoom.y) || std::fabs(_shape.distancePerZoom.y) < span / 100)
        _shape.distancePerZoom.y = std::max(span / 100, 1.0f);
    _shape.distancePerZoom.y = std::fabs(_shape.distancePerZoom.y);
    if (!_shape.zoomPosition)
        _shape.zoomPosition = SmoothStep;
    if (!_shape.zoomRotation)
        _shape.zoomRotation = Bump;
    if (!_shape.hoverRotation)
        _shape.hoverRotation = Bump;
    _startY = startY;
    _endY = endY;
    _direction = startY < endY ? 1.0f : -1.0f;
    _position = {(side < 0 ? -1.0f : 1.0f) * _shape.distancePerZoom.x, startY};
    _rotation = 0;
    _flying = true;
    ZoomTo(NextPoint());
}

// From (200, 1000) down to 0 with a step of 300 the targets are (-200, 700), (200, 400), (-200,
// 100) and (200, -200), where the flight ends.
Engine::Vector2 FloatingAdPath::NextPoint() const {
    return {-_position.x, _position.y + _shape.distancePerZoom.y * _direction};
}

void FloatingAdPath::ZoomTo(Engine::Vector2 point) {
    _origin = _position;
    _target = point;
    _xDirection = _origin.x < point.x ? -1.0f : 1.0f;
    _progress = 0;
    _hovering = false;
}

bool FloatingAdPath::HasReachedEnd() const {
    return _direction > 0 ? _position.y >= _endY : _position.y <= _endY;
}

bool FloatingAdPath::Step(float deltaTime) {
    if (!_flying)
        return false;
    // A negative or non-finite frame time counts as 0, so the flight waits instead of running
    // backwards or spoiling _progress.
    const float dt = std::isfinite(deltaTime) && deltaTime > 0 ? deltaTime : 0;
    if (!_hovering) {
        if (_progress <= _shape.zoomDuration) {
            _progress += dt;
            const float t = _progress / _shape.zoomDuration;
            // The curve's input stops at 1 because the last frame overshoots the duration; a curve
            // that ends at 1 thus lands exactly on the target, from which NextPoint mirrors.
            _position = _origin + (_target - _origin) * _shape.zoomPosition(std::min(t, 1.0f));
            _rotation = _shape.zoomRotation(std::min(t, 1.0f)) * _shape.maxZoomRotation * _xDirection;
            return true;
        }
        if (HasReachedEnd()) {
            _flying = false;
            return false;
        }
        if (_shape.hoverDuration <= 0) {
            ZoomTo(NextPoint());
            return true;
        }
        _hovering = true;
        _progress = 0;
        return true;
    }
    if (_progress <= _shape.hoverDuration) {
        _progress += dt;
        // The sway repeats every 2 s and leans against the zoom's tilt: 1 s into a hover the
        // default curve gives 1, so the rotation is -5 times _xDirection at the default maximum.
        _rotation = -(_shape.hoverRotation(std::fmod(_progress, 2.0f) * 0.5f) * _shape.maxHoverRotation *
                      _xDirection);
        return true;
    }
    ZoomTo(NextPoint());
    return true;
}

float FloatingAdPath::FlightVolume(float viewportY) {
    if (!std::isfinite(viewportY))
        return 0.25f;
    // At the screen's edge (0 or 1) this gives about 0.58; from 0.9 away from the middle on, the
    // floor of 0.25 holds.
    return std::clamp(1.0f - std::fabs(viewportY - 0.5f) / 1.2f, 0.25f, 1.0f);
}

}  // namespace Features::FloatingAds
