/*
 * Takes the television button from showing availability to granting the reward. Initialize
 * subscribes to the ad events and enables Update, which keeps the countdown, while UpdateState
 * redraws the whole button. A click passes through a connection test to OnConnectionTested, which
 * opens a confirm dialog or the no-ads message; confirming leads to a video or to a reward without
 * one. GiveVideoReward then extends the bonus and may offer the next video. Callbacks that outlive
 * a call hold an Engine::Ref and do nothing once the button is gone.
 */
#include "map/VideoAdButton.h"

#include "core/text/FormattingUtilities.h"
#include "engine/Fields.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/RichText.h"
#include "engine/Wiring.h"
#include "map/VideoAdButtonUtils.h"
#include "ui/GameScreenManager.h"
#include "ui/ports/BasicDialog.h"

namespace {

// A rule that is not installed counts as "no".
bool Ask(const std::function<bool()>& rule) {
    return rule && rule();
}

void SetActive(Engine::Node* node, bool on) {
    if (node != nullptr)
        node->SetActive(on);
}

}  // namespace

VideoAdButton::Rules& VideoAdButton::rules() {
    return Engine::Wired<Rules>("map");
}

void VideoAdButton::RegisterType() {
    namespace E = Engine;
    E::Fields::Register<VideoAdButton, E::SerializableComponent>(
        "VideoAdButton", {E::Fields::Field("television", &VideoAdButton::television),
                          E::Fields::Field("screen", &VideoAdButton::screen),
                          E::Fields::Field("notification", &VideoAdButton::notification),
                          E::Fields::Field("timer", &VideoAdButton::timer),
                          E::Fields::Field("timerText", &VideoAdButton::timerText),
                          E::Detail::DocumentSpriteField("availableTelevisionSprite",
                                                         &VideoAdButton::availableTelevisionSprite),
                          E::Detail::DocumentSpriteField("notAvailableTelevisionSprite",
                                                         &VideoAdButton::notAvailableTelevisionSprite)});
}

void VideoAdButton::Initialize() {
    // Dropping the old subscriptions first keeps a repeated Initialize from refreshing twice per
    // event.
    _subscriptions.clear();
    Engine::Ref<VideoAdButton> self(this);
    const auto refresh = [self] {
        if (VideoAdButton* alive = self.Get())
            alive->UpdateState();
    };
    // Either the rule or the event it returns may be missing; the button then goes without that
    // refresh.
    for (const auto& source : {rules().videoAvailabilityChanged, rules().videoStarted})
        if (source)
            if (Engine::Subscribable<>* event = source())
                _subscriptions.push_back(event->Subscribe(refresh));
    SetUpdateEnabled(true);
    // The events only report later changes, so the first state is drawn here.
    UpdateState();
}

void VideoAdButton::OnDestroy() {
    _subscriptions.clear();
}

// The timer and the notification exclude each other, while the sprite and the screen follow
// availability alone. With a bonus running and a video available, the timer, the screen and the
// available sprite show, but not the notification.
void VideoAdButton::UpdateState() {
    const bool running = Ask(rules().isBonusActive);
    const bool available = Ask(rules().isAdAvailable);
    SetActive(timer.Get(), running);
    SetActive(notification.Get(), !running && available);
    if (Engine::Image* picture = television.Get())
        picture->SetSprite(available ? availableTelevisionSprite : notAvailableTelevisionSprite);
    SetActive(screen.Get(), available);
}

void VideoAdButton::Update() {
    if (!Ask(rules().isInitialized))
        return;
    Engine::Node* clock = timer.Get();
    if (Ask(rules().isBonusActive)) {
        // Nodes are switched only when the clock is still hidden, so a bonus starting between
        // refreshes is picked up once; the text below is rewritten on each update.
        if (clock != nullptr && !clock->activeSelf()) {
            clock->SetActive(true);
            SetActive(notification.Get(), false);
        }
        if (Engine::RichText* text = timerText.Get(); text != nullptr && rules().remainingBonusTime)
            text->SetText(FormattingUtilities::GetFormattedFriendlyTime(rules().remainingBonusTime()));
    } else if (clock != nullptr && clock->activeSelf()) {
        clock->SetActive(false);
        SetActive(notification.Get(), true);
    }
}

bool VideoAdButton::BonusTimeLeft() const {
    return rules().remainingBonusTime && rules().remainingBonusTime().TotalSeconds() > 0;
}

void VideoAdButton::HandleButtonClicked() {
    if (!Ask(rules().isInitialized) && rules().initialize)
        rules().initialize();
    if (!Ask(rules().isAdAvailable) || !canTriggerVideoAd || _isWaitingForConnectionTest)
        return;
    // Checked before the waiting flag is set; otherwise the flag would stay true with no answer to
    // clear it, and later clicks would be dropped.
    if (!rules().forceConnectionTest)
        return;
    // Set before the call, since a test that answers at once clears the flag inside it.
    _isWaitingForConnectionTest = true;
    Engine::Ref<VideoAdButton> self(this);
    rules().forceConnectionTest([self](bool connected) {
        if (VideoAdButton* alive = self.Get())
            alive->OnConnectionTested(connected);
    });
}

void VideoAdButton::OnConnectionTested(bool connected) {
    _isWaitingForConnectionTest = false;
    if (rules().playOpenMenu)
        rules().playOpenMenu();
    // Read again, because availability may have changed while the test ran.
    const bool available = Ask(rules().isAdAvailable);
    const bool timeLeft = BonusTimeLeft();
    // Copied before the member is reset below, so the dialog still learns that this run was
    // forced.
    const bool forced = forceTriggerVideoAd;
    Engine::Ref<VideoAdButton> self(this);
    // Wraps a member step as a dialog callback that checks the button still exists when it is
    // pressed.
    const auto call = [self](void (VideoAdButton::*step)()) {
        return [self, step] {
            if (VideoAdButton* alive = self.Get())
                (alive->*step)();
        };
    };
    // Three cases lead to an offer. A video without bonus time opens Confirm and a video with
    // bonus time opens WithBonus, both to watch it. Bonus time with a connection but no video
    // opens WithBonus and goes to HandleVideoStart, which looks for a video again before rewarding
    // without one.
    if (available || (connected && timeLeft)) {
        forceTriggerVideoAd = false;
        if (!rules().openConfirmDialog)
            return;
        if (available && !timeLeft)
            rules().openConfirmDialog(ConfirmKind::Confirm, call(&VideoAdButton::HandleWatchVideo), forced);
        else
            rules().openConfirmDialog(
                ConfirmKind::WithBonus,
                call(available ? &VideoAdButton::HandleWatchVideo : &VideoAdButton::HandleVideoStart),
                forced);
        return;
    }
    if (connected)
        return;  // no video, no bonus time: nothing to offer
    ShowBasicDialog(rules().noAdsTexts ? rules().noAdsTexts() : Texts{});
}

void VideoAdButton::ShowBasicDialog(const Texts& texts) {
    GameScreenManager* screens = GameScreenManager::instance();
    if (screens == nullptr)
        return;
    // The texts are captured by value because the dialog may arrive after the caller's temporary
    // is gone.
    screens->ShowDialogAsync<BasicDialog>("BasicDialog", true, false, [texts](BasicDialog* dialog) {
        if (dialog != nullptr)
            dialog->Initialize(texts.title, texts.body, texts.ok, {}, {}, false, false, true);
    });
}

void VideoAdButton::GiveVideoReward(bool /*hasError*/) {
    // Extends the bonus before the remaining time is read, so the comparison below is made after
    // the reward.
    VideoAdButtonUtils::GiveVideoReward();
    const double remaining = rules().remainingBonusTime ? rules().remainingBonusTime().TotalSeconds() : 0.0;
    const double cap = rules().maxBonusTimeSeconds ? rules().maxBonusTimeSeconds() : 0.0;
    // With a cap of 7200 and an offset of 60, another video is offered below 7140 seconds: 7100
    // left leads to the connection test, 7150 to the success dialog. Unset rules count as zero.
    const double offset = rules().maxBonusDisplayOffsetSeconds ? rules().maxBonusDisplayOffsetSeconds() : 0.0;
    // Room for another video: offer it once the connection is known.
    if (remaining < cap - offset && rules().forceConnectionTest) {
        Engine::Ref<VideoAdButton> self(this);
        rules().forceConnectionTest([self](bool connected) {
            VideoAdButton* alive = self.Get();
            if (alive == nullptr)
                return;
            // An available video is enough for the next offer even when the test reports no
            // connection.
            if (connected || Ask(rules().isAdAvailable)) {
                if (rules().openNextOffer)
                    rules().openNextOffer([self] {
                        if (VideoAdButton* still = self.Get())
                            still->HandleVideoStart();
                    });
                return;
            }
            ShowBasicDialog(rules().rewardedOfflineTexts ? rules().rewardedOfflineTexts() : Texts{});
        });
        // The test's answer opens the follow-up dialog, so the success dialog is not opened as
        // well.
        return;
    }
    if (rules().openSuccessDialog)
        rules().openSuccessDialog();
}

void VideoAdButton::HandleVideoRewardFailed(const std::string& error) {
    if (rules().reportFailure)
        rules().reportFailure("VideoAdButton HandleVideoRewardFailed: " + error);
    const bool connected = Ask(rules().isConnected);
    ShowBasicDialog(rules().errorTexts ? rules().errorTexts(connected) : Texts{});
}

void VideoAdButton::HandleWatchVideo() {
    if (rules().showRewardedVideo)
        rules().showRewardedVideo(*this);
}

// Availability is checked at the moment of the press, so a video that became ready while the
// dialog was open is played instead of skipped.
void VideoAdButton::HandleVideoStart() {
    if (Ask(rules().isAdAvailable)) {
        HandleWatchVideo();
        return;
    }
    if (rules().rewardWithoutVideo)
        rules().rewardWithoutVideo();
}
