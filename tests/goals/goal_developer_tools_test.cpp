/*
 * Runs the developer tools against a small in-memory game and checks which requirement they act
 * on, what they give and that a completed goal can be claimed. The tools change the game through a
 * set of action callbacks, while the goal service reads the same game through a player view, so an
 * effect of an action is visible to the goal at once. Currency, spending and crate actions also
 * count into the easy track's state, which exists only after a season's goals have been set and
 * updated. A log of what was given lets the tests compare rewards and their order.
 */
#include "goals/GoalDeveloperTools.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "economy/records/BusinessData.h"
#include "economy/records/CharacterData.h"
#include "economy/records/EconomyEquation.h"
#include "economy/records/RepeaterData.h"
#include "goals/GoalService.h"
#include "goals/ports/SeasonService.h"
#include "goals/records/FinaleBossData.h"
#include "goals/records/SeasonData.h"
#include "player/records/CratesOpened.h"
#include "player/records/UserProgressData.h"
#include "rewards/records/CrateData.h"
#include "support/FakeUserDataService.h"
#include "support/LoadedReference.h"

namespace goal_developer_tools_test {

namespace {

using Testing::LoadedReference;
using GoalRef = Moorfield::Services::AssetManagement::AssetReferenceGoalTargetData;
using Row = GoalDeveloperTools::Row;

class OneSeason final : public SeasonService {
public:
    // Returns the same season object on every call, so goals and a boss added to it later are seen
    // by the service and by the tools.
    std::shared_ptr<SeasonData> currentSeasonData() override { return season; }
    std::shared_ptr<SeasonData> season = std::make_shared<SeasonData>();
};

// A small game: balances, three businesses, a character and two repeaters,
// customers. The developer tools act on it through the actions below, as the
// boot's actions act on the real game; the goals read it through the view.
struct Game {
    // Read with operator[] throughout, so a currency never touched counts as 0 and gains an entry
    // on its first read.
    std::map<UserDataCurrency, double> balances;
    std::vector<std::shared_ptr<BusinessData>> businesses = {
        std::make_shared<BusinessData>(), std::make_shared<BusinessData>(), std::make_shared<BusinessData>()};
    // Keyed by the record's address, with the records kept alive by businesses. It starts empty: a
    // business has no state until State() is called for it, and the player view lists only those
    // with an entry.
    std::map<const AbstractBusinessData*, GoalPlayerView::BusinessState> states;
    std::shared_ptr<CharacterData> baker = std::make_shared<CharacterData>();
    std::shared_ptr<CharacterData> miller = std::make_shared<CharacterData>();
    std::shared_ptr<RepeaterData> cart = std::make_shared<RepeaterData>();
    std::shared_ptr<RepeaterData> barrow = std::make_shared<RepeaterData>();
    // A character that is missing here, or stored at level 0, is not owned. There is no separate
    // ownership flag to keep in step.
    std::map<const AbstractCharacterData*, int32_t> levels;
    double customers = 0;
    // Null until Fixture::Track has run, which is why the actions test it before counting. Rewards
    // can therefore be given in a test that tracks no goal.
    std::shared_ptr<GoalState> track;  // the goal's track (the records count into it)
    // A log of rewards and added currency in the order they happened. Spending, upgrades and
    // customers leave no entry.
    std::vector<std::string> given;
    int panelRefreshes = 0;
    int ascensions = 0;

    bool Owned(const AbstractCharacterData& c) const { return levels.count(&c) && levels.at(&c) > 0; }
    // Creates the entry on first use and sets its data pointer again on every call, so the view
    // never hands out a state without its business. The reference stays valid while other entries
    // are added, as std::map does not move its elements.
    GoalPlayerView::BusinessState& State(const AbstractBusinessData& b) {
        auto& state = states[&b];
        state.data = &b;
        return state;
    }

    GoalDeveloperTools::Actions MakeActions() {
        GoalDeveloperTools::Actions a;
        // Raises the balance and, for Cash and Liquor, the track's collected total as well. The
        // goals that ask for earned currency look at such totals, so changing the balance alone
        // would not complete them. ZoltCoins have no collected total here.
        a.addCurrency = [this](UserDataCurrency c, double amount) {
            balances[c] += amount;
            if (track && c == UserDataCurrency::Cash)
                track->SetCashCollected(track->cashCollected() + amount);
            if (track && c == UserDataCurrency::Liquor)
                track->SetLiquorCollected(track->liquorCollected() + amount);
            // The amount is cut to a whole number for the log: 15.0 is written as "ZoltCoins 15".
            given.push_back(std::string(CurrencyMemberName(c)) + " " + std::to_string(int64_t(amount)));
        };
        a.balance = [this](UserDataCurrency c) { return balances[c]; };
        // Refuses without changing anything when the balance is too small. With 0 Liquor and 25 to
        // spend, the caller has to add Liquor first; only a spend that succeeds moves the spent
        // total on the track.
        a.spendCurrency = [this](UserDataCurrency c, double amount) {
            if (balances[c] < amount)
                return false;
            balances[c] -= amount;
            if (track && c == UserDataCurrency::Liquor)
                track->SetLiquorSpent(track->liquorSpent() + amount);
            if (track && c == UserDataCurrency::ZoltCoins)
                track->SetZoltCoinsSpent(track->zoltCoinsSpent() + amount);
            return true;
        };
        a.refreshGoalPanel = [this] { ++panelRefreshes; };
        a.hasMapPanel = [](const AbstractBusinessData&) { return true; };
        // Buying lifts the level to at least 1 and keeps a higher one, so buying a business at
        // level 12 leaves it at 12.
        a.buyBusiness = [this](const AbstractBusinessData& b) {
            auto& s = State(b);
            s.built = s.purchased = true;
            s.level = std::max(s.level, 1);
            return true;
        };
        // Adds one level for each call and does not ask whether the business was bought. Reaching
        // a level therefore takes repeated calls, unlike upgradeCharacter, which is given the
        // target.
        a.upgradeBusinessLevel = [this](const AbstractBusinessData& b) {
            ++State(b).level;
            return true;
        };
        // The card level is counted apart from the business level, so raising one never satisfies
        // a goal on the other.
        a.upgradeBusinessCard = [this](const AbstractBusinessData& b) {
            ++State(b).upgradeLevel;
            return true;
        };
        // The level is a target and not a step: 4 takes a character from 1 to 4, while 2 leaves
        // one at 5 unchanged. An unowned character is refused, so this action cannot be used to
        // obtain one.
        a.upgradeCharacter = [this](const AbstractCharacterData& c, int32_t level) {
            if (!Owned(c))
                return false;
            levels[&c] = std::max(levels[&c], level);
            return true;
        };
        a.purchaseAutoCollect = [this](const AbstractBusinessData& b) {
            State(b).autoCollect = true;
            return true;
        };
        a.collectBusiness = [this](const AbstractBusinessData& b) {
            ++State(b).collects;
            return true;
        };
        // Sets the count directly, while collectBusiness adds one to the same field. Either way
        // the view reports it to the goal.
        a.setCollectCount = [this](const AbstractBusinessData& b, int32_t n) { State(b).collects = n; };
        a.addCustomers = [this](int32_t n) {
            customers += n;
            return true;
        };
        // Crates opened are recorded only on the track, so without a tracked goal this call has no
        // effect.
        a.addCrates = [this](CrateType type, int32_t n) {
            if (track)
                track->cratesOpened()->AddCrate(type, n);
        };
        // Lists all three businesses, bought or not. The range constructor turns the pointers to
        // the concrete type into pointers to the base type, sharing ownership.
        a.activeBusinesses = [this] {
            return std::vector<std::shared_ptr<AbstractBusinessData>>(businesses.begin(), businesses.end());
        };
        // The flag chooses between the two repeaters and the two characters, and the unowned ones
        // are left out. GameView::OwnedLevels makes the same split, so the tools and the goals
        // agree on who counts.
        a.ownedCharacters = [this](bool repeaters) {
            std::vector<std::shared_ptr<AbstractCharacterData>> owned;
            for (const std::shared_ptr<AbstractCharacterData>& c :
                 repeaters ? std::vector<std::shared_ptr<AbstractCharacterData>>{cart, barrow}
                           : std::vector<std::shared_ptr<AbstractCharacterData>>{baker, miller})
                if (Owned(*c))
                    owned.push_back(c);
            return owned;
        };
        // Makes the character owned by storing level 1, replacing any level it had. The key is the
        // raw address, so the caller's record must be one that stays alive.
        a.giveCharacter = [this](const std::shared_ptr<AbstractCharacterData>& c, const std::string& goal) {
            levels[c.get()] = 1;
            given.push_back("character for " + goal);
            return true;
        };
        a.giveCards = [this](const GoalTargetData& goal, double amount) {
            given.push_back("cards " + std::to_string(int64_t(amount)) + " for " + goal.name);
        };
        a.giveCrate = [this](const std::shared_ptr<CrateData>& crate, const std::string& source) {
            given.push_back("crate " + crate->name + " from " + source);
        };
        // Counts the call and changes nothing else, so the state from before an ascension can
        // still be checked after it.
        a.ascend = [this] {
            ++ascensions;
            return std::string("ascended");
        };
        return a;
    }
};

// Reads the game live and stores no copy of its own. A goal asked again right after an action
// therefore sees the new values, with no refresh between them.
class GameView final : public GoalPlayerView {
public:
    explicit GameView(Game& game) : _game(game) {}
    // The method is const, but the game is held by a non-const reference, so operator[] may still
    // add a 0 entry for Cash.
    double CashBalance() const override { return _game.balances[UserDataCurrency::Cash]; }
    // Returns copies of the states. A business without an entry is absent from the list, not
    // reported at level 0.
    std::vector<BusinessState> Businesses() const override {
        std::vector<BusinessState> all;
        for (const auto& [data, state] : _game.states)
            all.push_back(state);
        return all;
    }
    // Returns 0 for a character that is not owned, without adding it to the map.
    int32_t CharacterLevel(const AbstractCharacterData& c) const override {
        return _game.levels.count(&c) ? _game.levels.at(&c) : 0;
    }
    std::vector<int32_t> OwnedLevels(bool repeaters) const override {
        std::vector<int32_t> levels;
        for (const AbstractCharacterData* c :
             repeaters ? std::vector<const AbstractCharacterData*>{_game.cart.get(), _game.barrow.get()}
                       : std::vector<const AbstractCharacterData*>{_game.baker.get(), _game.miller.get()})
            if (_game.Owned(*c))
                levels.push_back(_game.levels.at(c));
        return levels;
    }
    double TotalCustomers() const override { return _game.customers; }
    std::string Text(const std::string& key) const override { return key; }
    std::string BusinessName(const AbstractBusinessData&) const override { return "a business"; }
    std::string CharacterName(const AbstractCharacterData&) const override { return "a character"; }
    std::string CurrencyName(UserDataCurrency) const override { return "a currency"; }

private:
    Game& _game;
};

// Builds a complete service and its tools for a single test. Callbacks hold pointers to this
// object and its game, so it must stay where it was constructed. Members are destroyed in reverse
// order, so the tools go before the service they refer to, and both go before the game.
struct Fixture {
    Game game;
    OneSeason seasons;
    std::shared_ptr<UserProgressData> progress = std::make_shared<UserProgressData>();
    Testing::FakeUserDataService wallet;
    std::unique_ptr<GoalService> service;
    std::unique_ptr<GoalDeveloperTools> tools;

    Fixture() {
        // Comes first, so it is installed before any test body builds an EconomyEquationField.
        InstallEconomyEquationCompiler();
        GoalService::Collaborators c;
        c.seasons = &seasons;
        c.progress = [this] { return progress; };
        c.player = std::make_shared<GameView>(game);
        // This wallet belongs to the service and is separate from game.balances. Currency added
        // through the actions shows up in the latter, which is what the tests check.
        c.wallet = &wallet;
        // Time stands still at 0, so no result depends on how long a test takes.
        c.realTime = [] { return 0.0; };
        service = std::make_unique<GoalService>(std::move(c));
        tools = std::make_unique<GoalDeveloperTools>(*service, seasons, game.MakeActions());
    }
    // One chain per track; the goal under test tracked on the easy one.
    void Track(const std::vector<std::shared_ptr<GoalTargetData>>& easy,
               const std::vector<std::shared_ptr<GoalTargetData>>& medium = {},
               const std::vector<std::shared_ptr<GoalTargetData>>& hard = {}) {
        const auto refs = [](const std::vector<std::shared_ptr<GoalTargetData>>& goals) {
            std::vector<GoalRef> made;
            for (const auto& goal : goals)
                made.push_back(LoadedReference<GoalRef>(goal, "Goals/" + goal->name));
            return made;
        };
        seasons.season->_easyGoalsAssetReference = refs(easy);
        seasons.season->_mediumGoalsAssetReference = refs(medium);
        seasons.season->_hardGoalsAssetReference = refs(hard);
        // One goal for each of the three tracks can then be open at the same time, which the
        // season test needs.
        seasons.season->_maxSimultaneousGoals = 3;
        // Runs after the lists and the limit are in place, since this is the call that picks the
        // goals up from the season.
        service->UpdateGoals(false);
        // Read after UpdateGoals, so the actions count into the state the service works with. Only
        // the easy track is followed: a goal on the medium or hard one would not see these
        // counters move.
        game.track = progress->easyGoalState();
    }
    // The index must be 0, 1 or 2; it is not checked. Returning the game's own record matters,
    // because states are found by address.
    GoalTargetData::BusinessRef Business(int i) {
        return LoadedReference<GoalTargetData::BusinessRef>(game.businesses[size_t(i)]);
    }
    GoalTargetData::CharacterRef Character(const std::shared_ptr<AbstractCharacterData>& c) {
        return LoadedReference<GoalTargetData::CharacterRef, AbstractCharacterData>(c);
    }
};

struct Case {
    const char* name;
    Row row;
    // Runs before the goal is tracked and puts the requirement on it.
    std::function<void(GoalTargetData&, Fixture&)> design;
    // Runs once the goal is tracked, so it can start the player partway to the requirement.
    std::function<void(Fixture&)> before;  // the player's state before the completion
};

std::vector<Case> Cases() {
    const auto none = [](Fixture&) {};
    // Puts all four at level 1, owned but below every level the cases ask for. The casts give the
    // list a single element type, as characters and repeaters are different classes.
    const auto ownAll = [](Fixture& f) {
        for (const AbstractCharacterData* c :
             {static_cast<const AbstractCharacterData*>(f.game.baker.get()),
              static_cast<const AbstractCharacterData*>(f.game.miller.get()),
              static_cast<const AbstractCharacterData*>(f.game.cart.get()),
              static_cast<const AbstractCharacterData*>(f.game.barrow.get())})
            f.game.levels[c] = 1;
    };
    // Where a starting state is given, it leaves a gap to close: 120 of 500 Cash, or 11 of 30
    // customers. Liquor is spent from an empty balance, so that case passes only if the missing
    // amount is supplied first.
    return {
        {"hold cash", Row::HoldCash, [](auto& g, auto&) { g._cashRequired = 500; },
         [](Fixture& f) { f.game.balances[UserDataCurrency::Cash] = 120; }},
        {"earn cash", Row::EarnCash, [](auto& g, auto&) { g._cashCollectRequired = 900; }, none},
        {"earn the dynamic cash", Row::EarnDynamicCash,
         [](auto& g, auto&) { g._dynamicCashCollectRequired = EconomyEquationField("dynamic", "300"); },
         none},
        {"earn liquor", Row::EarnLiquor, [](auto& g, auto&) { g._liquorCollectRequired = 40; }, none},
        {"spend liquor, from an empty balance", Row::SpendLiquor,
         [](auto& g, auto&) { g._spendLiquorRequired = 25; }, none},
        {"spend ZoltCoins", Row::SpendZoltCoins, [](auto& g, auto&) { g._spendZoltCoinsRequired = 3; },
         [](Fixture& f) { f.game.balances[UserDataCurrency::ZoltCoins] = 10; }},
        {"collect cards", Row::CollectCards, [](auto& g, auto&) { g._cardsCollectRequired = 12; }, none},
        {"collect from repeaters", Row::CollectFromRepeaters,
         [](auto& g, auto&) { g._repeatersCollectionRequired = 4; }, none},
        {"a business's level, not bought", Row::BusinessLevel,
         [](auto& g, auto& f) {
             // Business 1 has no state yet, so the completion starts from one that was never
             // bought. A purchase gives at least level 1, and the upgrade action then climbs by
             // one at a time.
             g._businessDataForLevelGoalAssetReference = f.Business(1);
             g._businessLevelToReach = 25;
         },
         none},
        {"businesses at a level", Row::BusinessesAtLevel,
         [](auto& g, auto&) {
             g._numberOfBusinessLevelToReach = 2;
             g._businessLevelToReach = 10;
         },
         [](Fixture& f) {
             // Replaces the whole entry, so its first value has to be the business's own address.
             // At 12 this one is already past the required 10, which leaves one more business to
             // raise to reach two.
             f.game.State(*f.game.businesses[2]) = {f.game.businesses[2].get(), true, true, false, 12};
         }},
        {"business upgrades", Row::BusinessUpgrades,
         [](auto& g, auto&) { g._numberOfBusinessUpgradesRequired = 5; }, none},
        {"a character's level", Row::CharacterLevel,
         [](auto& g, auto& f) {
             // The reference points at the game's own baker, because levels are stored by address.
             // ownAll is needed here: upgradeCharacter refuses someone who is not owned.
             g._characterToUpgradeAssetReference = f.Character(f.game.baker);
             g._characterCardLevelToReach = 4;
         },
         ownAll},
        {"a repeater's level", Row::RepeaterLevel,
         [](auto& g, auto& f) {
             g._repeaterToUpgradeAssetReference = f.Character(f.game.cart);
             g._repeaterCardLevelToReach = 3;
         },
         ownAll},
        {"characters at a level", Row::CharactersAtLevel,
         [](auto& g, auto&) {
             // The game has exactly two characters, so both must go from level 1 to 5; raising the
             // first alone would leave the goal open.
             g._numberOFCharactersToUpgrade = 2;
             g._characterCardLevelToReach = 5;
         },
         ownAll},
        {"repeaters at a level", Row::RepeatersAtLevel,
         [](auto& g, auto&) {
             g._numberOFRepeatersToUpgrade = 2;
             g._repeaterCardLevelToReach = 2;
         },
         ownAll},
        {"a business's card level", Row::BusinessCardLevel,
         [](auto& g, auto& f) {
             g._businessToUpgradeAssetReference = f.Business(0);
             g._businessCardLevelToReach = 3;
         },
         none},
        {"businesses at a card level", Row::BusinessesAtCardLevel,
         [](auto& g, auto&) {
             // Three is the number of businesses in the game, and none of them has a state at the
             // start, so all of them must be brought to card level 2.
             g._numberOFBusinessesToUpgrade = 3;
             g._businessCardLevelToReach = 2;
         },
         none},
        {"character upgrades", Row::CharacterUpgrades,
         [](auto& g, auto&) { g._numberOfCharacterUpgradesRequired = 2; }, none},
        {"repeater upgrades", Row::RepeaterUpgrades,
         [](auto& g, auto&) { g._numberOfRepeaterUpgradesRequired = 2; }, none},
        {"collect from a business", Row::CollectFromBusiness,
         [](auto& g, auto& f) {
             // The count belongs to a certain business, so six collections from another one would
             // not complete the goal.
             g._businessToCollectAssetReference = f.Business(2);
             g._numberOfCollect = 6;
         },
         none},
        {"own a business", Row::OwnBusiness,
         [](auto& g, auto& f) { g._businessToOwnAssetReference = f.Business(1); }, none},
        {"buy an automation", Row::BuyAutoCollect,
         [](auto& g, auto& f) { g._businessToPurchaseAutoCollectAssetReference = f.Business(0); }, none},
        {"buy customers", Row::BuyCustomers, [](auto& g, auto&) { g._customersToPurchase = 7; }, none},
        {"total customers", Row::TotalCustomers, [](auto& g, auto&) { g._totalCustomersRequired = 30; },
         [](Fixture& f) { f.game.customers = 11; }},
        {"open crates", Row::OpenCrates,
         [](auto& g, auto&) {
             // Type and number go together: the crates added must be of this type for the count of
             // 3 to be reached.
             g._crateTypeToOpen = CrateType::StoreSilver;
             g._numberOfCratesToOpen = 3;
         },
         none},
        {"complete trades", Row::CompleteTrades, [](auto& g, auto&) { g._numberOfTradesRequired = 2; }, none},
    };
}

// Every row of the table: the goal's one requirement picks its row, and the
// completion leaves the goal claimable, with no balance below zero.
TEST(GoalDeveloperTools, EachRequirementPicksItsRowAndTheCompletionMakesTheGoalClaimable) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        // A new game for every case, so balances and levels left by one completion cannot help the
        // next.
        Fixture f;
        auto goal = std::make_shared<GoalTargetData>();
        goal->name = "goal";
        c.design(*goal, f);
        f.Track({goal});
        // Fatal, since completing a goal that is not tracked does nothing and the later failures
        // would mislead.
        ASSERT_EQ(f.service->easyGoal(), goal);
        c.before(f);
        // Shows that the starting state does not satisfy the goal already; otherwise the check
        // after the completion would prove nothing.
        ASSERT_FALSE(goal->CanClaimGoal(f.service->player()));

        // Asked before the completion, while the requirement is still unmet.
        EXPECT_EQ(f.tools->SelectRow(*goal), c.row);
        const std::string said = f.tools->ForceCompleteCurrentGoal(goal);

        // The tool's own message is printed on failure, as it is the best hint to what the
        // completion did.
        EXPECT_TRUE(goal->CanClaimGoal(f.service->player())) << said;
        EXPECT_EQ(f.game.panelRefreshes, 1);
        // Catches a completion that spends more than it first added.
        for (const auto& [currency, balance] : f.game.balances)
            EXPECT_GE(balance, 0) << CurrencyMemberName(currency);
    }
}

TEST(GoalDeveloperTools, TopUpsAddOnlyWhatIsMissingAndNothingWhenNothingIs) {
    Fixture f;
    auto goal = std::make_shared<GoalTargetData>();
    goal->name = "hold";
    goal->_cashRequired = 500;
    f.Track({goal});
    // With 120 held and 500 required, the completion should add 380. Adding the full 500 would end
    // at 620 and fail the check.
    f.game.balances[UserDataCurrency::Cash] = 120;
    f.tools->ForceCompleteCurrentGoal(goal);
    EXPECT_DOUBLE_EQ(f.game.balances[UserDataCurrency::Cash], 500);

    // Met already: the cash row acts only when something is missing, and no
    // later row acts in its place.
    f.game.given.clear();
    // The log was cleared just before, so an entry found now can only come from this second
    // completion.
    f.tools->ForceCompleteCurrentGoal(goal);
    EXPECT_TRUE(f.game.given.empty());
    EXPECT_DOUBLE_EQ(f.game.balances[UserDataCurrency::Cash], 500);
}

TEST(GoalDeveloperTools, OneCharacterAtALevelFallsThroughToTheLaterRowsAndAnUntrackedGoalIsLeftAlone) {
    Fixture f;
    auto one = std::make_shared<GoalTargetData>();
    one->name = "one";
    // A count of 1 does not select the characters-at-a-level row, though a count of 2 does in the
    // table of cases. The trade requirement is there to show where the selection ends up.
    one->_numberOFCharactersToUpgrade = 1;
    one->_characterCardLevelToReach = 3;
    one->_numberOfTradesRequired = 1;
    auto elsewhere = std::make_shared<GoalTargetData>();
    elsewhere->name = "elsewhere";
    elsewhere->_cashRequired = 10;
    // Only the first goal is put in the season. The other is well formed, with 10 Cash required,
    // but no track holds it.
    f.Track({one});
    EXPECT_EQ(f.tools->SelectRow(*one), Row::CompleteTrades);

    const std::string said = f.tools->ForceCompleteCurrentGoal(elsewhere);
    EXPECT_NE(said.find("not a tracked, open goal"), std::string::npos);
    EXPECT_TRUE(f.game.given.empty());
    EXPECT_EQ(f.game.panelRefreshes, 0);
}

// Each reward kind given with no presentation.
TEST(GoalDeveloperTools, GiveAwardsForGoalGivesEachRewardKind) {
    Fixture f;
    auto character = std::make_shared<GoalTargetData>();
    character->name = "character";
    // The miller is not owned at this point, so the level of 1 checked at the end must come from
    // the reward.
    character->_rewardCharacterAssetReference = f.Character(f.game.miller);
    auto crate = std::make_shared<GoalTargetData>();
    crate->name = "crate";
    auto trunk = std::make_shared<CrateData>();
    trunk->name = "Trunk";
    crate->_rewardCrateAssetReference = LoadedReference<GoalTargetData::CrateRef>(trunk);
    auto currency = std::make_shared<GoalTargetData>();
    currency->name = "currency";
    currency->_rewardCurrency = UserDataCurrency::ZoltCoins;
    currency->_rewardAmount = EconomyEquationField("amount", "15");
    auto broken = std::make_shared<GoalTargetData>();
    broken->name = "broken";
    broken->_rewardCurrency = UserDataCurrency::Cash;
    // Evaluates to -40. The expected log has no Cash entry, so a negative reward is dropped and
    // not taken from the player.
    broken->_rewardAmount = EconomyEquationField("amount", "0 - 40");
    auto nothing = std::make_shared<GoalTargetData>();
    nothing->name = "nothing";

    for (const auto& goal : {character, crate, currency, broken, nothing})
        f.tools->GiveAwardsForGoal(goal);
    // A null goal is accepted and gives nothing.
    f.tools->GiveAwardsForGoal(nullptr);

    // Five goals and a null leave three entries, in the order given. The crate's source reads
    // "Developer", while the character's entry carries the goal's name.
    EXPECT_EQ(f.game.given, (std::vector<std::string>{"character for character", "crate Trunk from Developer",
                                                      "ZoltCoins 15"}));
    EXPECT_EQ(f.game.levels[f.game.miller.get()], 1);
}

TEST(GoalDeveloperTools, ForceCompleteCurrentSeasonGivesTheOpenGoalsAndTheLastBarsCrateThenAscends) {
    Fixture f;
    auto done = std::make_shared<GoalTargetData>();
    done->name = "done";
    done->_rewardCurrency = UserDataCurrency::Liquor;
    done->_rewardAmount = EconomyEquationField("amount", "5");
    auto open = std::make_shared<GoalTargetData>();
    open->name = "open";
    open->_rewardCurrency = UserDataCurrency::Cash;
    open->_rewardAmount = EconomyEquationField("amount", "70");
    auto hard = std::make_shared<GoalTargetData>();
    hard->name = "hard";
    hard->_rewardCurrency = UserDataCurrency::ZoltCoins;
    hard->_rewardAmount = EconomyEquationField("amount", "2");
    // One goal on each track, so the order of the rewards below shows the order in which the
    // tracks are handled.
    f.Track({done}, {open}, {hard});
    // Completes the easy goal beforehand. Its 5 Liquor must then be missing from the log, which
    // shows that a finished goal is not paid by the season's completion.
    f.tools->DebugIncrementGoal(done);
    EXPECT_TRUE(f.service->IsGoalCompleted(GoalType::Easy, 0));

    auto boss = std::make_shared<FinaleBossData>();
    // Three bars with different crates, so the log tells which were given: Gold, the last, is
    // expected, and Bronze and Silver are not.
    for (const char* name : {"Bronze", "Silver", "Gold"}) {
        FinaleBossData::RewardBar bar;
        auto crate = std::make_shared<CrateData>();
        crate->name = name;
        bar._rewardCrateAssetReference = LoadedReference<GoalTargetData::CrateRef>(crate);
        boss->_rewardBars.push_back(bar);
    }
    f.seasons.season->_finaleBossDataAssetReference =
        LoadedReference<Moorfield::Services::AssetManagement::AssetReferenceFinaleBossData>(boss,
                                                                                            "Bosses/Boss");

    f.tools->ForceCompleteCurrentSeason();

    // The exact comparison checks order as well as content: the medium goal, the hard goal, then
    // the boss's crate.
    EXPECT_EQ(f.game.given,
              (std::vector<std::string>{"Cash 70", "ZoltCoins 2", "crate Gold from Developer"}));
    EXPECT_EQ(f.game.ascensions, 1);
}

}  // namespace

}  // namespace goal_developer_tools_test
