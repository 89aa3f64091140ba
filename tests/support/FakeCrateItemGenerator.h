#pragma once
// A crate item generator for tests: installs its factory while it lives. Items
// remember their reward; characters, costumes and repeaters are unlocks, and an
// unlock whose data id is in `owned` cannot be rewarded. A data id in `unknown`
// has no item; None, Business, Avatar and SeasonPassPremium throw, as the real
// generator does for types without a crate item.

#include <memory>
#include <set>
#include <string>

#include "core/rewards/Reward.h"
#include "rewards/CrateItemGenerator.h"

namespace Testing {

class FakeCrateItem final : public CrateItemDataBase {
public:
    FakeCrateItem(Features::Crates::Reward reward, bool unlock, bool canReward)
        : reward(std::move(reward)), unlock(unlock), canReward(canReward) {}
    bool CanReward(UserDataContent) const override { return canReward; }
    bool IsUnlock() const override { return unlock; }
    CrateContentType GetCrateContentType() const override { return contentType; }

    Features::Crates::Reward reward;
    bool unlock;
    bool canReward;
    CrateContentType contentType = CrateContentType::Cash;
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
