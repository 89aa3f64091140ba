/*
 * Runs the boss fight's screen from countdown to claimed prize. Setup creates the BossFight and
 * starts it; each Update advances it and Refresh copies its values into the widgets. When the
 * fight reports its end, the closing text appears, after the story scene if one is playing, and
 * the closing clock then brings up the prize panel. The claim closes the dialog, and OnClosed
 * hands the result out. Several calls here run outside code that may close or destroy the dialog,
 * so members are touched afterwards only once a guard has passed.
 */
#include "goals/finale/FinaleBongoBattleDialog.h"

#include <cmath>
#include <exception>
#include <sstream>
#include <utility>

#include "core/Debug.h"
#include "core/text/FormattingUtilities.h"
#include "data/records/UILocalizationSettings.h"
#include "engine/Fields.h"
#include "engine/Format.h"
#include "engine/Time.h"
#include "engine/Wiring.h"
#include "goals/GoalTexts.h"
#include "goals/records/FinaleBossData.h"
#include "player/records/FinaleBossState.h"
#include "ui/DialogParts.h"
#include "ui/UiTexts.h"

namespace {

void SetNodeShown(const Engine::NodeReference& node, bool shown) {
    if (Engine::Node* target = node.Get())
        target->SetActive(shown);
}

// Alpha 0 switches the node off as well, so a fully transparent overlay is not left active on the
// stage; any higher value switches it on again.
void SetAlpha(const Engine::ComponentReference<Engine::Image>& image, float alpha) {
    if (Engine::Image* target = image.Get()) {
        target->color = Engine::Color{1, 1, 1, alpha};
        target->node()->SetActive(alpha > 0);
    }
}

void SetPicture(const Engine::ComponentReference<Engine::Image>& image,
                const Moorfield::Services::AssetManagement::AssetReferenceSprite& reference) {
    Engine::Image* target = image.Get();
    auto& held = const_cast<Moorfield::Services::AssetManagement::AssetReferenceSprite&>(reference);
    // A reference without a path leaves whatever sprite the image already has.
    if (target != nullptr && held.IsAssetPathAssigned())
        target->SetSprite(held.asset());
}

}  // namespace

std::string FinaleBongoBattleDialog::SecondsText(float seconds) {
    std::ostringstream out;
    // Default stream formatting keeps six significant digits and drops trailing zeros: 30 gives
    // "30s", 7.4 gives "7.4s", 12.3456789 gives "12.3457s". Negative, NaN and infinite values give
    // "0s".
    out << (std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f) << "s";
    return out.str();
}

FinaleBongoBattleDialog::Game& FinaleBongoBattleDialog::game() {
    return Engine::Wired<Game>("goals");
}

// The scene callback made in Setup holds only a weak pointer to this flag. It expires when the
// member is released after this body, and a scene ending later then does nothing.
FinaleBongoBattleDialog::~FinaleBongoBattleDialog() {
    *_alive = false;
}

void FinaleBongoBattleDialog::Awake() {
    _tapClick = DialogParts::OnClick(_tapButton, [this] { OnScreenTapped(); });
    _claimClick = DialogParts::OnClick(_claimButton, [this] { OnClaimButtonPressed(); });
    SetNodeShown(_winPanel, false);
}

void FinaleBongoBattleDialog::Setup(std::shared_ptr<FinaleBossData> boss,
                                    std::shared_ptr<FinaleBossState> state, GameClockTriggers& clock,
                                    double tapPower, const UILocalizationSettings* texts) {
    // A second call returns here, so a running fight is not replaced.
    if (_fight != nullptr || boss == nullptr || state == nullptr)
        return;
    _texts = texts;
    // `boss` is copied because it is read further down; `state` is moved away, so from here on it
    // is reached through the fight.
    _fight = std::make_unique<BossFight>(boss, std::move(state), clock, tapPower);
    // Capturing `this` is sound because the dialog owns the fight. The handler is set before Start
    // so that no end can go unheard.
    _fight->onFinished = [this](const BossFight::Result& result) { FightFinished(result); };
    DialogParts::SetLabel(_bossfightPowerText,
                          "x" + FormattingUtilities::GetFormattedMultiplier(_fight->tapPower()));
    DialogParts::SetLabel(_bossNameText, boss->bossDisplayName());
    if (Engine::Image* image = _bossImage.Get())
        image->SetSprite(boss->bossSprite());
    SetPicture(_drumImage, _drumSprite);
    SetPicture(_trophyImage, _trophySprite);
    if (ProgressBar* bar = _bossBar.Get())
        bar->SetProgress(0);
    DialogParts::SetLabel(_countdownText, "");
    DialogParts::SetLabel(_timerText, SecondsText(_fight->state()->secondsRemaining()));
    DialogParts::SetLabel(_rewardCountText, std::to_string(_fight->prizeCount()));
    DialogParts::SetShown(_fightDoneText, false);
    SetNodeShown(_tapTipContainer, false);
    SetNodeShown(_dimScreen, true);
    SetAlpha(_whiteoutOverlay, 0);
    _fight->Start();
    // The boss's scene plays over the fight from its countdown on.
    if (boss->hasPlotPoint() && game().playScene) {
        // Set before the call because the scene may end inside it: SceneEnded ignores a call that
        // finds the flag down. If it does end there, the flag is already cleared and a true return
        // leaves it so.
        _scenePlaying = true;
        const std::weak_ptr<bool> alive = _alive;
        const bool playing = game().playScene(boss->_plotPointDataAssetReference, [this, alive] {
            if (!alive.expired())
                SceneEnded();
        });
        // Tested through the local weak pointer, since starting the scene may have destroyed the
        // dialog and its members with it.
        if (alive.expired())
            return;
        if (!playing)
            _scenePlaying = false;
    }
    // The dialog may also have been closed but not destroyed, in which case OnClosed has released
    // the fight and Refresh would follow a null pointer.
    if (_fight != nullptr)
        Refresh();
}

void FinaleBongoBattleDialog::SceneEnded() {
    // Makes a repeated end report, or one for a scene that never started, harmless.
    if (!_scenePlaying)
        return;
    _scenePlaying = false;
    // The wait is set only if the fight finished first. If the scene ends first, nothing starts
    // here and FightFinished goes straight to the closing.
    if (std::exchange(_closingWaitsForScene, false))
        StartClosing();
}

void FinaleBongoBattleDialog::OnScreenTapped() {
    // Taps outside the active fight are dropped before the tip is looked at, so tapping through
    // the countdown does not use up the tip.
    if (_fight == nullptr || !_fight->bossFightActive())
        return;
    _fight->Tap();
    // The tip goes once the player has found out how to fight.
    if (!_tipMoved) {
        _tipMoved = true;
        SetNodeShown(_tapTipContainer, false);
    }
}

void FinaleBongoBattleDialog::Update() {
    DialogBase::Update();
    if (_fight == nullptr || isClosed())
        return;
    const double frame = Engine::Time::deltaTime();
    // A NaN, infinite or negative frame time counts as 0, so the whiteout and closing clocks
    // cannot be spoiled or run backwards.
    const float step = std::isfinite(frame) && frame > 0 ? float(frame) : 0.0f;
    const Engine::Ref<FinaleBongoBattleDialog> self(this);
    _fight->Update(step);
    // Advancing the fight can reach onFinished and outside handlers, so both the dialog and its
    // fight are checked again before use.
    if (self.Get() == nullptr || _fight == nullptr)
        return;
    // The whiteout clock stands still during the countdown and while a finished fight waits for
    // its scene, so the screen does not go on whitening behind the story. It picks up again once
    // the closing has started.
    if (_fight->phase() == BossFight::Phase::Fight || _closingTime >= 0)
        _whiteoutTime += step;
    // A closing time of 0 or more means the closing is running. If StartClosing ran inside this
    // frame's fight update, this frame's step already counts. With a delay of 2 and steps of 0.5,
    // the panel comes on the fourth such frame.
    if (_closingTime >= 0 && !_winShown) {
        _closingTime += step;
        if (_closingTime >= _postFightDelay)
            ShowWinPanel();
    }
    Refresh();
}

// Needs a live fight; both callers check for it.
void FinaleBongoBattleDialog::Refresh() {
    const BossFight::Phase phase = _fight->phase();
    if (phase == BossFight::Phase::Countdown) {
        const float left = _fight->countdownSecondsLeft();
        std::string text;
        // The number is rounded down: 3.2 shows 3 and 1.0 shows 1, while 0.6 falls in the last
        // second and shows the fight text instead of a 0.
        if (left < 1)
            text = _texts ? _texts->Get(GoalTexts::bossFightDialogFight).GetLocalized() : std::string();
        else
            text = std::to_string(int(std::floor(left)));
        DialogParts::SetLabel(_countdownText, text);
        // During the countdown only its label changes; the timer, prize count and bar keep what
        // Setup put there.
        return;
    }
    if (phase == BossFight::Phase::Fight) {
        // The dim layer and the countdown label follow the pause, so both vanish when the fight
        // starts and return while it is paused.
        SetNodeShown(_dimScreen, _fight->paused());
        DialogParts::SetShown(_countdownText, _fight->paused());
        if (!_tipMoved)
            SetNodeShown(_tapTipContainer, true);
    }
    if (ProgressBar* bar = _bossBar.Get())
        bar->SetProgress(float(_fight->barProgress()));
    DialogParts::SetLabel(_timerText, SecondsText(_fight->state()->secondsRemaining()));
    DialogParts::SetLabel(_rewardCountText, std::to_string(_fight->prizeCount()));
    // ShowWinPanel has cleared the overlay by then, and computing it again would whiten the prize
    // panel. For a 30-second fight with a whiteout of 3 and a delay of 2, the overlay starts at 27
    // seconds and is full at 32.
    if (!_winShown)
        SetAlpha(_whiteoutOverlay, float(BossFight::WhiteoutAlpha(_whiteoutTime, _fight->boss()->duration(),
                                                                  _whiteoutDuration, _postFightDelay)));
}

// The argument goes unused because the closing may start much later, when the scene ends;
// StartClosing and ShowWinPanel read the result kept in the fight instead.
void FinaleBongoBattleDialog::FightFinished(const BossFight::Result&) {
    SetNodeShown(_tapTipContainer, false);
    // The boss's scene has its say first: the closing text waits for its end.
    if (_scenePlaying) {
        _closingWaitsForScene = true;
        return;
    }
    StartClosing();
}

void FinaleBongoBattleDialog::StartClosing() {
    // The fight is gone if the dialog closed while waiting, and a closing already under way must
    // not have its clock set back to 0.
    if (_fight == nullptr || _closingTime >= 0)
        return;
    const BossFight::Result& result = _fight->result();
    // Leaving -1 is what starts the closing clock in Update.
    _closingTime = 0;
    SetNodeShown(_tapTipContainer, false);
    SetNodeShown(_dimScreen, true);
    DialogParts::SetShown(_countdownText, false);
    std::string closing;
    if (_texts)
        closing = (result.won ? _texts->Get(GoalTexts::bossFightDialogWin)
                              : _texts->Get(GoalTexts::bossFightDialogTimeUp))
                      .GetLocalized();
    DialogParts::SetLabel(_fightDoneText, closing);
    DialogParts::SetShown(_fightDoneText, true);
}

void FinaleBongoBattleDialog::ShowWinPanel() {
    // This flag stops the closing clock, keeps Refresh off the overlay and lets the claim button
    // act.
    _winShown = true;
    DialogParts::SetShown(_fightDoneText, false);
    SetAlpha(_whiteoutOverlay, 0);
    const BossFight::Result& result = _fight->result();
    const auto& boss = _fight->boss();
    // The reward level is -1 when the boss has no bars. A null bar is allowed for below and shows
    // "x0".
    const FinaleBossData::RewardBar* bar = boss->bar(result.rewardLevel);
    if (_texts) {
        DialogParts::SetLabel(_winTitleText, _texts->Get(GoalTexts::bossFinaleWinDialogTitle).GetLocalized());
        std::string description = _texts->Get(GoalTexts::bossFinaleWinDialogContent).GetLocalized();
        // A template that cannot be formatted is logged and shown with its placeholder, so the
        // claim button still gets its label and the panel still opens.
        try {
            description = Engine::Format(description, boss->bossDisplayName());
        } catch (const std::exception& error) {
            Moorfield::Core::Debug::LogException(error);
        }
        DialogParts::SetLabel(_winDescriptionText, description);
        DialogParts::SetLabel(_claimButtonText, _texts->Get(UiTexts::claim).GetLocalized());
    }
    DialogParts::SetLabel(_winRewardCountText, "x" + std::to_string(bar ? bar->numberOfRewards() : 0));
    SetNodeShown(_winPanel, true);
}

void FinaleBongoBattleDialog::OnClaimButtonPressed() {
    // The panel has to be up, so a claim cannot close the dialog during the fight or the closing
    // text.
    if (_claimed || !_winShown || isClosed())
        return;
    _claimed = true;
    if (Engine::Button* claim = _claimButton.Get())
        claim->SetInteractable(false);
    Close();
}

void FinaleBongoBattleDialog::OnClosed() {
    DialogBase::OnClosed();
    // The order matters: the callback is moved out so it runs once, the result is copied before
    // the fight holding it is released, and the callback goes last because it may destroy the
    // dialog. A dialog closed without a Setup reports a default result.
    auto ended = std::exchange(onFightEnded, nullptr);
    const BossFight::Result result = _fight ? _fight->result() : BossFight::Result{};
    _fight.reset();
    if (ended)
        ended(result);
}

void FinaleBongoBattleDialog::RegisterType() {
    static const bool once = [] {
        ProgressBar::RegisterFields();
        using Engine::Fields;
        using D = FinaleBongoBattleDialog;
        // The defaults 2.0 and 3.0f given for the delay and the whiteout repeat the member
        // initialisers in the header; change them together.
        Fields::Register<D, Engine::SerializableComponent>(
            "FinaleBongoBattleDialog", {Fields::Field("_bossBar", &D::_bossBar),
                                        Fields::Field("_timerText", &D::_timerText),
                                        Fields::Field("_bossfightPowerText", &D::_bossfightPowerText),
                                        Fields::Field("_rewardCountText", &D::_rewardCountText),
                                        Fields::Field("_fightDoneText", &D::_fightDoneText),
                                        Fields::Field("_countdownText", &D::_countdownText),
                                        Fields::Field("_bossNameText", &D::_bossNameText),
                                        Fields::Field("_tapTipText", &D::_tapTipText),
                                        Fields::Field("_dimScreen", &D::_dimScreen),
                                        Fields::Field("_tapTipContainer", &D::_tapTipContainer),
                                        Fields::Field("_whiteoutOverlay", &D::_whiteoutOverlay),
                                        Fields::Field("_bossImage", &D::_bossImage),
                                        Fields::Field("_tapButton", &D::_tapButton),
                                        Fields::Field("_postFightDelay", &D::_postFightDelay, 2.0),
                                        Fields::Field("_whiteoutDuration", &D::_whiteoutDuration, 3.0f),
                                        Fields::Field("_winPanel", &D::_winPanel),
                                        Fields::Field("_winTitleText", &D::_winTitleText),
                                        Fields::Field("_winDescriptionText", &D::_winDescriptionText),
                                        Fields::Field("_winRewardCountText", &D::_winRewardCountText),
                                        Fields::Field("_claimButtonText", &D::_claimButtonText),
                                        Fields::Field("_claimButton", &D::_claimButton),
                                        Fields::Field("_drumImage", &D::_drumImage),
                                        Fields::Field("_trophyImage", &D::_trophyImage),
                                        Fields::Field("_drumSprite", &D::_drumSprite),
                                        Fields::Field("_trophySprite", &D::_trophySprite)});
        return true;
    }();
    (void)once;
}
