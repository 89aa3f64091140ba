#include "rewards/crates/CrateGachaUtilities.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "core/Debug.h"
#include "engine/Format.h"
#include "rewards/GachaUtilities.h"

namespace {

using Moorfield::Core::Debug;

bool IsCurrencyItem(const CrateItemDataBase& item) {
    const CrateContentType type = item.GetCrateContentType();
    return type == CrateContentType::Cash || type == CrateContentType::ZoltCoins ||
           type == CrateContentType::Liquors;
}

double MaxQuantity(CrateItemDataBase& item) {
    const double value = item.GetMaxRewardQuantity();
    return value >= 0 && std::isfinite(value) ? value : 0;
}

float UsableChance(float chance) {
    return std::isfinite(chance) && chance > 0 ? chance : 0.0f;
}

}  // namespace

std::vector<IntWeightedItemDropRate> CrateGachaUtilities::GenerateCrateDropRateCache(const CrateData& crate) {
    const std::vector<CrateWeightedDropItem> items = crate.GetWeightedItems();
    // The exact odds walk every ordered sequence of draws; a crate whose rows
    // and draws make too many is refused rather than computed for ever.
    double sequences = 1;
    for (int32_t i = 0; i < crate.numberOfRewards() && size_t(i) < items.size(); ++i)
        sequences *= double(items.size() - size_t(i));
    if (sequences > kMaximumDrawSequences) {
        const std::string message = "The crate \"" + crate.name + "\" has too many ordered draws (" +
                                    Engine::FormatArg(sequences).ToString() + ") for exact odds";
        Debug::LogError("[CrateGachaUtilities] " + message);
        throw std::length_error(message);
    }
    std::vector<IntWeightedDropItem> indexed;
    indexed.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i)
        indexed.emplace_back(items[i].weight(), int32_t(i));
    const auto rates = GachaUtilities::CalculateDropRates<int32_t>(indexed, crate.numberOfRewards());
    std::vector<IntWeightedItemDropRate> cache;
    cache.reserve(rates.size());
    for (const auto& rate : rates)
        cache.emplace_back(rate.chance(), rate.weightedDropItem());
    return cache;
}

void CrateGachaUtilities::ApplyCrateDropRateCache(CrateData& crate) {
    crate.weightedItemDropOdds = GenerateCrateDropRateCache(crate);
}

CrateDropRates CrateGachaUtilities::GetDropRatesFromCache(const CrateData& crate) {
    const std::vector<CrateWeightedDropItem> weighted = crate.GetWeightedItems();
    const std::vector<IntWeightedItemDropRate>& cache = crate.WeightedItemDropOdds();
    if (cache.size() != weighted.size())
        Debug::LogError("[CrateGachaUtilities] The odds cache of the crate \"" + crate.name + "\" holds " +
                        std::to_string(cache.size()) + " entries for " + std::to_string(weighted.size()) +
                        " rows; only the entries with a row are published");
    std::vector<CrateItemDropRate> entries;
    const size_t count = std::min(cache.size(), weighted.size());
    entries.reserve(count);
    for (size_t i = 0; i < count; ++i)
        entries.emplace_back(cache[i].chance(), weighted[i]);
    CrateData& mutableCrate = const_cast<CrateData&>(crate);  // evaluating an equation is not a change
    const GenerateDropRatesInput input(std::move(entries), crate.numberOfRewards(), crate.guaranteedRarity(),
                                       crate.numberOfGuaranteedRarityRewards(),
                                       mutableCrate.maximumCashRewardValue(),
                                       mutableCrate.minimumCashRewardValue());
    return GenerateDropRates(input);
}

CrateDropRates CrateGachaUtilities::GenerateDropRates(const GenerateDropRatesInput& input) {
    MutableCrateDropRates tables = GenerateBaseDropRates(input);
    ApplyGuarunteedRewardOdds(input, tables.itemDropRatesTable, tables.currencyDropRatesTable);
    return GenerateDropRates(tables.itemDropRatesTable, tables.currencyDropRatesTable);
}

CrateGachaUtilities::MutableCrateDropRates CrateGachaUtilities::GenerateBaseDropRates(
    const GenerateDropRatesInput& input) {
    MutableCrateDropRates tables;
    for (const CrateItemDropRate& entry : input.weightedItemDropOdds) {
        const std::shared_ptr<CrateItemDataBase>& item = entry.item();
        if (!item)
            continue;
        MutableCrateDropRate& line = IsCurrencyItem(*item)
                                         ? tables.currencyDropRatesTable[item->GetCurrencyType()]
                                         : tables.itemDropRatesTable[item->GetRarity()];
        line.numberOfItems += MaxQuantity(*item);
        line.chance = std::max(line.chance, UsableChance(entry.chance()));
    }
    return tables;
}

void CrateGachaUtilities::ApplyGuarunteedRewardOdds(
    const GenerateDropRatesInput& input, std::map<ItemRarity, MutableCrateDropRate>& itemDropRatesTable,
    std::map<UserDataCurrency, MutableCrateDropRate>& currencyDropRatesTable) {
    if (input.numberOfGuaranteedRarityRewards >= 1)
        itemDropRatesTable[input.guaranteedRarity].chance = 100;
    if (input.maximumIdleCurrencyReward > 0 && std::isfinite(input.maximumIdleCurrencyReward)) {
        MutableCrateDropRate& cash = currencyDropRatesTable[UserDataCurrency::Cash];
        cash.chance = 100;
        cash.numberOfItems = input.maximumIdleCurrencyReward;
    }
}

CrateDropRates CrateGachaUtilities::GenerateDropRates(
    const std::map<ItemRarity, MutableCrateDropRate>& itemDropRatesTable,
    const std::map<UserDataCurrency, MutableCrateDropRate>& currencyDropRatesTable) {
    std::vector<ItemDropRate> items;
    for (const auto& [rarity, notes] : itemDropRatesTable)
        items.emplace_back(notes, rarity);
    std::vector<CurrencyDropRate> currencies;
    for (const auto& [currency, notes] : currencyDropRatesTable)
        currencies.emplace_back(notes, currency);
    return CrateDropRates(std::move(items), std::move(currencies));
}

std::string CrateGachaUtilities::GetFormattedOdds(float chance) {
    const double p = std::isfinite(chance) ? double(chance) : 0.0;
    if (p > 100)
        return "100%";
    const int64_t q = std::max<int64_t>(int64_t(std::llround(std::max(p, 0.0) * 10000.0)), 100);
    if (q >= 20000)
        return std::to_string((q + 9999) / 10000) + "%";
    const int64_t hundredths = q / 100;
    std::string text = std::to_string(hundredths / 100);
    const int64_t fraction = hundredths % 100;
    if (fraction != 0) {
        text += '.';
        text += char('0' + fraction / 10);
        if (fraction % 10 != 0)
            text += char('0' + fraction % 10);
    }
    return text + "%";
}
