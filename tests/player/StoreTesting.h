/*
 * Provides card data and owned items whose answers come straight from constructor arguments, and a
 * fixture that puts a timer service on simulated time. An item shares ownership of its data and
 * may have none. The fixture starts the clock before attaching the triggers to it and takes them
 * apart in the opposite order.
 */
#pragma once
// Design data and items for the store and boss records' tests, and the game
// clock they run on.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "app/ResetQueue.h"
#include "app/TimerService.h"
#include "data/records/IProgressData.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"
#include "player/TimerServiceTriggers.h"

namespace Testing {

class FakeCardData : public IProgressData {
public:
    FakeCardData(std::string cardType, UpgradeableType type, bool canAward = true,
                 std::string displayName = {})
        : cardType(std::move(cardType)),
          type(type),
          canAward(canAward),
          displayName(std::move(displayName)) {}
    // The cardType string serves as data name, legacy card type and, when no display name was
    // given, display name too.
    UpgradeableType GetAssociatedUpgradeableType() const override { return type; }
    ItemRarity GetRarity() const override { return ItemRarity(); }
    std::string GetDataName() const override { return cardType; }
    std::string GetLegacyCardType() const override { return cardType; }
    bool CanAwardCard() const override { return canAward; }
    std::string GetDisplayName() const override { return displayName.empty() ? cardType : displayName; }

    std::string cardType;
    UpgradeableType type;
    bool canAward;
    std::string displayName;
};

class FakeItem : public IUpgradeable {
public:
    explicit FakeItem(std::shared_ptr<FakeCardData> data, bool purchasedActive = true)
        : data(std::move(data)), purchasedActive(purchasedActive) {}
    ItemRarity GetRarity() const override { return ItemRarity(); }
    const IProgressData* GetDataAsset() const override { return data.get(); }
    // An item without data still needs a kind and reports Character, while GetDataAsset() gives
    // null for it.
    UpgradeableType GetUpgradeableType() const override {
        return data ? data->type : UpgradeableType::Character;
    }

    std::shared_ptr<FakeCardData> data;
    bool purchasedActive;
};

// A running game clock on the virtual clock, one-second frames.
class GameClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Makes local time equal UTC whatever the machine's zone. The tzset call has the C library
        // read the changed variable, and the setting stays for the rest of the process.
        setenv("TZ", "UTC", 1);
        tzset();
        clock = Engine::Node::Create("Loading")->AddComponent<TimerService>();
        clock->Initialize();
        triggers = std::make_unique<TimerServiceTriggers>(*clock);
    }
    void TearDown() override {
        // The triggers were built on a reference to the clock, so they go before the reset steps
        // run.
        triggers.reset();
        ResetQueue::RunResetSteps();
    }

    // Being a member, the driver exists before SetUp, so the timer service is created and
    // initialised with virtual time already in place.
    Engine::Testing::FrameDriver driver{
        Engine::Testing::FrameDriverOptions{"", 1.0, Engine::Testing::DefaultTestTime()}};
    TimerService* clock = nullptr;
    std::unique_ptr<TimerServiceTriggers> triggers;
};

}  // namespace Testing
