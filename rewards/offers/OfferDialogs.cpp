/*
 * Runs the two time skip dialogs and the offer wall's info dialog. An opener calls Setup, which
 * guards the numbers and fills the labels; in the time skip dialogs the OK button and the back key
 * then share one exit method. The later dialog closes first and then hands length, payout and
 * offset group to openComplete, while the complete dialog hands payout and group to collect and
 * then closes. The hooks live outside the dialogs and are read at the moment of use. The info
 * dialog only shows text and closes.
 */
#include "rewards/offers/OfferDialogs.h"

#include <cmath>
#include <exception>
#include <stdexcept>

#include "characters/screens/ScreenServices.h"
#include "core/Debug.h"
#include "core/text/FormattingUtilities.h"
#include "core/text/LocalizableString.h"
#include "data/records/UILocalizationSettings.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/Wiring.h"
#include "rewards/RewardTexts.h"
#include "ui/DialogParts.h"

namespace {

using Moorfield::Core::Debug;
using Moorfield::Services::Localization::LocalizableString;

// A number of the design data: NaN, infinities and negatives count 0 (logged).
double Guarded(double value, const char* what) {
    if (std::isfinite(value) && value >= 0)
        return value;
    Debug::LogError(std::string("[TimeSkip] the ") + what + " " + std::to_string(value) +
                    " is no finite number of 0 or more; it counts as 0");
    return 0;
}

// Falls back to the bare number when the text is empty or its formatting throws, so a broken
// translation costs the wording and not the dialog. Only the exception is logged.
std::string Formatted(const LocalizableString& text, double number) {
    try {
        const std::string line =
            text.FormatLocalized(FormattingUtilities::FormatDoubles(number, false, false, 0));
        if (!line.empty())
            return line;
    } catch (const std::exception& error) {
        Debug::LogException(error);
    }
    return FormattingUtilities::FormatDoubles(number, false, false, 0);
}

// May be null; callers then leave the labels that need localized text as they are.
const UILocalizationSettings* Texts() {
    return ScreenServices::Current().texts;
}

}  // namespace

namespace TimeSkipTexts {

std::string Length(double hours, const LocalizableString& hoursText, const LocalizableString& daysText) {
    // Floored before the whole-day test, so 48.9 counts as 48 and reads as 2 days.
    const double length = std::floor(Guarded(hours, "skip length"));
    // The lower bound also keeps 0 in hours, because 0 would pass the whole-day test. 36 leaves a
    // remainder of 12 and stays in hours; 72 goes on as 3 days.
    if (length < 25 || std::fmod(length, 24.0) != 0)
        return Formatted(hoursText, length);
    return Formatted(daysText, length / 24);
}

}  // namespace TimeSkipTexts

// --- the skip bought ------------------------------------------------------------

TimeSkipLaterDialog::Hooks& TimeSkipLaterDialog::hooks() {
    return Engine::Wired<Hooks>("rewards");
}

void TimeSkipLaterDialog::Awake() {
    // The handler captures this, so its subscription is kept in a member of the same dialog and
    // not dropped when Awake returns.
    _okClick = DialogParts::OnClick(_okButton, [this] { Continue(); });
}

void TimeSkipLaterDialog::Start() {
    AllowBackButtonDuringPlotPoints(DEFAULT_BACKBUTTON_DELAY);
}

void TimeSkipLaterDialog::Setup(double hours, std::shared_ptr<const Engine::Sprite> icon, double payout,
                                int32_t offsetGroupId) {
    // Stored already guarded, so Length has nothing left to log and Continue passes on 0 in place
    // of a bad value.
    _hours = Guarded(hours, "skip length");
    _payout = Guarded(payout, "payout");
    _currencyOffsetGroupId = offsetGroupId;
    if (const UILocalizationSettings* texts = Texts()) {
        DialogParts::SetLabel(
            _lengthText, TimeSkipTexts::Length(_hours, texts->Get(RewardTexts::timeSkipHoursLaterDialogText),
                                               texts->Get(RewardTexts::timeSkipDaysLaterDialogText)));
    }
    if (Engine::Image* image = _icon.Get()) {
        image->SetSprite(std::move(icon));
        // Asks the image for its sprite because icon has been moved from. With no sprite the node
        // is hidden.
        image->node()->SetActive(image->sprite() != nullptr);
    }
}

// The closed check stops a second press, by button or back key, from opening the complete dialog
// twice.
void TimeSkipLaterDialog::Continue() {
    if (isClosed())
        return;
    // Held: the close may end this dialog before the next one opens.
    const double hours = _hours, payout = _payout;
    const int32_t group = _currencyOffsetGroupId;
    const std::function<void(double, double, int32_t)> open = hooks().openComplete;
    Close();
    if (open)
        open(hours, payout, group);
}

void TimeSkipLaterDialog::OnClosed() {
    // The copy stays valid even if the hook installs another one while it runs. It is called
    // before the base class handles the close.
    const std::function<void()> closed = hooks().onLaterClosed;
    if (closed)
        closed();
    DialogBase::OnClosed();
}

void TimeSkipLaterDialog::RegisterType() {
    // The static is initialised by the first call only, so further calls register nothing again.
    static const bool once = [] {
        using Engine::Fields;
        using D = TimeSkipLaterDialog;
        Fields::Register<D, Engine::SerializableComponent>(
            "TimeSkipLaterDialog",
            {Fields::Field("_lengthText", &D::_lengthText), Fields::Field("_okButtonText", &D::_okButtonText),
             Fields::Field("_icon", &D::_icon), Fields::Field("_okButton", &D::_okButton)});
        return true;
    }();
    (void)once;
}

// --- the skip's payout ----------------------------------------------------------

TimeSkipCompleteDialog::Hooks& TimeSkipCompleteDialog::hooks() {
    return Engine::Wired<Hooks>("rewards");
}

void TimeSkipCompleteDialog::Awake() {
    _okClick = DialogParts::OnClick(_okButton, [this] { Collect(); });
}

void TimeSkipCompleteDialog::Start() {
    AllowBackButtonDuringPlotPoints(DEFAULT_BACKBUTTON_DELAY);
}

void TimeSkipCompleteDialog::Setup(double hours, double payout, int32_t offsetGroupId) {
    // Only the payout is guarded here, as it is stored and handed on; Length guards the hours
    // itself.
    _payout = Guarded(payout, "payout");
    _currencyOffsetGroupId = offsetGroupId;
    DialogParts::SetLabel(_payoutText, FormattingUtilities::FormatDoubles(_payout, true, true, 2, true));
    if (const UILocalizationSettings* texts = Texts()) {
        DialogParts::SetLabel(
            _lengthText,
            TimeSkipTexts::Length(hours, texts->Get(RewardTexts::timeSkipCompleteHoursDialogText),
                                  texts->Get(RewardTexts::timeSkipCompleteDaysDialogText)));
        DialogParts::SetLabel(_okButtonText,
                              texts->Get(RewardTexts::timeSkipCompleteButtonText).GetLocalized());
    }
}

void TimeSkipCompleteDialog::Collect() {
    if (isClosed() || _collected)
        return;
    // Set before the hook runs, so a press that arrives during it cannot pay out twice. The closed
    // check alone would not cover that, because Close comes last.
    _collected = true;
    const double payout = _payout;
    const int32_t group = _currencyOffsetGroupId;
    const std::function<void(double, int32_t)> collect = hooks().collect;
    // A payout of 0, including a bad one guarded to 0, skips the hook and just closes; the offset
    // group is not passed on either.
    if (collect && payout > 0)
        collect(payout, group);
    Close();
}

void TimeSkipCompleteDialog::RegisterType() {
    static const bool once = [] {
        using Engine::Fields;
        using D = TimeSkipCompleteDialog;
        Fields::Register<D, Engine::SerializableComponent>(
            "TimeSkipCompleteDialog",
            {Fields::Field("_lengthText", &D::_lengthText), Fields::Field("_payoutText", &D::_payoutText),
             Fields::Field("_okButtonText", &D::_okButtonText), Fields::Field("_okButton", &D::_okButton)});
        return true;
    }();
    (void)once;
}

// --- the offer wall's info ------------------------------------------------------

void OfferwallInfoDialog::Awake() {
    _confirmClick = DialogParts::OnClick(_confirmButton, [this] {
        if (!isClosed())
            Close();
    });
}

void OfferwallInfoDialog::Setup(ContentType type) {
    // A cast can put any int32_t into the enum, so both values are tested. Throwing before the
    // text look-up reports a bad type even when there are no texts, and leaves the labels
    // unchanged.
    if (type != ContentType::GeneralInfo && type != ContentType::NotConnected)
        throw std::out_of_range("OfferwallInfoDialog: no content of type " + std::to_string(int32_t(type)));
    const UILocalizationSettings* texts = Texts();
    if (texts == nullptr)
        return;
    DialogParts::SetLabel(_title, texts->Get(RewardTexts::offerwallInfoDialogTitle).GetLocalized());
    DialogParts::SetLabel(
        _content, type == ContentType::GeneralInfo
                      ? texts->Get(RewardTexts::offerwallInfoDialogGeneralContent).GetLocalized()
                      : texts->Get(RewardTexts::offerwallInfoDialogConnectionIssueContent).GetLocalized());
    DialogParts::SetLabel(_confirmButtonText,
                          texts->Get(RewardTexts::offerwallInfoDialogConfirmationButton).GetLocalized());
}

void OfferwallInfoDialog::RegisterType() {
    static const bool once = [] {
        using Engine::Fields;
        using D = OfferwallInfoDialog;
        Fields::Register<D, Engine::SerializableComponent>(
            "OfferwallInfoDialog",
            {Fields::Field("_title", &D::_title), Fields::Field("_content", &D::_content),
             Fields::Field("_confirmButtonText", &D::_confirmButtonText),
             Fields::Field("_confirmButton", &D::_confirmButton)});
        return true;
    }();
    (void)once;
}
