// The operations of the player's root record that change balances and owned
// items, and the queries over the current world (declared in UserData.h).
#include <algorithm>
#include <cassert>
#include <cmath>

#include "core/Debug.h"
#include "core/SystemExceptions.h"
#include "economy/records/PlayerBusiness.h"
#include "player/records/ItemAmounts.h"
#include "player/records/PlayerRecordSources.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"

using Moorfield::Core::Debug;

namespace {

// The same tag is written out by hand in the log text of CoversRemoval, so a change to it has to
// be made in both places.
constexpr const char* kAreaUserDataOperations = "#UserData#";

// Gives null both for an empty pointer and for an item that is not a business, which is why the
// loops below test the result before using it. The item keeps ownership, so the pointer must not
// outlive it.
IPlayerBusiness* AsBusiness(const UserData::ItemPtr& item) {
    return dynamic_cast<IPlayerBusiness*>(item.get());
}

// The currency operations take amounts their caller checked (the wallet port
// refuses NaN, infinite and negative amounts, logged, before any record is
// touched): here a bad amount is a fault of the caller.
[[maybe_unused]] bool IsCheckedAmount(double amount) {
    // NaN and both infinities fail isfinite, while zero passes. The function is used only inside
    // assert, which NDEBUG compiles away; the attribute prevents an unused-function warning there.
    return std::isfinite(amount) && amount >= 0;
}

// Liquor and ZoltCoins never go below 0: their caller tests that the player
// holds the price; a removal of more than is held takes nothing (logged).
bool CoversRemoval(double held, double whole, const char* what) {
    // Taking exactly what is held is allowed: with 5 held, a removal of 5 passes and one of 6 is
    // logged and refused.
    if (whole <= held)
        return true;
    Moorfield::Core::Debug::LogErrorFormat("#UserData# a removal of {0} {1} is refused: {2} are held", whole,
                                           std::string(what), held);
    return false;
}

// Null means that the item is empty, is not upgradeable or has no data asset. Callers have to
// expect all three.
const IProgressData* DataOf(const UserData::ItemPtr& item) {
    const auto* upgradeable = dynamic_cast<const IUpgradeable*>(item.get());
    return upgradeable ? upgradeable->GetDataAsset() : nullptr;
}

}  // namespace

// --- currencies ---

bool UserData::AddCash(double amount, UserProgressData& record) {
    assert(IsCheckedAmount(amount));
    // The two earned totals grow here and RemoveCash leaves them alone, so they follow income and
    // not the balance.
    record.SetCashEarnedSinceAscension(ItemAmounts::Add(record.cashEarnedSinceAscension(), amount));
    record.SetLifeTimeCashEarned(ItemAmounts::Add(record.lifeTimeCashEarned(), amount));
    record.AddToGoalCounters("cashCollected", amount);
    record.SetCash(ItemAmounts::Add(record.cash(), amount));
    return true;
}

bool UserData::AddLiquors(double amount, UserProgressData& record) {
    assert(IsCheckedAmount(amount));
    // The amount is cut once and the same value goes to the goal counter and to the balance, so
    // the two move by the same step.
    const double whole = ItemAmounts::CutToWhole(amount);
    record.AddToGoalCounters("liquorCollected", whole);
    record.SetLiquors(ItemAmounts::Add(record.liquors(), whole));
    return true;
}

bool UserData::AddZoltCoins(double amount) {
    assert(IsCheckedAmount(amount));
    // ZoltCoins are held by the user data itself and not by a progress record, so this takes no
    // record. Unlike the other two additions, it raises no goal counter.
    SetZoltCoins(ItemAmounts::Add(zoltCoins(), double(ItemAmounts::CutToWhole(amount))));
    return true;
}

bool UserData::RemoveCash(double amount, UserProgressData& record) {
    assert(IsCheckedAmount(amount));
    // Cash has no CoversRemoval test, so this returns true even when the amount exceeds the
    // balance. A caller that must not overspend asks CanAfford first.
    record.SetCash(ItemAmounts::Subtract(record.cash(), amount));
    return true;
}

bool UserData::RemoveLiquors(double amount, UserProgressData& record) {
    assert(IsCheckedAmount(amount));
    const double whole = ItemAmounts::CutToWhole(amount);
    // The test comes before the counter and the balance change, so a refused removal leaves both
    // as they were and is not counted as spending.
    if (!CoversRemoval(record.liquors(), whole, "liquor"))
        return false;
    record.AddToGoalCounters("liquorSpent", whole);
    record.SetLiquors(ItemAmounts::Subtract(record.liquors(), whole));
    return true;
}

bool UserData::RemoveZoltCoins(double amount) {
    assert(IsCheckedAmount(amount));
    const double whole = ItemAmounts::CutToWhole(amount);
    if (!CoversRemoval(zoltCoins(), whole, "ZoltCoins"))
        return false;
    // The balance belongs to the user data, but the spending is counted in the current progress
    // record, whichever record the caller of RemoveCurrency passed.
    CurrentProgress().AddToGoalCounters("zoltCoinsSpent", whole);
    SetZoltCoins(ItemAmounts::Subtract(zoltCoins(), whole));
    return true;
}

// The record matters only for cash and liquor. An unknown currency changes nothing and gives
// false.
bool UserData::AddCurrency(Currency currency, double amount, UserProgressData& record) {
    switch (currency) {
        case Currency::Cash:
            return AddCash(amount, record);
        case Currency::ZoltCoins:
            return AddZoltCoins(amount);
        case Currency::Liquor:
            return AddLiquors(amount, record);
        default:
            return false;
    }
}

// False has two meanings here: the currency is unknown, or CoversRemoval refused because too
// little is held.
bool UserData::RemoveCurrency(Currency currency, double amount, UserProgressData& record) {
    switch (currency) {
        case Currency::Cash:
            return RemoveCash(amount, record);
        case Currency::ZoltCoins:
            return RemoveZoltCoins(amount);
        case Currency::Liquor:
            return RemoveLiquors(amount, record);
        default:
            return false;
    }
}

// A fraction between 0 and 1 is raised to 1, so a small positive amount does not turn into
// nothing: 0.3 gives 1, while 0 stays 0. AddZoltCoins and RemoveZoltCoins do not go through this
// rule.
int32_t UserData::CastZoltcoinCurrencyToInt(double amount) {
    if (amount > 0 && amount < 1)
        return 1;
    return ItemAmounts::CutToWhole(amount);
}

double UserData::GetCurrencyQuantity(Currency currency) {
    switch (currency) {
        case Currency::Cash:
            return cash();
        case Currency::ZoltCoins:
            return zoltCoins();
        case Currency::Liquor:
            return liquors();
        default:
            return 0;
    }
}

// An amount equal to the balance is affordable. The amount is compared uncut, so with 5 liquor
// held a price of 5.5 is refused here, whereas RemoveLiquors tests the amount after cutting it.
bool UserData::CanAfford(Currency currency, double amount) {
    // NaN compares false, so a NaN price is never affordable.
    switch (currency) {
        case Currency::Liquor:
            return amount <= liquors();
        case Currency::ZoltCoins:
            return amount <= zoltCoins();
        case Currency::Cash:
            return amount <= cash();
        default:
            return false;
    }
}

// Cards are tested against the count passed in, liquor and cash against the balances of this user
// data. A part that costs 0 or less is skipped, and missing costs mean that there is nothing to
// afford.
bool UserData::CanAffordUpgrade(const std::optional<UpgradeCosts>& nextCosts, int32_t ownedCards) {
    if (!nextCosts)
        return false;
    if (nextCosts->cards() > 0 && nextCosts->cards() > ownedCards)
        return false;
    // This has to come before the comparisons below: a NaN cost would fail its "> 0" test and so
    // pass as free.
    if (!(std::isfinite(nextCosts->liquor()) && std::isfinite(nextCosts->cash())))
        return false;
    if (nextCosts->liquor() > 0 && nextCosts->liquor() > liquors())
        return false;
    return !(nextCosts->cash() > 0 && nextCosts->cash() > cash());
}

// --- owned upgradeables ---

UserProgressData* UserData::RecordOr(UserProgressData* record) const {
    // The result can still be null when no progress is loaded and none was passed, so the callers
    // test it again. The pointer is borrowed.
    return record != nullptr ? record : currentUserDataProgress.get();
}

void UserData::AddUpgradeable(const ItemPtr& upgradeable, bool refreshStoreState, const std::string& source,
                              const std::string& subSource, UserProgressData* record) {
    UserProgressData* target = RecordOr(record);
    // A missing record or item is passed over silently, unlike an unknown kind, which throws at
    // the end.
    if (target == nullptr || !upgradeable)
        return;
    const IProgressData* data = DataOf(upgradeable);
    // The kind comes from the item's data and not from its class. An item without data is handled
    // as kind 0.
    switch (data ? data->GetAssociatedUpgradeableType() : UpgradeableType(0)) {
        case UpgradeableType::Business:
            // The store refresh flag and the two source strings have no effect for a business.
            target->AddBusiness(upgradeable);
            return;
        case UpgradeableType::Character:
            target->AddCharacter(upgradeable, refreshStoreState, source, subSource);
            return;
        case UpgradeableType::Costume:
            target->AddCostume(upgradeable, refreshStoreState, source, subSource);
            return;
        case UpgradeableType::Repeater:
            target->AddRepeater(upgradeable, refreshStoreState, source, subSource);
            return;
    }
    throw Moorfield::Core::NotImplementedException("AddUpgradeable: an item of no known kind");
}

UserData::Item UserData::GetUpgradeableFromData(UpgradeableType type, const IProgressData* data,
                                                UserProgressData* record) const {
    UserProgressData* target = RecordOr(record);
    // Null stands both for "no record" and for "not found in the record"; the caller cannot tell
    // them apart.
    return target ? target->GetUpgradeableFromData(type, data) : nullptr;
}

UserData::Item UserData::GetUpgradeableFromData(const IProgressData* data, UserProgressData* record) const {
    UserProgressData* target = RecordOr(record);
    return target ? target->GetUpgradeableFromData(data) : nullptr;
}

UserData::Item UserData::GetUpgradeableFromCardType(UpgradeableType type, const std::string& cardType,
                                                    UserProgressData* record) const {
    UserProgressData* target = RecordOr(record);
    return target ? target->GetUpgradeableFromCardType(type, cardType) : nullptr;
}

UserData::Item UserData::GetUpgradeableFromCardType(const std::string& cardType,
                                                    UserProgressData* record) const {
    UserProgressData* target = RecordOr(record);
    return target ? target->GetUpgradeableFromCardType(cardType) : nullptr;
}

std::vector<UserData::Item> UserData::GetUpgradeables(UpgradeableType type,
                                                      const UpgradeableLookupSystem::Predicate& predicate,
                                                      UserProgressData* record) const {
    UserProgressData* target = RecordOr(record);
    // Without a record the result is an empty list, so callers can loop over it without a test of
    // their own.
    return target ? target->GetUpgradeables(type, predicate) : std::vector<Item>();
}

std::vector<UserData::Item> UserData::GetUpgradeables(const UpgradeableLookupSystem::Predicate& predicate,
                                                      UserProgressData* record) const {
    UserProgressData* target = RecordOr(record);
    return target ? target->GetUpgradeables(predicate) : std::vector<Item>();
}

bool UserData::IsUnlocked(UpgradeableType type, const IProgressData* data, UserProgressData* record) const {
    // Unlocked means that the record holds an item for this data. Null data is answered with false
    // before any lookup is made.
    return data != nullptr && GetUpgradeableFromData(type, data, record) != nullptr;
}

bool UserData::IsUnlocked(const IProgressData* data, UserProgressData* record) const {
    return data != nullptr && GetUpgradeableFromData(data, record) != nullptr;
}

// --- queries ---

bool UserData::IsBusinessInitialized(const IProgressData& businessData, UserProgressData* record) const {
    UserProgressData* target = RecordOr(record);
    if (target == nullptr)
        return false;
    // Data is compared by address, so only the very same data object matches, not another one with
    // equal contents. IsBuilt is not asked: a business that is listed but not yet built counts as
    // initialized.
    for (const ItemPtr& item : target->businesses())
        if (DataOf(item) == &businessData)
            return true;
    return false;
}

int32_t UserData::GetTotalCustomers() {
    int32_t total = 0;
    // Businesses that are not built are left out: with 10 and 7 customers in built ones and 5 in
    // an unbuilt one, the total is 17.
    for (const ItemPtr& item : CurrentProgress().businesses())
        if (IPlayerBusiness* business = AsBusiness(item); business && business->IsBuilt())
            total = ItemAmounts::Add(total, business->Customers());
    return total;
}

int32_t UserData::GetNumberOfCharactersOfRarity(ItemRarity rarity, CharacterState state) {
    UserProgressData& record = CurrentProgress();
    int32_t count = 0;
    // Owned characters are counted from the record alone, so those outside the current season
    // count too. The other states start from the season's characters, so the counts need not add
    // up.
    if (state == CharacterState::Owned) {
        for (const ItemPtr& item : record.characters())
            if (const IProgressData* data = DataOf(item);
                data && data->GetAssociatedUpgradeableType() == UpgradeableType::Character &&
                data->GetRarity() == rarity)
                ++count;
        return count;
    }
    // The source is a callable that may not be set; calling an empty one would fail, so the count
    // is then 0.
    const auto& source = PlayerRecordSources::Get().seasonCharacters;
    if (!source)
        return 0;
    for (const IProgressData* data : source()) {
        if (data == nullptr || data->GetRarity() != rarity)
            continue;
        // InSeason counts each season character of the rarity, and the remaining states only those
        // the record lacks. With three such characters, one of them owned, InSeason gives 3 and
        // the others 2.
        if (state == CharacterState::InSeason ||
            record.GetUpgradeableFromData(UpgradeableType::Character, data) == nullptr)
            ++count;
    }
    return count;
}

// --- income and time ---

void UserData::CalculateCashPerSecond() {
    UserProgressData& record = CurrentProgress();
    double sum = 0;
    for (const ItemPtr& item : record.businesses()) {
        IPlayerBusiness* business = AsBusiness(item);
        // Only built businesses that collect by themselves add to the stored rate;
        // BusinessCashPerSecond applies neither condition.
        if (business == nullptr || !business->HasAutoCollect() || !business->IsBuilt())
            continue;
        // Tested before the rate is asked for, so a business without data is logged and skipped
        // while the rest are still summed.
        if (!business->HasBusinessData()) {
            Debug::LogError("Cannot get cash per second from " +
                            UserProgressData::DataNameOf(*item, UserProgressData::BUSINESS_LIST_PROPERTY) +
                            " because it doesn't exist in data.");
            continue;
        }
        const double perSecond = business->CurrentCashPerSecond();
        // One NaN or infinite rate would spoil the whole sum, so such rates are dropped, as are
        // negative ones.
        if (std::isfinite(perSecond) && perSecond > 0)
            sum = ItemAmounts::Add(sum, perSecond);
    }
    // The old value is replaced even when no business qualified, in which case the stored rate
    // becomes 0.
    record.SetCashPerSecond(sum);
}

double UserData::HighestBusinessCashPerSecond() {
    double highest = 0;
    for (const ItemPtr& item : CurrentProgress().businesses())
        if (IPlayerBusiness* business = AsBusiness(item); business && business->IsBuilt()) {
            const double perSecond = business->PotentialCashPerSecond();
            // An infinite rate would otherwise win over all real ones. As the search starts at 0,
            // the result is never negative.
            if (std::isfinite(perSecond))
                highest = std::max(highest, perSecond);
        }
    return highest;
}

double UserData::AveragePotentialCashPerSecond() {
    double sum = 0;
    int32_t built = 0;
    for (const ItemPtr& item : CurrentProgress().businesses())
        if (IPlayerBusiness* business = AsBusiness(item); business && business->IsBuilt()) {
            const double perSecond = business->PotentialCashPerSecond();
            // A rate that is not finite adds 0, but its business still counts in the divisor:
            // rates of 10, 20 and NaN give 30 / 3 = 10.
            sum = ItemAmounts::Add(sum, std::isfinite(perSecond) ? perSecond : 0);
            ++built;
        }
    // Without this test, no built business would mean 0 / 0, which is NaN.
    return built == 0 ? 0 : sum / built;
}

// Sums the current rate of each business in the list, built or not, and returns it without storing
// it; CalculateCashPerSecond is the one that writes to the record.
double UserData::BusinessCashPerSecond() {
    double sum = 0;
    for (const ItemPtr& item : CurrentProgress().businesses())
        if (IPlayerBusiness* business = AsBusiness(item)) {
            const double perSecond = business->CurrentCashPerSecond();
            sum = ItemAmounts::Add(sum, std::isfinite(perSecond) ? perSecond : 0);
        }
    return sum;
}

void UserData::BusinessSkipTime(double hours) {
    // The hours are tested once, before the loop, so a refused value reaches no business at all.
    if (!ItemAmounts::IsApplicable(hours, kAreaUserDataOperations, "BusinessSkipTime"))
        return;
    // The loop walks a copy of the list, so a change to the record's list during SkipHours cannot
    // invalidate the iteration. A business added meanwhile is not visited.
    for (const ItemPtr& item : std::vector<ItemPtr>(CurrentProgress().businesses()))
        if (IPlayerBusiness* business = AsBusiness(item))
            business->SkipHours(hours);
}

// Works on the record it is given, which need not be the current one, and walks a copy of the list
// for the same reason as BusinessSkipTime.
void UserData::PerformBreakpointUnlockActions(UserProgressData& record) {
    for (const ItemPtr& item : std::vector<ItemPtr>(record.businesses()))
        if (IPlayerBusiness* business = AsBusiness(item))
            business->PerformBreakpointUnlockActions();
}

// Visits the businesses in the same list order as PerformBreakpointUnlockActions, not in reverse.
void UserData::UndoBreakpointUnlockActions(UserProgressData& record) {
    for (const ItemPtr& item : std::vector<ItemPtr>(record.businesses()))
        if (IPlayerBusiness* business = AsBusiness(item))
            business->UndoBreakpointUnlockActions();
}
