#pragma once
// The fixed crate items the game gives: currencies (cash, liquor, ZoltCoins),
// cards of one owned item and shards of one shard kind. Each draws its
// quantity between two bounds (constant numbers or economy equations), gives
// it through the player's services and names itself for the reveal and the
// analytics. Every bound passes CrateItemAmounts' guard: a bound that is NaN,
// infinite or negative counts as 0 (logged), so such an item gives nothing.
//
// Threading: main thread.

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "data/records/CrateItemKinds.h"
#include "economy/records/EconomyEquation.h"
#include "economy/records/ShardData.h"
#include "rewards/crates/CrateItemAmounts.h"

// The quantity rules every fixed kind shares.
template <class Kind>
class QuantityCrateItem : public Kind {
public:
    void SetRewardQuantityEquations(double minimum, double maximum) override {
        _minimum = minimum;
        _maximum = maximum;
        _minimumEquation.reset();
        _maximumEquation.reset();
    }
    // The bounds from equations, evaluated at each draw; a missing one is 0.
    void SetRewardQuantityEquations(std::shared_ptr<EconomyEquation> minimum,
                                    std::shared_ptr<EconomyEquation> maximum) {
        _minimumEquation = std::move(minimum);
        _maximumEquation = std::move(maximum);
        _minimum = 0;
        _maximum = 0;
    }
    // Takes the other item's bounds (constants and equations alike).
    template <class Other>
    void CopyBoundsFrom(const QuantityCrateItem<Other>& other) {
        _minimum = other._minimum;
        _maximum = other._maximum;
        _minimumEquation = other._minimumEquation;
        _maximumEquation = other._maximumEquation;
    }
    double GetMinRewardQuantity() { return Bound(_minimumEquation, _minimum, "minimum"); }
    // Whether both bounds are finite amounts of at least 0 (no guard refused one).
    bool HasValidBounds();
    double GetMaxRewardQuantity() override { return Bound(_maximumEquation, _maximum, "maximum"); }

    double GetRewardItemQuantity() override { return Draw(); }

    // Who the guard's messages name.
    std::string label = "crate item";

protected:
    double Draw();

private:
    template <class Other>
    friend class QuantityCrateItem;
    double Bound(const std::shared_ptr<EconomyEquation>& equation, double constant, const char* which);

    double _minimum = 0;
    double _maximum = 0;
    std::shared_ptr<EconomyEquation> _minimumEquation;
    std::shared_ptr<EconomyEquation> _maximumEquation;
};

template <class Kind>
double QuantityCrateItem<Kind>::Bound(const std::shared_ptr<EconomyEquation>& equation, double constant,
                                      const char* which) {
    const double value = equation ? equation->Evaluate() : constant;
    return CrateItemAmounts::SafeAmount(value, label + " " + which + " quantity");
}

template <class Kind>
bool QuantityCrateItem<Kind>::HasValidBounds() {
    const auto valid = [](const std::shared_ptr<EconomyEquation>& equation, double constant) {
        const double value = equation ? equation->Evaluate() : constant;
        return std::isfinite(value) && value >= 0;
    };
    return valid(_minimumEquation, _minimum) && valid(_maximumEquation, _maximum);
}

template <class Kind>
double QuantityCrateItem<Kind>::Draw() {
    return CrateItemAmounts::DrawBetween(GetMinRewardQuantity(), GetMaxRewardQuantity(), label + " quantity");
}

// Gives its quantity of one currency through the wallet.
template <class Kind, UserDataCurrency kCurrency>
class CurrencyCrateItem : public QuantityCrateItem<Kind> {
public:
    bool CanReward(UserDataContent) const override { return true; }
    bool IsUnlock() const override { return false; }
    UserDataCurrency GetCurrencyType() const override { return kCurrency; }
    ItemRarity GetRarity() const override { return _rarity; }
    std::shared_ptr<CrateItemDataBase> GenerateReward() override { return nullptr; }
    // AddCurrency with the quantity unrounded; ZoltCoins are shared by both
    // content modes, so they force no content. A quantity the guard refuses
    // gives nothing.
    void RewardPlayer(double quantity, const std::string& source, const std::string& subSource,
                      const std::string& itemType, const std::string& itemName, int32_t itemAmount,
                      UserDataContent contentMode) override;

    ItemRarity _rarity = ItemRarity::None;
};

class GameLiquorsCrateItem final : public CurrencyCrateItem<LiquorsCrateItemData, UserDataCurrency::Liquor> {
public:
    std::string GetRewardName() const override { return "Liquors!"; }
    static std::string GetRewardId() { return "Liquors"; }
};

class GameZoltCoinsCrateItem final
    : public CurrencyCrateItem<ZoltCoinsCrateItemData, UserDataCurrency::ZoltCoins> {
public:
    std::string GetRewardName() const override { return "Zolt Coins!"; }
    static std::string GetRewardId() { return "ZoltCoins"; }
};

// Cash: at least 1 is given, unless a bound was refused (then nothing). With
// the override set the quantity is drawn between the item's own cash bounds
// instead of the equations.
class GameCashCrateItem final : public CurrencyCrateItem<CashCrateItemData, UserDataCurrency::Cash> {
public:
    std::string GetRewardName() const override { return "Cash!"; }
    static std::string GetRewardId() { return "Cash"; }
    double GetRewardItemQuantity() override;

    // The cash item of a crate opening, between the crate's cash equations.
    static std::shared_ptr<CrateItemDataBase> MakeCrateCashItem(std::shared_ptr<EconomyEquation> minimum,
                                                                std::shared_ptr<EconomyEquation> maximum);
    // Makes the crate definitions' openings use MakeCrateCashItem.
    static void InstallAsCrateCash();

    double _cashRewardMin = 0;
    double _cashRewardMax = 0;
    bool _overrideEquation = false;
};

// Cards of one character, repeater, costume or business. Cards are only given
// for what the player already owns; a business card is never given.
class GameCardCrateItem final : public QuantityCrateItem<CardCrateItemData> {
public:
    explicit GameCardCrateItem(std::shared_ptr<IProgressData> target = nullptr)
        : _target(std::move(target)) {}

    const IProgressData* asset() const override { return _target.get(); }
    const std::shared_ptr<IProgressData>& target() const { return _target; }
    void SetAsset(std::shared_ptr<IProgressData> target) { _target = std::move(target); }

    bool CanReward(UserDataContent contentMode) const override;
    bool IsUnlock() const override { return false; }
    std::shared_ptr<CrateItemDataBase> GenerateReward() override { return nullptr; }
    // "Card_" and the target's data name; empty without a target.
    std::string GetRewardId() const;
    std::string GetRewardName() const override { return _target ? _target->GetDisplayName() : std::string(); }
    std::string GetCardType() const { return _target ? _target->GetLegacyCardType() : std::string(); }
    // The quantity truncated toward zero, through the player's cards.
    void RewardPlayer(double quantity, const std::string& source, const std::string& subSource,
                      const std::string& itemType, const std::string& itemName, int32_t itemAmount,
                      UserDataContent contentMode) override;

private:
    std::shared_ptr<IProgressData> _target;
};

// Shards of one shard kind; without a shard kind it cannot be given.
class GameShardCrateItem final : public QuantityCrateItem<CrateItemDataBase> {
public:
    explicit GameShardCrateItem(std::shared_ptr<ShardData> shard = nullptr) : _shard(std::move(shard)) {}

    const std::shared_ptr<ShardData>& shardData() const { return _shard; }
    void SetShardData(std::shared_ptr<ShardData> shard) { _shard = std::move(shard); }

    CrateContentType GetCrateContentType() const override { return CrateContentType::Shard; }
    ItemRarity GetRarity() const override { return _shard ? _shard->GetRarity() : ItemRarity::None; }
    bool CanReward(UserDataContent) const override { return _shard && _shard->CanAwardCard(); }
    // A crate gives it while its shards can still be given (an unlock's
    // shards until the character is unlocked), whatever the filtering.
    bool IsValidCrateContent(bool) const override { return CanReward(UserDataContent::None); }
    bool IsUnlock() const override { return false; }
    std::shared_ptr<CrateItemDataBase> GenerateReward() override { return nullptr; }
    std::string GetRewardId() const { return _shard ? "Shard_" + _shard->GetDataName() : std::string(); }
    std::string GetRewardName() const override { return _shard ? _shard->GetDisplayName() : std::string(); }
    // The quantity truncated toward zero, to the account's shards.
    void RewardPlayer(double quantity, const std::string& source, const std::string& subSource,
                      const std::string& itemType, const std::string& itemName, int32_t itemAmount,
                      UserDataContent contentMode) override;

private:
    std::shared_ptr<ShardData> _shard;
};
