/*
 * Checks that Repeater::Upgrade hands the work to the installed CharacterUpgrades and that the
 * repeater survives until that work ends. RecordingUpgrade takes the place of the shared upgrade,
 * carries out one step through the CharacterUpgradeSubject interface and records what it saw. The
 * tests then compare the record with the repeater's own level, cost and event.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "economy/ports/CharacterUpgrades.h"
#include "economy/records/RepeaterData.h"
#include "economy/repeaters/Repeater.h"
#include "engine/testing/LogCapture.h"

namespace repeater_upgrade_test {

namespace {

// Stands for the characters' upgrade: one level up, as it is handed, holding
// the item for the step and reading it again once its listeners have run.
class RecordingUpgrade final : public CharacterUpgrades {
public:
    // The hold is taken before anything can call a listener, since both SetUpgradeLevel and
    // RaiseUpgraded may drop the last owner while item is still in use. It is a local, so it ends
    // with this call and the repeater can go then. The cost is read before the level changes and
    // so belongs to the step being made.
    void Upgrade(CharacterUpgradeSubject& item, bool isFree) override {
        const std::shared_ptr<const void> hold = item.KeepAlive();
        held = hold != nullptr;
        data = item.upgradeData();
        free = isFree;
        cost = item.NextUpgradeCost();
        item.SetUpgradeLevel(item.upgradeLevel() + 1);
        item.RaiseUpgraded();
        levelAfter = item.upgradeLevel();
        item.HandleUpgradeComplete();
    }
    const AbstractCharacterData* data = nullptr;
    bool free = false;
    bool held = false;
    int32_t levelAfter = 0;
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
    // The installed upgrade is a local of the test, so the pointer must not outlive it.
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

// A listener of the level or of the upgrade may drop the repeater's last owner
// (a list rebuilt, a reset): the upgrade still finishes on a live repeater,
// later listeners still hear of it, and the repeater goes once it is done.
TEST_F(RepeaterUpgradeTest, AnUpgradeFinishesWhenAListenerDropsTheLastOwner) {
    // The two cases drop the owner at different moments: before the upgraded event is raised, or
    // in the middle of it.
    enum class Listener { Level, Upgraded };
    for (const Listener listener : {Listener::Level, Listener::Upgraded}) {
        SCOPED_TRACE(listener == Listener::Level ? "the level's change" : "the upgrade");
        repeater = std::make_shared<Repeater>(data);
        // A raw pointer and a weak one, because another shared_ptr here would keep the repeater
        // alive and hide the case under test.
        Repeater* record = repeater.get();
        const std::weak_ptr<Repeater> watch = repeater;
        RecordingUpgrade upgrade;
        CharacterUpgrades::SetInstance(&upgrade);
        Engine::Subscription level, upgraded;
        if (listener == Listener::Level)
            level = record->PropertyChanged.Subscribe([&](const std::string&) { repeater.reset(); });
        else
            upgraded = record->onUpgraded.Subscribe([&](IUpgradeable&) { repeater.reset(); });
        int32_t seenLevel = 0;
        auto later =
            record->onUpgraded.Subscribe([&](IUpgradeable& item) { seenLevel = item.GetUpgradeLevel(); });

        // Once this returns, record may point to a destroyed repeater, so the checks below read
        // only values saved during the call and the weak pointer.
        record->Upgrade(false);

        EXPECT_TRUE(upgrade.held);
        EXPECT_EQ(seenLevel, 2) << "a later listener still reads the repeater";
        EXPECT_EQ(upgrade.levelAfter, 2);
        EXPECT_TRUE(watch.expired()) << "the repeater goes once the upgrade is done";
    }
}

}  // namespace

}  // namespace repeater_upgrade_test
