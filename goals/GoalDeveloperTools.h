#pragma once
// GoalDeveloperTools: the developer's shortcuts through a season, built only
// into development builds. Nothing in the game's own flows calls them; the
// development console does.
//
// - ForceCompleteCurrentGoal fabricates the progress a tracked goal lacks, by
//   the first row of the table below whose test holds (the first four rows act
//   only when something is missing), through the game's ordinary actions after
//   topping up what they cost, then refreshes the goal panel.
// - DebugIncrementGoal marks a goal complete in its chain, as a claim does,
//   without its reward.
// - GiveAwardsForGoal gives a goal's reward with no presentation;
//   GiveAwardsForCrate draws and gives a crate with no dialog.
// - ForceCompleteCurrentSeason gives the awards of every goal still open in
//   the easy, medium and hard chains, then the crate of the last reward bar of
//   the season's finale boss, then ascends (the season service's own
//   completion).
//
// Amounts are the goal's own: a missing amount that is not a finite positive
// number fabricates nothing (logged).
//
// Threading: main thread.

#if defined(MOORFIELD_DEV)

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/records/CrateType.h"
#include "data/records/UserDataCurrency.h"

class AbstractBusinessData;
class AbstractCharacterData;
class CrateData;
class GoalService;
class GoalState;
class GoalTargetData;
class SeasonService;

class GoalDeveloperTools {
public:
    // The rows of the completion table, in the order they are tested.
    enum class Row : int32_t {
        None = 0,
        HoldCash,               // add the cash missing to the required balance
        EarnCash,               // add cash equal to the missing earned amount
        EarnDynamicCash,        // the same for the track's dynamic target
        EarnLiquor,             // add the missing liquor
        SpendLiquor,            // remove the required liquor (counted as spent)
        SpendZoltCoins,         // remove the required ZoltCoins (counted as spent)
        CollectCards,           // raise cardsCollected by the missing amount
        CollectFromRepeaters,   // raise repeatersCollected by the missing amount
        BusinessLevel,          // buy the business if needed, upgrade it to the level
        BusinessesAtLevel,      // buy and upgrade the season's businesses until enough reach the level
        BusinessUpgrades,       // raise businessUpgradesCompleted by the missing amount
        CharacterLevel,         // upgrade the owned character to the level
        RepeaterLevel,          // upgrade the owned repeater to the level
        CharactersAtLevel,      // upgrade owned characters until enough reach the level
        RepeatersAtLevel,       // the same for the owned repeaters
        BusinessCardLevel,      // buy the business if needed, raise its card level
        BusinessesAtCardLevel,  // buy and card-upgrade the season's businesses until enough reach it
        CharacterUpgrades,      // raise characterUpgradesCompleted by the missing amount
        RepeaterUpgrades,       // raise repeaterUpgradesCompleted by the missing amount
        CollectFromBusiness,    // buy the business if needed, collect it, set its collection count
        OwnBusiness,            // buy the business if needed
        BuyAutoCollect,         // buy the business if needed, then its automation
        BuyCustomers,           // raise customersPurchased by the missing amount
        TotalCustomers,         // buy the missing customers at the season's first business
        OpenCrates,             // add the missing crates of the type to the goal's tally
        CompleteTrades,         // raise tradesCompleted by the missing amount
    };

    // The game's ordinary actions, handed in by the boot. Each tops up what
    // its action costs first and answers whether it did it; one missing does
    // nothing (logged once by the row that needs it).
    struct Actions {
        std::function<void(UserDataCurrency, double)> addCurrency;
        std::function<double(UserDataCurrency)> balance;
        // Removes the amount (the player's records count it as spent); false
        // when the balance does not hold it.
        std::function<bool(UserDataCurrency, double)> spendCurrency;
        // The map screen is created when it does not exist yet.
        std::function<void()> ensureMapScreen;
        std::function<void()> refreshGoalPanel;
        std::function<bool(const AbstractBusinessData&)> hasMapPanel;
        // Buys and builds the business (nothing when it is already built).
        std::function<bool(const AbstractBusinessData&)> buyBusiness;
        // One level up.
        std::function<bool(const AbstractBusinessData&)> upgradeBusinessLevel;
        // One card upgrade.
        std::function<bool(const AbstractBusinessData&)> upgradeBusinessCard;
        // Upgrades the owned character (or repeater) until it reaches the level.
        std::function<bool(const AbstractCharacterData&, int32_t level)> upgradeCharacter;
        std::function<bool(const AbstractBusinessData&)> purchaseAutoCollect;
        // One collection of the business's production.
        std::function<bool(const AbstractBusinessData&)> collectBusiness;
        std::function<void(const AbstractBusinessData&, int32_t count)> setCollectCount;
        // Customers bought at the season's first active business.
        std::function<bool(int32_t count)> addCustomers;
        std::function<void(CrateType, int32_t count)> addCrates;
        // The season's active businesses, in order; the owned characters
        // (repeaters: true) of the content.
        std::function<std::vector<std::shared_ptr<AbstractBusinessData>>()> activeBusinesses;
        std::function<std::vector<std::shared_ptr<AbstractCharacterData>>(bool repeaters)> ownedCharacters;
        // The rewards: a character added when it can be unlocked; cards of the
        // goal's reward asset; a crate drawn and given with no dialog.
        std::function<bool(const std::shared_ptr<AbstractCharacterData>&, const std::string& goalName)>
            giveCharacter;
        std::function<void(const GoalTargetData&, double amount)> giveCards;
        std::function<void(const std::shared_ptr<CrateData>&, const std::string& source)> giveCrate;
        // The season service's own completion: the ascension and its dialog.
        std::function<std::string()> ascend;
    };

    GoalDeveloperTools(GoalService& goals, SeasonService& seasons, Actions actions);

    // The row that acts for the goal (None: no row's test holds).
    Row SelectRow(const GoalTargetData& goal) const;
    static const char* RowName(Row row);

    // The goal (a tracked one) made claimable. Says what it did.
    std::string ForceCompleteCurrentGoal(const std::shared_ptr<GoalTargetData>& goal);
    void DebugIncrementGoal(const std::shared_ptr<GoalTargetData>& goal);
    void GiveAwardsForGoal(const std::shared_ptr<GoalTargetData>& goal);
    void GiveAwardsForCrate(const std::shared_ptr<CrateData>& crate);
    std::string ForceCompleteCurrentSeason();

private:
    // The goal's missing amount (required - current); 0 when nothing is
    // missing or the amounts are not usable numbers.
    double Missing(const GoalTargetData& goal) const;
    std::string Act(Row row, const GoalTargetData& goal, GoalState* track);
    bool Buy(const AbstractBusinessData& business);
    // Buys the business if needed, then levels it (or its card) up one step at
    // a time until it reaches the level; false when a step fails.
    bool RaiseTo(const AbstractBusinessData& business, int32_t level, bool cardLevel);
    // The season's businesses walked in order, each below the level raised to
    // it, until `required` reach it (`reached` do already).
    std::string RaiseBusinessesTo(int32_t level, int32_t required, int32_t reached, bool cardLevel);
    // The owned characters (or repeaters) walked in order, each below the
    // level upgraded to it, until `required` reach it.
    std::string UpgradeUntil(bool repeaters, int32_t level, int32_t required);

    GoalService& _goals;
    SeasonService& _seasons;
    Actions _a;
};

#endif
