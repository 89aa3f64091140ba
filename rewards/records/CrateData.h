#pragma once
// A crate (a trunk in the game's texts): design data saying what an opening
// may give. A weighted list of crate items, an optional cash range, how many
// items one opening draws and how many of the first draws must reach a
// guaranteed rarity, the chest art, and the per-row odds cache that comes with
// the design data.
//
// An opening is drawn here (GetCrateWeightedContents), resolved item by item
// with each item's quantity drawn (GetRewardItems) and given by its caller;
// the crate gives nothing itself. The quantities travel in the opening's
// DrawnCrateItems: the items are design data and are never written to.
//
// Weights are design data and read defensively: a weight that is negative or
// not a finite number counts as 0 (logged), a row is drawn only while weight
// is left, and once the weights left sum to 0 each row left is equally likely
// (matching the published odds). A row without a weight equation is never
// drawn and never counted.
//
// Threading: main thread (the equations evaluate on it).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/records/ChestArt.h"
#include "data/records/CrateType.h"
#include "data/records/ItemRarity.h"
#include "economy/records/EconomyEquation.h"
#include "engine/Bundles.h"
#include "rewards/records/CrateContent.h"
#include "rewards/records/WeightedCrateContents.h"
#include "rewards/records/WeightedDropItem.h"

// What the other subsystems read of any crate, design-data or built at run time.
class ICrate {
public:
    virtual ~ICrate() = default;
    virtual std::string crateName() const = 0;
    virtual CrateType crateType() const = 0;
    virtual int32_t numberOfRewards() const = 0;
    virtual std::vector<CrateWeightedDropItem> crateContents() = 0;
    virtual double minimumCashRewardValue() = 0;
    virtual double maximumCashRewardValue() = 0;
};

class IWeightedCrateContent {
public:
    virtual ~IWeightedCrateContent() = default;
    virtual std::vector<WeightedCrateContents> weightedContents() const = 0;
};

class CrateData : public Engine::Asset, public ICrate, public IWeightedCrateContent {
public:
    using Items = std::vector<std::shared_ptr<CrateItemDataBase>>;
    using Rows = std::vector<WeightedCrateContents>;
    // Makes the cash item an opening gives beside its draws, with the crate's
    // cash bounds as its quantity equations. Installed by the crates service;
    // without one an opening gives no cash item (logged).
    using CashItemFactory = std::function<std::shared_ptr<CrateItemDataBase>(
        std::shared_ptr<EconomyEquation> minimum, std::shared_ptr<EconomyEquation> maximum)>;
    static void SetCashItemFactory(CashItemFactory factory);
    // Makes the item of a design-data row from its stored form (`where` names
    // the row in messages); null when the form names no item the game knows.
    // Installed by the crates service before any crate is read; without one a
    // crate's rows load without items and are left out (logged).
    using RowItemReader =
        std::function<std::shared_ptr<CrateItemDataBase>(const Engine::Json& item, const std::string& where)>;
    static void SetRowItemReader(RowItemReader reader);
    static const RowItemReader& rowItemReader();
    // At most this many rows are read from the design data; the rest are
    // left out (logged).
    static constexpr size_t kMaximumRows = 256;

    // --- design data ------------------------------------------------------
    std::string _obsoleteDisplayName;
    CrateType _crateType = CrateType::None;
    std::vector<IntWeightedItemDropRate> weightedItemDropOdds;
    Rows _contents;
    std::shared_ptr<EconomyEquation> _minimumCashReward;
    std::shared_ptr<EconomyEquation> _maximumCashReward;
    int32_t _numberOfRewards = 0;
    ItemRarity _guaranteedRarity = ItemRarity::None;
    int32_t _numberOfGuaranteedRarityRewards = 0;
    CrateDialogChestArt _chestArt = CrateDialogChestArt::None;

    // --- field values -----------------------------------------------------
    const std::string& displayName() const { return _obsoleteDisplayName; }
    std::string crateName() const override { return name; }
    CrateType crateType() const override { return _crateType; }
    const Rows& contents() const { return _contents; }
    // Negative design values count as 0.
    int32_t numberOfRewards() const override { return _numberOfRewards > 0 ? _numberOfRewards : 0; }
    ItemRarity guaranteedRarity() const { return _guaranteedRarity; }
    int32_t numberOfGuaranteedRarityRewards() const {
        return _numberOfGuaranteedRarityRewards > 0 ? _numberOfGuaranteedRarityRewards : 0;
    }
    CrateDialogChestArt crateArtType() const { return _chestArt; }
    const std::shared_ptr<EconomyEquation>& minimumCashReward() const { return _minimumCashReward; }
    const std::shared_ptr<EconomyEquation>& maximumCashReward() const { return _maximumCashReward; }
    // The bounds as the odds show them: those the opening draws cash between
    // (OpeningCashBounds), not the raw design values.
    double minimumCashRewardValue() override { return OpeningCashBounds().minimum; }
    double maximumCashRewardValue() override { return OpeningCashBounds().maximum; }
    const std::vector<IntWeightedItemDropRate>& WeightedItemDropOdds() const { return weightedItemDropOdds; }
    std::vector<WeightedCrateContents> weightedContents() const override { return _contents; }

    // One element per row, in row order, weights evaluated (a row without a
    // weight weighs 0); no validity filter.
    std::vector<CrateWeightedDropItem> GetWeightedItems() const;
    std::vector<CrateWeightedDropItem> crateContents() override { return GetWeightedItems(); }

    // --- the draw -----------------------------------------------------------
    // The rows that can be given to the current player now, in row order.
    Rows GetValidContents(bool ignoreUnlockFiltering) const;
    bool CanGiveCrate(bool ignoreUnlockFiltering) const;
    // At least numberOfRewards rows, or a maximum cash above 0.
    bool IsCrateContentsCorrect(const Rows& rows) const;
    // One random cash amount between the bounds (0 when the maximum is below
    // the minimum); every call draws anew. A bound below zero counts as 0
    // (logged), and the amount never leaves the bounds, however far apart.
    double GetCrateRewardCash() const;
    // The cash amount the economy simulator uses (bounds as above).
    double GenerateCashReward() const;
    // The random draw of one opening: the cash item first, then the draws in
    // draw order, then at most one costume, one repeater and one character
    // unlock. Empty (logged) when the crate cannot be drawn.
    Items GetCrateWeightedContents(bool ignoreUnlockFiltering) const;
    // The first numberOfRewards valid rows in row order, after the cash item.
    Items GetCrateContents(bool ignoreUnlockFiltering) const;
    // Resolves each item and draws its quantity; random items without a
    // candidate are left out.
    static DrawnCrateItems GetRewardItems(const Items& crateItems);

    // One weighted draw; null for an empty list or a list without weights.
    static const WeightedCrateContents* GetCrateItemData(const Rows& rows);
    static const WeightedCrateContents* GetCrateItemDataOfRarity(const Rows& rows, ItemRarity rarity);
    static const WeightedCrateContents* GetCrateItemDataOfType(const Rows& rows, CrateContentType type);

    // --- limits for labels ------------------------------------------------
    // Sum of the maximum quantities of rows of positive weight whose item is a T.
    template <class T>
    double GetMaximumItemRewardCount() const {
        double sum = 0;
        for (const WeightedCrateContents& row : _contents)
            if (row.item && dynamic_cast<const T*>(row.item.get()) != nullptr && HasPositiveWeight(row))
                sum += MaxQuantityOf(*row.item);
        return sum;
    }
    double GetMaximumCardRewardCount() const;
    double GetMaximumZoltCoinRewardCount() const;
    int32_t GetMaxLiquor() const;
    int32_t GetMaxCards() const;
    // The drawn quantities of the items from startIndex on that stack with
    // refItem (same reward name and content type; cards, liquor, ZoltCoins).
    static int32_t GetRemainingDuplicateCount(const DrawnCrateItems& items, const CrateItemDataBase& refItem,
                                              int32_t startIndex);
    static bool IsVaskelsLiquorCrate(CrateType type) { return type == CrateType::Timer; }

    // Removes, in place, every row whose item is a T.
    template <class T>
    static Rows& RemoveAllOfTypeFromList(Rows& rows) {
        std::erase_if(rows, [](const WeightedCrateContents& row) {
            return row.item && dynamic_cast<const T*>(row.item.get()) != nullptr;
        });
        return rows;
    }

    // A weight as the draw counts it: 0 for a row without an equation and for
    // a value that is negative or not finite (logged).
    static double RowWeight(const WeightedCrateContents& row);
    // An equation's value, 0 when absent or not finite.
    static double EvaluateOrZero(EconomyEquation* equation);
    // A cash bound of the design data: a value below zero counts as 0 (logged),
    // so no crate takes cash.
    double CashBound(EconomyEquation* equation, const char* which) const;
    // The amount at r (0..1) between two finite bounds, without passing them.
    static double CashBetween(double minimum, double maximum, double r);
    struct CashBounds {
        double minimum = 0, maximum = 0;
    };
    // The bounds the opening draws cash between: each a CashBound, and both 0
    // when the maximum is below the minimum (such a crate gives no cash).
    CashBounds OpeningCashBounds() const;

private:
    static bool HasPositiveWeight(const WeightedCrateContents& row) {
        return row.weight && RowWeight(row) > 0;
    }
    // The item's maximum quantity, 0 when it is not a finite number of 0 or more.
    static double MaxQuantityOf(CrateItemDataBase& item);
    // Index into rows of one weighted draw among the rows that pass `keep`; -1
    // when none has a weight equation.
    static int32_t PickIndex(const Rows& rows, const std::function<bool(const CrateItemDataBase&)>& keep);
    std::shared_ptr<CrateItemDataBase> MakeCashItem() const;
};
