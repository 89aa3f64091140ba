#pragma once
// VideoAdButton: the HUD's television that offers a rewarded video for the ad
// bonus, a timed profit multiplier. It shows whether a video can be watched
// and how long the running bonus lasts, checks the connection before it
// offers a video, and opens the confirm, no-ads and failure dialogs. The
// deep link may force the whole flow once (forceTriggerVideoAd).
//
// What it needs of the ad mediation, its bonus and dialogs, the connection
// tester, the sounds and the texts comes through its rules, installed by the
// boot.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/DateTime.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Object.h"

namespace Engine {
class Image;
class RichText;
class Sprite;
}  // namespace Engine

class VideoAdButton : public Engine::SerializableComponent {
public:
    struct Texts {
        std::string title, body, ok;
    };
    enum class ConfirmKind { Confirm, WithBonus };
    struct Rules {
        // AdMediation: initialized, asked to initialize, a video available, its two refresh events.
        std::function<bool()> isInitialized;
        std::function<void()> initialize;
        std::function<bool()> isAdAvailable;
        std::function<Engine::Subscribable<>*()> videoAvailabilityChanged;
        std::function<Engine::Subscribable<>*()> videoStarted;
        // AdBonusData::IsBonusActive and GetRemainingTime.
        std::function<bool()> isBonusActive;
        std::function<Engine::TimeSpan()> remainingBonusTime;
        // ConnectionTester::ForceConnectionTest: reports connected or not.
        std::function<void(std::function<void(bool)>)> forceConnectionTest;
        std::function<void()> playOpenMenu;
        // Opens "VideoAdConfirmDialog" or "VideoAdWithBonusConfirmDialog" with the
        // callback and the forced flag (the dialog presses its watch button itself).
        std::function<void(ConfirmKind, std::function<void()>, bool)> openConfirmDialog;
        // AdMediation::ShowRewardedVideoAd with the placement of the trigger "Multiplier";
        // the mediation answers the button through GiveVideoReward or HandleVideoRewardFailed.
        std::function<void(VideoAdButton&)> showRewardedVideo;
        // The reward given without a video: the bonus step, its dialog and analytics.
        std::function<void()> rewardWithoutVideo;
        // The no-ads texts while offline.
        std::function<Texts()> noAdsTexts;
        // After a reward: AdMediationConfigurationData::maxBonusTime and
        // maxBonusDisplayOffset (seconds), the next offer ("VideoAdWithBonusConfirmDialog"
        // behind its siblings), "VideoAdSuccessDialog", and the offline rewarded texts.
        std::function<double()> maxBonusTimeSeconds;
        std::function<double()> maxBonusDisplayOffsetSeconds;
        std::function<void(std::function<void()>)> openNextOffer;
        std::function<void()> openSuccessDialog;
        std::function<Texts()> rewardedOfflineTexts;
        // A failed video: the crash report, ConnectionTester::isConnected and the
        // error texts for the connection.
        std::function<void(const std::string&)> reportFailure;
        std::function<bool()> isConnected;
        std::function<Texts(bool)> errorTexts;
    };

    static constexpr const char* AD_PLACEMENT_TRIGGER = "Multiplier";

    // Idle until Initialize (the HUD's set-up) starts its countdown.
    VideoAdButton() { SetUpdateEnabled(false); }

    // --- set in the scene ---
    Engine::ComponentReference<Engine::Image> television;
    Engine::NodeReference screen, notification, timer;
    std::shared_ptr<const Engine::Sprite> availableTelevisionSprite, notAvailableTelevisionSprite;
    Engine::ComponentReference<Engine::RichText> timerText;

    static Rules& rules();
    static void RegisterType();

    bool canTriggerVideoAd = true;
    bool forceTriggerVideoAd = false;
    bool isWaitingForConnectionTest() const { return _isWaitingForConnectionTest; }

    void Initialize();
    void UpdateState();
    void HandleButtonClicked();
    void HandleWatchVideo();
    void HandleVideoStart();
    // The ad mediation's reward (after a video or a rewardable error) and failure.
    void GiveVideoReward(bool hasError);
    void HandleVideoRewardFailed(const std::string& error);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void OnConnectionTested(bool connected);
    bool BonusTimeLeft() const;
    static void ShowBasicDialog(const Texts& texts);

    bool _isWaitingForConnectionTest = false;
    std::vector<Engine::Subscription> _subscriptions;
};
