/*
 * Computes the odds of a crate in two ways and words them for display. The authoring way stores
 * one chance per row in the crate, and GetDropRatesFromCache later folds these into one line per
 * rarity or currency. The player's way runs OpeningWalk over the rows valid for this player and
 * reads its hits, or falls back on the stored odds when the walk would be too long. Both gather
 * their lines in maps and finish in the GenerateDropRates overload that takes those two maps.
 */
#include "rewards/crates/CrateGachaUtilities.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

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

// A negative, infinite or NaN quantity counts as 0, so that one such row cannot lower its line's
// sum or turn it into NaN.
double MaxQuantity(CrateItemDataBase& item) {
    const double value = item.GetMaxRewardQuantity();
    return value >= 0 && std::isfinite(value) ? value : 0;
}

float UsableChance(float chance) {
    return std::isfinite(chance) && chance > 0 ? chance : 0.0f;
}

// The exact distribution of one opening over the rows a player can be given,
// walked draw by draw as CrateData::GetCrateWeightedContents draws: a line is
// hit by an opening that holds one item of its key, and an opening that fails
// (no row left to draw where a draw is due) gives nothing, cash included.
class OpeningWalk {
public:
    // A line's key: a rarity, or a currency (kCurrency + its number).
    static constexpr int32_t kCurrency = 100;

    // Every row must have an item, since the pointer is dereferenced here and in Walk without a
    // check. Keys and weights are worked out once and kept parallel to rows_, so one row index
    // serves all the vectors.
    OpeningWalk(const CrateData& crate, CrateData::Rows rows, bool givesCash)
        : rows_(std::move(rows)),
          draws_(crate.numberOfRewards()),
          guaranteed_(crate.numberOfGuaranteedRarityRewards()),
          guaranteedRarity_(crate.guaranteedRarity()),
          givesCash_(givesCash) {
        for (const WeightedCrateContents& row : rows_) {
            keys_.push_back(KeyOf(*row.item));
            weights_.push_back(CrateData::RowWeight(row));
        }
        drawable_.assign(rows_.size(), false);
    }

    // Rarities and currencies share one number space, which holds only while each rarity's number
    // stays below kCurrency. GetPlayerDropRates splits the keys again at that border and subtracts
    // kCurrency to get the currency back.
    static int32_t KeyOf(const CrateItemDataBase& item) {
        const UserDataCurrency currency = item.GetCurrencyType();
        return currency != UserDataCurrency::None ? kCurrency + int32_t(currency) : int32_t(item.GetRarity());
    }

    // Must run once, before hits() or drawable() is read: the walk adds to hits_, so a second run
    // would double the chances.
    void Run() {
        std::vector<char> left(rows_.size(), 1);
        Walk(0, left, 1.0, {});
    }

    // Percent of openings that hold the key.
    const std::map<int32_t, double>& hits() const { return hits_; }
    // Whether a row is drawn by some opening.
    bool drawable(size_t row) const { return drawable_[row]; }
    int32_t keyOf(size_t row) const { return keys_[row]; }
    const CrateData::Rows& rows() const { return rows_; }

private:
    // Follows each possible order of draws by recursion. `draw` counts the draws already made,
    // `left` marks the rows still in the pool, `chance` is the probability (0 to 1) of having come
    // this way, and `keys` lists what was drawn. Rows of weight 3 and 1 with one draw give hits of
    // 75 and 25; with two draws, no guarantee, different keys and no shared unlock slot, both
    // orders end with both keys and each key reaches 100.
    void Walk(int32_t draw, const std::vector<char>& left, double chance, std::vector<int32_t> keys) {
        const bool poolEmpty = std::find(left.begin(), left.end(), 1) == left.end();
        // An emptied pool ends the opening early but successfully, with what it has drawn so far.
        // That differs from a pool that still has rows of which none may be drawn, which fails
        // below.
        if (draw >= draws_ || poolEmpty) {
            if (givesCash_)
                keys.push_back(kCurrency + int32_t(UserDataCurrency::Cash));
            // An opening counts once per key however many of its items carry it, so duplicates
            // must go before the chance is added: keys 2, 1, 2 become 1, 2. Sorting first is
            // needed because std::unique removes only neighbouring repeats.
            std::sort(keys.begin(), keys.end());
            keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
            for (const int32_t key : keys)
                hits_[key] += 100.0 * chance;
            return;
        }
        // The candidates and their weights, as the draw picks among them.
        std::vector<size_t> candidates;
        std::vector<double> weights;
        double largest = 0;
        for (size_t i = 0; i < rows_.size(); ++i) {
            // A row without a weight object is never a candidate, yet it stays in `left`, so a
            // pool made up of such rows is not empty and the opening fails.
            if (!left[i] || !rows_[i].weight)
                continue;
            // The guarantee applies to the first draws only. With 3 draws and 1 guaranteed, draw 0
            // accepts only rows of the guaranteed rarity or better, and draws 1 and 2 accept the
            // other rows too.
            if (draw < guaranteed_ && !rows_[i].item->IsRarityEqualOrBetter(guaranteedRarity_))
                continue;
            candidates.push_back(i);
            weights.push_back(weights_[i]);
            largest = std::max(largest, weights_[i]);
        }
        if (candidates.empty())
            return;  // the opening fails and gives nothing
        double sum = 0;
        for (const double weight : weights)
            sum += weight;
        if (!std::isfinite(sum)) {
            sum = 0;
            for (double& weight : weights)
                sum += (weight /= largest);
        }
        for (size_t c = 0; c < candidates.size(); ++c) {
            // When the candidates' weights sum to nothing they are equally likely, so four of them
            // get 0.25 each. Otherwise a candidate of weight 0 has a share of 0 and is skipped,
            // which leaves it unmarked in drawable_ unless another path draws it.
            const double share = sum > 0 ? weights[c] / sum : 1.0 / double(candidates.size());
            if (!(share > 0))
                continue;
            const size_t row = candidates[c];
            drawable_[row] = true;
            // Each branch works on its own copies of the pool and the keys, so that a draw made
            // here is not seen by the candidates tried after it.
            std::vector<char> next = left;
            next[row] = 0;
            // Once an unlock of some slot is drawn, the other rows of that slot leave the pool as
            // well, so later draws divide their chance among fewer rows.
            const CrateItemDataBase::UnlockSlot slot = rows_[row].item->GetUnlockSlot();
            if (slot != CrateItemDataBase::UnlockSlot::None)
                for (size_t i = 0; i < rows_.size(); ++i)
                    if (rows_[i].item->GetUnlockSlot() == slot)
                        next[i] = 0;
            std::vector<int32_t> drawn = keys;
            drawn.push_back(keys_[row]);
            Walk(draw + 1, next, chance * share, std::move(drawn));
        }
    }

    CrateData::Rows rows_;
    std::vector<int32_t> keys_;
    std::vector<double> weights_;
    std::vector<bool> drawable_;
    std::map<int32_t, double> hits_;
    int32_t draws_;
    int32_t guaranteed_;
    ItemRarity guaranteedRarity_;
    bool givesCash_;
};

}  // namespace

std::vector<IntWeightedItemDropRate> CrateGachaUtilities::GenerateCrateDropRateCache(const CrateData& crate) {
    const std::vector<CrateWeightedDropItem> items = crate.GetWeightedItems();
    // The exact odds walk every ordered sequence of draws; a crate whose rows
    // and draws make too many is refused rather than computed for ever.
    double sequences = 1;
    // Ten rows and three draws make 10 * 9 * 8 = 720 sequences. Stopping at the row count keeps a
    // factor of 0 out of the product, and using double lets a huge product grow past the limit
    // instead of wrapping round.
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
    // The row index travels as the item, so each resulting chance can be traced back to its row.
    for (size_t i = 0; i < items.size(); ++i)
        indexed.emplace_back(items[i].weight(), int32_t(i));
    const auto rates = GachaUtilities::CalculateDropRates<int32_t>(indexed, crate.numberOfRewards());
    std::vector<IntWeightedItemDropRate> cache;
    cache.reserve(rates.size());
    for (const auto& rate : rates)
        cache.emplace_back(rate.chance(), rate.weightedDropItem());
    return cache;
}

// The odds are computed in full before the assignment, so if the computation throws, the crate
// keeps the odds it had.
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
    // Entry i of the cache belongs to row i, so reordering a crate's rows calls for a new cache
    // even when their number stays the same.
    for (size_t i = 0; i < count; ++i)
        entries.emplace_back(cache[i].chance(), weighted[i]);
    CrateData& mutableCrate = const_cast<CrateData&>(crate);  // evaluating an equation is not a change
    const GenerateDropRatesInput input(std::move(entries), crate.numberOfRewards(), crate.guaranteedRarity(),
                                       crate.numberOfGuaranteedRarityRewards(),
                                       mutableCrate.maximumCashRewardValue(),
                                       mutableCrate.minimumCashRewardValue());
    return GenerateDropRates(input);
}

CrateDropRates CrateGachaUtilities::GetPlayerDropRates(const CrateData& crate, bool ignoreUnlockFiltering) {
    CrateData::Rows rows = crate.GetValidContents(ignoreUnlockFiltering);
    // This check comes before the sequence limit, so a crate that cannot be opened publishes an
    // empty table and not its cache.
    if (!crate.IsCrateContentsCorrect(rows))
        return CrateDropRates({}, {});  // no opening can be made: nothing to publish
    double sequences = 1;
    for (int32_t i = 0; i < crate.numberOfRewards() && size_t(i) < rows.size(); ++i)
        sequences *= double(rows.size() - size_t(i));
    if (sequences > kMaximumPublishedSequences) {
        Debug::LogError("[CrateGachaUtilities] The crate \"" + crate.name +
                        "\" has too many ordered draws (" + Engine::FormatArg(sequences).ToString() +
                        ") to publish its exact odds; its cache is shown");
        return GetDropRatesFromCache(crate);
    }
    CrateData& mutableCrate = const_cast<CrateData&>(crate);  // evaluating an equation is not a change
    const double maximumCash = mutableCrate.maximumCashRewardValue();
    const bool givesCash = maximumCash > 0 && std::isfinite(maximumCash);
    OpeningWalk walk(crate, std::move(rows), givesCash);
    walk.Run();

    std::map<ItemRarity, MutableCrateDropRate> items;
    std::map<UserDataCurrency, MutableCrateDropRate> currencies;
    // Amounts come from the rows and chances from the walk, so the lines are filled in two passes.
    // `rows` was moved into the walk and must be read through it from here on.
    for (size_t i = 0; i < walk.rows().size(); ++i) {
        if (!walk.drawable(i))
            continue;
        const int32_t key = walk.keyOf(i);
        const double amount = MaxQuantity(*walk.rows()[i].item);
        if (key >= OpeningWalk::kCurrency)
            currencies[UserDataCurrency(key - OpeningWalk::kCurrency)].numberOfItems += amount;
        else
            items[ItemRarity(key)].numberOfItems += amount;
    }
    // Replaces the sum of any cash rows instead of adding to it. The chance still comes from the
    // walk, so openings that fail do not count towards cash.
    if (givesCash)
        currencies[UserDataCurrency::Cash].numberOfItems = maximumCash;
    for (const auto& [key, chance] : walk.hits()) {
        // The sum of exact shares can pass 100 by rounding only.
        const float percent = float(std::min(chance, 100.0));
        if (key >= OpeningWalk::kCurrency)
            currencies[UserDataCurrency(key - OpeningWalk::kCurrency)].chance = percent;
        else
            items[ItemRarity(key)].chance = percent;
    }
    // A line that no opening holds (its rows all weigh nothing) is not published.
    std::erase_if(items, [](const auto& line) { return !(line.second.chance > 0); });
    std::erase_if(currencies, [](const auto& line) { return !(line.second.chance > 0); });
    return GenerateDropRates(items, currencies);
}

CrateDropRates CrateGachaUtilities::GenerateDropRates(const GenerateDropRatesInput& input) {
    MutableCrateDropRates tables = GenerateBaseDropRates(input);
    // Must follow the base tables, because it overwrites the cash line's amount; run earlier, the
    // amounts of cash rows would be added on top.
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
        // Amounts add up while the chance is the highest one: rows of 30 % and 45 % with maximum
        // amounts 10 and 20 give a line of 45 % and 30 items.
        line.chance = std::max(line.chance, UsableChance(entry.chance()));
    }
    return tables;
}

void CrateGachaUtilities::ApplyGuarunteedRewardOdds(
    const GenerateDropRatesInput& input, std::map<ItemRarity, MutableCrateDropRate>& itemDropRatesTable,
    std::map<UserDataCurrency, MutableCrateDropRate>& currencyDropRatesTable) {
    // Indexing the map creates the line if no row has the guaranteed rarity, so that rarity is
    // listed at 100 % in any case.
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
    // std::map iterates in key order, so the lines come out by ascending enum value and not in the
    // order of the crate's rows.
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
    // q counts ten-thousandths of a percent, and its floor of 100 is what makes a chance of 0 read
    // "0.01%". Values above 100 have already returned, which keeps the rounding within 64 bits.
    const int64_t q = std::max<int64_t>(int64_t(std::llround(std::max(p, 0.0) * 10000.0)), 100);
    // 12.3 gives q = 123000, and (123000 + 9999) / 10000 = 13, so the text is "13%"; 40.000004
    // rounds to q = 400000 and stays "40%".
    if (q >= 20000)
        return std::to_string((q + 9999) / 10000) + "%";
    const int64_t hundredths = q / 100;
    std::string text = std::to_string(hundredths / 100);
    const int64_t fraction = hundredths % 100;
    // Trailing zeros are dropped but a leading one is kept: 1.5 gives "1.5%", 1.05 gives "1.05%",
    // and 1.239 is cut to "1.23%".
    if (fraction != 0) {
        text += '.';
        text += char('0' + fraction / 10);
        if (fraction % 10 != 0)
            text += char('0' + fraction % 10);
    }
    return text + "%";
}
