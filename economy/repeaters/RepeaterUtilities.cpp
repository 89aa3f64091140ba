/*
 * Answers timer questions about repeaters, names and illustrates their rewards, moves their timers
 * and pays out finished ones. No countdown is stored: the player's Repeater record holds a start
 * time, and the remaining time is worked out from it, the base time, the level's speed-up and the
 * clock. Changing a timer therefore means rewriting its start. A collection runs from
 * TryCollectFromRepeater through the clock check to ForceCollectFromRepeater, which grants the
 * reward, raises the events and restarts the timer. Subscribers are called through RaiseGuarded,
 * so a standard exception from one of them does not stop this work.
 */
#include "economy/repeaters/RepeaterUtilities.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

#include "app/ServerSyncChecker.h"
#include "app/TimerService.h"
#include "core/Debug.h"
#include "core/time/DateTimeExtensions.h"
#include "data/DataManager.h"
#include "data/ServerSyncSettings.h"
#include "data/records/ArtConfigurationData.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/CrateItemKinds.h"
#include "data/records/DataLists.h"
#include "data/records/EventSkin.h"
#include "data/records/UILocalizationSettings.h"
#include "economy/EconomyTexts.h"
#include "economy/ports/GoalCounters.h"
#include "economy/ports/ILootSequenceOwner.h"
#include "economy/ports/LootService.h"
#include "economy/ports/PlayerContent.h"
#include "economy/ports/PlayerRepeaters.h"
#include "economy/records/RepeaterData.h"
#include "economy/repeaters/Repeater.h"
#include "engine/Format.h"
#include "engine/Object.h"
#include "engine/SystemExceptions.h"

using Engine::DateTime;
using Engine::TimeSpan;
using Moorfield::Core::DateTimeExtensions;
using Moorfield::Core::Debug;

namespace {

// The smallest positive single-precision value: reward quantities closer than
// this count as equal.
constexpr double kSmallestSingle = 1.401298464324817e-45;

// Null until the design data is loaded; callers must check, and then show an empty name.
const UILocalizationSettings* Texts() {
    const DataManager* data = DataManager::instance();
    return data != nullptr ? data->uiLocalizationSettings() : nullptr;
}

std::shared_ptr<ArtConfigurationData> Art() {
    const DataManager* data = DataManager::instance();
    const CoreConfigurationData* configuration = data != nullptr ? data->coreConfigurationData() : nullptr;
    return configuration != nullptr ? configuration->artConfigurationData() : nullptr;
}

// The clock check's tolerance and dialog texts, from the loaded design data.
ServerSyncChecker::Settings ClockCheckSettings() {
    const DataManager* data = DataManager::instance();
    return ServerSyncSettingsFrom(data != nullptr ? data->coreConfigurationData() : nullptr, Texts());
}

// Falls back to the permanent game when no player content is installed, so callers need no check
// of their own.
UserDataContent CurrentContent() {
    const PlayerContent* content = PlayerContent::instance();
    return content != nullptr ? content->contentMode() : UserDataContent::Permanent;
}

// Level 0 stands for a repeater the player does not own; an owned record that never stored a level
// reports 1. GetRepeaterTotalTime and GetUpgradePerkAtLevel both accept the 0.
int32_t LevelIn(const RepeaterData& data, UserDataContent contentMode) {
    const std::shared_ptr<Repeater> repeater = RepeaterUtilities::GetRepeater(data, contentMode);
    return repeater != nullptr ? repeater->level() : 0;
}

}  // namespace

// Raises an event for the subscribers; an error of one of them is logged and
// ends the raise.
template <class Event, class... Args>
bool RepeaterUtilities::RaiseGuarded(const Event& event, const Args&... args) {
    // The result tells the caller whether the raise ran to its end; ForceCollectFromRepeater uses
    // it to decide on its second event. Exceptions not derived from std::exception pass through.
    try {
        event.Invoke(args...);
        return true;
    } catch (const std::exception& error) {
        Debug::LogException(error);
        return false;
    }
}

namespace {

// A time span of that many seconds, to the nearest millisecond, held inside
// the span's range (a timer that long never ends anyway).
TimeSpan SpanOfSeconds(double seconds) {
    // Just under the range, so the millisecond rounding stays inside it.
    constexpr double kLongestSeconds = 9.2e11;
    // A value that is not a number fails both range comparisons below, so it has to be caught
    // first.
    if (std::isnan(seconds))
        return TimeSpan::Zero();
    if (seconds >= kLongestSeconds)
        return TimeSpan::MaxValue();
    // The lower bound is the negated maximum, one tick above TimeSpan::MinValue, the value
    // RemainingOf uses for a timer that never started.
    if (seconds <= -kLongestSeconds)
        return TimeSpan::FromTicks(-TimeSpan::MaxValue().Ticks());
    return TimeSpan::FromSeconds(seconds);
}

// The timer's length at that level: the base time divided by the level's
// speed-up (never below or at zero, RepeaterData sees to that).
TimeSpan TimerLength(const RepeaterData& data, int32_t level) {
    // The multiplier is a divisor: a base time of 3600 s with a multiplier of 2 gives a timer of
    // 1800 s.
    return SpanOfSeconds(data.baseCollectTime().TotalSeconds() / data.GetTimerReductionMultiplier(level));
}

}  // namespace

// Timers are started and measured with this one clock. It is the timer service's time when that
// service exists and the system's UTC time otherwise.
DateTime RepeaterUtilities::UtcNow() {
    if (const TimerService* clock = TimerService::instance())
        return clock->utcNow();
    return DateTime::UtcNow();
}

// --- look-ups ---

bool RepeaterUtilities::IsCharacterRepeater(const IProgressData* data) {
    // Tests the type of the object itself, so null gives false.
    return dynamic_cast<const RepeaterData*>(data) != nullptr;
}

std::shared_ptr<RepeaterUpgradePerk> RepeaterUtilities::GetUpgradePerkAtLevel(const RepeaterData& data,
                                                                              int32_t level) {
    const auto& perks = data.upgradeBonuses();
    // Level 1 reads entry 0 and level 3 reads entry 2. The clamp sends level 0 and below to entry
    // 0 as well, so a repeater not yet owned previews its first perk; a level past the list gives
    // null.
    const size_t index = size_t(std::max(level - 1, 0));
    return index < perks.size() ? perks[index] : nullptr;
}

std::shared_ptr<CrateItemDataBase> RepeaterUtilities::GetRepeaterReward(const RepeaterData& data,
                                                                        int32_t level) {
    const std::shared_ptr<RepeaterUpgradePerk> perk = GetUpgradePerkAtLevel(data, level);
    return perk != nullptr ? perk->reward() : nullptr;
}

std::shared_ptr<Engine::Sprite> RepeaterUtilities::GetRepeaterRewardIcon(const RepeaterData& data,
                                                                         int32_t level) {
    const std::shared_ptr<RepeaterUpgradePerk> perk = GetUpgradePerkAtLevel(data, level);
    if (perk == nullptr)
        return nullptr;
    const std::shared_ptr<ArtConfigurationData> art = Art();
    if (art == nullptr)
        return nullptr;
    const std::shared_ptr<CrateItemDataBase> reward = perk->reward();
    if (reward == nullptr)
        return nullptr;
    // The art look-up throws for a reward kind it does not cover. Catching just that exception
    // keeps a missing picture from breaking the caller, while other errors still get through.
    try {
        return art->GetRepeaterRewardIcon(reward.get());
    } catch (const Engine::NotImplementedException& error) {
        // A reward the art has no repeater icon for (the shard reward the
        // game gives until crates bring their own items) is shown without one.
        Debug::LogWarning(std::string("The repeater's reward has no icon: ") + error.what());
        return nullptr;
    }
}

std::shared_ptr<Engine::Sprite> RepeaterUtilities::GetRepeaterIcon() {
    const std::shared_ptr<ArtConfigurationData> art = Art();
    return art != nullptr ? art->repeaterIcon() : nullptr;
}

bool RepeaterUtilities::HasNewRewardUpgradePerkAtLevel(const RepeaterData& data, int32_t level) {
    const std::shared_ptr<RepeaterUpgradePerk> current = GetUpgradePerkAtLevel(data, level);
    const std::shared_ptr<RepeaterUpgradePerk> previous = GetUpgradePerkAtLevel(data, level - 1);
    // Levels 0 and 1 share entry 0, so level 1 compares a perk with itself and reports nothing
    // new. Levels past the end of the list have no perk and report false too.
    if (current == nullptr || previous == nullptr || current == previous)
        return false;
    const std::shared_ptr<CrateItemDataBase> currentReward = current->reward();
    const std::shared_ptr<CrateItemDataBase> previousReward = previous->reward();
    if (currentReward == nullptr || previousReward == nullptr)
        return false;
    // Compares quantities, not kinds, and in both directions: 20 at level 3 and 50 at level 4
    // makes level 4 new, and so would a drop from 50 to 20. Two rewards of different kinds with
    // equal quantities do not count as new.
    return std::abs(currentReward->GetRewardItemQuantity() - previousReward->GetRewardItemQuantity()) >
           kSmallestSingle;
}

std::string RepeaterUtilities::GetRepeaterTypeShortName(const RepeaterData& data,
                                                        UserDataContent contentMode) {
    const std::shared_ptr<CrateItemDataBase> reward =
        GetRepeaterReward(data, LevelIn(data, CurrentContent()));
    const UILocalizationSettings* texts = Texts();
    if (reward == nullptr || texts == nullptr)
        return {};
    // The kinds are tried in a fixed order: currency, then shards, then random cards. A reward
    // that is none of these throws at the end of the chain, so a new reward kind needs its own
    // branch here.
    if (reward->GetCurrencyType() != UserDataCurrency::None) {
        const DataManager* manager = DataManager::instance();
        return texts->GetCurrencyString(reward->GetCurrencyType(), contentMode,
                                        manager != nullptr ? manager->eventSkin.get() : nullptr);
    }
    if (reward->GetCrateContentType() == CrateContentType::Shard)
        return texts->Get(EconomyTexts::currencyShards).GetLocalized();
    const auto* random = dynamic_cast<const RandomCardCrateItemData*>(reward.get());
    if (random == nullptr)
        throw Engine::NotImplementedException("Repeater reward of this kind is not supported.");

    const bool costume = random->_includeRepeaterCostumeCards || random->_includeCharacterCostumeCards;
    // Counts how many card kinds the reward may draw from. With none there is nothing to name;
    // with several no single type fits, so the name is just rarity and card.
    const int flags = int(random->_includeBusinessCards) + int(random->_includeCharacterCards) +
                      int(random->_includeRepeaterCards) + int(random->_includeRepeaterCostumeCards) +
                      int(random->_includeCharacterCostumeCards);
    const std::string card = texts->Get(EconomyTexts::itemCard).GetLocalized();
    const std::string rarity = texts->GetRarityString(random->_rarity);
    if (flags == 0) {
        Debug::LogError("No card types were specified for RandomCardCrateItemData");
        return {};
    }
    if (flags > 1)
        return Engine::Format("{0} {1}", rarity, card);
    // Exactly one flag is set from here on, so the order of the tests does not matter and the last
    // case can only be repeater cards. Either costume flag leads to the same costume type.
    const UpgradeableType type = random->_includeBusinessCards    ? UpgradeableType::Business
                                 : random->_includeCharacterCards ? UpgradeableType::Character
                                 : costume                        ? UpgradeableType::Costume
                                                                  : UpgradeableType::Repeater;
    const std::string typeName = texts->GetUpgradableTypeString(type);
    // Character and repeater cards are named with their rarity, as rarity, type and card; business
    // and costume cards with type and card alone.
    if (type == UpgradeableType::Character || type == UpgradeableType::Repeater)
        return Engine::Format("{0} {1} {2}", rarity, typeName, card);
    return Engine::Format("{0} {1}", typeName, card);
}

std::string RepeaterUtilities::GetRepeaterTypeName(const RepeaterData& data, UserDataContent contentMode) {
    const UILocalizationSettings* texts = Texts();
    if (texts == nullptr)
        return {};
    // The short name is placed into a localized pattern. The exception GetRepeaterTypeShortName
    // throws for an unsupported reward passes through to the caller.
    return Engine::Format(texts->Get(EconomyTexts::repeaterTypeFormat).GetLocalized(),
                          GetRepeaterTypeShortName(data, contentMode));
}

// --- timer queries ---

std::shared_ptr<Repeater> RepeaterUtilities::GetRepeater(const RepeaterData& data,
                                                         UserDataContent contentMode) {
    // Null means either that no player service is installed or that the service has no such
    // repeater. The methods that change a timer ask for the service again to tell the two apart,
    // and log just the first.
    const PlayerRepeaters* repeaters = PlayerRepeaters::instance();
    return repeaters != nullptr ? repeaters->GetRepeater(data, contentMode) : nullptr;
}

namespace {

// The questions below resolve the player's repeater once and answer from it;
// a look-up walks the progress record's list each time.
bool StartedRepeater(Repeater* repeater) {
    // The minimum date is the mark for "never started", so a real start must not be stored with
    // that value; AdjustRepeaterStartTime sees to this for moved starts.
    return repeater != nullptr && repeater->startTimeUtc() != DateTime::MinValue();
}

DateTime StartOf(Repeater* repeater) {
    return repeater != nullptr ? repeater->startTimeUtc() : DateTime::MinValue();
}

int32_t LevelOf(Repeater* repeater) {
    return repeater != nullptr ? repeater->level() : 0;
}

// The timer's length is taken at the level of the repeater in the current
// content mode, which is another repeater when the question names another mode.
TimeSpan RemainingOf(const RepeaterData& data, Repeater* repeater, UserDataContent contentMode,
                     DateTime now) {
    // TimeSpan::MinValue is a marker here, not a duration. It is below zero like the time of a
    // finished timer, so a caller that looks for finished timers must also check that the timer
    // was started.
    if (!StartedRepeater(repeater))
        return TimeSpan::MinValue();
    const UserDataContent current = CurrentContent();
    const int32_t level = current == contentMode ? LevelOf(repeater) : LevelIn(data, current);
    // A start saved near the end of the calendar ends there.
    const DateTime complete = DateTimeExtensions::SafeAdd(repeater->startTimeUtc(), TimerLength(data, level));
    // Goes below zero once the timer has ended: a start at 12:00 with a length of 30 minutes,
    // asked at 12:40, gives minus 10 minutes.
    return complete - now;
}

}  // namespace

bool RepeaterUtilities::IsRepeaterStarted(const RepeaterData& data, UserDataContent contentMode) {
    return StartedRepeater(GetRepeater(data, contentMode).get());
}

DateTime RepeaterUtilities::GetRepeaterStartTimeUtc(const RepeaterData& data, UserDataContent contentMode) {
    return StartOf(GetRepeater(data, contentMode).get());
}

TimeSpan RepeaterUtilities::GetRepeaterTotalTime(const RepeaterData& data, int32_t level) {
    // Level 0, the answer for a repeater that is not owned, has no speed-up entry of its own, so
    // the plain base time is used.
    if (level < 1)
        return data.baseCollectTime();
    return TimerLength(data, level);
}

TimeSpan RepeaterUtilities::GetRepeaterTotalTime(const RepeaterData& data, UserDataContent contentMode) {
    return GetRepeaterTotalTime(data, LevelIn(data, contentMode));
}

TimeSpan RepeaterUtilities::GetRepeaterRemainingTime(const RepeaterData& data, UserDataContent contentMode) {
    return RemainingOf(data, GetRepeater(data, contentMode).get(), contentMode, UtcNow());
}

// The overloads that take a Repeater pointer are for callers that already hold the record, and
// spare them the look-up. They accept null, which counts as not started.
bool RepeaterUtilities::IsRepeaterStarted(Repeater* repeater) {
    return StartedRepeater(repeater);
}

TimeSpan RepeaterUtilities::GetRepeaterRemainingTime(const RepeaterData& data, Repeater* repeater,
                                                     UserDataContent contentMode) {
    return RemainingOf(data, repeater, contentMode, UtcNow());
}

DateTime RepeaterUtilities::GetRepeaterCompleteTimeUtc(const RepeaterData& data,
                                                       UserDataContent contentMode) {
    const std::shared_ptr<Repeater> repeater = GetRepeater(data, contentMode);
    // For a repeater that is missing or never started, the start is the minimum date, so the
    // result lies at the beginning of the calendar and is no real completion time. SafeAdd keeps a
    // late start from running past the calendar's end.
    return DateTimeExtensions::SafeAdd(StartOf(repeater.get()),
                                       GetRepeaterTotalTime(data, LevelOf(repeater.get())));
}

double RepeaterUtilities::GetRepeaterCompletePercent(const RepeaterData& data, UserDataContent contentMode) {
    return GetRepeaterCompletePercent(data, GetRepeater(data, contentMode).get(), contentMode);
}

double RepeaterUtilities::GetRepeaterCompletePercent(const RepeaterData& data, Repeater* repeater,
                                                     UserDataContent contentMode) {
    const double total = GetRepeaterTotalTime(data, LevelOf(repeater)).TotalSeconds();
    // Guards the division below; written as a negation so that a total that is not a number is
    // caught as well.
    if (!(total > 0))
        return 1;  // a timer of no length is always complete
    const double remaining = RemainingOf(data, repeater, contentMode, UtcNow()).TotalSeconds();
    // A fraction, not a number up to 100: with a total of 100 s and 25 s remaining it is 0.75. It
    // is not clamped, so a timer that ended 50 s ago gives 1.5.
    return (total - remaining) / total;
}

bool RepeaterUtilities::IsRepeaterReadyToCollect(const RepeaterData& data, UserDataContent contentMode) {
    const std::shared_ptr<Repeater> repeater = GetRepeater(data, contentMode);
    // The started check is needed because a timer that never started reports the most negative
    // remaining time, which would pass the comparison with zero.
    return StartedRepeater(repeater.get()) &&
           RemainingOf(data, repeater.get(), contentMode, UtcNow()).TotalSeconds() <= 0;
}

// --- timer changes ---

void RepeaterUtilities::StartRepeater(Repeater& repeater) {
    // The start is saved before the event is raised, so a subscriber that asks for the remaining
    // time sees the new timer. A repeater not bound to repeater data is still started, but without
    // an event.
    repeater.SetStartTimeUtc(UtcNow());
    if (const std::shared_ptr<RepeaterData> data = repeater.repeaterData())
        RaiseGuarded(onRepeaterStarted, *data);
}

// Moves the start by that many seconds. Negative values move it into the past and so bring the end
// nearer: with 600 s remaining, a move of -200 leaves 400 s. No event is raised here; callers
// raise onRepeaterTimeUpdated themselves.
void RepeaterUtilities::AdjustRepeaterStartTime(Repeater& repeater, double seconds) {
    if (std::isnan(seconds)) {
        Debug::LogErrorFormat(
            "[RepeaterUtilities] {0}: a move of its timer by a time that is not a number; it "
            "stays where it is",
            repeater.repeaterDataName());
        return;
    }
    const DateTime start = repeater.startTimeUtc();
    DateTime moved;
    try {
        moved = start.AddSeconds(seconds);
    } catch (const Engine::ArgumentOutOfRangeException&) {
        Debug::LogErrorFormat(
            "[RepeaterUtilities] {0}: a move of its timer by {1} s goes beyond the calendar; it "
            "stops at the calendar's {2}",
            repeater.repeaterDataName(), seconds, seconds < 0 ? "start" : "end");
        // The clamped date takes over the kind of the old start, since the two calendar limits are
        // plain constants.
        moved =
            DateTime::SpecifyKind(seconds < 0 ? DateTime::MinValue() : DateTime::MaxValue(), start.Kind());
    }
    // The minimum date marks a timer that never started.
    if (moved == DateTime::MinValue())
        moved = moved.AddTicks(1);
    repeater.SetStartTimeUtc(moved);
}

void RepeaterUtilities::ForceRepeaterReadyToCollect(const RepeaterData& data, UserDataContent contentMode) {
    // A timer that is already finished keeps its start, and no events are raised for it.
    if (IsRepeaterReadyToCollect(data, contentMode))
        return;
    const std::shared_ptr<Repeater> repeater = GetRepeater(data, contentMode);
    if (repeater == nullptr) {
        if (PlayerRepeaters::instance() == nullptr)
            LOG_ERROR_ONCE("[Repeater] no player service: a repeater is not made ready to collect");
        return;
    }
    // Must come before the move, because it overwrites the start; the move then counts back from
    // the present moment. Subscribers get onRepeaterStarted first and onRepeaterTimeUpdated after
    // the move.
    StartRepeater(*repeater);
    AdjustRepeaterStartTime(*repeater, -std::trunc(GetRepeaterTotalTime(data, contentMode).TotalSeconds()));
    RaiseGuarded(onRepeaterTimeUpdated, data);
}

void RepeaterUtilities::AddTimeToRepeaterCollectProgress(const RepeaterData& data,
                                                         UserDataContent contentMode, double seconds) {
    const std::shared_ptr<Repeater> repeater = GetRepeater(data, contentMode);
    if (repeater == nullptr) {
        // A missing service is logged once; a repeater the player does not own is passed over in
        // silence.
        if (PlayerRepeaters::instance() == nullptr)
            LOG_ERROR_ONCE("[Repeater] no player service: time added to a repeater is lost");
        return;
    }
    StartRepeater(*repeater);
    AdjustRepeaterStartTime(*repeater, -seconds);
    RaiseGuarded(onRepeaterTimeUpdated, data);
}

void RepeaterUtilities::SimulateTime(double seconds) {
    const PlayerRepeaters* repeaters = PlayerRepeaters::instance();
    if (repeaters == nullptr)
        return;
    const UserDataContent content = CurrentContent();
    for (const std::shared_ptr<Repeater>& repeater : repeaters->GetRepeaters(content)) {
        const std::shared_ptr<RepeaterData> data = repeater->repeaterData();
        // Timers that never started are skipped: moving one back would stop at the calendar's
        // start plus one tick, and the repeater would then count as started and long finished.
        if (data == nullptr || !IsRepeaterStarted(*data, content))
            continue;
        AdjustRepeaterStartTime(*repeater, -seconds);
        RaiseGuarded(onRepeaterTimeUpdated, *data);
    }
}

// --- collection ---

void RepeaterUtilities::TryCollectFromRepeater(const std::shared_ptr<RepeaterData>& data,
                                               UserDataContent contentMode, ILootSequenceOwner* owner) {
    if (data == nullptr)
        return;
    // The check answers in a later frame: a scene object that owned the
    // presentation may be gone by then.
    const Engine::Ref<Engine::Object> ownerObject(dynamic_cast<Engine::Object*>(owner));
    // Remembered now because an empty reference later could mean two things: the owner was never
    // an engine object, or it was one and has been destroyed. In the second case alone the pointer
    // must not be used, and null is passed instead.
    const bool ownerIsObject = ownerObject.Get() != nullptr;
    auto liveOwner = [owner, ownerObject, ownerIsObject]() -> ILootSequenceOwner* {
        return ownerIsObject && !ownerObject ? nullptr : owner;
    };
    // The callbacks hold the data by shared pointer, so it lives until the check answers, however
    // late that is.
    ServerSyncChecker::DoCallbackIfSynced(
        [data, contentMode, liveOwner] {
            // Readiness is tested after the clock check, not before, so the decision rests on the
            // time at which the check answered. A timer still running is reported as Cooldown and
            // left as it is.
            if (IsRepeaterReadyToCollect(*data, contentMode))
                ForceCollectFromRepeater(*data, contentMode, liveOwner());
            else
                RaiseGuarded(onRepeatedCollectAttempt, *data, RepeaterCollectResult::Cooldown);
        },
        [data, contentMode, liveOwner](ServerSyncResult result) {
            RaiseGuarded(onRepeatedCollectAttempt, *data,
                         result == ServerSyncResult::ClockError ? RepeaterCollectResult::ClockError
                                                                : RepeaterCollectResult::ConnectionError);
            if (forceCollectFromRepeaterIfConnectionErrors)
                ForceCollectFromRepeater(*data, contentMode, liveOwner());
        },
        showCollectFromRepeaterErrors, ClockCheckSettings());
}

void RepeaterUtilities::ForceCollectFromRepeater(const RepeaterData& data, UserDataContent contentMode,
                                                 ILootSequenceOwner* owner) {
    const std::shared_ptr<Repeater> repeater = GetRepeater(data, contentMode);
    if (repeater == nullptr) {
        if (PlayerRepeaters::instance() == nullptr)
            LOG_ERROR_ONCE("[Repeater] no player service: a repeater's collection is lost");
        return;
    }

    // Without a reward at this level the quantity stays 0, and the collection is still counted,
    // reported and followed by a new timer.
    std::shared_ptr<CrateItemDataBase> reward = GetRepeaterReward(data, repeater->level());
    double quantity = 0;
    if (reward != nullptr) {
        // A reward may produce a concrete one to give in its place; when it produces nothing, the
        // reward itself is given.
        if (std::shared_ptr<CrateItemDataBase> generated = reward->GenerateReward())
            reward = std::move(generated);
        // One draw: the loot grants and shows it, and the collection reports it.
        quantity = reward->GetRewardItemQuantity();
        LootService* loot = LootService::instance();
        // The loot sequence needs both a service and an owner to present it. Otherwise, for
        // example when the owner was destroyed during the clock check, the reward is granted
        // directly without a presentation.
        if (owner != nullptr && loot != nullptr) {
            loot->PlayLootSequence(owner, {DrawnCrateItem{reward, quantity}});
        } else {
            const std::string name(DataListDetail::FileStem(data.name));
            reward->RewardPlayer(quantity, "Repeater", name, "repeater", name, 1, CurrentContent());
        }
    }

    if (GoalCounters* goals = GoalCounters::instance())
        goals->AddGoalRepeatersCollected(CurrentContent(), 1);
    else
        LOG_ERROR_ONCE("[Repeater] no player service: a collection is not counted in the goals");

    // If a subscriber of the attempt event throws, onRepeaterCollected is not raised; the reward
    // and the goal count are already done by then, and the timer still restarts.
    if (RaiseGuarded(onRepeatedCollectAttempt, data, RepeaterCollectResult::Success))
        RaiseGuarded(onRepeaterCollected, data, quantity);

    // Restarted last, so subscribers of the two events above still see the finished timer. The
    // shared pointer taken at the top keeps the record alive even if one of them drops it from the
    // player's list.
    StartRepeater(*repeater);
}
