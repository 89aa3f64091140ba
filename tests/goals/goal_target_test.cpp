/*
 * Checks how a GoalTargetData decides what it asks for, how far the player is, whether it can be
 * claimed and which text describes it. A fake player serves both as the view of balances and
 * businesses and as the reader of the goal's track, so a test sets plain fields and the goal reads
 * them back. A table with one row for each kind is run once short of the target and once at or
 * past it. Separate tests cover what the table leaves out: several fields set at once, credit, a
 * goal without a track, broken amounts and a business the player lacks.
 */
#include "goals/records/GoalTargetData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "economy/records/BusinessData.h"
#include "economy/records/CharacterData.h"
#include "economy/records/EconomyEquation.h"
#include "engine/testing/LogCapture.h"
#include "player/records/CratesOpened.h"
#include "player/records/GoalState.h"
#include "support/LoadedReference.h"

namespace goal_target_test {

namespace {

using Testing::LoadedReference;

// The player a goal reads: balances, businesses and levels set by the test,
// and one track (the goal under test is held by it unless `untracked`).
class FakePlayer : public GoalPlayerView, public GoalTrackReader {
public:
    // One object plays both roles: the view's tracks pointer leads back to this object, so a goal
    // that asks for its track or its completion ends up in the two methods below.
    FakePlayer() { tracks = this; }
    std::shared_ptr<GoalState> TrackOf(const GoalTargetData&) const override {
        // Null means that no track holds the goal. The state object stays filled, so a test can
        // show that its counters are then not read.
        return untracked ? nullptr : state;
    }
    bool IsGoalComplete(const GoalTargetData&) const override { return complete; }
    double CashBalance() const override { return cash; }
    std::vector<BusinessState> Businesses() const override { return businesses; }
    int32_t CharacterLevel(const AbstractCharacterData& c) const override {
        // Levels are keyed by the character's address, so a goal must refer to the very object the
        // test used. A character without an entry has level 0.
        return levels.count(&c) ? levels.at(&c) : 0;
    }
    std::vector<int32_t> OwnedLevels(bool repeaters) const override {
        // The flag picks one of two separate lists, which lets a row fail if a goal counts
        // characters where it should count repeaters.
        return repeaters ? repeaterLevels : characterLevels;
    }
    double TotalCustomers() const override { return customers; }
    // Leaves both placeholders in the text, so an expected string shows which of them the goal
    // filled. "goalCashRequired|500|{1}" means the first was replaced and no second value was
    // given.
    std::string Text(const std::string& key) const override { return key + "|{0}|{1}"; }
    std::string BusinessName(const AbstractBusinessData&) const override { return "Bakery"; }
    std::string CharacterName(const AbstractCharacterData&) const override { return "Baker"; }
    std::string CurrencyName(UserDataCurrency) const override { return "Ale"; }

    std::shared_ptr<GoalState> state = std::make_shared<GoalState>();
    bool untracked = false;
    bool complete = false;
    double cash = 0;
    std::vector<BusinessState> businesses;
    std::map<const AbstractCharacterData*, int32_t> levels;
    std::vector<int32_t> characterLevels, repeaterLevels;
    double customers = 0;
};

struct Fixture {
    std::shared_ptr<BusinessData> bakery = std::make_shared<BusinessData>();
    std::shared_ptr<CharacterData> baker = std::make_shared<CharacterData>();
    FakePlayer player;
    // Needed for the reward formulas, which are given as text; the requirement fields are plain
    // numbers.
    Fixture() { InstallEconomyEquationCompiler(); }
    GoalTargetData::BusinessRef Bakery() { return LoadedReference<GoalTargetData::BusinessRef>(bakery); }
    // The baker is a CharacterData but the reference is to the abstract type, so that type is
    // named explicitly.
    GoalTargetData::CharacterRef Baker() {
        return LoadedReference<GoalTargetData::CharacterRef, AbstractCharacterData>(baker);
    }
};

// One row per requirement kind: the goal's fields, the player's progress
// below and at the target, the kind, the amounts and the text.
struct Row {
    const char* name;
    GoalRequirement kind;
    std::function<void(GoalTargetData&, Fixture&)> design;
    // Called with false it leaves the player short of the target, with true it brings them to it
    // or beyond.
    std::function<void(Fixture&, bool reached)> progress;
    double required;
    // Kept apart from the target because progress is not capped: the liquor row asks for 30 and
    // reports 31, the customer row asks for 50 and reports 60.
    double reachedAmount;
    std::string text;
};

std::vector<Row> Rows() {
    using R = GoalRequirement;
    // Makes the bakery the player's only business, replacing what was there. It is captured by
    // copy in the rows, since they are called after Rows has returned and its locals are gone.
    const auto built = [](Fixture& f, int32_t level, int32_t upgrade, int32_t collects, bool autoCollect) {
        f.player.businesses = {{f.bakery.get(), true, true, autoCollect, level, upgrade, collects}};
    };
    return {
        {"hold cash", R::HoldCash, [](auto& g, auto&) { g._cashRequired = 500; },
         [](auto& f, bool r) { f.player.cash = r ? 500 : 499; }, 500, 500, "goalCashRequired|500|{1}"},
        {"earn cash", R::EarnCash, [](auto& g, auto&) { g._cashCollectRequired = 100; },
         [](auto& f, bool r) { f.player.state->SetCashCollected(r ? 100 : 10); }, 100, 100,
         "goalCashCollectRequired|{0}|{1}"},
        {"earn liquor", R::EarnLiquor, [](auto& g, auto&) { g._liquorCollectRequired = 30; },
         [](auto& f, bool r) { f.player.state->SetLiquorCollected(r ? 31 : 29); }, 30, 31,
         "goalLiquorCollectRequired|Ale|{1}"},
        {"spend liquor", R::SpendLiquor, [](auto& g, auto&) { g._spendLiquorRequired = 5; },
         [](auto& f, bool r) { f.player.state->SetLiquorSpent(r ? 5 : 0); }, 5, 5,
         "goalSpendLiquorRequired|5|Ale"},
        {"spend zoltcoins", R::SpendZoltCoins, [](auto& g, auto&) { g._spendZoltCoinsRequired = 2; },
         [](auto& f, bool r) { f.player.state->SetZoltCoinsSpent(r ? 2 : 1); }, 2, 2,
         "goalSpendZoltCoinsRequired|2|{1}"},
        {"collect cards", R::CollectCards, [](auto& g, auto&) { g._cardsCollectRequired = 4; },
         [](auto& f, bool r) { f.player.state->SetCardsCollected(r ? 4 : 3); }, 4, 4,
         "goalCardsCollectRequired|{0}|{1}"},
        {"repeater collections", R::CollectFromRepeaters,
         [](auto& g, auto&) { g._repeatersCollectionRequired = 3; },
         [](auto& f, bool r) { f.player.state->SetRepeatersCollected(r ? 3 : 2); }, 3, 3,
         "goalRepeatersCollectionRequired|{0}|{1}"},
        {"business level", R::BusinessLevel,
         [](auto& g, auto& f) {
             // The reference makes this a goal about one business. The level field alone does not
             // settle the kind, as the next row uses the same field for a count of businesses.
             g._businessDataForLevelGoalAssetReference = f.Bakery();
             g._businessLevelToReach = 10;
         },
         [built](auto& f, bool r) { built(f, r ? 10 : 9, 0, 0, false); }, 10, 10,
         "goalBusinessLevelRequired|Bakery|10"},
        {"businesses at a level", R::BusinessesAtLevel,
         [](auto& g, auto&) {
             // Here the target is the count, 1, and the level 25 is only the bar a business must
             // pass to be counted. At level 24 the count is 0. The text still names the level
             // first: 25, then 1.
             g._numberOfBusinessLevelToReach = 1;
             g._businessLevelToReach = 25;
         },
         [built](auto& f, bool r) { built(f, r ? 25 : 24, 0, 0, false); }, 1, 1,
         "goalNumberOfBusinessLevelRequired|25|1"},
        {"business upgrades", R::BusinessUpgrades,
         [](auto& g, auto&) { g._numberOfBusinessUpgradesRequired = 2; },
         [](auto& f, bool r) { f.player.state->SetBusinessUpgradesCompleted(r ? 2 : 1); }, 2, 2,
         "goalNumberOfBusinessUpgradesRequired|{0}|{1}"},
        {"character level", R::CharacterLevel,
         [](auto& g, auto& f) {
             g._characterToUpgradeAssetReference = f.Baker();
             g._characterCardLevelToReach = 3;
         },
         [](auto& f, bool r) { f.player.levels[f.baker.get()] = r ? 3 : 2; }, 3, 3,
         "goalCharacterToUpgrade|Baker|3"},
        {"characters at a level", R::CharactersAtLevel,
         [](auto& g, auto&) {
             g._numberOFCharactersToUpgrade = 2;
             g._characterCardLevelToReach = 4;
         },
         [](auto& f, bool r) {
             // Both levels are compared with 4: {4, 5} counts two characters and meets the target,
             // {4, 3} counts one. A level equal to the bar counts.
             f.player.characterLevels = {4, r ? 5 : 3};
         },
         2, 2, "goalNumberOfCharactersToUpgrade|2|4"},
        {"repeaters at a level", R::RepeatersAtLevel,
         [](auto& g, auto&) {
             g._numberOFRepeatersToUpgrade = 1;
             g._repeaterCardLevelToReach = 2;
         },
         [](auto& f, bool r) { f.player.repeaterLevels = {r ? 2 : 1}; }, 1, 1,
         "goalNumberOfRepeatersToUpgrade|1|2"},
        {"business card level", R::BusinessCardLevel,
         [](auto& g, auto& f) {
             // Progress is read from the business's upgrade value, not its level. The level stays
             // at 1 in both runs, so reading the wrong one would miss the target of 2.
             g._businessToUpgradeAssetReference = f.Bakery();
             g._businessCardLevelToReach = 2;
         },
         [built](auto& f, bool r) { built(f, 1, r ? 2 : 1, 0, false); }, 2, 2,
         "goalBusinessToUpgrade|Bakery|2"},
        {"character upgrades", R::CharacterUpgrades,
         [](auto& g, auto&) { g._numberOfCharacterUpgradesRequired = 3; },
         [](auto& f, bool r) { f.player.state->SetCharacterUpgradesCompleted(r ? 3 : 0); }, 3, 3,
         "goalNumberOfCharacterUpgradesRequired|{0}|{1}"},
        {"repeater upgrades", R::RepeaterUpgrades,
         [](auto& g, auto&) { g._numberOfRepeaterUpgradesRequired = 1; },
         [](auto& f, bool r) { f.player.state->SetRepeaterUpgradesCompleted(r ? 1 : 0); }, 1, 1,
         "goalNumberOfRepeaterUpgradesRequired|{0}|{1}"},
        {"buy automatic collection", R::BuyAutoCollect,
         [](auto& g, auto& f) { g._businessToPurchaseAutoCollectAssetReference = f.Bakery(); },
         [built](auto& f, bool r) { built(f, 1, 0, 0, r); }, 1, 1,
         "goalBusinessToPurchaseAutoCollect|Bakery|{1}"},
        {"total customers", R::TotalCustomers, [](auto& g, auto&) { g._totalCustomersRequired = 50; },
         [](auto& f, bool r) { f.player.customers = r ? 60 : 49; }, 50, 60,
         "goalTotalCustomersRequired|50|{1}"},
        {"buy customers", R::BuyCustomers, [](auto& g, auto&) { g._customersToPurchase = 5; },
         [](auto& f, bool r) { f.player.state->SetCustomersPurchased(r ? 5 : 4); }, 5, 5,
         "goalCustomersToPurchase|5|{1}"},
        {"collect from a business", R::CollectFromBusiness,
         [](auto& g, auto& f) {
             g._businessToCollectAssetReference = f.Bakery();
             g._numberOfCollect = 6;
         },
         [built](auto& f, bool r) { built(f, 1, 0, r ? 6 : 5, false); }, 6, 6,
         "goalBusinessToCollectFrom|Bakery|{1}"},
        {"own a business", R::OwnBusiness,
         [](auto& g, auto& f) { g._businessToOwnAssetReference = f.Bakery(); },
         [built](auto& f, bool r) {
             // Owning is shown by the business being in the player's list, so the short run
             // empties the list instead of lowering a value.
             if (r)
                 built(f, 1, 0, 0, false);
             else
                 f.player.businesses.clear();
         },
         1, 1, "goalBusinessToOwn|Bakery|{1}"},
        {"open crates", R::OpenCrates,
         [](auto& g, auto&) {
             // The crate type must match as well as the number, and it also selects the text:
             // GoalGold leads to the key "goalHighCratesToOpen".
             g._crateTypeToOpen = CrateType::GoalGold;
             g._numberOfCratesToOpen = 2;
         },
         [](auto& f, bool r) { f.player.state->cratesOpened()->AddCrate(CrateType::GoalGold, r ? 2 : 1); }, 2,
         2, "goalHighCratesToOpen|{0}|{1}"},
        {"complete trades", R::CompleteTrades, [](auto& g, auto&) { g._numberOfTradesRequired = 3; },
         [](auto& f, bool r) { f.player.state->SetTradesCompleted(r ? 3 : 2); }, 3, 3,
         "goalNumberOfTradesRequired|3|{1}"},
    };
}

// Each row runs twice and checks five answers: kind, target, progress, claimability and text. The
// text has to be the same in both runs, so it may depend on the design but not on progress.
TEST(GoalTarget, EachKindReadsItsProgressClaimsAtItsTargetAndNamesItsText) {
    for (const Row& row : Rows()) {
        for (bool reached : {false, true}) {
            // Built anew for each run, because some progress adds up: crates opened in the short
            // run would otherwise count towards the reached one.
            Fixture f;
            GoalTargetData goal;
            goal.name = row.name;
            row.design(goal, f);
            row.progress(f, reached);
            EXPECT_EQ(goal.Requirement(f.player), row.kind) << row.name;
            // Starts below any real progress, so in the reached run a value that was never written
            // shows up as a mismatch.
            double current = -1;
            EXPECT_EQ(goal.GetRequiredAmount(f.player, current), row.required) << row.name;
            if (reached)
                EXPECT_EQ(current, row.reachedAmount) << row.name;
            else
                EXPECT_LT(current, row.required) << row.name;
            EXPECT_EQ(goal.CanClaimGoal(f.player), reached) << row.name << (reached ? " reached" : " short");
            EXPECT_EQ(goal.GetRequirementText(f.player), row.text) << row.name;
        }
    }
}

// Cash comes before trades in the order of fields. The trades are done, 5 of 1, but the goal is
// judged by its cash alone, 0 of 100, and stays closed. Fields are not combined, neither as
// alternatives nor as a sum.
TEST(GoalTarget, TheFirstSetFieldDecidesAndAGoalWithNoneIsNeverClaimable) {
    Fixture f;
    GoalTargetData goal;
    goal._cashRequired = 100;
    goal._numberOfTradesRequired = 1;
    f.player.state->SetTradesCompleted(5);
    EXPECT_EQ(goal.Requirement(f.player), GoalRequirement::HoldCash);
    EXPECT_FALSE(goal.CanClaimGoal(f.player));

    // With no field set, progress and target are both 0. Comparing the two would call the goal
    // reached, so the refusal has to come from the missing requirement.
    GoalTargetData empty;
    double current = -1;
    EXPECT_EQ(empty.GetRequiredAmount(f.player, current), 0);
    EXPECT_EQ(current, 0);
    EXPECT_FALSE(empty.CanClaimGoal(f.player));
    EXPECT_EQ(empty.GetRequirementText(f.player), "");
}

TEST(GoalTarget, ACompletedGoalIsNotClaimableButACreditedOneIs) {
    Fixture f;
    GoalTargetData goal;
    goal._cashRequired = 10;
    f.player.cash = 100;
    // The balance of 100 is well above the 10 required, so only the completed mark can be what
    // blocks the claim.
    f.player.complete = true;
    EXPECT_FALSE(goal.CanClaimGoal(f.player));
    f.player.cash = 0;
    // The goal is still marked complete and the cash is now 0, yet the claim opens: credit on the
    // track outranks both the completed mark and the amount.
    f.player.state->CompleteViaCredit();
    EXPECT_TRUE(goal.CanClaimGoal(f.player));
}

// The target comes from the goal and is still reported as 10. The progress comes from the track,
// and without one it is 0 although the state object holds 50.
TEST(GoalTarget, AnUntrackedGoalReadsNoProgress) {
    Fixture f;
    GoalTargetData goal;
    goal._cashCollectRequired = 10;
    f.player.state->SetCashCollected(50);
    f.player.untracked = true;
    double current = -1;
    EXPECT_EQ(goal.GetRequiredAmount(f.player, current), 10);
    EXPECT_EQ(current, 0);
    EXPECT_FALSE(goal.CanClaimGoal(f.player));
}

TEST(GoalTarget, BrokenDesignAmountsCountAsNotSetAndRewardsNothing) {
    Fixture f;
    // Created before the broken values are read, so the errors they log land here and can be
    // counted at the end.
    Engine::Testing::LogCapture log;
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(), -5.0}) {
        GoalTargetData goal;
        goal._cashRequired = bad;
        goal._numberOfTradesRequired = 1;
        // Large enough to pass a target of -5 if it were compared. The goal must skip the broken
        // field and go on to the trades, where 0 of 1 keeps it closed.
        f.player.cash = 1e300;
        EXPECT_EQ(goal.Requirement(f.player), GoalRequirement::CompleteTrades) << bad;
        EXPECT_FALSE(goal.CanClaimGoal(f.player)) << bad;
    }
    // The first formula gives a negative number and the second has no finite result. Both must
    // come out as a reward of 0, so a claim neither takes money nor adds infinity to a balance.
    for (const char* formula : {"-10", "1/0"}) {
        GoalTargetData goal;
        goal._rewardCurrency = UserDataCurrency::Cash;
        goal._rewardAmount = EconomyEquationField("rewardAmount", formula);
        EXPECT_EQ(goal.RewardAmount(), 0) << formula;
    }
    EXPECT_GT(log.Count(Engine::LogType::Error), 0u);
}

// The goal refers to the bakery, but the player's list is empty. The target is then reported as 0,
// not the designed 1, so a bare comparison of progress with target could pass; the claim must be
// refused because the business is absent.
TEST(GoalTarget, ABusinessGoalWithoutTheBusinessIsNotClaimable) {
    Fixture f;
    GoalTargetData goal;
    goal._businessToUpgradeAssetReference = f.Bakery();
    goal._businessCardLevelToReach = 1;
    double current = -1;
    EXPECT_EQ(goal.GetRequiredAmount(f.player, current), 0);
    EXPECT_FALSE(goal.CanClaimGoal(f.player));
}

}  // namespace

}  // namespace goal_target_test
