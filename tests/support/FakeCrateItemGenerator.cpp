/*
 * Installs a factory whose generators all read the sets of the one fake that made them. Those sets
 * are consulted at each GenerateItem call, so a test can change them after a generator exists.
 */
#include "support/FakeCrateItemGenerator.h"

#include <stdexcept>

namespace Testing {

namespace {

class Generator final : public CrateItemGenerator {
public:
    explicit Generator(const FakeCrateItemGenerator& world) : world_(world) {}

    std::shared_ptr<CrateItemDataBase> GenerateItem(const Features::Crates::Reward& reward) override {
        switch (reward.rewardType()) {
            case RewardType::None:
            case RewardType::Business:
            case RewardType::Avatar:
            case RewardType::SeasonPassPremium:
                throw std::logic_error("The method or operation is not implemented.");
            default:
                break;
        }
        const std::string id = reward.dataId().value_or("");
        if (world_.unknown.count(id))
            return nullptr;
        // Ownership matters for unlocks alone: an owned Costume id gives an item with canReward
        // false, while the same id under a non-unlock type stays rewardable.
        const bool unlock = reward.rewardType() == RewardType::Character ||
                            reward.rewardType() == RewardType::Costume ||
                            reward.rewardType() == RewardType::Repeater;
        return std::make_shared<FakeCrateItem>(reward, unlock, !(unlock && world_.owned.count(id)));
    }

private:
    // A reference, so a generator must not be used after the fake is destroyed.
    const FakeCrateItemGenerator& world_;
};

}  // namespace

FakeCrateItemGenerator::FakeCrateItemGenerator() {
    CrateItemGenerator::SetFactory([this] {
        ++generatorsCreated;
        return std::make_unique<Generator>(*this);
    });
}

FakeCrateItemGenerator::~FakeCrateItemGenerator() {
    CrateItemGenerator::SetFactory(nullptr);
}

const Features::Crates::Reward& RewardOf(const std::shared_ptr<CrateItemDataBase>& item) {
    // The reference cast throws std::bad_cast for another item type; the item must not be null,
    // and the result lives only as long as it does.
    return dynamic_cast<const FakeCrateItem&>(*item).reward;
}

}  // namespace Testing
