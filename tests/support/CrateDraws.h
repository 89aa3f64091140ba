#pragma once
// Seeded openings of a crate held against the odds published for it: how
// many openings held an item of each rarity and of each currency, and the
// checks that each published line is within half a percentage point of its
// share and that nothing is given unpublished.
//
// Threading: the test's thread.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/Random.h"
#include "rewards/records/CrateData.h"
#include "rewards/records/CrateDropRates.h"

namespace Testing {

struct CrateDrawCounts {
    int openings = 0;
    std::map<ItemRarity, int> byRarity;
    std::map<UserDataCurrency, int> byCurrency;
};

inline CrateDrawCounts DrawCrate(const CrateData& crate, int openings, uint32_t seed,
                                 bool ignoreUnlockFiltering) {
    Engine::Random::InitState(seed);
    CrateDrawCounts counts;
    counts.openings = openings;
    for (int opening = 0; opening < openings; ++opening) {
        std::set<ItemRarity> rarities;
        std::set<UserDataCurrency> currencies;
        for (const auto& item : crate.GetCrateWeightedContents(ignoreUnlockFiltering)) {
            if (item == nullptr) {
                ADD_FAILURE() << crate.name << ": an opening holds no item";
                continue;
            }
            if (item->GetCurrencyType() != UserDataCurrency::None)
                currencies.insert(item->GetCurrencyType());
            else
                rarities.insert(item->GetRarity());
        }
        for (ItemRarity rarity : rarities)
            ++counts.byRarity[rarity];
        for (UserDataCurrency currency : currencies)
            ++counts.byCurrency[currency];
    }
    return counts;
}

inline void ExpectPublishedAsDrawn(const CrateDropRates& published, CrateDrawCounts counts,
                                   const std::string& what) {
    const double openings = counts.openings;
    for (const ItemDropRate& line : published.itemDropRates())
        EXPECT_NEAR(100.0 * counts.byRarity[line.type] / openings, line.chance, 0.5)
            << what << ": the line of rarity " << int(line.type);
    for (const CurrencyDropRate& line : published.currencyDropRates())
        EXPECT_NEAR(100.0 * counts.byCurrency[line.type] / openings, line.chance, 0.5)
            << what << ": the line of currency " << int(line.type);
    EXPECT_EQ(counts.byRarity.size(), published.itemDropRates().size())
        << what << ": a rarity given but not published";
    EXPECT_EQ(counts.byCurrency.size(), published.currencyDropRates().size())
        << what << ": a currency given but not published";
}

}  // namespace Testing
