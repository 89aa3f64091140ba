/*
 * Fills GameController's first-start hooks with callbacks that share one constant copy of the
 * Parts and ask it for each service as they run. The first season's hook and the intro's hook
 * answer false when they cannot start. The HUD hidden for the announcement stays hidden until
 * showStartScreen brings it back and releases the overlay.
 */
#include "boot/FirstStartSetUp.h"

#include <memory>
#include <utility>

#include "boot/GameController.h"
#include "boot/SeasonSetUp.h"
#include "boot/StorySetUp.h"
#include "economy/trades/TradeService.h"
#include "engine/Object.h"
#include "goals/ports/SeasonService.h"
#include "map/HudManager.h"

namespace BootFirstStart {

void Install(Parts parts) {
    auto shared = std::make_shared<const Parts>(std::move(parts));
    GameController::StartUpHooks& hooks = GameController::startUpHooks();
    hooks.showFirstSeason = [shared](std::function<void()> closed) {
        SeasonService* seasons = shared->seasons ? shared->seasons() : nullptr;
        // Checked before the HUD is touched, so an answer of false leaves the screen as it was.
        if (!shared->announce || seasons == nullptr || !seasons->currentSeasonData())
            return false;
        if (HudManager* hud = shared->hud ? shared->hud() : nullptr) {
            hud->HideTopHud();
            hud->HideBottomHud();
        }
        BootSeason::ShowNewSeasonDialog(*seasons, std::move(closed), false);
        return true;
    };
    hooks.playIntroScene = [shared](std::function<void()> done) {
        GameController* controller = shared->controller ? shared->controller() : nullptr;
        if (controller == nullptr)
            return false;
        // The scene may end after the controller is gone. The reference then gives null and the
        // unload is skipped, while `done` still runs.
        const Engine::Ref<GameController> live(controller);
        return BootStory::PlayIntroScene(controller->_introPlotPoint, [live, done = std::move(done)] {
            // The scene is played once: its loaded asset goes.
            if (GameController* alive = live.Get())
                alive->_introPlotPoint.Unload();
            if (done)
                done();
        });
    };
    // Kept up until the map shows: a closing dialog would take it down.
    hooks.showBlackOverlay = BootSeason::ShowBlackOverlay;
    hooks.showStartScreen = [shared] {
        if (HudManager* hud = shared->hud ? shared->hud() : nullptr) {
            hud->ShowTopHud(true);
            hud->ShowBottomHud(true);
        }
        BootSeason::ReleaseOverlay();
    };
    hooks.queueFirstTrade = [shared] {
        // Without a trade service nothing is queued and the start goes on.
        if (TradeService* trades = shared->trades ? shared->trades() : nullptr)
            trades->QueueForTrade(false);
    };
}

}  // namespace BootFirstStart
