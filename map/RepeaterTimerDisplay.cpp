/*
 * Supplies the base display with a remaining time, its text and the message for a finished
 * countdown, each chosen by _displayType. Setup attaches the one-time completion callback, stores
 * the repeater and refreshes. The total-time mode has no countdown: its text comes from
 * GetCompletedMessage.
 */
#include "map/RepeaterTimerDisplay.h"

#include <utility>

#include "core/text/FormattingUtilities.h"
#include "data/DataManager.h"
#include "data/records/UILocalizationSettings.h"
#include "economy/records/RepeaterData.h"
#include "economy/repeaters/RepeaterUtilities.h"
#include "map/MapTexts.h"
#include "player/ports/ContentMode.h"

using Engine::TimeSpan;

namespace {

UserDataContent CurrentContent() {
    const ContentMode* content = ContentMode::instance();
    return content != nullptr ? content->contentMode() : UserDataContent::Permanent;
}

}  // namespace

void RepeaterTimerDisplay::Setup(std::shared_ptr<RepeaterData> data, std::function<void()> onComplete) {
    // With a listener already present the new callback is dropped, not queued.
    if (onComplete && IsTimerCompleteNull())
        _completion = onTimerComplete.Subscribe([this, done = std::move(onComplete)] {
            // The display raises at every refresh once the time is up; the
            // handler goes with its subscription, so keep the callback first.
            const std::function<void()> call = done;
            _completion = {};
            call();
        });
    _repeaterData = std::move(data);
    // Comes after the subscription and the data, so a countdown that has already ended can call
    // onComplete from within Setup. With null data nothing is refreshed.
    UpdateTimerText();
}

void RepeaterTimerDisplay::UpdateTimerText() {
    if (_repeaterData != nullptr)
        TimerDisplay::UpdateTimerText();
}

TimeSpan RepeaterTimerDisplay::GetRemainingTime() {
    // The minimum span is below zero, so the total-time mode and a missing repeater never look
    // like time still running.
    if (_displayType == DisplayType::TotalTime || _repeaterData == nullptr)
        return TimeSpan::MinValue();
    return RepeaterUtilities::GetRepeaterRemainingTime(*_repeaterData, CurrentContent());
}

std::string RepeaterTimerDisplay::GetRemainingTimeFormatted(TimeSpan remaining) {
    if (_displayType == DisplayType::TotalTime)
        return {};
    // Reached by both countdown modes; they differ only in the message shown at the end.
    return FormattingUtilities::GetFormattedFriendlyTimeWithSpacesAndLeadingZeros(remaining);
}

std::string RepeaterTimerDisplay::GetCompletedMessage() {
    switch (_displayType) {
        case DisplayType::TotalTime:
            return _repeaterData != nullptr
                       ? FormattingUtilities::GetFormattedFriendlyTime(
                             RepeaterUtilities::GetRepeaterTotalTime(*_repeaterData, CurrentContent()))
                       : std::string();
        case DisplayType::RemainingTime: {
            const DataManager* data = DataManager::instance();
            const UILocalizationSettings* texts = data != nullptr ? data->uiLocalizationSettings() : nullptr;
            // Without localization settings the ready message is empty.
            return texts != nullptr ? texts->Get(MapTexts::readyToCollect).GetLocalized() : std::string();
        }
        // The subscription mode ends on a formatted zero instead of the ready message.
        default:
            return FormattingUtilities::GetFormattedFriendlyTime(TimeSpan::Zero());
    }
}

void RepeaterTimerDisplay::RegisterType() {
    static const bool once = [] {
        Engine::Fields::Register<RepeaterTimerDisplay, Engine::SerializableComponent>(
            "RepeaterTimerDisplay",
            {Engine::Fields::Field("_displayType", &RepeaterTimerDisplay::_displayType,
                                   DisplayType::TotalTime)});
        return true;
    }();
    (void)once;
}
