#pragma once
// Promo crates: the crate a global or season promo sells, built from the
// items the backend sends with the promo. Not random: it gives each of its
// items once, in order. A main item that cannot be given (an unlock the
// player already has) is replaced by the first usable of its fallbacks; an
// item that is only some other item's fallback is never a main item; the
// crate keeps at most the promo's main item count of rows.
//
// Threading: main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/records/ChestArt.h"
#include "data/records/CrateType.h"
#include "data/records/ItemRarity.h"
#include "data/records/UserDataContent.h"
#include "rewards/records/CrateContent.h"
#include "rewards/records/CrateData.h"
#include "rewards/records/Reward.h"
#include "rewards/records/WeightedCrateContents.h"

namespace Features::Crates {

// Which rewards stand in for a reward that cannot be given: reward index ->
// fallback indices, in the reply's order.
using PromoFallbacks = std::vector<std::pair<int32_t, std::vector<int32_t>>>;

class PromoCrate : public ICrate, public ICrateContent, public IWeightedCrateContent {
public:
    using Items = std::vector<std::shared_ptr<CrateItemDataBase>>;

    PromoCrate(std::string name, int32_t mainContentCount, UserDataContent contentMode);

    // The rows from the promo's rewards (in reply order) and its fallbacks.
    // A reward kind the item generator cannot make throws out of here.
    void PopulateCrateContents(const std::vector<Reward>& rewards, const PromoFallbacks& fallbacks);
    static bool CanUseReward(int32_t index, const PromoFallbacks& fallbacks);

    // --- ICrate ---
    std::string crateName() const override { return _name; }
    CrateType crateType() const override { return CrateType::Promo; }
    int32_t numberOfRewards() const override { return int32_t(_contents.size()); }
    std::vector<CrateWeightedDropItem> crateContents() override { return {}; }
    double minimumCashRewardValue() override { return 0; }
    double maximumCashRewardValue() override { return 0; }
    // --- the contents ---
    const std::vector<std::shared_ptr<CrateItemDataBase>>& contents() const override;
    std::vector<WeightedCrateContents> weightedContents() const override { return _contents; }
    const std::vector<WeightedCrateContents>& rows() const { return _contents; }

    ItemRarity guaranteedRarity() const { return ItemRarity::Common; }
    int32_t numberOfGuaranteedRarityRewards() const { return 0; }
    CrateDialogChestArt crateArtType() const { return CrateDialogChestArt::Promo; }
    bool CanGiveCrate(bool) const { return true; }
    double GetCrateRewardCash() const { return 0; }
    // Every row's item, in row order (the flag changes nothing).
    Items GetCrateContents(bool ignoreUnlockFiltering = false) const;
    Items GetCrateWeightedContents(bool ignoreUnlockFiltering = false) const;
    // Each item's generated reward, in order; no new quantity is drawn.
    static Items GetRewardItems(const Items& items);
    // The sum of every row's most (rows of every kind).
    double GetMaximumCardRewardCount() const;

    UserDataContent contentMode() const { return _contentMode; }

private:
    std::string _name;
    std::vector<WeightedCrateContents> _contents;
    UserDataContent _contentMode;
    int32_t _mainContentCount;
    mutable Items _items;
};

class GlobalPromoCrate final : public PromoCrate {
public:
    GlobalPromoCrate(int32_t mainContentCount, UserDataContent contentMode)
        : PromoCrate("Global Promo Crate", mainContentCount, contentMode) {}
};

class SeasonPromoCrate final : public PromoCrate {
public:
    SeasonPromoCrate(int32_t mainContentCount, UserDataContent contentMode)
        : PromoCrate("Season Promo Crate", mainContentCount, contentMode) {}
};

}  // namespace Features::Crates
