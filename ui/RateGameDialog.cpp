/*
 * Collects a star rating, reports it and opens the store page. Setup puts the stars and the grey
 * button back to their unrated state; a pressed star reaches OnRateStarPressed through
 * RateGameStars, which has stored the rating by then. The rate button leads to OpenStoreReview,
 * which reads the rating back from the stars, so the dialog keeps no copy. The reminder flag lives
 * in the user's data and is shared with RateLaterDialog.
 */
#include "ui/RateGameDialog.h"

#include "analytics/ports/Telvar.h"
#include "core/Debug.h"
#include "data/ports/RemoteConfigService.h"
#include "engine/Application.h"
#include "engine/Fields.h"
#include "engine/Image.h"
#include "player/records/UserData.h"
#include "ui/DialogParts.h"
#include "ui/GrayScaleUI.h"
#include "ui/UiTexts.h"
#include "ui/WidgetTexts.h"

using Moorfield::Core::Debug;
using Moorfield::Services::Telvar::GameActionEvent;
using Moorfield::Services::Telvar::Telvar;

namespace {

// Reading and writing the flag must use this same key.
constexpr const char* kReminderKey = "rateGameReminder";

}  // namespace

// Without a current user the answer is true, the same as for a user who has no stored value.
bool RateGameDialog::rateGameReminder() {
    const std::shared_ptr<UserData> user = UserData::current();
    return user == nullptr || user->GetProperty<bool>(true, kReminderKey);
}

// Without a current user the change is dropped silently.
void RateGameDialog::SetRateGameReminder(bool remind) {
    if (const std::shared_ptr<UserData> user = UserData::current())
        user->SetProperty(remind, kReminderKey);
}

// 1 is fully grey and 0 is full colour. This changes only the look: the button still takes
// presses, and OpenStoreReview is what turns them away.
void RateGameDialog::SetRateButtonGrey(float amount) {
    Engine::Button* button = _rateButton.Get();
    Engine::Image* image = button != nullptr ? button->node()->GetComponent<Engine::Image>() : nullptr;
    if (image != nullptr && image->material != nullptr)
        image->material->SetFloat(GrayScaleUI::kAmountProperty, amount);
}

void RateGameDialog::Awake() {
    _rateClick = DialogParts::OnClick(_rateButton, [this] { OnRateButtonPressed(); });
    _closeClick = DialogParts::OnClick(_closeButton, [this] { OnCloseButtonPressed(); });
}

// Call this before each showing: it clears a rating left from an earlier one, through the stars'
// own Setup, and hands them the dialog they report to.
void RateGameDialog::Setup(bool isFirstTime) {
    SetRateButtonGrey(1);
    if (Engine::RichText* title = _rateGameTitle.Get())
        title->SetText(WidgetTexts::Get(UiTexts::rateGameDialogTitle));
    if (RateGameStars* stars = _rateGameStarsContainer.Get())
        stars->Setup(this);
    if (Engine::RichText* text = _tapToRateText.Get())
        text->SetText(WidgetTexts::Get(UiTexts::rateGameTapToRate));
    if (Engine::RichText* text = _rateButtonText.Get())
        text->SetText(WidgetTexts::Get(UiTexts::rateGameButton));
    _isFTUE = isFirstTime;
}

void RateGameDialog::OnRateStarPressed() {
    SetRateButtonGrey(0);
}

// The order matters: the reminder is cleared and the rating sent before the address is looked up,
// so a missing address loses neither. The dialog closes in both cases.
void RateGameDialog::OpenStoreReview() {
    const RateGameStars* stars = _rateGameStarsContainer.Get();
    const int32_t rating = stars != nullptr ? stars->currentRating() : -1;
    // -1 means that no star has been pressed since Setup, or that there is no star row. The dialog
    // then stays open and nothing is sent.
    if (rating < 0)
        return;
    SetRateGameReminder(false);
    // A rating of 4 is sent as "4" under the same event name that the close button uses with
    // "close".
    Telvar::Instance().SendEvent(GameActionEvent("RateGame", std::to_string(rating)));
    const auto& settings = storeURLSettings();
    if (settings.has_value() && !settings->AndroidStoreUrl().empty())
        Engine::Application::OpenURL(settings->AndroidStoreUrl());
    else
        // The rating is kept either way; without the remote setting there is no page to open.
        Debug::LogWarning("[RateGameDialog] No store address in the remote setting StoreURLSettings");
    Close();
}

void RateGameDialog::OnCloseButtonPressed() {
    Telvar::Instance().SendEvent(GameActionEvent("RateGame", "close"));
    Close();
}

// Only a successful read is kept. While the service is absent or the setting can't be read, the
// result is empty and the next call tries again.
const std::optional<Services::RemoteConfig::StoreURLSettings>& RateGameDialog::storeURLSettings() {
    if (_storeURLSettings.has_value())
        return _storeURLSettings;
    auto* remote = Services::RemoteConfig::RemoteConfigService::instance;
    if (remote == nullptr)
        return _storeURLSettings;
    // A setting that fails to parse is logged and treated as absent, so an exception here can't
    // stop OpenStoreReview before it closes the dialog.
    try {
        if (auto json = remote->FindSettings("StoreURLSettings"); json && json->is_object()) {
            using Services::RemoteConfig::Settings;
            if (auto settings = Settings::SettingFromJson<Services::RemoteConfig::StoreURLSettings>(
                    Engine::WriteJson(*json)))
                _storeURLSettings = *settings;
        }
    } catch (const std::exception& error) {
        Debug::LogErrorFormat("[RateGameDialog] StoreURLSettings: {0}", error.what());
    }
    return _storeURLSettings;
}

void RateGameDialog::RegisterFields() {
    static const bool once = [] {
        // The dialog refers to a star row, so registering the dialog registers the star types as
        // well.
        RateGameStars::RegisterFields();
        using F = Engine::Fields;
        F::Register<RateGameDialog, Engine::SerializableComponent>(
            "RateGameDialog", {F::Field("_rateGameTitle", &RateGameDialog::_rateGameTitle),
                               F::Field("_rateGameStarsContainer", &RateGameDialog::_rateGameStarsContainer),
                               F::Field("_tapToRateText", &RateGameDialog::_tapToRateText),
                               F::Field("_rateButton", &RateGameDialog::_rateButton),
                               F::Field("_rateButtonText", &RateGameDialog::_rateButtonText),
                               F::Field("_closeButton", &RateGameDialog::_closeButton)});
        return true;
    }();
    (void)once;
}
