#pragma once
// A crate item generator for tests: installs its factory while it lives. Items
// remember their reward; characters, costumes and repeaters are unlocks, and an
// unlock whose data id is in `owned` cannot be rewarded. A data id in `unknown`
// has no item; None, Business, Avatar and SeasonPassPremium throw, as the real
// generator does for types without a crate item.
//
// A FakeCrateItem is also a data asset (crate items are referenced as data
// assets): it grants a fixed quantity of its currency, stands for `generated`
// when one is set, and records what it was asked to grant.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Bundles.h"
#include "rewards/records/CrateItemGenerator.h"
#include "rewards/records/Reward.h"

namespace Testing {

class FakeCrateItem final : public Engine::Asset, public CrateItemDataBase {
public:
    FakeCrateItem() = default;
    FakeCrateItem(Features::Crates::Reward reward, bool unlock, bool canReward)
        : reward(std::move(reward)), unlock(unlock), canReward(canReward) {}
    bool CanReward(UserDataContent) const override { return canReward; }
    bool IsUnlock() const override { return unlock; }
    CrateContentType GetCrateContentType() const override { return contentType; }

    std::shared_ptr<CrateItemDataBase> GenerateReward() override { return generated; }
    double GetRewardItemQuantity() override { return quantity; }
    void RewardPlayer(double amount, const std::string& source, const std::string& subSource,
                      const std::string& itemType, const std::string& itemName, int32_t itemAmount,
                      UserDataContent contentMode) override {
        granted.push_back({amount, source, subSource, itemType, itemName, itemAmount, contentMode});
    }
    UserDataCurrency GetCurrencyType() const override { return currency; }
    void SetRewardQuantityEquations(double minimum, double maximum) override {
        quantityBounds = {minimum, maximum};
        quantity = minimum;
    }

    struct Grant {
        double quantity;
        std::string source, subSource, itemType, itemName;
        int32_t itemAmount;
        UserDataContent contentMode;
    };

    Features::Crates::Reward reward;
    bool unlock = false;
    bool canReward = true;
    CrateContentType contentType = CrateContentType::Cash;
    UserDataCurrency currency = UserDataCurrency::None;
    double quantity = 1;
    std::shared_ptr<CrateItemDataBase> generated;
    std::vector<Grant> granted;
    std::pair<double, double> quantityBounds{0, 0};
};

class FakeCrateItemGenerator {
public:
    FakeCrateItemGenerator();
    ~FakeCrateItemGenerator();
    FakeCrateItemGenerator(const FakeCrateItemGenerator&) = delete;
    FakeCrateItemGenerator& operator=(const FakeCrateItemGenerator&) = delete;

    std::set<std::string> owned;
    std::set<std::string> unknown;
    int generatorsCreated = 0;
};

// The reward behind a crate item made by the fake generator.
const Features::Crates::Reward& RewardOf(const std::shared_ptr<CrateItemDataBase>& item);

}  // namespace Testing
