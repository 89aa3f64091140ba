#pragma once
// One element of a crate's per-content breakdown: what a group of rows gives
// (a character, a kind of random card, a currency) and its chance of one
// weighted draw in percent.
//
// Threading: value type; main thread (it points at design data).

#include <cstdint>

#include "data/records/IProgressData.h"
#include "data/records/ItemRarity.h"
#include "data/records/UserDataCurrency.h"

enum class CrateDropItemBaseType : int32_t {
    Character = 0,
    CharacterCards = 1,
    Costume = 2,
    CostumeCards = 3,
    BusinessCards = 5,
    Currency = 6,
    Repeater = 7,
    RepeaterCards = 8
};

class DropRate {
public:
    DropRate(CrateDropItemBaseType type, ItemRarity rarity, const IProgressData* progressData,
             UserDataCurrency currency)
        : type(type), rarity(rarity), progressData(progressData), currency(currency) {}

    CrateDropItemBaseType type;
    double chance = 0;  // percent
    ItemRarity rarity;
    // The specific character, repeater, costume wearer or business; null for
    // random cards and currencies.
    const IProgressData* progressData;
    UserDataCurrency currency;  // None for rows that give no currency

    bool IsRandomCard() const { return progressData == nullptr && type != CrateDropItemBaseType::Currency; }
    bool DoesRarityCompare() const { return type != CrateDropItemBaseType::Currency; }
    // Whether `other` belongs in the group this element heads.
    bool MatchesGroup(const DropRate& other) const {
        if (other.progressData != nullptr)
            return progressData == other.progressData;
        return progressData == nullptr && type == other.type;
    }
    // Whether `other` merges into this element. Currencies merge only with
    // their own currency.
    bool Equals(const DropRate& other) const {
        return progressData == other.progressData && type == other.type &&
               (!DoesRarityCompare() || rarity == other.rarity) && currency == other.currency;
    }
};
