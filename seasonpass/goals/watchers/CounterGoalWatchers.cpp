/*
 * Turns single game events, such as trades, opened crates, claimed goals and rewarded videos, into
 * goal progress. Each watcher's subscribe method empties _subscriptions before it adds to it, so
 * subscribing again replaces the old handles and does not count events twice. The callbacks then
 * report either 1 per event or the amount the event carries. Most ask IsTargetContent() when the
 * event arrives, so a content switch needs no new subscription; the card watcher instead picks its
 * contents when it subscribes. Watchers tied to one repeater or crate read the goal's data id in
 * Setup, before the base set-up.
 */
#include "seasonpass/goals/watchers/CounterGoalWatchers.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/Debug.h"
#include "seasonpass/goals/watchers/WatcherSources.h"

namespace Moorfield::SeasonPass::Scripts::Challenges::ChallengeGoals::GoalWatchers {

namespace {

// Needed for amounts that go into the progress as they are. The comparison alone already rejects
// NaN; isfinite also keeps out positive infinity, from which a running total could not recover.
bool IsPositiveReport(double value) {
    return std::isfinite(value) && value > 0;
}

// The crate type of its member name (exact, case-sensitive).
std::optional<CrateType> CrateTypeFromName(const std::string& name) {
    // Walks the numeric values from None to Promo, so a type numbered outside that range would not
    // be found. A new type inside it needs its own case here; without one, member stays null and
    // the value is skipped.
    for (int32_t i = int32_t(CrateType::None); i <= int32_t(CrateType::Promo); ++i) {
        const auto type = CrateType(i);
        const char* member = nullptr;
        switch (type) {
            case CrateType::None:
                member = "None";
                break;
            case CrateType::StoreBronze:
                member = "StoreBronze";
                break;
            case CrateType::StoreSilver:
                member = "StoreSilver";
                break;
            case CrateType::StoreGold:
                member = "StoreGold";
                break;
            case CrateType::Timer:
                member = "Timer";
                break;
            case CrateType::Cash:
                member = "Cash";
                break;
            case CrateType::Breakpoint:
                member = "Breakpoint";
                break;
            case CrateType::StoreLegendary:
                member = "StoreLegendary";
                break;
            case CrateType::GoalBronze:
                member = "GoalBronze";
                break;
            case CrateType::GoalSilver:
                member = "GoalSilver";
                break;
            case CrateType::GoalGold:
                member = "GoalGold";
                break;
            case CrateType::GoalLegendary:
                member = "GoalLegendary";
                break;
            case CrateType::Boss:
                member = "Boss";
                break;
            case CrateType::Promo:
                member = "Promo";
                break;
        }
        if (member && name == member)
            return type;
    }
    return std::nullopt;
}

}  // namespace

void CollectAnyCardsGoalWatcher::SubscribeToUserDataUpdate() {
    _subscriptions.clear();
    // The shared source is checked once up front, so its absence is reported a single time and not
    // for each content.
    if (!Game().cardsAdded) {
        ReportMissingSource("cards added");
        return;
    }
    std::vector<UserDataContent> contents;
    switch (targetContent()) {
        // A goal of Both holds two subscriptions, one per content, and cards gained in either are
        // counted.
        case UserDataContent::Both:
            contents = {UserDataContent::Permanent, UserDataContent::TimeLimitedEvent};
            break;
        case UserDataContent::Permanent:
        case UserDataContent::TimeLimitedEvent:
            contents = {targetContent()};
            break;
        // Without a target content the list stays empty and nothing is subscribed.
        case UserDataContent::None:
            break;
    }
    for (const UserDataContent content : contents) {
        if (auto* added = Game().CardsAdded(content)) {
            // The callback has no content test, as the subscription itself is already limited to a
            // targeted content. It reports the number of cards: an event with 3 cards reports 3.
            _subscriptions.push_back(added->Subscribe([this](int32_t count) {
                if (count > 0)
                    UpdateRecords(count);
            }));
        }
    }
}

Engine::EventHandle CollectFromRepeaterChallengeGoalWatcher::Setup(IChallengeGoal& goal,
                                                                   std::function<void()> onProgressUpdated) {
    // Either the goal data or its id may be missing; both cases give an empty id. It is stored
    // before the base set-up, so the callback has it from the first event on.
    _repeaterDataNameId =
        goal.GoalData() && goal.GoalData()->DataId() ? *goal.GoalData()->DataId() : std::string();
    return ChallengeGoalWatcher::Setup(goal, std::move(onProgressUpdated));
}

void CollectFromRepeaterChallengeGoalWatcher::SubscribeToUserDataUpdate() {
    _subscriptions.clear();
    Listen(_subscriptions, Game().repeaterCollected, "repeater collections",
           [this](const std::string& repeater, double quantity) {
               // The amount itself is the progress here: a collection of 250.5 reports 250.5.
               // Amounts that are zero, negative or not finite are dropped.
               if (repeater == _repeaterDataNameId && IsPositiveReport(quantity) && IsTargetContent())
                   UpdateRecords(quantity);
           });
}

std::string CollectFromRepeaterChallengeGoalWatcher::GetDataIDNameForDescription() {
    return Game().ProgressDataName(UpgradeableType::Repeater, dataId()).value_or(std::string());
}

void CollectFromAnyRepeaterChallengeGoalWatcher::SubscribeToUserDataUpdate() {
    _subscriptions.clear();
    Listen(_subscriptions, Game().repeaterCollected, "repeater collections",
           [this](const std::string&, double quantity) {
               // Counts collections, not amounts, so 250.5 reports 1. The plain comparison is
               // enough, since the quantity is not passed on.
               if (quantity > 0 && IsTargetContent())
                   UpdateRecords(1);
           });
}

void DoAnyTradesChallengeGoalWatcher::SubscribeToUserDataUpdate() {
    _subscriptions.clear();
    Listen(_subscriptions, Game().tradeCompleted, "completed trades", [this] {
        if (IsTargetContent())
            UpdateRecords(1);
    });
}

void OpenCratesChallengeGoalWatcher::SubscribeToUserDataUpdate() {
    _subscriptions.clear();
    // The crate type is ignored: whatever is opened counts as one.
    Listen(_subscriptions, Game().crateOpened, "opened crates", [this](CrateType) {
        if (IsTargetContent())
            UpdateRecords(1);
    });
}

// Reads the crate types out of a goal's key. The prefix followed by "StoreGold" gives StoreGold
// alone, the prefix followed by PREMIUM_KEY gives two types, and a key without the prefix or with
// an unknown name gives None. The list has at least one entry in every case, so callers may read
// front(). None stands for a key that names no crate.
std::vector<CrateType> OpenCrateChallengeGoalWatcher::CrateTypesFromKey(const std::string& key) {
    const std::string prefix = TRUNK_PREFIX;
    if (key.find(prefix) == std::string::npos)
        return {CrateType::None};
    std::string rest = key;
    // Removes every occurrence of the prefix, wherever it stands. The search starts again from the
    // beginning after each removal, so a prefix formed by the joined remains goes too.
    for (size_t at = rest.find(prefix); at != std::string::npos; at = rest.find(prefix))
        rest.erase(at, prefix.size());
    if (rest == PREMIUM_KEY)
        return {CrateType::StoreLegendary, CrateType::StoreGold};
    // Names match with their case, so "storegold" is not found and ends in None below.
    if (const auto type = CrateTypeFromName(rest))
        return {*type};
    return {CrateType::None};
}

Engine::EventHandle OpenCrateChallengeGoalWatcher::Setup(IChallengeGoal& goal,
                                                         std::function<void()> onProgressUpdated) {
    const std::string key =
        goal.GoalData() && goal.GoalData()->DataId() ? *goal.GoalData()->DataId() : std::string();
    _crateTypes = CrateTypesFromKey(key);
    // An unusable key is only logged; set-up goes on, and the goal exists without listening for
    // crates.
    if (_crateTypes.front() == CrateType::None) {
        Core::Debug::LogErrorFormat(
            "#Challenge# The crate key \"{0}\" of the goal \"{1}\" names no crate: the goal does not "
            "progress.",
            key, goal.GoalData() && goal.GoalData()->Id() ? *goal.GoalData()->Id() : std::string());
    }
    return ChallengeGoalWatcher::Setup(goal, std::move(onProgressUpdated));
}

void OpenCrateChallengeGoalWatcher::SubscribeToUserDataUpdate() {
    _subscriptions.clear();
    // Emptiness is tested first because front() on an empty vector is undefined. With None as the
    // first type there is nothing to wait for, so no subscription is made.
    if (_crateTypes.empty() || _crateTypes.front() == CrateType::None)
        return;
    Listen(_subscriptions, Game().crateOpened, "opened crates", [this](CrateType type) {
        // One match is enough: for the premium key, a StoreLegendary and a StoreGold crate each
        // report 1.
        if (std::find(_crateTypes.begin(), _crateTypes.end(), type) != _crateTypes.end() && IsTargetContent())
            UpdateRecords(1);
    });
}

std::string OpenCrateChallengeGoalWatcher::GetDataIDNameForDescription() {
    const std::string key = dataId();
    // Tested before the store crates, because the premium key stands for two types and the loop
    // below would return the name of just one of them. Here the key need only contain PREMIUM_KEY.
    if (key.find(PREMIUM_KEY) != std::string::npos)
        return PREMIUM_NAME;
    const std::vector<CrateType> types = CrateTypesFromKey(key);
    for (const ChallengeStoreCrate& crate : Game().StoreTrunkCrates()) {
        // Crates of type None are passed over; otherwise a key that names no crate, which also
        // reads as None, would take the name of such a crate. The first match in the store's order
        // gives the name, and no match gives an empty one.
        if (crate.crateType != CrateType::None &&
            std::find(types.begin(), types.end(), crate.crateType) != types.end())
            return crate.displayName;
    }
    return {};
}

void CompleteGoalsChallengeGoalWatcher::SubscribeToUserDataUpdate() {
    _subscriptions.clear();
    Listen(_subscriptions, Game().goalClaimed, "claimed goals", [this] {
        if (IsTargetContent())
            UpdateRecords(1);
    });
}

void ClaimEventRewardsChallengeGoalWatcher::SubscribeToUserDataUpdate() {
    _subscriptions.clear();
    // Counts each claim without asking for the active content, unlike the watchers around it.
    Listen(_subscriptions, Game().eventRewardClaimed, "claimed event rewards", [this] { UpdateRecords(1); });
}

void CompleteMilestonesChallengeGoalWatcher::SubscribeToUserDataUpdate() {
    _subscriptions.clear();
    // The number that comes with the event is not used; each completed milestone counts as one.
    Listen(_subscriptions, Game().eventMilestoneCompleted, "event milestones", [this](int32_t) {
        if (IsTargetContent())
            UpdateRecords(1);
    });
}

void PurchaseSoftCurrencyChallengeGoalWatcher::SubscribeToUserDataUpdate() {
    _subscriptions.clear();
    Listen(_subscriptions, Game().softCurrencyPurchased, "liquor purchases", [this](double quantity) {
        // Progress is the quantity bought, not the number of purchases: buying 100 and then 50
        // reports 100 and then 50.
        if (IsPositiveReport(quantity) && IsTargetContent())
            UpdateRecords(quantity);
    });
}

void UseTimeSkipChallengeGoalWatcher::SubscribeToUserDataUpdate() {
    _subscriptions.clear();
    Listen(_subscriptions, Game().timeSkipUsed, "time skips", [this] {
        if (IsTargetContent())
            UpdateRecords(1);
    });
}

void PurchaseCardsFromStoreChallengeGoalWatcher::SubscribeToUserDataUpdate() {
    _subscriptions.clear();
    Listen(_subscriptions, Game().storeCardsPurchased, "store card purchases", [this](int32_t amount) {
        // Reports the cards in the purchase, so one purchase of 5 cards reports 5. Zero or
        // negative amounts are ignored.
        if (amount > 0 && IsTargetContent())
            UpdateRecords(amount);
    });
}

void WatchRewardAdChallengeGoalWatcher::SubscribeToUserDataUpdate() {
    _subscriptions.clear();
    Listen(_subscriptions, Game().adRewarded, "rewarded videos", [this] {
        if (IsTargetContent())
            UpdateRecords(1);
    });
}

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::ChallengeGoals::GoalWatchers
