#pragma once
// The welcome back's video offer: the dialog that shows the earnings with a
// button to multiply them by watching a rewarded video
// ("WelcomeBackDialogWithAd"), the button, and the dialog with the multiplied
// total ("WelcomeBackDialogWithAdResult"). The earnings were paid before the
// dialog opened; a watched video pays only the extra, cash x (multiplier - 1),
// once, when the mediation reports the reward. A video closed early or failed
// pays nothing. No video but a connection: the extra is paid all the same
// and the player told so. No connection: nothing.
//
// The video plays after the dialog has closed, so what waits for its outcome
// (the mediation's handler and the one-video subscriptions) carries its own
// copy of the amounts and the world, never the button.
//
// What it reads of the ad mediation and the connection comes through
// sources(), which the boot fills; none: no video can be had.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/records/UserDataContent.h"
#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/Routine.h"
#include "engine/TimeSpan.h"
#include "engine/ui/Selectable.h"
#include "ui/ports/DialogBase.h"

class AdVideos;
class WelcomeBackDialogWithAd;

namespace WelcomeBackVideoOffer {

struct Sources {
    // The running mediation; null while none runs.
    std::function<AdVideos*()> mediation;
    // ConnectionTester::ForceConnectionTest and isConnected.
    std::function<void(std::function<void(bool)>)> forceConnectionTest;
    std::function<bool()> isConnected;
    // The placement of a trigger ("WelcomeBack_Multiplier").
    std::function<std::string(const std::string&)> placement;
    // The return-ad settings' loading time-out of a world, in seconds.
    std::function<double(UserDataContent)> loadingTimeoutSeconds;
    // The crash report of a failed video.
    std::function<void(const std::string&)> reportFailure;
    // The server-safe UTC now, for the world's last-active stamp after a reward.
    std::function<void(UserDataContent)> markActiveNow;
};
Sources& sources();

// The extra a video pays: cash x (multiplier - 1) above a multiplier of 1,
// else 0; a cash or multiplier that is not a finite number of 0 or more pays 0.
double Extra(double cash, int32_t multiplier);
// The button's amount line: cash x multiplier, truncated to a whole number.
double ShownReward(double cash, int32_t multiplier);

void RegisterTypes();

}  // namespace WelcomeBackVideoOffer

class WelcomeBackVideoAdButton : public Engine::SerializableComponent {
public:
    static constexpr const char* AD_PLACEMENT_TRIGGER = "WelcomeBack_Multiplier";
    static constexpr const char* SOURCE = "welcomeBackAd";

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> _buttonText1, _buttonText2;
    Engine::ComponentReference<Engine::Image> _iconImage, _backImage;
    Engine::NodeReference _LoadingSpinner;
    Engine::Color _deactivatedColor{0.5f, 0.5f, 0.5f, 1};
    Engine::ComponentReference<Engine::Button> _showVideoAdButton;

    void Initialize(WelcomeBackDialogWithAd* dialog, double cash, int32_t multiplier,
                    UserDataContent content);
    void RefreshAdButton(bool available);
    void HandleButtonClicked();
    void OnConnectionTestComplete(bool connected);
    void UnsubscribeAvailabilityChange() { _availability = {}; }
    bool isWaitingForConnectionTest() const { return _isWaitingForConnectionTest; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void StopVideoLoadTimeout();
    Engine::Routine VideoLoadTimeoutRoutine(double seconds);
    void CloseDialog();

    bool _isWaitingForConnectionTest = false;
    UserDataContent _contentMode = UserDataContent::None;
    double _cashAmount = 0;
    int32_t _videoAdMultiplier = 1;
    Engine::Ref<WelcomeBackDialogWithAd> _welcomeBackDialogWithAds;
    Engine::RoutineHandle _handleVideoLoadTimeoutRoutine;
    Engine::Subscription _availability, _click;
    std::vector<Engine::Color> _originalColors;
};

class WelcomeBackDialogWithAd : public DialogBase {
public:
    static constexpr const char* DIALOG_NAME = "WelcomeBackDialogWithAd";

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> _titleText, _youWereGoneText, _youEarnedText,
        _whileYouWereAwayText, _awayTimeText, _cashAmountText;
    Engine::ComponentReference<WelcomeBackVideoAdButton> _welcomeBackVideoAdButton;
    Engine::ComponentReference<Engine::Button> _confirmButton;
    Engine::ComponentReference<Engine::RichText> _confirmButtonText;

    void Show(Engine::TimeSpan timeAway, double cash, int32_t multiplier, bool capped,
              UserDataContent content);
    void Confirm();

protected:
    void Awake() override;
    void OnClosed() override;

private:
    Engine::Subscription _confirmClick;
};

class WelcomeBackDialogWithAdResult : public DialogBase {
public:
    static constexpr const char* DIALOG_NAME = "WelcomeBackDialogWithAdResult";

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> _titleText, _youWereGoneText, _cashAmountText,
        _confirmButtonText;
    Engine::ComponentReference<Engine::Button> _confirmButton;
    float _delayToCloseDialog = 0.5f;

    void Show(double cash);
    void Confirm();

protected:
    void Awake() override;

private:
    Engine::Routine CloseLater(float seconds);

    bool _confirmed = false;
    Engine::Subscription _confirmClick;
};
