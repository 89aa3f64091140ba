#include <gtest/gtest.h>

#include <memory>

#include "characters/ports/CharacterUpgrades.h"
#include "economy/records/RepeaterData.h"
#include "economy/repeaters/Repeater.h"
#include "engine/testing/LogCapture.h"

namespace {

// Stands for the characters' upgrade: one level up, as it is handed.
class RecordingUpgrade final : public CharacterUpgrades {
public:
    void Upgrade(CharacterUpgradeSubject& item, bool isFree) override {
        data = item.upgradeData();
        free = isFree;
        cost = item.NextUpgradeCost();
        item.SetUpgradeLevel(item.upgradeLevel() + 1);
        item.RaiseUpgraded();
    }
    const AbstractCharacterData* data = nullptr;
    bool free = false;
    std::shared_ptr<const IUpgradeCost> cost;
};

class RepeaterUpgradeTest : public ::testing::Test {
protected:
    void SetUp() override {
        data->name = "Repeaters/Car.asset";
        data->_shardType = ShardData::RewardType::Generic;
        data->_upgradeBonuses.resize(3);
        data->_shardUpgradeCosts.resize(2);
        repeater = std::make_shared<Repeater>(data);
    }
    void TearDown() override { CharacterUpgrades::SetInstance(nullptr); }

    Engine::Testing::LogCapture logs;
    std::shared_ptr<RepeaterData> data = std::make_shared<RepeaterData>();
    std::shared_ptr<Repeater> repeater;
};

TEST_F(RepeaterUpgradeTest, WithoutTheSharedUpgradeNothingChanges) {
    repeater->Upgrade(false);
    EXPECT_EQ(repeater->level(), 1);
    EXPECT_TRUE(logs.Contains(Engine::LogType::Error, "No character upgrade is installed"));
}

TEST_F(RepeaterUpgradeTest, TheSharedUpgradeWorksOnTheRepeatersOwnLevelCostAndEvent) {
    RecordingUpgrade upgrade;
    CharacterUpgrades::SetInstance(&upgrade);
    int upgraded = 0;
    auto sub = repeater->onUpgraded.Subscribe([&](IUpgradeable& item) {
        EXPECT_EQ(&item, static_cast<IUpgradeable*>(repeater.get()));
        ++upgraded;
    });
    repeater->Upgrade(true);
    EXPECT_EQ(upgrade.data, data.get());
    EXPECT_TRUE(upgrade.free);
    EXPECT_NE(dynamic_cast<const ShardUpgradeCosts*>(upgrade.cost.get()), nullptr)
        << "a generic-shard repeater is priced in shards";
    EXPECT_EQ(repeater->level(), 2);
    EXPECT_EQ(upgraded, 1);
}

}  // namespace
