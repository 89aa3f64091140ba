/*
 * Carries a report from the game into a goal's progress and supplies what the concrete watchers
 * share. Setup binds the goal and starts listening; a handler then calls UpdateRecords, which
 * changes the progress mirror and runs the callbacks, the goal's own among them. The readings of
 * the definition go through goalData, so they fall back to defaults when no goal is bound. Dispose
 * ends the listening and unbinds the goal, after which reports do nothing.
 */
#include "seasonpass/goals/ChallengeGoalWatcher.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <set>
#include <utility>

#include "core/Debug.h"
#include "core/text/FormattingUtilities.h"
#include "engine/Format.h"
#include "engine/Wiring.h"
#include "seasonpass/SeasonPassSources.h"
#include "seasonpass/SeasonPassUtility.h"

namespace Moorfield::SeasonPass::Scripts::Challenges::ChallengeGoals::GoalWatchers {

namespace {

// A cash amount as the goal cards show it: the player's form, its
// denomination, one decimal, short.
std::string CurrencyText(double value) {
    // The card text must not fail over an amount the formatter throws on, so the plain number
    // stands in for it.
    try {
        return ::FormattingUtilities::FormatDoubles(value, true, true, 1, true, false);
    } catch (const std::exception& error) {
        Core::Debug::LogErrorFormat("#Challenge# The amount {0} has no cash text: {1}", value, error.what());
        return Engine::FormatArg(value).ToString();
    }
}

}  // namespace

void ReportMissingChallengeSource(const char* watcherName, const char* source) {
    auto& missing = MissingChallengeSources::Get();
    // insert gives false in second when the name is already in the set. The key is the watcher
    // name alone, so a second missing source of the same watcher kind is not logged.
    if (!missing.reported.insert(watcherName).second)
        return;
    Core::Debug::LogErrorFormat("#Challenge# {0} has no source for {1}: its goals do not progress.",
                                watcherName, source);
}

Engine::EventHandle ChallengeGoalWatcher::Setup(IChallengeGoal& goal,
                                                std::function<void()> onProgressUpdated) {
    // The goal is bound before anything else because isGoalClaimed and the subscribing below read
    // through it; a report made with no goal bound would be dropped.
    _goal = &goal;
    // The goal hears the reports its subscribing may already make (an answer
    // that comes at once).
    const Engine::EventHandle handle = OnProgressUpdated.Subscribe(std::move(onProgressUpdated)).Release();
    if (!isGoalClaimed())
        SubscribeToUserDataUpdate();
    return handle;
}

Engine::Subscription ChallengeGoalWatcher::SubscribeToOnProgressUpdated(std::function<void()> callback) {
    return OnProgressUpdated.Subscribe(std::move(callback));
}

void ChallengeGoalWatcher::UnsubscribeFromOnProgressUpdated(Engine::EventHandle callback) {
    OnProgressUpdated.Unsubscribe(callback);
}

// True when the progress has reached the target, equality included: 10 of 10 is met, 9.5 of 10 is
// not. A claimed goal answers false, so it cannot count as newly met again.
bool ChallengeGoalWatcher::IsRequirementsMet() {
    if (!_goal || isGoalClaimed())
        return false;
    const IChallengeGoalProgress* progress = _goal->GoalProgress();
    return progress && progress->Progress() >= GetTargetQuantity();
}

double ChallengeGoalWatcher::GetTargetQuantity() {
    return targetQuantity();
}

// Listening stops first, so that no event of the game finds the watcher half taken down. Clearing
// the callbacks also drops those whose handles were never given back.
void ChallengeGoalWatcher::Dispose() {
    UnsubscribeFromUserDataUpdate();
    _goal = nullptr;
    OnProgressUpdated.Clear();
}

bool ChallengeGoalWatcher::IsTargetContent(UserDataContent mode) const {
    const UserDataContent target = targetContent();
    if (target == UserDataContent::None)
        return false;
    // None as the argument means the active mode, whereas None as the goal's target was already
    // turned away above. With the event active, a goal targeting the event or Both passes and one
    // targeting only the permanent game does not.
    if (mode == UserDataContent::None)
        mode = SeasonPassSources::Get().ContentMode();
    return target == UserDataContent::Both || target == mode;
}

void ChallengeGoalWatcher::UpdateRecords(double value) {
    if (!_goal || !_goal->GoalProgress())
        return;
    // A refused value ends here, so the goal neither saves nor tests completion for it.
    if (!UpdateCurrentQuantity(value))
        return;
    // The goal's reaction may drop this watcher: nothing is touched after it.
    OnProgressUpdated.Invoke();
}

bool ChallengeGoalWatcher::UpdateCurrentQuantity(double value) {
    IChallengeGoalProgress* progress = _goal ? _goal->GoalProgress() : nullptr;
    if (!progress)
        return false;
    if (!std::isfinite(value) || value < 0) {
        Core::Debug::LogErrorFormat("#Challenge# {0} refused the report {1} for the goal \"{2}\".",
                                    WatcherName(), value, progress->Id());
        return false;
    }
    double sum = progress->Progress() + value;
    // Two large finite amounts can add up to infinity, which the mirror's SetProgress would
    // refuse, losing the report. The largest double is stored instead, and it still meets any
    // finite target.
    if (!std::isfinite(sum))
        sum = std::numeric_limits<double>::max();
    progress->SetProgress(sum);
    return true;
}

// Replaces the progress instead of adding to it, so a repeated report of 7 leaves 7, not 14, and a
// lower value takes the progress down.
bool ChallengeGoalWatcher::StoreCurrentQuantity(double value) {
    IChallengeGoalProgress* progress = _goal ? _goal->GoalProgress() : nullptr;
    if (!progress)
        return false;
    if (!std::isfinite(value) || value < 0) {
        Core::Debug::LogErrorFormat("#Challenge# {0} refused the report {1} for the goal \"{2}\".",
                                    WatcherName(), value, progress->Id());
        return false;
    }
    progress->SetProgress(value);
    return true;
}

const IChallengeGoalData* ChallengeGoalWatcher::goalData() const {
    return _goal && _goal->GoalData() ? _goal->GoalData().get() : nullptr;
}

UserDataContent ChallengeGoalWatcher::targetContent() const {
    const IChallengeGoalData* data = goalData();
    return data ? data->TargetContentMode() : UserDataContent::None;
}

double ChallengeGoalWatcher::targetQuantity() const {
    const IChallengeGoalData* data = goalData();
    return data ? data->TargetQuantity() : 0.0;
}

std::string ChallengeGoalWatcher::dataId() const {
    const IChallengeGoalData* data = goalData();
    return data && data->DataId() ? *data->DataId() : std::string();
}

// An empty list and a first value that is not finite are treated alike. Callers have to handle
// nullopt, as no default level is made up for them.
std::optional<double> ChallengeGoalWatcher::firstSecondaryValue() const {
    const IChallengeGoalData* data = goalData();
    if (data && !data->SecondaryValues().empty() && std::isfinite(data->SecondaryValues().front()))
        return data->SecondaryValues().front();
    Core::Debug::LogErrorFormat(
        "#Challenge# The goal \"{0}\" of {1} needs a level as its first secondary value.",
        data && data->Id() ? *data->Id() : std::string(), WatcherName());
    return std::nullopt;
}

bool ChallengeGoalWatcher::isGoalClaimed() const {
    const IChallengeGoalProgress* progress = _goal ? _goal->GoalProgress() : nullptr;
    return progress && progress->State() == ChallengeGoalState::Claimed;
}

void ChallengeGoalWatcher::ReportMissingSource(const char* source) const {
    ReportMissingChallengeSource(WatcherName(), source);
}

// Fills the template's one-digit placeholders: {0} is the target, {2} the name from
// GetDataIDNameForDescription, and another digit n the nth secondary value. With a target of 5,
// "Open {0} crates" becomes "Open 5 crates" for a goal that is not a currency one.
std::string ChallengeGoalWatcher::GetDescription() {
    const IChallengeGoalData* data = goalData();
    if (!data || !data->Description())
        return {};
    const std::string& description = *data->Description();
    const bool isCurrency = SeasonPass::Features::SeasonPassUtility::IsCurrencyGoal(*data);
    std::string result = description;
    // The scan walks the untouched template while the edits go to result, so replacements of other
    // lengths do not shift i. Writing i + 2 < size() avoids the wraparound that size() - 2 would
    // have on a text shorter than two characters.
    for (size_t i = 0; i + 2 < description.size(); ++i) {
        if (description[i] != '{' || !std::isdigit(static_cast<unsigned char>(description[i + 1])) ||
            description[i + 2] != '}')
            continue;
        const int digit = description[i + 1] - '0';
        const std::string placeholder = description.substr(i, 3);
        double value = std::numeric_limits<double>::quiet_NaN();
        std::string text;
        if (digit == 0) {
            value = data->TargetQuantity();
        } else if (digit == 2) {
            text = GetDataIDNameForDescription();
        } else if (data->SecondaryValues().size() >= size_t(digit)) {
            value = data->SecondaryValues()[size_t(digit) - 1];
        }
        // A placeholder that finds no value (or a name it lacks) shows nothing.
        if (text.empty() && std::isfinite(value)) {
            text = isCurrency ? CurrencyText(value) : Engine::FormatArg(value).ToString();
        }
        // Replaces all occurrences at once, so a later repeat in the template finds nothing left
        // to do. Searching on from behind the inserted text keeps the loop finite even if that
        // text contains the placeholder itself.
        for (size_t at = result.find(placeholder); at != std::string::npos;
             at = result.find(placeholder, at + text.size()))
            result.replace(at, placeholder.size(), text);
    }
    return result;
}

void ContentDependentGoalWatcher::SubscribeToUserDataUpdate() {
    auto* changed = SeasonPassSources::Get().contentChanged;
    if (!changed) {
        ReportMissingSource("content switches");
        return;
    }
    // The handler captures this, so the subscription is kept in a member and must not outlive the
    // watcher.
    _contentChanged = changed->Subscribe(
        [this](UserDataContent current, UserDataContent previous) { OnContentChanged(current, previous); });
}

void ContentDependentGoalWatcher::UnsubscribeFromUserDataUpdate() {
    _contentChanged.Reset();
}

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::ChallengeGoals::GoalWatchers
