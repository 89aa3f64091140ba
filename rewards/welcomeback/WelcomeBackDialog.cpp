/*
 * Fills a dialog with localized captions, the formatted time away and the formatted amount, then
 * closes it from its button. Awake wires the button to Confirm, and Show writes every label from
 * what the caller passes in. The two static text builders keep no state, so the dialog with the
 * video offer uses them too and both write time and cash alike. RegisterType lists the fields
 * under their names and has to run before a blueprint can fill them.
 */
#include "rewards/welcomeback/WelcomeBackDialog.h"

#include <cmath>
#include <exception>

#include "core/Debug.h"
#include "core/text/FormattingUtilities.h"
#include "data/DataManager.h"
#include "data/records/FeatureConfigurationData.h"
#include "data/records/UILocalizationSettings.h"
#include "engine/Fields.h"
#include "player/UserDataService.h"
#include "player/records/UserProgressData.h"
#include "rewards/RewardTexts.h"
#include "ui/ConfiguredSounds.h"
#include "ui/DialogParts.h"
#include "ui/ports/AudioController.h"

namespace {

const DataManager* Data() {
    return DataManager::instance();
}

}  // namespace

void WelcomeBackDialog::Awake() {
    _confirmClick = DialogParts::OnClick(_confirmButton, [this] { Confirm(); });
}

std::string WelcomeBackDialog::AwayTimeText(Engine::TimeSpan timeAway) {
    const UserDataService* player = UserDataService::instance();
    const auto record = player != nullptr ? player->currentUserDataProgress() : nullptr;
    // A last-active time at the minimum value means no earlier activity, so there is no time away
    // to state and the text stays empty, as it does without a player record.
    if (record == nullptr || record->lastActiveTime() == Engine::DateTime::MinValue())
        return {};
    return FormattingUtilities::GetFormattedAwayTime(timeAway);
}

std::string WelcomeBackDialog::CashText(double cash) {
    // The formatter may throw on a value it cannot write. Caught here, that costs only the amount
    // text and a log line, and the rest of the dialog still opens.
    try {
        return FormattingUtilities::FormatDoubles(cash, true, true, 2, true, false);
    } catch (const std::exception& error) {
        Moorfield::Core::Debug::LogError(std::string("[WelcomeBackDialog] the amount is no number: ") +
                                         error.what());
        return {};
    }
}

void WelcomeBackDialog::Show(Engine::TimeSpan timeAway, double cash) {
    // Without the data manager or its texts the captions are left as they are; the time and the
    // amount below are written regardless.
    if (const DataManager* data = Data())
        if (const UILocalizationSettings* texts = data->uiLocalizationSettings()) {
            DialogParts::SetLabel(_titleText, texts->Get(RewardTexts::welcomeBackTitle).GetLocalized());
            DialogParts::SetLabel(_youWereGoneText,
                                  texts->Get(RewardTexts::welcomeBackYouWereGone).GetLocalized());
            DialogParts::SetLabel(_youEarnedText,
                                  texts->Get(RewardTexts::welcomeBackYouEarned).GetLocalized());
            DialogParts::SetLabel(_whileYouWereAwayText,
                                  texts->Get(RewardTexts::welcomeBackWhileYouWereAway).GetLocalized());
            DialogParts::SetLabel(_confirmButtonText,
                                  texts->Get(RewardTexts::welcomeBackCollect).GetLocalized());
        }
    DialogParts::SetLabel(_awayTimeText, AwayTimeText(timeAway));
    DialogParts::SetLabel(_cashAmountText, CashText(cash));
    PlayConfiguredSound(&AudioConfigurationData::popupOpen);
}

void WelcomeBackDialog::Confirm() {
    // A click that arrives after closing is dropped, so the collect sound and Close run once.
    if (isClosed())
        return;
    PlayConfiguredSound(&AudioConfigurationData::cashCollect);
    Close();
}

void WelcomeBackDialog::RegisterType() {
    // The static local runs the registration on the first call only; later calls do nothing.
    static const bool once = [] {
        using Engine::Fields;
        using D = WelcomeBackDialog;
        Fields::Register<D, Engine::SerializableComponent>(
            "WelcomeBackDialog", {Fields::Field("_titleText", &D::_titleText),
                                  Fields::Field("_youWereGoneText", &D::_youWereGoneText),
                                  Fields::Field("_youEarnedText", &D::_youEarnedText),
                                  Fields::Field("_whileYouWereAwayText", &D::_whileYouWereAwayText),
                                  Fields::Field("_awayTimeText", &D::_awayTimeText),
                                  Fields::Field("_cashAmountText", &D::_cashAmountText),
                                  Fields::Field("_confirmButtonText", &D::_confirmButtonText),
                                  Fields::Field("_confirmButton", &D::_confirmButton)});
        return true;
    }();
    (void)once;
}
