/*
 * Runs the ship through three phases in Update: the flight, the shake and the explosion's
 * countdown, at most one of them per frame. PopUp starts the flight, which ends by a tap, by the
 * end of the path or by a call from the owner, each time through StopFloatingAd. A stopped ship
 * stays in view until Explode begins the shake; EndShake then pays the reward and starts the
 * countdown, after which everything is hidden. Blueprint references and hooks may be absent, so
 * each is tested before use.
 */
#include "ads/floating/FloatingAd.h"

#include <algorithm>
#include <cmath>

#include "core/Debug.h"
#include "engine/Device.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/Quaternion.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/Wiring.h"

namespace Features::FloatingAds {

namespace {

// A rectangle's corners in the local space of another (its parent, where the ship moves).
struct Span {
    float left = 0, right = 0, bottom = 0, top = 0;
};

// Takes the extremes over all corners instead of trusting their order, because a rotated or
// mirrored rectangle can have any corner leftmost or lowest.
Span SpanIn(const Engine::RectTransform& of, const Engine::RectTransform& space) {
    const auto corners = of.GetWorldCorners();
    Span span;
    bool first = true;
    for (const Engine::Vector3& corner : corners) {
        const Engine::Vector3 local = space.InverseTransformPoint(corner);
        // The first corner seeds the span. Starting from zeros would be wrong for a rectangle that
        // does not contain the origin: one reaching from 20 to 60 would get a left edge of 0.
        if (first) {
            span = {local.x, local.x, local.y, local.y};
            first = false;
            continue;
        }
        span.left = std::min(span.left, local.x);
        span.right = std::max(span.right, local.x);
        span.bottom = std::min(span.bottom, local.y);
        span.top = std::max(span.top, local.y);
    }
    return span;
}

void Show(const Engine::NodeReference& part, bool shown) {
    if (Engine::Node* node = part.Get())
        node->SetActive(shown);
}

}  // namespace

FloatingAd::Hooks& FloatingAd::hooks() {
    return Engine::Wired<Hooks>("ads");
}

void FloatingAd::RegisterType() {
    using Engine::Fields;
    // The defaults 15 and 5 repeat the initialisers in the class; change both together.
    Fields::Register<FloatingAd, Engine::SerializableComponent>(
        "FloatingAd",
        {Fields::Field("_transformToTraverse", &FloatingAd::_transformToTraverse),
         Fields::Field("_ship", &FloatingAd::_ship), Fields::Field("_ufoObject", &FloatingAd::_ufoObject),
         Fields::Field("_tractorBeam", &FloatingAd::_tractorBeam),
         Fields::Field("_explosionObj", &FloatingAd::_explosionObj),
         Fields::Field("_interactableArea", &FloatingAd::_interactableArea),
         Fields::Field("_maxZoomRotation", &FloatingAd::_maxZoomRotation, 15.0f),
         Fields::Field("_maxHoverRotation", &FloatingAd::_maxHoverRotation, 5.0f)});
}

void FloatingAd::Awake() {
    // The handler captures this, so the subscription is held in _click and dropped in OnDestroy.
    // Without a button the ship still flies but cannot be caught.
    _click = _interactableArea.Get() ? _interactableArea.Get()->onClick.Subscribe([this] { HandlePressed(); })
                                     : Engine::Subscription{};
    Hide();
    Show(_explosionObj, false);
}

void FloatingAd::Start() {
    SetUpdateEnabled(true);
    // Registration comes after Awake has hidden the parts: from here on the owner may call PopUp,
    // and a later Hide would undo it.
    if (const auto registered = hooks().registered)
        registered(this);
}

void FloatingAd::OnDestroy() {
    _click = {};
    // The flight sound loops, so a node destroyed in mid-flight has to stop it here.
    if (_flying && hooks().flightSound)
        hooks().flightSound(false);
    _flying = false;
    if (const auto registered = hooks().registered)
        registered(nullptr);
}

// Leaves the explosion node alone; callers that need it off switch it off themselves.
void FloatingAd::Hide() {
    Show(_ship, false);
    Show(_ufoObject, false);
    Show(_tractorBeam, false);
    if (Engine::Button* button = _interactableArea.Get())
        button->SetInteractable(false);
}

// Takes a point in the parent's local space, whose origin is the parent's pivot, not its middle.
// If the parent spans 0 to 1000, the middle is 500, and x = 700 becomes an anchored x of 200.
void FloatingAd::PlaceShip(Engine::Vector2 at, float rotation) {
    Engine::Node* ship = _ship.Get();
    Engine::RectTransform* rect = ship ? Engine::RectTransform::Of(ship) : nullptr;
    Engine::RectTransform* space = rect ? rect->parentRect() : nullptr;
    if (!rect || !space)
        return;
    // The ship is anchored at its parent's middle: its position is measured from there.
    const Span whole = SpanIn(*space, *space);
    const Engine::Vector2 middle{(whole.left + whole.right) / 2, (whole.bottom + whole.top) / 2};
    rect->SetAnchoredPosition(at - middle);
    if (Engine::Transform* transform = rect->transform())
        transform->localRotation = Engine::Quaternion::Euler(0, 0, rotation);
}

void FloatingAd::PopUp(const FloatingAdSettings& settings, std::function<void()> pressed,
                       std::function<void()> exited) {
    _onPressed = std::move(pressed);
    _onExitedScreen = std::move(exited);
    _reward.reset();
    Engine::Node* ship = _ship.Get();
    Engine::RectTransform* shipRect = ship ? Engine::RectTransform::Of(ship) : nullptr;
    Engine::RectTransform* space = shipRect ? shipRect->parentRect() : nullptr;
    Engine::Node* traverse = _transformToTraverse.Get();
    Engine::RectTransform* traverseRect = traverse ? Engine::RectTransform::Of(traverse) : nullptr;
    // Tested before any part is shown, so a node set up incompletely does not end up half visible.
    if (!space || !traverseRect) {
        Moorfield::Core::Debug::LogError(
            "#FloatingAd# the flying node lacks its ship or its traverse rectangle");
        return;
    }
    const Span span = SpanIn(*traverseRect, *space);
    Show(_ship, true);
    Show(_ufoObject, true);
    Show(_tractorBeam, true);
    Show(_explosionObj, false);
    // Clears what an earlier explosion left running. A stale countdown would resume once this
    // flight is caught and hide the ship while it waits for Explode.
    _explosionLeft = 0;
    _shaking = false;
    if (Engine::Button* button = _interactableArea.Get())
        button->SetInteractable(true);
    FloatingAdPath::Shape shape;
    shape.distancePerZoom = settings.DistancePerZoom();
    shape.zoomDuration = settings.ZoomDuration();
    shape.hoverDuration = settings.HoverDuration();
    shape.maxZoomRotation = _maxZoomRotation;
    shape.maxHoverRotation = _maxHoverRotation;
    // The side of the first point: either, with equal chance.
    const float side = Engine::Random::Range(0, 2) == 0 ? -1.0f : 1.0f;
    // The path gets its heights in the space of the ship's parent, but its x is an offset from the
    // centre line. With a span from -300 to 500 the centre is 100, and a path x of -40 puts the
    // ship at 60.
    _path.Start(shape, span.top, span.bottom, side);
    _centreX = (span.left + span.right) / 2;
    // Placed at once, so the ship is not left at its previous spot until the next Update.
    PlaceShip({_centreX + _path.position().x, _path.position().y}, _path.rotation());
    _flying = true;
    if (hooks().flightSound)
        hooks().flightSound(true);
}

// Calls neither callback and leaves the ship visible where it is, so Explode can shake it there. A
// repeated call is harmless: the sound hook runs only if a flight was on.
void FloatingAd::StopFloatingAd() {
    if (_flying && hooks().flightSound)
        hooks().flightSound(false);
    _flying = false;
    if (Engine::Button* button = _interactableArea.Get())
        button->SetInteractable(false);
}

void FloatingAd::HandlePressed() {
    // Caught once: a tap after the catch or after the flight does nothing.
    if (!_flying)
        return;
    // The flight ends before the callback runs, so code called from there sees IsFlying as false.
    StopFloatingAd();
    // The callback may end this node's flight owner: keep it across the call.
    const std::function<void()> pressed = _onPressed;
    if (pressed)
        pressed();
}

// The reward is copied because it is paid only in EndShake, after the caller's pointer may be
// gone. Null means an explosion without loot.
void FloatingAd::Explode(const FloatingAdReward* reward) {
    if (reward)
        _reward = *reward;
    else
        _reward.reset();
    Show(_explosionObj, true);
    if (hooks().explosionSound)
        hooks().explosionSound();
    Engine::Node* ship = _ship.Get();
    Engine::RectTransform* rect = ship ? Engine::RectTransform::Of(ship) : nullptr;
    // Each shake offset is added to this fixed origin and not to the previous position, so the
    // ship cannot drift.
    _shakeOrigin = rect ? rect->anchoredPosition() : Engine::Vector2{};
    _shakeProgress = 0;
    _shaking = true;
}

void FloatingAd::EndShake() {
    _shaking = false;
    // Put back before shipPosition is read below, so the loot bursts from the resting place and
    // not from the last shake offset.
    if (Engine::Node* ship = _ship.Get())
        if (Engine::RectTransform* rect = Engine::RectTransform::Of(ship))
            rect->SetAnchoredPosition(_shakeOrigin);
    if (_reward) {
        // Copied out and cleared before the hook runs, so the same reward cannot burst twice.
        const FloatingAdReward reward = *_reward;
        _reward.reset();
        if (hooks().burst)
            hooks().burst(reward, shipPosition());
    }
    // Only the picture and the beam go now. The ship node stays active because the explosion sits
    // under it, until the countdown in Update ends.
    Show(_ufoObject, false);
    Show(_tractorBeam, false);
    _explosionLeft = kExplosionSeconds;
}

Engine::Vector3 FloatingAd::shipPosition() const {
    Engine::Node* ship = _ship.Get();
    const Engine::RectTransform* rect = ship ? Engine::RectTransform::Of(ship) : nullptr;
    if (!rect)
        return {};
    const Engine::Rect bounds = rect->WorldBounds();
    // Bounds with x = 100 and width 40 give a middle of 120.
    return {bounds.x + bounds.width / 2, bounds.y + bounds.height / 2, 0};
}

void FloatingAd::Update() {
    const float delta = Engine::Time::deltaTime();
    if (_flying) {
        const bool going = _path.Step(delta);
        PlaceShip({_centreX + _path.position().x, _path.position().y}, _path.rotation());
        if (hooks().flightVolume) {
            const float height = static_cast<float>(Engine::Device::facts().screenHeight);
            // The height as a fraction of the screen: y = 540 on a screen 1080 high gives 0.5,
            // which is also used when the screen height is unknown.
            const float viewportY = height > 0 ? shipPosition().y / height : 0.5f;
            hooks().flightVolume(FloatingAdPath::FlightVolume(viewportY));
        }
        // Stopping and hiding come before the callback, so a PopUp made from inside it is not
        // hidden again afterwards. The callback is copied first because such a PopUp replaces
        // _onExitedScreen while it runs.
        if (!going) {
            // Left the screen untouched.
            StopFloatingAd();
            Hide();
            const std::function<void()> exited = _onExitedScreen;
            if (exited)
                exited();
        }
        return;
    }
    if (_shaking) {
        _shakeProgress += delta;
        // One swing takes 2π / 40, about 0.16 s, so the 0.3 s shake holds nearly two. At a peak
        // the wave is 6, and the random factor of 1 to 2 makes the offset 6 to 12 on each axis.
        const float wave = std::sin(_shakeProgress * kShakeSpeed) * kShakeAmount;
        if (Engine::Node* ship = _ship.Get())
            if (Engine::RectTransform* rect = Engine::RectTransform::Of(ship))
                rect->SetAnchoredPosition({_shakeOrigin.x + Engine::Random::Range(1.0f, 2.0f) * wave,
                                           _shakeOrigin.y + Engine::Random::Range(1.0f, 2.0f) * wave});
        Show(_tractorBeam, false);
        if (_shakeProgress >= kShakeSeconds)
            EndShake();
        return;
    }
    if (_explosionLeft > 0) {
        // Runs only after the shake, since the branch above returns. A long frame may take it
        // below zero, so it is set back to exactly 0, which exploding() reads as finished.
        _explosionLeft -= delta;
        if (_explosionLeft <= 0) {
            _explosionLeft = 0;
            Show(_explosionObj, false);
            Hide();
        }
    }
}

}  // namespace Features::FloatingAds
