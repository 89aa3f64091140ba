#pragma once
// The splash scene "SplashScreen": LoadingSceneController keeps the splash on
// screen behind a black overlay for at least loadingTime seconds, fades, hands
// over to "Loading" and takes the splash away. The engine builds a scene when
// it activates it, so the background load is the activation itself: the
// controller's node survives it, keeps counting until the minimum time has
// passed, fades in and then removes itself (the splash's unload).
// FakePreloader stands in for the preloader in scenes that start without one.
//
// Threading: main thread only.

#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"

class LoadingSceneController : public Engine::Component {
public:
    static constexpr const char* LOADING_SCENE_NAME = "Loading";
    static constexpr const char* SPLASH_SCENE_NAME = "SplashScreen";

    // The overlay's opacity (black).
    float overlayAlpha = 1;
    float loadingTime = 0;
    float fadeDuration = 0;
    float totalTime = 0;
    // The hand-over is done and the splash is gone.
    bool finished = false;

protected:
    void Start() override;

private:
    Engine::Routine StartLoadingSequence();
    Engine::Routine FadeImage(bool fadeAway);
};

class FakePreloader : public Engine::Component {
public:
    bool _runStart = true;

protected:
    void Start() override;
};
