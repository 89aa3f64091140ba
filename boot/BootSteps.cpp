/*
 * Builds the boot's graph from member routines of the controller and the preloader. The blocks
 * alternate between the two because a step can be added only after its prerequisites, and a
 * refused step is merely logged. With both present, the controller's save load joins the
 * preloader's asset chain, and the preloader's later steps wait for that save in turn.
 */
#include "boot/BootSteps.h"

#include <vector>

#include "assets/BootAssets.h"
#include "boot/GameController.h"
#include "boot/Preloader.h"

namespace {

using Moorfield::Services::AssetManagement::BootAssets;

// A step of `owner`, its work a member routine.
template <class Owner>
BootStep StepOf(Owner* owner, std::string name, std::vector<std::string> prerequisites,
                Engine::Routine (Owner::*work)()) {
    // The owner is also the step's owner, which Launch checks before calling this, so the raw
    // pointer is not used once the component is gone.
    return BootStep{std::move(name), std::move(prerequisites),
                    [owner, work](BootStepRun&) { return (owner->*work)(); }, owner};
}

}  // namespace

void AddBootSteps(BootSequence& boot, GameController* controller, Preloader* preloader) {
    // Without the other party, its steps are not there to wait for: the step
    // that would need one waits on the state it would have left instead.
    const auto need = [&boot](std::vector<std::string> names) {
        // Looks at what has been added so far, so the call must follow the blocks that add the
        // names. Without a preloader, "save-loaded" keeps just "reply-handlers" of its two names.
        std::vector<std::string> present;
        for (std::string& name : names)
            if (boot.Has(name))
                present.push_back(std::move(name));
        return present;
    };
    using C = GameController;
    using P = Preloader;
    if (controller) {
        boot.Add(StepOf<C>(controller, "store-opened", {}, &C::BootOpenStore));
        boot.Add(StepOf<C>(controller, "terms-accepted", {"store-opened"}, &C::BootTermsAccepted));
        boot.Add(StepOf<C>(controller, "connection-wait", {"store-opened"}, &C::BootConnectionWait));
    }
    if (preloader) {
        boot.Add(StepOf<P>(preloader, "connectivity-watchers", {}, &P::BootConnectivity));
        boot.Add(StepOf<P>(preloader, "feature-flags", {}, &P::BootFeatureFlags));
        boot.Add(StepOf<P>(preloader, "remote-configuration", {"connectivity-watchers"},
                           &P::BootRemoteConfiguration));
        if (!boot.Has("terms-accepted"))  // alone: the terms gate still holds the boot
            boot.Add(BootStep{"terms-accepted",
                              {"remote-configuration"},
                              [](BootStepRun& run) -> Engine::Routine {
                                  // The state is a parameter, not a capture: a coroutine's frame
                                  // copies its parameters, while captures would go with this
                                  // temporary lambda.
                                  return [](BootState* state) -> Engine::Routine {
                                      const Engine::Wait accepted = UntilRaised(
                                          state->raised, [state] { return state->trackingPermission; });
                                      co_yield accepted;
                                  }(&run.state);
                              },
                              preloader});
        boot.Add(StepOf<P>(preloader, "server-time", need({"remote-configuration", "terms-accepted"}),
                           &P::BootServerTime));
        // From here each step needs the one before. If "server-metadata" fails, the skip runs
        // through "assets-loaded" to "save-loaded", "ab-tests", "scene-main" and both final steps.
        boot.Add(StepOf<P>(preloader, "advertising-id", {"server-time"}, &P::BootAdvertisingId));
        boot.Add(StepOf<P>(preloader, "player-id", {"advertising-id"}, &P::BootPlayerId));
        boot.Add(StepOf<P>(preloader, "minimum-spec", {"player-id"}, &P::BootMinimumSpec));
        boot.Add(StepOf<P>(preloader, "server-metadata", {"minimum-spec"}, &P::BootServerMetadata));
        boot.Add(StepOf<P>(preloader, "season-index", {"server-metadata"}, &P::BootSeasonIndex));
        boot.Add(StepOf<P>(preloader, "asset-bundles", {"season-index"}, &P::BootAssetBundles));
        boot.Add(StepOf<P>(preloader, "assets-loaded", {"asset-bundles"}, &P::BootAssetsLoaded));
        boot.Add(StepOf<P>(preloader, "asset-compatibility", {"assets-loaded"}, &P::BootCompatibility));
    }
    if (controller) {
        boot.Add(StepOf<C>(controller, "reply-handlers", {"terms-accepted", "connection-wait"},
                           &C::BootReplyHandlers));
        // Waits for the bundles but not for "asset-compatibility", which may still be running;
        // "ab-tests" joins the two.
        boot.Add(StepOf<C>(controller, "save-loaded", need({"reply-handlers", "assets-loaded"}),
                           &C::BootLoadSave));
    }
    if (preloader) {
        boot.Add(
            StepOf<P>(preloader, "ab-tests", need({"asset-compatibility", "save-loaded"}), &P::BootAbTests));
        boot.Add(StepOf<P>(preloader, "data-load", {"ab-tests", "feature-flags"}, &P::BootDataLoad));
        boot.Add(StepOf<P>(preloader, "scene-main", {"data-load"}, &P::BootSceneMain));
    }
    // With both parties, this and "fade-out" become due when "scene-main" finishes; this one is
    // added first and so starts first.
    if (controller)
        boot.Add(StepOf<C>(controller, "game-initialized", need({"save-loaded", "scene-main"}),
                           &C::BootGameInitialized));
    if (preloader)
        boot.Add(StepOf<P>(preloader, "fade-out", {"scene-main"}, &P::BootFinish));
}

// Matches anywhere in the name, so "ui" also picks a bundle called "build". An empty `generator`
// picks every bundle, and an empty list gives true.
bool BootBundlesOfGeneratorLoaded(const BootState& state, const std::string& generator) {
    for (const std::string& name : state.bundlesToLoad)
        if (name.find(generator) != std::string::npos && !BootAssets::IsBundleLoaded(name))
            return false;
    return true;
}
