// The presentations the business panel runs as routines on its own node: the
// reveal of a business just bought and the delayed return of the HUD after it.

#include <memory>

#include "core/Debug.h"
#include "economy/business/Business.h"
#include "economy/records/BusinessData.h"
#include "map/HudManager.h"
#include "map/MapPanelItem.h"
#include "map/ports/MapPanelHost.h"
#include "map/ports/NewBusinessDialog.h"
#include "story/ports/PlotPointScenes.h"
#include "ui/GameScreenManager.h"
#include "ui/ports/ScreenManager.h"

namespace {
constexpr double kHudReturnDelaySeconds = 0.3;
}  // namespace

Engine::Routine MapPanelItem::NewBusinessSequence() {
    inNewBusinessPresentation_ = true;
    if (GameScreenManager* screens = GameScreenManager::instance())
        screens->inNewBusinessPresentationSequence = true;
    if (mapScreen_ != nullptr)
        mapScreen_->ToggleMapHudElements(false);
    if (HudManager* hud = HudManager::instance()) {
        hud->HideTopHud();
        hud->HideBottomHud();
    }
    inNewBusinessPlotPoint_ = true;

    // The dialog holds the reveal until the player dismisses it. Without one
    // (no manager, a dialog of another kind, or one closed without calling
    // back) nothing would ever clear the flag and the map's build sequence,
    // which waits for it, would hang: the reveal ends instead.
    struct Opening {
        Engine::Ref<Engine::Component> dialog;
        bool requested = false;
    };
    const auto opening = std::make_shared<Opening>();
    Engine::Ref<MapPanelItem> self(this);
    if (ScreenManager* manager = ScreenManager::instance()) {
        opening->requested = true;
        manager->ShowDialogAsync(
            "NewBusinessDialog", true, false,
            [self, opening](Engine::Component* opened) {
                if (!self)
                    return;
                auto* reveal = dynamic_cast<NewBusinessDialog*>(opened);
                if (reveal == nullptr) {
                    Moorfield::Core::Debug::LogError(
                        "[MapPanelItem] \"NewBusinessDialog\" is not a reveal dialog");
                    opening->requested = false;
                    self->NewBusinessSequenceDone();
                    return;
                }
                opening->dialog = opened;
                reveal->Setup(self->business_, [self] {
                    if (self)
                        self->NewBusinessSequenceDone();
                });
            },
            -1);
    } else {
        Moorfield::Core::Debug::LogError("[MapPanelItem] no screen manager for the new-business reveal");
        NewBusinessSequenceDone();
    }

    const std::shared_ptr<PlotPointSequenceData> scene =
        businessData_ ? businessData_->unlockBusinessPlotPoint() : nullptr;
    if (scene == nullptr)
        inNewBusinessPlotPoint_ = false;

    bool dialogSeen = false;
    while (inNewBusinessPresentation_) {
        if (opening->dialog)
            dialogSeen = true;
        else if (dialogSeen || !opening->requested) {
            Moorfield::Core::Debug::LogWarning(
                "[MapPanelItem] the new-business reveal closed without calling back");
            NewBusinessSequenceDone();
            break;
        }
        co_yield nullptr;
    }

    if (scene != nullptr) {
        if (PlotPointScenes* story = PlotPointScenes::instance())
            story->ShowBusinessUnlockIntroSequence(businessData_, [self] {
                if (self)
                    self->NewBusinessPlotPointDone();
            });
        else
            NewBusinessPlotPointDone();
    }
    ShowHudAfterNewBusinessDialogCloses();
    if (GameScreenManager* screens = GameScreenManager::instance())
        screens->inNewBusinessPresentationSequence = false;
}

void MapPanelItem::NewBusinessSequenceDone() {
    inNewBusinessPresentation_ = false;
}

void MapPanelItem::NewBusinessPlotPointDone() {
    inNewBusinessPlotPoint_ = false;
}

void MapPanelItem::ShowHudAfterNewBusinessDialogCloses() {
    StartRoutine(ShowHudDelayed());
}

Engine::Routine MapPanelItem::ShowHudDelayed() {
    co_yield Engine::WaitForSeconds{kHudReturnDelaySeconds};
    if (mapScreen_ != nullptr)
        mapScreen_->ToggleMapHudElements(true);
    if (HudManager* hud = HudManager::instance()) {
        hud->ShowTopHud(true);
        hud->ShowBottomHud(true);
    }
}
