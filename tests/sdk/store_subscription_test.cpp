// Subscriptions in the store stand-in, over the game's wall clock: the free
// trial then paid renewals while it auto-renews, a cancel that runs to the
// period's end, a new subscription after the end without a second trial,
// buying while active refused, a restore on a fresh store over the same
// folder, the receipt's report at each step, older ledgers, and receipts that
// do not read.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "apps/backend/Receipts.h"
#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/testing/FileFaults.h"
#include "engine/testing/LogCapture.h"
#include "sdk/StoreTesting.h"
#include "sdk/store/Ledger.h"
#include "sdk/store/SubscriptionReport.h"

namespace store_subscription_test {

using namespace StoreTesting;
using std::chrono::days;
using std::chrono::hours;
using std::chrono::seconds;

// The LL suffix makes the product 64-bit, so day offsets such as 394 * kDayMs (34,041,600,000) do
// not overflow a 32-bit int.
constexpr int64_t kDayMs = 24 * 60 * 60 * 1000LL;

// Two subscriptions chosen for contrast. Charm has a store id that differs from its game id, a
// period of 604800 s (7 days) and a trial of 259200 s (3 days). Daily has neither a store id nor a
// trial and renews every 86400 s (1 day). The day counts expected in the tests below follow from
// these numbers, so change them together.
const char* const kSubscriptionCatalogue = R"({"products": [
    {"id": "coins_small", "kind": "consumable", "price": "0.99", "currency": "USD", "title": "Coins"},
    {"id": "charm", "storeId": "store.charm", "kind": "subscription", "price": "4.99", "currency": "USD",
     "title": "Charm", "periodSeconds": 604800, "freeTrialSeconds": 259200},
    {"id": "daily", "kind": "subscription", "price": "0.99", "currency": "USD", "title": "Daily",
     "periodSeconds": 86400}
]})";

// Each test gets its own catalogue, then starts one or more stores over the same folder. Time is
// moved by hand through the driver's clock, and subscription state is read back in two ways: from
// the product's receipt, as the game sees it, and from the store's ledger in memory or on disk.
class SubscriptionTest : public StoreTest {
protected:
    // Written in the constructor so that the catalogue is in place before a test makes its first
    // store. The base fixture is already built here, so cataloguePath() can be used.
    SubscriptionTest() { Engine::Files::WriteAtomic(cataloguePath(), kSubscriptionCatalogue); }

    // The ids and kinds repeat those of the catalogue above. Charm is added with both its ids,
    // which is why the tests buy "charm" but cancel and resume "store.charm".
    static ConfigurationBuilder Products() {
        ConfigurationBuilder builder;
        builder.AddProduct("coins_small", ProductKind::Consumable);
        builder.AddProduct(ProductDefinition{"charm", "store.charm", ProductKind::Subscription});
        builder.AddProduct("daily", ProductKind::Subscription);
        return builder;
    }
    // Starting a second store with a listener of its own stands for a restart of the game: the
    // ledger in the folder carries over, while the new listener counts its calls from zero. The
    // listener is passed by reference, so declare it before the store and let it live longer.
    std::unique_ptr<LocalAppStore> Start(RecordingListener& to) {
        auto store = MakeStore();
        store->Initialize(to, Products());
        Settle();
        return store;
    }
    // Reads the same engine clock that Wait and SetTo move, so a value taken here can be compared
    // exactly with times the store records, as long as no frames run in between.
    static int64_t NowMs() {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   Engine::Clock::UtcNow().time_since_epoch())
            .count();
    }
    // Moves the wall clock on without running frames (frames move it too, a little each).
    void Wait(std::chrono::milliseconds by) { driver.clock().Advance(by); }
    // Sets the wall clock to a moment, in Unix milliseconds.
    void SetTo(int64_t ms) { driver.clock().SetNow(Engine::SystemTime(std::chrono::milliseconds(ms))); }
    // When the newest subscription of the ledger started.
    static int64_t StartOfNewest(const LocalAppStore& store) {
        // Gives 0 when there is no subscription, so a failed purchase shows up as a wrong start
        // time and not as a read of an empty list.
        return store.ledger().subscriptions.empty()
                   ? 0
                   : store.ledger().subscriptions.back().startTimeMilliseconds;
    }
    // Buys and confirms, as the game does once the purchase is granted.
    Product Buy(LocalAppStore& store, RecordingListener& to, const std::string& id) {
        // The count before the purchase lets Buy be called several times on one listener: it asks
        // for one more hand-over, not for a total.
        const size_t before = to.purchases.size();
        store.InitiatePurchase(id);
        Settle();
        EXPECT_EQ(to.purchases.size(), before + 1) << "no hand-over of " << id;
        // Leaves with an empty Product when nothing was handed over, since back() on an empty list
        // is undefined. An ASSERT cannot do this here because it needs a function that returns
        // void.
        if (to.purchases.size() != before + 1)
            return {};
        EXPECT_TRUE(store.ConfirmPendingPurchase(to.purchases.back()));
        return to.purchases.back();
    }
    // Looks the product up by the game's id and then reads its receipt under the store's id, for
    // example "charm" and then "store.charm". Nothing comes back both for an unknown product and
    // for a receipt that does not read, the empty one of a product never bought included.
    static std::optional<SubscriptionInfo> Report(const LocalAppStore& store, const std::string& id) {
        const auto product = store.WithId(id);
        if (!product)
            return std::nullopt;
        return ReadSubscriptionReport(product->receipt, product->definition.storeSpecificId, NowMs());
    }
};

// --- the clock ---------------------------------------------------------------

TEST_F(SubscriptionTest, TheTrialThenPaidRenewalsWhileItAutoRenews) {
    auto store = Start(listener);
    EXPECT_FALSE(store->WithId("charm")->hasReceipt()) << "never subscribed: no receipt";
    EXPECT_FALSE(Report(*store, "charm"));
    // Taken before the purchase because the frames that Settle runs move the clock a little. The
    // start can therefore be later than this moment, and is checked with >= and not for equality.
    const int64_t asked = NowMs();
    const Product bought = Buy(*store, listener, "charm");
    ASSERT_TRUE(bought.hasReceipt());
    EXPECT_EQ(bought.definition.storeSpecificId, "store.charm");
    const int64_t start = StartOfNewest(*store);
    EXPECT_GE(start, asked);

    // One moment on the clock and what the receipt must say then. Times count from the
    // subscription's own start, so the drift caused by frames during the purchase does not matter.
    struct Step {
        const char* name;
        int64_t at;           // from the start, in milliseconds
        int64_t expectedEnd;  // from the start, in days
        bool freeTrial;
        int64_t renewals;
    };
    // An end lies at 3 + 7 * renewals days. On day 30 the ends 3, 10, 17 and 24 have passed, which
    // makes 4 renewals and an end on day 31. On day 394 it is 56 renewals, as 3 + 7 * 56 = 395.
    // The steps run forward in time, since one store lives through them.
    const Step steps[] = {
        {"just bought: the trial", 0, 3, true, 0},
        {"a moment before the trial ends", 3 * kDayMs - 1, 3, true, 0},
        {"the trial's end: the first paid week", 3 * kDayMs, 10, false, 1},
        {"in the first paid week", 9 * kDayMs, 10, false, 1},
        {"three weeks on, three renewals at once", 30 * kDayMs, 31, false, 4},
        {"a year on", 394 * kDayMs, 395, false, 56},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        // Sets an absolute moment and runs no frames before the report, which is what makes the
        // step one millisecond before the trial's end exact.
        SetTo(start + step.at);
        const auto report = Report(*store, "charm");
        ASSERT_TRUE(report);
        EXPECT_EQ(report->productId, "store.charm");
        EXPECT_EQ(report->purchaseDateMs, start);
        EXPECT_EQ(report->expireDateMs, start + step.expectedEnd * kDayMs);
        EXPECT_TRUE(report->isSubscribed);
        EXPECT_FALSE(report->isExpired);
        EXPECT_FALSE(report->isCancelled);
        EXPECT_TRUE(report->isAutoRenewing);
        EXPECT_EQ(report->isFreeTrial, step.freeTrial);
        // Holds to the millisecond because the clock stands still between the report and this
        // second reading of it.
        EXPECT_EQ(report->remainingMs, report->expireDateMs - NowMs());
        EXPECT_EQ(report->periodSeconds, 604800);
        EXPECT_EQ(report->freeTrialSeconds, 259200);
        // A renewal extends the existing entry. A second entry here would mean that it was
        // recorded as a new purchase.
        ASSERT_EQ(store->subscriptions().size(), 1u);
        EXPECT_EQ(store->subscriptions()[0].renewals, step.renewals);
    }
    // Asking renews in memory; a call that renews writes the ledger.
    store->FetchAdditionalProducts({}, nullptr, nullptr);
    Settle();
    // Reads the file itself and not the store's ledger, because the renewals were already in
    // memory before the call and would prove nothing about the write.
    const auto onDisk = ReadLedgerFile(store->ledgerPath());
    ASSERT_TRUE(onDisk.ledger) << onDisk.problem;
    ASSERT_EQ(onDisk.ledger->subscriptions.size(), 1u);
    EXPECT_EQ(onDisk.ledger->subscriptions[0].renewals, 56);
    EXPECT_EQ(onDisk.ledger->subscriptions[0].periodEndMilliseconds, start + 395 * kDayMs);
    EXPECT_EQ(onDisk.ledger->subscriptions[0].orderId, store->ledger().confirmed.at(0).orderId)
        << "one order from purchase to every renewal";
}

TEST_F(SubscriptionTest, ACancelledSubscriptionStaysActiveToItsPeriodsEndThenExpires) {
    auto store = Start(listener);
    EXPECT_FALSE(store->CancelSubscription("store.charm")) << "none to cancel";
    EXPECT_FALSE(store->ResumeSubscription("store.charm"));
    Buy(*store, listener, "charm");
    const int64_t start = StartOfNewest(*store);
    SetTo(start + 4 * kDayMs);  // into the first paid week, which ends on day 10
    // Read just before the cancel with no frames between, so the recorded cancel time can be
    // compared for equality further down.
    const int64_t cancelledAt = NowMs();
    ASSERT_TRUE(store->CancelSubscription("store.charm"));
    EXPECT_TRUE(store->CancelSubscription("store.charm")) << "cancelling again changes nothing";

    // The trial ended on day 3 and renewed into a week that ends on day 10. Cancelling on day 4
    // leaves that end alone and stops what would follow it, so the subscription is cancelled and
    // still subscribed at the same time.
    auto report = Report(*store, "charm");
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->isSubscribed);
    EXPECT_TRUE(report->isCancelled);
    EXPECT_FALSE(report->isAutoRenewing);
    EXPECT_FALSE(report->isExpired);
    EXPECT_EQ(report->expireDateMs, start + 10 * kDayMs);
    EXPECT_EQ(store->ledger().subscriptions.at(0).cancelTimeMilliseconds, cancelledAt);
    // No Settle comes between the cancel and this read: the file must already hold the change when
    // CancelSubscription returns true.
    EXPECT_EQ(ReadLedgerFile(store->ledgerPath()).ledger->subscriptions.at(0).autoRenewing, false)
        << "the cancel is written";

    // Switched back on and off again while still active.
    ASSERT_TRUE(store->ResumeSubscription("store.charm"));
    EXPECT_TRUE(Report(*store, "charm")->isAutoRenewing);
    // Zero stands for "not cancelled", so resuming has to clear the time as well as switch
    // auto-renewal back on.
    EXPECT_EQ(store->ledger().subscriptions.at(0).cancelTimeMilliseconds, 0);
    ASSERT_TRUE(store->CancelSubscription("store.charm"));

    // The end of a period is exclusive. One millisecond before start + 10 days the subscription is
    // active, and at start + 10 days exactly it has expired.
    SetTo(start + 10 * kDayMs - 1);
    EXPECT_TRUE(Report(*store, "charm")->isSubscribed) << "the last moment of its period";
    SetTo(start + 10 * kDayMs);
    report = Report(*store, "charm");
    ASSERT_TRUE(report) << "an expired subscription keeps its receipt, which says so";
    EXPECT_FALSE(report->isSubscribed);
    EXPECT_TRUE(report->isExpired);
    // The remaining time stops at zero after the end and does not turn negative.
    EXPECT_EQ(report->remainingMs, 0);
    EXPECT_FALSE(report->isFreeTrial);
    EXPECT_EQ(report->expireDateMs, start + 10 * kDayMs);
    Wait(days(30));
    // The single renewal is the one on day 3, from the trial into the first paid week. The 30 days
    // that pass after the end add none.
    EXPECT_EQ(store->subscriptions().at(0).renewals, 1) << "not renewed after it ended";
    EXPECT_FALSE(store->ResumeSubscription("store.charm")) << "an ended one cannot be resumed";
    EXPECT_FALSE(store->CancelSubscription("store.charm"));
}

// Cancelling during the trial means that the first paid week never begins: the end stays on day 3,
// where an auto-renewing subscription would go on to day 10.
TEST_F(SubscriptionTest, ACancelledTrialEndsWithTheTrial) {
    auto store = Start(listener);
    Buy(*store, listener, "charm");
    const int64_t start = StartOfNewest(*store);
    ASSERT_TRUE(store->CancelSubscription("store.charm"));
    SetTo(start + 3 * kDayMs);
    const auto report = Report(*store, "charm");
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->isExpired);
    EXPECT_EQ(report->expireDateMs, start + 3 * kDayMs);
}

TEST_F(SubscriptionTest, BuyingAgainAfterTheEndStartsANewOneWithoutASecondTrial) {
    auto store = Start(listener);
    const Product first = Buy(*store, listener, "charm");
    ASSERT_TRUE(store->CancelSubscription("store.charm"));
    // Five days are more than the 3 days of the cancelled trial, so the first subscription has
    // ended and the second purchase is not refused as already owned.
    Wait(days(5));
    const Product second = Buy(*store, listener, "charm");
    const int64_t restart = StartOfNewest(*store);
    EXPECT_NE(second.transactionId, first.transactionId);
    const auto report = Report(*store, "charm");
    ASSERT_TRUE(report);
    EXPECT_EQ(report->purchaseDateMs, restart);
    // With no trial the new end is 7 days from the restart. A second trial would have put it at 3
    // days.
    EXPECT_EQ(report->expireDateMs, restart + 7 * kDayMs) << "a paid week at once";
    EXPECT_FALSE(report->isFreeTrial);
    EXPECT_TRUE(report->isAutoRenewing);
    // The ended subscription stays in the ledger beside the new one, each with its own order and
    // its own note of whether it began with a trial.
    ASSERT_EQ(store->ledger().subscriptions.size(), 2u);
    EXPECT_TRUE(store->ledger().subscriptions[0].freeTrialFirst);
    EXPECT_FALSE(store->ledger().subscriptions[1].freeTrialFirst);
    EXPECT_NE(store->ledger().subscriptions[0].orderId, store->ledger().subscriptions[1].orderId);
    // Used trials are kept by store id, apart from the subscriptions, and buying again does not
    // list the same id twice.
    EXPECT_EQ(store->ledger().trialsUsed, std::vector<std::string>{"store.charm"});

    // The trial is the account's: a fresh store over the same folder gives none either.
    ASSERT_TRUE(store->CancelSubscription("store.charm"));
    // Eight days outlast the cancelled paid week of 7, so the product can be bought again on the
    // new store.
    Wait(days(8));
    RecordingListener again;
    auto restarted = Start(again);
    Buy(*restarted, again, "charm");
    EXPECT_FALSE(Report(*restarted, "charm")->isFreeTrial);
}

TEST_F(SubscriptionTest, BuyingWhileActiveIsRefusedAsAlreadyOwned) {
    auto store = Start(listener);
    Buy(*store, listener, "daily");
    // Kept as raw bytes, so that the comparison below catches a change anywhere in the file and
    // not just in the subscriptions.
    const std::string ledgerBefore = *Engine::Files::ReadAll(store->ledgerPath());
    // The order matters: the auto-renewing case runs first because the cancel in the second pass
    // changes the same store for good.
    for (const bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled ? "cancelled, still active" : "auto-renewing");
        if (cancelled) {
            ASSERT_TRUE(store->CancelSubscription("daily"));
        }
        // Emptied on each pass so that the single failure found below belongs to this attempt.
        listener.failures.clear();
        store->InitiatePurchase("daily");
        Settle();
        ASSERT_EQ(listener.failures.size(), 1u);
        EXPECT_EQ(listener.failures[0].second, PurchaseFailureReason::DuplicateTransaction);
        EXPECT_TRUE(listener.failures[0].first.hasReceipt()) << "the product as the store holds it";
        // The one sheet is from the first purchase. The count stays at 1 through both passes
        // because the refusal comes before the player is asked anything.
        EXPECT_TRUE(sheet->asked().size() == 1u) << "no sheet for a product already owned";
        EXPECT_EQ(store->ledger().subscriptions.size(), 1u);
        // Left out on the second pass, where the cancel itself has rewritten the file.
        if (!cancelled) {
            EXPECT_EQ(*Engine::Files::ReadAll(store->ledgerPath()), ledgerBefore);
        }
    }
    EXPECT_EQ(listener.purchases.size(), 1u);
}

TEST_F(SubscriptionTest, AnUnconfirmedSubscriptionIsHandedOverAtEachStartAndItsReceiptFollowsTheClock) {
    // Declared outside the block because the first store is destroyed at its end, before the
    // second one starts on the same folder.
    std::string transaction;
    {
        auto store = Start(listener);
        store->InitiatePurchase("daily");
        Settle();
        ASSERT_EQ(listener.purchases.size(), 1u);
        transaction = listener.purchases[0].transactionId;
    }
    Wait(days(2));
    RecordingListener again;
    auto store = Start(again);
    ASSERT_EQ(again.purchases.size(), 1u) << "open until the game confirms it";
    EXPECT_EQ(again.purchases[0].transactionId, transaction);
    // Reads the receipt from the hand-over itself. The daily period bought two days ago has long
    // passed, so a receipt repeated as first issued would be expired by now.
    const auto report = ReadSubscriptionReport(again.purchases[0].receipt, "daily", NowMs());
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->isSubscribed);
    // The purchase covers day 1. Two days on, the ends of day 1 and day 2 have both passed, which
    // gives 2 renewals although no store was running at either moment.
    EXPECT_EQ(store->subscriptions().at(0).renewals, 2) << "renewed across the restart";
    EXPECT_TRUE(store->ConfirmPendingPurchase(again.purchases[0]));
}

TEST_F(SubscriptionTest, ADeferredSubscriptionStartsWhenItsPaymentIsApproved) {
    auto store = Start(listener);
    // Applies to the next purchase, so it has to be set before InitiatePurchase is called.
    store->ScriptNextPurchase(PurchaseOutcome::Defer());
    store->InitiatePurchase("daily");
    Settle();
    // A deferred purchase waits in the ledger's open list and gets no subscription yet, so no
    // period runs while the payment is pending.
    EXPECT_TRUE(store->ledger().subscriptions.empty());
    store->InitiatePurchase("daily");
    Settle();
    ASSERT_EQ(listener.failures.size(), 1u);
    EXPECT_EQ(listener.failures[0].second, PurchaseFailureReason::ExistingPurchasePending);
    // Moves approval clearly away from the request: a period counted from the request would end 5
    // hours too early and fail the checks below.
    Wait(hours(5));
    // Taken right before the approval, with no frames in between. The start must equal it exactly,
    // so it has to be set within ApproveDeferred and not in a later frame.
    const int64_t approvedAt = NowMs();
    ASSERT_TRUE(store->ApproveDeferred(store->ledger().open.at(0).transactionId));
    Settle();
    ASSERT_EQ(listener.purchases.size(), 1u);
    const auto report = ReadSubscriptionReport(listener.purchases[0].receipt, "daily", NowMs());
    ASSERT_TRUE(report);
    EXPECT_EQ(report->purchaseDateMs, approvedAt);
    EXPECT_EQ(report->expireDateMs, approvedAt + kDayMs);
}

// --- restores ----------------------------------------------------------------

TEST_F(SubscriptionTest,
       ARestoreOnAFreshStoreHandsOverTheActiveSubscriptionAndConfirmingItAgainKeepsTheLedger) {
    std::string charmTransaction;
    {
        // Three confirmed purchases that differ once two days have passed: charm is inside its
        // 3-day trial, daily was cancelled and ended after one day, and the coins are a consumable
        // with nothing to restore.
        auto store = Start(listener);
        charmTransaction = Buy(*store, listener, "charm").transactionId;
        Buy(*store, listener, "daily");
        ASSERT_TRUE(store->CancelSubscription("daily"));  // ends after a day
        Buy(*store, listener, "coins_small");
    }
    Wait(days(2));
    // A fresh data folder of the game on the same store account: a new store object, the same folder.
    RecordingListener fresh;
    auto store = Start(fresh);
    EXPECT_EQ(fresh.calls, std::vector<std::string>{"initialized"}) << "everything was confirmed";
    // Taken after the start and before the restore. The later comparisons show that neither the
    // restore nor the confirmations after it change a byte.
    const std::string ledgerBefore = *Engine::Files::ReadAll(store->ledgerPath());
    bool restored = false;
    // The callback refers to a local variable, so the Settle below must run before that variable
    // goes out of scope.
    store->RestoreTransactions([&](bool ok, const std::string& error) {
        EXPECT_TRUE(ok) << error;
        restored = true;
    });
    Settle();
    ASSERT_TRUE(restored);
    ASSERT_EQ(fresh.calls, (std::vector<std::string>{"initialized", "purchase charm"}))
        << "the active subscription only: not the ended one, not the consumable";
    const Product& handed = fresh.purchases[0];
    EXPECT_EQ(handed.transactionId, charmTransaction);
    const auto report = ReadSubscriptionReport(handed.receipt, "store.charm", NowMs());
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->isSubscribed);
    EXPECT_TRUE(report->isFreeTrial) << "day 2 of the trial";

    // Begins after the restore, so it counts just the errors logged by the two confirmations.
    Engine::Testing::LogCapture log;
    EXPECT_TRUE(store->ConfirmPendingPurchase(handed)) << "the game confirms what a restore hands over";
    // The original purchase was confirmed long ago, so this transaction has no open entry left.
    // Confirming it must still succeed, however often the game does so.
    EXPECT_TRUE(store->ConfirmPendingPurchase(handed));
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0u) << "no error for a restored subscription";
    EXPECT_EQ(*Engine::Files::ReadAll(store->ledgerPath()), ledgerBefore);
    const auto reread = ReadLedgerFile(store->ledgerPath());
    ASSERT_TRUE(reread.ledger) << reread.problem;
    EXPECT_EQ(reread.ledger->subscriptions.size(), 2u);
    // All three purchases remain listed as confirmed, with the consumable among them, while the
    // subscriptions number two.
    EXPECT_EQ(reread.ledger->confirmed.size(), 3u);

    // A restore answered Complete confirms nothing either, and the store still sells.
    fresh.answer = PurchaseProcessingResult::Complete;
    // A restore may be asked for without a callback.
    store->RestoreTransactions(nullptr);
    Settle();
    EXPECT_EQ(fresh.purchases.size(), 2u);
    EXPECT_EQ(*Engine::Files::ReadAll(store->ledgerPath()), ledgerBefore);
    store->InitiatePurchase("daily");
    Settle();
    // The third hand-over after two restores of charm: daily ended a day after its purchase, so it
    // no longer counts as owned.
    EXPECT_EQ(fresh.purchases.size(), 3u) << "the ended one can be bought again";
}

// --- the ledger --------------------------------------------------------------

TEST_F(SubscriptionTest, ALedgerThatCannotBeWrittenLosesNoRenewalAndRefusesTheCancel) {
    auto store = Start(listener);
    Buy(*store, listener, "daily");
    // Three days make 3 renewals of the daily period that are not on disk yet when writing begins
    // to fail.
    Wait(days(3));
    Engine::Testing::LogCapture log;
    {
        // Writes fail while this object lives. The closing brace ends the fault, and the store
        // must recover by itself from there.
        Engine::Testing::FailWrites full(100);
        EXPECT_EQ(store->subscriptions().at(0).renewals, 3);
        // A cancel is reported as done once it is written. If the write fails the store has to
        // keep auto-renewal on in memory too, otherwise memory and file would disagree after a
        // restart.
        EXPECT_FALSE(store->CancelSubscription("daily"));
        store->FetchAdditionalProducts({}, nullptr, nullptr);
        Settle();
    }
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "ledger cannot be written"));
    EXPECT_TRUE(Report(*store, "daily")->isAutoRenewing) << "the cancel did not happen";
    store->FetchAdditionalProducts({}, nullptr, nullptr);
    Settle();
    // The first call after the fault writes the renewals held in memory, so none of the 3 is lost.
    EXPECT_EQ(ReadLedgerFile(store->ledgerPath()).ledger->subscriptions.at(0).renewals, 3);
}

TEST_F(SubscriptionTest, ALedgerFullOfActiveSubscriptionsRefusesTheNextAndTakesNoPayment) {
    // The ledger's cap, every one of them active (of products the catalogue no longer sells).
    Ledger full;
    // Transaction, order and product ids carry the index because a ledger with repeated ids is
    // refused when read. Entry 7 alone does not auto-renew, so it is the one that can end.
    for (size_t i = 0; i < kMaxLedgerSubscriptions; ++i)
        full.subscriptions.push_back({"LAS." + std::to_string(i), "GPA." + std::to_string(i),
                                      "gone_" + std::to_string(i), "tok", NowMs(), NowMs() + 30 * kDayMs, 0,
                                      86400, 0, 0, false, i != 7});
    // Has to be written before Start, since the store takes its ledger from this file.
    Engine::Files::WriteAtomic(dataFolder() + "/store-ledger.json", WriteLedger(full));
    auto store = Start(listener);
    Engine::Testing::LogCapture log;
    store->InitiatePurchase("daily");
    Settle();
    ASSERT_EQ(listener.failures.size(), 1u);
    // The refusal must come before payment. A subscription that is paid for but has no room in the
    // ledger would be lost.
    EXPECT_EQ(listener.failures[0].second, PurchaseFailureReason::Unknown);
    EXPECT_TRUE(listener.purchases.empty());
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "the purchase of daily is refused"));
    const auto onDisk = ReadLedgerFile(store->ledgerPath());
    ASSERT_TRUE(onDisk.ledger) << onDisk.problem;
    EXPECT_TRUE(onDisk.ledger->open.empty()) << "nothing paid";
    EXPECT_EQ(onDisk.ledger->subscriptions.size(), kMaxLedgerSubscriptions);
    // Once one has ended (the one that did not renew), it makes room.
    SetTo(NowMs() + 31 * kDayMs);
    store->InitiatePurchase("daily");
    Settle();
    ASSERT_EQ(listener.purchases.size(), 1u);
    // One entry leaves and one enters, so the size stays at the cap. Entry 0 also passed its
    // 30-day end but auto-renews, so it is still active and must not be dropped to make room.
    EXPECT_EQ(store->ledger().subscriptions.size(), kMaxLedgerSubscriptions);
    EXPECT_FALSE(store->ledger().LatestSubscription("gone_7")) << "the ended one went";
    EXPECT_TRUE(store->ledger().LatestSubscription("gone_0"));
}

TEST(StoreSubscriptionLedgerTest, ALedgerWrittenBeforeSubscriptionsReadsAndKeepsItsPurchases) {
    // Has no "subscriptions" and no "trialsUsed", yet carries version 1. Both lists therefore
    // count as empty when absent, and a player's open and confirmed purchases survive the update.
    const std::string old = R"({
    "version": 1,
    "sequence": 2,
    "open": [{"transactionId": "LAS.2.aa", "orderId": "GPA.1111-2222-3333-44444", "productId": "coins",
              "purchaseTime": 1767225600000, "purchaseToken": "tok", "state": "paid"}],
    "confirmed": [{"transactionId": "LAS.1.bb", "orderId": "GPA.5555-6666-7777-88888"}]
})";
    const auto reading = ReadLedger(old);
    ASSERT_TRUE(reading.ledger) << reading.problem;
    EXPECT_EQ(reading.ledger->open.size(), 1u);
    EXPECT_EQ(reading.ledger->confirmed.size(), 1u);
    EXPECT_TRUE(reading.ledger->subscriptions.empty());
    EXPECT_TRUE(reading.ledger->trialsUsed.empty());
    // Written again, it reads back the same, now with the new lists.
    const auto again = ReadLedger(WriteLedger(*reading.ledger));
    ASSERT_TRUE(again.ledger) << again.problem;
    EXPECT_EQ(again.ledger->open, reading.ledger->open);
    EXPECT_EQ(again.ledger->confirmed, reading.ledger->confirmed);
}

TEST(StoreSubscriptionLedgerTest, SubscriptionsReadBackAndABadOneIsRefusedWithTheReason) {
    Ledger ledger;
    // A consistent record to start from: 3 days of trial and one renewal of 7 days give an end 10
    // days after the start, 1767225600000 + 864000000 = 1768089600000. The replacements below
    // search for these numbers as text, so they must be changed together.
    ledger.subscriptions.push_back({"LAS.1.aa", "GPA.1111-2222-3333-44444", "store.charm", "tok",
                                    1767225600000, 1767225600000 + 10 * kDayMs, 1767225600000 + kDayMs,
                                    604800, 259200, 1, true, false});
    ledger.trialsUsed = {"store.charm"};
    const std::string good = WriteLedger(ledger);
    const auto reading = ReadLedger(good);
    ASSERT_TRUE(reading.ledger) << reading.problem;
    EXPECT_EQ(reading.ledger->subscriptions, ledger.subscriptions);
    EXPECT_EQ(reading.ledger->trialsUsed, ledger.trialsUsed);

    // Swaps the first match in a copy of the good ledger. If the writer's spelling or spacing
    // changes, the search fails and is reported here, so that a case does not quietly go on with
    // an unchanged ledger.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    // A ledger spoiled in one place and a fragment of the reason expected for it.
    struct Case {
        std::string text;
        const char* says;
    };
    // Each case aims at one rule: whole and non-negative counts, periods within bounds, an end
    // after the start, times up to the year 9999, true booleans, unique ids and no unknown
    // members. In the first, the old list moves to a member "x" to keep the text valid JSON. In
    // the second, the added brace stays open, so the text no longer parses.
    const std::vector<Case> cases = {
        {replaced("\"subscriptions\": [", "\"subscriptions\": 7, \"x\": ["), "unknown member"},
        {replaced("\"trialsUsed\": [", "\"trialsUsed\": {\"a\": ["), "not JSON"},
        {replaced("\"renewals\": 1", "\"renewals\": -1"), "renewal count"},
        {replaced("\"renewals\": 1", "\"renewals\": 1.5"), "renewal count"},
        {replaced("\"periodSeconds\": 604800", "\"periodSeconds\": 0"), "period or a free trial"},
        {replaced("\"periodSeconds\": 604800", "\"periodSeconds\": 999999999999"), "period or a free trial"},
        {replaced("\"freeTrialSeconds\": 259200", "\"freeTrialSeconds\": -5"), "period or a free trial"},
        {replaced("\"periodEnd\": 1768089600000", "\"periodEnd\": 1000"), "ends before it starts"},
        {replaced("\"startTime\": 1767225600000", "\"startTime\": 9999999999999999"), "year 9999"},
        {replaced("\"cancelTime\": 1767312000000", "\"cancelTime\": \"never\""), "year 9999"},
        {replaced("\"autoRenewing\": false", "\"autoRenewing\": 0"), "\"autoRenewing\""},
        {replaced("\"freeTrialFirst\": true", "\"freeTrialFirst\": null"), "\"freeTrialFirst\""},
        {replaced("\"orderId\": \"GPA.1111-2222-3333-44444\"", "\"orderId\": \"LAS.1.aa\""), "repeats"},
        {replaced("\"productId\": \"store.charm\"", "\"productId\": \"\""), "lacks an id"},
        {replaced("\"renewals\": 1,", "\"renewals\": 1, \"owner\": 1,"), "not an object of the ledger's"},
        {replaced("\"trialsUsed\": [", "\"trialsUsed\": [5, "), "used trial 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto refused = ReadLedger(c.text);
        EXPECT_FALSE(refused.ledger);
        // Checks the reason as well as the refusal. Otherwise a case could pass because some other
        // rule turned it down.
        EXPECT_NE(refused.problem.find(c.says), std::string::npos) << refused.problem;
    }
}

TEST(StoreSubscriptionLedgerTest, RenewalsAreWorkedOutNotLoopedAndStayWithinTheirBounds) {
    // Starts at 0 with a first end at 1000 ms, a period of 1 s, no trial and auto-renewal on. The
    // end is then 1000 + renewals * 1000: at 999 nothing has renewed, at 1000 the first renewal
    // gives 2000, and at 5500 five renewals give 6000.
    LedgerSubscription held{"t", "o", "p", "k", 0, 1000, 0, 1, 0, 0, false, true};
    EXPECT_EQ(SubscriptionAt(held, 999).renewals, 0);
    EXPECT_EQ(SubscriptionAt(held, 1000).renewals, 1);
    EXPECT_EQ(SubscriptionAt(held, 1000).periodEndMilliseconds, 2000);
    EXPECT_EQ(SubscriptionAt(held, 5500).periodEndMilliseconds, 6000);
    // A clock far ahead: the count stops at its cap and the subscription then ends.
    const LedgerSubscription far = SubscriptionAt(held, std::numeric_limits<int64_t>::max());
    // With a one-second period, the largest clock value would call for a number of renewals that
    // no loop could finish. The count is capped, and the end must also stay within the range the
    // ledger accepts, or the store could write a file it then refuses to read.
    EXPECT_EQ(far.renewals, kMaxSubscriptionRenewals);
    EXPECT_LE(far.periodEndMilliseconds, kMaxLedgerTimeMilliseconds);
    held.autoRenewing = false;
    // The moment is far past the first end, so it is the switched-off auto-renewal that keeps the
    // count at 0.
    EXPECT_EQ(SubscriptionAt(held, 1'000'000).renewals, 0);
    // A clock set before the start changes nothing.
    held.autoRenewing = true;
    // The smallest 64-bit value minus the period's end would overflow, so the moment has to be
    // compared with the end before any subtraction. The whole record is compared, which shows that
    // nothing in it moved.
    EXPECT_EQ(SubscriptionAt(held, std::numeric_limits<int64_t>::min()), held);
}

// --- receipts ----------------------------------------------------------------

TEST_F(SubscriptionTest, AGarbledOrTamperedReceiptGivesNoReport) {
    auto store = Start(listener);
    const Product bought = Buy(*store, listener, "charm");
    const int64_t now = NowMs();
    // The untouched receipt reads, so each refusal below comes from the change made to it.
    ASSERT_TRUE(ReadSubscriptionReport(bought.receipt, "store.charm", now));
    // A receipt is JSON within JSON: "Payload" is a string holding an object, whose "json" is
    // again a string holding the signed purchase. Changing an inner level means writing every
    // level around it again, from the inside out.
    const Engine::Json receipt = Engine::ParseJson(bought.receipt);
    const Engine::Json payload = Engine::ParseJson(*Engine::JsonString(receipt, "Payload"));
    const Engine::Json inner = Engine::ParseJson(*Engine::JsonString(payload, "json"));
    // Rebuilds the receipt with one level changed.
    const auto withInner = [&](const std::function<void(Engine::Json&)>& change) {
        // Works on copies, so the cases do not affect one another. The old signature stays in
        // place and no longer matches the text, but the reader on the device does not verify it,
        // so these cases test the checks on the members.
        Engine::Json signedPart = inner;
        change(signedPart);
        Engine::Json p = payload;
        p["json"] = Engine::WriteJson(signedPart);
        Engine::Json r = receipt;
        r["Payload"] = Engine::WriteJson(p);
        return Engine::WriteJson(r);
    };
    const auto withPayload = [&](const std::function<void(Engine::Json&)>& change) {
        Engine::Json p = payload;
        change(p);
        Engine::Json r = receipt;
        r["Payload"] = Engine::WriteJson(p);
        return Engine::WriteJson(r);
    };
    // The store id defaults to the right one, so that a case names another id just when the id is
    // what it is about.
    struct Case {
        const char* name;
        std::string receipt;
        std::string storeId = "store.charm";
    };
    // The receipts are whole except for the fault each case names. The padded one stays valid
    // JSON, as trailing spaces are allowed, so its size alone has to turn it away. The nested one
    // has 100,000 levels and must be refused without the parser running out of stack.
    const std::vector<Case> cases = {
        {"empty", ""},
        {"not JSON", "{\"Store\": "},
        {"a list", "[]"},
        {"cut in half", bought.receipt.substr(0, bought.receipt.size() / 2)},
        {"another product's id asked", bought.receipt, "daily"},
        {"the game's id, not the store's", bought.receipt, "charm"},
        {"a consumable's receipt", withInner([](Engine::Json& j) { j.erase("productType"); })},
        {"another product type", withInner([](Engine::Json& j) { j["productType"] = "consumable"; })},
        {"no expiry", withInner([](Engine::Json& j) { j.erase("expiryTime"); })},
        {"an expiry as text", withInner([](Engine::Json& j) { j["expiryTime"] = "tomorrow"; })},
        {"a negative expiry", withInner([](Engine::Json& j) { j["expiryTime"] = -1; })},
        {"an expiry before the start", withInner([](Engine::Json& j) { j["expiryTime"] = 5; })},
        {"an expiry past the year 9999", withInner([](Engine::Json& j) { j["expiryTime"] = 1e17; })},
        {"a fractional period", withInner([](Engine::Json& j) { j["periodSeconds"] = 0.5; })},
        {"a period of a thousand years",
         withInner([](Engine::Json& j) { j["periodSeconds"] = 31'536'000'000; })},
        {"auto-renew as a number", withInner([](Engine::Json& j) { j["autoRenewing"] = 1; })},
        {"a nested member", withInner([](Engine::Json& j) { j["extra"] = Engine::Json::object(); })},
        {"no signature", withPayload([](Engine::Json& p) { p.erase("signature"); })},
        {"a signature that is not one", withPayload([](Engine::Json& p) { p["signature"] = "c2lnbg=="; })},
        {"a payload that is not JSON",
         [&] {
             // Keeps the outer receipt valid and breaks the text inside "Payload", so the second
             // parse is the one that fails.
             Engine::Json r = receipt;
             r["Payload"] = "{\"json\": ";
             return Engine::WriteJson(r);
         }()},
        {"oversized", bought.receipt + std::string(kMaxSubscriptionReceiptBytes, ' ')},
        {"deeply nested", std::string(100000, '[') + std::string(100000, ']')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ReadSubscriptionReport(c.receipt, c.storeId, now));
    }
    // The coins were not bought in this test, so the store holds no purchase of them to report on.
    EXPECT_FALSE(ReadSubscriptionReport(store->WithId("coins_small")->receipt, "coins_small", now));
}

TEST_F(SubscriptionTest, OurServerReadsTheSubscriptionReceiptAndATamperedOneFailsItsSignature) {
    auto store = Start(listener);
    const Product bought = Buy(*store, listener, "charm");
    std::string problem;
    // The server needs just the public key, which the store writes out as a PEM file.
    const auto key =
        Backend::Receipts::StoreKey::FromPem(*Engine::Files::ReadAll(store->publicKeyPath()), problem);
    ASSERT_TRUE(key) << problem;
    const auto reading = Backend::Receipts::Read(bought.receipt, *key);
    ASSERT_TRUE(reading.purchase) << reading.refusal;
    // The server marks the purchase as a subscription and must agree with the device on its expiry
    // and auto-renewal, though the two read the receipt with separate code.
    ASSERT_TRUE(reading.purchase->subscription);
    EXPECT_EQ(reading.purchase->productId, "store.charm");
    const auto report = ReadSubscriptionReport(bought.receipt, "store.charm", NowMs());
    ASSERT_TRUE(report);
    EXPECT_EQ(reading.purchase->subscription->expiryTimeMilliseconds, report->expireDateMs);
    EXPECT_EQ(reading.purchase->subscription->autoRenewing, report->isAutoRenewing);

    // A later expiry written into the signed text: the device cannot tell, our server can.
    std::string forged = bought.receipt;
    // The expiry is plain digits, which JSON does not escape, so it can be found in the outer text
    // although it lies two strings deep.
    const std::string expiry = std::to_string(report->expireDateMs);
    // Changes digits alone, so the receipt still parses at every level. What no longer holds is
    // the signature over the inner text, and that is why the server refuses the purchase.
    forged.replace(forged.find(expiry), expiry.size(), std::to_string(report->expireDateMs + 400 * kDayMs));
    EXPECT_FALSE(Backend::Receipts::Read(forged, *key).purchase);
}

}  // namespace store_subscription_test
