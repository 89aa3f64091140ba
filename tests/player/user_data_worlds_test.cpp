// The player-data service over real records and businesses: the game clock on
// one-second frames, the game data with the business formulas, a bakery in the
// permanent world and a stall in the event.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ResetQueue.h"
#include "app/TimerService.h"
#include "data/records/StoreConfigurationData.h"
#include "economy/business/Business.h"
#include "economy/records/BusinessData.h"
#include "economy/records/CharacterData.h"
#include "economy/records/EventBalanceData.h"
#include "economy/records/TradeData.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "player/UserDataService.h"
#include "player/ports/EventLookups.h"
#include "player/records/EventSummaryState.h"
#include "player/records/GoalState.h"
#include "player/records/NotificationState.h"
#include "player/records/PlayerRecordSources.h"
#include "player/records/User.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"
#include "support/DataFixtures.h"
#include "support/FakeDataManager.h"
#include "support/FakeSeasonService.h"

namespace user_data_worlds_test {

namespace {

using Content = UserDataContent;
using Currency = UserDataCurrency;

// An owned character as the characters subsystem makes one: it names its data
// under the character key and answers with that data.
class MadeCharacter final : public Moorfield::GenericStore::GSObject, public IUpgradeable {
public:
    // Naming the data under the character key ties this record to its design data. Lists find an
    // entry's data by that stored name.
    explicit MadeCharacter(std::shared_ptr<AbstractCharacterData> data) : data_(std::move(data)) {
        SetProperty(data_->GetDataName(), UserProgressData::CHARACTER_DATA_NAME_KEY);
    }
    const IProgressData* GetDataAsset() const override { return data_.get(); }
    ItemRarity GetRarity() const override { return data_->GetRarity(); }
    UpgradeableType GetUpgradeableType() const override { return UpgradeableType::Character; }
    void Initialize() override { ++initialized; }
    // Counts Initialize calls, so a test can show that binding an owned character again on a later
    // start does not initialize it a second time.
    int initialized = 0;

private:
    // Shared ownership keeps the data alive for as long as the record exists, because GetDataAsset
    // hands out a plain pointer to it.
    std::shared_ptr<AbstractCharacterData> data_;
};

// Builds both worlds around one service. The design data, the clock and the record sources are in
// place before the service starts, so the test bodies begin in the permanent world with a record
// for each business and 250 cash. The hooks capture the fixture itself, so TearDown has to remove
// them before the members are destroyed.
class UserDataWorldsTest : public ::testing::Test {
protected:
    UserDataWorldsTest()
        : driver(Engine::Testing::FrameDriverOptions{"", 1.0, Engine::Testing::DefaultTestTime()}) {}

    void SetUp() override {
        // Local time is fixed to UTC so that no result depends on the machine's zone. The C
        // library takes up the changed variable through tzset.
        setenv("TZ", "UTC", 1);
        tzset();
        RegisterBusinessRecordTypes();
        clock = Engine::Node::Create("Loading")->AddComponent<TimerService>();
        clock->Initialize();
        // The type is registered before Configure builds a record of it.
        CoreConfigurationData::RegisterTypes();
        Configure(250);
        // Both businesses have to be in the data before PostServicesInitialization runs below,
        // because that is the step which gives them their records.
        bakery = MakeData("Bakery", Content::Permanent);
        stall = MakeData("Stall", Content::TimeLimitedEvent);
        UserData::SetCurrentSource([this] { return user->userData(); });
        // Any mode other than the event answers with the permanent record, None included, so the
        // service gets a record even while no world is chosen.
        PlayerRecordSources::Edit().progress = [this](Content mode) {
            return mode == Content::TimeLimitedEvent ? event : permanent;
        };
        UserDataService::Install(&service);
        // The service and the tests read the same clock, which allows exact comparisons such as a
        // crate's collection time against clock->now().
        service.SetNowSource([this] { return clock->now(); });
        service.PostServicesInitialization();
        // Tests that measure a switch rely on this starting point, since setting the mode that is
        // already current does nothing.
        service.SetContentMode(Content::Permanent);
    }
    void TearDown() override {
        // The world is switched off while the service, the record source and the user source are
        // still installed. They are removed after it, and the reset steps run last.
        service.SetContentMode(Content::None);
        UserDataService::Install(nullptr);
        PlayerRecordSources::Edit().progress = nullptr;
        UserData::SetCurrentSource(nullptr);
        ResetQueue::RunResetSteps();
    }

    // The business formulas and the start-at-zero cash.
    void Configure(double startCash) {
        // This replaces the whole configuration, formulas included, so the three equations below
        // have to be set again on every call and not just on the first.
        data.configuration =
            Testing::MakeRecord<CoreConfigurationData>({{"_hackAddedCashWhenAt0Cash", startCash}});
        // For the bakery at level 1 with multiplier 1 and no bonus this gives 10 * 1 * 1 + 0 = 10
        // a cycle.
        data.configuration.businessPayout =
            EconomyEquationField("businessPayout", "BasePayout * level * multiplier + BaseBonus");
        // With multiplier 1 a cycle lasts 60 / 1 = 60 seconds; a multiplier of 2 would halve it to
        // 30.
        data.configuration.businessTimer =
            EconomyEquationField("businessTimer", "BaseTimerDuration / multiplier");
        data.configuration.businessUpgradeCost = EconomyEquationField(
            "businessUpgradeCost", "BaseUpgradeCost * level * offset * multiplier - UpgradeDiscount");
    }
    // A business of payout 10 a level and a one-minute cycle, costing 100.
    std::shared_ptr<BusinessData> MakeData(const std::string& name, Content world) {
        // The returned pointer is the same object the data manager holds, so a test can change a
        // field later, such as the base payout, and the business follows it.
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
    // Gives null when the record has no entry for that data, which is how the tests tell that a
    // business belongs to the other world.
    std::shared_ptr<Business> Of(const std::shared_ptr<UserProgressData>& record, const BusinessData& of) {
        return std::dynamic_pointer_cast<Business>(
            record->GetUpgradeableFromData(UpgradeableType::Business, &of));
    }
    // Bought, built and collecting by itself, its cycle begun `secondsAgo` ago.
    std::shared_ptr<Business> Automate(const std::shared_ptr<UserProgressData>& record,
                                       const BusinessData& of, double secondsAgo) {
        // The record must already hold an entry for this data; the result is used without a null
        // check.
        std::shared_ptr<Business> business = Of(record, of);
        business->SetPurchased(true);
        business->Build(false, true);
        business->PurchaseAutoCollect();
        // Set last, so that the start time chosen by the test stands whatever the steps before it
        // did to the cycle.
        business->SetProductionStartingTime(clock->now().AddSeconds(-secondsAgo));
        return business;
    }
    // Reads the record directly instead of asking the service, so the answer does not depend on
    // which world is current.
    double Cash(Content world) { return (world == Content::TimeLimitedEvent ? event : permanent)->cash(); }
    std::shared_ptr<GoalState> Goal(const std::shared_ptr<UserProgressData>& record) {
        // The tests use the same key as the service and so get the same goal object. One fetched
        // before a currency change shows the counts made after it.
        return record->GetProperty<std::shared_ptr<GoalState>>([] { return std::make_shared<GoalState>(); },
                                                               "easyGoalState");
    }

    Engine::Testing::FrameDriver driver;
    Engine::Testing::LogCapture logs;
    Testing::FakeDataManager data;
    Testing::FakeSeasonService seasons;
    // Not owned here: the component belongs to the node created in SetUp.
    TimerService* clock = nullptr;
    std::shared_ptr<BusinessData> bakery, stall;
    std::shared_ptr<User> user = std::make_shared<User>();
    std::shared_ptr<UserProgressData> permanent = std::make_shared<UserProgressData>();
    std::shared_ptr<UserProgressData> event = std::make_shared<UserProgressData>();
    // Declared last and therefore destroyed first, while the data, the records and the clock's
    // driver still exist.
    UserDataService service;
};

TEST_F(UserDataWorldsTest, AFirstStartGivesEveryBusinessOfEachWorldARecordAndTheStartingCash) {
    ASSERT_NE(Of(permanent, *bakery), nullptr);
    ASSERT_NE(Of(event, *stall), nullptr);
    EXPECT_EQ(Of(permanent, *stall), nullptr) << "each world has its own businesses";
    EXPECT_FALSE(Of(permanent, *bakery)->purchased());
    // A new record's balance is below 1, so the configured start of 250 replaces it.
    EXPECT_EQ(Cash(Content::Permanent), 250);
    EXPECT_EQ(service.currentUserDataProgress(), permanent);
    // A second start finds the records and makes no second one.
    service.InitializeContent(Content::Permanent);
    EXPECT_EQ(permanent->businesses().size(), 1u);
}

TEST_F(UserDataWorldsTest, TheDefaultsOwnTheCharactersOwnedByDefaultThroughTheInstalledMaker) {
    auto ada = std::make_shared<CharacterData>();
    // The data name comes from this path: nothing else names the character, and the maker is later
    // asked for "Ada".
    ada->name = "Characters/Ada.asset";
    ada->_ownedByDefault = true;
    auto bea = std::make_shared<CharacterData>();
    bea->name = "Characters/Bea.asset";
    data.AddCharacter(ada);
    data.AddCharacter(bea);

    service.InitializeContent(Content::Permanent);
    EXPECT_TRUE(permanent->characters().empty()) << "without a maker no character record is made";

    std::vector<std::string> asked;
    // Records each request and answers by comparing addresses, so it can only return a record for
    // one of the two characters made here. Anything else would get null.
    UserDataService::SetItemMaker([&](const IProgressData& asset) -> Moorfield::GenericStore::GSObjectPtr {
        asked.push_back(asset.GetDataName());
        for (const auto& character : {ada, bea})
            if (character.get() == &asset)
                return std::make_shared<MadeCharacter>(character);
        return nullptr;
    });
    service.InitializeContent(Content::Permanent);
    // The maker is set on the class, not on this one service, and it refers to locals of this
    // test. It is cleared before the assertions, which may leave the test early. The last start
    // below also shows that an owned character needs no maker.
    UserDataService::SetItemMaker(nullptr);
    EXPECT_EQ(asked, std::vector<std::string>({"Ada"})) << "only what is owned by default is made";
    ASSERT_EQ(permanent->characters().size(), 1u);
    const auto made = std::dynamic_pointer_cast<MadeCharacter>(permanent->characters()[0]);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetDataAsset(), ada.get());

    // A later start binds the owned character again and makes no second one.
    service.InitializeContent(Content::Permanent);
    EXPECT_EQ(permanent->characters().size(), 1u);
    EXPECT_EQ(made->initialized, 1);
}

TEST_F(UserDataWorldsTest, TheSeasonsCharactersAreThoseOfTheBusinessesTheSeasonRuns) {
    auto ada = std::make_shared<CharacterData>();
    ada->name = "Characters/Ada.asset";
    auto bea = std::make_shared<CharacterData>();
    bea->name = "Characters/Bea.asset";
    const std::shared_ptr<BusinessData> mill = MakeData("Mill", Content::Permanent);
    data.Associate(*bakery, {ada});
    // Bea is listed twice on purpose. The bakery's 1 and the mill's 2 give 3, where counting
    // different characters would give 2.
    data.Associate(*mill, {bea, bea});
    const std::shared_ptr<UserData> player = user->userData();

    // EntryFor is called for its effect: asking for the entry puts the business into the season.
    seasons.season->EntryFor(*bakery);
    EXPECT_EQ(player->epicCharactersInSeason(), 1) << "the mill is not in the season";
    seasons.season->EntryFor(*mill);
    EXPECT_EQ(player->epicCharactersInSeason(), 3) << "one count per association";
    seasons.season = nullptr;
    EXPECT_EQ(player->epicCharactersInSeason(), 0) << "no season, no season's characters";
}

TEST_F(UserDataWorldsTest, CashBelowOneBecomesTheConfiguredStartAnd550000WhenThatIsBelowOneToo) {
    struct Case {
        double cash, configured, after;
    };
    // In the first case 0.5 is below 1 and becomes 250. In the second the configured 0.5 is below
    // 1 as well, so 550000 is used. A balance of 10 stays, and -3 counts as below 1. The NaN start
    // needs care because every less-than comparison with NaN is false, so a plain "below 1" test
    // would let it through.
    for (const Case& c : {Case{0.5, 250, 250}, Case{0.5, 0.5, 550000}, Case{10, 250, 10}, Case{-3, 250, 250},
                          Case{0, std::numeric_limits<double>::quiet_NaN(), 550000}}) {
        Configure(c.configured);
        permanent->SetCash(c.cash);
        // Works on the current world's record, which is the permanent one here.
        service.Fix0Cash();
        EXPECT_EQ(Cash(Content::Permanent), c.after) << c.cash << " with " << c.configured;
    }
}

// The currency rules: whole liquor and premium coins, a forced world, the goal tracks.
TEST_F(UserDataWorldsTest, CurrencyChangesLandInTheirWorldWithTheirRounding) {
    Wallet& wallet = service;
    const std::shared_ptr<GoalState> goal = Goal(permanent);
    // The fraction is cut off, not rounded: 10.9 adds 10. The goal counts the 10 that reached the
    // balance, not the amount asked for.
    wallet.AddCurrency(Currency::Liquor, 10.9, {.sendTelvarEvent = false});
    EXPECT_EQ(permanent->liquors(), 10);
    EXPECT_EQ(goal->liquorCollected(), 10);
    user->userData()->SetZoltCoins(10);
    wallet.RemoveCurrency(Currency::ZoltCoins, 0.5, {.sendTelvarEvent = false});
    EXPECT_EQ(user->userData()->zoltCoins(), 9) << "a premium amount below 1 is taken as 1";
    EXPECT_EQ(goal->zoltCoinsSpent(), 1);
    // Above 1 a premium amount is cut to whole coins: 2.7 takes 2, and 9 - 2 = 7.
    wallet.RemoveCurrency(Currency::ZoltCoins, 2.7, {.sendTelvarEvent = false});
    EXPECT_EQ(user->userData()->zoltCoins(), 7);

    service.SetContentMode(Content::TimeLimitedEvent);
    // Read after the switch, because entering a world can itself change its cash.
    const double eventCash = Cash(Content::TimeLimitedEvent);
    // Naming the world overrides the current one: the permanent 250 becomes 290 although the event
    // is active.
    service.AddCash(40, Content::Permanent);
    EXPECT_EQ(Cash(Content::Permanent), 290);
    EXPECT_EQ(Cash(Content::TimeLimitedEvent), eventCash);
    EXPECT_EQ(goal->cashCollected(), 40) << "the forced world's goals count it";
    wallet.RemoveCurrency(Currency::Cash, eventCash + 5, {.sendTelvarEvent = false});
    EXPECT_EQ(Cash(Content::TimeLimitedEvent), -5) << "callers test affordability; a removal may go below 0";
    // Neither real money nor None has a balance in the record, so adding them must not spill into
    // the cash, which stays at -5.
    wallet.AddCurrency(Currency::USD, 5, {.sendTelvarEvent = false});
    wallet.AddCurrency(Currency::None, 5, {.sendTelvarEvent = false});
    EXPECT_EQ(Cash(Content::TimeLimitedEvent), -5);
}

TEST_F(UserDataWorldsTest, BalancesNearTheLimitStayFiniteAndBadAmountsChangeNothing) {
    constexpr double kMax = std::numeric_limits<double>::max();
    Wallet& wallet = service;
    permanent->SetCash(kMax);
    // The plain sum of two largest doubles is infinity. The balance stops at the largest finite
    // value instead.
    wallet.AddCurrency(Currency::Cash, kMax, {.sendTelvarEvent = false});
    EXPECT_EQ(Cash(Content::Permanent), kMax);
    for (const double amount :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), -1.0}) {
        // Both balances are set afresh for each amount, so a change made by one cannot hide or
        // cause a failure in the next. If -1 were let through, the cash would read 99 and the
        // liquor 8.
        permanent->SetCash(100);
        permanent->SetLiquors(7);
        wallet.AddCurrency(Currency::Cash, amount, {.sendTelvarEvent = false});
        wallet.RemoveCurrency(Currency::Liquor, amount, {.sendTelvarEvent = false});
        EXPECT_EQ(Cash(Content::Permanent), 100) << amount;
        EXPECT_EQ(permanent->liquors(), 7) << amount;
    }
    EXPECT_TRUE(logs.Contains(Engine::LogType::Error, "refused"));
}

TEST_F(UserDataWorldsTest, TimeAwayIsPaidOnceByTheAutoCollectingBusinessesOnly) {
    // That is 10830 seconds: 180 whole cycles of 60, with 30 seconds left over.
    Automate(permanent, *bakery, 3 * 3600 + 30);
    const double before = Cash(Content::Permanent);
    // Away and back: the event, then the permanent world again.
    service.SetContentMode(Content::TimeLimitedEvent);
    service.SetContentMode(Content::Permanent);
    EXPECT_EQ(Cash(Content::Permanent), before + 180 * 10) << "three hours of one-minute cycles";
    EXPECT_EQ(service.cashWhileAway(), 1800);
    // Paying moves the start forward by the paid 180 * 60 = 10800 seconds and not up to now, so
    // the player keeps the 30 seconds already run.
    EXPECT_EQ((clock->now() - Of(permanent, *bakery)->productionStartingTime()).TotalSeconds(), 30)
        << "the part cycle is kept";
    // No frame passes between the switches, so just the 30 seconds are open on this second return.
    // That is less than one cycle and pays nothing.
    service.SetContentMode(Content::TimeLimitedEvent);
    service.SetContentMode(Content::Permanent);
    EXPECT_EQ(Cash(Content::Permanent), before + 1800) << "paid once";
}

// Payout × cycles away past the largest double pays the most whole cycles
// whose cash stays finite (logged), in the welcome back and in a time skip,
// rather than nothing; a negative payout pays nothing (logged).
TEST_F(UserDataWorldsTest, TimeAwayPastTheLargestAmountPaysTheCyclesThatFit) {
    constexpr double kLargest = std::numeric_limits<double>::max();
    struct Case {
        double basePayout;  // three hours of one-minute cycles: 180 of them
        double paid;
        const char* logged;  // what the error says; null: none
    };
    // The largest double is about 1.797e308. At 1e308 a second cycle would pass it, so one is
    // paid. At 1e306 there is room for 179.7 cycles, so 179 of the 180 are paid. At 1e300 all 180
    // fit, which is why nothing is logged.
    const Case cases[] = {
        {1e308, 1e308, "more than a balance holds"},
        {1e306, 1e306 * 179, "more than a balance holds"},
        {kLargest, kLargest, "more than a balance holds"},
        {1e300, 1e300 * 180, nullptr},
        {-10, 0, "refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.basePayout);
        bakery->_basePayout = c.basePayout;
        permanent->SetCash(250);
        // Set up again for every case, because the payment in the case before moved the cycle's
        // start forward.
        std::shared_ptr<Business> business = Automate(permanent, *bakery, 3 * 3600 + 30);
        // Cleared after the setup, so the checks at the end see just what the two payments logged.
        logs.Clear();
        // This call works out the amount without paying it or moving the cycle. The return below
        // therefore still finds all 180 cycles open.
        const double skipped = service.GetTimeSkipRewardAmount(clock->now());
        EXPECT_TRUE(std::isfinite(skipped));
        EXPECT_EQ(skipped, c.paid);
        // Away and back: the welcome back pays.
        service.SetContentMode(Content::TimeLimitedEvent);
        service.SetContentMode(Content::Permanent);
        EXPECT_EQ(service.cashWhileAway(), c.paid);
        // Beside the huge payouts 250 is too small to change the double, so the sum equals the
        // payment. The negative payout is the case that shows the 250 itself left untouched.
        EXPECT_EQ(Cash(Content::Permanent), 250 + c.paid);
        if (c.logged != nullptr)
            EXPECT_TRUE(logs.Contains(Engine::LogType::Error, c.logged));
        else
            EXPECT_TRUE(logs.entries(Engine::LogType::Error).empty());
    }
}

TEST_F(UserDataWorldsTest, AManualBusinessEarnsNothingWhileAway) {
    // The same steps as Automate without PurchaseAutoCollect. With it, the hour would be worth 60
    // cycles of 10, or 600.
    std::shared_ptr<Business> business = Of(permanent, *bakery);
    business->SetPurchased(true);
    business->Build(false, true);
    business->SetProductionStartingTime(clock->now().AddSeconds(-3600));
    EXPECT_EQ(service.GetIdleRewardAmount(clock->now()), 0);
}

// Looking into the other world pays none of its time away; the next real
// switch pays it once.
TEST_F(UserDataWorldsTest, ValuesFromTheOtherWorldPayNoTimeAwayButTheNextRealSwitchDoes) {
    Automate(event, *stall, 3600);
    event->SetCash(1000);
    const double before = Cash(Content::TimeLimitedEvent);
    // Done twice to show that a repeated look pays nothing either. The callback sees the event as
    // the current mode, and the permanent world is current again afterwards.
    for (int call = 0; call < 2; ++call)
        EXPECT_EQ(service.RetrieveValueFromContent(Content::TimeLimitedEvent,
                                                   [&] { return service.contentMode(); }),
                  Content::TimeLimitedEvent);
    EXPECT_EQ(Cash(Content::TimeLimitedEvent), before);
    EXPECT_EQ(service.contentMode(), Content::Permanent);
    // The look did not use up the hour: its 60 cycles are still open and pay 600 now.
    service.SetContentMode(Content::TimeLimitedEvent);
    EXPECT_EQ(Cash(Content::TimeLimitedEvent), before + 60 * 10);
}

TEST_F(UserDataWorldsTest, AscensionStartsTheNextSeasonAfresh) {
    std::shared_ptr<Business> business = Automate(permanent, *bakery, 0);
    business->SetLevel(12);
    permanent->SetCash(5000);
    Goal(permanent)->SetCashCollected(900);
    // If this offset outlived the ascension, the last check would read 250 - 100 = 150.
    service.AddCurrencyOffset(Currency::Cash, -100);
    service.ResetOnAscension(1);
    EXPECT_EQ(permanent->seasonIndex(), 1);
    // The new season's starting cash is given during the reset but does not count as earned.
    EXPECT_EQ(permanent->cashEarnedSinceAscension(), 0);
    EXPECT_EQ(Goal(permanent)->cashCollected(), 0);
    EXPECT_EQ(business->level(), 1) << "customers start again";
    EXPECT_TRUE(business->purchased()) << "what was bought stays";
    EXPECT_EQ(Cash(Content::Permanent), 250) << "the season's starting cash";
    EXPECT_EQ(service.GetCurrencyQuantityWithOffset(Currency::Cash), 250);
}

TEST_F(UserDataWorldsTest, ATradeIsAffordableWithEnoughOfWhatItTakesInTheCurrentWorld) {
    auto forLiquor = RuntimeTradeData::Create(nullptr, false, 5, Currency::Liquor, 100, Currency::Cash);
    // Takes cards of the bakery where the trade above takes a currency. The 2.9 asked for counts
    // as 2 cards.
    auto forCards = RuntimeTradeData::Create(nullptr, false, 2.9, std::shared_ptr<IProgressData>(bakery), 1,
                                             Currency::Cash);
    permanent->SetLiquors(4);
    EXPECT_FALSE(service.CanAffordTrade(*forLiquor));
    // Exactly the quantity taken is enough; 4 of 5 was not.
    permanent->SetLiquors(5);
    EXPECT_TRUE(service.CanAffordTrade(*forLiquor));
    EXPECT_FALSE(service.CanAffordTrade(*forCards));
    // Content::None as the last argument means no forced world, so the cards land in the current
    // one, as the next check shows.
    service.AddCards(*bakery, 2, false, "", "", "", "", 0, Content::None);
    EXPECT_EQ(service.GetCardAmount(Content::Permanent, bakery->GetLegacyCardType()), 2);
    EXPECT_TRUE(service.CanAffordTrade(*forCards)) << "the quantity taken is cut to whole cards";
    service.SetContentMode(Content::TimeLimitedEvent);
    EXPECT_FALSE(service.CanAffordTrade(*forCards)) << "the event's cards are its own";
}

TEST_F(UserDataWorldsTest, TheEventMilestonesAreWalkedFromTheStoredIndex) {
    // The walk begins after the stored index: from 2 to 5 it raises 3, 4 and 5, once each and in
    // order.
    event->SetLastEventRewardThreshold(2);
    std::vector<int32_t> raised;
    auto listening =
        service.OnEventMilestoneCompleted().Subscribe([&](int32_t index) { raised.push_back(index); });
    service.RefreshMilestoneProgress(5);
    EXPECT_EQ(raised, (std::vector<int32_t>{3, 4, 5}));
    EXPECT_EQ(event->lastEventRewardThreshold(), 5);
    // A lower index neither raises anything nor moves the stored one back, so milestones already
    // reached are not completed again.
    service.RefreshMilestoneProgress(3);
    EXPECT_EQ(event->lastEventRewardThreshold(), 5);
    EXPECT_EQ(raised.size(), 3u);
}

TEST_F(UserDataWorldsTest, TheTimerCrateStampsItsCollectionAndCountsInTheGoals) {
    service.Activate();
    int opened = 0;
    auto listening = service.onCrateOpened().Subscribe([&](CrateType) { ++opened; });
    service.AddCrate(CrateType::Timer, 1);
    EXPECT_EQ(permanent->lastCrateCollectTime(), clock->now());
    EXPECT_EQ(Goal(permanent)->cratesOpened()->GetCrateTypeAmount(CrateType::Timer), 1);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(service.timeUntilFreeCrate(), 0) << "no interval configured";
    // Three frames of one second. The check accepts 2 or more, so it does not fix the frame on
    // which the counting begins.
    driver.Step(3);
    EXPECT_GE(permanent->secondsSinceLastTimerTrunk(), 2) << "the routine counts the seconds since";
}

// The player's questions to the event, through the table the boot fills.
class UserDataEventLookupsTest : public UserDataWorldsTest {
protected:
    void TearDown() override {
        // The hooks hold the test's locals: gone before the base switches the world off.
        EventLookups::Installed() = saved;
        UserDataWorldsTest::TearDown();
    }
    // A copy of the table, taken before the test body fills in hooks; the reference below is the
    // live table itself.
    EventLookups saved = EventLookups::Installed();
    EventLookups& lookups = EventLookups::Installed();
};

TEST_F(UserDataEventLookupsTest, AWorldSwitchAsksTheEventToEvaluateAgain) {
    int asked = 0;
    lookups.delayedEvaluateState = [&] { ++asked; };
    service.SetContentMode(Content::TimeLimitedEvent);
    EXPECT_EQ(asked, 1);
    service.SetContentMode(Content::TimeLimitedEvent);
    EXPECT_EQ(asked, 1) << "the same world again changes nothing";
}

TEST_F(UserDataEventLookupsTest, AnEndedEventPaysItsTimeAwayUpToItsEnd) {
    // The cycle began 3 hours and 30 seconds ago and the event ended 2 hours ago, which leaves 1
    // hour and 30 seconds to pay: 60 whole cycles.
    Automate(event, *stall, 3 * 3600 + 30);
    lookups.timeRemaining = [] { return std::optional<Engine::TimeSpan>(Engine::TimeSpan::FromHours(-2)); };
    service.SetContentMode(Content::TimeLimitedEvent);
    EXPECT_EQ(service.cashWhileAway(), 60 * 10) << "one hour of one-minute cycles, up to the end";

    // A running event pays up to now; a clock that cannot be read pays up to now too.
    service.SetContentMode(Content::Permanent);
    Automate(event, *stall, 3600);
    // Taken literally, this value would put the end long before the cycle began and pay nothing.
    // It stands for an unreadable clock instead, so the full hour pays 600.
    lookups.timeRemaining = [] { return std::optional<Engine::TimeSpan>(Engine::TimeSpan::MinValue()); };
    service.SetContentMode(Content::TimeLimitedEvent);
    EXPECT_EQ(service.cashWhileAway(), 60 * 10);
}

TEST_F(UserDataEventLookupsTest, TheAnalyticsNameTheScheduledEventAndItsWaitingRewards) {
    lookups.scheduledEventId = [] { return std::optional<std::string>("spring"); };
    std::map<std::string, std::string> properties;
    lookups.setUserProperty = [&](const std::string& name, const std::string& value) {
        properties[name] = value;
    };
    lookups.hasRewardsToCollect = [] { return true; };
    EXPECT_EQ(service.GetContentIDForTelvar(), "main-game");
    service.SetContentMode(Content::TimeLimitedEvent);
    EXPECT_EQ(service.GetContentIDForTelvar(), "spring");
    EXPECT_EQ(properties["eventId"], "spring") << "the first start is reported";
    // The stored summary is of "winter" while "spring" is scheduled, so the waiting rewards belong
    // to an earlier event and are reported.
    user->userData()->eventSummaryState()->Create("winter", "list", "");
    service.TrackEventStartFireBase();
    EXPECT_EQ(properties["hasEventRewardsToCollect"], "True");
    // The hook still answers true. What turns the report to "False" is that the summary now has
    // the scheduled event's id.
    user->userData()->eventSummaryState()->Create("spring", "list", "");
    service.TrackEventStartFireBase();
    EXPECT_EQ(properties["hasEventRewardsToCollect"], "False") << "the summary is of this event";
}

TEST_F(UserDataEventLookupsTest, TheEventsTimerCrateSchedulesItsOwnNotification) {
    // Both intervals carry a fraction to show that the seconds are cut to whole numbers: 3600.5 is
    // scheduled as 3600, and 1800.9 below as 1800.
    data.storeConfigurationData = std::make_shared<StoreConfigurationData>(
        Testing::MakeRecord<StoreConfigurationData>({{"_timerTrunkIntervalSeconds", 3600.5}}));
    data.eventBalance = std::make_shared<EventBalanceData>();
    data.eventBalance->_timerTrunkIntervalSeconds = 1800.9f;
    std::vector<std::pair<std::string, int64_t>> scheduled;
    lookups.scheduleNotification = [&](const std::string& name, int64_t seconds) {
        scheduled.emplace_back(name, seconds);
    };
    service.AddCrate(CrateType::Timer, 1);
    EXPECT_TRUE(scheduled.empty()) << "no permission asked for";
    // The permission is set on the permanent record alone, yet the event's crate is scheduled
    // further down as well.
    permanent->notificationState()->SetPermissionRequested(true);
    service.AddCrate(CrateType::Timer, 1);
    service.SetContentMode(Content::TimeLimitedEvent);
    service.AddCrate(CrateType::Timer, 1);
    EXPECT_EQ(scheduled, (std::vector<std::pair<std::string, int64_t>>{{"TimerTrunk", 3600},
                                                                       {"EventTimerTrunk", 1800}}));
    EXPECT_EQ(event->lastCrateCollectTime(), clock->now());
}

TEST_F(UserDataEventLookupsTest, TheMilestoneWalkReadsTheEventsCurrentIndex) {
    std::optional<int32_t> index;
    lookups.currentMilestoneIndex = [&] { return index; };
    // With no current index the walk does nothing and the stored 0 stays.
    service.RefreshMilestoneProgress();
    EXPECT_EQ(event->lastEventRewardThreshold(), 0);
    // The hook refers to this variable, so the assignment changes its next answer, and the walk
    // goes from 0 to 2.
    index = 2;
    service.RefreshMilestoneProgress();
    EXPECT_EQ(event->lastEventRewardThreshold(), 2);
}

}  // namespace

}  // namespace user_data_worlds_test
