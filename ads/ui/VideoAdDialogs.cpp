/*
 * Runs the three dialogs of the video bonus: the offer, the offer of more time, and the notice
 * that the cap is reached. Texts, settings and the mediation are looked up on demand through the
 * Sources object wired under "ads", with empty texts, zero or null as fallbacks. The middle dialog
 * carries the live state: mediation events switch its button and spinner, one routine ends the
 * wait for a video, and another redraws the remaining bonus each second. Its press handlers run
 * the caller's callback, then drop the events and the wait, then close.
 */
#include "ads/ui/VideoAdDialogs.h"

#include <algorithm>
#include <cmath>

#include "ads/AdBonusRunner.h"
#include "ads/AdTexts.h"
#include "ads/ports/AdVideos.h"
#include "core/text/FormattingUtilities.h"
#include "core/text/LocalizableString.h"
#include "data/DataManager.h"
#include "data/records/AdMediationConfigurationData.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/UILocalizationSettings.h"
#include "engine/Fields.h"
#include "engine/Format.h"
#include "engine/Node.h"
#include "engine/Wiring.h"
#include "ui/DialogParts.h"

namespace {

using Moorfield::Services::Localization::LocalizableString;

const UILocalizationSettings* Texts() {
    const DataManager* data = VideoAdDialogs::GameData();
    return data != nullptr ? data->uiLocalizationSettings() : nullptr;
}

std::string Text(UiTextKey key) {
    const UILocalizationSettings* texts = Texts();
    return texts != nullptr ? texts->Get(key).GetLocalized() : std::string();
}

std::string Title() {
    const UILocalizationSettings* texts = Texts();
    // Tested before the cash name is fetched, since without texts there is no title to put the
    // name in.
    if (texts == nullptr)
        return {};
    const auto& cashName = VideoAdDialogs::sources().cashName;
    std::string name;
    if (cashName)
        name = cashName();
    else if (const CoreConfigurationData* core = VideoAdDialogs::GameData() != nullptr
                                                     ? VideoAdDialogs::GameData()->coreConfigurationData()
                                                     : nullptr)
        // Without the boot's source: the permanent game's name of cash.
        name = core->GetCurrencyNameFromCurrency(UserDataCurrency::Cash, UserDataContent::Permanent, nullptr,
                                                 texts);
    return texts->Get(AdTexts::videoAdConfirmDialogTitle).FormatLocalized(name);
}

// Null both when no source is wired and when the source has no running mediation, so callers need
// a single test.
AdVideos* Mediation() {
    const auto& mediation = VideoAdDialogs::sources().mediation;
    return mediation ? mediation() : nullptr;
}

bool VideoAvailable() {
    const AdVideos* mediation = Mediation();
    return mediation != nullptr && mediation->isAdAvailable();
}

const AdMediationConfigurationData* Configuration() {
    const DataManager* data = VideoAdDialogs::GameData();
    return data != nullptr ? data->adMediationConfigurationData.get() : nullptr;
}

// The boot's source, else the game data's ad settings.
double MaxBonusSeconds() {
    // A wired source wins even when it returns 0; the game data is read only if no function was
    // assigned. Without either the cap is 0, which SliderValue() turns into an empty slider.
    const auto& cap = VideoAdDialogs::sources().maxBonusTimeSeconds;
    if (cap)
        return cap();
    const AdMediationConfigurationData* configuration = Configuration();
    return configuration != nullptr ? configuration->maxBonusTime().TotalSeconds() : 0.0;
}

// Sources are tried in the same order as in MaxBonusSeconds(). The fallback of 0 makes the
// availability check enable the watch button after a wait of zero seconds.
int32_t WaitingPeriodSeconds() {
    const auto& period = VideoAdDialogs::sources().waitingPeriodSeconds;
    if (period)
        return period();
    const AdMediationConfigurationData* configuration = Configuration();
    return configuration != nullptr ? configuration->waitingPeriodForAdsAvailabilityCheck() : 0;
}

void SetInteractable(const Engine::ComponentReference<Engine::Button>& button, bool on) {
    if (Engine::Button* target = button.Get())
        target->SetInteractable(on);
}

}  // namespace

namespace VideoAdDialogs {

Sources& sources() {
    return Engine::Wired<Sources>("ads");
}

const DataManager* GameData() {
    const auto& data = sources().data;
    return data ? data() : nullptr;
}

std::string MaxBonusText(double maxBonusSeconds) {
    // NaN, infinity and negative values count as 0 hours. As examples, 14400 seconds give 4h, 9000
    // are 2.5 hours and give 3h, and 1500 give 0h.
    const double hours = std::isfinite(maxBonusSeconds) ? std::max(maxBonusSeconds, 0.0) / 3600.0 : 0.0;
    // .NET's "0" rounds half away from zero, as std::round does.
    return Engine::Format("{0:0}h", std::round(std::min(hours, 1e9)));
}

float SliderValue(double remainingSeconds, double maxBonusSeconds) {
    // The cap is tested before the division, so a cap of 0 gives an empty slider instead of NaN or
    // infinity. With a cap of 14400, 3600 seconds left give 0.25, and 18000 would be 1.25 but are
    // held at 1.
    if (!std::isfinite(remainingSeconds) || !std::isfinite(maxBonusSeconds) || maxBonusSeconds <= 0)
        return 0.0f;
    return static_cast<float>(std::clamp(remainingSeconds / maxBonusSeconds, 0.0, 1.0));
}

void RegisterTypes() {
    static const bool once = [] {
        using Engine::Fields;
        // Each quoted string is the name its field is registered under, the spelling of
        // _okButtontext included. Renaming a member leaves that name as it is unless the string is
        // changed too.
        Fields::Register<VideoAdConfirmDialog, Engine::SerializableComponent>(
            VideoAdConfirmDialog::DIALOG_NAME,
            {Fields::Field("_titleText", &VideoAdConfirmDialog::_titleText),
             Fields::Field("_contentHeaderText", &VideoAdConfirmDialog::_contentHeaderText),
             Fields::Field("_forText", &VideoAdConfirmDialog::_forText),
             Fields::Field("_okButtontext", &VideoAdConfirmDialog::_okButtontext),
             Fields::Field("_watchButton", &VideoAdConfirmDialog::_watchButton),
             Fields::Field("_closeButton", &VideoAdConfirmDialog::_closeButton)});
        using W = VideoAdWithBonusConfirmDialog;
        Fields::Register<W, Engine::SerializableComponent>(
            W::DIALOG_NAME,
            {Fields::Field("_titleText", &W::_titleText),
             Fields::Field("_profitsDoubledText", &W::_profitsDoubledText),
             Fields::Field("_timerText", &W::_timerText),
             Fields::Field("_watchAnotherVideoText", &W::_watchAnotherVideoText),
             Fields::Field("_watchButtonText", &W::_watchButtonText),
             Fields::Field("_watchButton", &W::_watchButton), Fields::Field("_closeButton", &W::_closeButton),
             Fields::Field("_loadingSpinner", &W::_loadingSpinner),
             Fields::Field("_durationSlider", &W::_durationSlider)});
        using S = VideoAdSuccessDialog;
        Fields::Register<S, Engine::SerializableComponent>(
            S::DIALOG_NAME,
            {Fields::Field("_titleText", &S::_titleText),
             Fields::Field("_profitsDoubledText", &S::_profitsDoubledText),
             Fields::Field("_timerText", &S::_timerText),
             Fields::Field("_maximumBonusText", &S::_maximumBonusText),
             Fields::Field("_okButtontext", &S::_okButtontext), Fields::Field("_okButton", &S::_okButton)});
        return true;
    }();
    (void)once;
}

}  // namespace VideoAdDialogs

// --- the offer ---------------------------------------------------------------------

void VideoAdConfirmDialog::Awake() {
    _clicks.push_back(DialogParts::OnClick(_watchButton, [this] { HandleWatchButtonPressed(); }));
    // Goes to the override below, so the button also runs _onClose before the base class closes
    // the dialog.
    _clicks.push_back(DialogParts::OnClick(_closeButton, [this] { HandleCloseButtonPress(); }));
}

void VideoAdConfirmDialog::Initialize(std::function<void()> onWatchVideo, std::function<void()> onClose) {
    _onWatchVideo = std::move(onWatchVideo);
    _onClose = std::move(onClose);
    DialogParts::SetLabel(_titleText, Title());
    DialogParts::SetLabel(_contentHeaderText, Text(AdTexts::videoAdConfirmDialogContentHeading));
    DialogParts::SetLabel(_forText, Text(AdTexts::videoAdConfirmDialogFor));
    DialogParts::SetLabel(_okButtontext, Text(AdTexts::videoAdConfirmDialogOKButton));
}

void VideoAdConfirmDialog::HandleWatchButtonPressed() {
    if (isClosed())
        return;
    // Held: the callback may open another dialog over this one.
    const std::function<void()> watch = _onWatchVideo;
    if (watch)
        watch();
    // Runs on this object after the callback, so the callback must leave the dialog alive.
    Close();
}

void VideoAdConfirmDialog::HandleCloseButtonPress() {
    if (isClosed())
        return;
    const std::function<void()> close = _onClose;
    if (close)
        close();
    DialogBase::HandleCloseButtonPress();
}

// --- more time while the bonus runs -------------------------------------------------

void VideoAdWithBonusConfirmDialog::Awake() {
    _clicks.push_back(DialogParts::OnClick(_watchButton, [this] { HandleWatchButtonPressed(); }));
    _clicks.push_back(DialogParts::OnClick(_closeButton, [this] { HandleCloseButtonPress(); }));
}

// Covers a dialog destroyed without a press; otherwise the press handlers drop the mediation's
// events.
void VideoAdWithBonusConfirmDialog::OnDestroy() {
    Unsubscribe();
}

void VideoAdWithBonusConfirmDialog::Initialize(std::function<void()> onVideoStarted, bool isAfterRewarded,
                                               std::function<void()> onClosed) {
    _onVideoStarted = std::move(onVideoStarted);
    _onClosed = std::move(onClosed);
    _isAfterRewarded = isAfterRewarded;
    if (Engine::Node* spinner = _loadingSpinner.Get())
        spinner->SetActive(false);
    // Sets button and spinner from the present state. Events report changes, so a video already
    // there at opening would otherwise go unnoticed.
    ForceUpdateWatchAdButtonStatus();
    // Drops the subscriptions of an earlier Initialize, so a dialog initialized again does not
    // react twice to one event.
    Unsubscribe();
    if (AdVideos* mediation = Mediation()) {
        // The event handlers hold this reference rather than a bare this and look the dialog up
        // each time, so an event that comes after its destruction does nothing.
        const Engine::Ref<VideoAdWithBonusConfirmDialog> self(this);
        _mediationEvents.push_back(mediation->onVideoAvailabilityChanged().Subscribe([self](bool) {
            if (VideoAdWithBonusConfirmDialog* dialog = self.Get())
                dialog->RefreshAvailability();
        }));
        // For a dialog opened after a reward, the wait starts here, once the video has closed, and
        // only if no further video is available by then.
        _mediationEvents.push_back(mediation->onVideoClosed().Subscribe([self] {
            VideoAdWithBonusConfirmDialog* dialog = self.Get();
            if (dialog != nullptr && !VideoAvailable() && dialog->_isAfterRewarded)
                dialog->StartAvailabilityCheck();
        }));
    }
    // Outside the after-reward case there is no closing video to wait for, so the period starts at
    // once.
    if (!VideoAvailable() && !_isAfterRewarded)
        StartAvailabilityCheck();
    DialogParts::SetLabel(_titleText, Title());
    DialogParts::SetLabel(_profitsDoubledText, Text(AdTexts::videoAdConfirmDialogProfitsDoubled));
    DialogParts::SetLabel(_watchAnotherVideoText, Text(AdTexts::videoAdConfirmDialogWatchAnother));
    DialogParts::SetLabel(_watchButtonText, Text(AdTexts::videoAdConfirmDialogAddHours));
    // Drawn here as well, so the first display does not depend on when the routine takes its first
    // step.
    ShowRemaining(MaxBonusSeconds());
    StartRoutine(BonusTimerRoutine());
}

void VideoAdWithBonusConfirmDialog::ForceUpdateWatchAdButtonStatus() {
    RefreshAvailability();
}

void VideoAdWithBonusConfirmDialog::RefreshAvailability() {
    // The event's value is not trusted: the mediation is asked.
    const bool available = VideoAvailable();
    SetInteractable(_watchButton, available);
    if (Engine::Node* spinner = _loadingSpinner.Get())
        spinner->SetActive(!available);
    // A video turning up ends the wait early. While none is available a running wait is left
    // alone, so repeated events do not restart the period.
    if (available)
        StopAvailabilityCheck();
}

void VideoAdWithBonusConfirmDialog::StartAvailabilityCheck() {
    // Restarts rather than adds: with two waits running, the older one would have no handle left
    // to stop it by.
    StopAvailabilityCheck();
    _adsAvailabilityCheckTimerRoutine = StartRoutine(AvailabilityCheckRoutine(WaitingPeriodSeconds()));
}

void VideoAdWithBonusConfirmDialog::StopAvailabilityCheck() {
    if (_adsAvailabilityCheckTimerRoutine)
        StopRoutine(_adsAvailabilityCheckTimerRoutine);
    // Reset in every case, because isCheckingAvailability() reads this handle.
    _adsAvailabilityCheckTimerRoutine = {};
}

Engine::Routine VideoAdWithBonusConfirmDialog::AvailabilityCheckRoutine(int32_t seconds) {
    // A negative period counts as 0. StopAvailabilityCheck() can end the routine during this wait,
    // and then the lines below do not run.
    co_yield Engine::WaitForSeconds{float(std::max(seconds, 0))};
    // Pressing now reaches the mediation, which tells the player no video is there.
    SetInteractable(_watchButton, true);
    if (Engine::Node* spinner = _loadingSpinner.Get())
        spinner->SetActive(false);
    // The routine is finishing by itself, so it just drops its handle; StopRoutine is for a wait
    // still in progress.
    _adsAvailabilityCheckTimerRoutine = {};
}

void VideoAdWithBonusConfirmDialog::ShowRemaining(double maxBonusSeconds) {
    // Read once for both label and slider, so the two show the same moment.
    const Engine::TimeSpan remaining = AdBonusRunner::GetRemainingTime();
    DialogParts::SetLabel(_timerText, FormattingUtilities::GetFormattedFriendlyTime(remaining));
    if (Engine::Slider* slider = _durationSlider.Get())
        slider->SetValue(VideoAdDialogs::SliderValue(remaining.TotalSeconds(), maxBonusSeconds));
}

Engine::Routine VideoAdWithBonusConfirmDialog::BonusTimerRoutine() {
    // The cap is fixed for the life of this routine, while the remaining time is read again every
    // second. The loop below has no exit of its own.
    const double cap = MaxBonusSeconds();
    while (true) {
        ShowRemaining(cap);
        co_yield Engine::WaitForSeconds{1};
    }
}

void VideoAdWithBonusConfirmDialog::Unsubscribe() {
    // Destroying the subscriptions is what ends them. The button clicks sit in _clicks and are not
    // affected.
    _mediationEvents.clear();
}

void VideoAdWithBonusConfirmDialog::HandleWatchButtonPressed() {
    if (isClosed())
        return;
    const std::function<void()> started = _onVideoStarted;
    if (started)
        started();
    // Events and wait are dropped before Close(), so neither can change the button of a closed
    // dialog.
    Unsubscribe();
    StopAvailabilityCheck();
    Close();
}

void VideoAdWithBonusConfirmDialog::HandleCloseButtonPress() {
    if (isClosed())
        return;
    const std::function<void()> closed = _onClosed;
    if (closed)
        closed();
    Unsubscribe();
    StopAvailabilityCheck();
    DialogBase::HandleCloseButtonPress();
}

Engine::Routine VideoAdWithBonusConfirmDialog::ForceWatchAds() {
    // The dialog can be destroyed between two steps, so each pass looks it up through this
    // reference and ends if it is gone or closed.
    const Engine::Ref<VideoAdWithBonusConfirmDialog> self(this);
    while (true) {
        VideoAdWithBonusConfirmDialog* dialog = self.Get();
        if (dialog == nullptr || dialog->isClosed())
            co_return;
        const Engine::Button* button = dialog->_watchButton.Get();
        // The button is interactable either because a video is available or because the wait ran
        // out, so a forced watch can also press without a video.
        if (button != nullptr && button->interactable()) {
            dialog->HandleWatchButtonPressed();
            co_return;
        }
        // Gives control back between checks, so that events and the wait can change the button;
        // without it the loop would block them.
        co_yield nullptr;
    }
}

// --- the cap reached ----------------------------------------------------------------

void VideoAdSuccessDialog::Awake() {
    _okClick = DialogParts::OnClick(_okButton, [this] { HandleCloseButtonPress(); });
}

// Everything shown comes from the sources, so the opener passes nothing in. The timer label shows
// the cap itself, not the time remaining.
void VideoAdSuccessDialog::Start() {
    DialogParts::SetLabel(_titleText, Text(AdTexts::videoAdsSuccessDialogTitle));
    DialogParts::SetLabel(_profitsDoubledText, Text(AdTexts::videoAdConfirmDialogProfitsDoubled));
    DialogParts::SetLabel(_maximumBonusText, Text(AdTexts::videoAdSuccessDialogMaximumBonus));
    DialogParts::SetLabel(_okButtontext, Text(AdTexts::videoAdsSuccessDialogOKButton));
    DialogParts::SetLabel(_timerText, VideoAdDialogs::MaxBonusText(MaxBonusSeconds()));
}

void VideoAdSuccessDialog::HandleCloseButtonPress() {
    // Also keeps a second press from playing the voice-over again.
    if (isClosed())
        return;
    if (const std::function<void()> play = VideoAdDialogs::sources().playPositiveVoiceOver)
        play();
    DialogBase::HandleCloseButtonPress();
}
