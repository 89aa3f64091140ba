// The season pass's goal watchers' table as the boot fills it, over the
// player-data service with real records and businesses: a bakery in the
// permanent world and a stall in the event.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/ResetQueue.h"
#include "app/TimerService.h"
#include "boot/SeasonPassGameEvents.h"
#include "data/records/CoreConfigurationData.h"
#include "economy/business/Business.h"
#include "economy/records/BusinessData.h"
#include "economy/records/EconomyEquation.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "player/UserDataService.h"
#include "player/records/PlayerRecordSources.h"
#include "player/records/User.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"
#include "seasonpass/ports/ChallengeGameEvents.h"
#include "support/DataFixtures.h"
#include "support/FakeDataManager.h"
#include "support/FakeSeasonService.h"

namespace season_pass_game_events_test {

namespace {

using Content = UserDataContent;
using Moorfield::SeasonPass::Scripts::Challenges::ChallengeGameEvents;

// The service, its progress source and the goal table are reached through process-wide entry
// points, yet what they read belongs to one fixture object. SetUp therefore points them at this
// fixture's members and TearDown takes them away again before those members are destroyed.
class SeasonPassGameEventsTest : public ::testing::Test {
protected:
    SeasonPassGameEventsTest()
        : driver(Engine::Testing::FrameDriverOptions{"", 1.0, Engine::Testing::DefaultTestTime()}) {}

    void SetUp() override {
        // Local time is pinned to UTC so that results do not depend on the machine's zone. The C
        // library reads TZ again when tzset is called, so the two calls belong together.
        setenv("TZ", "UTC", 1);
        tzset();
        RegisterBusinessRecordTypes();
        clock = Engine::Node::Create("Loading")->AddComponent<TimerService>();
        clock->Initialize();
        CoreConfigurationData::RegisterTypes();
        data.configuration =
            Testing::MakeRecord<CoreConfigurationData>({{"_hackAddedCashWhenAt0Cash", 1000.0}});
        data.configuration.businessPayout =
            EconomyEquationField("businessPayout", "BasePayout * level * multiplier + BaseBonus");
        // The multiplier divides here while it multiplies in the payout: at a multiplier of 2, a
        // base duration of 60 comes to 30.
        data.configuration.businessTimer =
            EconomyEquationField("businessTimer", "BaseTimerDuration / multiplier");
        data.configuration.businessUpgradeCost = EconomyEquationField(
            "businessUpgradeCost", "BaseUpgradeCost * level * offset * multiplier - UpgradeDiscount");
        bakery = MakeData("Bakery", Content::Permanent);
        stall = MakeData("Stall", Content::TimeLimitedEvent);
        UserData::SetCurrentSource([this] { return user->userData(); });
        // Any mode but TimeLimitedEvent, None included, gets the permanent record. The lambda
        // reads the members when it is called, so a record put in their place later would be the
        // one returned.
        PlayerRecordSources::Edit().progress = [this](Content mode) {
            return mode == Content::TimeLimitedEvent ? event : permanent;
        };
        UserDataService::Install(&service);
        service.SetNowSource([this] { return clock->now(); });
        service.PostServicesInitialization();
        service.SetContentMode(Content::Permanent);
        // Comes last, when the service has its clock and a content mode. The table is given the
        // address of the service and a lambda that captures the fixture, so it must be cleared
        // before either goes away.
        SeasonPassGameEvents::FillChallengeGameEvents({.player = &service, .data = [this] { return &data; }});
    }
    // The table goes first because it refers to the service and the data. The service then leaves
    // its world and is uninstalled, the record sources are dropped, and the reset steps run when
    // none of these can lead back to the fixture.
    void TearDown() override {
        SeasonPassGameEvents::ClearChallengeGameEvents();
        service.SetContentMode(Content::None);
        UserDataService::Install(nullptr);
        PlayerRecordSources::Edit().progress = nullptr;
        UserData::SetCurrentSource(nullptr);
        ResetQueue::RunResetSteps();
    }

    // One name serves as asset path, data name and card type. The tests expect the data name in
    // events and queries, so it must differ between businesses. The world given here decides which
    // content the business is listed under.
    std::shared_ptr<BusinessData> MakeData(const std::string& name, Content world) {
        auto made = std::make_shared<BusinessData>();
        made->name = "Businesses/" + name + ".asset";
        made->_dataName = name;
        made->_cardType = name;
        made->_basePayout = 10;
        made->_baseTimerDuration = 60;
        made->_buyingCost = 100;
        made->_baseUpgradeCost = 5;
        data.AddBusiness(made, world);
        return made;
    }
    // Gives null if the record's upgradeable for this data is not a Business. The tests
    // dereference the result at once, so a missing business would crash the test instead of
    // failing an expectation.
    std::shared_ptr<Business> Of(const std::shared_ptr<UserProgressData>& record, const BusinessData& of) {
        return std::dynamic_pointer_cast<Business>(
            record->GetUpgradeableFromData(UpgradeableType::Business, &of));
    }

    // Declared first and so destroyed last, after the service, records and data below it.
    Engine::Testing::FrameDriver driver;
    Engine::Testing::LogCapture logs;
    Testing::FakeDataManager data;
    Testing::FakeSeasonService seasons;
    // Not owned here: the component was added to the node "Loading" in SetUp.
    TimerService* clock = nullptr;
    std::shared_ptr<BusinessData> bakery, stall;
    std::shared_ptr<User> user = std::make_shared<User>();
    std::shared_ptr<UserProgressData> permanent = std::make_shared<UserProgressData>();
    std::shared_ptr<UserProgressData> event = std::make_shared<UserProgressData>();
    UserDataService service;
};

TEST_F(SeasonPassGameEventsTest, BusinessActivityReachesTheWatchersWithItsContentAndDataName) {
    ChallengeGameEvents& table = ChallengeGameEvents::Get();
    ASSERT_NE(table.businessPurchased, nullptr);
    ASSERT_NE(table.businessCustomersAdded, nullptr);
    // Purchases and customers go into one list so that their order is checked too. A purchase is
    // written with the count -1, which cannot be mistaken for the counts 2 and 3 added below.
    std::vector<std::tuple<Content, std::string, int32_t>> heard;
    // The subscriptions are declared after the list their handlers write to, so they are destroyed
    // before it.
    auto purchases = table.businessPurchased->Subscribe(
        [&](Content content, const std::string& name) { heard.emplace_back(content, name, -1); });
    auto customers =
        table.businessCustomersAdded->Subscribe([&](Content content, const std::string& name, int32_t count) {
            heard.emplace_back(content, name, count);
        });

    Of(permanent, *bakery)->Purchase();
    Of(permanent, *bakery)->AddCustomers(2, 10);
    Of(event, *stall)->AddCustomers(3, 0);  // a business of the event's world, bought from outside it
    // The first argument of AddCustomers arrives as the count; the second does not show in the
    // event. The stall is reported under TimeLimitedEvent although the service is still in
    // Permanent, so the content follows the business and not the current mode.
    const std::vector<std::tuple<Content, std::string, int32_t>> expected = {
        {Content::Permanent, "Bakery", -1},
        {Content::Permanent, "Bakery", 2},
        {Content::TimeLimitedEvent, "Stall", 3},
    };
    EXPECT_EQ(heard, expected);
}

// The map's BUILD! buys a business and builds it after the purchase's event: a
// watcher testing ownership at that event must find the business owned.
TEST_F(SeasonPassGameEventsTest, ABusinessReadsAsOwnedWhenItsPurchaseIsHeard) {
    ChallengeGameEvents& table = ChallengeGameEvents::Get();
    std::vector<bool> ownedWhenHeard;
    // The table is queried from inside the handler, so what is recorded is the state at the moment
    // of the event and not after Purchase returns.
    auto purchases = table.businessPurchased->Subscribe([&](Content content, const std::string& name) {
        for (const auto& business : table.Businesses(content))
            if (business.dataName == name)
                ownedWhenHeard.push_back(business.isPurchased);
    });
    Of(permanent, *bakery)->Purchase();
    // An event raised before ownership is set would give {false}; an event not heard, or a
    // business not listed, would give an empty list.
    EXPECT_EQ(ownedWhenHeard, std::vector<bool>{true});
}

TEST_F(SeasonPassGameEventsTest, TheQueriesReadEachWorldsBusinessesAndTheDesignData) {
    ChallengeGameEvents& table = ChallengeGameEvents::Get();
    // The bakery alone is bought, so the two worlds' lists differ in state as well as in name.
    Of(permanent, *bakery)->Purchase();
    const auto mine = table.Businesses(Content::Permanent);
    // A size of one shows that the other world's stall is not mixed in.
    ASSERT_EQ(mine.size(), 1u);
    EXPECT_EQ(mine[0].dataName, "Bakery");
    // Purchase by itself is enough for the business to read as built at level 1.
    EXPECT_TRUE(mine[0].isBuilt);
    EXPECT_EQ(mine[0].level, 1);
    EXPECT_FALSE(mine[0].hasAutoCollect);
    const auto theirs = table.Businesses(Content::TimeLimitedEvent);
    // A business that was never bought is still listed, with isBuilt false.
    ASSERT_EQ(theirs.size(), 1u);
    EXPECT_EQ(theirs[0].dataName, "Stall");
    EXPECT_FALSE(theirs[0].isBuilt);

    EXPECT_TRUE(table.IsUnlocked(UpgradeableType::Business, "Stall")) << "business data is always unlocked";
    // A name with no data behind it reads as locked; it is not an error.
    EXPECT_FALSE(table.IsUnlocked(UpgradeableType::Business, "Nowhere"));
    EXPECT_TRUE(table.ProgressDataName(UpgradeableType::Business, "Stall").has_value());
    EXPECT_FALSE(table.ProgressDataName(UpgradeableType::Character, "Nobody").has_value());
    ASSERT_NE(table.cashChanged, nullptr);
    // Compared with the service's own cash, so the test does not depend on a starting amount.
    EXPECT_DOUBLE_EQ(table.Cash(), service.cash());
}

}  // namespace

}  // namespace season_pass_game_events_test
