#pragma once
// A crate item shipped as a data asset of its own, for design data that names
// one item rather than a crate (an event milestone's reward). "_item" holds
// the item in the crate rows' stored form (CrateRowItems: the same kinds and
// fields, references into the same bundle). A reference to a crate item
// (AssetReferenceCrateItemDataBase) is handed the item itself, living as long
// as the asset; code that holds the asset as a crate item has every call
// passed on to the item, and an asset whose item did not read gives nothing.
//
// Threading: main thread (as the bundle reads, and every call).

#include <memory>
#include <string>

#include "data/records/CrateItemDataBase.h"
#include "engine/Bundles.h"

class CrateItemAsset final : public Engine::Asset, public CrateItemDataBase {
public:
    // The item read; null when "_item" did not read (logged).
    const std::shared_ptr<CrateItemDataBase>& item() const { return _item; }
    void SetItem(std::shared_ptr<CrateItemDataBase> item) { _item = std::move(item); }

    bool CanReward(UserDataContent contentMode) const override {
        return _item && _item->CanReward(contentMode);
    }
    bool IsUnlock() const override { return _item && _item->IsUnlock(); }
    CrateContentType GetCrateContentType() const override;
    std::string GetRewardName() const override;
    std::shared_ptr<CrateItemDataBase> GenerateReward() override {
        return _item ? _item->GenerateReward() : nullptr;
    }
    double GetRewardItemQuantity() override { return _item ? _item->GetRewardItemQuantity() : 0; }
    void RewardPlayer(double quantity, const std::string& source, const std::string& subSource,
                      const std::string& itemType, const std::string& itemName, int32_t itemAmount,
                      UserDataContent contentMode) override;
    UserDataCurrency GetCurrencyType() const override {
        return _item ? _item->GetCurrencyType() : UserDataCurrency::None;
    }
    void SetRewardQuantityEquations(double minimum, double maximum) override;
    ItemRarity GetRarity() const override { return _item ? _item->GetRarity() : ItemRarity::None; }
    double GetMaxRewardQuantity() override { return _item ? _item->GetMaxRewardQuantity() : 0; }
    const IProgressData* GetProgressData() const override {
        return _item ? _item->GetProgressData() : nullptr;
    }
    UnlockSlot GetUnlockSlot() const override { return _item ? _item->GetUnlockSlot() : UnlockSlot::None; }
    bool IsRandomItem() const override { return _item && _item->IsRandomItem(); }
    bool IsValidCrateContent(bool ignoreUnlockFiltering) const override {
        return _item && _item->IsValidCrateContent(ignoreUnlockFiltering);
    }

private:
    std::shared_ptr<CrateItemDataBase> _item;
};

// Registers the asset, and crate items as a kind references name
// ("CrateItemDataBase"), with the field registry. Idempotent.
void RegisterCrateItemAssetType();
