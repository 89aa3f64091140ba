#pragma once
// A crate item: one thing a crate can hold, made for a reward by the crate item
// generator. The kinds of item come with the crates subsystem.
//
// Threading: main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/records/CrateContentType.h"
#include "data/records/ItemRarity.h"
#include "data/records/UserDataContent.h"
#include "data/records/UserDataCurrency.h"

class IProgressData;

class CrateItemDataBase {
public:
    virtual ~CrateItemDataBase() = default;

    // Whether the item can still be granted in that content mode (an owned
    // character, costume or repeater cannot).
    virtual bool CanReward(UserDataContent contentMode) const = 0;
    // Whether the item unlocks something: a character, costume or repeater.
    virtual bool IsUnlock() const = 0;
    // What the item holds.
    virtual CrateContentType GetCrateContentType() const = 0;
    // The item's name in analytics reward texts.
    virtual std::string GetRewardName() const { return "unknown"; }

    // The concrete item to grant: a random-card item resolves to one card
    // item. Null means the item stands for itself.
    virtual std::shared_ptr<CrateItemDataBase> GenerateReward() { return nullptr; }
    // Draws a quantity between the values of the minimum and maximum
    // reward-quantity equations. Every call draws anew and the item remembers
    // nothing: items are design data, shared by every opening and every screen
    // that reads them, so a draw travels in the DrawnCrateItem made from it.
    virtual double GetRewardItemQuantity() { return 0; }
    // Grants `quantity` of the item to the player in that content mode, with
    // the analytics labels.
    virtual void RewardPlayer(double /*quantity*/, const std::string& /*source*/,
                              const std::string& /*subSource*/, const std::string& /*itemType*/,
                              const std::string& /*itemName*/, int32_t /*itemAmount*/,
                              UserDataContent /*contentMode*/) {}
    // The currency the item grants; None for every item that grants no currency.
    virtual UserDataCurrency GetCurrencyType() const { return UserDataCurrency::None; }
    // Replaces the reward-quantity bounds by constant equations of these values.
    virtual void SetRewardQuantityEquations(double /*minimum*/, double /*maximum*/) {}

    // What a crate's draw, limits and odds read of an item.

    // The rarity of what the item gives; None when it has no rarity.
    virtual ItemRarity GetRarity() const { return ItemRarity::None; }
    // Compared by the rarity's number, so a costume item reaches every rarity.
    bool IsRarityEqualOrBetter(ItemRarity rarity) const { return int32_t(GetRarity()) >= int32_t(rarity); }
    // The value of the maximum reward-quantity equation; 0 without one.
    virtual double GetMaxRewardQuantity() { return 0; }
    // The design data of what the item gives (a character, repeater, costume or
    // business); null when it gives none of those.
    virtual const IProgressData* GetProgressData() const { return nullptr; }
    // Which of a crate's single unlock slots the item takes: an opening gives at
    // most one character, one repeater and one costume, fixed or random.
    enum class UnlockSlot : int32_t { None, Character, Repeater, Costume };
    virtual UnlockSlot GetUnlockSlot() const { return UnlockSlot::None; }
    // Whether the item stands for a choice made when it is given (a random
    // card, character, repeater or costume): such an item that resolves to
    // nothing is left out of an opening.
    virtual bool IsRandomItem() const { return false; }
    // Whether a crate may give the item to the current player now. Currency
    // items always may; a kind that cannot tell says no.
    virtual bool IsValidCrateContent(bool ignoreUnlockFiltering) const {
        (void)ignoreUnlockFiltering;
        const CrateContentType type = GetCrateContentType();
        return type == CrateContentType::Cash || type == CrateContentType::ZoltCoins ||
               type == CrateContentType::Liquors;
    }
};

// The currency an item gives: its own currency type when it names one, else
// that of its kind (cash, ZoltCoins, liquor); None for any other item.
inline UserDataCurrency CurrencyOfCrateItem(const CrateItemDataBase& item) {
    if (const UserDataCurrency currency = item.GetCurrencyType(); currency != UserDataCurrency::None)
        return currency;
    switch (item.GetCrateContentType()) {
        case CrateContentType::Cash:
            return UserDataCurrency::Cash;
        case CrateContentType::ZoltCoins:
            return UserDataCurrency::ZoltCoins;
        case CrateContentType::Liquors:
            return UserDataCurrency::Liquor;
        default:
            return UserDataCurrency::None;
    }
}

// One item of an opening (a crate's, a repeater's, a reward's) with the
// quantity drawn for it: what is granted and what the presentation shows.
struct DrawnCrateItem {
    std::shared_ptr<CrateItemDataBase> item;
    double quantity = 0;
};
using DrawnCrateItems = std::vector<DrawnCrateItem>;

// The item with a new draw of its quantity (0 for no item).
inline DrawnCrateItem DrawCrateItem(std::shared_ptr<CrateItemDataBase> item) {
    const double quantity = item != nullptr ? item->GetRewardItemQuantity() : 0;
    return {std::move(item), quantity};
}
