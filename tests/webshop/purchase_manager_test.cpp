// The web-shop purchase manager over a scripted payment client, a scripted
// receipt check and a fulfilment that records what it grants: one purchase at
// a time, the pay page's answers and its frame-time limit, what a rejected or
// an unanswered verification keeps, the order of grant, save and consume, the
// recovery of reported products and the deferred grant.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Time.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "support/FakeGSObjectStore.h"
#include "support/FakeReceiptBackend.h"
#include "webshop/ExternalPurchaseFulfillments.h"
#include "webshop/XsollaPurchaseManager.h"

namespace purchase_manager_test {

namespace {

using namespace Moorfield::Services::ExternalPayment;
using Sdk::WebShop::PurchasedProduct;
using Sdk::WebShop::PurchaseError;
using Sdk::WebShop::PurchaseErrorCode;

// The shop of these tests sells one product, hc_pack_1. The manager takes the SKU list for the
// client from here, so a test that needs another product has to extend this class first.
class FakeCatalogue final : public XsollaCatalogue {
public:
    std::vector<std::string> GetAllProductIDs() const override { return {"hc_pack_1"}; }
    std::optional<XsollaProductPayload> GetPayload(const std::string& sku) const override {
        // A SKU outside the catalogue has no payload, while the price and id getters below ignore
        // their argument and answer for hc_pack_1.
        if (sku != "hc_pack_1")
            return std::nullopt;
        return XsollaProductPayload("Pouch", "0.99", "USD", sku);
    }
    std::optional<std::string> GetPrice(const std::string&) const override { return "0.99"; }
    double GetUsdPrice(const std::string&) const override { return 0.99; }
    std::string GetXsollaProductID(const std::string&) const override { return "hc_pack_1"; }
    BonusCurrency GetBonusCurrency(ExternalPaymentAvailableFeature, double,
                                   const IBonusCurrencyCalculatorExtraArgs*) const override {
        return {};
    }
};

// One log shared by the client, the fulfilment and the fixture's callbacks. Because they all
// append to the same list, a test can compare the order of steps that happen in different objects,
// such as a save before a consume.
struct Events {
    std::vector<std::string> list;
    void Add(std::string event) { list.push_back(std::move(event)); }
    int Count(const std::string& event) const {
        int n = 0;
        for (const auto& e : list)
            n += e == event ? 1 : 0;
        return n;
    }
};

// The client answers Initialize and ConsumeProduct inside the call, but holds a purchase open
// until the test runs its callback. The manager owns it, and the fixture keeps a plain pointer to
// drive it.
class FakeClient final : public Sdk::WebShop::StoreClient {
public:
    explicit FakeClient(Events& events) : events(events) {}
    void Initialize(Sdk::WebShop::ProductsCallback callback) override {
        callback({{"hc_pack_1"}}, std::nullopt);
    }
    void PurchaseProduct(const std::string& sku, const Sdk::WebShop::PurchaseArguments& arguments,
                         Sdk::WebShop::PurchaseCallback callback) override {
        // The callback is stored and not run, which stands for a pay page that is still open. Pay,
        // or a test directly, ends it later with a product or an error.
        purchases.push_back({sku, arguments, std::move(callback)});
    }
    void ConsumeProduct(const std::string&, int32_t, const std::string& transactionId,
                        Sdk::WebShop::ConsumeCallback callback) override {
        // Logged before the callback runs, so whatever the manager does after a consume comes
        // later in the list, as the sound does in the paid purchase.
        events.Add("consume:" + transactionId);
        callback(std::nullopt);
    }
    void Deinitialize() override {}

    struct Call {
        std::string sku;
        Sdk::WebShop::PurchaseArguments arguments;
        Sdk::WebShop::PurchaseCallback callback;
    };
    std::vector<Call> purchases;
    Sdk::WebShop::RestoreCallback restore;
    Events& events;
};

// Stands in for the code that hands out the goods. A test sets outcome or fail before the
// verification is answered, since they are read when the manager calls OnPurchaseComplete.
class FakeFulfillment final : public IExternalPurchaseFulfillment {
public:
    explicit FakeFulfillment(Events& events) : events(events) {}
    ExternalPaymentAvailableFeature Feature() const override {
        return ExternalPaymentAvailableFeature::StoreHardCurrency;
    }
    Outcome OnPurchaseComplete(const std::shared_ptr<BasePendingPurchase>&, const PurchasedProduct& product,
                               GrantedLater grantedLater) override {
        // Throws before the event is added, so a failed fulfilment leaves no fulfil entry in the
        // log.
        if (fail)
            throw std::runtime_error("the card is gone");
        events.Add("fulfil:" + product.transactionId);
        // Kept whatever the outcome is, so the deferred test can run the grant at a moment of its
        // choosing.
        later = std::move(grantedLater);
        return outcome;
    }
    Outcome outcome = Outcome::Granted;
    bool fail = false;
    GrantedLater later;
    Events& events;
};

// A paid product as the shop would report it. The receipt is derived from the order: 1001 gives
// {"Store":"xsolla","TransactionID":"1001"}. The token ties the product to the record of its
// payment, so a wrong token makes a report without a record.
PurchasedProduct Paid(const std::string& order, const std::string& token,
                      const std::string& sku = "hc_pack_1") {
    return PurchasedProduct{sku, order, 1, Sdk::WebShop::ReceiptOf(order), token};
}

// The backend's answer to a receipt check. The success field is 1 even when verified is false, so
// a refusal shows in verified and reason alone. Without a reason the key is left out instead of
// being sent empty.
Engine::Json Verified(bool verified, const std::string& reason = "") {
    Engine::Json reply = {{"verified", verified}, {"success", 1}, {"serverTime", "01/01/2027 00:00:00"}};
    if (!reason.empty())
        reply["reason"] = reason;
    return reply;
}

// Builds a manager whose dependencies all lead back to this fixture. The usual path is Buy, which
// opens the pay page, then Pay, which ends it with a product, then Answer, which replies to the
// receipt check. Report enters by the other door, the restore callback. The callbacks read
// nextToken, saveError and mode at the time of the call, so a test can change them between two
// steps.
class PurchaseManagerTest : public ::testing::Test {
protected:
    PurchaseManagerTest() {
        XsollaPurchaseManager::Dependencies deps;
        deps.buildStoreClient = [this](const Sdk::WebShop::ClientConfiguration& configuration,
                                       Sdk::WebShop::RestoreCallback restore, std::vector<std::string> skus) {
            this->configuration = configuration;
            this->skus = skus;
            auto made = std::make_unique<FakeClient>(events);
            // Saved so that Report can deliver products the way the shop does outside a purchase
            // call.
            made->restore = std::move(restore);
            // Taken before ownership goes to the manager. Each Start replaces it, so after a
            // restart the pointer leads to the new client with an empty purchase list.
            client = made.get();
            return made;
        };
        // The same repository goes to each manager, which lets records outlive a restart within a
        // test.
        deps.pendingPurchases = [this] { return repository; };
        deps.userId = [] { return std::string("42"); };
        deps.getPaymentToken = [this](const std::string& sku, const Sdk::WebShop::ClientSettings&,
                                      Engine::CancellationToken) {
            events.Add("token:" + sku);
            return Engine::FromResult(nextToken);
        };
        deps.saveBoth = [this](std::function<void(std::optional<std::string>)> done) {
            // The number is the count of records held at the moment of the save: save:1 was made
            // with the record still present, save:0 after its removal. This is how the tests see
            // that removal comes before the save.
            events.Add("save:" + std::to_string(repository->PendingPurchases().size()));
            // Answers at once with the current saveError; an empty one means the save succeeded.
            done(saveError);
        };
        deps.receiptBackend = &backend;
        deps.level = [] { return 7; };
        deps.contentMode = [this] { return mode; };
        deps.eventId = [] { return std::string("event_7"); };
        deps.readyForRecovery = [] { return true; };
        deps.showBusyDialog = [this](Engine::CancellationToken) {
            ++busyOpened;
            // The dialog's result is the function that closes it. Opens and closes are counted
            // apart, so a dialog left open or closed twice shows up as a difference.
            return Engine::FromResult(std::function<void()>([this] { ++busyClosed; }));
        };
        deps.showErrorDialog = [this](const std::string& message) { errorDialogs.push_back(message); };
        deps.playPurchaseSound = [this] { events.Add("sound"); };
        deps.grantBonus = [this](const Reward& bonus) {
            // The amount is cut to a whole number for the log, so a bonus of 50 reads bonus:50.
            events.Add("bonus:" + std::to_string(int(bonus.count())));
        };
        // Kept so that Start can build a further manager from the same callbacks.
        dependencies = deps;
        auto fake = std::make_unique<FakeFulfillment>(events);
        // The pointer must be taken before the map takes ownership. It belongs to the first
        // manager and should not be used after a test starts another one with its own map.
        fulfillment = fake.get();
        XsollaPurchaseManager::FulfillmentMap map;
        map[ExternalPaymentAvailableFeature::StoreHardCurrency] = std::move(fake);
        Start(std::move(map));
    }
    // A manager of a start of the game, over the same saved records.
    void Start(XsollaPurchaseManager::FulfillmentMap map) {
        // The old manager is disposed before the new one exists, so two of them never work on the
        // same records.
        if (manager)
            manager->Dispose();
        manager = std::make_shared<XsollaPurchaseManager>(Sdk::WebShop::LogLevel::Warning,
                                                          std::make_shared<FakeCatalogue>(), true,
                                                          dependencies, std::move(map));
        auto init = manager->Initialize({"http://shop.invalid/webshop", "moorfield"}, "access", {});
        // Initialization needs frames to finish, even though the fake client answers immediately.
        driver.Step(2);
        EXPECT_TRUE(manager->IsInitialized());
    }

    // A record with two kinds of id: zoltcoins_pack_1 is what the receipt check receives as
    // product id, hc_pack_1 is the shop's SKU. The game mode applies to the purchase; the bonus
    // itself stays Permanent.
    std::shared_ptr<BasePendingPurchase> Record(UserDataContent gameMode = UserDataContent::Permanent,
                                                double bonus = 50) {
        // A positive bonus gets reward type 5, anything else type -1, the type for which no bonus
        // is granted. The default of 50 gives type 5, and 0 gives -1.
        const Reward reward(::RewardType(bonus > 0 ? 5 : -1), ::CardType::None, UserDataContent::Permanent,
                            std::string("zoltCoins"), std::string("ZoltCoins"), bonus);
        return std::make_shared<StoreHcExternalPendingPurchase>(
            "zoltcoins_pack_1", "zoltcoins_pack_1", "hc_pack_1", "zoltcoins_pack_1", "hc", gameMode,
            "mainGame", reward, std::vector<Reward>{});
    }
    // Two frames are enough to save the record, fetch the token and reach the client. The returned
    // task is normally still running then, waiting for the pay page.
    Engine::Async<void> Buy(const std::shared_ptr<BasePendingPurchase>& record) {
        auto task = manager->Purchase("hc_pack_1", record, "", {});
        driver.Step(2);
        return task;
    }
    // Ends the latest pay page with a product carrying the token the manager itself passed to the
    // client, so the product matches its record. A failed ASSERT here leaves the helper but not
    // the calling test.
    void Pay(const std::string& order) {
        ASSERT_FALSE(client->purchases.empty());
        client->purchases.back().callback(Paid(order, client->purchases.back().arguments.paymentToken),
                                          std::nullopt);
        driver.Step(2);
    }
    // Needs a receipt check already sent, so it comes after Pay or Report. The three frames let
    // the grant, save and consume run to their end.
    void Answer(const Engine::Json& reply) {
        ASSERT_FALSE(backend.calls.empty());
        backend.Reply(reply);
        driver.Step(3);
    }
    void Report(const PurchasedProduct& product) {
        client->restore(product, std::nullopt);
        driver.Step(3);
    }

    Engine::Testing::FrameDriver driver;
    Engine::Testing::LogCapture log;
    Testing::FakeGSObjectStore store;
    std::shared_ptr<ExternalPendingPurchaseRepository> repository =
        std::make_shared<ExternalPendingPurchaseRepository>();
    Testing::FakeReceiptBackend backend;
    Events events;
    FakeClient* client = nullptr;
    FakeFulfillment* fulfillment = nullptr;
    Sdk::WebShop::ClientConfiguration configuration;
    std::vector<std::string> skus;
    // Each token fetch returns this one value, so attempts in the same test share it. Tests that
    // must tell payments apart set their own tokens on the records.
    std::string nextToken = "0123456789abcdef0123456789abcdef";
    std::optional<std::string> saveError;
    UserDataContent mode = UserDataContent::Permanent;
    int busyOpened = 0, busyClosed = 0;
    std::vector<std::string> errorDialogs;
    XsollaPurchaseManager::Dependencies dependencies;
    // Declared last and so destroyed first, while the events, the backend and the other members
    // its callbacks refer to still exist.
    std::shared_ptr<XsollaPurchaseManager> manager;
};

// The fixture's constructor has already started the manager, so the test just reads what
// buildStoreClient was given.
TEST_F(PurchaseManagerTest, InitializeBuildsTheClientWithTheCataloguesSkusAndTheAccessToken) {
    EXPECT_EQ(skus, std::vector<std::string>{"hc_pack_1"});
    EXPECT_EQ(configuration.accessToken, "access");
    EXPECT_EQ(configuration.userId, "42");
    EXPECT_FALSE(configuration.sandbox);
    EXPECT_EQ(configuration.logLevel, Sdk::WebShop::LogLevel::Warning);
}

// Follows one purchase from the first save to the sound. The full list is compared, so an extra
// save or a changed order fails the test as well as a missing step.
TEST_F(PurchaseManagerTest, APaidPurchaseGrantsRemovesSavesThenConsumes) {
    auto record = Record();
    auto task = Buy(record);
    EXPECT_TRUE(manager->IsWaitingPurchase());
    // The record, then its payment token, reached the save before the pay page opened.
    EXPECT_EQ(events.list, (std::vector<std::string>{"save:1", "token:hc_pack_1", "save:1"}));
    EXPECT_EQ(record->PaymentToken(), nextToken);
    ASSERT_EQ(client->purchases.size(), 1u);
    EXPECT_EQ(client->purchases[0].arguments.paymentToken, nextToken);
    Pay("1001");
    ASSERT_EQ(backend.calls.size(), 1u);
    EXPECT_EQ(backend.calls[0].transactionId, "1001");
    EXPECT_EQ(backend.calls[0].receipt, R"({"Store":"xsolla","TransactionID":"1001"})");
    EXPECT_EQ(backend.calls[0].productId, "zoltcoins_pack_1");
    EXPECT_EQ(backend.calls[0].level, 7);
    // The record's payload travels with the receipt and names the shop's SKU, which differs from
    // the productId checked above.
    EXPECT_NE(backend.calls[0].payloadJson.find("\"productSku\":\"hc_pack_1\""), std::string::npos);
    Answer(Verified(true));
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    // Removed before the save the consume waits for: a kill between them finds no record.
    EXPECT_EQ(events.list, (std::vector<std::string>{"save:1", "token:hc_pack_1", "save:1", "fulfil:1001",
                                                     "bonus:50", "save:0", "consume:1001", "sound"}));
    EXPECT_TRUE(repository->PendingPurchases().empty());
    EXPECT_EQ(busyOpened, 1);
    EXPECT_EQ(busyClosed, 1);
    EXPECT_FALSE(manager->IsWaitingPurchase());
    EXPECT_TRUE(errorDialogs.empty());
}

// The second call ends as a success without adding its record, opening a page or showing a busy
// dialog. A caller can't tell from the task alone that nothing was bought.
TEST_F(PurchaseManagerTest, ASecondBuyWhileOneRunsDoesNothing) {
    auto first = Buy(Record());
    auto second = Buy(Record());
    EXPECT_TRUE(second.IsCompletedSuccessfully());
    EXPECT_EQ(client->purchases.size(), 1u);
    EXPECT_EQ(busyOpened, 1);
    EXPECT_EQ(repository->PendingPurchases().size(), 1u);
}

// Three ways to leave the page unpaid. A cancel and a time-out stay silent, a real error shows a
// dialog, and all three close the busy dialog and keep the record, since the payment may still be
// reported later.
TEST_F(PurchaseManagerTest, TheEndsOfThePayPageWithoutAProduct) {
    struct Case {
        const char* name;
        std::optional<PurchaseError> error;  // none: the page is left open
        bool dialog;
    };
    const Case cases[] = {
        {"cancelled", PurchaseError{PurchaseErrorCode::Cancelled, "the payment was cancelled"}, false},
        {"refused", PurchaseError{PurchaseErrorCode::Unauthorized, "the token expired"}, true},
        {"left open", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errorDialogs.clear();
        // The counter runs on across the cases, so each one checks the difference.
        const int closedBefore = busyClosed;
        auto record = Record();
        auto task = Buy(record);
        if (c.error) {
            client->purchases.back().callback(std::nullopt, c.error);
            driver.Step(2);
        } else {
            // Time in the background runs no frames and does not count.
            driver.Step(static_cast<int>(29.0 * 60));
            EXPECT_FALSE(task.IsCompleted()) << "29 s of frames";
            driver.Step(2 * 60);
        }
        ASSERT_TRUE(task.IsCompleted());
        EXPECT_FALSE(task.IsCompletedSuccessfully());
        EXPECT_EQ(errorDialogs.size(), c.dialog ? 1u : 0u);
        if (c.dialog) {
            EXPECT_EQ(errorDialogs[0], "[Unauthorized] the token expired");
        }
        EXPECT_EQ(busyClosed, closedBefore + 1);
        EXPECT_FALSE(manager->IsWaitingPurchase());
        // The loop does not clear the repository, so the newest record is looked up at the back.
        EXPECT_EQ(repository->PendingPurchases().back(), record) << "the record stays";
    }
    EXPECT_EQ(events.Count("consume:1001"), 0);
}

// The player paid, but the answer came after the page was given up. The record still holds its
// payment token, and that is how the late report finds it.
TEST_F(PurchaseManagerTest, AReportAfterTheTimeOutIsGrantedOnceInTheSameRun) {
    auto record = Record();
    auto task = Buy(record);
    // 1860 frames, past the limit. The purchase ends as canceled and not as faulted, which is why
    // no dialog belongs to it.
    driver.Step(31 * 60);
    ASSERT_TRUE(task.IsCanceled());
    Report(Paid("1001", record->PaymentToken()));
    Answer(Verified(true));
    Report(Paid("1001", record->PaymentToken()));
    EXPECT_EQ(events.Count("fulfil:1001"), 1);
    EXPECT_EQ(events.Count("consume:1001"), 1);
    EXPECT_TRUE(repository->PendingPurchases().empty());
    EXPECT_EQ(backend.calls.size(), 1u) << "the second report is of a granted transaction";
}

// A refusal is a final answer: the product is consumed so that it isn't reported again, and the
// record goes without a grant. Compare the connection error below, which keeps both.
TEST_F(PurchaseManagerTest, ARefusedReceiptIsConsumedAndForgottenBeforeTheDialog) {
    for (const char* reason : {"refund", "invalid"}) {
        SCOPED_TRACE(reason);
        errorDialogs.clear();
        events.list.clear();
        auto task = Buy(Record());
        // Each reason gets its own transaction, 9refund and 9invalid, so the second pass is not
        // taken for a repeat of the first.
        Pay(std::string("9") + reason);
        Answer(Verified(false, reason));
        ASSERT_TRUE(task.IsFaulted());
        EXPECT_EQ(events.Count(std::string("consume:9") + reason), 1);
        EXPECT_EQ(events.Count(std::string("fulfil:9") + reason), 0);
        EXPECT_TRUE(repository->PendingPurchases().empty());
        ASSERT_EQ(errorDialogs.size(), 1u);
        // The message is compared in full, so any change to the manager's wording must be made
        // here too.
        EXPECT_EQ(errorDialogs[0],
                  std::string("An error occured while trying to verify product receipt. Error Type: ") +
                      (std::string(reason) == "refund" ? "Refund" : "InvalidReciept"));
    }
}

// No answer from the backend says nothing about the receipt, so the task fails but neither the
// record nor the product is given up.
TEST_F(PurchaseManagerTest, AConnectionErrorKeepsThePurchaseForALaterReport) {
    auto record = Record();
    auto task = Buy(record);
    Pay("1001");
    // A WWW error reaches the player as the type Connection, followed by the backend's own text.
    backend.Fail(BackendError(BackendError::BackendErrorTypeKey::WWW, "no route to host"));
    driver.Step(3);
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_EQ(events.Count("consume:1001"), 0);
    EXPECT_EQ(repository->PendingPurchases().size(), 1u);
    ASSERT_EQ(errorDialogs.size(), 1u);
    EXPECT_NE(errorDialogs[0].find("Error Type: Connection. Error: no route to host"), std::string::npos)
        << errorDialogs[0];
    // The transaction left the in-flight set: the next report completes it, once.
    Report(Paid("1001", record->PaymentToken()));
    ASSERT_EQ(backend.calls.size(), 2u);
    Answer(Verified(true));
    Report(Paid("1001", record->PaymentToken()));
    EXPECT_EQ(events.Count("fulfil:1001"), 1);
    EXPECT_EQ(events.Count("consume:1001"), 1);
    EXPECT_TRUE(repository->PendingPurchases().empty());
}

// The record has to be on disk before money can be paid, so the first failed save stops the flow
// ahead of the token and the page. The record stays in the repository all the same.
TEST_F(PurchaseManagerTest, AFailedSaveBeforeThePayPageEndsThePurchase) {
    saveError = "[SaveError] the disk is full";
    auto record = Record();
    auto task = Buy(record);
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_TRUE(client->purchases.empty()) << "no pay page opens";
    EXPECT_EQ(events.Count("token:hc_pack_1"), 0) << "no payment token is fetched";
    ASSERT_EQ(errorDialogs.size(), 1u);
    EXPECT_EQ(errorDialogs[0], "[SaveError] the disk is full");
    EXPECT_TRUE(log.Contains(Engine::LogType::Error,
                             "#Xsolla# Failed to make a purchase. [SaveError] the disk is full"));
    EXPECT_EQ(repository->PendingPurchases().size(), 1u);
}

TEST_F(PurchaseManagerTest, AGrantWhoseSaveFailsIsNotConsumed) {
    auto task = Buy(Record());
    Pay("1001");
    // Set after Pay, so the two saves before the pay page succeed and the one after the grant
    // fails.
    saveError = "[SaveError] the disk is full";
    Answer(Verified(true));
    // The goods were handed out in this run, so the purchase still counts as completed for the
    // caller.
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(events.Count("fulfil:1001"), 1);
    EXPECT_EQ(events.Count("consume:1001"), 0)
        << "unsaved, the grant may be lost: the next start grants it again";
}

// An exception from the fulfilment ends the purchase, and its text becomes the dialog.
TEST_F(PurchaseManagerTest, AFailedFulfilmentKeepsRecordAndProduct) {
    fulfillment->fail = true;
    auto task = Buy(Record());
    Pay("1001");
    Answer(Verified(true));
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_EQ(errorDialogs, std::vector<std::string>{"the card is gone"});
    EXPECT_EQ(events.Count("consume:1001"), 0);
    EXPECT_EQ(repository->PendingPurchases().size(), 1u);
    // If the transaction stayed in flight, later reports of it would be ignored and the player
    // could not get the goods in this run.
    EXPECT_EQ(manager->InFlightTransactions().count("1001"), 0u);
}

TEST_F(PurchaseManagerTest, ABonusOfTypeNoneGrantsNothing) {
    auto task = Buy(Record(UserDataContent::Permanent, 0));
    Pay("1001");
    Answer(Verified(true));
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    // A call to grantBonus with the amount 0 would have logged bonus:0, so a count of zero shows
    // that it was not called.
    EXPECT_EQ(events.Count("bonus:0"), 0);
    EXPECT_EQ(events.Count("consume:1001"), 1);
}

// With no record there is nothing to grant, so the product is consumed without asking the backend
// or saving. Left unconsumed, it would stay with the shop.
TEST_F(PurchaseManagerTest, AReportWithoutARecordIsConsumedWithoutReward) {
    Report(Paid("77", "ffffffffffffffffffffffffffffffff"));
    EXPECT_EQ(events.list, std::vector<std::string>{"consume:77"});
    EXPECT_TRUE(backend.calls.empty());
    EXPECT_TRUE(
        log.Contains(Engine::LogType::Error,
                     "#Xsolla# Failed to recover purchase. Can't find any purchases from hc_pack_1."));
}

TEST_F(PurchaseManagerTest, AReportFindsOnlyTheRecordOfItsOwnPayment) {
    // An unpaid attempt of the same SKU left its record: a paid order whose
    // own record is gone (its grant was saved) must not take it.
    auto unpaid = Record();
    unpaid->SetPaymentToken("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa");
    repository->TryAddPurchase(unpaid);
    // Both payments are for hc_pack_1 and differ in the token alone, so a match by SKU would hand
    // the unpaid record to this order.
    Report(Paid("1001", "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb"));
    EXPECT_EQ(events.list, std::vector<std::string>{"consume:1001"});
    EXPECT_EQ(repository->PendingPurchases().size(), 1u);
}

TEST_F(PurchaseManagerTest, TwoReportsOfOneTransactionGrantOnce) {
    auto record = Record();
    record->SetPaymentToken("cccccccccccccccccccccccccccccccc");
    repository->TryAddPurchase(record);
    // The callback is run twice directly, because Report would step frames in between. The second
    // report must be turned away while the first has not even been sent for verification.
    client->restore(Paid("5", record->PaymentToken()), std::nullopt);
    client->restore(Paid("5", record->PaymentToken()), std::nullopt);
    driver.Step(3);
    ASSERT_EQ(backend.calls.size(), 1u);
    Answer(Verified(true));
    EXPECT_EQ(events.Count("fulfil:5"), 1);
    EXPECT_EQ(events.Count("bonus:50"), 1);
}

// The report is held back, not dropped: once the mode changes, the check is sent within two frames
// and without a second report.
TEST_F(PurchaseManagerTest, AnEventPurchaseIsRecoveredOnlyInsideTheEvent) {
    auto record = Record(UserDataContent::TimeLimitedEvent);
    record->SetPaymentToken("dddddddddddddddddddddddddddddddd");
    repository->TryAddPurchase(record);
    Report(Paid("6", record->PaymentToken()));
    // Gives the recovery ample frames to act in the wrong mode before the check that it did not.
    driver.Step(30);
    EXPECT_TRUE(backend.calls.empty()) << "the main game does not complete an event purchase";
    mode = UserDataContent::TimeLimitedEvent;
    driver.Step(2);
    ASSERT_EQ(backend.calls.size(), 1u);
    Answer(Verified(true));
    EXPECT_EQ(events.Count("fulfil:6"), 1);
}

// Here the pay page's own callback never runs. A report with the token of the open payment takes
// its place, and the normal path of verification and grant follows.
TEST_F(PurchaseManagerTest, AReportOfTheOpenPaymentCompletesThePurchase) {
    auto record = Record();
    auto task = Buy(record);
    // Another order's report while the page is open goes to the recovery.
    Report(Paid("300", "eeeeeeeeeeeeeeeeeeeeeeeeeeeeeeee"));
    EXPECT_FALSE(task.IsCompleted());
    Report(Paid("301", record->PaymentToken()));
    // One call for two reports: order 300 had no record and so was not verified.
    ASSERT_EQ(backend.calls.size(), 1u);
    EXPECT_EQ(backend.calls[0].transactionId, "301");
    Answer(Verified(true));
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(events.Count("fulfil:301"), 1);
}

// With a deferred outcome the task ends well while the bonus, the removal and the consume all wait
// for the callback given to the fulfilment.
TEST_F(PurchaseManagerTest, ADeferredGrantKeepsRecordAndProductUntilItRuns) {
    fulfillment->outcome = IExternalPurchaseFulfillment::Outcome::Deferred;
    auto record = Record();
    auto task = Buy(record);
    Pay("1001");
    Answer(Verified(true));
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(events.Count("bonus:50"), 0);
    EXPECT_EQ(events.Count("consume:1001"), 0);
    EXPECT_EQ(repository->PendingPurchases().size(), 1u);
    // A report meanwhile is of a transaction being handled.
    Report(Paid("1001", record->PaymentToken()));
    // Still the single check from the purchase: the transaction stays in flight until the deferred
    // grant has run, so the report starts nothing.
    EXPECT_EQ(backend.calls.size(), 1u);
    ASSERT_TRUE(fulfillment->later);
    // Cleared so that the list below holds what the deferred grant causes and nothing earlier.
    events.list.clear();
    fulfillment->later();
    driver.Step(3);
    EXPECT_EQ(events.list, (std::vector<std::string>{"bonus:50", "save:0", "consume:1001"}));
}

// Uses the real fulfilments over scripted hooks in place of the fake. The crate waits for
// promosFetched, and the quit falls into that wait.
TEST_F(PurchaseManagerTest, APromoDeferredPastAQuitIsGrantedOnceAtTheNextStart) {
    auto hooks = std::make_shared<ExternalFulfillmentHooks>();
    bool fetched = false;
    int crates = 0;
    hooks->promosFetched = [&fetched] { return fetched; };
    // Finds a promo for any id, so the fetch is the one thing that holds the grant back.
    hooks->findPromo = [](const std::string&) {
        return std::optional<ExternalFulfillmentHooks::Promo>(ExternalFulfillmentHooks::Promo{});
    };
    hooks->grantPromoCrate = [&crates](const PromoCrate&) { ++crates; };
    hooks->contentMode = [this] { return mode; };
    Start(GetAllPurchaseFulfillment(hooks));
    auto record = std::make_shared<PromoExternalPendingPurchase>(
        "promo_product", "", "hc_pack_1", "promo", "promo", UserDataContent::Permanent, "mainGame",
        Reward(::RewardType(5), ::CardType::None, UserDataContent::Permanent, std::string("zoltCoins"),
               std::string("ZoltCoins"), 50),
        std::vector<Reward>{});
    auto task = Buy(record);
    Pay("1001");
    Answer(Verified(true));
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(crates, 0);
    EXPECT_EQ(events.Count("bonus:50"), 0);
    EXPECT_EQ(events.Count("consume:1001"), 0);
    EXPECT_EQ(repository->PendingPurchases().size(), 1u);

    // The game quits before the promos have fetched; the next start reports the order again.
    manager->Dispose();
    // The promos arrive after the dispose. The frames that follow would let a surviving wait grant
    // the crate, and the next start would then grant it a second time.
    fetched = true;
    driver.Step(3);
    EXPECT_EQ(crates, 0);
    Start(GetAllPurchaseFulfillment(hooks));
    // The record survived in the shared repository with its token, so the new manager finds it and
    // verifies the order afresh.
    Report(Paid("1001", record->PaymentToken()));
    Answer(Verified(true));
    EXPECT_EQ(crates, 1);
    EXPECT_EQ(events.Count("bonus:50"), 1);
    EXPECT_EQ(events.Count("consume:1001"), 1);
    EXPECT_TRUE(repository->PendingPurchases().empty());
}

// Disposing with the page still open cancels the purchase on its own; the client never answers. No
// dialog may appear, and the waiting flag must be down even on a disposed manager.
TEST_F(PurchaseManagerTest, ADisposedManagerEndsItsFlowsQuietly) {
    auto task = Buy(Record());
    manager->Dispose();
    driver.Step(3);
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_TRUE(errorDialogs.empty());
    EXPECT_FALSE(manager->IsWaitingPurchase());
}

}  // namespace

}  // namespace purchase_manager_test
