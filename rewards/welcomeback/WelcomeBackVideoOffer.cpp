/*
 * Offers to multiply earnings that were already credited, in return for a rewarded video. The
 * offer dialog hands the amount to its button, which stays disabled until a video is available or
 * a timeout ends. A click first runs a connection test, and its result chooses between playing a
 * video, paying without one and showing an error; the offer dialog then closes in each case. While
 * a video plays, what is owed lives in a program-wide list and not in the dialog, so the payment
 * does not depend on the dialog still existing. Only the extra above the credited amount is paid,
 * while the result dialog shows the whole total.
 */
#include "rewards/welcomeback/WelcomeBackVideoOffer.h"

#include <algorithm>
#include <cmath>

#include "ads/AdTexts.h"
#include "ads/ports/AdVideos.h"
#include "characters/screens/ScreenServices.h"
#include "core/Debug.h"
#include "core/text/FormattingUtilities.h"
#include "data/DataManager.h"
#include "data/records/DataTexts.h"
#include "data/records/FeatureConfigurationData.h"
#include "data/records/UILocalizationSettings.h"
#include "economy/ports/Wallet.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/Wiring.h"
#include "rewards/GameRewardGrants.h"
#include "rewards/RewardTexts.h"
#include "rewards/welcomeback/WelcomeBackDialog.h"
#include "ui/ConfiguredSounds.h"
#include "ui/DialogParts.h"
#include "ui/GameScreenManager.h"
#include "ui/UiTexts.h"
#include "ui/ports/BasicDialog.h"

namespace {

using Moorfield::Core::Debug;
using Sources = WelcomeBackVideoOffer::Sources;

// Gives an empty string when no text settings are present, so callers need no check of their own.
std::string OfferText(UiTextKey key) {
    const UILocalizationSettings* texts = ScreenServices::Current().texts;
    return texts != nullptr ? texts->Get(key).GetLocalized() : std::string();
}

GameScreenManager* OfferScreens() {
    return ScreenServices::Current().gameScreens;
}

// Null covers both an uninstalled source and a source that has no mediation; callers treat the two
// alike, as no video.
AdVideos* OfferMediation() {
    const auto& mediation = WelcomeBackVideoOffer::sources().mediation;
    return mediation ? mediation() : nullptr;
}

// Pays only the part above the credited earnings. An extra of 0, which is also what Extra returns
// for unusable input, grants nothing. The sub-source tells a payment after a video from one made
// without.
void PayExtra(double extra, const char* subSource, UserDataContent content) {
    if (extra <= 0)
        return;
    GameRewardGrants::Game().GrantCurrency(UserDataCurrency::Cash, extra,
                                           {.source = "Return To Game", .subSource = subSource}, content);
}

// Without a screen manager nothing opens and onOk does not run, so nothing that must happen may
// depend on it. The strings are captured by value because the dialog may arrive after this call
// has returned.
void ShowMessage(const std::string& title, const std::string& body, const std::string& ok,
                 std::function<void()> onOk) {
    if (GameScreenManager* screens = OfferScreens())
        screens->ShowDialogAsync<BasicDialog>(
            "BasicDialog", true, false, [title, body, ok, onOk](BasicDialog* dialog) {
                if (dialog != nullptr)
                    dialog->Initialize(title, body, ok, {}, onOk, false, false, true);
            });
}

void ShowResult(double total) {
    if (GameScreenManager* screens = OfferScreens())
        screens->ShowDialogAsync<WelcomeBackDialogWithAdResult>(
            WelcomeBackDialogWithAdResult::DIALOG_NAME, true, false,
            [total](WelcomeBackDialogWithAdResult* dialog) {
                if (dialog != nullptr)
                    dialog->Show(total);
            });
}

// One video's wait for its outcome: the reward pays the extra and shows the
// total; an early close or an error pays nothing. Kept in the program's list
// until the first of the three events.
struct PendingVideo {
    // Both amounts are fixed at the click. With earnings of 100 and a multiplier of 3, extra is
    // 200 (paid) and total is 300 (shown).
    double extra = 0, total = 0;
    UserDataContent content = UserDataContent::None;
    std::vector<Engine::Subscription> subscriptions;
};

// This list is the lasting owner of each pending video. The event handlers hold weak pointers
// only, so removing an entry here is what releases it.
std::vector<std::shared_ptr<PendingVideo>>& PendingVideos() {
    return Engine::Wired<std::vector<std::shared_ptr<PendingVideo>>, struct WelcomeBackPendingVideos>(
        "rewards");
}

// The first event decides the outcome. Once the entry has left the list, a close that follows the
// reward finds nothing, so it neither pays a second time nor undoes the payment.
void Settle(const std::shared_ptr<PendingVideo>& pending, bool rewarded) {
    auto& list = PendingVideos();
    const auto found = std::find(list.begin(), list.end(), pending);
    if (found == list.end())
        return;  // settled already
    // Held: the list lets go of it, and its subscriptions go with it.
    const std::shared_ptr<PendingVideo> held = pending;
    // Removal comes before the payment, so an event raised while paying or while opening the
    // result cannot settle the same video again.
    list.erase(found);
    held->subscriptions.clear();
    if (!rewarded)
        return;
    PayExtra(held->extra, "With Ad Multiplier Bonus", held->content);
    Debug::Log(std::string("[WelcomeBack] ") + WelcomeBackVideoAdButton::SOURCE +
               " rewarded: the earnings multiplied, " +
               FormattingUtilities::FormatDoubles(held->extra, false, false, 0) + " extra cash paid");
    ShowResult(held->total);
}

// The mediation's handler: the world's last-active stamp after a reward,
// the error dialog after a failure. It holds nothing of the closed dialog.
class WelcomeBackAdDelegate final : public IAdMediationDelegate {
public:
    explicit WelcomeBackAdDelegate(UserDataContent content) : _content(content) {}
    std::string Source() const override { return WelcomeBackVideoAdButton::SOURCE; }
    // Does not pay: the extra is paid by Settle, through the mediation's reward event. Here only
    // the last-active stamp is set, and at most once, since _settled is shared with the failure
    // handler and the first of the two calls wins.
    void GiveVideoReward(bool) override {
        if (_settled)
            return;
        _settled = true;
        if (const auto& mark = WelcomeBackVideoOffer::sources().markActiveNow)
            mark(_content);
    }
    void HandleVideoRewardFailed(const std::string& message) override {
        if (_settled)
            return;
        _settled = true;
        const Sources& s = WelcomeBackVideoOffer::sources();
        if (s.reportFailure)
            s.reportFailure("WelcomeBackVideoAdButton HandleVideoRewardFailed: " + message);
        // With no connection check installed this reads as not connected, which selects the text
        // about the server.
        const bool connected = s.isConnected && s.isConnected();
        ShowMessage(OfferText(AdTexts::videoAdsErrorTitle),
                    OfferText(connected ? AdTexts::videoAdsErrorContent : DataTexts::cannotContactServer),
                    OfferText(DataTexts::okButton), {});
    }

private:
    UserDataContent _content;
    bool _settled = false;
};

// Rejects NaN, infinities and negative amounts; zero passes.
bool Usable(double value) {
    return std::isfinite(value) && value >= 0;
}

}  // namespace

namespace WelcomeBackVideoOffer {

// One shared set of hooks. Each may be empty, so every use tests the function before calling it.
Sources& sources() {
    return Engine::Wired<Sources>("rewards");
}

// The part still owed after the base earnings were credited: 250 at a multiplier of 3 gives 250 *
// 2 = 500. A multiplier of 1 or less leaves nothing to add, and a product that overflows to
// infinity becomes 0 instead of reaching the wallet.
double Extra(double cash, int32_t multiplier) {
    if (!Usable(cash) || multiplier <= 1)
        return 0;
    const double extra = cash * double(multiplier - 1);
    return std::isfinite(extra) ? extra : 0;
}

// The whole amount for display, cut to whole units: 10.75 at 3 is 32.25 and shows as 32, while
// Extra gives 21.5 uncut. A total of 0 also tells the click handler that there is nothing to
// offer.
double ShownReward(double cash, int32_t multiplier) {
    if (!Usable(cash) || multiplier < 0)
        return 0;
    const double total = std::trunc(cash * double(multiplier));
    return std::isfinite(total) ? total : 0;
}

void RegisterTypes() {
    // Registers the three types together, once per program run, however often this is called.
    static const bool once = [] {
        using Engine::Fields;
        using B = WelcomeBackVideoAdButton;
        Fields::Register<B, Engine::SerializableComponent>(
            "WelcomeBackVideoAdButton",
            {Fields::Field("_buttonText1", &B::_buttonText1), Fields::Field("_buttonText2", &B::_buttonText2),
             Fields::Field("_iconImage", &B::_iconImage), Fields::Field("_backImage", &B::_backImage),
             Fields::Field("_LoadingSpinner", &B::_LoadingSpinner),
             Fields::Field("_deactivatedColor", &B::_deactivatedColor),
             Fields::Field("_showVideoAdButton", &B::_showVideoAdButton)});
        using D = WelcomeBackDialogWithAd;
        Fields::Register<D, Engine::SerializableComponent>(
            D::DIALOG_NAME, {Fields::Field("_titleText", &D::_titleText),
                             Fields::Field("_youWereGoneText", &D::_youWereGoneText),
                             Fields::Field("_youEarnedText", &D::_youEarnedText),
                             Fields::Field("_whileYouWereAwayText", &D::_whileYouWereAwayText),
                             Fields::Field("_awayTimeText", &D::_awayTimeText),
                             Fields::Field("_cashAmountText", &D::_cashAmountText),
                             Fields::Field("_welcomeBackVideoAdButton", &D::_welcomeBackVideoAdButton),
                             Fields::Field("_confirmButton", &D::_confirmButton),
                             Fields::Field("_confirmButtonText", &D::_confirmButtonText)});
        using R = WelcomeBackDialogWithAdResult;
        // The closing delay is the one field here with a default, half a second.
        Fields::Register<R, Engine::SerializableComponent>(
            R::DIALOG_NAME, {Fields::Field("_titleText", &R::_titleText),
                             Fields::Field("_youWereGoneText", &R::_youWereGoneText),
                             Fields::Field("_cashAmountText", &R::_cashAmountText),
                             Fields::Field("_confirmButtonText", &R::_confirmButtonText),
                             Fields::Field("_confirmButton", &R::_confirmButton),
                             Fields::Field("_delayToCloseDialog", &R::_delayToCloseDialog, 0.5f)});
        return true;
    }();
    (void)once;
}

}  // namespace WelcomeBackVideoOffer

// --- the button ----------------------------------------------------------------------

void WelcomeBackVideoAdButton::Awake() {
    _click = DialogParts::OnClick(_showVideoAdButton, [this] { HandleButtonClicked(); });
    // The blueprint's colours are the available look; the tint multiplies them.
    _originalColors.clear();
    // Order matters: back image, icon, first text, second text. RefreshAdButton finds each colour
    // by this position, so a missing part still adds white to keep the later ones aligned.
    for (const auto* image : {&_backImage, &_iconImage})
        _originalColors.push_back(image->Get() != nullptr ? image->Get()->color : Engine::Color{1, 1, 1, 1});
    for (const auto* text : {&_buttonText1, &_buttonText2})
        _originalColors.push_back(text->Get() != nullptr ? text->Get()->color : Engine::Color{1, 1, 1, 1});
}

// Dropping the subscription ends the listening, so no availability change is delivered to a button
// that is going away.
void WelcomeBackVideoAdButton::OnDestroy() {
    _availability = {};
}

void WelcomeBackVideoAdButton::Initialize(WelcomeBackDialogWithAd* dialog, double cash, int32_t multiplier,
                                          UserDataContent content) {
    // An unusable amount is logged and treated as zero, so the dialog still opens but the click
    // has nothing to multiply.
    if (!Usable(cash)) {
        Debug::LogErrorFormat("[WelcomeBack] the earnings {0} are no amount; the offer pays nothing", cash);
        cash = 0;
    }
    _welcomeBackDialogWithAds = dialog;
    _contentMode = content;
    _cashAmount = cash;
    // A negative multiplier becomes 0, for which both the shown total and the extra are 0.
    _videoAdMultiplier = std::max(multiplier, 0);
    if (AdVideos* mediation = OfferMediation()) {
        // The handler holds a reference that can come back null instead of a bare this, so an
        // event arriving after the button is gone does nothing.
        const Engine::Ref<WelcomeBackVideoAdButton> self(this);
        _availability = mediation->onVideoAvailabilityChanged().Subscribe([self](bool available) {
            if (WelcomeBackVideoAdButton* button = self.Get())
                button->RefreshAdButton(available);
        });
    }
    const AdVideos* mediation = OfferMediation();
    // The change event reports later changes only, so the present state is read once here. This
    // comes after subscribing because an available video makes RefreshAdButton drop the
    // subscription again.
    RefreshAdButton(mediation != nullptr && mediation->isAdAvailable());
    const auto& timeout = WelcomeBackVideoOffer::sources().loadingTimeoutSeconds;
    // A missing timeout source counts as 0 seconds, and so does a negative or non-finite value
    // below.
    const double seconds = timeout ? timeout(content) : 0.0;
    if (!_availability || !(mediation != nullptr && mediation->isAdAvailable()))
        _handleVideoLoadTimeoutRoutine =
            StartRoutine(VideoLoadTimeoutRoutine(Usable(seconds) ? seconds : 0.0));
}

Engine::Routine WelcomeBackVideoAdButton::VideoLoadTimeoutRoutine(double seconds) {
    // The wait is capped at one hour, which also keeps the conversion to float within range.
    co_yield Engine::WaitForSeconds{float(std::min(seconds, 3600.0))};
    // Cleared before the refresh, because RefreshAdButton(true) stops the routine held in this
    // handle, and that would be the one now running.
    _handleVideoLoadTimeoutRoutine = {};
    // Clickable even without a loaded video: the click then pays without one.
    RefreshAdButton(true);
}

void WelcomeBackVideoAdButton::StopVideoLoadTimeout() {
    if (_handleVideoLoadTimeoutRoutine)
        StopRoutine(_handleVideoLoadTimeoutRoutine);
    _handleVideoLoadTimeoutRoutine = {};
}

// Brings the whole button into one of two states: available, or greyed with the spinner and an
// amount of 0.
void WelcomeBackVideoAdButton::RefreshAdButton(bool available) {
    const Engine::Color tint = available ? Engine::Color{1, 1, 1, 1} : _deactivatedColor;
    // Becoming available is final for this offer: the timeout and the subscription both end, so a
    // video lost later does not disable the button again. The click asks the mediation afresh.
    if (available) {
        StopVideoLoadTimeout();
        _availability = {};
    }
    if (Engine::Button* button = _showVideoAdButton.Get())
        button->SetInteractable(available);
    // Tints start from the stored blueprint colour, not the current one, so repeated refreshes do
    // not darken the button further. A channel of 0.8 with a tint of 0.5 gives 0.4 each time.
    const auto tinted = [&](size_t part) {
        const Engine::Color base =
            part < _originalColors.size() ? _originalColors[part] : Engine::Color{1, 1, 1, 1};
        return Engine::Color{base.r * tint.r, base.g * tint.g, base.b * tint.b, base.a * tint.a};
    };
    size_t part = 0;
    for (const auto* image : {&_backImage, &_iconImage}) {
        if (Engine::Image* target = image->Get())
            target->color = tinted(part);
        // Advances even when the image is missing, matching the white placeholder stored in Awake.
        ++part;
    }
    for (const auto* text : {&_buttonText1, &_buttonText2}) {
        if (Engine::RichText* target = text->Get())
            target->color = tinted(part);
        ++part;
    }
    if (Engine::Node* spinner = _LoadingSpinner.Get())
        spinner->SetActive(!available);
    const double amount =
        available ? WelcomeBackVideoOffer::ShownReward(_cashAmount, _videoAdMultiplier) : 0.0;
    // The amount line's cash icon is the blueprint's picture beside it (our rich
    // text draws no inline sprites); the tint above tells the state.
    DialogParts::SetLabel(
        _buttonText1, OfferText(RewardTexts::welcomeBackAdButtonText) + std::to_string(_videoAdMultiplier));
    DialogParts::SetLabel(_buttonText2, FormattingUtilities::FormatDoubles(amount, true, true, 0, true));
}

// Starts the click but decides nothing: the connection test answers through a callback, and
// OnConnectionTestComplete picks the outcome.
void WelcomeBackVideoAdButton::HandleButtonClicked() {
    if (AdVideos* mediation = OfferMediation(); mediation != nullptr && !mediation->isInitialized())
        mediation->Initialize();
    // Further clicks are ignored while a test is running, so one test leads to one video or one
    // payment.
    if (_isWaitingForConnectionTest)
        return;
    const auto& test = WelcomeBackVideoOffer::sources().forceConnectionTest;
    if (!test)
        return;
    // Set before the test starts, since a test that answers at once clears the flag inside the
    // call; set afterwards, it would stay true and block later clicks.
    _isWaitingForConnectionTest = true;
    // The player can close the dialog while the test runs. The answer then finds no button and is
    // dropped.
    const Engine::Ref<WelcomeBackVideoAdButton> self(this);
    test([self](bool connected) {
        if (WelcomeBackVideoAdButton* button = self.Get())
            button->OnConnectionTestComplete(connected);
    });
}

// A loaded video goes first, whatever the test said. Without one, a working connection pays the
// extra anyway, and no connection pays nothing and shows an error.
void WelcomeBackVideoAdButton::OnConnectionTestComplete(bool connected) {
    _isWaitingForConnectionTest = false;
    PlayConfiguredSound(&AudioConfigurationData::openMenu);
    const double total = WelcomeBackVideoOffer::ShownReward(_cashAmount, _videoAdMultiplier);
    const double extra = WelcomeBackVideoOffer::Extra(_cashAmount, _videoAdMultiplier);
    const UserDataContent content = _contentMode;
    AdVideos* mediation = OfferMediation();
    if (mediation != nullptr && mediation->isAdAvailable()) {
        // With a total of 0 neither a video nor a message follows; the dialog just closes.
        if (total != 0) {
            auto pending = std::make_shared<PendingVideo>();
            pending->extra = extra;
            pending->total = total;
            pending->content = content;
            // The handlers are stored inside the pending entry itself, so a strong pointer in them
            // would form a cycle and the entry would never be freed.
            const std::weak_ptr<PendingVideo> weak = pending;
            const auto settle = [weak](bool rewarded) {
                if (const std::shared_ptr<PendingVideo> alive = weak.lock())
                    Settle(alive, rewarded);
            };
            // All three subscriptions and the list entry are in place before the video is shown.
            // An event raised during that call is then received, and Settle finds the entry it
            // looks for.
            pending->subscriptions.push_back(mediation->onAdRewarded().Subscribe([settle] { settle(true); }));
            pending->subscriptions.push_back(
                mediation->onVideoClosed().Subscribe([settle] { settle(false); }));
            pending->subscriptions.push_back(mediation->onAdError().Subscribe([settle] { settle(false); }));
            PendingVideos().push_back(pending);
            const auto& placement = WelcomeBackVideoOffer::sources().placement;
            // The delegate gets only the content, not the button or dialog, because the dialog is
            // closed below while the video may still be running.
            mediation->ShowRewardedVideoAd("", placement ? placement(AD_PLACEMENT_TRIGGER) : std::string(),
                                           std::make_shared<WelcomeBackAdDelegate>(content), "");
        }
    } else if (connected) {
        if (total != 0) {
            // Paid before the message opens, so the money does not depend on the player pressing
            // its button; that button only leads on to the result dialog.
            PayExtra(extra, "No Ad Available", content);
            Debug::Log(std::string("[WelcomeBack] ") + SOURCE +
                       ": no video; the earnings multiplied all the same, " +
                       FormattingUtilities::FormatDoubles(extra, false, false, 0) + " extra cash paid");
            ShowMessage("SUCCESS!", "There were no ads available, but you get your rewards anyway!",
                        "Continue", [total] { ShowResult(total); });
        }
    } else {
        ShowMessage(OfferText(UiTexts::videoAdsNoAdsAvailableTitle),
                    OfferText(DataTexts::cannotContactServer), OfferText(DataTexts::okButton), {});
    }
    // Reached from every branch. The amounts and the content were copied into the pending entry,
    // the delegate or the message, so nothing needs the dialog afterwards.
    CloseDialog();
}

// The dialog may be gone or already closed by the player's own click, hence both checks.
void WelcomeBackVideoAdButton::CloseDialog() {
    if (WelcomeBackDialogWithAd* dialog = _welcomeBackDialogWithAds.Get();
        dialog != nullptr && !dialog->isClosed())
        dialog->Close();
}

// --- the offer dialog -----------------------------------------------------------------

void WelcomeBackDialogWithAd::Awake() {
    _confirmClick = DialogParts::OnClick(_confirmButton, [this] { Confirm(); });
}

void WelcomeBackDialogWithAd::Show(Engine::TimeSpan timeAway, double cash, int32_t multiplier, bool capped,
                                   UserDataContent content) {
    (void)capped;  // the capped picture is the blueprint's; the time text says the cap
    DialogParts::SetLabel(_titleText, OfferText(RewardTexts::welcomeBackAdTitle));
    DialogParts::SetLabel(_youWereGoneText, OfferText(RewardTexts::welcomeBackAdYouWereGone));
    DialogParts::SetLabel(_youEarnedText, OfferText(RewardTexts::welcomeBackAdYouEarned));
    DialogParts::SetLabel(_whileYouWereAwayText, OfferText(RewardTexts::welcomeBackAdWhileYouWereAway));
    DialogParts::SetLabel(_confirmButtonText, OfferText(RewardTexts::welcomeBackCollect));
    // Uses the plain dialog's text builders, including their empty results for a player without
    // earlier activity or an amount that cannot be formatted.
    DialogParts::SetLabel(_awayTimeText, WelcomeBackDialog::AwayTimeText(timeAway));
    DialogParts::SetLabel(_cashAmountText, WelcomeBackDialog::CashText(cash));
    // The button gets the raw cash, not the text, and starts its availability wait here. Without a
    // button in the blueprint the dialog still shows the earnings and can be confirmed.
    if (WelcomeBackVideoAdButton* button = _welcomeBackVideoAdButton.Get())
        button->Initialize(this, cash, multiplier, content);
    PlayConfiguredSound(&AudioConfigurationData::popupOpen);
}

// Declines the offer: it closes the dialog and pays nothing, since the base earnings were credited
// earlier.
void WelcomeBackDialogWithAd::Confirm() {
    if (isClosed())
        return;
    PlayConfiguredSound(&AudioConfigurationData::cashCollect);
    Close();
}

// Runs for every way of closing, so the button's clean-up does not hang on Confirm; the base
// handling must still follow.
void WelcomeBackDialogWithAd::OnClosed() {
    if (WelcomeBackVideoAdButton* button = _welcomeBackVideoAdButton.Get())
        button->UnsubscribeAvailabilityChange();
    DialogBase::OnClosed();
}

// --- the result ------------------------------------------------------------------------

void WelcomeBackDialogWithAdResult::Awake() {
    _confirmClick = DialogParts::OnClick(_confirmButton, [this] { Confirm(); });
}

// Takes the multiplied total, not the extra, so the player sees the full amount. The payment has
// been made before this opens.
void WelcomeBackDialogWithAdResult::Show(double cash) {
    DialogParts::SetLabel(_titleText, OfferText(RewardTexts::welcomeBackAdResultTitle));
    DialogParts::SetLabel(_youWereGoneText, OfferText(RewardTexts::welcomeBackAdResultText));
    DialogParts::SetLabel(_confirmButtonText, OfferText(RewardTexts::welcomeBackCollect));
    DialogParts::SetLabel(_cashAmountText, WelcomeBackDialog::CashText(cash));
    PlayConfiguredSound(&AudioConfigurationData::popupOpen);
}

void WelcomeBackDialogWithAdResult::Confirm() {
    // isClosed() is still false during the closing delay, so _confirmed is what stops a second
    // click from repeating the sound and starting a second routine.
    if (_confirmed || isClosed())
        return;
    _confirmed = true;
    if (Engine::Button* button = _confirmButton.Get())
        button->SetInteractable(false);
    PlayConfiguredSound(&AudioConfigurationData::cashCollect);
    // The delay comes from the blueprint and is held between 0 and 10 seconds, so a bad value
    // cannot keep the dialog open for long.
    StartRoutine(CloseLater(std::clamp(_delayToCloseDialog, 0.0f, 10.0f)));
}

Engine::Routine WelcomeBackDialogWithAdResult::CloseLater(float seconds) {
    co_yield Engine::WaitForSeconds{seconds};
    // Checked again after the wait, because the dialog may have been closed another way in the
    // meantime.
    if (!isClosed())
        Close();
}
