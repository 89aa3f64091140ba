/*
 * Reads and writes the season pass progress as properties of one save record, with a list of goal
 * entries and a list of reward entries beneath it. Two maps index those lists by reference name
 * and share the same entry objects, so a change made through a lookup is a change to the saved
 * list. The maps are built by AfterLoad, or by the first lookup if that comes earlier. From then
 * on the entry creators and Clean change list and map together, and the two must not drift apart.
 * Getters supply a fallback for a value that is not there, and the setters of counts and of the
 * lane clamp what they store.
 */
#include "player/records/SeasonPassStatusRepo.h"

#include <cmath>
#include <exception>
#include <limits>

#include "core/Debug.h"
#include "player/records/GuardedRead.h"
#include "player/records/SavedValues.h"

using Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Data::Persistence::SeasonPassStatusRepo;

MOORFIELD_GSOBJECT_TYPE(
    SeasonPassStatusRepo, Moorfield::GenericStore::GSObject,
    "Moorfield.SeasonPass.Scripts.Challenges.SeasonPass.Data.Persistence.SeasonPassStatusRepo");
MOORFIELD_GSOBJECT_TYPE(SeasonPassStatusRepo::ChallengeGoalStatus, Moorfield::GenericStore::GSObject,
                        "Moorfield.SeasonPass.Scripts.Challenges.SeasonPass.Data.Persistence."
                        "SeasonPassStatusRepo+ChallengeGoalStatus");
MOORFIELD_GSOBJECT_TYPE(
    SeasonPassStatusRepo::RewardStatus, Moorfield::GenericStore::GSObject,
    "Moorfield.SeasonPass.Scripts.Challenges.SeasonPass.Data.Persistence.SeasonPassStatusRepo+RewardStatus");

namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Data::Persistence {

namespace {

constexpr const char* kArea = "#SeasonPass#";

// Binds the log area, so each getter below names just its type, fallback and key. The fallback is
// also what a fresh entry reads as: no reader here needs the property to have been written first.
template <class T>
T Read(GenericStore::GSObject& record, const T& fallback, const std::string& key) {
    return PlayerGuardedRead::Read<T>(record, fallback, key, kArea);
}

}  // namespace

// --- entries ------------------------------------------------------------------------

SeasonPassStatusRepo::ChallengeGoalStatus::ChallengeGoalStatus() = default;

std::string SeasonPassStatusRepo::ChallengeGoalStatus::referenceName() {
    return Read<std::string>(*this, std::string(), "referenceName");
}

// Reads the state as a plain integer and accepts just the values the switch lists. A saved 6
// returns Claimed; a saved 3 matches no case, is logged and becomes InProgress. A state added to
// the enum needs a case here too, or its saved entries would be reset on their first read.
SeasonPassStatusRepo::ChallengeGoalState SeasonPassStatusRepo::ChallengeGoalStatus::State() {
    const int32_t value =
        PlayerSavedValues::ReadInt(*this, "state", int32_t(ChallengeGoalState::InProgress), kArea);
    switch (ChallengeGoalState(value)) {
        case ChallengeGoalState::InProgress:
        case ChallengeGoalState::Completed:
        case ChallengeGoalState::Claimed:
            return ChallengeGoalState(value);
    }
    Core::Debug::LogErrorFormat("{0} The saved goal state {1} of \"{2}\" is unknown; InProgress is used.",
                                kArea, value, referenceName());
    // Written back so that the next read finds a known state and does not log again.
    SetState(ChallengeGoalState::InProgress);
    return ChallengeGoalState::InProgress;
}

double SeasonPassStatusRepo::ChallengeGoalStatus::progress() {
    return Read<double>(*this, 0.0, "progress");
}

void SeasonPassStatusRepo::ChallengeGoalStatus::SetProgress(double progress) {
    // NaN has to be caught before the clamp: every comparison with it is false, so the clamp would
    // hand it through unchanged. The progress saved earlier stays as it was.
    if (std::isnan(progress)) {
        Core::Debug::LogErrorFormat("{0} A progress that is no number for \"{1}\" was not saved.", kArea,
                                    referenceName());
        return;
    }
    constexpr double kLargest = std::numeric_limits<double>::max();
    // Both infinities become finite here: +infinity is stored as the largest double, -infinity as
    // its negative. Finite values, negative ones included, are stored as given.
    SetProperty(progress > kLargest ? kLargest : progress < -kLargest ? -kLargest : progress, "progress");
}

SeasonPassStatusRepo::RewardStatus::RewardStatus() = default;

std::string SeasonPassStatusRepo::RewardStatus::referenceName() {
    return Read<std::string>(*this, std::string(), "referenceName");
}
bool SeasonPassStatusRepo::RewardStatus::claimed() {
    return Read<bool>(*this, false, "claimed");
}
bool SeasonPassStatusRepo::RewardStatus::claimedFallback() {
    return Read<bool>(*this, false, "claimedFallback");
}
bool SeasonPassStatusRepo::RewardStatus::earned() {
    return Read<bool>(*this, false, "earned");
}

// --- the pass -------------------------------------------------------------------------

SeasonPassStatusRepo::SeasonPassStatusRepo() = default;

// The id is saved under "seasonId", not under the method's name. An empty id is what IsDefault
// takes as having no pass.
std::string SeasonPassStatusRepo::challengeId() {
    return Read<std::string>(*this, std::string(), "seasonId");
}

int32_t SeasonPassStatusRepo::challengePoints() {
    return PlayerSavedValues::ReadCount(*this, "seasonPassPoints", 0, kArea);
}

// A negative total is stored as 0, so -5 saves 0. The milestone index and the default-goal counter
// follow the same rule, which matches the least value their readers give.
void SeasonPassStatusRepo::SetChallengePoints(int32_t points) {
    SetProperty(points < 0 ? 0 : points, "seasonPassPoints");
}

int32_t SeasonPassStatusRepo::currentMilestoneIndex() {
    return PlayerSavedValues::ReadCount(*this, "currentMilestoneIndex", 0, kArea);
}

void SeasonPassStatusRepo::SetCurrentMilestoneIndex(int32_t index) {
    SetProperty(index < 0 ? 0 : index, "currentMilestoneIndex");
}

bool SeasonPassStatusRepo::hasPremium() {
    return Read<bool>(*this, false, "hasPremium");
}

// The fallback is the default DateTime, the same value Clean stores, so a clock never set and one
// that was reset read alike.
Engine::DateTime SeasonPassStatusRepo::resetDailyGoalsTime() {
    return PlayerSavedValues::ReadDate(*this, "resetDailyGoalsTime", Engine::DateTime(), kArea);
}

// Here -1 is a valid value, so the lane is read as a plain integer and not as a count, which would
// not go below 0. A saved -3 is logged, replaced by -1 in the record and returned as -1. There is
// no upper bound here: whoever uses the index must check it against the lanes there are.
int32_t SeasonPassStatusRepo::currentDailyGoalLaneIndex() {
    const int32_t index = PlayerSavedValues::ReadInt(*this, "currentDailyGoalLane", -1, kArea);
    if (index >= -1)
        return index;
    Core::Debug::LogErrorFormat("{0} The saved daily lane {1} is below -1; -1 is used.", kArea, index);
    SetCurrentDailyGoalLaneIndex(-1);
    return -1;
}

void SeasonPassStatusRepo::SetCurrentDailyGoalLaneIndex(int32_t index) {
    SetProperty(index < -1 ? -1 : index, "currentDailyGoalLane");
}

std::vector<std::string> SeasonPassStatusRepo::activeQuests() {
    const std::string stored = Read<std::string>(*this, std::string(), "active_quests");
    std::vector<std::string> quests;
    // Without this test the loop would turn an empty text into one quest with an empty name.
    if (stored.empty())
        return quests;
    size_t from = 0;
    for (;;) {
        // For "a;b" the first pass finds the separator at 1, adds "a" and moves on to 2; the
        // second finds none, adds "b" and returns. Empty parts are kept, so "a;" gives "a" and an
        // empty name.
        const size_t at = stored.find(QUEST_SEPARATOR, from);
        quests.push_back(stored.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos)
            return quests;
        from = at + 1;
    }
}

// Names are joined as they are, with no escaping, so a quest name must not contain the separator:
// "x;y" would be read back as two quests. An empty vector stores an empty text, which reads as no
// quests.
void SeasonPassStatusRepo::SetActiveQuests(const std::vector<std::string>& quests) {
    std::string joined;
    for (size_t i = 0; i < quests.size(); ++i) {
        if (i > 0)
            joined += QUEST_SEPARATOR;
        joined += quests[i];
    }
    SetProperty(joined, "active_quests");
}

bool SeasonPassStatusRepo::hasSeenPurchaseReminder() {
    return Read<bool>(*this, false, "hasSeenPurchaseReminder");
}

bool SeasonPassStatusRepo::hasSeenSeasonPassFTUE() {
    return Read<bool>(*this, false, "hasSeenSeasonPassFTUE");
}

int32_t SeasonPassStatusRepo::completedDefaultGoalsCounter() {
    return PlayerSavedValues::ReadCount(*this, "completedDefaultGoalsCounter", 0, kArea);
}

void SeasonPassStatusRepo::SetCompletedDefaultGoalsCounter(int32_t count) {
    SetProperty(count < 0 ? 0 : count, "completedDefaultGoalsCounter");
}

// --- the lookups -----------------------------------------------------------------------

void SeasonPassStatusRepo::RebuildLookups() {
    // The store's walk that runs AfterLoad holds every record it found by plain
    // pointer: what the lists drop below (a repeated name, an entry of another
    // kind, everything when they cannot be read) stays alive with the repository.
    for (GenericStore::GSObject* record : GetAllGSObjects())
        if (record != this)
            _heldFromLoad.push_back(record->shared_from_this());
    // Emptied first because emplace does not replace an existing key: a rebuild over old maps
    // would keep entries the lists may no longer hold.
    _goalStateLookup.clear();
    _rewardStateLookup.clear();
    // An entry that repeats a name would never be found: the first one holds.
    RemoveDuplicatesFrom<GoalStatusPtr>(
        GOAL_STATUS_LIST_PROPERTY,
        [](const GoalStatusPtr& earlier, const GoalStatusPtr& later) {
            // A null entry equals nothing, so it is never taken for a duplicate, and the log call
            // below can use the dropped entry without a test.
            return earlier && later && earlier->referenceName() == later->referenceName();
        },
        [](const GoalStatusPtr& dropped) {
            Core::Debug::LogErrorFormat("{0} Dropped a second status of the goal \"{1}\".", kArea,
                                        dropped->referenceName());
        });
    RemoveDuplicatesFrom<RewardStatusPtr>(
        REWARD_STATUS_LIST_PROPERTY,
        [](const RewardStatusPtr& earlier, const RewardStatusPtr& later) {
            return earlier && later && earlier->referenceName() == later->referenceName();
        },
        [](const RewardStatusPtr& dropped) {
            Core::Debug::LogErrorFormat("{0} Dropped a second status of the reward \"{1}\".", kArea,
                                        dropped->referenceName());
        });
    // Runs after the duplicates are gone, so each name has one entry and map and list agree on
    // which it is. Null entries stay in the list but get no key.
    for (const GoalStatusPtr& status : GetListProperty<GoalStatusPtr>(GOAL_STATUS_LIST_PROPERTY))
        if (status)
            _goalStateLookup.emplace(status->referenceName(), status);
    for (const RewardStatusPtr& status : GetListProperty<RewardStatusPtr>(REWARD_STATUS_LIST_PROPERTY))
        if (status)
            _rewardStateLookup.emplace(status->referenceName(), status);
    // Set last: if reading a list throws, the flag is not raised over half-filled maps.
    _lookupsBuilt = true;
}

void SeasonPassStatusRepo::AfterLoad() {
    try {
        RebuildLookups();
    } catch (const std::exception& e) {
        // Lists that are no lists of entries: the progress cannot be trusted.
        Core::Debug::LogErrorFormat("{0} The saved season-pass lists cannot be read: {1}", kArea, e.what());
        // Resets the whole pass, points and premium flag included, and not just the lists. Both
        // lists are replaced by empty ones, so later lookups do not meet the unreadable data
        // again.
        Clean();
    }
}

// Call this only after a lookup has missed. With a name already in the map, emplace would keep the
// old entry while the list gained a second one. No state or progress is set: the getters'
// fallbacks make the new entry InProgress at 0.
SeasonPassStatusRepo::GoalStatusPtr SeasonPassStatusRepo::CreateNewGoalStatusEntry(
    const std::string& referenceName) {
    auto status = std::make_shared<ChallengeGoalStatus>();
    status->SetReferenceName(referenceName);
    _goalStateLookup.emplace(referenceName, status);
    AddItemToListProperty(status, GOAL_STATUS_LIST_PROPERTY);
    return status;
}

SeasonPassStatusRepo::RewardStatusPtr SeasonPassStatusRepo::CreateNewRewardStatusEntry(
    const std::string& referenceName) {
    auto status = std::make_shared<RewardStatus>();
    status->SetReferenceName(referenceName);
    _rewardStateLookup.emplace(referenceName, status);
    AddItemToListProperty(status, REWARD_STATUS_LIST_PROPERTY);
    return status;
}

// Never returns null, which is why the methods below use the result without a test. The maps must
// be built before the search, or a name already in the saved list would be missed and added again.
SeasonPassStatusRepo::GoalStatusPtr SeasonPassStatusRepo::GetGoalStatus(const std::string& referenceName) {
    if (!_lookupsBuilt)
        RebuildLookups();
    const auto found = _goalStateLookup.find(referenceName);
    return found != _goalStateLookup.end() ? found->second : CreateNewGoalStatusEntry(referenceName);
}

// Works as GetGoalStatus does, on its own map and list, so a goal and a reward may bear the same
// name without clashing.
SeasonPassStatusRepo::RewardStatusPtr SeasonPassStatusRepo::GetRewardStatus(
    const std::string& referenceName) {
    if (!_lookupsBuilt)
        RebuildLookups();
    const auto found = _rewardStateLookup.find(referenceName);
    return found != _rewardStateLookup.end() ? found->second : CreateNewRewardStatusEntry(referenceName);
}

// Asking about an unknown goal returns InProgress and leaves a new entry in the saved list.
SeasonPassStatusRepo::ChallengeGoalState SeasonPassStatusRepo::GetGoalState(
    const std::string& referenceName) {
    return GetGoalStatus(referenceName)->State();
}
void SeasonPassStatusRepo::SetGoalState(const std::string& referenceName, ChallengeGoalState state) {
    GetGoalStatus(referenceName)->SetState(state);
}
// Sets Claimed whatever the state was before; whether the goal was Completed is for the caller to
// check.
void SeasonPassStatusRepo::SetGoalClaimed(const std::string& referenceName) {
    SetGoalState(referenceName, ChallengeGoalState::Claimed);
}
double SeasonPassStatusRepo::GetGoalProgress(const std::string& referenceName) {
    return GetGoalStatus(referenceName)->progress();
}
void SeasonPassStatusRepo::SetGoalProgress(const std::string& referenceName, double progress) {
    GetGoalStatus(referenceName)->SetProgress(progress);
}

// This and the two queries below answer false for an unknown reward, and add an entry for it as
// they do.
bool SeasonPassStatusRepo::HasClaimedReward(const std::string& referenceName) {
    return GetRewardStatus(referenceName)->claimed();
}
bool SeasonPassStatusRepo::HasClaimedFallback(const std::string& referenceName) {
    return GetRewardStatus(referenceName)->claimedFallback();
}
bool SeasonPassStatusRepo::HasEarnedReward(const std::string& referenceName) {
    return GetRewardStatus(referenceName)->earned();
}
void SeasonPassStatusRepo::SetRewardClaimed(const std::string& referenceName, bool claimed) {
    GetRewardStatus(referenceName)->SetClaimed(claimed);
}
void SeasonPassStatusRepo::SetFallbackClaimed(const std::string& referenceName, bool claimed) {
    GetRewardStatus(referenceName)->SetClaimedFallback(claimed);
}
void SeasonPassStatusRepo::SetRewardEarned(const std::string& referenceName, bool earned) {
    GetRewardStatus(referenceName)->SetEarned(earned);
}

// Walks the list itself instead of the map, which keeps the saved order and creates no entries.
// With A earned, B earned and claimed, C earned and fallback-claimed, and D not earned, the result
// is just A.
std::vector<std::string> SeasonPassStatusRepo::GetUnclaimedRewardsID() {
    std::vector<std::string> ids;
    for (const RewardStatusPtr& status : GetListProperty<RewardStatusPtr>(REWARD_STATUS_LIST_PROPERTY))
        if (status && status->earned() && !status->claimed() && !status->claimedFallback())
            ids.push_back(status->referenceName());
    return ids;
}

// Each list is replaced together with its map, so no lookup can return an entry that is no longer
// saved. An entry pointer fetched before this call no longer belongs to the lists, so fetch it
// again.
void SeasonPassStatusRepo::Clean() {
    SetListProperty(std::make_shared<GenericStore::PropertyList>(), GOAL_STATUS_LIST_PROPERTY);
    _goalStateLookup.clear();
    SetListProperty(std::make_shared<GenericStore::PropertyList>(), REWARD_STATUS_LIST_PROPERTY);
    _rewardStateLookup.clear();
    // Empty maps already match the empty lists, so the next lookup needs no rebuild.
    _lookupsBuilt = true;
    SetResetDailyGoalsTime(Engine::DateTime());
    SetCurrentDailyGoalLaneIndex(-1);
    SetActiveQuests({});
    SetChallengePoints(0);
    SetChallengeId(std::string());
    SetHasPremium(false);
    SetHasSeenPurchaseReminder(false);
    SetHasSeenSeasonPassFTUE(false);
    SetCurrentMilestoneIndex(0);
    SetCompletedDefaultGoalsCounter(0);
}

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Data::Persistence
