#pragma once
// A crate's per-content breakdown for the crate contents dialog: the rows
// grouped by what they give (one character with its cards and costumes, one
// kind of random card, the currencies), each element's chance being its share
// of one weighted draw. Currency groups come first, random cards last.
//
// Threading: main thread.

#include <functional>
#include <vector>

#include "rewards/records/CrateData.h"
#include "rewards/records/DropRate.h"

class CrateDropRate {
public:
    // The character who wears a costume; null when none does.
    using WearerLookup = std::function<const IProgressData*(const IProgressData& costume)>;

    // Groups the rows; the wearer lookup defaults to the permanent characters
    // of the data manager.
    explicit CrateDropRate(const CrateData::Rows& rows, WearerLookup wearerOf = nullptr);
    // The breakdown of a crate's valid rows.
    static CrateDropRate GenerateCrateDropRates(const CrateData& crate, bool ignoreUnlockFiltering,
                                                WearerLookup wearerOf = nullptr);

    static CrateDropItemBaseType GetDropItemBaseType(const CrateItemDataBase& item);

    const std::vector<std::vector<DropRate>>& dropRates() const { return _dropRates; }
    auto begin() const { return _dropRates.begin(); }
    auto end() const { return _dropRates.end(); }

private:
    // `weight` is the row's weight as the draw counts it, scaled with the total.
    void ProcessWeightedContents(double total, size_t weightedRows, const WeightedCrateContents& row,
                                 double weight);

    WearerLookup _wearerOf;
    std::vector<std::vector<DropRate>> _dropRates;
};
