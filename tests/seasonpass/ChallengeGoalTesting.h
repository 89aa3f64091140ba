/*
 * Stands in for the running game by pointing two process-wide tables, SeasonPassSources and
 * ChallengeGameEvents, at the members of one object. A test sets state such as businesses, owned
 * or cash, makes a goal with Start, then invokes an event member; the goal's watcher hears the
 * event or asks the table, and the result is read back through Progress, State, completed and
 * actions. Setting state raises no event, so the test invokes the matching one itself. As the
 * tables are shared, a second FakeGame alive at the same time would take them over, and the first
 * of the two to end would empty them for both.
 */
#pragma once
// A small game for the season pass's goals: it fills the goal watchers'
// table of events and queries and the season pass's sources with its own
// events and state, keeps a season-pass record, counts the goals completed
// and the analytics actions sent, and steps frames for the watchers that
// poll. Each test makes its own; its end empties the tables again.

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/Event.h"
#include "engine/testing/FrameDriver.h"
#include "player/records/SeasonPassStatusRepo.h"
#include "seasonpass/SeasonPassEvents.h"
#include "seasonpass/SeasonPassSources.h"
#include "seasonpass/goals/ChallengeGoal.h"
#include "seasonpass/goals/ChallengeGoalFactory.h"
#include "seasonpass/goals/ChallengeGoalWatcher.h"
#include "seasonpass/ports/ChallengeGameEvents.h"
#include "seasonpass/records/ChallengeSettings.h"

namespace Testing::SeasonPassGoals {

using namespace Moorfield::SeasonPass::Scripts::Challenges;
using namespace Moorfield::SeasonPass::Scripts::Challenges::ChallengeGoals;
using StatusRepo =
    Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Data::Persistence::SeasonPassStatusRepo;
using Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features::SeasonPassEvents;

// Type and target have no default, so {type, 5} is enough for a Permanent goal with the id "goal",
// no data id and no secondary targets. Two goals made this way share that id, so give them ids
// where a test has to tell them apart.
struct GoalDefinition {
    GoalDefinition(ChallengeGoalTargetType type, double target, std::string dataId = {},
                   std::vector<double> secondary = {}, UserDataContent content = UserDataContent::Permanent,
                   std::string description = {}, std::string id = "goal")
        : type(type),
          target(target),
          dataId(std::move(dataId)),
          secondary(std::move(secondary)),
          content(content),
          description(std::move(description)),
          id(std::move(id)) {}

    ChallengeGoalTargetType type;
    double target;
    std::string dataId;
    std::vector<double> secondary;
    UserDataContent content;
    std::string description;
    std::string id;
};

inline GoalDataPtr MakeGoalData(const GoalDefinition& definition) {
    // An empty dataId is passed on as no value rather than as empty text. The goal carries no
    // rewards.
    return std::make_shared<ChallengeGoalDataSettings>(
        definition.type, definition.content, definition.id,
        definition.dataId.empty() ? OptionalText() : OptionalText(definition.dataId), definition.description,
        definition.target, definition.secondary, std::vector<Reward>{});
}

class FakeGame {
public:
    FakeGame() {
        auto& sources = SeasonPassSources::Get();
        // The whole table is replaced before it is filled, so an entry set by an earlier test
        // cannot linger; entries not assigned below keep their defaults.
        sources = {};
        sources.seasonPassStatus = [this] { return record; };
        sources.contentMode = [this] { return mode; };
        sources.contentChanged = &contentChanged;
        sources.gameAction = [this](const std::string& action, const std::string& source,
                                    const std::string& sub, const std::string& details) {
            actions.push_back({action, source, sub, details});
        };

        auto& game = ChallengeGameEvents::Get();
        game = {};
        // Content other than Permanent and TimeLimitedEvent gets null here, whereas Key files it
        // with the permanent game's state.
        game.cardsAdded = [this](UserDataContent content) -> Engine::Subscribable<int32_t>* {
            if (content == UserDataContent::Permanent)
                return &permanentCardsAdded;
            if (content == UserDataContent::TimeLimitedEvent)
                return &eventCardsAdded;
            return nullptr;
        };
        game.businessCollected = &businessCollected;
        game.businessCustomersAdded = &businessCustomersAdded;
        game.businessAutoCollectPurchased = &businessAutoCollectPurchased;
        game.businessPurchased = &businessPurchased;
        // The lambda returns by value, so the asker gets a copy of the list as it stands at that
        // moment. Content with nothing added yet gives an empty list.
        game.businesses = [this](UserDataContent content) { return businesses[Key(content)]; };
        game.upgraded = &upgraded;
        game.owned = [this](UpgradeableType type, UserDataContent content) {
            return owned[{type, Key(content)}];
        };
        game.progressDataName = [this](UpgradeableType type,
                                       const std::string& name) -> std::optional<std::string> {
            // A name has no progress data name until the test puts one in dataNames under the same
            // type and name.
            const auto found = dataNames.find({type, name});
            if (found == dataNames.end())
                return std::nullopt;
            return found->second;
        };
        // Businesses count as unlocked whatever their name; other types need an entry in unlocked,
        // which Own adds.
        game.isUnlocked = [this](UpgradeableType type, const std::string& name) {
            return type == UpgradeableType::Business || unlocked.count({type, name}) > 0;
        };
        game.repeaterCollected = &repeaterCollected;
        game.cashChanged = &cashChanged;
        game.liquorChanged = &liquorChanged;
        game.premiumCurrencyChanged = &premiumCurrencyChanged;
        game.cash = [this] { return cash; };
        game.softCurrencyPurchased = &softCurrencyPurchased;
        game.tradeCompleted = &tradeCompleted;
        game.crateOpened = &crateOpened;
        game.storeTrunkCrates = [this] { return storeCrates; };
        game.storeCardsPurchased = &storeCardsPurchased;
        game.timeSkipUsed = &timeSkipUsed;
        game.adRewarded = &adRewarded;
        game.goalClaimed = &goalClaimed;
        game.seasonGoals = [this] { return seasonGoals; };
        game.eventRewardClaimed = &eventRewardClaimed;
        game.eventMilestoneCompleted = &eventMilestoneCompleted;
        // The request is counted whether or not it is answered. With a standing set, the answer
        // comes inside the call itself; without one, the callback is dropped and is not called
        // later.
        game.requestLeaderboard = [this](std::function<void(ChallengeLeaderboardStanding)> answer) {
            ++leaderboardRequests;
            if (standing)
                answer(*standing);
        };

        // The event belongs to the process and not to this object, so completed counts any goal
        // that reports completion while the subscription lasts, not just those made by Start.
        completions =
            SeasonPassEvents::OnGoalCompleted().Subscribe([this](const ChallengeGoalPtr&) { ++completed; });
        GoalWatchers::MissingChallengeSources::Get() = {};
    }
    ~FakeGame() {
        // The entries hold this object's address, in lambdas and in pointers to its events, so
        // they must be gone before its members are.
        ChallengeGameEvents::Get() = {};
        SeasonPassSources::Get() = {};
        GoalWatchers::MissingChallengeSources::Get() = {};
    }
    // A copy would leave the tables pointing at the first object. Deleting the copy operations
    // also leaves the class without a move, so it stays where it was built.
    FakeGame(const FakeGame&) = delete;
    FakeGame& operator=(const FakeGame&) = delete;

    // Makes and initialises a goal of that definition.
    ChallengeGoalPtr Start(const GoalDefinition& definition) {
        // The factory may give no goal for a definition; the null is then returned without being
        // initialised.
        ChallengeGoalPtr goal = ChallengeGoalFactory::CreateChallengeGoal(MakeGoalData(definition));
        if (goal)
            goal->InitializeGoal();
        return goal;
    }
    // Gives -1 for a missing goal or one without progress, which keeps that case apart from a real
    // progress of 0.
    double Progress(const ChallengeGoalPtr& goal) const {
        return goal && goal->GoalProgress() ? goal->GoalProgress()->Progress() : -1;
    }
    // A missing goal reads as InProgress, so this alone does not show that a goal was made;
    // Progress does, with its -1.
    ChallengeGoalState State(const ChallengeGoalPtr& goal) const {
        return goal && goal->GoalProgress() ? goal->GoalProgress()->State() : ChallengeGoalState::InProgress;
    }

    // The mode changes before the event goes out, so a handler that asks contentMode already sees
    // the new one. The event's arguments are the new content first, then the old.
    void SwitchContent(UserDataContent to) {
        const UserDataContent from = mode;
        mode = to;
        contentChanged.Invoke(to, from);
    }
    // Finds the business or adds it with default values. The reference points into a vector: after
    // Business(Permanent, "a"), adding "b" to the same content may move the storage, so fetch "a"
    // again before changing it.
    ChallengeBusinessState& Business(UserDataContent content, const std::string& name) {
        for (auto& business : businesses[Key(content)]) {
            if (business.dataName == name)
                return business;
        }
        businesses[Key(content)].push_back({.dataName = name, .displayName = name + " display"});
        return businesses[Key(content)].back();
    }
    // A second call for the same thing replaces its level instead of adding a duplicate: level 1
    // and then 3 leaves one entry at 3. The first call also unlocks the name, and that unlock is
    // not split by content.
    void Own(UpgradeableType type, UserDataContent content, const std::string& name, int32_t level) {
        for (auto& thing : owned[{type, Key(content)}]) {
            if (thing.dataName == name) {
                thing.level = level;
                return;
            }
        }
        owned[{type, Key(content)}].push_back({name, level});
        unlocked.insert({type, name});
    }
    size_t ActionCount(const std::string& action) const {
        size_t count = 0;
        for (const auto& sent : actions)
            count += std::get<0>(sent) == action ? 1 : 0;
        return count;
    }

    Engine::Testing::FrameDriver driver;
    // The source reads this pointer anew at each call, so a test may put another record in its
    // place partway through.
    std::shared_ptr<StatusRepo> record = std::make_shared<StatusRepo>();
    UserDataContent mode = UserDataContent::Permanent;
    Engine::Event<UserDataContent, UserDataContent> contentChanged;
    std::vector<std::tuple<std::string, std::string, std::string, std::string>> actions;
    int completed = 0;

    Engine::Event<int32_t> permanentCardsAdded, eventCardsAdded;
    Engine::Event<UserDataContent, const std::string&, double> businessCollected;
    Engine::Event<UserDataContent, const std::string&, int32_t> businessCustomersAdded;
    Engine::Event<UserDataContent, const std::string&> businessAutoCollectPurchased, businessPurchased;
    Engine::Event<UpgradeableType, UserDataContent, const std::string&, int32_t> upgraded;
    Engine::Event<const std::string&, double> repeaterCollected;
    Engine::Event<double, double> cashChanged, liquorChanged, premiumCurrencyChanged;
    Engine::Event<double> softCurrencyPurchased;
    Engine::Event<> tradeCompleted, timeSkipUsed, adRewarded, goalClaimed, eventRewardClaimed;
    Engine::Event<CrateType> crateOpened;
    Engine::Event<int32_t> storeCardsPurchased, eventMilestoneCompleted;

    // Keyed by Key(content): 1 for the time-limited event, 0 for the rest.
    std::map<int, std::vector<ChallengeBusinessState>> businesses;
    std::map<std::pair<UpgradeableType, int>, std::vector<ChallengeUpgradeableState>> owned;
    std::map<std::pair<UpgradeableType, std::string>, std::string> dataNames;
    std::set<std::pair<UpgradeableType, std::string>> unlocked;
    std::vector<ChallengeStoreCrate> storeCrates;
    std::optional<std::pair<int32_t, int32_t>> seasonGoals;
    std::optional<ChallengeLeaderboardStanding> standing;
    int leaderboardRequests = 0;
    double cash = 0;

private:
    // Everything but the event's progress is the permanent game's.
    static int Key(UserDataContent content) { return content == UserDataContent::TimeLimitedEvent ? 1 : 0; }

    // Declared last, so it is destroyed first, while the counter its handler writes to still
    // exists.
    Engine::Subscription completions;
};

}  // namespace Testing::SeasonPassGoals
