/*
 * A credit for one goal reads it from a JSON item, checks it against the player's goal tracks and
 * names it for the dialogs. Initialize() has to come first, because isValid() refuses a credit
 * without a goal type or index. Track() looks the progress up through the context at each call, so
 * validity follows the player's current state and Give() checks it again.
 */
#include "rewards/credits/GoalCredits.h"

#include <exception>
#include <limits>

#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/records/UILocalizationSettings.h"
#include "engine/Format.h"
#include "player/records/UserProgressData.h"
#include "rewards/RewardTexts.h"

namespace {
using Moorfield::Core::Debug;
}  // namespace

void GoalCredit::Initialize(const Engine::Json& item) {
    Debug::Log("Initializing goal credit:\n" + item.dump());
    // Both keys are checked before the lookups below, which read a const object and cannot add a
    // missing key.
    if (!item.is_object() || !item.contains("type") || !item.contains("level"))
        throw Engine::JsonException("a goal credit needs \"type\" and \"level\": " + item.dump());
    const Engine::Json& type = item["type"];
    const Engine::Json& level = item["level"];
    if (!type.is_string() || !level.is_number())
        throw Engine::JsonException("a goal credit's \"type\" is no text or its \"level\" no number: " +
                                    item.dump());
    const std::string name = type.get<std::string>();
    // The comparison is exact, letter case included, and an unmatched name leaves goalType at
    // None.
    for (GoalType known : {GoalType::Easy, GoalType::Medium, GoalType::Hard})
        if (name == GoalState::GoalTypeName(known))
            goalType = known;
    if (goalType == GoalType::None)
        Debug::LogError("[Credits] a goal credit names the goal type " + name +
                        ", which is none; it gives nothing");
    const bool whole = level.is_number_integer();
    // The number is checked before it is narrowed: 2147483647 passes, while 2147483648, -1 and 2.0
    // leave goalIndex empty.
    const bool inRange =
        whole &&
        (level.is_number_unsigned()
             ? level.get<uint64_t>() <= uint64_t(std::numeric_limits<int32_t>::max())
             : level.get<int64_t>() >= 0 && level.get<int64_t>() <= std::numeric_limits<int32_t>::max());
    if (inRange)
        goalIndex = int32_t(level.get<int64_t>());
    else
        Debug::LogError("[Credits] a goal credit's level " + level.dump() +
                        " is refused (a whole number from 0 is needed); it gives nothing");
}

bool GoalCredit::EventAllows() const {
    if (_content != UserDataContent::TimeLimitedEvent)
        return true;
    // Without a context or its event hook nothing confirms the event, so an event credit is
    // refused.
    const CreditContext* game = context();
    return game != nullptr && game->eventIsCurrent && game->eventIsCurrent();
}

std::shared_ptr<GoalState> GoalCredit::Track(GoalType type) const {
    const CreditContext* game = context();
    const std::shared_ptr<UserProgressData> progress =
        game != nullptr && game->progress ? game->progress(_content) : nullptr;
    return progress != nullptr ? progress->goalState(type) : nullptr;
}

// An empty goalIndex is turned away before it is dereferenced, and a missing track counts as
// invalid, not as an open goal.
bool GoalCredit::isValid() const {
    if (goalType == GoalType::None || !goalIndex.has_value() || !EventAllows())
        return false;
    const std::shared_ptr<GoalState> track = Track(goalType);
    return track != nullptr && !track->IsGoalIndexComplete(*goalIndex);
}

void GoalCredit::Give() {
    if (!isValid()) {
        Debug::LogError("[Credits] a goal credit that cannot be given now is not given");
        return;
    }
    // The first track that works on that goal completes it.
    for (GoalType type : {GoalType::Easy, GoalType::Medium, GoalType::Hard}) {
        // The type a track is looked up by and the type of its current goal are separate values,
        // so all three tracks are compared: if the Hard track is on Easy goal 3, a credit for Easy
        // 3 completes that one.
        const std::shared_ptr<GoalState> track = Track(type);
        if (track != nullptr && track->currentGoalType() == goalType &&
            track->currentGoalIndex() == *goalIndex) {
            track->CompleteViaCredit();
            return;
        }
    }
    // A valid credit can still end here: goal 7 passes isValid() while it is open, yet nothing
    // matches if its track is still at 5.
    Debug::LogWarning("[Credits] no goal track works on the " + GoalState::GoalTypeName(goalType) + " goal " +
                      std::to_string(*goalIndex) + "; none is completed");
}

std::string GoalCredit::GetCreditText() const {
    const CreditContext* game = context();
    const DataManager* data = game != nullptr ? game->Data() : nullptr;
    const UILocalizationSettings* texts = data != nullptr ? data->uiLocalizationSettings() : nullptr;
    const std::string name = GoalState::GoalTypeName(goalType);
    // The bare type name stands in when the texts are absent, the line is empty or the formatting
    // throws.
    try {
        if (texts != nullptr) {
            const std::string line = texts->Get(RewardTexts::creditDialogGoalText).FormatLocalized(name);
            if (!line.empty())
                return line;
        }
    } catch (const std::exception& error) {
        Debug::LogException(error);
    }
    return name;
}

std::string GoalCredit::GetDeeplinkCreditText() const {
    const CreditContext* game = context();
    const DataManager* data = game != nullptr ? game->Data() : nullptr;
    const UILocalizationSettings* texts = data != nullptr ? data->uiLocalizationSettings() : nullptr;
    try {
        if (texts != nullptr) {
            const std::string line =
                Engine::Format(texts->Get(RewardTexts::DeeplinkRewardDialogDescriptionText).value_or(""), 1,
                               GetCreditText());
            if (!line.empty())
                return line;
        }
    } catch (const std::exception& error) {
        Debug::LogException(error);
    }
    return GetCreditText();
}

// Both factories make the same class; the content passed in selects the progress that Track()
// reads and whether EventAllows() asks about the event.
std::unique_ptr<Credit> MakeGoalCredit() {
    return std::make_unique<GoalCredit>(UserDataContent::Permanent);
}
std::unique_ptr<Credit> MakeEventGoalCredit() {
    return std::make_unique<GoalCredit>(UserDataContent::TimeLimitedEvent);
}
