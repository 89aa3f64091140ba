#pragma once
// The published odds of a crate: one line per card rarity and one per
// currency, each with its chance in percent and the "up to" amount. Built on
// demand by CrateGachaUtilities from the crate's odds cache, owned by the
// caller and dropped after display.
//
// Threading: value types; any thread.

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "data/records/ItemRarity.h"
#include "data/records/UserDataCurrency.h"

// An accumulator of one line while a table is built.
struct MutableCrateDropRate {
    double numberOfItems = 0;
    float chance = 0;  // percent
};

namespace CrateOdds {

// One published line, keyed by TCrateDrop (a rarity or a currency).
template <class TCrateDrop>
class CrateDropRate {
public:
    CrateDropRate(const MutableCrateDropRate& notes, TCrateDrop type)
        : type(type), chance(notes.chance), numberOfItems(notes.numberOfItems) {}

    TCrateDrop type;
    float chance;  // percent
    double numberOfItems;
};

}  // namespace CrateOdds

// A rarity line; lines order by the rarity's number (Common before Legendary).
class ItemDropRate : public CrateOdds::CrateDropRate<ItemRarity> {
public:
    using CrateOdds::CrateDropRate<ItemRarity>::CrateDropRate;
    int32_t CompareTo(const ItemDropRate& other) const {
        const int32_t a = int32_t(type), b = int32_t(other.type);
        return a < b ? -1 : a > b ? 1 : 0;
    }
    bool operator<(const ItemDropRate& other) const { return CompareTo(other) < 0; }
    bool operator>(const ItemDropRate& other) const { return CompareTo(other) > 0; }
    bool operator==(const ItemDropRate& other) const { return CompareTo(other) == 0; }
    bool operator!=(const ItemDropRate& other) const { return CompareTo(other) != 0; }
};

// A currency line; lines order Cash, Liquor, ZoltCoins (the order table), not
// by the currency's number.
class CurrencyDropRate : public CrateOdds::CrateDropRate<UserDataCurrency> {
public:
    using CrateOdds::CrateDropRate<UserDataCurrency>::CrateDropRate;
    static int32_t orderTable(UserDataCurrency currency) {
        switch (currency) {
            case UserDataCurrency::None:
                return 0;
            case UserDataCurrency::Cash:
                return 1;
            case UserDataCurrency::Liquor:
                return 2;
            case UserDataCurrency::ZoltCoins:
                return 3;
            case UserDataCurrency::USD:
                return 4;
        }
        return 5;
    }
    int32_t CompareTo(const CurrencyDropRate& other) const {
        const int32_t a = orderTable(type), b = orderTable(other.type);
        return a < b ? -1 : a > b ? 1 : 0;
    }
    bool operator<(const CurrencyDropRate& other) const { return CompareTo(other) < 0; }
    bool operator>(const CurrencyDropRate& other) const { return CompareTo(other) > 0; }
    bool operator==(const CurrencyDropRate& other) const { return CompareTo(other) == 0; }
    bool operator!=(const CurrencyDropRate& other) const { return CompareTo(other) != 0; }
};

class CrateDropRates {
public:
    CrateDropRates(std::vector<ItemDropRate> items, std::vector<CurrencyDropRate> currencies)
        : _itemDropRates(std::move(items)), _currencyDropRates(std::move(currencies)) {
        std::stable_sort(_itemDropRates.begin(), _itemDropRates.end());
        std::stable_sort(_currencyDropRates.begin(), _currencyDropRates.end());
    }

    const std::vector<ItemDropRate>& itemDropRates() const { return _itemDropRates; }
    const std::vector<CurrencyDropRate>& currencyDropRates() const { return _currencyDropRates; }

    // The first line of that key, or none.
    std::optional<ItemDropRate> operator[](ItemRarity rarity) const {
        return FindLine(_itemDropRates, rarity);
    }
    std::optional<CurrencyDropRate> operator[](UserDataCurrency currency) const {
        return FindLine(_currencyDropRates, currency);
    }

private:
    template <class Line, class Key>
    static std::optional<Line> FindLine(const std::vector<Line>& lines, Key key) {
        for (const Line& line : lines)
            if (line.type == key)
                return line;
        return std::nullopt;
    }

    std::vector<ItemDropRate> _itemDropRates;
    std::vector<CurrencyDropRate> _currencyDropRates;
};
