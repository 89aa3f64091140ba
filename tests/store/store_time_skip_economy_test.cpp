// A time skip bought in the store's small card dialog on the game's own
// economy: the player-data service over real records and businesses, the game
// clock on one-second frames, a bakery that collects by itself and a mill that
// does not.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "app/ResetQueue.h"
#include "app/TimerService.h"
#include "data/records/StorePurchaseData.h"
#include "economy/business/Business.h"
#include "economy/records/BusinessData.h"
#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/SceneManager.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Canvas.h"
#include "player/UserDataService.h"
#include "player/records/PlayerRecordSources.h"
#include "player/records/User.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"
#include "store/screens/SmallCardDialog.h"
#include "store/screens/StoreSectionServices.h"
#include "store/screens/StoreSectionTypes.h"
#include "support/DataFixtures.h"
#include "support/FakeDataManager.h"
#include "support/FakeSeasonService.h"

namespace store_time_skip_economy_test {

namespace {

using Content = UserDataContent;

// The fixture wires the real service to records the test owns. SetUp installs global sources whose
// lambdas capture this fixture, and TearDown takes them back, so nothing that points at a finished
// test stays installed. A test calls Own for its businesses, then OpenDialog, and then compares
// the wallet, the cash and the business start times.
class StoreTimeSkipEconomyTest : public ::testing::Test {
protected:
    StoreTimeSkipEconomyTest()
        : driver(Engine::Testing::FrameDriverOptions{"", 1.0, Engine::Testing::DefaultTestTime()}) {}

    void SetUp() override {
        // tzset applies the changed variable, so local-time conversions give the same result on
        // any machine.
        setenv("TZ", "UTC", 1);
        tzset();
        RegisterBusinessRecordTypes();
        RegisterStoreCurrencySectionTypes();
        clock = Engine::Node::Create("Loading")->AddComponent<TimerService>();
        clock->Initialize();
        CoreConfigurationData::RegisterTypes();
        data.configuration = Testing::MakeRecord<CoreConfigurationData>({{"_hackAddedCashWhenAt0Cash", 250}});
        // With level 1, a multiplier of 1 and no bonus, one cycle pays 10 * 1 * 1 + 0 = 10.
        data.configuration.businessPayout =
            EconomyEquationField("businessPayout", "BasePayout * level * multiplier + BaseBonus");
        // A base of 60 with a multiplier of 1 gives a cycle of 60 seconds.
        data.configuration.businessTimer =
            EconomyEquationField("businessTimer", "BaseTimerDuration / multiplier");
        data.configuration.businessUpgradeCost = EconomyEquationField(
            "businessUpgradeCost", "BaseUpgradeCost * level * offset * multiplier - UpgradeDiscount");
        bakery = MakeData("Bakery");
        mill = MakeData("Mill");
        // The source reads the member each time it is called, so it follows whatever user the
        // fixture holds then.
        UserData::SetCurrentSource([this] { return user->userData(); });
        // The content argument is ignored: whichever mode is asked for, the answer is the one
        // permanent progress.
        PlayerRecordSources::Edit().progress = [this](Content) { return permanent; };
        UserDataService::Install(&service);
        // The service, the store section and Own all read this one clock, so a cycle begun 30
        // seconds ago means the same to each of them.
        service.SetNowSource([this] { return clock->now(); });
        service.PostServicesInitialization();
        service.SetContentMode(Content::Permanent);
        // The bundle comes from the running service, then two entries are replaced: the time comes
        // from the test clock, and a remote save only raises a counter that the tests check.
        StoreSectionServices::Install([this] {
            StoreSectionServices services = StoreSectionServices::FromRunningGame(&service, {});
            services.now = [this] { return clock->now(); };
            services.saveRemote = [this] { ++saves; };
            return services;
        });
        canvas = Engine::Node::Create("Canvas");
        canvas->AddComponent<Engine::Canvas>();
    }
    void TearDown() override {
        // The canvas goes first, so dialogs under it are torn down while the services they were
        // built with are still installed.
        Engine::Node::Destroy(canvas);
        StoreSectionServices::Install(nullptr);
        service.SetContentMode(Content::None);
        UserDataService::Install(nullptr);
        PlayerRecordSources::Edit().progress = nullptr;
        UserData::SetCurrentSource(nullptr);
        ResetQueue::RunResetSteps();
    }

    // A business of payout 10 a level and a one-minute cycle.
    std::shared_ptr<BusinessData> MakeData(const std::string& name) {
        // The record is shared between the data manager and the fixture. Its address is what Of
        // later looks up, so tests must pass this same record and not a copy.
        auto made = std::make_shared<BusinessData>();
        made->name = "Businesses/" + name + ".asset";
        made->_dataName = name;
        made->_cardType = name;
        made->_basePayout = 10;
        made->_baseTimerDuration = 60;
        made->_buyingCost = 100;
        made->_baseUpgradeCost = 5;
        data.AddBusiness(made, Content::Permanent);
        return made;
    }
    // The cast gives null when the progress holds no Business for the record. Own uses the result
    // unchecked, so it takes only records made in SetUp.
    std::shared_ptr<Business> Of(const BusinessData& of) {
        return std::dynamic_pointer_cast<Business>(
            permanent->GetUpgradeableFromData(UpgradeableType::Business, &of));
    }
    // Bought and built, collecting by itself or not, its cycle begun `secondsAgo` ago.
    std::shared_ptr<Business> Own(const BusinessData& of, bool automated, double secondsAgo) {
        std::shared_ptr<Business> business = Of(of);
        business->SetPurchased(true);
        business->Build(false, true);
        if (automated)
            business->PurchaseAutoCollect();
        // The start is set last, so it replaces any start that building or the auto-collect
        // purchase may have given. With 30 it lies half a cycle back.
        business->SetProductionStartingTime(clock->now().AddSeconds(-secondsAgo));
        return business;
    }
    // The dialog's node belongs to the canvas, so the caller must not delete it. The failure is
    // reported with EXPECT because a function that returns a value cannot use ASSERT; the caller
    // has to check for null.
    SmallCardDialog* OpenDialog() {
        std::string error;
        Engine::Node* root = Engine::Documents::Instantiate(
            Engine::ParseJson(R"({"name": "SmallCardDialog", "components": [{"$type": "SmallCardDialog"}]})"),
            canvas, &error);
        EXPECT_NE(root, nullptr) << error;
        driver.Step();
        return root != nullptr ? root->GetComponent<SmallCardDialog>() : nullptr;
    }

    // Members are destroyed in reverse order, so the driver, declared first, outlives everything
    // below it.
    Engine::Testing::FrameDriver driver;
    Engine::Testing::LogCapture logs;
    Testing::FakeDataManager data;
    Testing::FakeSeasonService seasons;
    TimerService* clock = nullptr;
    std::shared_ptr<BusinessData> bakery, mill;
    // Declared before the service, the user and the progress are still alive when the service is
    // destroyed.
    std::shared_ptr<User> user = std::make_shared<User>();
    std::shared_ptr<UserProgressData> permanent = std::make_shared<UserProgressData>();
    UserDataService service;
    Engine::Node* canvas = nullptr;
    int saves = 0;
};

// Three hours of a one-minute cycle begun 30 s ago: 180 whole cycles of 10
// cash from the bakery, which keeps its phase; the mill, collected by hand,
// earns nothing from the skip and has its start moved back by the hours.
TEST_F(StoreTimeSkipEconomyTest, ASkipPaysTheAutomatedBusinessesCyclesAndMovesTheirTimers) {
    const std::shared_ptr<Business> baking = Own(*bakery, true, 30);
    const std::shared_ptr<Business> milling = Own(*mill, false, 30);
    const Engine::DateTime bakeryStart = baking->productionStartingTime();
    const Engine::DateTime millStart = milling->productionStartingTime();
    user->userData()->SetZoltCoins(50);
    // The skip is checked as a difference, so the cash a fresh progress starts with does not
    // matter.
    const double cashBefore = permanent->cash();

    auto skip = std::make_shared<TimeSkipCardData>();
    skip->name = "TimeSkip3h";
    skip->_purchaseCurrency = UserDataCurrency::ZoltCoins;
    skip->_purchasePrice = 30;
    skip->_timeSkipRewardLength = 3;
    SmallCardDialog* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->Setup(skip);
    // 3 hours are 10800 seconds, and 10800 / 60 = 180 cycles of 10. The hours are an exact
    // multiple of the cycle, so the frame stepped while opening the dialog does not change the
    // count.
    EXPECT_EQ(dialog->skipAheadReward(), 1800);
    dialog->OnBuyButtonPressed();

    EXPECT_EQ(user->userData()->zoltCoins(), 20) << "the price is paid";
    EXPECT_EQ(permanent->cash(), cashBefore + 1800);
    // 10800 seconds leave no remainder over 60, so paying whole cycles needs no change to the
    // start.
    EXPECT_EQ(baking->productionStartingTime(), bakeryStart) << "the running cycle keeps its phase";
    EXPECT_EQ(milling->productionStartingTime(), millStart.AddHours(-3))
        << "the hand-collected start moves back";
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(service.GetCurrencyQuantityWithOffset(UserDataCurrency::Cash), permanent->cash())
        << "no screens to show the payout fly in: nothing is held back from the HUD";
}

// Short of the price nothing is paid and no time passes.
TEST_F(StoreTimeSkipEconomyTest, ABalanceShortOfThePriceSkipsNothing) {
    const std::shared_ptr<Business> milling = Own(*mill, false, 30);
    const Engine::DateTime millStart = milling->productionStartingTime();
    // The bakery is owned so that a skip run by mistake would show up as 1800 more cash.
    Own(*bakery, true, 30);
    // Half a coin short: rounded half up, 29.5 would become 30 and meet the price, so this also
    // pins that the purchase compares the unrounded balance.
    user->userData()->SetZoltCoins(29.5);
    const double cashBefore = permanent->cash();
    auto skip = std::make_shared<TimeSkipCardData>();
    skip->name = "TimeSkip3h";
    skip->_purchasePrice = 30;
    skip->_timeSkipRewardLength = 3;
    SmallCardDialog* dialog = OpenDialog();
    dialog->Setup(skip);
    dialog->OnBuyButtonPressed();
    EXPECT_EQ(user->userData()->zoltCoins(), 29.5);
    EXPECT_EQ(permanent->cash(), cashBefore);
    EXPECT_EQ(milling->productionStartingTime(), millStart);
    // A refused purchase does not even trigger a save.
    EXPECT_EQ(saves, 0);
}

}  // namespace

}  // namespace store_time_skip_economy_test
