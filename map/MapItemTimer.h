#pragma once
// MapItemTimer: the circular timer beside a producing item of the map: a ring
// that fills while a cycle runs, a payout capsule with what the next
// collection pays, a small or large pointer, and the animator of the
// permanent-bonus display and the breakpoint reward animations. It is
// abstract: BusinessTimer binds it to a business, the repeater timer to a
// repeater.
//
// Threading: main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/Routine.h"

class BreakpointSequenceData;
class BusinessTimerGlowEffect;
enum class UpgradePerkType : int32_t;

class MapItemTimer : public Engine::SerializableComponent {
public:
    static constexpr float DefaultSpeed = 1.0f;

    // --- set in the blueprint ---
    Engine::NodeReference payoutCapsule;  // optional
    Engine::ComponentReference<Engine::RichText> payoutText;
    Engine::ComponentReference<Engine::Image> progressRing;
    std::shared_ptr<const Engine::Sprite> normalRingSprite;
    std::shared_ptr<const Engine::Sprite> fullRingSprite;
    Engine::NodeReference pointerSprite;    // optional
    Engine::NodeReference pointerSpriteLg;  // optional
    Engine::ComponentReference<Engine::Image> mapItemIconImage;
    Engine::ComponentReference<Engine::Image> lootRewardIconImage;
    Engine::ComponentReference<Engine::RichText> breakpointMultiplierText;  // optional
    Engine::ComponentReference<Engine::RichText> permanentMultiplierText;
    Engine::ComponentReference<Engine::RichText> oldPermanentMultiplierText;
    // Optional: the time left of the running cycle, empty while none runs.
    Engine::ComponentReference<Engine::RichText> countdownText;
    Engine::ComponentReference<Engine::Animator> animatorRef;

    Engine::Event<> onTimerComplete;
    float speedMultiplier = 1;
    bool permanentDisplayDone = false;
    double payoutDisplayOverride = 0;

    MapItemTimer();
    ~MapItemTimer() override;

    void Setup();
    void InvokeOnTimerComplete() { onTimerComplete.Invoke(); }
    void UpdateDisplay();
    void ShowPayoutCapsule(bool show);
    void FinishPermanentDisplay();
    void PlayLootSequence(std::shared_ptr<BreakpointSequenceData> sequence, int32_t orientation);
    void InterruptBreakpointSequence();
    void CreateBreakpointReward();
    void FinishCurrentSequence();
    // Seconds from the start of a sequence to its reward's presentation, and
    // from there to the end of the owner's part.
    static constexpr double kRewardPopSeconds = 0.4;
    static constexpr double kRewardFinishSeconds = 0.4;
    const std::shared_ptr<BreakpointSequenceData>& currentSequence() const { return currentSequence_; }

    Engine::Image* mapItemIcon() const { return mapItemIconImage.Get(); }
    Engine::Image* lootRewardIcon() const { return lootRewardIconImage.Get(); }
    Engine::Animator* animator() const { return animatorRef.Get(); }

    virtual void Cleanup();

    // The blueprint fields every kind of timer registers with its own type.
    static std::vector<Engine::FieldDescription> TimerFields();

protected:
    virtual std::shared_ptr<const Engine::Sprite> GetMapItemIcon() = 0;
    virtual double GetMapItemPayout() = 0;
    virtual int32_t GetMapItemLevel() = 0;
    virtual double GetTimerReductionMultiplier() = 0;
    virtual double GetTimerDuration() = 0;
    virtual float GetTimerCompletePercent() = 0;
    virtual bool IsMapItemBuilt() = 0;
    virtual bool IsTimerComplete() = 0;
    virtual bool IsTimerInProgress() = 0;
    virtual bool MapItemCanAutoComplete(double timerDuration) = 0;
    virtual bool HasValidStaticData() = 0;
    virtual std::shared_ptr<const Engine::Sprite> GetLootRewardIcon() = 0;
    // What is left of the running cycle, given the share of it done.
    virtual double GetTimerSecondsLeft(double shareDone) { return cachedTimerDuration_ * (1.0 - shareDone); }

    // The per-frame work of the ring.
    void StepTimer();
    void ShowCountdown(double secondsLeft);
    void PlayPermanentBonusDisplay(std::shared_ptr<const Engine::Sprite> icon, const std::string& text,
                                   const std::string& oldText, bool playFast);
    void MarkTimerInputsChanged() { isTimerEconomyDependencyDirty_ = true; }
    double cachedTimerDuration() const { return cachedTimerDuration_; }

    void OnDestroy() override;

private:
    void HandleTimerComplete();
    Engine::Routine PresentThenFinish(std::shared_ptr<BreakpointSequenceData> sequence);
    void ClearBreakpointMultiplier();

    std::shared_ptr<BreakpointSequenceData> currentSequence_;
    Engine::Ref<BusinessTimerGlowEffect> fastBizGlowEffect_;
    double cachedTimerDuration_ = -1;
    int32_t cachedUpgradeableLevel_ = -1;
    double cachedTimerReductionMultiplier_ = -1;
    bool isTimerEconomyDependencyDirty_ = true;
    // The whole seconds the countdown shows (0: none).
    double shownCountdownSeconds_ = -1;
    Engine::Subscription completion_;
};
