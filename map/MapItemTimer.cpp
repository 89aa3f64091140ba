#include "map/MapItemTimer.h"

#include <algorithm>
#include <cmath>

#include "core/text/FormattingUtilities.h"
#include "economy/records/BreakpointSequenceData.h"
#include "engine/Time.h"
#include "engine/TimeSpan.h"
#include "engine/Transform.h"
#include "map/BusinessTimerGlowEffect.h"
#include "map/ports/MapScreen.h"
#include "ui/ports/ScreenManager.h"

namespace {

void SetActiveMapItemTimer(Engine::Node* node, bool active) {
    if (node != nullptr && node->activeSelf() != active)
        node->SetActive(active);
}

// A running ring's fill, in whole pixels of its rim and no finer than
// kRingStepsPerSecond steps a second of its cycle: a slow timer moves its rim
// by less than a pixel a frame, a fill that shows no change would still
// redraw the screen every frame, and a ring that turns in steps a twentieth of
// a second apart looks no different from one drawn every frame.
constexpr double kRingStepsPerSecond = 20;

void SetRunningFill(Engine::Image& ring, float done, double cycleSeconds) {
    const float share = std::isnan(done) ? 0.0f : std::clamp(done, 0.0f, 1.0f);
    const Engine::RectTransform* rect = ring.rectTransform();
    const float radius = rect ? 0.5f * std::max(rect->rect().width, rect->rect().height) : 0.0f;
    float steps = std::ceil(2.0f * 3.14159265f * radius);
    if (std::isfinite(cycleSeconds) && cycleSeconds > 0)
        steps = std::min(steps, float(std::ceil(std::min(cycleSeconds, 1.0e6) * kRingStepsPerSecond)));
    ring.SetFillAmount(steps >= 1 && std::isfinite(steps) ? std::round(share * steps) / steps : share);
}

// A ring sprite left unset keeps the picture the ring's blueprint gave it.
void SetRing(Engine::Image* ring, const std::shared_ptr<const Engine::Sprite>& sprite) {
    if (ring != nullptr && sprite != nullptr && ring->sprite() != sprite)
        ring->SetSprite(sprite);
}

// The animator trigger of a breakpoint presentation: the reward flies out to
// the side away from the panel's building.
const char* BreakpointTrigger(BreakpointSequenceData::RewardQueueType position, bool right) {
    using Q = BreakpointSequenceData::RewardQueueType;
    switch (position) {
        case Q::Start:
            return right ? "BreakpointLeftStart" : "BreakpointRightStart";
        case Q::Middle:
            return right ? "BreakpointLeftHold" : "BreakpointRightHold";
        case Q::End:
            return right ? "BreakpointLeftFinish" : "BreakpointRightFinish";
        case Q::NoMultiplierSingle:
            return "BreakpointCenter";
        case Q::Single:
        case Q::None:
            break;
    }
    return right ? "BreakpointLeft" : "BreakpointRight";
}

}  // namespace

MapItemTimer::MapItemTimer() = default;
MapItemTimer::~MapItemTimer() = default;

void MapItemTimer::Setup() {
    completion_ = onTimerComplete.Subscribe([this] { HandleTimerComplete(); });
    permanentDisplayDone = true;
    Engine::Image* ring = progressRing.Get();
    if (IsMapItemBuilt()) {
        if (IsTimerInProgress()) {
            if (ring)
                SetRunningFill(*ring, GetTimerCompletePercent(), cachedTimerDuration_);
            SetRing(ring, normalRingSprite);
        } else if (IsTimerComplete()) {
            if (ring)
                ring->SetFillAmount(1);
            SetRing(ring, fullRingSprite);
        }
    } else {
        SetRing(ring, normalRingSprite);
    }
    if (Engine::Image* icon = mapItemIconImage.Get()) {
        SetActiveMapItemTimer(icon->node(), true);
        // Without an icon of its own the item keeps its blueprint's picture.
        if (std::shared_ptr<const Engine::Sprite> sprite = GetMapItemIcon())
            icon->SetSprite(std::move(sprite));
    }
    if (Engine::Image* icon = lootRewardIconImage.Get()) {
        icon->SetSprite(GetLootRewardIcon());
        SetActiveMapItemTimer(icon->node(), false);
    }
    fastBizGlowEffect_ = node()->GetComponentInChildren<BusinessTimerGlowEffect>();
}

void MapItemTimer::Cleanup() {
    completion_ = Engine::Subscription();
}

void MapItemTimer::OnDestroy() {
    Cleanup();
}

void MapItemTimer::UpdateDisplay() {
    if (!payoutText)
        return;
    const double amount = payoutDisplayOverride > 0 ? payoutDisplayOverride : GetMapItemPayout();
    payoutText->SetText(FormattingUtilities::FormatDoubles(amount, true, true, 2, true, false));
}

void MapItemTimer::ShowPayoutCapsule(bool show) {
    if (Engine::Animator* timerAnimator = animator())
        timerAnimator->speed = DefaultSpeed;
    SetActiveMapItemTimer(payoutCapsule.Get(), show);
    SetActiveMapItemTimer(pointerSpriteLg.Get(), !show);
    SetActiveMapItemTimer(pointerSprite.Get(), show);
}

// The countdown is written again only when its whole seconds change: once a
// second while a cycle runs, and not at all while none does.
void MapItemTimer::ShowCountdown(double secondsLeft) {
    Engine::RichText* text = countdownText.Get();
    if (text == nullptr)
        return;
    const bool running = std::isfinite(secondsLeft) && secondsLeft > 0;
    const double whole = running ? std::ceil(std::min(secondsLeft, 1e12)) : 0;
    if (whole == shownCountdownSeconds_ && (running || text->text().empty()))
        return;
    shownCountdownSeconds_ = whole;
    text->SetText(running ? FormattingUtilities::GetFormattedFriendlyTimeWithSpacesAndLeadingZeros(
                                Engine::TimeSpan::FromSeconds(secondsLeft))
                          : std::string());
}

void MapItemTimer::StepTimer() {
    Engine::Image* ring = progressRing.Get();
    if (!IsMapItemBuilt()) {
        ShowCountdown(0);
        cachedTimerDuration_ = 0;
        SetRing(ring, normalRingSprite);
        if (ring)
            ring->SetFillAmount(0);
        return;
    }
    if (!HasValidStaticData()) {
        ShowCountdown(0);
        return;
    }
    const int32_t level = GetMapItemLevel();
    const double reduction = GetTimerReductionMultiplier();
    if (cachedTimerDuration_ < 0 || level != cachedUpgradeableLevel_ ||
        std::abs(reduction - cachedTimerReductionMultiplier_) > 0.01 || isTimerEconomyDependencyDirty_) {
        cachedTimerDuration_ = GetTimerDuration();
        cachedUpgradeableLevel_ = level;
        cachedTimerReductionMultiplier_ = reduction;
        isTimerEconomyDependencyDirty_ = false;
    }
    if (MapItemCanAutoComplete(cachedTimerDuration_)) {
        if (ring)
            ring->SetFillAmount(1);
        SetRing(ring, fullRingSprite);
        if (BusinessTimerGlowEffect* glow = fastBizGlowEffect_.Get())
            glow->ShowGlow(float(Engine::Time::deltaTime()));
        ShowCountdown(0);
    } else if (IsTimerInProgress()) {
        SetRing(ring, normalRingSprite);
        const float done = GetTimerCompletePercent();
        if (ring)
            SetRunningFill(*ring, done, cachedTimerDuration_);
        ShowCountdown(GetTimerSecondsLeft(std::clamp(double(done), 0.0, 1.0)));
    } else {
        if (IsTimerComplete() && ring)
            ring->SetFillAmount(1);
        ShowCountdown(0);
    }
}

void MapItemTimer::PlayPermanentBonusDisplay(std::shared_ptr<const Engine::Sprite> icon,
                                             const std::string& text, const std::string& oldText,
                                             bool playFast) {
    ShowPayoutCapsule(false);
    if (Engine::Node* parent = node()->parent())
        node()->SetSiblingIndex(int(parent->children().size()));  // the last child is drawn on top
    permanentDisplayDone = false;
    if (permanentMultiplierText)
        permanentMultiplierText->SetText(text);
    if (oldPermanentMultiplierText)
        oldPermanentMultiplierText->SetText(oldText);
    if (Engine::Image* reward = lootRewardIconImage.Get()) {
        reward->SetSprite(std::move(icon));
        reward->preserveAspect = true;
    }
    if (Engine::Animator* timerAnimator = animator()) {
        timerAnimator->SetTrigger("UpgradeStart");
        timerAnimator->speed = playFast ? speedMultiplier : 1.0f;
    }
}

void MapItemTimer::FinishPermanentDisplay() {
    payoutDisplayOverride = 0;
    UpdateDisplay();
    if (payoutCapsule && IsMapItemBuilt())
        SetActiveMapItemTimer(payoutCapsule.Get(), true);
    permanentDisplayDone = true;
}

void MapItemTimer::PlayLootSequence(std::shared_ptr<BreakpointSequenceData> sequence, int32_t orientation) {
    if (sequence == nullptr)
        return;
    currentSequence_ = std::move(sequence);
    if (breakpointMultiplierText) {
        // Rounded half to even, as the multiplier is shown whole. A breakpoint
        // that multiplies nothing (a crate only: no factor, 0, or one that
        // rounds to 1) shows no multiplier rather than "x0".
        const double shown = std::nearbyint(currentSequence_->modifier);
        breakpointMultiplierText->SetText(
            std::isfinite(shown) && shown > 1
                ? "x" + FormattingUtilities::FormatDoubles(shown, true, true, 0, true, false)
                : std::string());
    }
    if (Engine::Image* reward = lootRewardIconImage.Get())
        reward->SetSprite(GetLootRewardIcon());
    if (Engine::Animator* timerAnimator = animator())
        timerAnimator->SetTrigger(BreakpointTrigger(currentSequence_->rewardQueueType, orientation == 2));
    if (node() != nullptr && node()->activeInHierarchy()) {
        StartRoutine(PresentThenFinish(currentSequence_));
        return;
    }
    // Hidden, no animation runs: present it and end the owner's part at once.
    const std::shared_ptr<BreakpointSequenceData> shown = currentSequence_;
    CreateBreakpointReward();
    if (currentSequence_ == shown)
        FinishCurrentSequence();
}

Engine::Routine MapItemTimer::PresentThenFinish(std::shared_ptr<BreakpointSequenceData> sequence) {
    // The badge pops as the breakpoint animation reaches its reward, and the
    // owner's presentation ends once it is on its way.
    co_yield Engine::WaitForSeconds{kRewardPopSeconds};
    if (currentSequence_ != sequence)
        co_return;
    CreateBreakpointReward();
    co_yield Engine::WaitForSeconds{kRewardFinishSeconds};
    if (currentSequence_ == sequence)
        FinishCurrentSequence();
}

void MapItemTimer::InterruptBreakpointSequence() {
    currentSequence_.reset();
    ClearBreakpointMultiplier();
    if (Engine::Animator* timerAnimator = animator())
        timerAnimator->SetTrigger("Idle");
}

void MapItemTimer::CreateBreakpointReward() {
    if (currentSequence_ == nullptr)
        return;
    ScreenManager* screens = ScreenManager::instance();
    auto* map = screens ? dynamic_cast<MapScreen*>(screens->GetScreenFromScreenID(ScreenID::Map)) : nullptr;
    if (map != nullptr)
        map->CreateBreakpointReward(currentSequence_);
}

void MapItemTimer::FinishCurrentSequence() {
    // The multiplier shows while its breakpoint presents, not after.
    ClearBreakpointMultiplier();
    if (currentSequence_ != nullptr)
        currentSequence_->InvokeOnFinished();
}

void MapItemTimer::ClearBreakpointMultiplier() {
    if (breakpointMultiplierText)
        breakpointMultiplierText->SetText(std::string());
}

void MapItemTimer::HandleTimerComplete() {
    Engine::Animator* timerAnimator = animator();
    if (permanentDisplayDone && timerAnimator != nullptr && timerAnimator->node()->activeInHierarchy() &&
        timerAnimator->enabled())
        timerAnimator->SetTrigger("Pulse");
    if (Engine::Image* ring = progressRing.Get()) {
        ring->SetFillAmount(1);
        SetRing(ring, fullRingSprite);
    }
}

std::vector<Engine::FieldDescription> MapItemTimer::TimerFields() {
    using F = Engine::Fields;
    return {F::Field("payoutCapsule", &MapItemTimer::payoutCapsule),
            F::Field("payoutText", &MapItemTimer::payoutText),
            F::Field("progressRing", &MapItemTimer::progressRing),
            F::Field("pointerSprite", &MapItemTimer::pointerSprite),
            F::Field("pointerSpriteLg", &MapItemTimer::pointerSpriteLg),
            F::Field("mapItemIcon", &MapItemTimer::mapItemIconImage),
            F::Field("lootRewardIcon", &MapItemTimer::lootRewardIconImage),
            F::Field("breakpointMultiplierText", &MapItemTimer::breakpointMultiplierText),
            F::Field("permanentMultiplierText", &MapItemTimer::permanentMultiplierText),
            F::Field("oldPermanentMultiplierText", &MapItemTimer::oldPermanentMultiplierText),
            F::Field("animator", &MapItemTimer::animatorRef),
            F::Field("countdownText", &MapItemTimer::countdownText)};
}
