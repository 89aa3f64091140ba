#include "boot/LoadingSceneController.h"

#include <algorithm>

#include "boot/BaseGameController.h"
#include "engine/Node.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"

void LoadingSceneController::Start() {
    StartRoutine(StartLoadingSequence());
}

Engine::Routine LoadingSceneController::StartLoadingSequence() {
    if (node())
        node()->SetSurviveSceneLoads();
    // 1. Nothing is built before the activation, so the held-back load is at
    // its 0.9 mark at once.
    // 2.
    co_yield FadeImage(true);
    // 3. The activation, then the minimum time.
    Engine::SceneManager::LoadScene(LOADING_SCENE_NAME);
    while (Engine::SceneManager::activeSceneName() != LOADING_SCENE_NAME || totalTime < loadingTime) {
        co_yield nullptr;
        totalTime += float(Engine::Time::deltaTime());
    }
    // 4.
    co_yield FadeImage(false);
    // 5. "Loading" is the active scene; the splash goes.
    finished = true;
    if (node())
        Engine::Node::Destroy(node());
}

Engine::Routine LoadingSceneController::FadeImage(bool fadeAway) {
    float countdown = fadeDuration;
    while (countdown >= 0) {
        const float t = fadeDuration > 0 ? std::clamp(countdown / fadeDuration, 0.0f, 1.0f) : 0.0f;
        overlayAlpha = fadeAway ? t : 1 - t;
        countdown -= float(Engine::Time::deltaTime());
        totalTime += float(Engine::Time::deltaTime());
        co_yield nullptr;
    }
    overlayAlpha = fadeAway ? 0.0f : 1.0f;
}

void FakePreloader::Start() {
    if (!_runStart)
        return;
    if (BaseGameController* controller = BaseGameController::instance())
        controller->bootState().Raise(controller->bootState().sceneLoaded);
}
