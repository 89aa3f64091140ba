// The store stand-in as the game meets it: initialisation and its failures,
// each scripted purchase outcome, the ledger written before a purchase is
// handed over, hand-over again after a restart until the game confirms,
// deferred payments, confirmation, late products and restores.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <set>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/testing/FileFaults.h"
#include "engine/testing/LogCapture.h"
#include "sdk/StoreTesting.h"
#include "sdk/store/Ledger.h"

namespace local_app_store_test {

using namespace StoreTesting;
using Engine::LogType;
using Engine::Testing::LogCapture;

// --- initialisation --------------------------------------------------------

TEST_F(StoreTest, InitialisationAnswersInALaterFrameWithTheRegisteredProducts) {
    auto store = MakeStore();
    ConfigurationBuilder builder;
    builder.AddProduct("coins_small", ProductKind::Consumable);
    builder.AddProduct("no_ads", ProductKind::NonConsumable);
    builder.AddProduct("not_sold", ProductKind::Consumable);
    store->Initialize(listener, builder);
    EXPECT_TRUE(listener.calls.empty()) << "answered inside Initialize";
    Settle();
    ASSERT_EQ(listener.calls, std::vector<std::string>{"initialized"});
    ASSERT_EQ(listener.controller, store.get());

    const auto products = listener.controller->products();
    ASSERT_EQ(products.size(), 3u) << "only what the game registered, in its order";
    EXPECT_EQ(products[0].definition.id, "coins_small");
    EXPECT_EQ(products[0].metadata.localizedPriceString, "$0.99");
    EXPECT_EQ(products[0].metadata.localizedPrice.micros, 990'000);
    EXPECT_EQ(products[0].metadata.isoCurrencyCode, "USD");
    EXPECT_EQ(products[0].metadata.localizedTitle, "Coins");
    EXPECT_EQ(products[0].metadata.localizedDescription, "A few");
    EXPECT_TRUE(products[0].availableToPurchase);
    EXPECT_FALSE(products[0].hasReceipt());
    EXPECT_EQ(products[1].metadata.localizedPriceString, "\u20ac2.50");
    EXPECT_EQ(products[1].definition.kind, ProductKind::NonConsumable);
    EXPECT_FALSE(products[2].availableToPurchase) << "registered, not in the catalogue";
    EXPECT_FALSE(listener.controller->WithId("coins_big")) << "sold, but not registered";
}

TEST_F(StoreTest, TheStoreSpecificIdFindsTheProductToo) {
    auto store = StartStore(listener);
    const auto byStoreId = store->WithId("store.seasonal");
    ASSERT_TRUE(byStoreId);
    EXPECT_EQ(byStoreId->definition.id, "seasonal");
    EXPECT_EQ(byStoreId->metadata.localizedPriceString, "12.00 CHF");
}

TEST_F(StoreTest, AStoreThatCannotComeUpSaysWhyAndLeavesItsFilesAsTheyAre) {
    struct Case {
        const char* name;
        std::function<void(StoreTest&)> spoil;
        InitializationFailureReason reason;
        const char* says;
    };
    const std::vector<Case> cases = {
        {"no catalogue", [](StoreTest& t) { Engine::Files::Remove(t.cataloguePath()); },
         InitializationFailureReason::NoProductsAvailable, "does not exist"},
        {"catalogue with a bad price",
         [](StoreTest& t) {
             Engine::Files::WriteAtomic(t.cataloguePath(), R"({"products": [{"id": "a", "kind": "consumable",
                 "price": "-1", "currency": "USD", "title": "A"}]})");
         },
         InitializationFailureReason::NoProductsAvailable, "bad price"},
        {"torn ledger",
         [](StoreTest& t) {
             Engine::Files::WriteAtomic(t.dataFolder() + "/store-ledger.json", R"({"version": 1, "seq)");
         },
         InitializationFailureReason::PurchasingUnavailable, "ledger is refused"},
        {"key that is not a key",
         [](StoreTest& t) { Engine::Files::WriteAtomic(t.keyPath(), "-----BEGIN PRIVATE KEY-----\nAAAA\n"); },
         InitializationFailureReason::PurchasingUnavailable, "not a PEM private key"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::TempFolder fresh;
        folder.path.swap(fresh.path);
        Engine::Files::WriteAtomic(cataloguePath(), kTestCatalogue);
        c.spoil(*this);
        const auto ledgerBefore = Engine::Files::ReadAll(dataFolder() + "/store-ledger.json");
        RecordingListener heard;
        LogCapture log;
        auto store = MakeStore();
        store->Initialize(heard, AllProducts());
        Settle();
        ASSERT_EQ(heard.calls, std::vector<std::string>{"initializeFailed"});
        EXPECT_EQ(heard.initFailures[0].first, c.reason);
        EXPECT_NE(heard.initFailures[0].second.find(c.says), std::string::npos)
            << heard.initFailures[0].second;
        EXPECT_TRUE(log.Contains(LogType::Error, c.says));
        store->InitiatePurchase("coins_small");
        Settle();
        EXPECT_EQ(heard.failures.back().second, PurchaseFailureReason::PurchasingUnavailable);
        EXPECT_EQ(Engine::Files::ReadAll(dataFolder() + "/store-ledger.json"), ledgerBefore);
        folder.path.swap(fresh.path);
    }
}

TEST_F(StoreTest, NoRegisteredProductInTheCatalogueFailsTheInitialisation) {
    auto store = MakeStore();
    ConfigurationBuilder builder;
    builder.AddProduct("not_sold", ProductKind::Consumable);
    store->Initialize(listener, builder);
    Settle();
    ASSERT_EQ(listener.calls, std::vector<std::string>{"initializeFailed"});
    EXPECT_EQ(listener.initFailures[0].first, InitializationFailureReason::NoProductsAvailable);
}

TEST_F(StoreTest, AScriptedInitialisationFailureFailsOnceAndTheRetryComesUp) {
    auto store = MakeStore();
    store->FailNextInitialization(InitializationFailureReason::PurchasingUnavailable, "no network");
    store->Initialize(listener, AllProducts());
    Settle();
    store->Initialize(listener, AllProducts());
    Settle();
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"initializeFailed", "initialized"}));
    EXPECT_EQ(listener.initFailures[0].second, "no network");
}

// --- purchases -------------------------------------------------------------

TEST_F(StoreTest, AnApprovedPurchaseIsInTheLedgerBeforeTheGameHearsOfIt) {
    auto store = StartStore(listener);
    std::optional<LedgerReading> onDiskAtHandOver;
    listener.onPurchase = [&](const PurchaseEvent&) {
        onDiskAtHandOver = ReadLedgerFile(store->ledgerPath());
    };
    store->InitiatePurchase("coins_small");
    ASSERT_EQ(sheet->asked().size(), 1u);
    EXPECT_EQ(sheet->asked()[0].title, "Coins");
    EXPECT_EQ(sheet->asked()[0].priceText, "$0.99");
    Settle();

    ASSERT_EQ(listener.purchases.size(), 1u);
    const Product& bought = listener.purchases[0];
    EXPECT_EQ(bought.definition.id, "coins_small");
    EXPECT_FALSE(bought.transactionId.empty());
    EXPECT_TRUE(bought.hasReceipt());
    ASSERT_TRUE(onDiskAtHandOver);
    ASSERT_TRUE(onDiskAtHandOver->ledger) << onDiskAtHandOver->problem;
    ASSERT_EQ(onDiskAtHandOver->ledger->open.size(), 1u);
    EXPECT_EQ(onDiskAtHandOver->ledger->open[0].transactionId, bought.transactionId);
    EXPECT_EQ(onDiskAtHandOver->ledger->open[0].state, LedgerState::Paid);
}

TEST_F(StoreTest, EachScriptedFailureReachesTheListenerWithItsReasonAndNothingIsPaid) {
    struct Case {
        std::optional<PurchaseOutcome> outcome;
        SheetAnswer sheetAnswer;
        PurchaseFailureReason expected;
    };
    std::vector<Case> cases = {
        {std::nullopt, SheetAnswer::Cancel, PurchaseFailureReason::UserCancelled},
        {PurchaseOutcome::Cancel(), SheetAnswer::Buy, PurchaseFailureReason::UserCancelled},
    };
    for (const auto reason :
         {PurchaseFailureReason::PurchasingUnavailable, PurchaseFailureReason::ExistingPurchasePending,
          PurchaseFailureReason::ProductUnavailable, PurchaseFailureReason::SignatureInvalid,
          PurchaseFailureReason::UserCancelled, PurchaseFailureReason::PaymentDeclined,
          PurchaseFailureReason::DuplicateTransaction, PurchaseFailureReason::Unknown})
        cases.push_back({PurchaseOutcome::Fail(reason), SheetAnswer::Buy, reason});

    auto store = StartStore(listener);
    for (const auto& c : cases) {
        SCOPED_TRACE(PurchaseFailureReasonName(c.expected));
        if (c.outcome)
            store->ScriptNextPurchase(*c.outcome);
        sheet->ScriptAnswer(c.sheetAnswer);
        listener.failures.clear();
        store->InitiatePurchase("coins_big");
        Settle();
        ASSERT_EQ(listener.failures.size(), 1u);
        EXPECT_EQ(listener.failures[0].first.definition.id, "coins_big");
        EXPECT_EQ(listener.failures[0].second, c.expected);
        EXPECT_TRUE(listener.purchases.empty());
        EXPECT_TRUE(store->ledger().open.empty());
    }
    // After all of them the product still sells.
    store->InitiatePurchase("coins_big");
    Settle();
    EXPECT_EQ(listener.purchases.size(), 1u);
}

TEST_F(StoreTest, GuardsRefuseAPurchaseTheStoreCannotStart) {
    auto store = MakeStore();
    store->InitiatePurchase("coins_small");  // before any initialisation
    Settle();
    store->Initialize(listener, AllProducts());
    Settle();
    store->InitiatePurchase("unknown_product");
    sheet->Hold(true);
    store->InitiatePurchase("coins_small");
    store->InitiatePurchase("coins_big");  // while the sheet of the first is open
    Settle();
    EXPECT_EQ(listener.calls,
              (std::vector<std::string>{"initialized", "failed unknown_product ProductUnavailable",
                                        "failed coins_big ExistingPurchasePending"}));
    sheet->Answer(SheetAnswer::Buy);
    Settle();
    // An open purchase of a consumable blocks buying it again until it is confirmed.
    store->InitiatePurchase("coins_small");
    Settle();
    EXPECT_EQ(listener.calls.back(), "failed coins_small ExistingPurchasePending");
    ASSERT_TRUE(store->ConfirmPendingPurchase(listener.purchases.at(0)));
    store->InitiatePurchase("coins_small");
    Settle();
    sheet->Answer(SheetAnswer::Buy);
    Settle();
    EXPECT_EQ(listener.purchases.size(), 2u);
}

TEST_F(StoreTest, APurchaseNeverAnsweredLeavesNothingOpenAndTheNextOneGoesThrough) {
    auto store = StartStore(listener);
    store->ScriptNextPurchase(PurchaseOutcome::NeverAnswer());
    store->InitiatePurchase("coins_small");
    driver.Step(600);
    EXPECT_EQ(listener.calls, std::vector<std::string>{"initialized"});
    EXPECT_TRUE(store->ledger().open.empty());
    store->InitiatePurchase("coins_small");
    Settle();
    EXPECT_EQ(listener.purchases.size(), 1u);
}

TEST_F(StoreTest, APurchaseHandedOverTwiceCarriesOneTransactionAndConfirmsOnce) {
    auto store = StartStore(listener);
    store->ScriptNextPurchase(PurchaseOutcome::HandOverTwice());
    // The game confirms the first hand-over at once; the second still comes.
    listener.onPurchase = [&](const PurchaseEvent& event) {
        if (listener.purchases.size() == 1) {
            EXPECT_TRUE(store->ConfirmPendingPurchase(event.purchasedProduct));
        }
    };
    store->InitiatePurchase("coins_small");
    Settle();
    ASSERT_EQ(listener.purchases.size(), 2u);
    EXPECT_EQ(listener.purchases[0].transactionId, listener.purchases[1].transactionId);
    EXPECT_EQ(listener.purchases[0].receipt, listener.purchases[1].receipt);
    LogCapture log;
    EXPECT_FALSE(store->ConfirmPendingPurchase(listener.purchases[1]));
    EXPECT_TRUE(log.Contains(LogType::Error, "confirmed already"));
    EXPECT_EQ(store->ledger().confirmed.size(), 1u);
}

TEST_F(StoreTest, AnswerCompleteConfirmsThePurchase) {
    listener.answer = PurchaseProcessingResult::Complete;
    auto store = StartStore(listener);
    store->InitiatePurchase("coins_small");
    Settle();
    ASSERT_EQ(listener.purchases.size(), 1u);
    EXPECT_TRUE(store->ledger().open.empty());
    ASSERT_EQ(store->ledger().confirmed.size(), 1u);
    EXPECT_EQ(store->ledger().confirmed[0].transactionId, listener.purchases[0].transactionId);
}

TEST_F(StoreTest, AConfirmationOfAPurchaseTheStoreDoesNotHoldIsRefused) {
    auto store = StartStore(listener);
    LogCapture log;
    Product forged = *store->WithId("coins_small");
    forged.transactionId = "LAS.1.made-up";
    EXPECT_FALSE(store->ConfirmPendingPurchase(forged));
    EXPECT_FALSE(store->ConfirmPendingPurchase(*store->WithId("coins_small")));
    EXPECT_TRUE(log.Contains(LogType::Error, "holds no purchase LAS.1.made-up"));
    EXPECT_TRUE(log.Contains(LogType::Error, "no transaction id"));
    EXPECT_TRUE(store->ledger().confirmed.empty());
}

TEST_F(StoreTest, APurchaseWhoseLedgerCannotBeWrittenFailsAndIsNotHandedOver) {
    auto store = StartStore(listener);
    LogCapture log;
    {
        Engine::Testing::FailWrites full(10);
        store->InitiatePurchase("coins_small");
        Settle();
    }
    ASSERT_EQ(listener.failures.size(), 1u);
    EXPECT_EQ(listener.failures[0].second, PurchaseFailureReason::Unknown);
    EXPECT_TRUE(listener.purchases.empty());
    EXPECT_TRUE(store->ledger().open.empty());
    EXPECT_TRUE(log.Contains(LogType::Error, "ledger cannot be written"));
}

// --- restarts ----------------------------------------------------------------

TEST_F(StoreTest, AnUnconfirmedPaidPurchaseIsHandedOverAtEveryStartUntilConfirmed) {
    std::string transaction;
    std::string receipt;
    {
        auto store = StartStore(listener);
        store->InitiatePurchase("coins_big");
        Settle();
        ASSERT_EQ(listener.purchases.size(), 1u);
        transaction = listener.purchases[0].transactionId;
        receipt = listener.purchases[0].receipt;
    }
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        RecordingListener again;
        auto store = StartStore(again);
        ASSERT_EQ(again.calls, (std::vector<std::string>{"initialized", "purchase coins_big"}))
            << "handed over after initialised";
        EXPECT_EQ(again.purchases[0].transactionId, transaction);
        EXPECT_EQ(again.purchases[0].receipt, receipt) << "the same signed receipt";
        EXPECT_EQ(again.purchases[0].metadata.localizedPriceString, "$4.99");
    }
    {
        RecordingListener confirming;
        auto store = StartStore(confirming);
        ASSERT_EQ(confirming.purchases.size(), 1u);
        EXPECT_TRUE(store->ConfirmPendingPurchase(confirming.purchases[0]));
    }
    RecordingListener after;
    auto store = StartStore(after);
    EXPECT_EQ(after.calls, std::vector<std::string>{"initialized"});
    EXPECT_TRUE(store->ledger().open.empty());
    Product stale = *store->WithId("coins_big");
    stale.transactionId = transaction;
    LogCapture log;
    EXPECT_FALSE(store->ConfirmPendingPurchase(stale)) << "confirmed in an earlier run";
    EXPECT_TRUE(log.Contains(LogType::Error, "confirmed already"));
}

TEST_F(StoreTest, TheStoreMayBeDestroyedInsideItsPurchaseCallback) {
    auto store = StartStore(listener);
    store->ScriptNextPurchase(PurchaseOutcome::HandOverTwice());
    listener.onPurchase = [&](const PurchaseEvent&) { store.reset(); };
    store->InitiatePurchase("coins_small");
    Settle();
    EXPECT_FALSE(store);
    EXPECT_EQ(listener.purchases.size(), 1u) << "nothing more came from the destroyed store";
    RecordingListener again;
    auto restarted = StartStore(again);
    EXPECT_EQ(again.purchases.size(), 1u) << "the purchase stayed open";
}

// --- deferred payments -------------------------------------------------------

TEST_F(StoreTest, ADeferredPurchaseIsHandedOverOnlyOnceItsPaymentIsApproved) {
    auto store = StartStore(listener);
    store->ScriptNextPurchase(PurchaseOutcome::Defer());
    store->InitiatePurchase("coins_small");
    Settle();
    EXPECT_EQ(listener.calls, std::vector<std::string>{"initialized"});
    ASSERT_EQ(store->ledger().open.size(), 1u);
    const std::string transaction = store->ledger().open[0].transactionId;
    EXPECT_EQ(store->ledger().open[0].state, LedgerState::Deferred);

    {
        // Not handed over at a restart while the payment is pending, and not confirmable.
        RecordingListener meanwhile;
        auto restarted = StartStore(meanwhile);
        EXPECT_EQ(meanwhile.calls, std::vector<std::string>{"initialized"});
        Product pending = *restarted->WithId("coins_small");
        pending.transactionId = transaction;
        LogCapture log;
        EXPECT_FALSE(restarted->ConfirmPendingPurchase(pending));
        EXPECT_TRUE(log.Contains(LogType::Error, "payment is still pending"));
    }

    RecordingListener later;
    auto restarted = StartStore(later);
    ASSERT_TRUE(restarted->ApproveDeferred(transaction));
    EXPECT_FALSE(restarted->ApproveDeferred(transaction)) << "approved once";
    Settle();
    ASSERT_EQ(later.purchases.size(), 1u);
    EXPECT_EQ(later.purchases[0].transactionId, transaction);
    EXPECT_TRUE(restarted->ConfirmPendingPurchase(later.purchases[0]));
}

TEST_F(StoreTest, ADeclinedDeferredPurchaseFailsWithPaymentDeclinedAndLeavesTheLedger) {
    auto store = StartStore(listener);
    store->ScriptNextPurchase(PurchaseOutcome::Defer());
    store->InitiatePurchase("coins_small");
    Settle();
    const std::string transaction = store->ledger().open.at(0).transactionId;
    EXPECT_FALSE(store->DeclineDeferred("LAS.none"));
    ASSERT_TRUE(store->DeclineDeferred(transaction));
    Settle();
    EXPECT_EQ(listener.calls.back(), "failed coins_small PaymentDeclined");
    EXPECT_TRUE(store->ledger().open.empty());
    EXPECT_TRUE(ReadLedgerFile(store->ledgerPath()).ledger->open.empty());
}

// --- ids ---------------------------------------------------------------------

TEST_F(StoreTest, TransactionAndOrderIdsAreUniqueAndOfTheirOwnForms) {
    listener.answer = PurchaseProcessingResult::Complete;
    auto store = StartStore(listener);
    for (int i = 0; i < 40; ++i) {
        store->InitiatePurchase(i % 2 ? "coins_small" : "coins_big");
        Settle(4);
    }
    ASSERT_EQ(listener.purchases.size(), 40u);
    std::set<std::string> ids;
    for (const auto& c : store->ledger().confirmed) {
        EXPECT_TRUE(ids.insert(c.transactionId).second) << c.transactionId;
        EXPECT_TRUE(ids.insert(c.orderId).second) << c.orderId;
        EXPECT_EQ(c.orderId.rfind("GPA.", 0), 0u) << c.orderId;
        EXPECT_EQ(c.orderId.size(), 4u + 20u) << c.orderId;
        EXPECT_NE(c.transactionId, c.orderId);
    }
}

// --- late products and restores ------------------------------------------------

TEST_F(StoreTest, FetchedProductsJoinTheControllerAndAFailedFetchSaysWhy) {
    auto store = MakeStore();
    ConfigurationBuilder builder;
    builder.AddProduct("coins_small", ProductKind::Consumable);
    store->Initialize(listener, builder);
    Settle();
    int succeeded = 0;
    std::vector<std::string> failures;
    const auto onFailure = [&](InitializationFailureReason reason, const std::string& message) {
        failures.push_back(std::string(InitializationFailureReasonName(reason)) + ": " + message);
    };
    store->FailNextFetch(InitializationFailureReason::PurchasingUnavailable, "offline");
    store->FetchAdditionalProducts(
        {{"coins_big", "", ProductKind::Consumable}}, [&] { ++succeeded; }, onFailure);
    Settle();
    EXPECT_EQ(failures, std::vector<std::string>{"PurchasingUnavailable: offline"});
    EXPECT_FALSE(store->WithId("coins_big"));
    store->FetchAdditionalProducts(
        {{"coins_big", "", ProductKind::Consumable}}, [&] { ++succeeded; }, onFailure);
    EXPECT_EQ(succeeded, 0) << "answered inside the call";
    Settle();
    EXPECT_EQ(succeeded, 1);
    ASSERT_TRUE(store->WithId("coins_big"));
    EXPECT_TRUE(store->WithId("coins_big")->availableToPurchase);
    store->InitiatePurchase("coins_big");
    Settle();
    EXPECT_EQ(listener.purchases.size(), 1u);
}

TEST_F(StoreTest, RestoreHandsTheOpenPurchasesOverThenAnswers) {
    std::vector<std::string> answers;
    const auto record = [&](bool ok, const std::string& text) {
        answers.push_back((ok ? "ok " : "failed ") + text);
        listener.calls.push_back("restored");
    };
    auto store = MakeStore();
    store->RestoreTransactions(record);
    Settle();
    store->Initialize(listener, AllProducts());
    Settle();
    store->InitiatePurchase("coins_small");
    Settle();
    store->FailNextRestore("the account is signed out");
    store->RestoreTransactions(record);
    Settle();
    store->RestoreTransactions(record);
    Settle();
    EXPECT_EQ(answers, (std::vector<std::string>{"failed the store is not initialised",
                                                 "failed the account is signed out", "ok "}));
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"restored", "initialized", "purchase coins_small",
                                                        "restored", "purchase coins_small", "restored"}));
}

// --- the key ---------------------------------------------------------------------

TEST_F(StoreTest, AMissingKeyIsMadeWithItsPublicHalfBesideItAndKeptAfterwards) {
    auto store = MakeStore();
    ASSERT_TRUE(store->problem().empty()) << store->problem();
    struct stat info {};
    ASSERT_EQ(::stat(keyPath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(store->publicKeyPath(), folder.dir() + "keys/store-key.pub.pem");
    const auto publicPem = Engine::Files::ReadAll(store->publicKeyPath());
    ASSERT_TRUE(publicPem);
    EXPECT_EQ(publicPem->rfind("-----BEGIN PUBLIC KEY-----", 0), 0u);
    const auto privatePem = Engine::Files::ReadAll(keyPath());
    store.reset();
    auto again = MakeStore();
    EXPECT_EQ(Engine::Files::ReadAll(keyPath()), privatePem) << "the key is kept, not made anew";
    EXPECT_EQ(Engine::Files::ReadAll(again->publicKeyPath()), publicPem);
}

}  // namespace local_app_store_test
