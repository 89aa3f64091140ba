/*
 * Works out what a goal asks of the player, how far the player has come, whether the goal can be
 * claimed, how it reads on screen and what it pays. A goal record has many optional fields, and
 * Requirement picks the one that counts by testing them in a fixed order. GetRequiredAmount and
 * GetRequirementText both switch on that choice, while CanClaimGoal walks the fields in a chain of
 * its own. Progress comes from the GoalPlayerView passed in and from the GoalState it gives for
 * this goal, which may be null. Nothing computed here is stored in the record.
 */
#include "goals/records/GoalTargetData.h"

#include <cmath>
#include <exception>

#include "core/Debug.h"
#include "data/records/CoreFieldCodecs.h"
#include "data/records/CrateItemKinds.h"
#include "economy/records/BusinessData.h"
#include "economy/records/CharacterData.h"
#include "player/records/CratesOpened.h"
#include "player/records/GoalState.h"
#include "rewards/records/CrateData.h"

using Moorfield::Core::Debug;

namespace {

// Shared by the asset getters below. It tests the path before calling asset(), so a goal that
// leaves a reference unassigned gets null, which Requirement reads as "this kind of goal is not
// used". The const_cast is there so that const getters can resolve their references.
template <class Ref>
auto Resolve(const Ref& reference) {
    Ref& held = const_cast<Ref&>(reference);
    return held.IsAssetPathAssigned() ? held.asset() : nullptr;
}

// Matches by the address of the business data, not by name or content. The result points into the
// list passed in, so the caller must keep that list alive while using it. It is null when the
// player's list has no entry for the business.
const GoalPlayerView::BusinessState* Find(const std::vector<GoalPlayerView::BusinessState>& all,
                                          const AbstractBusinessData* data) {
    for (const auto& business : all)
        if (business.data == data)
            return &business;
    return nullptr;
}

// Gives a double so the count can go straight into the progress amounts. Levels 1, 3 and 5 against
// a level of 3 give 2; a level of 0 counts every entry that is not negative.
double CountAtLeast(const std::vector<int32_t>& levels, int32_t level) {
    double count = 0;
    for (int32_t held : levels)
        if (held >= level)
            ++count;
    return count;
}

}  // namespace

// Makes a bad design amount act like an empty field: NaN, an infinity or -5 is logged under the
// field's name and becomes 0. Callers can therefore test the result with != 0 or > 0 to the same
// effect. The log is written on each call, so a bad field reports itself every time the goal is
// evaluated.
double GoalTargetData::Safe(double amount, const char* field) const {
    if (std::isfinite(amount) && amount >= 0)
        return amount;
    Debug::LogError("[GoalTargetData] " + name + ": " + field +
                    " is not a finite, non-negative amount; it counts as not set");
    return 0;
}

std::shared_ptr<AbstractBusinessData> GoalTargetData::businessDataForLevelGoal() const {
    return Resolve(_businessDataForLevelGoalAssetReference);
}
std::shared_ptr<AbstractCharacterData> GoalTargetData::characterToUpgrade() const {
    return Resolve(_characterToUpgradeAssetReference);
}
std::shared_ptr<AbstractCharacterData> GoalTargetData::repeaterToUpgrade() const {
    return Resolve(_repeaterToUpgradeAssetReference);
}
std::shared_ptr<AbstractBusinessData> GoalTargetData::businessToUpgrade() const {
    return Resolve(_businessToUpgradeAssetReference);
}
std::shared_ptr<AbstractBusinessData> GoalTargetData::businessToCollect() const {
    return Resolve(_businessToCollectAssetReference);
}
std::shared_ptr<AbstractBusinessData> GoalTargetData::businessToOwn() const {
    return Resolve(_businessToOwnAssetReference);
}
std::shared_ptr<AbstractBusinessData> GoalTargetData::businessToPurchaseAutoCollect() const {
    return Resolve(_businessToPurchaseAutoCollectAssetReference);
}
std::shared_ptr<AbstractCharacterData> GoalTargetData::rewardCharacter() const {
    return Resolve(_rewardCharacterAssetReference);
}
std::shared_ptr<CrateData> GoalTargetData::rewardCrate() const {
    return Resolve(_rewardCrateAssetReference);
}

// The first field that is set wins and later ones are ignored: a goal with _cashRequired 500 and
// _totalCustomersRequired 10 is HoldCash. Moving a test changes the meaning of any goal that sets
// both fields. Callers also rely on the tests made here: a case that reads a raw amount or
// dereferences a reference is reached only after that amount or reference passed.
GoalRequirement GoalTargetData::Requirement(const GoalPlayerView& player, bool forText) const {
    using R = GoalRequirement;
    const std::shared_ptr<GoalState> track = player.TrackOf(*this);
    // The dynamic target lives in the goal's state, not in the record, so without a state it
    // counts as 0.
    const double dynamicTarget = track ? track->currentDynamicCashCollectRequired() : 0;
    if (Safe(_cashRequired, "_cashRequired") != 0)
        return R::HoldCash;
    if (Safe(_cashCollectRequired, "_cashCollectRequired") != 0)
        return R::EarnCash;
    // A formula alone is not enough to choose this kind. Until the state holds a target above 0,
    // the search goes on to the fields below.
    if (_dynamicCashCollectRequired.isSet() && dynamicTarget > 0)
        return R::EarnDynamicCash;
    if (Safe(_liquorCollectRequired, "_liquorCollectRequired") != 0)
        return R::EarnLiquor;
    if (Safe(_spendLiquorRequired, "_spendLiquorRequired") > 0)
        return R::SpendLiquor;
    if (Safe(_spendZoltCoinsRequired, "_spendZoltCoinsRequired") > 0)
        return R::SpendZoltCoins;
    if (Safe(_cardsCollectRequired, "_cardsCollectRequired") > 0)
        return R::CollectCards;
    if (Safe(_repeatersCollectionRequired, "_repeatersCollectionRequired") > 0)
        return R::CollectFromRepeaters;
    if (businessDataForLevelGoal())
        return R::BusinessLevel;
    if (_numberOfBusinessLevelToReach != 0)
        return R::BusinessesAtLevel;
    if (_numberOfBusinessUpgradesRequired >= 1)
        return R::BusinessUpgrades;
    if (characterToUpgrade())
        return R::CharacterLevel;
    if (repeaterToUpgrade())
        return R::RepeaterLevel;
    // With forText set, a count without a level is passed over, since the sentence for this kind
    // names both. For 3 characters at level 0, the progress query still gets CharactersAtLevel,
    // while the text query moves on. The same rule covers the next three tests.
    if (_numberOFCharactersToUpgrade != 0 && (!forText || _characterCardLevelToReach != 0))
        return R::CharactersAtLevel;
    if (_numberOFRepeatersToUpgrade != 0 && (!forText || _repeaterCardLevelToReach != 0))
        return R::RepeatersAtLevel;
    if (businessToUpgrade() && (!forText || _businessCardLevelToReach != 0))
        return R::BusinessCardLevel;
    if (_numberOFBusinessesToUpgrade != 0 && (!forText || _businessCardLevelToReach != 0))
        return R::BusinessesAtCardLevel;
    if (_numberOfCharacterUpgradesRequired >= 1)
        return R::CharacterUpgrades;
    if (_numberOfRepeaterUpgradesRequired >= 1)
        return R::RepeaterUpgrades;
    if (businessToPurchaseAutoCollect())
        return R::BuyAutoCollect;
    if (_totalCustomersRequired >= 1)
        return R::TotalCustomers;
    if (_customersToPurchase >= 1)
        return R::BuyCustomers;
    // Chosen on the count alone, with no look at the business reference. Code that handles
    // CollectFromBusiness must therefore cope with businessToCollect() being null.
    if (_numberOfCollect != 0)
        return R::CollectFromBusiness;
    if (businessToOwn())
        return R::OwnBusiness;
    if (_numberOfCratesToOpen >= 1)
        return R::OpenCrates;
    if (_numberOfTradesRequired >= 1)
        return R::CompleteTrades;
    return R::None;
}

// Returns the target and writes the progress to current, so a caller can show the two side by
// side. Both are 0 when the goal has no requirement. The progress is not capped and may pass the
// target.
double GoalTargetData::GetRequiredAmount(const GoalPlayerView& player, double& current) const {
    using R = GoalRequirement;
    // Cleared before anything else because some cases count up from it and others return without
    // setting it.
    current = 0;
    const std::shared_ptr<GoalState> track = player.TrackOf(*this);
    // Takes a GoalState getter as a member pointer, so the check for a missing state is written
    // once and yields 0 progress. The next helper does the same for int32_t counters, which a
    // double holds exactly.
    const auto counter = [&](double (GoalState::*read)()) { return track ? ((*track).*read)() : 0.0; };
    const auto count = [&](int32_t (GoalState::*read)()) { return track ? double(((*track).*read)()) : 0.0; };
    const auto businesses = [&] { return player.Businesses(); };
    switch (Requirement(player)) {
        case R::HoldCash:
            current = player.CashBalance();
            // The raw field can be returned here: Requirement gives HoldCash only after Safe has
            // accepted this amount as finite and above 0. The other currency and collection
            // amounts below rest on the same check.
            return _cashRequired;
        case R::EarnCash:
            current = counter(&GoalState::cashCollected);
            return _cashCollectRequired;
        case R::EarnDynamicCash:
            current = counter(&GoalState::cashCollected);
            return track ? track->currentDynamicCashCollectRequired() : 0;
        case R::EarnLiquor:
            current = counter(&GoalState::liquorCollected);
            return _liquorCollectRequired;
        case R::SpendLiquor:
            current = counter(&GoalState::liquorSpent);
            return _spendLiquorRequired;
        case R::SpendZoltCoins:
            current = counter(&GoalState::zoltCoinsSpent);
            return _spendZoltCoinsRequired;
        case R::CollectCards:
            current = counter(&GoalState::cardsCollected);
            return _cardsCollectRequired;
        case R::CollectFromRepeaters:
            current = counter(&GoalState::repeatersCollected);
            return _repeatersCollectionRequired;
        case R::BusinessLevel: {
            // The lambda returns its list by value, and Find hands back a pointer into it. The
            // named local keeps that list alive; passing businesses() straight to Find would leave
            // held dangling after the statement.
            const auto all = businesses();
            const auto* held = Find(all, businessDataForLevelGoal().get());
            // A business that is missing or not yet built counts as level 0, whatever level its
            // entry holds.
            current = held && held->built ? held->level : 0;
            return _businessLevelToReach;
        }
        case R::BusinessesAtLevel: {
            // This counts businesses of any kind that have the level, and does not look at built.
            // With levels 10, 25 and 40 and a _businessLevelToReach of 25, current becomes 2.
            for (const auto& business : businesses())
                if (business.level >= _businessLevelToReach)
                    ++current;
            return _numberOfBusinessLevelToReach;
        }
        case R::BusinessUpgrades:
            current = count(&GoalState::businessUpgradesCompleted);
            return _numberOfBusinessUpgradesRequired;
        case R::CharacterLevel:
            // The dereference relies on Requirement having just resolved the same reference to
            // something other than null. The repeater case below does too, and reads its level
            // through the same CharacterLevel call.
            current = player.CharacterLevel(*characterToUpgrade());
            return _characterCardLevelToReach;
        case R::RepeaterLevel:
            current = player.CharacterLevel(*repeaterToUpgrade());
            return _repeaterCardLevelToReach;
        case R::CharactersAtLevel:
            // The flag picks the list: false is used for characters and true for repeaters, here
            // and in CanClaimGoal.
            current = CountAtLeast(player.OwnedLevels(false), _characterCardLevelToReach);
            return _numberOFCharactersToUpgrade;
        case R::RepeatersAtLevel:
            current = CountAtLeast(player.OwnedLevels(true), _repeaterCardLevelToReach);
            return _numberOFRepeatersToUpgrade;
        case R::BusinessCardLevel: {
            const auto all = businesses();
            const auto* held = Find(all, businessToUpgrade().get());
            // With no entry for the business, both amounts stay 0, so the goal shows neither
            // progress nor a target.
            if (held == nullptr)
                return 0;
            current = held->upgradeLevel;
            return _businessCardLevelToReach;
        }
        case R::BusinessesAtCardLevel:
            for (const auto& business : businesses())
                if (business.upgradeLevel >= _businessCardLevelToReach)
                    ++current;
            return _numberOFBusinessesToUpgrade;
        case R::CharacterUpgrades:
            current = count(&GoalState::characterUpgradesCompleted);
            return _numberOfCharacterUpgradesRequired;
        case R::RepeaterUpgrades:
            current = count(&GoalState::repeaterUpgradesCompleted);
            return _numberOfRepeaterUpgradesRequired;
        case R::BuyAutoCollect: {
            const auto all = businesses();
            const auto* held = Find(all, businessToPurchaseAutoCollect().get());
            if (held == nullptr)
                return 0;
            // A yes-or-no goal is shown as 0 of 1 or 1 of 1, which lets it share the number pair
            // with the counted goals. OwnBusiness does the same.
            current = held->autoCollect ? 1 : 0;
            return 1;
        }
        case R::TotalCustomers:
            current = player.TotalCustomers();
            return _totalCustomersRequired;
        case R::BuyCustomers:
            current = count(&GoalState::customersPurchased);
            return _customersToPurchase;
        case R::CollectFromBusiness: {
            const auto all = businesses();
            const auto* held = Find(all, businessToCollect().get());
            if (held == nullptr)
                return 0;
            current = held->collects;
            return _numberOfCollect;
        }
        case R::OwnBusiness: {
            const auto all = businesses();
            const auto* held = Find(all, businessToOwn().get());
            current = held && held->built ? 1 : 0;
            return 1;
        }
        case R::OpenCrates:
            current = track ? track->cratesOpened()->GetCrateTypeAmount(_crateTypeToOpen) : 0;
            return _numberOfCratesToOpen;
        case R::CompleteTrades:
            current = count(&GoalState::tradesCompleted);
            return _numberOfTradesRequired;
        case R::None:
            break;
    }
    return 0;
}

// A goal the player has no state for cannot have been completed by credit.
bool GoalTargetData::IsCompletedViaCredit(const GoalPlayerView& player) const {
    const std::shared_ptr<GoalState> track = player.TrackOf(*this);
    return track && track->completedViaCredit();
}

// Credit is looked at first and settles the matter before the completed check or any field is
// read. After that the first field that applies decides alone: its result is returned even when
// false, and later fields are not tried. The order differs from Requirement's in its later part,
// where ownership comes before auto-collect and both come before the customer goals, so a change
// to one chain has to be weighed against the other.
bool GoalTargetData::CanClaimGoal(const GoalPlayerView& player) const {
    if (IsCompletedViaCredit(player))
        return true;
    // A goal already completed is not claimable again by its progress, however high the counters
    // stand.
    if (player.IsGoalComplete(*this))
        return false;
    const std::shared_ptr<GoalState> track = player.TrackOf(*this);
    // Meeting the target exactly is enough. A NaN on either side compares false, so it never makes
    // a goal claimable.
    const auto reaches = [](double current, double required) { return current >= required; };
    const auto all = [&] { return player.Businesses(); };
    if (Safe(_cashRequired, "_cashRequired") != 0)
        return reaches(player.CashBalance(), _cashRequired);
    // The state is tested before it is read, so a counter goal without one is simply not
    // claimable. The other counter goals follow this pattern.
    if (Safe(_cashCollectRequired, "_cashCollectRequired") != 0)
        return track && reaches(track->cashCollected(), _cashCollectRequired);
    if (_dynamicCashCollectRequired.isSet()) {
        const double target = track ? track->currentDynamicCashCollectRequired() : 0;
        // A target that is negative or NaN fails the first test, so it cannot be passed by a
        // player who has collected nothing.
        return target >= 0 && reaches(track ? track->cashCollected() : 0, target);
    }
    if (Safe(_liquorCollectRequired, "_liquorCollectRequired") != 0)
        return track && reaches(track->liquorCollected(), _liquorCollectRequired);
    if (Safe(_spendLiquorRequired, "_spendLiquorRequired") > 0)
        return track && reaches(track->liquorSpent(), _spendLiquorRequired);
    if (Safe(_spendZoltCoinsRequired, "_spendZoltCoinsRequired") > 0)
        return track && reaches(track->zoltCoinsSpent(), _spendZoltCoinsRequired);
    if (Safe(_cardsCollectRequired, "_cardsCollectRequired") > 0)
        return track && reaches(track->cardsCollected(), _cardsCollectRequired);
    if (Safe(_repeatersCollectionRequired, "_repeatersCollectionRequired") > 0)
        return track && reaches(track->repeatersCollected(), _repeatersCollectionRequired);
    // Both the business and a level are needed to settle the goal here; with a level of 0 the
    // chain moves on to the next field.
    if (auto business = businessDataForLevelGoal(); business && _businessLevelToReach != 0) {
        // Held in a local because the pointer from Find goes into this list, which is a copy made
        // by the lambda.
        const auto businesses = all();
        const auto* held = Find(businesses, business.get());
        return held && held->built && held->level >= _businessLevelToReach;
    }
    double current = 0;
    const auto amountReached = [&] {
        // Kept as its own statement because GetRequiredAmount writes current. In a single call to
        // reaches, C++ does not fix which argument is read first, so the old value of current
        // could be compared.
        const double required = GetRequiredAmount(player, current);
        return reaches(current, required);
    };
    if (_numberOfBusinessLevelToReach != 0)
        return amountReached();
    if (_numberOfBusinessUpgradesRequired > 0)
        return track && track->businessUpgradesCompleted() >= _numberOfBusinessUpgradesRequired;
    if (auto character = characterToUpgrade(); character && _characterCardLevelToReach != 0)
        return player.CharacterLevel(*character) >= _characterCardLevelToReach;
    if (auto repeater = repeaterToUpgrade(); repeater && _repeaterCardLevelToReach != 0)
        return player.CharacterLevel(*repeater) >= _repeaterCardLevelToReach;
    // The number of owned characters at or above the level is compared with the number asked for.
    // Owned levels 2, 4 and 6 against level 4 give 2, which meets a goal of 2 but not one of 3.
    if (_numberOFCharactersToUpgrade != 0)
        return CountAtLeast(player.OwnedLevels(false), _characterCardLevelToReach) >=
               _numberOFCharactersToUpgrade;
    if (_numberOFRepeatersToUpgrade != 0)
        return CountAtLeast(player.OwnedLevels(true), _repeaterCardLevelToReach) >=
               _numberOFRepeatersToUpgrade;
    if (auto business = businessToUpgrade(); business && _businessCardLevelToReach != 0) {
        const auto businesses = all();
        const auto* held = Find(businesses, business.get());
        return held && held->upgradeLevel >= _businessCardLevelToReach;
    }
    if (_numberOFBusinessesToUpgrade != 0) {
        double count = 0;
        // The range-for keeps the temporary list alive for the whole loop, so no local is needed
        // here, unlike with Find.
        for (const auto& business : all())
            if (business.upgradeLevel >= _businessCardLevelToReach)
                ++count;
        return count >= _numberOFBusinessesToUpgrade;
    }
    if (_numberOfCharacterUpgradesRequired > 0)
        return track && track->characterUpgradesCompleted() >= _numberOfCharacterUpgradesRequired;
    if (_numberOfRepeaterUpgradesRequired > 0)
        return track && track->repeaterUpgradesCompleted() >= _numberOfRepeaterUpgradesRequired;
    if (auto business = businessToCollect(); business && _numberOfCollect != 0) {
        const auto businesses = all();
        const auto* held = Find(businesses, business.get());
        return held && held->collects >= _numberOfCollect;
    }
    // Having the business in the list is not enough; its entry must also be built. When none
    // matches, the goal is refused without trying the fields further down.
    if (auto business = businessToOwn()) {
        for (const auto& held : all())
            if (held.data == business.get() && held.built)
                return true;
        return false;
    }
    if (auto business = businessToPurchaseAutoCollect()) {
        // Auto-collect counts here only on an entry that is also marked as purchased.
        for (const auto& held : all())
            if (held.data == business.get() && held.purchased && held.autoCollect)
                return true;
        return false;
    }
    if (_customersToPurchase > 0)
        return track && track->customersPurchased() >= _customersToPurchase;
    if (_totalCustomersRequired > 0)
        return player.TotalCustomers() >= _totalCustomersRequired;
    // The crate type, not the count, decides whether this is a crate goal. Only crates opened of
    // that one type are counted towards _numberOfCratesToOpen.
    if (_crateTypeToOpen != CrateType::None)
        return track && track->cratesOpened()->GetCrateTypeAmount(_crateTypeToOpen) >= _numberOfCratesToOpen;
    if (_numberOfTradesRequired > 0)
        return track && track->tradesCompleted() >= _numberOfTradesRequired;
    return false;
}

// Fills {0}, {1} and so on from the list, so a translation may reorder or repeat them: "Reach {1}
// in {0}" with "Bar" and "5" becomes "Reach 5 in Bar". A mark with no matching argument stays in
// the text. Arguments are applied in turn, so a {1} inside argument 0 is itself replaced in the
// next round.
std::string FormatGoalText(std::string text, const std::vector<std::string>& arguments) {
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string mark = "{" + std::to_string(i) + "}";
        // The search resumes after the inserted text. Starting again at the same place would loop
        // forever on an argument that contains its own mark.
        for (size_t at = text.find(mark); at != std::string::npos;
             at = text.find(mark, at + arguments[i].size()))
            text.replace(at, mark.size(), arguments[i]);
    }
    return text;
}

namespace {

// Prints an amount without decimals, so 1500 reads "1500", where std::to_string would give
// "1500.000000". A fraction is rounded, not cut off: 2.7 gives "3".
std::string Whole(double amount) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", amount);
    return text;
}

// Store and goal crates of the same grade share one text. Any type without a text of its own gives
// null, which GetRequirementText must check before using the key as a string.
const char* CrateTextKey(CrateType type) {
    switch (type) {
        case CrateType::StoreBronze:
        case CrateType::GoalBronze:
            return "goalLowCratesToOpen";
        case CrateType::StoreSilver:
        case CrateType::GoalSilver:
            return "goalMidCratesToOpen";
        case CrateType::StoreGold:
        case CrateType::GoalGold:
            return "goalHighCratesToOpen";
        case CrateType::Timer:
            return "goalTimerCratesToOpen";
        case CrateType::Breakpoint:
            return "goalBreakpointCratesToOpen";
        default:
            return nullptr;
    }
}

}  // namespace

// A localized override wins over everything, so the goal's fields are not even looked at when
// there is one. Otherwise the requirement picks a text key, and the values listed with it fill the
// marks by position, so their order has to match the localized text. The result is empty when no
// requirement or no crate text applies.
std::string GoalTargetData::GetRequirementText(const GoalPlayerView& player) const {
    using R = GoalRequirement;
    if (std::string override = _overrideRequirementText.GetLocalized(); !override.empty())
        return override;
    const auto text = [&](const char* key, const std::vector<std::string>& arguments = {}) {
        return FormatGoalText(player.Text(key), arguments);
    };
    const std::string liquor = player.CurrencyName(UserDataCurrency::Liquor);
    // Passing true leaves out the kinds whose sentence would name a level of 0, so the text may
    // describe a later field than the one GetRequiredAmount measures.
    switch (Requirement(player, true)) {
        case R::HoldCash:
            return text("goalCashRequired", {Whole(_cashRequired)});
        case R::EarnCash:
        case R::EarnDynamicCash:
            // No amount is passed here, so the sentence cannot name the target; fixed and dynamic
            // cash goals share the same wording.
            return text("goalCashCollectRequired");
        case R::EarnLiquor:
            return text("goalLiquorCollectRequired", {liquor});
        case R::SpendLiquor:
            return text("goalSpendLiquorRequired", {Whole(_spendLiquorRequired), liquor});
        case R::SpendZoltCoins:
            return text("goalSpendZoltCoinsRequired", {Whole(_spendZoltCoinsRequired)});
        case R::CollectCards:
            return text("goalCardsCollectRequired");
        case R::CollectFromRepeaters:
            return text("goalRepeatersCollectionRequired");
        case R::BusinessLevel:
            return text("goalBusinessLevelRequired", {player.BusinessName(*businessDataForLevelGoal()),
                                                      std::to_string(_businessLevelToReach)});
        case R::BusinessesAtLevel:
            // The level is {0} and the count {1} here, while the character, repeater and business
            // card texts below take the count first.
            return text("goalNumberOfBusinessLevelRequired", {std::to_string(_businessLevelToReach),
                                                              std::to_string(_numberOfBusinessLevelToReach)});
        case R::BusinessUpgrades:
            return text("goalNumberOfBusinessUpgradesRequired");
        case R::CharacterLevel:
            return text("goalCharacterToUpgrade", {player.CharacterName(*characterToUpgrade()),
                                                   std::to_string(_characterCardLevelToReach)});
        case R::RepeaterLevel:
            return text("goalRepeaterToUpgrade", {player.CharacterName(*repeaterToUpgrade()),
                                                  std::to_string(_repeaterCardLevelToReach)});
        case R::CharactersAtLevel:
            return text("goalNumberOfCharactersToUpgrade", {std::to_string(_numberOFCharactersToUpgrade),
                                                            std::to_string(_characterCardLevelToReach)});
        case R::RepeatersAtLevel:
            return text("goalNumberOfRepeatersToUpgrade", {std::to_string(_numberOFRepeatersToUpgrade),
                                                           std::to_string(_repeaterCardLevelToReach)});
        case R::BusinessCardLevel:
            return text("goalBusinessToUpgrade", {player.BusinessName(*businessToUpgrade()),
                                                  std::to_string(_businessCardLevelToReach)});
        case R::BusinessesAtCardLevel:
            return text("goalNumberOfBusinessesToUpgrade", {std::to_string(_numberOFBusinessesToUpgrade),
                                                            std::to_string(_businessCardLevelToReach)});
        case R::CharacterUpgrades:
            return text("goalNumberOfCharacterUpgradesRequired");
        case R::RepeaterUpgrades:
            return text("goalNumberOfRepeaterUpgradesRequired");
        case R::BuyAutoCollect:
            return text("goalBusinessToPurchaseAutoCollect",
                        {player.BusinessName(*businessToPurchaseAutoCollect())});
        case R::TotalCustomers:
            return text("goalTotalCustomersRequired", {std::to_string(_totalCustomersRequired)});
        case R::BuyCustomers:
            return text("goalCustomersToPurchase", {std::to_string(_customersToPurchase)});
        case R::CollectFromBusiness: {
            // Requirement does not vouch for this reference, so a missing business puts an empty
            // name into the sentence instead of being dereferenced.
            const auto business = businessToCollect();
            return text("goalBusinessToCollectFrom",
                        {business ? player.BusinessName(*business) : std::string()});
        }
        case R::OwnBusiness:
            return text("goalBusinessToOwn", {player.BusinessName(*businessToOwn())});
        case R::OpenCrates: {
            const char* key = CrateTextKey(_crateTypeToOpen);
            return key ? text(key) : std::string();
        }
        case R::CompleteTrades:
            return text("goalNumberOfTradesRequired", {std::to_string(_numberOfTradesRequired)});
        case R::None:
            break;
    }
    return {};
}

// Looks only at what is filled in, without resolving an asset or evaluating the amount. A
// character or a crate is a reward by itself, while an asset or a currency needs an amount as
// well. It can therefore be true while RewardAmount gives 0.
bool GoalTargetData::hasReward() const {
    if (!_rewardCharacterAssetReference.path().empty() || !_rewardCrateAssetReference.path().empty())
        return true;
    const bool amount = _rewardAmount.isSet();
    return (!_rewardAssetReference.path().empty() && amount) ||
           (_rewardCurrency != UserDataCurrency::None && amount);
}

// An unset formula, one that throws and one whose result is negative or not finite all give 0, so
// callers get a finite amount that is never below 0.
double GoalTargetData::RewardAmount() const {
    if (!_rewardAmount.isSet())
        return 0;
    double amount = 0;
    // A broken formula in the design data is logged with the goal's name and costs only this
    // reward, instead of the exception reaching the caller.
    try {
        amount = _rewardAmount.Evaluate({});
    } catch (const std::exception& failure) {
        Debug::LogError("[GoalTargetData] " + name + ": the reward amount fails (" + failure.what() +
                        "); it gives nothing");
        return 0;
    }
    return Safe(amount, "_rewardAmount");
}

// Pairs each serialised name with its member for the registration below. The names repeat the
// members' exact spelling, capitals such as _numberOFCharactersToUpgrade included. A new design
// field needs an entry here to be part of the registered type.
std::vector<Engine::FieldDescription> GoalTargetData::SerialisedFields() {
    using Engine::Fields;
    using G = GoalTargetData;
    return {
        Fields::Field("_cashRequired", &G::_cashRequired),
        Fields::Field("_cashCollectRequired", &G::_cashCollectRequired),
        Fields::Field("_liquorCollectRequired", &G::_liquorCollectRequired),
        Fields::Field("_spendLiquorRequired", &G::_spendLiquorRequired),
        Fields::Field("_spendZoltCoinsRequired", &G::_spendZoltCoinsRequired),
        Fields::Field("_dynamicCashCollectRequired", &G::_dynamicCashCollectRequired),
        Fields::Field("_dynamicCashDurationFallback", &G::_dynamicCashDurationFallback),
        Fields::Field("_cardsCollectRequired", &G::_cardsCollectRequired),
        Fields::Field("_repeatersCollectionRequired", &G::_repeatersCollectionRequired),
        Fields::Field("_businessDataForLevelGoalAssetReference", &G::_businessDataForLevelGoalAssetReference),
        Fields::Field("_businessLevelToReach", &G::_businessLevelToReach),
        Fields::Field("_numberOfBusinessLevelToReach", &G::_numberOfBusinessLevelToReach),
        Fields::Field("_characterToUpgradeAssetReference", &G::_characterToUpgradeAssetReference),
        Fields::Field("_characterCardLevelToReach", &G::_characterCardLevelToReach),
        Fields::Field("_numberOFCharactersToUpgrade", &G::_numberOFCharactersToUpgrade),
        Fields::Field("_numberOfCharacterUpgradesRequired", &G::_numberOfCharacterUpgradesRequired),
        Fields::Field("_repeaterToUpgradeAssetReference", &G::_repeaterToUpgradeAssetReference),
        Fields::Field("_repeaterCardLevelToReach", &G::_repeaterCardLevelToReach),
        Fields::Field("_numberOFRepeatersToUpgrade", &G::_numberOFRepeatersToUpgrade),
        Fields::Field("_numberOfRepeaterUpgradesRequired", &G::_numberOfRepeaterUpgradesRequired),
        Fields::Field("_businessToUpgradeAssetReference", &G::_businessToUpgradeAssetReference),
        Fields::Field("_businessCardLevelToReach", &G::_businessCardLevelToReach),
        Fields::Field("_numberOFBusinessesToUpgrade", &G::_numberOFBusinessesToUpgrade),
        Fields::Field("_numberOfBusinessUpgradesRequired", &G::_numberOfBusinessUpgradesRequired),
        Fields::Field("_businessToCollectAssetReference", &G::_businessToCollectAssetReference),
        Fields::Field("_numberOfCollect", &G::_numberOfCollect),
        Fields::Field("_businessToOwnAssetReference", &G::_businessToOwnAssetReference),
        Fields::Field("_businessToPurchaseAutoCollectAssetReference",
                      &G::_businessToPurchaseAutoCollectAssetReference),
        Fields::Field("_totalCustomersRequired", &G::_totalCustomersRequired),
        Fields::Field("_customersToPurchase", &G::_customersToPurchase),
        Fields::Field("_crateTypeToOpen", &G::_crateTypeToOpen, CrateType::None),
        Fields::Field("_numberOfCratesToOpen", &G::_numberOfCratesToOpen),
        Fields::Field("_numberOfTradesRequired", &G::_numberOfTradesRequired),
        Fields::Field("_rewardCharacterAssetReference", &G::_rewardCharacterAssetReference),
        Fields::Field("_rewardCrateAssetReference", &G::_rewardCrateAssetReference),
        Fields::Field("_rewardAssetReference", &G::_rewardAssetReference),
        Fields::Field("_rewardCurrency", &G::_rewardCurrency, UserDataCurrency::None),
        Fields::Field("_rewardAmount", &G::_rewardAmount),
        Fields::Field("_overrideRequirementText", &G::_overrideRequirementText),
        Fields::Field("_rewardDescription", &G::_rewardDescription),
        Fields::Field("_previousCashValue", &G::_previousCashValue)};
}

void RegisterGoalTargetDataTypes() {
    // C++ runs this initialiser once, even with several callers, so repeated calls are harmless.
    // The built-in and asset reference types go first, ahead of the goal record whose fields use
    // them.
    static const bool once = [] {
        Engine::RegisterBuiltInAssetTypes();
        Moorfield::Services::AssetManagement::RegisterAssetReferenceTypes();
        Engine::Fields::Register<GoalTargetData, Engine::Asset>("GoalTargetData",
                                                                GoalTargetData::SerialisedFields());
        Moorfield::Services::AssetManagement::RegisterReferenceType<
            Moorfield::Services::AssetManagement::AssetReferenceGoalTargetData>(
            "AssetReferenceGoalTargetData");
        return true;
    }();
    (void)once;
}
