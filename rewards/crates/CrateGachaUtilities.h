#pragma once
// The odds of crates. The per-row cache (the chance in percent that a row is
// among the crate's draws, drawn one after another without replacement by
// weight) is computed exactly by GachaUtilities when the crate is authored and
// ships with its design data; its table gives per rarity and per currency the
// chance of its most likely row and the sum of the rows' maximum amounts, with
// the guaranteed rarity and the cash range raised to 100 %. What the odds
// dialog publishes is the opening this player would make (GetPlayerDropRates):
// an opening skips the rows the player cannot be given, so the cache's table
// of every row is not the odds a player draws.
//
// Threading: main thread (the equations evaluate on it).

#include <map>
#include <memory>
#include <vector>

#include "rewards/records/CrateData.h"
#include "rewards/records/CrateDropRates.h"
#include "rewards/records/WeightedDropItem.h"

class CrateGachaUtilities {
public:
    using CrateItemDropRate = WeightedItemDropRate<std::shared_ptr<CrateItemDataBase>, CrateWeightedDropItem>;

    struct MutableCrateDropRates {
        std::map<ItemRarity, MutableCrateDropRate> itemDropRatesTable;
        std::map<UserDataCurrency, MutableCrateDropRate> currencyDropRatesTable;
    };

    struct GenerateDropRatesInput {
        GenerateDropRatesInput(std::vector<CrateItemDropRate> weightedItemDropOdds, int32_t numberOfRewards,
                               ItemRarity guaranteedRarity, int32_t numberOfGuaranteedRarityRewards,
                               double maximumIdleCurrencyReward, double minimumIdleCurrencyReward)
            : weightedItemDropOdds(std::move(weightedItemDropOdds)),
              numberOfRewards(numberOfRewards),
              guaranteedRarity(guaranteedRarity),
              numberOfGuaranteedRarityRewards(numberOfGuaranteedRarityRewards),
              maximumIdleCurrencyReward(maximumIdleCurrencyReward),
              minimumIdleCurrencyReward(minimumIdleCurrencyReward) {}

        std::vector<CrateItemDropRate> weightedItemDropOdds;
        int32_t numberOfRewards;
        ItemRarity guaranteedRarity;
        int32_t numberOfGuaranteedRarityRewards;
        double maximumIdleCurrencyReward;
        double minimumIdleCurrencyReward;
    };

    // Computes the cache and stores it in the crate (an authoring step; the
    // running game never calls it).
    static void ApplyCrateDropRateCache(CrateData& crate);
    // The most ordered draw sequences the exact odds walk for one crate.
    static constexpr double kMaximumDrawSequences = 2e7;

    // One entry per content row, in row order: (chance, (weight, row index)).
    // Throws std::out_of_range when the crate has fewer rows than draws, and
    // std::length_error (logged) when rows and draws make more than
    // kMaximumDrawSequences ordered sequences.
    static std::vector<IntWeightedItemDropRate> GenerateCrateDropRateCache(const CrateData& crate);
    // The published table from the crate's cache. The cache is matched to the
    // rows by position; entries without a row are left out (logged).
    static CrateDropRates GetDropRatesFromCache(const CrateData& crate);
    // The odds of the opening this player would make, which the odds dialog
    // publishes: computed exactly over the rows the player can be given now
    // (CrateData::GetValidContents), drawn as an opening draws them (the
    // guaranteed draws first, one unlock of each kind, the cash item beside).
    // Each line is the chance that one opening holds at least one item of its
    // rarity or currency; its amount is the sum of the maximum quantities of
    // the rows that can be drawn (the crate's maximum for cash). A crate
    // whose rows and draws make more than kMaximumPublishedSequences ordered
    // draws publishes its cache's table instead (logged).
    static CrateDropRates GetPlayerDropRates(const CrateData& crate, bool ignoreUnlockFiltering = false);
    static constexpr double kMaximumPublishedSequences = 1e6;

    static CrateDropRates GenerateDropRates(const GenerateDropRatesInput& input);
    static MutableCrateDropRates GenerateBaseDropRates(const GenerateDropRatesInput& input);
    static void ApplyGuarunteedRewardOdds(
        const GenerateDropRatesInput& input, std::map<ItemRarity, MutableCrateDropRate>& itemDropRatesTable,
        std::map<UserDataCurrency, MutableCrateDropRate>& currencyDropRatesTable);
    static CrateDropRates GenerateDropRates(
        const std::map<ItemRarity, MutableCrateDropRate>& itemDropRatesTable,
        const std::map<UserDataCurrency, MutableCrateDropRate>& currencyDropRatesTable);

    // The odds text of a line's chance: at least 0.01, whole percent rounded
    // up from 2 on, hundredths truncated below, "100%" above 100. The chance is
    // first brought to a whole number of ten-thousandths of a percent, so that
    // single-precision noise (40 stored as 40.000004) does not move the text.
    static std::string GetFormattedOdds(float chance);
};
