/*
 * Gives repeater tests a running clock, game data and an empty player, plus helpers to fill them.
 * SetUp fixes the time zone and registers the record types before it starts the clock, then writes
 * the settings and texts into the fake data. A test usually makes data with MakeData, files a
 * record of it with Own, and reaches the granted items through RewardOf. A derived fixture that
 * overrides SetUp has to call this one first, since the clock pointer is null until then.
 */
#pragma once
// The fixture of the repeater tests: a game clock on a frame driver (UTC time
// zone), a player-state service, game data with the texts the repeater names
// use, and repeater data made in code with perks and reward items.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <initializer_list>
#include <memory>
#include <string>

#include "app/ResetQueue.h"
#include "app/TimerService.h"
#include "economy/records/RepeaterData.h"
#include "economy/records/RepeaterUpgradePerk.h"
#include "economy/repeaters/Repeater.h"
#include "economy/repeaters/RepeaterUtilities.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"
#include "support/FakeBackendServiceCallManager.h"
#include "support/FakeCrateItemGenerator.h"
#include "support/FakeDataManager.h"
#include "support/FakeGameController.h"
#include "support/FakeUserDataService.h"
#include "support/LoadedReference.h"

namespace Testing {

class RepeaterFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The setting takes effect for local time through tzset, so the order of the two calls
        // matters. It holds for the whole process and isn't put back in TearDown.
        setenv("TZ", "UTC", 1);
        tzset();
        RegisterCharacterRecordTypes();
        controller.Install();
        // The component belongs to its node; the fixture keeps a plain pointer and doesn't delete
        // it.
        clock = Engine::Node::Create("Clock")->AddComponent<TimerService>();
        clock->Initialize();
        // Runs one frame of one second, so the clock has been through a frame before a test reads
        // it.
        driver.Step();
        // Fields are addressed by name in strings, so renaming one in the configuration or the
        // texts isn't caught by the compiler here.
        Engine::Fields::Overwrite(data.configuration, Engine::Json{{"_maxServerTimeDifferenceSeconds", 60}});
        Engine::Fields::Overwrite(data.texts, Engine::Json{{"_rarityCommon", Text("Common")},
                                                           {"_rarityRare", Text("Rare")},
                                                           {"_itemBusiness", Text("Business")},
                                                           {"_itemCharacter", Text("Character")},
                                                           {"_itemCostume", Text("Costume")},
                                                           {"_itemRepeater", Text("Repeater")},
                                                           {"_itemCard", Text("Card")},
                                                           {"_currencyShards", Text("Shards")},
                                                           {"_repeaterTypeFormat", Text("Yields {0}")},
                                                           {"_readyToCollect", Text("Ready!")}});
    }
    void TearDown() override {
        // Runs before the members are destroyed, so the reset steps still find the fakes alive.
        controller.Clear();
        ResetQueue::RunResetSteps();
    }
    // Wraps a plain string in the object shape that the text fields are filled from.
    static Engine::Json Text(const char* text) { return Engine::Json{{"_text", text}}; }

    // A reward item granting `quantity`.
    static std::shared_ptr<FakeCrateItem> Reward(double quantity) {
        auto item = std::make_shared<FakeCrateItem>();
        item->quantity = quantity;
        return item;
    }
    // Repeater data of `baseSeconds` with one perk per speed multiplier, each
    // with its own reward item.
    static std::shared_ptr<RepeaterData> MakeData(double baseSeconds, std::initializer_list<float> speeds,
                                                  const std::string& name = "Data/Repeaters/RepeaterA") {
        // The perks follow the order of the speeds: {1, 2} gives perk 0 at speed 1 and perk 1 at
        // speed 2. The data isn't filed anywhere; Own has to give it to the player.
        auto repeater = std::make_shared<RepeaterData>();
        repeater->name = name;
        repeater->SetBaseCollectTime(Engine::TimeSpan::FromSeconds(baseSeconds));
        for (float speed : speeds) {
            RepeaterUpgradePerk perk;
            perk._speedMultiplier = speed;
            *perk._reward =
                LoadedReference<Moorfield::Services::AssetManagement::AssetReferenceDataAsset, Engine::Asset>(
                    Reward(1));
            // The list takes a copy, so the speed and the reward must be set before this line.
            repeater->_upgradeBonuses.push_back(perk);
        }
        return repeater;
    }
    // The reward item of perk `index` of the data.
    static FakeCrateItem& RewardOf(const RepeaterData& repeater, size_t index) {
        // The index must be below the number of speeds given to MakeData. The cast throws
        // std::bad_cast if the reward isn't the fake item, which can happen for data not made
        // here.
        return dynamic_cast<FakeCrateItem&>(*repeater._upgradeBonuses[index].reward());
    }
    // The player owns the data at that level in the content.
    std::shared_ptr<Repeater> Own(const std::shared_ptr<RepeaterData>& repeater, int32_t level = 1,
                                  UserDataContent content = UserDataContent::Permanent) {
        // The level is set before the record is filed. The returned pointer shares the record with
        // the player, so later changes through it are seen there, and a second call for the same
        // data files a second record.
        auto owned = std::make_shared<Repeater>(repeater);
        owned->SetLevel(level);
        player.repeaters[content].push_back(owned);
        return owned;
    }
    Engine::DateTime Now() const { return clock->utcNow(); }

    FakeBackendServiceCallManager backend;
    Testing::FakeGameController controller;
    // Time starts at the fixed test time and moves one second per frame, so results don't depend
    // on the real clock.
    Engine::Testing::FrameDriver driver{
        Engine::Testing::FrameDriverOptions{"", 1.0, Engine::Testing::DefaultTestTime()}};
    TimerService* clock = nullptr;
    FakeDataManager data;
    FakeUserDataService player;
};

}  // namespace Testing
