/*
 * These tests drive one UserDataService against in-memory player records and check what it writes,
 * raises and logs. The fixture points the static record sources at one user and two progress
 * records, so a mode switch, an offset or a payment can be traced to the record it should touch.
 * Handlers write what they hear into local lists that are compared at the end, while fakes catch
 * analytics events, breadcrumbs and log lines. Most tests call the service directly; the ones
 * about the static port slots install it first. A test that needs a world must call SetContentMode
 * itself, because the service starts in mode None.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "data/records/StorePurchaseData.h"
#include "economy/business/PlayerBusinessLookup.h"
#include "economy/records/BusinessData.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "player/CurrencyAmounts.h"
#include "player/CurrencyOffset.h"
#include "player/UserDataService.h"
#include "player/records/PlayerRecordSources.h"
#include "player/records/User.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"
#include "support/FakeBugSnag.h"
#include "support/FakeTelvar.h"

namespace user_data_service_test {

namespace {

using Content = UserDataContent;
using Currency = UserDataCurrency;

// Member order matters here: the service is declared last and so is destroyed first, while the
// records, the log capture and the fakes still exist.
class UserDataServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both sources are lambdas that look at the fixture's members when called, so a record
        // swapped during a test is seen at once. They capture this, so TearDown has to remove them
        // before the fixture dies.
        UserData::SetCurrentSource([this] { return user ? user->userData() : nullptr; });
        PlayerRecordSources::Edit().progress = [this](Content mode) {
            // Any mode other than TimeLimitedEvent, None and Both included, gives the permanent
            // record.
            return mode == Content::TimeLimitedEvent ? event : permanent;
        };
    }
    void TearDown() override {
        // The slots are emptied before the sources go, so no installed service is left behind
        // pointing into a fixture that is about to be destroyed.
        UserDataService::Install(nullptr);
        PlayerRecordSources::Edit().progress = nullptr;
        UserData::SetCurrentSource(nullptr);
    }

    Engine::Testing::FrameDriver driver;
    std::shared_ptr<User> user = std::make_shared<User>();
    std::shared_ptr<UserProgressData> permanent = std::make_shared<UserProgressData>();
    std::shared_ptr<UserProgressData> event = std::make_shared<UserProgressData>();
    Engine::Testing::LogCapture logs;
    Testing::FakeTelvar telvar;
    Testing::FakeBugSnag bugsnag;
    UserDataService service;
};

// --- installation ----------------------------------------------------------------

TEST_F(UserDataServiceTest, OneObjectFillsTheSlotOfEveryPortAndEmptiesThemAgain) {
    // One Install call must set the static instance of each interface the service implements. A
    // new port needs its own line here, or a slot that was forgotten in Install would go
    // unnoticed.
    UserDataService::Install(&service);
    EXPECT_EQ(ContentMode::instance(), &service);
    EXPECT_EQ(PlayerState::instance(), &service);
    EXPECT_EQ(EventProgress::instance(), &service);
    EXPECT_EQ(SeasonProgress::instance(), &service);
    EXPECT_EQ(Wallet::instance(), &service);
    EXPECT_EQ(PlayerCards::instance(), &service);
    EXPECT_EQ(GoalCounters::instance(), &service);
    EXPECT_EQ(CostTables::instance(), &service);
    EXPECT_EQ(PlayerBusinesses::instance(), &service);
    EXPECT_EQ(NotificationQueries::instance(), &service);
    EXPECT_EQ(PlayerRepeaters::instance(), &service);
    EXPECT_EQ(PlayerTrades::instance(), &service);
    EXPECT_EQ(PlayerCollection::instance(), &service);
    UserDataService::Install(nullptr);
    EXPECT_EQ(ContentMode::instance(), nullptr);
    EXPECT_EQ(Wallet::instance(), nullptr);
    EXPECT_EQ(PlayerCollection::instance(), nullptr);
}

TEST_F(UserDataServiceTest, AServiceThatGoesEmptiesTheSlots) {
    {
        // The inner scope ends without Install(nullptr), so the destructor alone has to clear the
        // slots. Otherwise they would keep pointers to a dead stack object.
        UserDataService passing;
        UserDataService::Install(&passing);
    }
    EXPECT_EQ(ContentMode::instance(), nullptr);
    EXPECT_EQ(Wallet::instance(), nullptr);
}

// Without the player's businesses a business data finds no business, but still
// knows whether a player is loaded (no "not ready" warning once one is).
TEST_F(UserDataServiceTest, BusinessDataSeesTheLoadedPlayerButNoBusiness) {
    UserDataService::Install(&service);
    BusinessData diner;
    const AbstractBusinessData::PlayerBusiness found = PlayerBusinessOf(diner);
    EXPECT_TRUE(found.playerLoaded);
    EXPECT_EQ(found.provider, nullptr);
    EXPECT_FALSE(found.purchased);
    // The service stays installed while the user data source is removed, which shows that
    // playerLoaded follows the loaded data and not the filled slot.
    UserData::SetCurrentSource(nullptr);
    EXPECT_FALSE(PlayerBusinessOf(diner).playerLoaded);
    UserDataService::Install(nullptr);
}

// --- content switch --------------------------------------------------------------

TEST_F(UserDataServiceTest, TheFirstSwitchGoesFromNoneToPermanentAndIsHeardOnce) {
    // Pairs are stored as next, then previous, in the order the event passes them. The first
    // switch therefore reads {Permanent, None}.
    std::vector<std::pair<Content, Content>> heard;
    auto listening = service.onContentChanged().Subscribe(
        [&](Content next, Content previous) { heard.emplace_back(next, previous); });
    EXPECT_EQ(service.contentMode(), Content::None);
    service.SetContentMode(Content::Permanent);
    service.SetContentMode(Content::Permanent);
    EXPECT_EQ(heard, (std::vector<std::pair<Content, Content>>{{Content::Permanent, Content::None}}));
    EXPECT_EQ(service.currentUserDataProgress(), permanent);
    // This is an ASSERT because the next line calls back() on the sent list, which is undefined on
    // an empty vector.
    ASSERT_EQ(telvar.Count("gameAction:SwitchWorld"), 1) << "the same mode again sends nothing";
    EXPECT_EQ(telvar.sent.back().fields["source"], "main");
    service.Reset();
    EXPECT_EQ(service.contentMode(), Content::None);
}

// Every stage pushes a word into one shared list, so a single comparison pins the whole sequence.
// Code that hooks into a stage may rely on the earlier ones having run: refresh work, for
// instance, comes after activation and before the change is announced.
TEST_F(UserDataServiceTest, TheSwitchRunsItsStagesInOrderAndTheEventRecordBecomesCurrent) {
    std::vector<std::string> order;
    // This switch runs before any handler is attached, so the list holds the stages of the second
    // switch alone.
    service.SetContentMode(Content::Permanent);
    auto deactivated = service.OnDeactivateCurrentContent().Subscribe([&] { order.push_back("deactivate"); });
    auto activated = service.OnActivateCurrentContent().Subscribe([&] {
        order.push_back("activate");
        // The record swap raises nothing that could be put in the list, so it is checked from
        // inside the activation handler.
        EXPECT_EQ(service.currentUserDataProgress(), event) << "the record is swapped before activation";
    });
    telvar.onSend = [&](const auto& sent) { order.push_back(sent.name()); };
    auto refreshed = service.AddContentRefresh([&](Content, Content) { order.push_back("refresh"); });
    auto notified =
        service.onContentChanged().Subscribe([&](Content, Content) { order.push_back("notify"); });
    service.SetContentMode(Content::TimeLimitedEvent);
    EXPECT_EQ(order, (std::vector<std::string>{"deactivate", "activate", "action", "refresh", "notify"}));
    EXPECT_EQ(service.contentMode(), Content::TimeLimitedEvent);
}

// Each guarded stage logs its exception with its own text and the switch goes on.
TEST_F(UserDataServiceTest, AFailingStageIsLoggedAndTheSwitchGoesOn) {
    service.SetContentMode(Content::Permanent);
    // Both handlers throw on purpose, one through an event subscription and one through a
    // registered refresh. The text of each exception, d or r, must come back at the end of its log
    // line.
    auto failingDeactivation =
        service.OnDeactivateCurrentContent().Subscribe([] { throw std::runtime_error("d"); });
    auto failingRefresh = service.AddContentRefresh([](Content, Content) { throw std::runtime_error("r"); });
    bool notified = false;
    auto listening = service.onContentChanged().Subscribe([&](Content, Content) { notified = true; });
    service.SetContentMode(Content::TimeLimitedEvent);
    // The deactivation message names the mode being left, Permanent, while the refresh message
    // names the mode being entered, TimeLimitedEvent.
    EXPECT_TRUE(
        logs.Contains(Engine::LogType::Error,
                      "UserData: exception occured while deactivating Permanent mode. Exception:\nd"));
    EXPECT_TRUE(
        logs.Contains(Engine::LogType::Error,
                      "UserData: exception occured while refreshing services for TimeLimitedEvent mode. "
                      "Exception:\nr"));
    EXPECT_TRUE(notified);
    // The record must have changed although the deactivation before it threw. A switch abandoned
    // halfway would leave the mode and the record disagreeing.
    EXPECT_EQ(service.currentUserDataProgress(), event);
}

TEST_F(UserDataServiceTest, TheBreadcrumbIsLeftOnlyWhenSomeoneListensToTheChange) {
    // Nobody is subscribed during this first switch, so it must leave no breadcrumb even though
    // the mode does change.
    service.SetContentMode(Content::Permanent);
    EXPECT_TRUE(bugsnag.breadcrumbs.empty());
    auto listening = service.onContentChanged().Subscribe([](Content, Content) {});
    service.SetContentMode(Content::TimeLimitedEvent);
    ASSERT_EQ(bugsnag.breadcrumbs.size(), 1u);
    // Calling rfind with position 0 tries a match at the very start only, so this is a starts-with
    // check. The rest of the breadcrumb may change freely.
    EXPECT_EQ(bugsnag.breadcrumbs[0].rfind("[UserDataService] Try Changing Content", 0), 0u);
}

// RetrieveValueFromContent enters the other mode, runs the function and goes back. The test
// compares everything a real switch would disturb: the change event, the analytics list and the
// start time.
TEST_F(UserDataServiceTest, AValueFromTheOtherWorldLeavesTheModeAndRecordAsTheyWere) {
    service.SetContentMode(Content::Permanent);
    int changes = 0;
    auto listening = service.onContentChanged().Subscribe([&](Content, Content) { ++changes; });
    // Both snapshots are taken after the real switch to Permanent, which sends an event of its
    // own, so that later differences can come only from the temporary visit.
    const size_t sentBefore = telvar.sent.size();
    const Engine::DateTime paidUpTo = service.startTime();
    // The index is set on the event record alone, so reading 4 proves that the function ran
    // against that record and not the permanent one.
    event->SetSeasonIndex(4);
    const int32_t read = service.RetrieveValueFromContent(Content::TimeLimitedEvent, [&] {
        EXPECT_EQ(service.contentMode(), Content::TimeLimitedEvent);
        return service.currentSeasonIndex();
    });
    EXPECT_EQ(read, 4);
    EXPECT_EQ(service.contentMode(), Content::Permanent);
    EXPECT_EQ(service.currentUserDataProgress(), permanent);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(telvar.sent.size(), sentBefore);
    EXPECT_EQ(service.startTime(), paidUpTo) << "the temporary activations pay no time away";
}

// Unlike an exception in a switch stage, which is logged and swallowed, one thrown by the caller's
// function must reach the caller, and the mode and record must be put back on the way out.
TEST_F(UserDataServiceTest, TheWorldIsRestoredWhenTheFunctionThrows) {
    service.SetContentMode(Content::Permanent);
    EXPECT_THROW(service.RetrieveValueFromContent(Content::TimeLimitedEvent,
                                                  []() -> int { throw std::runtime_error("x"); }),
                 std::runtime_error);
    EXPECT_EQ(service.contentMode(), Content::Permanent);
    EXPECT_EQ(service.currentUserDataProgress(), permanent);
}

// --- milestones ------------------------------------------------------------------

TEST_F(UserDataServiceTest, TheMilestoneWalkOnlyGoesUpwards) {
    // The walk raises every index above stored, up to and including current, and returns the
    // higher of the two. From 2 to 5 it raises 3, 4, 5 and returns 5; from 5 down to 3 it raises
    // nothing and still returns 5, so a milestone is not announced twice.
    struct Case {
        int32_t stored, current;
        std::vector<int32_t> raised;
        int32_t kept;
    };
    for (const Case& c :
         {Case{2, 5, {3, 4, 5}, 5}, Case{5, 3, {}, 5}, Case{4, 4, {}, 4}, Case{0, 1, {1}, 1}}) {
        std::vector<int32_t> raised;
        // The subscription lives for one pass of the loop. It refers to that pass's own raised
        // list, so it must end together with it.
        auto listening =
            service.OnEventMilestoneCompleted().Subscribe([&](int32_t index) { raised.push_back(index); });
        // Cleared for each case, because the count below has to match this case's milestones and
        // not a running total.
        telvar.sent.clear();
        EXPECT_EQ(service.WalkMilestones(c.stored, c.current), c.kept) << c.stored << " -> " << c.current;
        EXPECT_EQ(raised, c.raised) << c.stored << " -> " << c.current;
        EXPECT_EQ(size_t(telvar.Count("gameAction:eventMilestoneComplete")), c.raised.size());
    }
}

// --- display offsets -------------------------------------------------------------

TEST_F(UserDataServiceTest, WholeCurrenciesKeepWholeOffsetsAndCashKeepsFractions) {
    struct Case {
        Currency currency;
        double amount;
        double kept;
    };
    // Whole currencies are cut toward zero, so -2.7 becomes -2 and not -3. 1e30 is held at the
    // largest 32-bit integer, and a NaN becomes 0 instead of spoiling later sums.
    for (const Case& c : {Case{Currency::Liquor, 10.9, 10}, Case{Currency::ZoltCoins, -2.7, -2},
                          Case{Currency::Cash, 10.9, 10.9}, Case{Currency::Liquor, 1e30, 2147483647.0},
                          Case{Currency::ZoltCoins, std::nan(""), 0}}) {
        const int32_t id = service.AddCurrencyOffset(c.currency, Content::Permanent, c.amount);
        ASSERT_NE(service.FindCurrencyOffset(id), nullptr);
        EXPECT_EQ(service.FindCurrencyOffset(id)->amount(), c.kept)
            << CurrencyEnumName(c.currency) << " " << c.amount;
        // This overload takes an amount and the id of an existing group. For ZoltCoins the 0.9 is
        // cut to 0 before it is added, so -2 stays -2; cutting the sum -1.1 afterwards would have
        // given -1.
        service.AddCurrencyOffset(0.9, id);
        EXPECT_EQ(service.FindCurrencyOffset(id)->amount(),
                  c.currency == Currency::Cash ? c.kept + 0.9 : c.kept)
            << "an added amount follows the group's own rule";
    }
}

// Ids come from a counter that wraps round, so a long session can meet an id whose group is still
// pending. Handing it out again would overwrite the older group's amount, which is why a taken id
// must be skipped.
TEST_F(UserDataServiceTest, GroupIdsCountUpWrapAndPassOverIdsStillPending) {
    const int32_t first = service.AddCurrencyOffset(Currency::Cash, Content::Permanent, -5);
    EXPECT_EQ(first, 0);
    // Together with group 0 this loop uses up every id below MAX_GROUP_ID. Groups 0 and 1 are left
    // pending and the others are cleared at once.
    for (int32_t i = 1; i < CurrencyOffset::MAX_GROUP_ID; ++i) {
        const int32_t id = service.AddCurrencyOffset(Currency::Cash, Content::Permanent, -1);
        // ASSERT stops at the first wrong id; an EXPECT here could report tens of thousands of
        // failures.
        ASSERT_EQ(id, i);
        if (i != 1)
            service.ClearCurrencyOffset(id);
    }
    // Freed only now, so that after the wrap id 0 is taken and id 1 is the first free one.
    service.ClearCurrencyOffset(1);
    // 65 536 groups made; group 0 is still pending, so the next one passes over it.
    const int32_t next = service.AddCurrencyOffset(Currency::Cash, Content::Permanent, -7);
    EXPECT_EQ(next, 1);
    EXPECT_EQ(service.FindCurrencyOffset(0)->amount(), -5) << "the older group keeps its amount";
    EXPECT_EQ(service.FindCurrencyOffset(1)->amount(), -7);
}

// A caller may name a group id that does not exist. With a currency and a content given, the group
// is created under that id; with only an amount and an id there is nothing to say what currency it
// would hold, so no group appears.
TEST_F(UserDataServiceTest, AnUnknownGroupIdIsStoredUnderItsOwnIdWithoutMovingTheCounter) {
    std::vector<std::pair<Currency, Content>> changed;
    auto listening = service.onCurrencyOffsetChanged().Subscribe(
        [&](Currency currency, Content content) { changed.emplace_back(currency, content); });
    // The last argument is the group id. Id 7 is used as given and the counter stays at 0, so the
    // next automatic group still gets 0.
    EXPECT_EQ(service.AddCurrencyOffset(Currency::Cash, Content::Permanent, 5, 7), 7);
    EXPECT_EQ(service.currencyOffsetsGroupId(), 0);
    EXPECT_EQ(service.AddCurrencyOffset(Currency::Cash, Content::Permanent, 1), 0);
    EXPECT_EQ(service.AddCurrencyOffset(12, 99), 99) << "adding to no group does nothing";
    EXPECT_EQ(service.FindCurrencyOffset(99), nullptr);
    // One change came from group 7 and one from group 0. The call for group 99 raised nothing.
    EXPECT_EQ(changed.size(), 2u);
}

// The two forms differ on purpose in this test. The list form is told its currency and content and
// raises once, even though none of 3, 4 and 5 exists; the single-id form knows the currency only
// through the group, so an unknown id has nothing to report.
TEST_F(UserDataServiceTest, ClearingRaisesOnceForAListAndNothingForOneUnknownId) {
    int raised = 0;
    auto listening = service.onCurrencyOffsetChanged().Subscribe([&](Currency, Content) { ++raised; });
    service.ClearCurrencyOffset(Currency::Cash, Content::Permanent, {3, 4, 5});
    EXPECT_EQ(raised, 1);
    service.ClearCurrencyOffset(3);
    EXPECT_EQ(raised, 1);
}

TEST_F(UserDataServiceTest, ClearedRecordsAreReusedBeforeNewOnesAreMade) {
    const int32_t a = service.AddCurrencyOffset(Currency::Cash, Content::Permanent, -1);
    // The raw pointer is kept across the clear to compare identity later. That works because a
    // cleared record moves to the pool instead of being freed.
    const CurrencyOffset* record = service.FindCurrencyOffset(a);
    service.ClearCurrencyOffset(a);
    EXPECT_EQ(service.currencyOffsetPoolSize(), 1u);
    // A different currency and mode are chosen so that values left over from the record's earlier
    // use would show up.
    const int32_t b = service.AddCurrencyOffset(Currency::Liquor, Content::TimeLimitedEvent, -3);
    EXPECT_EQ(service.FindCurrencyOffset(b), record);
    EXPECT_EQ(service.currencyOffsetPoolSize(), 0u);
    EXPECT_EQ(record->currencyType(), Currency::Liquor);
}

TEST_F(UserDataServiceTest, TheShownBalanceCountsThePendingGroupsOfTheCurrentModeOnly) {
    service.SetContentMode(Content::Permanent);
    permanent->SetLiquors(1000);
    // Without a content argument the group belongs to the current mode, here Permanent. The shown
    // balance is 1000 - 300 - 200 = 500, and the event group of -50 below takes no part in it.
    service.AddCurrencyOffset(Currency::Liquor, -300);
    service.AddCurrencyOffset(Currency::Liquor, -200);
    service.AddCurrencyOffset(Currency::Liquor, Content::TimeLimitedEvent, -50);
    EXPECT_EQ(service.GetCurrencyQuantityWithOffset(Currency::Liquor), 500);
    // Clearing by currency and mode drops both Permanent groups at once. The stored balance was
    // never touched by the offsets, so the full 1000 shows again.
    service.ClearCurrencyOffset(Currency::Liquor, Content::Permanent);
    EXPECT_EQ(service.GetCurrencyQuantityWithOffset(Currency::Liquor), 1000);
    EXPECT_EQ(service.GetCurrencyOffset(Currency::Liquor, Content::TimeLimitedEvent), -50);
}

// Pending offsets describe balances that the ascension resets, so those of the current mode have
// to go, whatever their currency. The other world is not reset and keeps its group.
TEST_F(UserDataServiceTest, AscensionClearsTheGroupsOfTheCurrentMode) {
    service.SetContentMode(Content::Permanent);
    int started = 0, finished = 0;
    auto a = service.onAscensionStarted().Subscribe([&] { ++started; });
    auto b = service.onAscensionFinished().Subscribe([&] {
        ++finished;
        EXPECT_TRUE(service.isActive()) << "finished after the data is live again";
    });
    service.AddCurrencyOffset(Currency::Cash, -10);
    service.AddCurrencyOffset(Currency::ZoltCoins, -10);
    const int32_t other = service.AddCurrencyOffset(Currency::Cash, Content::TimeLimitedEvent, -10);
    service.ResetOnAscension(1);
    EXPECT_EQ(service.GetCurrencyOffset(Currency::Cash, Content::Permanent), 0);
    EXPECT_EQ(service.GetCurrencyOffset(Currency::ZoltCoins, Content::Permanent), 0);
    EXPECT_NE(service.FindCurrencyOffset(other), nullptr);
    EXPECT_EQ(permanent->seasonIndex(), 1);
    // The handlers must have run exactly once each. Without the count, the isActive check inside
    // the second one would pass silently if the event were never raised.
    EXPECT_EQ((std::pair{started, finished}), (std::pair{1, 1}));
}

// The store raises it each time a liquor card's purchase completes; the
// season pass counts the purchases on it.
TEST_F(UserDataServiceTest, ALiquorCardPurchaseIsHeardOnceWithThatCard) {
    StoreLiquorCardData card, other;
    // Addresses are collected instead of copies, so the comparison proves that the very card
    // passed in reaches the listener.
    std::vector<const StoreLiquorCardData*> heard;
    auto listening = service.onSoftCurrencyPurchased().Subscribe(
        [&](const StoreLiquorCardData& bought) { heard.push_back(&bought); });
    service.RaiseSoftCurrencyPurchased(card);
    service.RaiseSoftCurrencyPurchased(other);
    EXPECT_EQ(heard, (std::vector<const StoreLiquorCardData*>{&card, &other}));
}

// --- amounts ---------------------------------------------------------------------

TEST_F(UserDataServiceTest, BadAmountsNeverReachABalance) {
    constexpr double kMax = std::numeric_limits<double>::max();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    service.SetContentMode(Content::Permanent);
    permanent->SetLiquors(10);
    user->userData()->SetZoltCoins(7);
    // -1e-300 would become 0 if it were cut to a whole number first. Refusing it even for Liquor
    // and ZoltCoins shows that the sign is checked on the raw amount.
    for (const double amount : {std::nan(""), kInf, -kInf, -1.0, -1e-300}) {
        for (const Currency currency : {Currency::Cash, Currency::Liquor, Currency::ZoltCoins}) {
            logs.Clear();
            Wallet& wallet = service;
            wallet.AddCurrency(currency, amount, {.sendTelvarEvent = false});
            wallet.RemoveCurrency(currency, amount, {.sendTelvarEvent = false});
            // One add and one remove are made per round and each must log one error, hence two.
            EXPECT_EQ(logs.Count(Engine::LogType::Error), 2u) << amount << " " << CurrencyEnumName(currency);
            EXPECT_TRUE(logs.Contains(Engine::LogType::Error, "refused"));
        }
        EXPECT_EQ(service.GetCurrencyQuantity(Currency::Liquor), 10) << amount;
        EXPECT_EQ(service.GetCurrencyQuantity(Currency::ZoltCoins), 7) << amount;
        service.AddCashWhileAway(amount);
        EXPECT_EQ(service.cashWhileAway(), 0) << amount;
    }
    // A plain sum of two largest doubles is infinity, and no later payment could bring such a
    // balance back to a number.
    service.AddCashWhileAway(kMax);
    service.AddCashWhileAway(kMax);
    EXPECT_EQ(service.cashWhileAway(), kMax) << "a balance near the limit stays finite";
}

// Every currency entry of the service refuses a bad amount once, at the entry,
// with one logged error, and leaves every balance and the counters that follow
// the balances as they were; the amounts that pass saturate near the limits.
TEST_F(UserDataServiceTest, EachCurrencyEntryChecksItsAmountOnceAndNothingIsMadeOrLost) {
    constexpr double kMax = std::numeric_limits<double>::max();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    service.SetContentMode(Content::Permanent);
    Wallet& wallet = service;
    struct Entry {
        const char* name;
        std::function<void(double)> call;
    };
    // Each entry wraps one public way to move currency, so the same bad amounts can be tried on
    // all of them. A new entry point belongs in this table.
    const std::vector<Entry> entries = {
        {"AddCurrency cash", [&](double a) { wallet.AddCurrency(Currency::Cash, a); }},
        {"RemoveCurrency liquor", [&](double a) { wallet.RemoveCurrency(Currency::Liquor, a); }},
        {"AddCurrency coins", [&](double a) { wallet.AddCurrency(Currency::ZoltCoins, a); }},
        {"RemoveCurrency coins", [&](double a) { wallet.RemoveCurrency(Currency::ZoltCoins, a); }},
        {"AddCurrency event cash",
         [&](double a) { wallet.AddCurrency(Currency::Cash, a, {}, Content::TimeLimitedEvent); }},
        {"AddCash", [&](double a) { service.AddCash(a); }},
        {"AddLiquors", [&](double a) { service.AddLiquors(a); }},
        {"RemoveCash", [&](double a) { service.RemoveCash(a); }},
        {"RemoveLiquors", [&](double a) { service.RemoveLiquors(a); }},
        {"RemoveZoltCoins", [&](double a) { service.RemoveZoltCoins(a); }},
    };
    // The last value is the negative number closest to zero that a double can hold. In the trace
    // below std::to_string prints it as -0.000000.
    const double bad[] = {std::nan(""), -std::nan(""), kInf, -kInf, -1.0, -kMax, -5e-324};
    for (const Entry& entry : entries) {
        for (const double amount : bad) {
            SCOPED_TRACE(std::string(entry.name) + " " + std::to_string(amount));
            // The balances are set again for each amount, so one failure does not spoil the next
            // round. They all differ, so a change that lands in the wrong balance shows up.
            permanent->SetCash(100);
            permanent->SetLiquors(10);
            event->SetCash(30);
            user->userData()->SetZoltCoins(7);
            // Read after SetCash, so that anything the setter itself does to the counter is not
            // taken for an effect of the refused call.
            const double earned = permanent->lifeTimeCashEarned();
            logs.Clear();
            entry.call(amount);
            EXPECT_EQ(logs.Count(Engine::LogType::Error), 1u) << "one check, one refusal";
            EXPECT_TRUE(logs.Contains(Engine::LogType::Error, "refused"));
            EXPECT_EQ(permanent->cash(), 100);
            EXPECT_EQ(permanent->liquors(), 10);
            EXPECT_EQ(event->cash(), 30);
            EXPECT_EQ(user->userData()->zoltCoins(), 7);
            EXPECT_EQ(permanent->lifeTimeCashEarned(), earned);
        }
    }
    // Each row starts from a balance, makes one call with a valid amount and names the expected
    // result. The errors field is left out where no error is expected.
    struct Limit {
        const char* what;
        std::function<void()> call;
        std::function<double()> balance;
        double before;
        double after;
        size_t errors = 0;
    };
    // Cash may go below 0 and stops at the lowest double, while Liquor and ZoltCoins may not.
    // Taking 6 from 5 takes nothing, leaves 5 and logs one error, whereas taking exactly 5 leaves
    // 0 without an error.
    const std::vector<Limit> limits = {
        {"cash past the largest double", [&] { service.AddCash(kMax); }, [&] { return permanent->cash(); },
         kMax, kMax},
        {"cash out past the lowest double", [&] { service.RemoveCash(kMax); },
         [&] { return permanent->cash(); }, -kMax, -kMax},
        {"liquor beyond the 32-bit range", [&] { service.AddLiquors(1e300); },
         [&] { return permanent->liquors(); }, 0, 2147483647},
        {"coins beyond the 32-bit range", [&] { wallet.AddCurrency(Currency::ZoltCoins, 1e19); },
         [&] { return user->userData()->zoltCoins(); }, 0, 2147483647},
        // Liquor and ZoltCoins never go below 0: more than is held is not taken (logged).
        {"coins out beyond the 32-bit range", [&] { service.RemoveZoltCoins(1e19); },
         [&] { return user->userData()->zoltCoins(); }, 5, 5, 1},
        {"coins out beyond what is held", [&] { service.RemoveZoltCoins(6); },
         [&] { return user->userData()->zoltCoins(); }, 5, 5, 1},
        {"liquor out beyond what is held", [&] { service.RemoveLiquors(6); },
         [&] { return permanent->liquors(); }, 5, 5, 1},
        {"all the coins out", [&] { service.RemoveZoltCoins(5); },
         [&] { return user->userData()->zoltCoins(); }, 5, 0},
    };
    for (const Limit& limit : limits) {
        SCOPED_TRACE(limit.what);
        permanent->SetCash(limit.before);
        // The row that starts at the lowest double is meant for cash; the other two balances are
        // raised to 0 because they cannot be negative.
        permanent->SetLiquors(std::max(limit.before, 0.0));
        user->userData()->SetZoltCoins(std::max(limit.before, 0.0));
        // Cleared after the setters, so that only errors from the call under test are counted.
        logs.Clear();
        limit.call();
        EXPECT_EQ(logs.Count(Engine::LogType::Error), limit.errors);
        EXPECT_EQ(limit.balance(), limit.after);
        EXPECT_TRUE(std::isfinite(permanent->lifeTimeCashEarned()));
    }
}

// These two helpers are tested alone, without a service or records. They hold the rules that keep
// an amount finite or within 32 bits.
TEST(CurrencyAmountsTest, SumsStayFiniteAndWholeNumbersSaturate) {
    constexpr double kMax = std::numeric_limits<double>::max();
    struct Sum {
        double a, b, sum;
    };
    // A sum that would overflow stops at the nearest limit, and a NaN operand is ignored: 1 plus
    // NaN stays 1.
    for (const Sum& c :
         {Sum{kMax, kMax, kMax}, Sum{-kMax, -kMax, -kMax}, Sum{1, std::nan(""), 1}, Sum{2.5, 0.25, 2.75}})
        EXPECT_EQ(CurrencyAmounts::FiniteSum(c.a, c.b), c.sum) << c.a << " + " << c.b;
    struct Whole {
        double amount;
        int32_t whole;
    };
    // The fraction is cut toward zero and the result is held within the 32-bit range. The range
    // check has to come before the conversion, because casting an out-of-range double or a NaN to
    // an integer is undefined in C++.
    for (const Whole& c :
         {Whole{2.9, 2}, Whole{-2.9, -2}, Whole{1e12, std::numeric_limits<int32_t>::max()},
          Whole{-1e12, std::numeric_limits<int32_t>::min()}, Whole{std::nan(""), 0},
          Whole{std::numeric_limits<double>::infinity(), std::numeric_limits<int32_t>::max()}})
        EXPECT_EQ(CurrencyAmounts::WholeAmount(c.amount), c.whole) << c.amount;
}

}  // namespace

}  // namespace user_data_service_test
