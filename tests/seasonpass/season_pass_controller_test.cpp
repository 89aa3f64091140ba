/*
 * Runs a real SeasonPassController against fake goals, a fake repo and a crate generator that
 * records what is given. Game installs the global sources, Start builds the controller from hooks
 * and a JSON document, and the tests then read the outcome from the given list, the save count and
 * the repo. Points and premium usually go into the repo before Start, since initialisation already
 * works out the earned rewards from them. The sources are shared by the whole process and point
 * into the Game, so two Games must not be alive at once.
 */
#include "seasonpass/SeasonPassController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "seasonpass/SeasonPassEvents.h"
#include "seasonpass/SeasonPassRewards.h"
#include "seasonpass/SeasonPassSources.h"
#include "tests/seasonpass/SeasonPassTesting.h"

namespace season_pass_controller_test {

namespace {

using namespace SeasonPassTesting;
using Engine::LogType;

// What the player was given, item by item.
struct Given {
    std::string what;
    double quantity;
    // The id of what was claimed: a milestone reward such as "Free_0" or a goal such as "d1a".
    std::string subSource;
};

// A liquor item gives; a character item stands for one the player owns (it
// cannot be given as it is); a reward whose display name is "nothing" has no item.
class GivenItem final : public CrateItemDataBase {
public:
    GivenItem(std::string what, double count, bool canReward, std::vector<Given>& given)
        : _what(std::move(what)), _count(count), _canReward(canReward), _given(given) {}
    bool CanReward(UserDataContent) const override { return _canReward; }
    // The exact opposite of CanReward, so an item that cannot be given reports itself as an
    // unlock.
    bool IsUnlock() const override { return !_canReward; }
    CrateContentType GetCrateContentType() const override { return CrateContentType::Liquors; }
    std::string GetRewardName() const override { return _what; }
    double GetRewardItemQuantity() override { return _count; }
    void RewardPlayer(double quantity, const std::string&, const std::string& subSource, const std::string&,
                      const std::string&, int32_t, UserDataContent) override {
        // Records rather than grants. The name, quantity and sub-source are kept, and the other
        // arguments are ignored.
        _given.push_back({_what, quantity, subSource});
    }

private:
    std::string _what;
    double _count;
    bool _canReward;
    // A reference to the Game's list, so an item must not be used after its Game is gone.
    std::vector<Given>& _given;
};

class Generator final : public CrateItemGenerator {
public:
    explicit Generator(std::vector<Given>& given) : _given(given) {}
    std::shared_ptr<CrateItemDataBase> GenerateItem(const ::Features::Crates::Reward& reward) override {
        // A null item is how a test makes a reward that cannot be turned into anything, which the
        // controller has to handle without giving part of a goal.
        if (reward.displayName() == "nothing")
            return nullptr;
        // A Character reward yields an item that cannot be given and so needs a fallback; the
        // other reward types yield one that can.
        return std::make_shared<GivenItem>(reward.displayName().value_or("?"), reward.count(),
                                           reward.rewardType() != ::RewardType::Character, _given);
    }

private:
    std::vector<Given>& _given;
};

// The strings are pasted in without escaping, so a name must not hold quotes or backslashes.
// std::to_string writes a double with six decimals, so a count of 10 becomes 10.000000 in the
// JSON.
std::string RewardJson(const std::string& name, double count, const std::string& type = "SoftCurrency") {
    return R"({"rewardType": ")" + type +
           R"(", "contentMode": "Permanent", "dataId": "x", "displayName": ")" + name + R"(", "count": )" +
           std::to_string(count) + R"(, "cardType": "None"})";
}

// The reward text goes between the brackets unchanged, so it may be one object or several joined
// by commas.
std::string Milestone(int32_t points, const std::string& reward) {
    return R"({"requiredPoints": )" + std::to_string(points) + R"(, "rewards": [)" + reward + "]}";
}

// The points are the step from one milestone to the next, not a running total: {100, 100} is
// reached at 100 and 200 points. An empty list gives an empty track.
std::string Tracks(const std::vector<int32_t>& free, const std::vector<int32_t>& paid) {
    std::string text = R"({"Free": [)";
    for (size_t i = 0; i < free.size(); ++i)
        text += (i ? "," : "") + Milestone(free[i], RewardJson("free" + std::to_string(i), 10));
    text += R"(], "Paid": [)";
    for (size_t i = 0; i < paid.size(); ++i)
        text += (i ? "," : "") + Milestone(paid[i], RewardJson("paid" + std::to_string(i), 20));
    return text + "]}";
}

struct Game {
    Game() {
        SeasonPassSources& sources = SeasonPassSources::Get();
        // Assigning a default object first clears every source, so nothing set by an earlier test
        // remains.
        sources = SeasonPassSources();
        // This lambda and those below capture the Game, which is why the destructor has to take
        // them out of the globals again.
        sources.seasonPassStatus = [this] { return repo; };
        sources.safeNow = [this] { return now; };
        SeasonPassRewardSources::Get() = SeasonPassRewardSources();
        SeasonPassRewardSources::Get().makeGenerator = [this] { return std::make_unique<Generator>(given); };
    }
    ~Game() {
        // The controller goes first, while the sources still lead to a living repo. Left to the
        // member's own destruction, it would be torn down after the sources had been reset.
        controller.reset();
        SeasonPassSources::Get() = SeasonPassSources();
        SeasonPassRewardSources::Get() = SeasonPassRewardSources();
    }

    void Start(const std::string& document) {
        SeasonPassController::Hooks hooks;
        // Every goal is built as a FakeGoal, which is what makes the cast in Active valid.
        hooks.makeGoal = [this](const GoalDataPtr& data) {
            auto goal = std::make_shared<FakeGoal>(data, repo);
            made.push_back(goal);
            return goal;
        };
        // A fixed three days left keeps the season running, whatever the test clock says.
        hooks.timeLeftInSeason = [] {
            return std::optional<Engine::TimeSpan>(Engine::TimeSpan::FromDays(3));
        };
        hooks.saveData = [this] { saves++; };
        controller = std::make_unique<SeasonPassController>(std::move(hooks));
        auto task = controller->Initialize(Settings(document));
        // Initialisation is a task; one frame is enough for it to finish, and the checks below
        // hold it to that.
        driver.Step(1);
        ASSERT_TRUE(task.IsCompletedSuccessfully());
        ASSERT_TRUE(controller->IsInitialized());
    }
    // Searches only the goals now active in the lanes and returns null if the id is not among
    // them.
    std::shared_ptr<FakeGoal> Active(const std::string& id) const {
        for (const LaneGoal& pair : controller->GetActiveGoals())
            if (*pair.second->GoalData()->Id() == id)
                return std::static_pointer_cast<FakeGoal>(pair.second);
        return nullptr;
    }
    MilestoneRewardPtr Reward(RewardSettingType track, size_t index) const {
        return controller->Settings()->TrackRewards(track).at(index);
    }

    Engine::Testing::FrameDriver driver;
    std::shared_ptr<Repo> repo = std::make_shared<Repo>();
    // A fixed clock keeps the daily reset times independent of the day on which the tests run.
    Engine::DateTime now = Engine::DateTime(2027, 1, 3, 12, 0, 0, Engine::DateTimeKind::Utc);
    std::vector<Given> given;
    std::vector<std::shared_ptr<FakeGoal>> made;
    int saves = 0;
    std::unique_ptr<SeasonPassController> controller;
};

TEST(SeasonPassController, EarnedFlagsFollowThePointsTheMilestonesAndThePremiumFlag) {
    // (Free requirements, Paid requirements, points, premium, earned Free, earned Paid)
    using Flags = std::vector<bool>;
    // Requirements add up along a track. {100, 0, 200} is reached at 100, 100 and 300 points, so
    // 250 points earn the first two and not the third. Without premium the Paid flags stay false
    // however many points there are.
    const std::vector<std::tuple<std::vector<int32_t>, std::vector<int32_t>, int32_t, bool, Flags, Flags>>
        cases = {
            {{100, 100, 100}, {100, 100, 100}, 0, false, {false, false, false}, {false, false, false}},
            {{100, 100, 100}, {100, 100, 100}, 150, false, {true, false, false}, {false, false, false}},
            {{100, 100, 100}, {100, 100, 100}, 150, true, {true, false, false}, {true, false, false}},
            {{100, 100, 100}, {100, 100, 100}, 300, true, {true, true, true}, {true, true, true}},
            {{100, 0, 200}, {100, 0, 200}, 250, true, {true, true, false}, {true, true, false}},
            // A Paid track one shorter: the last milestone has no Paid reward at all.
            {{100, 100}, {100}, 500, true, {true, true}, {true}},
            {{100, 100}, {}, 500, true, {true, true}, {}},
        };
    for (const auto& [free, paid, points, premium, earnedFree, earnedPaid] : cases) {
        SCOPED_TRACE(std::to_string(points) + (premium ? " premium" : "") + " paid " +
                     std::to_string(paid.size()));
        Game game;
        game.repo->SetChallengePoints(points);
        game.repo->SetHasPremium(premium);
        game.Start(Document("", Tracks(free, paid)));
        // The loops run over the expected flags, so a Paid track shorter than the Free one is
        // checked only as far as it goes.
        for (size_t i = 0; i < earnedFree.size(); ++i)
            EXPECT_EQ(game.repo->HasEarnedReward("Free_" + std::to_string(i)), earnedFree[i]) << i;
        for (size_t i = 0; i < earnedPaid.size(); ++i)
            EXPECT_EQ(game.repo->HasEarnedReward("Paid_" + std::to_string(i)), earnedPaid[i]) << i;
    }
}

TEST(SeasonPassController, BuyingPremiumLaterEarnsThePaidRewardsOfReachedMilestones) {
    Game game;
    game.repo->SetChallengePoints(150);
    game.Start(Document("", Tracks({100, 100}, {100, 100})));
    EXPECT_FALSE(game.repo->HasEarnedReward("Paid_0"));
    // The purchase has to work out the earned rewards again: 150 points have reached the first
    // milestone at 100 but not the second at 200.
    game.controller->ClaimPremiumPass();
    EXPECT_TRUE(game.repo->hasPremium());
    EXPECT_TRUE(game.repo->HasEarnedReward("Paid_0"));
    EXPECT_FALSE(game.repo->HasEarnedReward("Paid_1"));
    // Points raise the flags too.
    AddSeasonPassPoints(50);
    // 150 + 50 = 200, exactly the second milestone's total, so meeting the requirement is enough;
    // it need not be exceeded.
    EXPECT_TRUE(game.repo->HasEarnedReward("Free_1"));
    EXPECT_TRUE(game.repo->HasEarnedReward("Paid_1"));
}

TEST(SeasonPassController, AMilestoneRewardIsGivenOnceAndOnlyWhenEarned) {
    Game game;
    game.repo->SetChallengePoints(100);
    game.Start(Document("", Tracks({100, 100}, {100, 100})));
    Engine::Testing::LogCapture log;
    // Free_1 needs 200 points and there are 100. The claim is refused with a warning, and nothing
    // is given.
    game.controller->ClaimReward(game.Reward(RewardSettingType::Free, 1), 2);
    EXPECT_TRUE(game.given.empty());
    EXPECT_TRUE(log.Contains(LogType::Warning, "Free_1 is not earned"));

    game.controller->ClaimReward(game.Reward(RewardSettingType::Free, 0), 1);
    // The repeated claim must leave no trace but its warning: one item given and, below, a single
    // save.
    game.controller->ClaimReward(game.Reward(RewardSettingType::Free, 0), 1);
    ASSERT_EQ(game.given.size(), 1u);
    EXPECT_EQ(game.given[0].what, "free0");
    EXPECT_EQ(game.given[0].subSource, "Free_0");
    EXPECT_TRUE(game.repo->HasClaimedReward("Free_0"));
    // The claim also records whether the fallback was given; here the reward's own item was.
    EXPECT_FALSE(game.repo->HasClaimedFallback("Free_0"));
    EXPECT_EQ(game.saves, 1);
    EXPECT_TRUE(log.Contains(LogType::Warning, "Reward Free_0 has already been claimed!"));
    // A Paid reward needs premium.
    game.controller->ClaimReward(game.Reward(RewardSettingType::Paid, 0), 1);
    EXPECT_EQ(game.given.size(), 1u);
}

TEST(SeasonPassController, ARewardThatNeedsAFallbackWithoutOneStaysUnclaimed) {
    const std::string tracks =
        R"({"Free": [)" + Milestone(10, RewardJson("hero", 1, "Character")) + R"(], "Paid": []})";
    Game game;
    game.repo->SetChallengePoints(10);
    game.Start(Document("", tracks));
    Engine::Testing::LogCapture log;
    // The character item cannot be given and no fallback is set up yet. Marking the reward as
    // claimed here would lose it for the player, so it must stay unclaimed.
    game.controller->ClaimReward(game.Reward(RewardSettingType::Free, 0), 1);
    EXPECT_TRUE(game.given.empty());
    EXPECT_FALSE(game.repo->HasClaimedReward("Free_0"));
    EXPECT_TRUE(log.Contains(LogType::Error, "Free_0 has no item"));

    // With the track's fallback configured, the fallback is given and marked.
    SeasonPassRewardSources::Get().fallbackItem = [&](RewardSettingType,
                                                      const std::shared_ptr<CrateItemDataBase>&) {
        return std::make_shared<GivenItem>("hero cards", 5, true, game.given);
    };
    // The failed attempt left nothing behind, so the same call succeeds once there is a fallback.
    game.controller->ClaimReward(game.Reward(RewardSettingType::Free, 0), 1);
    ASSERT_EQ(game.given.size(), 1u);
    EXPECT_EQ(game.given[0].what, "hero cards");
    EXPECT_TRUE(game.repo->HasClaimedFallback("Free_0"));
    // Shown again, the claimed reward is the fallback it was.
    EXPECT_EQ(game.controller->GetCrateItem(*game.Reward(RewardSettingType::Free, 0)).item->GetRewardName(),
              "hero cards");
}

TEST(SeasonPassController, AGoalIsCreditedOnceAndAGoalWithoutItemsStaysWaiting) {
    std::string document = Document();
    const std::string lane = Goal("d1a") + "," + Goal("d1b");
    // Relies on the default document holding d1a and d1b next to each other in exactly this text.
    // If it does not, find returns npos and replace throws, so the test cannot go on with an
    // unchanged document.
    document.replace(document.find(lane), lane.size(),
                     Goal("d1a", "[" + RewardJson("points", 10) + "]") + "," +
                         Goal("d1b", "[" + RewardJson("points", 10) + "," + RewardJson("nothing", 1) + "]"));
    Game game;
    game.Start(document);
    game.Active("d1a")->Complete();
    game.Active("d1b")->Complete();
    ASSERT_EQ(game.controller->GetTotalUnclaimedTasksNumber(), 2);

    game.controller->ClaimGoal(game.Active("d1a"));
    // Claiming the goal again must add nothing, so the list below still has one entry.
    game.controller->ClaimGoal(game.Active("d1a"));
    ASSERT_EQ(game.given.size(), 1u);
    EXPECT_EQ(game.given[0].subSource, "d1a");
    EXPECT_EQ(game.repo->GetGoalState("d1a"), ChallengeGoalState::Claimed);

    Engine::Testing::LogCapture log;
    game.controller->ClaimGoal(game.Active("d1b"));
    // One of d1b's two rewards has an item and the other has none. The count staying at 1 shows
    // that the good half is not given either, so a later claim cannot pay it twice.
    EXPECT_EQ(game.given.size(), 1u);
    EXPECT_TRUE(log.Contains(LogType::Error, "Goal could not be claimed. d1b"));
    // Two goals were waiting and d1a was credited; d1b still counts as waiting.
    EXPECT_EQ(game.controller->GetTotalUnclaimedTasksNumber(), 1);
    EXPECT_EQ(game.repo->GetGoalState("d1b"), ChallengeGoalState::Completed);
}

TEST(SeasonPassController, ClaimingTheFinishedTasksCreditsEachWaitingGoalAndEachDefaultCompletion) {
    const std::string withReward = Document();
    Game game;
    game.Start(withReward);
    game.Active("d1a")->Complete();
    game.Active("q1")->Complete();
    const auto defaultGoal = game.Active("def");
    // The default goal can be completed repeatedly, and each completion is owed its own credit.
    for (int i = 0; i < 3; ++i)
        defaultGoal->Complete();
    int claimed = 0;
    auto counting = SeasonPassEvents::OnGoalClaimed().Subscribe([&](const ChallengeGoalPtr&) { claimed++; });
    game.controller->ClaimFinishedTasks();
    // Two goals (d1a and q1) plus three default completions make five claims, and each claim saves
    // once.
    EXPECT_EQ(claimed, 5);
    EXPECT_EQ(game.controller->GetTotalUnclaimedTasksNumber(), 0);
    EXPECT_EQ(game.repo->completedDefaultGoalsCounter(), 0);
    EXPECT_EQ(game.saves, 5);
}

TEST(SeasonPassController, PointsNeverFallBelowZeroAndTheChangeIsAnnounced) {
    Game game;
    game.repo->SetChallengePoints(30);
    std::vector<std::pair<int32_t, int32_t>> changes;
    auto listening = SeasonPassEvents::OnPointsChanged().Subscribe(
        [&](int32_t now, int32_t old) { changes.emplace_back(now, old); });
    // No controller is started here: the points reach the repo through the installed sources. 30 -
    // 50 is held at 0, and adding 5 at the int32_t maximum stays there instead of overflowing.
    // That last call is still announced, with equal new and old values.
    AddSeasonPassPoints(-50);
    AddSeasonPassPoints(std::numeric_limits<int32_t>::max());
    AddSeasonPassPoints(5);
    EXPECT_EQ(changes, (std::vector<std::pair<int32_t, int32_t>>{
                           {0, 30},
                           {std::numeric_limits<int32_t>::max(), 0},
                           {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()}}));
    // The points item gives its whole quantity.
    Crates::SeasonPassPointCrateItemData item(40.9);
    game.repo->SetChallengePoints(2);
    item.RewardPlayer(item.GetRewardItemQuantity(), "", "", "", "", 0, UserDataContent::None);
    // 2 + 40 = 42: the fraction of 40.9 is cut off, not rounded up to 41.
    EXPECT_EQ(game.repo->challengePoints(), 42);
}

TEST(SeasonPassController, AnIntroductionThatCannotPlayLeavesThePassReachable) {
    Game game;
    int started = 0;
    // Subscribes before Start, because the event is raised while the controller initializes and
    // would otherwise be missed.
    auto listening = SeasonPassEvents::OnFtueStarted().Subscribe([&] { started++; });
    game.Start(Document());
    // No introduction in this build: the map button may show the pass at once.
    EXPECT_EQ(game.controller->FtueStatus(), SeasonPassFtueStatus::SHOWN);
    EXPECT_EQ(started, 1);
    // The status counts as shown so that the pass can be reached, but the saved flag stays false
    // because the player has not seen the introduction.
    EXPECT_FALSE(game.repo->hasSeenSeasonPassFTUE());
}

TEST(SeasonPassController, AStartKeepsAFutureDailyResetAndDisposeLeavesANewController) {
    Game game;
    // 90 minutes ahead of the test clock, so the reset is not due and starting must keep both this
    // time and the lane index.
    const Engine::DateTime later = game.now.AddMinutes(90);
    game.repo->SetResetDailyGoalsTime(later);
    game.repo->SetCurrentDailyGoalLaneIndex(1);
    game.Start(Document());
    EXPECT_EQ(game.repo->resetDailyGoalsTime(), later);
    EXPECT_EQ(game.repo->currentDailyGoalLaneIndex(), 1);
    // Dispose returns the controller to its state before Initialize. The goals manager is null
    // from then on, so it must not be used without a check.
    game.controller->Dispose();
    EXPECT_FALSE(game.controller->IsInitialized());
    EXPECT_EQ(game.controller->GoalsManager(), nullptr);
    EXPECT_EQ(game.controller->FtueStatus(), SeasonPassFtueStatus::NOT_SHOWN);
    EXPECT_FALSE(game.controller->ForcedRewardsClaimedFromTheDialog());
}

}  // namespace

}  // namespace season_pass_controller_test
