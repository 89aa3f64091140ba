/*
 * Turns the stock crate dialog into the finale's last screens: the prize crate if there is one,
 * then the season-complete panel, then the close. `_finaleSequence` holds the stage;
 * AdvanceSequence starts the next routine, and each routine records its own stage as it begins.
 * The overrides of the tap handler and of CloseSequence let the stock dialog work through the
 * items, but divert its close to the season-complete panel first. The real close happens only in
 * the Finished stage.
 */
#include "goals/finale/FinaleBrantCrateDialog.h"

#include <algorithm>

#include "data/records/FeatureConfigurationData.h"
#include "data/records/UILocalizationSettings.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/Time.h"
#include "goals/GoalTexts.h"
#include "ui/ConfiguredSounds.h"
#include "ui/DialogParts.h"

namespace {

void SetAlphaFinaleBrantCrateDialog(const Engine::ComponentReference<Engine::Image>& image, float alpha) {
    if (Engine::Image* target = image.Get()) {
        target->color = Engine::Color{1, 1, 1, alpha};
        target->node()->SetActive(alpha > 0);
    }
}

// A missing image or one whose node is off counts as 0, matching the setter above, which switches
// the node off at 0.
float AlphaOf(const Engine::ComponentReference<Engine::Image>& image) {
    const Engine::Image* target = image.Get();
    return target != nullptr && target->node()->activeSelf() ? target->color.a : 0.0f;
}

void ShowNode(const Engine::NodeReference& node, bool shown) {
    if (Engine::Node* target = node.Get())
        target->SetActive(shown);
}

}  // namespace

void FinaleBrantCrateDialog::SetTexts(const UILocalizationSettings* texts) {
    if (texts == nullptr)
        return;
    DialogParts::SetLabel(_seasonCompleteTitle,
                          texts->Get(GoalTexts::finaleSeasonCompleteTitle).GetLocalized());
    DialogParts::SetLabel(_continueButtonText,
                          texts->Get(GoalTexts::finaleSeasonCompleteContinue).GetLocalized());
}

void FinaleBrantCrateDialog::Show(const CrateData& crate, Items items, CrateDialogTelvarData telvar,
                                  bool sourceIsIAP) {
    // The crate flag and the stage are reset before the stock Show, so overrides reached from
    // inside it see this run's values and not the last run's.
    _hasCrate = true;
    _finaleSequence = FinaleSequence::None;
    CrateDialog::Show(crate, std::move(items), std::move(telvar), sourceIsIAP);
    AdvanceSequence();
}

void FinaleBrantCrateDialog::ShowWithoutCrate() {
    // The stock Show is bypassed on this path, so activating the node and calling OnShow are done
    // by hand.
    node()->SetActive(true);
    _hasCrate = false;
    _finaleSequence = FinaleSequence::None;
    OnShow();
    AdvanceSequence();
}

void FinaleBrantCrateDialog::OnShow() {
    // In place of the stock dialog's: no crate-appear sound, the screen white.
    SetContinueLive(false);
    ShowNode(_seasonComplete, false);
    if (Engine::Image* art = _seasonCompleteText.Get()) {
        auto& reference = _seasonCompleteSprite;
        // Without an assigned path the picture is cleared, not left as it was.
        art->SetSprite(reference.IsAssetPathAssigned() ? reference.asset() : nullptr);
    }
    ShowNode(_chestClosed, true);
    ShowNode(_chestOpen, false);
    // Both sequences rely on starting from full white: RewardSequence fades it away, and
    // SeasonCompleteSequence skips its own fade-in when it finds the screen white.
    SetAlphaFinaleBrantCrateDialog(_whiteout, 1);
    // Subscribes only when no subscription is held, so showing again without a close cannot make
    // one press count twice. OnClosed drops it.
    if (!_continueClick)
        if (Engine::Button* button = _continueButton.Get())
            _continueClick = button->onClick.Subscribe([this] { HandleButtonTapped(); });
}

void FinaleBrantCrateDialog::OnClosed() {
    _continueClick = {};
    CrateDialog::OnClosed();
    _hasCrate = false;
}

void FinaleBrantCrateDialog::Update() {
    // The stock per-frame work (the opening hint, the back key) only while
    // the items are turned over.
    if (_finaleSequence != FinaleSequence::Reward)
        return;
    CrateDialog::Update();
}

void FinaleBrantCrateDialog::SetContinueLive(bool live) {
    // HandleButtonTapped reads this flag, not the button, so whichever tap reaches it while the
    // flag is up counts as continue, even if the button is missing.
    _completeSeasonButtonActive = live;
    if (Engine::Button* button = _continueButton.Get()) {
        button->SetInteractable(live);
        button->node()->SetActive(live);
    }
}

void FinaleBrantCrateDialog::BlackOverlay() {
    if (showBlackOverlay)
        showBlackOverlay();
}

void FinaleBrantCrateDialog::AdvanceSequence() {
    switch (_finaleSequence) {
        case FinaleSequence::None:
            // At this point the crate flag alone decides whether the reward stage is played or
            // skipped.
            StartRoutine(_hasCrate ? RewardSequence() : SeasonCompleteSequence());
            return;
        case FinaleSequence::Reward:
            // The unlocks are revealed once the dialog has closed (the stock
            // close plays them in order).
            StartRoutine(SeasonCompleteSequence());
            return;
        case FinaleSequence::SeasonComplete:
            // Has to come before the CloseSequence call, which does nothing in the SeasonComplete
            // stage.
            _finaleSequence = FinaleSequence::Finished;
            // The black overlay goes up before the close, so what the finale
            // does on the close (after the last season: the overlay taken
            // down) has the last word.
            BlackOverlay();
            CloseSequence();
            return;
        case FinaleSequence::Finished:
            return;
    }
}

// The image reference is taken by value because the coroutine outlives the caller's expression
// across its yields. Progress is capped at 1, so the last step lands exactly on `to` however long
// the frame was; fading from 1 to 0, a quarter of the time gives 0.75.
Engine::Routine FinaleBrantCrateDialog::Fade(Engine::ComponentReference<Engine::Image> image, float from,
                                             float to) {
    float progress = 0;
    SetAlphaFinaleBrantCrateDialog(image, from);
    while (progress < 1) {
        co_yield nullptr;
        progress = std::min(1.0f, progress + float(Engine::Time::deltaTime()) / kTransitionTime);
        SetAlphaFinaleBrantCrateDialog(image, from + (to - from) * progress);
    }
}

Engine::Routine FinaleBrantCrateDialog::RewardSequence() {
    _finaleSequence = FinaleSequence::Reward;
    // The closed trunk emerges from white, stands for one more transition time and then opens
    // without a tap.
    co_yield Fade(_whiteout, 1, 0);
    co_yield Engine::WaitForSeconds{kTransitionTime};
    OpenCrate();
}

void FinaleBrantCrateDialog::OpenCrate() {
    // The crate may have been opened or the dialog closed during the waits before this call.
    if (isCrateOpen() || isClosed())
        return;
    ShowNode(_chestClosed, false);
    ShowNode(_chestOpen, true);
    // The stock opening: the trunk opens, the count shows, the first item turns.
    CrateDialog::HandleButtonTapped();
}

Engine::Routine FinaleBrantCrateDialog::SeasonCompleteSequence() {
    _finaleSequence = FinaleSequence::SeasonComplete;
    // After the reward stage the white is at 0, so it is faded in to cover the change of scenery.
    // Without a crate it is still at 1 from OnShow, and fading from 0 would make it flash.
    if (AlphaOf(_whiteout) < 0.5f)
        co_yield Fade(_whiteout, 0, 1);
    ShowNode(_seasonComplete, true);
    // Hidden while the screen is still white, so that the picture fades in only after the white
    // has gone.
    SetAlphaFinaleBrantCrateDialog(_seasonCompleteText, 0);
    co_yield Fade(_whiteout, 1, 0);
    co_yield Fade(_seasonCompleteText, 0, 1);
    PlayConfiguredSound(&AudioConfigurationData::seasonCompleteStinger);
    co_yield Engine::WaitForSeconds{kSeasonCompleteHold};
    if (_tapArea.Get() != nullptr) {
        _tapArea.Get()->node()->SetActive(true);
        _tapArea.Get()->SetInteractable(true);
    }
    // Left to the very end, so taps during the fades and the hold cannot skip the panel.
    SetContinueLive(true);
}

void FinaleBrantCrateDialog::HandleButtonTapped() {
    if (isClosed())
        return;
    // The trunk opens by itself from RewardSequence, so earlier taps are ignored.
    if (_hasCrate && !isCrateOpen())
        return;
    if (_finaleSequence != FinaleSequence::Reward && _finaleSequence != FinaleSequence::SeasonComplete)
        return;
    if (_completeSeasonButtonActive) {
        // Taken down first, so a second tap cannot advance the sequence again.
        SetContinueLive(false);
        BlackOverlay();
        AdvanceSequence();
        return;
    }
    if (_finaleSequence == FinaleSequence::SeasonComplete)
        return;  // the panel is still coming in
    // The stock item taps; after the last item its close is ours (below).
    CrateDialog::HandleButtonTapped();
}

// With a crate this runs twice: in the Reward stage after the last item, where it leads to the
// panel, and again from AdvanceSequence in the Finished stage, where it closes.
void FinaleBrantCrateDialog::CloseSequence() {
    // The last item's tap: the season-complete panel comes before the close.
    if (_finaleSequence == FinaleSequence::Reward) {
        AdvanceSequence();
        return;
    }
    // A close asked for while the panel is still showing is ignored; the continue tap has to move
    // the stage on first.
    if (_finaleSequence != FinaleSequence::Finished)
        return;
    if (_hasCrate) {
        // The stock close: the crate counted closed, the opening reported, the
        // dialog closed, the unlocks revealed.
        CrateDialog::CloseSequence();
        return;
    }
    // With no crate there is no opening to count or report, so the dialog just closes.
    Close();
}

void FinaleBrantCrateDialog::RegisterType() {
    static const bool once = [] {
        // The base type is registered first because the registration below names it as its parent.
        CrateDialog::RegisterType();
        using Engine::Fields;
        using D = FinaleBrantCrateDialog;
        Fields::Register<D, CrateDialog>(
            "FinaleBrantCrateDialog",
            {Fields::Field("_seasonComplete", &D::_seasonComplete),
             Fields::Field("_seasonCompleteText", &D::_seasonCompleteText),
             Fields::Field("_seasonCompleteTitle", &D::_seasonCompleteTitle),
             Fields::Field("_chestClosed", &D::_chestClosed), Fields::Field("_chestOpen", &D::_chestOpen),
             Fields::Field("_continueButton", &D::_continueButton),
             Fields::Field("_continueButtonText", &D::_continueButtonText),
             Fields::Field("_whiteout", &D::_whiteout),
             Fields::Field("_seasonCompleteSprite", &D::_seasonCompleteSprite)});
        return true;
    }();
    (void)once;
}
