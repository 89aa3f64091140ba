#pragma once
// The dialogs around the HUD's video button and its ad bonus, each opened
// under its class name:
//   - VideoAdConfirmDialog: the offer to watch a video for the bonus.
//   - VideoAdWithBonusConfirmDialog: while a bonus runs (or right after a
//     video paid), the offer to add more time; its watch button waits for a
//     video (a spinner meanwhile), and gives up waiting after the configured
//     period so the press reaches the mediation, which then says none is
//     there. Its timer and slider show the bonus left against the cap.
//   - VideoAdSuccessDialog: the bonus has reached its cap.
// What they read of the game (the game data, the ad mediation) comes
// through sources(), which the boot fills (none: no texts, no video); the ad
// settings are the game data's unless the sources give them.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/RichText.h"
#include "engine/Routine.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "ui/ports/DialogBase.h"

class AdVideos;
class DataManager;

namespace VideoAdDialogs {

struct Sources {
    // The game data (texts, ad settings, the cash's name); null: none.
    std::function<const DataManager*()> data;
    // The running mediation; null while none runs.
    std::function<AdVideos*()> mediation;
    // AdMediationConfigurationData::maxBonusTime and waitingPeriodForAdsAvailabilityCheck, in seconds.
    std::function<double()> maxBonusTimeSeconds;
    std::function<int32_t()> waitingPeriodSeconds;
    // The cash currency's name of the current world.
    std::function<std::string()> cashName;
    // The audio configuration's positive voice-over, after a short delay.
    std::function<void()> playPositiveVoiceOver;
};
Sources& sources();
const DataManager* GameData();

// The cap as the success dialog writes it: whole hours, rounded ("4h").
std::string MaxBonusText(double maxBonusSeconds);
// The slider's share: remaining over the cap, within 0 and 1.
float SliderValue(double remainingSeconds, double maxBonusSeconds);

void RegisterTypes();

}  // namespace VideoAdDialogs

class VideoAdConfirmDialog : public DialogBase {
public:
    static constexpr const char* DIALOG_NAME = "VideoAdConfirmDialog";

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> _titleText, _contentHeaderText, _forText, _okButtontext;
    Engine::ComponentReference<Engine::Button> _watchButton, _closeButton;

    void Initialize(std::function<void()> onWatchVideo, std::function<void()> onClose);
    void HandleWatchButtonPressed();
    void HandleCloseButtonPress() override;
    void ForceWatchAds() { HandleWatchButtonPressed(); }

protected:
    void Awake() override;

private:
    std::function<void()> _onWatchVideo, _onClose;
    std::vector<Engine::Subscription> _clicks;
};

class VideoAdWithBonusConfirmDialog : public DialogBase {
public:
    static constexpr const char* DIALOG_NAME = "VideoAdWithBonusConfirmDialog";

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> _titleText, _profitsDoubledText, _timerText,
        _watchAnotherVideoText, _watchButtonText;
    Engine::ComponentReference<Engine::Button> _watchButton, _closeButton;
    Engine::NodeReference _loadingSpinner;
    Engine::ComponentReference<Engine::Slider> _durationSlider;

    void Initialize(std::function<void()> onVideoStarted, bool isAfterRewarded,
                    std::function<void()> onClosed);
    void HandleWatchButtonPressed();
    void HandleCloseButtonPress() override;
    // Presses the watch button once it is interactable (the caller starts it).
    Engine::Routine ForceWatchAds();
    void ForceUpdateWatchAdButtonStatus();

    bool isCheckingAvailability() const { return bool(_adsAvailabilityCheckTimerRoutine); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void RefreshAvailability();
    void StartAvailabilityCheck();
    void StopAvailabilityCheck();
    void Unsubscribe();
    void ShowRemaining(double maxBonusSeconds);
    Engine::Routine AvailabilityCheckRoutine(int32_t seconds);
    Engine::Routine BonusTimerRoutine();

    std::function<void()> _onVideoStarted, _onClosed;
    bool _isAfterRewarded = false;
    Engine::RoutineHandle _adsAvailabilityCheckTimerRoutine;
    std::vector<Engine::Subscription> _mediationEvents;
    std::vector<Engine::Subscription> _clicks;
};

class VideoAdSuccessDialog : public DialogBase {
public:
    static constexpr const char* DIALOG_NAME = "VideoAdSuccessDialog";

    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> _titleText, _profitsDoubledText, _timerText,
        _maximumBonusText, _okButtontext;
    Engine::ComponentReference<Engine::Button> _okButton;

    void HandleCloseButtonPress() override;

protected:
    void Awake() override;
    void Start() override;

private:
    Engine::Subscription _okClick;
};
