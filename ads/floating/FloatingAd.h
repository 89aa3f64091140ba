#pragma once
// FloatingAd: the flying object of the floating ads, a node over the map. It
// registers with its scheduler when it starts (and unregisters when it goes),
// waits hidden, and on PopUp flies its ship along the zig-zag path from the
// top of its traverse rectangle to the bottom, its flight sound following the
// ship's height. A tap on the ship catches it once (a second tap, or one after
// it left, does nothing): the flight stops and the scheduler decides the
// reward. Explode shakes the ship, shows the explosion and, when there is a
// reward, bursts it into loot at the ship's place (which pays it); then the
// ship hides.
//
// What it needs of the game (its scheduler's registration, the loot burst,
// the sounds) comes through its hooks, installed by the boot; without them it
// flies and explodes and pays nothing.
//
// Threading: main thread.

#include <functional>
#include <optional>

#include "ads/floating/FloatingAdController.h"
#include "ads/floating/FloatingAdPath.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/ui/Selectable.h"

namespace Features::FloatingAds {

class FloatingAd : public Engine::SerializableComponent, public FloatingAdView {
public:
    struct Hooks {
        // The node has started (it flies for the scheduler) or gone (null).
        std::function<void(FloatingAd*)> registered;
        // Bursts the reward into loot at the screen point (UI world space); the loot pays it.
        std::function<void(const FloatingAdReward&, Engine::Vector3 at)> burst;
        // The looping flight sound: started (true), stopped (false); its volume each frame.
        std::function<void(bool playing)> flightSound;
        std::function<void(float volume)> flightVolume;
        std::function<void()> explosionSound;
    };
    static Hooks& hooks();

    // --- set in the blueprint ---
    // The rectangle whose top and bottom are the flight's start and end heights.
    Engine::NodeReference _transformToTraverse;
    // The node moved along the path; the picture, the beam and the explosion under it.
    Engine::NodeReference _ship, _ufoObject, _tractorBeam, _explosionObj;
    Engine::ComponentReference<Engine::Button> _interactableArea;
    float _maxZoomRotation = 15, _maxHoverRotation = 5;

    static constexpr float kShakeSeconds = 0.3f, kShakeSpeed = 40, kShakeAmount = 6;
    // How long the explosion stays after the burst.
    static constexpr float kExplosionSeconds = 1.5f;

    void PopUp(const FloatingAdSettings& settings, std::function<void()> pressed,
               std::function<void()> exited) override;
    void StopFloatingAd() override;
    void Explode(const FloatingAdReward* reward) override;
    bool IsFlying() const override { return _flying; }
    void HandlePressed();

    bool exploding() const { return _shaking || _explosionLeft > 0; }
    // The ship's middle in UI world space (screen pixels, origin bottom-left).
    Engine::Vector3 shipPosition() const;

    static void RegisterType();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Hide();
    void PlaceShip(Engine::Vector2 at, float rotation);
    void EndShake();

    FloatingAdPath _path;
    bool _flying = false, _shaking = false;
    float _shakeProgress = 0, _explosionLeft = 0, _centreX = 0;
    Engine::Vector2 _shakeOrigin;
    std::function<void()> _onPressed, _onExitedScreen;
    std::optional<FloatingAdReward> _reward;
    Engine::Subscription _click;
};

}  // namespace Features::FloatingAds
