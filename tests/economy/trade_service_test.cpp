/*
 * Runs TradeService in a small scene with a stepped clock and a fake player, and checks how trades
 * are offered, validated, completed and declined. Trades enter through OverrideAvailableTradeData,
 * the current offer, spawn time and completed names live in the player's TradeState, and results
 * show in event counters and in the calls the fake player records. Tests that wait for an offer
 * set the spawn time before handing over the trades, since without one an offer is made at once. A
 * second fixture adds a season and a business for traders whose trades depend on them.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/ResetQueue.h"
#include "app/TimerService.h"
#include "core/Debug.h"
#include "economy/business/Business.h"
#include "economy/records/BusinessData.h"
#include "economy/records/CharacterData.h"
#include "economy/records/DynamicTradeData.h"
#include "economy/records/RepeaterData.h"
#include "economy/records/TradeData.h"
#include "economy/records/TradeState.h"
#include "economy/trades/TradeService.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "save/JSONParser.h"
#include "support/FakeDataManager.h"
#include "support/FakeGameController.h"
#include "support/FakeSeasonService.h"
#include "support/FakeUserDataService.h"

namespace trade_service_test {

namespace {

using Engine::DateTime;

// Collectible data whose ownership and card award the test sets.
class Collectible final : public Engine::Asset, public IProgressData {
public:
    UpgradeableType GetAssociatedUpgradeableType() const override { return UpgradeableType::Costume; }
    ItemRarity GetRarity() const override { return ItemRarity::Common; }
    // This string is the key under which the fake player counts the cards, so two collectibles
    // with the same value would share one count.
    std::string GetLegacyCardType() const override { return cardType; }
    bool CanAwardCard() const override { return awardable; }
    bool IsUnlocked() const override { return unlocked; }

    std::string cardType = "hat";
    bool awardable = true;
    bool unlocked = true;
};

// Builds the scene anew for each test and counts what the service announces. The trader is
// unlocked from the start, because a trade whose trader the player does not own is not valid.
class TradeServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTradeDataTypes();
        controller.Install();
        Engine::Node* services = Engine::Node::Create("Services");
        // The clock is added and initialized before the trade service, whose interval timer is
        // then driven by the frames the tests step.
        clock = services->AddComponent<TimerService>();
        clock->Initialize();
        service = services->AddComponent<TradeService>();
        service->Initialize();
        driver.Step();
        trader->name = "Data/Repeaters/Trader";
        player.Unlock(*trader);
        // Subscribed after the first frame, so anything announced during set-up is not recorded.
        // The journal holds the subscriptions for the length of the test.
        journal.push_back(service->onTradeAvailable.Subscribe(
            [this](const std::shared_ptr<AbstractCharacterData>& character) {
                offeredBy.push_back(character);
            }));
        journal.push_back(service->onTradeComplete.Subscribe([this] { ++completed; }));
        journal.push_back(service->onTradeCancelled.Subscribe([this] { ++cancelled; }));
    }
    void TearDown() override {
        // Goes first because the handlers capture this fixture; they must be gone before the
        // controller is cleared and the reset steps run.
        journal.clear();
        controller.Clear();
        ResetQueue::RunResetSteps();
    }
    // A trade of liquor for cash offered by the trader.
    std::shared_ptr<RuntimeTradeData> Trade(const std::string& name, bool removeWhenComplete = false) {
        // Takes 5 Liquor and gives 100 Cash, the amounts the balance checks rely on. The name is
        // set afterwards, since state and service find trades by it.
        auto trade = RuntimeTradeData::Create(trader, removeWhenComplete, 5, UserDataCurrency::Liquor, 100,
                                              UserDataCurrency::Cash);
        trade->name = name;
        return trade;
    }
    void Offer(std::vector<std::shared_ptr<TradeData>> trades) {
        // Passes no rules, only finished trades, so what can be offered is exactly this list. A
        // later call replaces the earlier list, as the season test uses.
        service->OverrideAvailableTradeData(UserDataContent::Permanent, {}, std::move(trades));
    }
    TradeState& State() { return *player.tradeState(); }
    double Balance(UserDataCurrency currency) { return player.Balance(currency, UserDataContent::Permanent); }

    Testing::FakeGameController controller;
    Engine::Testing::FrameDriver driver{
        Engine::Testing::FrameDriverOptions{"", 1.0, Engine::Testing::DefaultTestTime()}};
    Testing::FakeDataManager data;
    Testing::FakeUserDataService player;
    // Both components are held as plain pointers; they were added to the Services node, and
    // destroying that node ends them.
    TimerService* clock = nullptr;
    TradeService* service = nullptr;
    std::shared_ptr<RepeaterData> trader = std::make_shared<RepeaterData>();
    std::vector<Engine::Subscription> journal;
    // Gains one entry for each announced offer, repeats included, so its size also shows when an
    // offer was made twice or not at all.
    std::vector<std::shared_ptr<AbstractCharacterData>> offeredBy;
    int completed = 0;
    int cancelled = 0;
};

TEST_F(TradeServiceTest, TheServiceIsFoundInTheSceneAndForgottenByAReset) {
    EXPECT_EQ(TradeService::instance(), service);
    // A reset clears the remembered service but not the component, so the next lookup finds the
    // same one in the scene.
    service->Reset();
    // Found again among the live services.
    EXPECT_EQ(TradeService::instance(), service);
    // Once the node is destroyed and a frame has run, the lookup must answer null and not the old
    // pointer.
    Engine::Node::Destroy(service->node());
    driver.Step();
    EXPECT_EQ(TradeService::instance(), nullptr);
}

TEST_F(TradeServiceTest, AStoredTradeIsOfferedAgainWhenTheTradesAreBuilt) {
    // Only the name is stored here. Building the trades resolves it: the second entry is chosen
    // because its name matches, not the first one in the list.
    State().SetCurrentTradeDataName("Stored");
    Offer({Trade("Other"), Trade("Stored")});
    ASSERT_NE(State().currentTradeData(), nullptr);
    EXPECT_EQ(State().currentTradeData()->assetName(), "Stored");
    EXPECT_EQ(offeredBy, (std::vector<std::shared_ptr<AbstractCharacterData>>{trader}));
    EXPECT_EQ(service->GetTradeDataByName("Other")->assetName(), "Other");
    // An empty name and an unknown name both give null rather than some default trade.
    EXPECT_EQ(service->GetTradeDataByName(""), nullptr);
    EXPECT_EQ(service->GetTradeDataByName("Missing"), nullptr);
}

TEST_F(TradeServiceTest, ASpawnTimeInTheFutureArmsTheTimerWhichOffersAValidTrade) {
    // Set before the trades are offered; otherwise the service would find no time to wait for and
    // offer the trade straight away.
    State().SetTradeSpawnTime(clock->now().AddSeconds(30));
    Offer({Trade("Only")});
    ASSERT_NE(service->tradeIntervalTimer(), nullptr);
    EXPECT_EQ(service->tradeIntervalTimer()->id, "TRADE SERVICE INTERVAL TIMER");
    EXPECT_EQ(service->tradeIntervalTimer()->scheduledTime(), State().tradeSpawnTime());
    EXPECT_TRUE(offeredBy.empty());
    // One second short of the 30, nothing may have been offered; the single second that follows
    // reaches the spawn time exactly and triggers it.
    driver.Advance(29);
    EXPECT_TRUE(offeredBy.empty());
    driver.Advance(1);
    ASSERT_EQ(offeredBy.size(), 1u);
    EXPECT_EQ(State().currentTradeDataName(), "Only");

    // Amending reuses the same trigger.
    const auto timer = service->tradeIntervalTimer();
    State().SetTradeSpawnTime(clock->now().AddSeconds(60));
    service->UpdateTradeTimers();
    EXPECT_EQ(service->tradeIntervalTimer(), timer);
    EXPECT_EQ(timer->scheduledTime(), State().tradeSpawnTime());
}

TEST_F(TradeServiceTest, AnOfferTheNewSeasonDoesNotListIsGoneLiveAsAfterARestart) {
    // Season 1's offer stands when the season ends.
    Offer({Trade("SeasonOneTrade")});
    ASSERT_NE(State().currentTradeData(), nullptr);
    // Gives the next offer a time to wait for. Without it the second list would be drawn from at
    // once and the dropped offer would be replaced before it could be checked.
    State().SetTradeSpawnTime(clock->now().AddSeconds(90));
    // Season 2 lists other trades: the running game drops the offer...
    Offer({Trade("SeasonTwoTrade")});
    EXPECT_EQ(State().currentTradeData(), nullptr);
    // ...as the saved state read back by a restart does.
    Moorfield::GenericStore::JSONParser parser;
    // Writes the state out and reads it back, which leaves the restored object with names only
    // until they are resolved.
    const auto restarted =
        std::dynamic_pointer_cast<TradeState>(parser.RootDeserialize(parser.RootSerialize(State())));
    ASSERT_NE(restarted, nullptr);
    // Resolves the stored name through the service's present list. Season 1's trade is not in it,
    // so the restored state ends without an offer, like the running one.
    restarted->UpdateTradeState(
        [this](const std::string& name) { return service->GetTradeDataByName(name); });
    EXPECT_EQ(restarted->currentTradeData(), State().currentTradeData());
    // The next offer is season 2's, when its time comes.
    driver.Advance(90);
    ASSERT_NE(State().currentTradeData(), nullptr);
    EXPECT_EQ(State().currentTradeData()->assetName(), "SeasonTwoTrade");
}

TEST_F(TradeServiceTest, SkippingTimeBringsTheNextTradeForward) {
    State().SetTradeSpawnTime(clock->now().AddHours(3));
    Offer({Trade("Only")});
    // Skipping moves the spawn time and not the clock, so later expectations are all measured from
    // this moment.
    const DateTime now = clock->now();
    // Three hours ahead less two skipped leaves one hour, and the armed timer has to follow the
    // state's new time.
    service->SkipTime(2);
    EXPECT_EQ(State().tradeSpawnTime(), now.AddHours(1));
    EXPECT_EQ(service->tradeIntervalTimer()->scheduledTime(), now.AddHours(1));
    // Skipping five hours with one left puts the spawn time four hours in the past, so the next
    // frame makes the offer.
    service->SkipTime(5);
    driver.Step();
    EXPECT_EQ(offeredBy.size(), 1u);
}

TEST_F(TradeServiceTest, ValidTradesNeedAnOwnedTraderAndWhatTheSidesAsk) {
    auto hat = std::make_shared<Collectible>();
    auto forHat = RuntimeTradeData::Create(trader, false, 1, std::shared_ptr<IProgressData>(hat), 1,
                                           UserDataCurrency::Cash);
    auto giveHat = RuntimeTradeData::Create(trader, false, 1, UserDataCurrency::Cash, 1,
                                            std::shared_ptr<IProgressData>(hat));
    // Both trades are recorded as completed below, but only Done is marked for removal. So Done is
    // no longer valid, while Again can be offered any number of times.
    auto done = Trade("Done", true);
    auto again = Trade("Again", false);
    State().CompleteTrade(*done);
    State().CompleteTrade(*again);
    // This trader was never unlocked for the player, so the trade fails on ownership although both
    // sides are plain currencies. The next one has no trader at all and fails too.
    auto stranger = RuntimeTradeData::Create(std::make_shared<RepeaterData>(), false, 1,
                                             UserDataCurrency::Cash, 1, UserDataCurrency::Liquor);
    auto nobody =
        RuntimeTradeData::Create(nullptr, false, 1, UserDataCurrency::Cash, 1, UserDataCurrency::Liquor);

    // A trade that takes a currency is valid whatever the balance.
    EXPECT_TRUE(service->IsValidTradeData(*again));
    EXPECT_FALSE(service->IsValidTradeData(*done));
    EXPECT_FALSE(service->IsValidTradeData(*stranger));
    EXPECT_FALSE(service->IsValidTradeData(*nobody));

    EXPECT_TRUE(service->IsValidTradeData(*giveHat));
    // Giving a card requires that the card can be awarded; the same trade turns invalid when only
    // this flag changes.
    hat->awardable = false;
    EXPECT_FALSE(service->IsValidTradeData(*giveHat));

    EXPECT_FALSE(service->IsValidTradeData(*forHat));
    // One card is exactly the quantity the trade takes, so the check accepts an equal amount.
    player.cards[{UserDataContent::Permanent, "hat"}] = 1;
    EXPECT_TRUE(service->HasEnoughCards(*forHat));
    EXPECT_TRUE(service->IsValidTradeData(*forHat));
    // Having the cards is not enough: the collectible that is taken must be unlocked as well.
    hat->unlocked = false;
    EXPECT_FALSE(service->IsValidTradeData(*forHat));
}

TEST_F(TradeServiceTest, CompletingTakesGivesRecordsAndCountsTheTrade) {
    auto trade = Trade("Deal");
    Offer({trade});
    State().SetCurrentTradeData(trade);
    // The player starts without Liquor, so paying 5 leaves -5. Completing does not check the
    // currency balance; that fits the validity rule above, which ignores it too.
    service->CompleteTrade();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Balance(UserDataCurrency::Liquor), -5);
    EXPECT_EQ(Balance(UserDataCurrency::Cash), 100);
    // The order is part of the contract: the first call takes, the second gives. Both work on the
    // permanent content, and the trade's name is sent along as the sub-source.
    ASSERT_EQ(player.currencyCalls.size(), 2u);
    const auto& taken = player.currencyCalls[0];
    EXPECT_FALSE(taken.add);
    EXPECT_TRUE(taken.sendTelvarEvent);
    EXPECT_EQ(taken.source, "Trade");
    EXPECT_EQ(taken.subSource, "Deal");
    EXPECT_EQ(taken.forceContentType, UserDataContent::Permanent);
    const auto& given = player.currencyCalls[1];
    EXPECT_TRUE(given.add);
    EXPECT_EQ(given.itemType, "");
    EXPECT_EQ(given.numPurchases, 0);
    EXPECT_EQ(State().completedTrades(), (std::vector<std::string>{"Deal"}));
    // One completed trade raises all three goal counters of this content by one.
    EXPECT_EQ(player.goalTradesCompleted[UserDataContent::Permanent], (std::array<int32_t, 3>{1, 1, 1}));
}

TEST_F(TradeServiceTest, CompletingWithoutAnOfferOnlyCountsTheGoal) {
    Offer({Trade("Deal")});
    // Offer has already made an offer, so it is removed again to reach the state in which there is
    // nothing to complete.
    State().SetCurrentTradeData(nullptr);
    service->CompleteTrade();
    // No completion event and no movement of currency, yet the goal counter still goes up by one.
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(player.currencyCalls.empty());
    EXPECT_EQ(player.goalTradesCompleted[UserDataContent::Permanent][2], 1);
}

// With no season there is no spawn time to wait for: once the last valid
// trade is done, a draw that finds nothing stops (logged once) instead of
// drawing again at once, forever. A later draw that finds a trade offers it.
TEST_F(TradeServiceTest, CompletingTheLastTradeWithoutASeasonStopsTheDrawsAndLogsOnce) {
    // Once-only log sites keep their state between tests in the same process. Rearming makes sure
    // the single message is still to come here.
    Moorfield::Core::LogOnceSite::RearmAll();
    auto once = Trade("Once", true);
    Offer({once});
    ASSERT_EQ(State().currentTradeData(), once);
    // Forgets the first offer, so that a draw after completion would show up as a new entry.
    offeredBy.clear();
    Engine::Testing::LogCapture logs;
    // The trade is removed on completion and was the only one, so the draw that follows finds
    // nothing and has to stop.
    service->CompleteTrade();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(State().currentTradeData(), nullptr);
    EXPECT_TRUE(offeredBy.empty());
    // Declining, updating the timers and stepping a frame each give the service another chance to
    // draw; none of them may log the message again.
    service->CancelTrade();
    service->UpdateTradeTimers();
    driver.Step();
    // Counts only the message about having no trade, so unrelated errors in the capture do not
    // disturb the result.
    size_t stops = 0;
    for (const Engine::LogEntry& entry : logs.entries(Engine::LogType::Error))
        stops += entry.message.find("no trade can be offered") != std::string::npos ? 1 : 0;
    EXPECT_EQ(stops, 1u);

    // The completed list cleared (a new world): the draw offers it again.
    State().Reset(true);
    // Stopping is not final: with the completed list empty the same trade is valid again, and this
    // update offers it exactly once.
    service->UpdateTradeTimers();
    EXPECT_EQ(State().currentTradeData(), once);
    EXPECT_EQ(offeredBy.size(), 1u);
}

TEST_F(TradeServiceTest, CardsForCardsMoveWholeCardsWithTheirLabels) {
    auto hat = std::make_shared<Collectible>();
    hat->name = "Data/Costumes/Hat";
    auto boots = std::make_shared<Collectible>();
    boots->cardType = "boots";
    // Fractional quantities on both sides show the handling of whole cards: 2.7 takes 2 hats,
    // where rounding would take 3, and 2.5 gives 2 boots.
    auto trade = RuntimeTradeData::Create(trader, false, 2.7, std::shared_ptr<IProgressData>(hat), 2.5,
                                          std::shared_ptr<IProgressData>(boots));
    trade->name = "HatForBoots";
    player.cards[{UserDataContent::Permanent, "hat"}] = 4;
    State().SetCurrentTradeData(trade);
    service->CompleteTrade();
    // Four hats less the whole part of 2.7 leaves two.
    EXPECT_EQ(player.GetCardAmount(UserDataContent::Permanent, "hat"), 2);
    EXPECT_EQ(player.GetCardAmount(UserDataContent::Permanent, "boots"), 2);
    ASSERT_EQ(player.cardCalls.size(), 1u);
    // The item amount is the given quantity rounded half to even.
    EXPECT_EQ(player.cardCalls[0].itemAmount, 2);
    // The labels of the two movements differ: the hats spent carry the hat's display name, while
    // the boots added carry the trade's name.
    EXPECT_EQ(player.cardCalls[0].subSource, hat->GetDisplayName());
    ASSERT_EQ(player.cardsAdded.size(), 1u);
    EXPECT_EQ(player.cardsAdded[0].subSource, "HatForBoots");
    EXPECT_EQ(player.cardsAdded[0].itemAmount, 0);
}

TEST_F(TradeServiceTest, AnalyticsCountsOfHugeAmountsStopAtTheirLimit) {
    auto hat = std::make_shared<Collectible>();
    // 1e12 is far above the largest int32_t, 2147483647, but it is still an amount a currency
    // balance can hold, so the trade must go through.
    auto trade = RuntimeTradeData::Create(trader, false, 10, std::shared_ptr<IProgressData>(hat), 1e12,
                                          UserDataCurrency::Cash);
    trade->name = "HatsForAFortune";
    player.cards[{UserDataContent::Permanent, "hat"}] = 10;
    State().SetCurrentTradeData(trade);
    service->CompleteTrade();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(player.GetCardAmount(UserDataContent::Permanent, "hat"), 0);
    EXPECT_EQ(Balance(UserDataCurrency::Cash), 1e12);
    ASSERT_EQ(player.cardCalls.size(), 1u);
    EXPECT_EQ(player.cardCalls[0].amount, 10);
    // The balance receives the full 1e12, and only the count reported with the card call is held
    // at the int32_t limit instead of overflowing.
    EXPECT_EQ(player.cardCalls[0].itemAmount, std::numeric_limits<int32_t>::max());
}

TEST_F(TradeServiceTest, ATradeOfAnAmountNoBalanceCanHoldIsRefused) {
    const double kInfinity = std::numeric_limits<double>::infinity();
    auto hat = std::shared_ptr<IProgressData>(std::make_shared<Collectible>());
    // Covers both sides and both kinds of goods. Currencies are refused when infinite. Cards are
    // refused already at 3e9, which is finite but above the int32_t maximum of 2147483647, and the
    // last case has cards on both sides.
    const std::vector<std::shared_ptr<RuntimeTradeData>> trades = {
        RuntimeTradeData::Create(trader, false, 5, UserDataCurrency::Liquor, kInfinity,
                                 UserDataCurrency::Cash),
        RuntimeTradeData::Create(trader, false, kInfinity, UserDataCurrency::Liquor, 5,
                                 UserDataCurrency::Cash),
        RuntimeTradeData::Create(trader, false, 3e9, hat, 100, UserDataCurrency::Cash),
        RuntimeTradeData::Create(trader, false, 5, UserDataCurrency::Liquor, 3e9, hat),
        RuntimeTradeData::Create(trader, false, 1, hat, kInfinity, hat),
    };
    // The player is shared by all rounds, so the goal counter keeps growing; this tracks the value
    // expected after each one.
    int32_t goals = 0;
    for (const auto& trade : trades) {
        // Named after its own sides, so the logged error can be matched to this trade and a failed
        // check tells which case it was.
        trade->name = trade->GetTakesDescription() + " for " + trade->GetGivesDescription();
        Engine::Testing::LogCapture logs;
        State().SetCurrentTradeData(trade);
        service->CompleteTrade();
        EXPECT_EQ(completed, 0) << trade->name;
        // Nothing may move at all. In the cases where only the giving side is impossible, this
        // proves that the refusal comes before the taking side is paid.
        EXPECT_TRUE(player.currencyCalls.empty()) << trade->name;
        EXPECT_TRUE(player.cardCalls.empty()) << trade->name;
        EXPECT_TRUE(player.cardsAdded.empty()) << trade->name;
        EXPECT_TRUE(State().completedTrades().empty()) << trade->name;
        EXPECT_TRUE(logs.Contains(Engine::LogType::Error, trade->name)) << trade->name;
        // Answered all the same: counted, and the next trade is queued.
        EXPECT_EQ(player.goalTradesCompleted[UserDataContent::Permanent][0], ++goals) << trade->name;
    }
}

TEST_F(TradeServiceTest, SkippingATimeBeyondTheCalendarStopsAtItsEnds) {
    // Holds the hours to skip and whether the offer is due afterwards. Skipping forward makes it
    // due, skipping backward pushes it out of reach.
    struct Case {
        double hours;
        bool offered;
    };
    const double kInfinity = std::numeric_limits<double>::infinity();
    // Even the smallest case, 1e9 hours, is more than 114,000 years. The infinities check that the
    // limits also hold where no finite time could be computed.
    for (const Case& c : {Case{1e9, true}, Case{1e300, true}, Case{kInfinity, true}, Case{-1e300, false},
                          Case{-kInfinity, false}}) {
        offeredBy.clear();
        // Clears what the previous round left in the state, so each case starts three hours before
        // its spawn time with the trade still available.
        State().Reset(true);
        State().SetTradeSpawnTime(clock->now().AddHours(3));
        Offer({Trade("Only")});
        Engine::Testing::LogCapture logs;
        service->SkipTime(c.hours);
        // Skipping forward subtracts from the spawn time, so a huge skip stops near the lower end,
        // one tick above MinValue and not at MinValue itself. A huge negative skip stops at
        // MaxValue.
        EXPECT_EQ(State().tradeSpawnTime(),
                  c.offered ? DateTime::MinValue().AddTicks(1) : DateTime::MaxValue())
            << c.hours;
        EXPECT_TRUE(logs.Contains(Engine::LogType::Error, "calendar")) << c.hours;
        // A spawn time at the lower end is long past and is offered within one frame; one at the
        // upper end stays pending.
        driver.Step();
        EXPECT_EQ(offeredBy.size(), c.offered ? 1u : 0u) << c.hours;
    }
    // Not a number moves nothing.
    State().Reset(true);
    State().SetTradeSpawnTime(clock->now().AddHours(3));
    Offer({Trade("Only")});
    // Taken before the call, so that both the state and the armed timer can be shown to keep their
    // time.
    const DateTime spawn = State().tradeSpawnTime();
    Engine::Testing::LogCapture logs;
    service->SkipTime(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(State().tradeSpawnTime(), spawn);
    EXPECT_EQ(service->tradeIntervalTimer()->scheduledTime(), spawn);
    EXPECT_TRUE(logs.Contains(Engine::LogType::Error, "not a number"));
}

TEST_F(TradeServiceTest, DecliningDropsTheOfferButKeepsItsNameWhenNothingIsAvailable) {
    // Set directly, without any list of available trades, so declining finds nothing to replace
    // the offer with.
    State().SetCurrentTradeData(Trade("Deal"));
    service->CancelTrade();
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(State().currentTradeData(), nullptr);
    // The trade object is gone but its name stays in the state, so the name alone does not tell
    // that an offer is standing.
    EXPECT_EQ(State().currentTradeDataName(), "Deal");
}

TEST_F(TradeServiceTest, GeneratedTradesAreCachedPerContentAndSeason) {
    // No side of this rule is set, so it adds no trades of its own and the result holds just the
    // fixed one.
    auto rule = std::make_shared<DynamicTradeData>();
    rule->name = "Rule";
    auto fixed = Trade("Fixed");
    const auto first = service->GetTradeDataFromDynamicTradeData(UserDataContent::Permanent, {rule}, {fixed});
    EXPECT_EQ(first, (std::vector<std::shared_ptr<TradeData>>{fixed}));
    // The same season answers from the cache, whatever is passed now.
    EXPECT_EQ(service->GetTradeDataFromDynamicTradeData(UserDataContent::Permanent, {}, {}), first);
    // A different season index misses the cache. The lists passed now are empty, and so is the
    // answer stored for season 4.
    player.seasonIndexes[UserDataContent::Permanent] = 4;
    EXPECT_TRUE(service->GetTradeDataFromDynamicTradeData(UserDataContent::Permanent, {}, {}).empty());
    // Drops the empty answer of season 4. Otherwise the next call would return it and ignore the
    // fixed trade passed in.
    service->ClearDynamicTradeDataCache(UserDataContent::Permanent);
    EXPECT_EQ(service->GetTradeDataFromDynamicTradeData(UserDataContent::Permanent, {}, {fixed}), first);
}

// The player's businesses as the trades ask them: a baker's bakery in the
// permanent game, bound to its data and not built.
class TradeBusinessesTest : public TradeServiceTest {
protected:
    void SetUp() override {
        // Runs first, because the steps below use the player and the services the base fixture
        // sets up.
        TradeServiceTest::SetUp();
        RegisterBusinessRecordTypes();
        bakery->name = "Businesses/Bakery.asset";
        bakery->_dataName = "Bakery";
        // The data is registered before the business is initialized further down, since the
        // business refers to it only by the name "Bakery".
        data.AddBusiness(bakery);
        data.Associate(*bakery, {baker});
        // The baker must be owned, or the trades would be invalid for that reason and the tests
        // would say nothing about the business.
        player.Unlock(*baker);
        business->SetDataName("Bakery");
        business->Initialize();
        player.businessLists[UserDataContent::Permanent] = {business};
    }
    void TearDown() override {
        // Lets go of the businesses before the base fixture clears the controller and runs the
        // reset steps.
        player.businessLists.clear();
        TradeServiceTest::TearDown();
    }

    Testing::FakeSeasonService seasons;
    std::shared_ptr<CharacterData> baker = std::make_shared<CharacterData>();
    std::shared_ptr<BusinessData> bakery = std::make_shared<BusinessData>();
    std::shared_ptr<Business> business = std::make_shared<Business>();
};

TEST_F(TradeBusinessesTest, AnOrdinaryCharactersTradeNeedsItsBusinessBuiltAndActiveThisSeason) {
    auto trade =
        RuntimeTradeData::Create(baker, false, 1, UserDataCurrency::Liquor, 1, UserDataCurrency::Cash);
    EXPECT_FALSE(service->IsValidTradeData(*trade)) << "not built, not active";
    // Asking for the entry is what makes the bakery active in the season, which is one of the two
    // conditions.
    seasons.season->EntryFor(*bakery);
    EXPECT_FALSE(service->IsValidTradeData(*trade)) << "active, not built";
    // Now both conditions hold. Taking the entry away below, with the business still built, shows
    // that neither is enough alone.
    business->Build(false, true);
    EXPECT_TRUE(service->IsValidTradeData(*trade));
    seasons.season->entries.clear();
    EXPECT_FALSE(service->IsValidTradeData(*trade)) << "built, but not active this season";
    // The trader is no baker: its trades need no business at all.
    EXPECT_TRUE(service->IsValidTradeData(*Trade("Trader's")));
}

TEST_F(TradeBusinessesTest, TheFirstBuildDrawsTheSpawnTimeFromThatMomentAndLaterBuildsAreNotFollowed) {
    // Carries the same data name but is never built, so it shows what happens to the other
    // businesses once one of them has been.
    auto second = std::make_shared<Business>();
    second->SetDataName("Bakery");
    player.businessLists[UserDataContent::Permanent].push_back(second);
    Offer({Trade("Only")});
    // With no business built yet, the service listens to each one in the list, which the handler
    // counts below confirm.
    service->QueueForTrade(false);
    EXPECT_EQ(business->onBusinessBuilt.size(), 1u);
    EXPECT_EQ(second->onBusinessBuilt.size(), 1u);
    const Engine::DateTime first = State().tradeSpawnTime();
    // Lets 30 seconds pass between the first draw and the build, so a spawn time drawn again can
    // be told from one left alone.
    driver.Advance(30);
    business->Build(false, true);
    // The difference equals the time passed, so the same interval was applied again, starting from
    // the moment of the build.
    EXPECT_EQ((State().tradeSpawnTime() - first).TotalSeconds(), 30) << "drawn again from the build";
    EXPECT_EQ(business->onBusinessBuilt.size(), 0u);
    // The first build also removes the handler on the business that was not built; left in place,
    // a later build would move the spawn time again.
    EXPECT_EQ(second->onBusinessBuilt.size(), 0u) << "only the first build counts";
    service->QueueForTrade(false);
    EXPECT_EQ(second->onBusinessBuilt.size(), 0u) << "a built business means nothing is waited for";
}

}  // namespace

}  // namespace trade_service_test
