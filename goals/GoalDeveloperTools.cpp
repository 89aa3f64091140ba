/*
 * Carries out developer commands that finish the current goal or season at once. For a goal, it
 * picks the one requirement to fabricate, acts on it through the game's action callbacks or by
 * raising counters in the tracked GoalState, then has GoalService check requirements again and
 * reports whether the goal became claimable. For a season, it hands out the awards of the goals
 * still open, then the finale crate, then ascends. The callbacks are optional: each is tested
 * before use, and one left unset makes its step do nothing or report failure. It is compiled only
 * when MOORFIELD_DEV is defined.
 */
#include "goals/GoalDeveloperTools.h"

#if defined(MOORFIELD_DEV)

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/Debug.h"
#include "economy/records/BusinessData.h"
#include "economy/records/CharacterData.h"
#include "goals/GoalService.h"
#include "goals/ports/SeasonService.h"
#include "goals/records/FinaleBossData.h"
#include "goals/records/GoalTargetData.h"
#include "goals/records/SeasonData.h"
#include "player/records/GoalState.h"
#include "rewards/records/CrateData.h"

using Moorfield::Core::Debug;

namespace {

constexpr const char* kLog = "[GoalDeveloperTools] ";
// No loop of single steps runs longer than this, whatever the design data asks.
constexpr int32_t kMostSteps = 100000;

// A count the goal state keeps, raised to `required` (never lowered).
void RaiseCount(GoalState& track, int32_t (GoalState::*read)(), void (GoalState::*write)(int32_t),
                double required) {
    // Clamping comes before the cast because converting a double outside the int32_t range is
    // undefined: 3e9 becomes 2147483647 and -5 becomes 0.
    const int32_t target = int32_t(std::clamp(required, 0.0, double(std::numeric_limits<int32_t>::max())));
    if ((track.*read)() < target)
        (track.*write)(target);
}

// The counterpart of RaiseCount for progress kept as a double. It needs no clamp, but an infinite
// or NaN requirement is ignored so that it never lands in the goal state.
void RaiseAmount(GoalState& track, double (GoalState::*read)(), void (GoalState::*write)(double),
                 double required) {
    if (std::isfinite(required) && (track.*read)() < required)
        (track.*write)(required);
}

// An amount as the console shows it: whole numbers without decimals.
std::string Amount(double amount) {
    // The 1e15 bound keeps the cast to int64_t in range and the value exact. So 1500.0 gives
    // "1500", while 2.5 and 1e15 go to the %g form below and give "2.5" and "1e+15".
    if (std::isfinite(amount) && std::fabs(amount) < 1e15 && amount == std::floor(amount))
        return std::to_string(int64_t(amount));
    char text[32];
    // %g keeps six significant digits, so 1234567.5 shows as "1.23457e+06"; the text is for
    // reading, not for parsing back.
    std::snprintf(text, sizeof text, "%g", amount);
    return text;
}

// Turns a missing amount into a number of whole actions, rounding up so that the requirement is
// covered: 2.3 gives 3. Zero, negative, infinite and NaN amounts give 0, and the result is capped
// at kMostSteps.
int32_t WholeCount(double amount) {
    if (!std::isfinite(amount) || amount <= 0)
        return 0;
    return int32_t(std::min(std::ceil(amount), double(kMostSteps)));
}

}  // namespace

// The actions are moved in, and any of them may be empty, so new code here must test a callback
// before calling it, as the existing methods do.
GoalDeveloperTools::GoalDeveloperTools(GoalService& goals, SeasonService& seasons, Actions actions)
    : _goals(goals), _seasons(seasons), _a(std::move(actions)) {}

const char* GoalDeveloperTools::RowName(Row row) {
    // Indexed by the numeric value of Row, so the names must stay in the enum's order; a row added
    // in the middle of one needs its name at the same place in the other.
    static constexpr const char* kNames[] = {
        "none",
        "hold cash",
        "earn cash",
        "earn the dynamic cash",
        "earn liquor",
        "spend liquor",
        "spend ZoltCoins",
        "collect cards",
        "collect from repeaters",
        "a business's level",
        "businesses at a level",
        "business upgrades",
        "a character's level",
        "a repeater's level",
        "characters at a level",
        "repeaters at a level",
        "a business's card level",
        "businesses at a card level",
        "character upgrades",
        "repeater upgrades",
        "collect from a business",
        "own a business",
        "buy an automation",
        "buy customers",
        "total customers",
        "open crates",
        "complete trades",
    };
    const auto index = size_t(row);
    // A row past the end of the table reads as "none" instead of indexing outside it.
    return index < std::size(kNames) ? kNames[index] : "none";
}

// The first requirement that matches wins, so the order of the tests is the priority: a goal that
// asks for both cash to hold and cards to collect gives HoldCash, and the cards are not acted on.
// Act relies on the tests made here, since it dereferences the business or character of the chosen
// row without checking for null again.
GoalDeveloperTools::Row GoalDeveloperTools::SelectRow(const GoalTargetData& goal) const {
    const auto above = [&goal](double amount, const char* field) { return goal.Safe(amount, field) > 0; };
    const std::shared_ptr<GoalState> track = _goals.player().TrackOf(goal);
    if (above(goal._cashRequired, "_cashRequired"))
        return Row::HoldCash;
    if (above(goal._cashCollectRequired, "_cashCollectRequired"))
        return Row::EarnCash;
    // The dynamic cash amount is kept in the player's GoalState and not in the design data, so an
    // untracked goal can't select this row.
    if (track &&
        goal.Safe(track->currentDynamicCashCollectRequired(), "currentDynamicCashCollectRequired") > 0)
        return Row::EarnDynamicCash;
    if (above(goal._liquorCollectRequired, "_liquorCollectRequired"))
        return Row::EarnLiquor;
    if (above(goal._spendLiquorRequired, "_spendLiquorRequired"))
        return Row::SpendLiquor;
    if (above(goal._spendZoltCoinsRequired, "_spendZoltCoinsRequired"))
        return Row::SpendZoltCoins;
    if (above(goal._cardsCollectRequired, "_cardsCollectRequired"))
        return Row::CollectCards;
    if (above(goal._repeatersCollectionRequired, "_repeatersCollectionRequired"))
        return Row::CollectFromRepeaters;
    if (goal.businessDataForLevelGoal())
        return Row::BusinessLevel;
    if (goal._numberOfBusinessLevelToReach > 0)
        return Row::BusinessesAtLevel;
    if (goal._numberOfBusinessUpgradesRequired >= 1)
        return Row::BusinessUpgrades;
    if (goal.characterToUpgrade())
        return Row::CharacterLevel;
    if (goal.repeaterToUpgrade())
        return Row::RepeaterLevel;
    // One character (or repeater) at a level falls through to the rows below.
    if (goal._numberOFCharactersToUpgrade >= 2)
        return Row::CharactersAtLevel;
    if (goal._numberOFRepeatersToUpgrade >= 2)
        return Row::RepeatersAtLevel;
    if (goal.businessToUpgrade())
        return Row::BusinessCardLevel;
    if (goal._numberOFBusinessesToUpgrade > 0)
        return Row::BusinessesAtCardLevel;
    if (goal._numberOfCharacterUpgradesRequired >= 1)
        return Row::CharacterUpgrades;
    if (goal._numberOfRepeaterUpgradesRequired >= 1)
        return Row::RepeaterUpgrades;
    if (goal.businessToCollect())
        return Row::CollectFromBusiness;
    if (goal.businessToOwn())
        return Row::OwnBusiness;
    if (goal.businessToPurchaseAutoCollect())
        return Row::BuyAutoCollect;
    if (goal._customersToPurchase >= 1)
        return Row::BuyCustomers;
    if (goal._totalCustomersRequired >= 1)
        return Row::TotalCustomers;
    if (goal._crateTypeToOpen != CrateType::None && goal._numberOfCratesToOpen > 0)
        return Row::OpenCrates;
    if (goal._numberOfTradesRequired > 0)
        return Row::CompleteTrades;
    return Row::None;
}

// GetRequiredAmount returns the requirement and fills `current` with the progress so far. With 500
// required and 120 reached this gives 380; with 600 reached, or a difference that isn't finite, it
// gives 0, so callers never see a negative amount.
double GoalDeveloperTools::Missing(const GoalTargetData& goal) const {
    double current = 0;
    const double required = goal.GetRequiredAmount(_goals.player(), current);
    const double missing = required - current;
    return std::isfinite(missing) && missing > 0 ? missing : 0;
}

// Makes sure the player owns the business, and succeeds without calling the action when it is
// already built and purchased. Businesses are matched by address, so the argument must be the same
// data object the player's record points to.
bool GoalDeveloperTools::Buy(const AbstractBusinessData& business) {
    for (const auto& held : _goals.player().Businesses())
        if (held.data == &business && held.built && held.purchased)
            return true;
    return _a.buyBusiness && _a.buyBusiness(business);
}

bool GoalDeveloperTools::RaiseTo(const AbstractBusinessData& business, int32_t level, bool cardLevel) {
    // Selects which of the two upgrade actions the loop repeats; the level read back below must
    // come from the matching field, or the loop would watch a number that its steps don't change.
    const auto& step = cardLevel ? _a.upgradeBusinessCard : _a.upgradeBusinessLevel;
    if (!Buy(business) || !step)
        return false;
    // The level is read again before each step instead of being counted, as a step only reports
    // success or failure. From level 3 to 5 that takes two steps, and the third pass sees 5 and
    // returns true. The bound ends the loop if steps keep succeeding without the level rising.
    for (int32_t i = 0; i < kMostSteps; ++i) {
        // A business missing from the player's list reads as level 0.
        int32_t now = 0;
        for (const auto& held : _goals.player().Businesses())
            if (held.data == &business)
                now = cardLevel ? held.upgradeLevel : held.level;
        if (now >= level)
            return true;
        if (!step(business))
            return false;
    }
    return false;
}

// `reached` comes in as the number of businesses already at the level, and each one raised adds to
// it until `required` is met: with 5 required and 3 reached, the first two below the level that
// can be raised are enough. One that fails is passed over and the next is tried.
std::string GoalDeveloperTools::RaiseBusinessesTo(int32_t level, int32_t required, int32_t reached,
                                                  bool cardLevel) {
    const auto all =
        _a.activeBusinesses ? _a.activeBusinesses() : std::vector<std::shared_ptr<AbstractBusinessData>>();
    for (const auto& business : all) {
        if (reached >= required)
            break;
        if (business == nullptr)
            continue;
        // Businesses already at the level are left out because the caller's `reached` includes
        // them, and counting them again would end the loop too early. A business the player
        // doesn't hold stays `below`, and RaiseTo buys it first.
        bool below = true;
        for (const auto& held : _goals.player().Businesses())
            if (held.data == business.get() && (cardLevel ? held.upgradeLevel : held.level) >= level)
                below = false;
        if (below && RaiseTo(*business, level, cardLevel))
            ++reached;
    }
    return std::to_string(reached) + " businesses at " + (cardLevel ? "card level " : "level ") +
           std::to_string(level);
}

std::string GoalDeveloperTools::UpgradeUntil(bool repeaters, int32_t level, int32_t required) {
    if (!_a.ownedCharacters || !_a.upgradeCharacter)
        return "no character upgrades in this game";
    const auto owned = _a.ownedCharacters(repeaters);
    int32_t reached = 0;
    // The whole list is counted before anything is upgraded, so that characters already at the
    // level late in the list are not missed and others upgraded needlessly.
    for (const auto& character : owned)
        if (character && _goals.player().CharacterLevel(*character) >= level)
            ++reached;
    for (const auto& character : owned) {
        if (reached >= required)
            break;
        if (character == nullptr || _goals.player().CharacterLevel(*character) >= level)
            continue;
        // One call takes the character straight to the level, unlike the single steps in RaiseTo.
        // A failed upgrade isn't counted, and the loop goes on to the next character.
        if (_a.upgradeCharacter(*character, level))
            ++reached;
    }
    return std::to_string(reached) + " of " + std::to_string(required) + " at level " + std::to_string(level);
}

// Both amounts are measured before the switch changes anything, so `missing` and `current`
// describe the goal as it was on entry. `row` must be what SelectRow gave for this same goal, as
// several cases dereference the pointer that SelectRow found set. The returned text is shown to
// the developer.
std::string GoalDeveloperTools::Act(Row row, const GoalTargetData& goal, GoalState* track) {
    const double missing = Missing(goal);
    double current = 0;
    const double required = goal.GetRequiredAmount(_goals.player(), current);
    const auto add = [&](UserDataCurrency currency, double amount) {
        if (amount > 0 && _a.addCurrency)
            _a.addCurrency(currency, amount);
    };
    // Spends the amount, topping the balance up first so it is never driven
    // below zero.
    const auto spend = [&](UserDataCurrency currency, double amount, double held) {
        // Written as a negation so that NaN is turned away along with zero and negative amounts.
        if (!(amount > 0) || !_a.spendCurrency)
            return false;
        // With 300 to spend and 120 held, 180 is added and then 300 is spent.
        if (held < amount)
            add(currency, amount - held);
        return _a.spendCurrency(currency, amount);
    };
    switch (row) {
        case Row::HoldCash:
        case Row::EarnCash:
        case Row::EarnDynamicCash:
            // The three cash rows share one action: adding the missing cash serves both holding
            // and earning it.
            add(UserDataCurrency::Cash, missing);
            return missing > 0 ? "added " + Amount(missing) + " cash" : "nothing missing";
        case Row::EarnLiquor:
            add(UserDataCurrency::Liquor, missing);
            return missing > 0 ? "added " + Amount(missing) + " liquor" : "nothing missing";
        case Row::SpendLiquor:
        case Row::SpendZoltCoins: {
            const bool liquor = row == Row::SpendLiquor;
            const UserDataCurrency currency = liquor ? UserDataCurrency::Liquor : UserDataCurrency::ZoltCoins;
            // The goal's full requirement is spent, not just the part still missing.
            const double amount = goal.Safe(liquor ? goal._spendLiquorRequired : goal._spendZoltCoinsRequired,
                                            liquor ? "_spendLiquorRequired" : "_spendZoltCoinsRequired");
            // Without a balance action the holding counts as 0, so the whole amount is added
            // before it is spent.
            const double held = _a.balance ? _a.balance(currency) : 0;
            return spend(currency, amount, held) ? "spent " + Amount(amount) : "nothing spent";
        }
        case Row::CollectCards:
            if (track)
                RaiseAmount(*track, &GoalState::cardsCollected, &GoalState::SetCardsCollected, required);
            return "cards collected raised to " + Amount(required);
        case Row::CollectFromRepeaters:
            if (track)
                RaiseAmount(*track, &GoalState::repeatersCollected, &GoalState::SetRepeatersCollected,
                            required);
            return "repeater collections raised to " + Amount(required);
        case Row::BusinessLevel: {
            const auto business = goal.businessDataForLevelGoal();
            // Tested before RaiseTo, which would otherwise buy the business even though the map
            // can't show it.
            if (!_a.hasMapPanel || !_a.hasMapPanel(*business))
                return "the map has no panel for the business";
            return RaiseTo(*business, goal._businessLevelToReach, false) ? "business upgraded"
                                                                         : "business not upgraded";
        }
        case Row::BusinessesAtLevel:
            // For this row `current` is the number of businesses already at the level, and it
            // becomes the starting count.
            return RaiseBusinessesTo(goal._businessLevelToReach, goal._numberOfBusinessLevelToReach,
                                     int32_t(current), false);
        case Row::BusinessUpgrades:
            if (track)
                RaiseCount(*track, &GoalState::businessUpgradesCompleted,
                           &GoalState::SetBusinessUpgradesCompleted, required);
            return "business upgrades raised";
        case Row::CharacterLevel:
        case Row::RepeaterLevel: {
            const bool repeater = row == Row::RepeaterLevel;
            const auto character = repeater ? goal.repeaterToUpgrade() : goal.characterToUpgrade();
            const int32_t level = repeater ? goal._repeaterCardLevelToReach : goal._characterCardLevelToReach;
            // Level 0 or below means the player doesn't have the character; it is reported by name
            // and not granted here.
            if (_goals.player().CharacterLevel(*character) <= 0)
                return character->GetDataName() + " is not owned";
            return _a.upgradeCharacter && _a.upgradeCharacter(*character, level) ? "upgraded"
                                                                                 : "not upgraded";
        }
        case Row::CharactersAtLevel:
            return UpgradeUntil(false, goal._characterCardLevelToReach, goal._numberOFCharactersToUpgrade);
        case Row::RepeatersAtLevel:
            return UpgradeUntil(true, goal._repeaterCardLevelToReach, goal._numberOFRepeatersToUpgrade);
        case Row::BusinessCardLevel:
            return RaiseTo(*goal.businessToUpgrade(), goal._businessCardLevelToReach, true)
                       ? "card upgraded"
                       : "card not upgraded";
        case Row::BusinessesAtCardLevel:
            return RaiseBusinessesTo(goal._businessCardLevelToReach, goal._numberOFBusinessesToUpgrade,
                                     int32_t(current), true);
        case Row::CharacterUpgrades:
            if (track)
                RaiseCount(*track, &GoalState::characterUpgradesCompleted,
                           &GoalState::SetCharacterUpgradesCompleted, required);
            return "character upgrades raised";
        case Row::RepeaterUpgrades:
            if (track)
                RaiseCount(*track, &GoalState::repeaterUpgradesCompleted,
                           &GoalState::SetRepeaterUpgradesCompleted, required);
            return "repeater upgrades raised";
        case Row::CollectFromBusiness: {
            const auto business = goal.businessToCollect();
            // Owning the business comes first; if it can't be bought, nothing is collected and the
            // count is left alone.
            if (!Buy(*business))
                return "the business could not be bought";
            const int32_t collections = WholeCount(missing);
            // Stops at the first collection that fails, or at once when there is no collect
            // action.
            for (int32_t i = 0; i < collections && _a.collectBusiness; ++i)
                if (!_a.collectBusiness(*business))
                    break;
            // Comes after the loop, so the count handed over is the goal's own number however many
            // collections went through; a negative number in the design data becomes 0.
            if (_a.setCollectCount)
                _a.setCollectCount(*business, std::max(goal._numberOfCollect, 0));
            return "collected";
        }
        case Row::OwnBusiness:
            return Buy(*goal.businessToOwn()) ? "bought" : "not bought";
        case Row::BuyAutoCollect: {
            const auto business = goal.businessToPurchaseAutoCollect();
            if (!_a.hasMapPanel || !_a.hasMapPanel(*business))
                return "the map has no panel for the business";
            // The purchase comes before the automation, and a failure here leaves the automation
            // untouched.
            if (!Buy(*business))
                return "the business could not be bought";
            return _a.purchaseAutoCollect && _a.purchaseAutoCollect(*business) ? "automated"
                                                                               : "not automated";
        }
        case Row::BuyCustomers:
            if (track)
                RaiseCount(*track, &GoalState::customersPurchased, &GoalState::SetCustomersPurchased,
                           required);
            return "customers bought raised";
        case Row::TotalCustomers: {
            // Customers are whole, so a missing 2.3 asks for 3.
            const int32_t count = WholeCount(missing);
            return count > 0 && _a.addCustomers && _a.addCustomers(count) ? "customers bought"
                                                                          : "no customers";
        }
        case Row::OpenCrates: {
            const int32_t count = WholeCount(missing);
            if (count > 0 && _a.addCrates)
                _a.addCrates(goal._crateTypeToOpen, count);
            return std::to_string(count) + " crates counted";
        }
        case Row::CompleteTrades:
            if (track)
                RaiseCount(*track, &GoalState::tradesCompleted, &GoalState::SetTradesCompleted, required);
            return "trades raised";
        case Row::None:
            break;
    }
    return "no requirement to fabricate";
}

std::string GoalDeveloperTools::ForceCompleteCurrentGoal(const std::shared_ptr<GoalTargetData>& goal) {
    if (goal == nullptr)
        return "no goal";
    const std::shared_ptr<GoalState> track = _goals.player().TrackOf(*goal);
    // Past this point the track is set and the goal is open, which is why Act can be given a raw
    // pointer; the local shared pointer keeps the state alive while Act uses it.
    if (track == nullptr || _goals.player().IsGoalComplete(*goal))
        return goal->name + " is not a tracked, open goal";
    if (_a.ensureMapScreen)
        _a.ensureMapScreen();
    // The row is chosen before acting, since the choice reads the goal state that Act may change.
    const Row row = SelectRow(*goal);
    const std::string done = Act(row, *goal, track.get());
    if (_a.refreshGoalPanel)
        _a.refreshGoalPanel();
    // The service has to look at the new progress before CanClaimGoal is asked, so that the
    // message reflects what was just done.
    _goals.CheckGoalRequirements();
    const bool claimable = goal->CanClaimGoal(_goals.player());
    Debug::Log(std::string(kLog) + goal->name + " (" + RowName(row) + "): " + done +
               (claimable ? "; claimable" : "; still not claimable"));
    return goal->name + " (" + RowName(row) + "): " + done +
           (claimable ? "; claimable" : "; still not claimable");
}

void GoalDeveloperTools::DebugIncrementGoal(const std::shared_ptr<GoalTargetData>& goal) {
    if (goal != nullptr)
        _goals.DebugIncrementGoal(*goal);
}

// Gives one kind of award only, tried in the order character, crate, cards, currency. Each of the
// first three returns once it matches, even when its action is unset, so a goal never falls
// through to a second award.
void GoalDeveloperTools::GiveAwardsForGoal(const std::shared_ptr<GoalTargetData>& goal) {
    if (goal == nullptr)
        return;
    if (auto character = goal->rewardCharacter()) {
        if (_a.giveCharacter)
            _a.giveCharacter(character, goal->name);
        else
            Debug::LogError(std::string(kLog) + goal->name + ": this game grants no characters; none given");
        return;
    }
    if (auto crate = goal->rewardCrate()) {
        GiveAwardsForCrate(crate);
        return;
    }
    if (!goal->_rewardAssetReference.path().empty() && goal->_rewardAmount.isSet()) {
        // Cards are given in whole numbers, rounded down: 2.7 gives 2, and 0.6 gives none but
        // still ends here without trying the currency.
        const double amount = std::floor(goal->RewardAmount());
        if (amount > 0 && _a.giveCards)
            _a.giveCards(*goal, amount);
        else if (amount > 0)
            Debug::LogError(std::string(kLog) + goal->name + ": this game grants no cards here; none given");
        return;
    }
    if (goal->_rewardCurrency != UserDataCurrency::None && goal->_rewardAmount.isSet()) {
        // Unlike cards, currency keeps its fraction.
        const double amount = goal->RewardAmount();
        if (amount > 0 && _a.addCurrency)
            _a.addCurrency(goal->_rewardCurrency, amount);
    }
}

void GoalDeveloperTools::GiveAwardsForCrate(const std::shared_ptr<CrateData>& crate) {
    if (crate != nullptr && _a.giveCrate)
        _a.giveCrate(crate, "Developer");
}

std::string GoalDeveloperTools::ForceCompleteCurrentSeason() {
    const std::shared_ptr<SeasonData> season = _seasons.currentSeasonData();
    if (season == nullptr)
        return "no current season to complete";
    // Refusing while the end sequence is pending keeps a repeated command from giving the same
    // awards again.
    if (_seasons.endSeasonSequencePending())
        return "the season is already ending";
    int32_t given = 0;
    for (GoalType type : {GoalType::Easy, GoalType::Medium, GoalType::Hard}) {
        const auto chain = season->GoalChain(type);
        // The position in the chain identifies the goal to IsGoalCompleted, so empty entries are
        // skipped without shifting the index of those after them.
        for (size_t i = 0; i < chain.size(); ++i)
            if (chain[i] != nullptr && !_goals.IsGoalCompleted(type, int32_t(i))) {
                GiveAwardsForGoal(chain[i]);
                // Counts the open goals handled, including any that carry no award.
                ++given;
            }
    }
    std::string crateName = "no finale crate";
    if (const std::shared_ptr<FinaleBossData> boss = season->finaleBossData()) {
        const auto& bars = boss->rewardBars();
        if (!bars.empty())
            if (const std::shared_ptr<CrateData> crate = bars.back().rewardCrate()) {
                // Only the last reward bar's crate is given; the crates of earlier bars are not.
                crateName = crate->name;
                GiveAwardsForCrate(crate);
            }
    }
    // Ascending comes last, after the awards have been read from the current season and given.
    const std::string ascended = _a.ascend ? _a.ascend() : std::string("no ascension");
    return "the awards of " + std::to_string(given) + " open goals and " + crateName + " given; " + ascended;
}

#endif
