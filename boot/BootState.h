#pragma once
// BootState: what the boot's steps have produced so far, one value per boot
// (every "Loading" makes a new one), handed from step to step by the boot
// sequence (boot/BootSequence.h). A step reads what its prerequisites left here
// and writes what it produced; nothing else of the boot keeps these facts.
// The two components that run the steps find each other here too.
// Raise() after setting a flag tells the steps that wait on one (UntilRaised).
//
// Threading: main thread only (the replies that set the texts arrive there).

#include <functional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Routine.h"

class BaseGameController;
class Preloader;

struct BootState {
    // The boot's two halves, each set by itself when it takes part in this
    // boot (null before that and once it is gone): the "Loading" scene's
    // preloader, whose dialogs and loading bars the controller's steps use,
    // and the game controller the preloader's dialogs reset or ask.
    Engine::Ref<Preloader> preloader;
    Engine::Ref<BaseGameController> controller;

    // The content's version from the backend (or the asset manager's online
    // version), and the server's version text ("???" while unknown).
    std::string assetVersion;
    std::string serverMetadata;
    // The boot bundles, in order, from the build's download settings.
    std::vector<std::string> bundlesToLoad;
    // The player id the backend knows this device by.
    std::string playerId;

    // The player accepted the terms (now or before).
    bool trackingPermission = false;
    // The boot bundles are in and the content agrees with the client.
    bool assetsLoaded = false;
    // The save is loaded and its roots taken.
    bool genericStoreLoaded = false;
    // The A/B test content is applied, or there is none to apply.
    bool abTestsSettled = false;
    // "Main" is built.
    bool sceneLoaded = false;
    // The first-start intro plays.
    bool introActive = false;
    // The controller has the design data, the scene and the blueprints: the game runs.
    bool controllerInitialized = false;

    // Raised after a flag above is set.
    Engine::Event<> raised;
    void Raise(bool& flag) {
        flag = true;
        raised.Invoke();
    }
};

// The wait for `up`, which `raised` announces: the next frame when it holds
// already, else the first frame after a raise with it holding, as a test of
// `up` every frame would resume.
inline Engine::Wait UntilRaised(Engine::Subscribable<>& raised, std::function<bool()> up) {
    if (up())
        return Engine::WaitForNextFrame{};
    return Engine::WaitForEvent(raised, std::move(up));
}
