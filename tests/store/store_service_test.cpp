// The store service end to end: the app store stand-in (its ledger, its signed
// receipts), the receipt check on the game's own server, a fulfilment handler
// that grants a pack, and the saves. A purchase is granted exactly once, the
// store is told only once the save holding the grant is written, and a
// restart at any of those moments neither loses nor repeats it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "apps/backend/ClientFixture.h"
#include "apps/backend/Receipts.h"
#include "boot/StoreReceiptRoutes.h"
#include "data/records/PurchaseConfigurationData.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "player/records/PendingPurchaseRepository.h"
#include "sdk/store/LocalAppStore.h"
#include "sdk/store/PurchaseSheet.h"
#include "store/StoreService.h"
#include "store/VerifyReceiptService.h"

namespace store_service_test {

namespace {

using Sdk::Store::LocalAppStore;
using Sdk::Store::PurchaseOutcome;
using Sdk::Store::ScriptedPurchaseSheet;
using Sdk::Store::SheetAnswer;
using Status = Features::Store::IPurchaseFulfillmentHandler::FulfillmentStatus;

// Both packs are consumables, so a test may buy the same one again. The ids must match those the
// fixture adds to the configuration. "zoltcoins_pack_9" is absent on purpose, for the unknown
// product case.
constexpr const char* kCatalogue = R"({"products": [
    {"id": "zoltcoins_pack_1", "kind": "consumable", "price": "4.99", "currency": "USD", "title": "Pouch of ZoltCoins"},
    {"id": "zoltcoins_pack_2", "kind": "consumable", "price": "9.99", "currency": "USD", "title": "Chest of ZoltCoins"}
]})";

// What the device's save holds: the balance and the pending records, as the
// last save that reached the device left them.
struct SavedGame {
    double balance = 0;
    struct Record {
        std::string transactionId, referenceId, productId, productType;
        // The record's TransactionState as a plain number; StartService casts it back.
        int32_t state = 0;
    };
    std::vector<Record> records;
};

// Grants the packs it sells: 100 ZoltCoins a purchase of "ZoltCoins".
class PackHandler final : public Features::Store::IPurchaseFulfillmentHandler {
public:
    // Keeps a reference to the fixture's live balance, so a grant shows there at once but reaches
    // the saved game only through Save.
    explicit PackHandler(double& balance) : _balance(balance) {}
    Status TryFulfillPurchase(std::shared_ptr<IVerifiableProduct> product, VerifyReceiptResponseData,
                              bool isPurchaseRecovery, PurchaseFulfilledDelegate fulfilled) override {
        // A product of another type is turned away before anything is counted or granted.
        if (product->gameProductType() != "ZoltCoins")
            return Status::IncompatibleType;
        recoveries.push_back(isPurchaseRecovery);
        references.push_back(product->referenceId());
        // The balance moves before the fulfilled callback runs, so a save started from inside that
        // callback already holds the grant.
        _balance += 100;
        ++grants;
        if (fulfilled)
            fulfilled(product);
        return Status::Success;
    }
    // The count belongs to this handler, and StartService makes a new one. After a restart it
    // starts from 0, so a test reads it as the grants since that start, not as a total.
    int grants = 0;
    std::vector<bool> recoveries;
    std::vector<std::string> references;

private:
    double& _balance;
};

// Runs the service against a real test server and a local app store in a temporary folder. Three
// kinds of state matter: the live game (balance, repository), the saved game, and the store's own
// files. A kill loses the first and keeps the other two, and most tests here are about the moments
// when they disagree.
class StoreServiceTest : public BackendServerTesting::ClientAgainstServerTest {
protected:
    StoreServiceTest() : folder_(Engine::Testing::MakeTempFolder("store-service-")) {
        { std::ofstream(folder_ + "/catalogue.json") << kCatalogue; }
        // The store makes its key pair on first use; the server checks with the public half.
        MakeStore();
        // The key file exists by now because the store was made first; reading it any earlier
        // would find nothing.
        std::ifstream in(appStore->publicKeyPath());
        std::stringstream pem;
        pem << in.rdbuf();
        std::string problem;
        auto key = Backend::Receipts::StoreKey::FromPem(pem.str(), problem);
        EXPECT_TRUE(key != nullptr) << problem;
        // The server must restart after this to run with the store's public key, without which it
        // couldn't check the receipts the store signs.
        Configure([key](Backend::ServerOptions& options) { options.storeKey = key; });
        Restart();
        // The device's first load opens a session, and its key has to be in place before the
        // client that uses it is made. A reply without a key leaves an empty string, not an
        // exception.
        store->SetSessionKey(Load(Device()).value("sessionKey", ""));
        client = Client();
        // The reference name and the product id are the same, so a test can use one string for
        // both the configuration and the store.
        for (const char* id : {"zoltcoins_pack_1", "zoltcoins_pack_2"}) {
            auto product = std::make_shared<StorePurchaseData>();
            product->_productReferenceName = id;
            product->_productId = id;
            configuration.AddProductToArray(product);
        }
        StartService();
    }
    // The service goes first, since it holds bare pointers to the store and the verifier. The
    // folder goes last, once the service has stopped using the store; the error code keeps a
    // failed delete from throwing out of a destructor.
    ~StoreServiceTest() override {
        StopService();
        client.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    // Opens the store on the same folder and key file each time, so open purchases outlast a
    // restart as they would at a real store. The old store is released before the new one opens
    // those files. The sheet is new, so scripted answers and a hold are gone after a kill.
    void MakeStore() {
        appStore.reset();
        sheet = std::make_shared<ScriptedPurchaseSheet>();
        appStore = std::make_unique<LocalAppStore>(Sdk::Store::LocalAppStoreOptions{
            folder_ + "/catalogue.json", folder_ + "/store", folder_ + "/store-key.pem", sheet});
        ASSERT_EQ(appStore->problem(), "");
    }

    // The game as it starts from the saved game: the balance and records the device holds.
    void StartService() {
        // The live balance falls back to the saved one, which is how a grant that wasn't saved
        // gets lost.
        balance = saved.balance;
        repository = std::make_shared<PendingPurchaseRepository>();
        for (const auto& r : saved.records) {
            repository->AddPurchase(r.transactionId, r.referenceId, r.productId, r.productType, "",
                                    std::nullopt, "[]", Engine::DateTime::UtcNow());
            // AddPurchase takes no state, so it is set on the record just added, the last in the
            // list.
            repository->PendingPurchases().back()->SetTransactionState(
                static_cast<PendingPurchaseData::TransactionState>(r.state));
        }
        handler = std::make_unique<PackHandler>(balance);
        verifier = std::make_unique<VerifyReceiptService>(routes, [] { return 1; });
        node = Engine::Node::Create("Store");
        service = node->AddComponent<StoreService>();
        StoreService::Dependencies deps;
        // The service gets plain pointers here; the fixture owns the objects and must keep them
        // until the service is gone.
        deps.appStore = appStore.get();
        deps.verifier = verifier.get();
        deps.purchaseConfiguration = [this] { return &configuration; };
        deps.pendingPurchases = [this] { return repository; };
        // Two ways to answer a save. Normally it writes and reports success before returning.
        // While holdSaves is set it writes nothing and keeps the callback, so the service goes on
        // waiting as if the save were still on its way.
        deps.saveAll = [this](std::function<void(bool)> done) {
            if (holdSaves) {
                heldSaves.push_back(std::move(done));
                return;
            }
            Save();
            done(true);
        };
        deps.showErrorDialog = [this](const std::string& type) { errorDialogs.push_back(type); };
        // Opening adds one and closing takes one away, so 0 means each busy dialog opened has been
        // closed, and a negative count would mean one closed too often.
        deps.openBusyDialog = [this] { ++busyDialogs; };
        deps.closeBusyDialog = [this] { --busyDialogs; };
        // Dependencies and handlers go in before Initialize, because purchases left open at the
        // store may be handed over as soon as it starts.
        service->SetDependencies(std::move(deps));
        service->SetFulfillmentHandlers({handler.get()});
        service->Initialize();
        // Initialization takes some frames to finish; a purchase made earlier would be refused.
        ASSERT_TRUE(StepUntil([&] { return service->initialized(); }));
    }
    // Can be called again without harm, since the node is null after the first time. A frame runs
    // after Destroy so the service is finished before the verifier it points to is released.
    void StopService() {
        if (node != nullptr) {
            Engine::Node::Destroy(node);
            driver->Step();
        }
        node = nullptr;
        service = nullptr;
        verifier.reset();
    }
    // What a save that reaches the device writes.
    void Save() {
        // Balance and records are copied together, so the saved game is one moment of the live
        // one: a record marked granted is saved along with its grant.
        saved.balance = balance;
        saved.records.clear();
        for (const auto& r : repository->PendingPurchases())
            saved.records.push_back(
                {r->TransactionId(), r->ReferenceId(), r->ProductId(), r->ProductType(), r->State()});
    }
    // A kill: what was not saved is gone; the game and its store start again.
    void KillAndRestart() {
        // The held callbacks are dropped, not called, so no save is reported as done to a service
        // that has gone. The saved game, the store's folder, the preferences and the server all
        // carry over.
        StopService();
        heldSaves.clear();
        holdSaves = false;
        MakeStore();
        StartService();
    }

    struct Outcome {
        bool completed = false;
        std::optional<PurchaseError> error;
    };
    // Starts a purchase and returns at once with an outcome that fills in later. The callbacks
    // share ownership of it, so they can still run after the test has let go of its copy. A
    // product missing from the configuration goes in as a null product with its id still given.
    std::shared_ptr<Outcome> Buy(const std::string& productId, const std::string& referenceId = "pack") {
        auto outcome = std::make_shared<Outcome>();
        auto product = configuration.GetStoreProductByID(productId);
        std::shared_ptr<const IProduct> asked = product != nullptr ? AsProduct(productId) : nullptr;
        service->PurchaseProduct(
            PurchaseRequest(asked, referenceId, productId, "", StorePurchaseData::PurchaseType::ZoltCoins),
            PurchaseArgs(
                100, "1",
                [outcome](const std::string&, std::shared_ptr<PlatformProduct>, bool) {
                    outcome->completed = true;
                },
                [outcome](std::shared_ptr<PlatformProduct>, const PurchaseError& error) {
                    outcome->error = error;
                },
                "StoreScreen"),
            "");
        return outcome;
    }
    static std::shared_ptr<const IProduct> AsProduct(const std::string& id) {
        struct Asked final : IProduct {
            std::string id;
            StoreProductKind IAPProductType() const override { return StoreProductKind::Consumable; }
            std::string productId() const override { return id; }
            std::string legacyProductId() const override { return ""; }
        };
        auto asked = std::make_shared<Asked>();
        asked->id = id;
        return asked;
    }
    // The completion callback can come before the store has been told, so tests wait for this as
    // well: no purchase running and no store answer still queued.
    bool Settled() { return !service->purchasing() && appStore->queuedAnswers() == 0; }

    std::string folder_;
    std::shared_ptr<ScriptedPurchaseSheet> sheet;
    std::unique_ptr<LocalAppStore> appStore;
    std::unique_ptr<BackendClient> client;
    // Asks for the client at each call, because none exists yet when this member is built; the
    // constructor makes it later.
    BackendReceiptRoutes routes{[this] { return client.get(); }};
    std::unique_ptr<VerifyReceiptService> verifier;
    PurchaseConfigurationData configuration;
    std::shared_ptr<PendingPurchaseRepository> repository;
    std::unique_ptr<PackHandler> handler;
    Engine::Node* node = nullptr;
    StoreService* service = nullptr;
    double balance = 0;
    SavedGame saved;
    bool holdSaves = false;
    std::vector<std::function<void(bool)>> heldSaves;
    std::vector<std::string> errorDialogs;
    int busyDialogs = 0;
};

TEST_F(StoreServiceTest, APackBoughtIsGrantedOnceAndTheStoreToldAfterTheSave) {
    auto outcome = Buy("zoltcoins_pack_1");
    EXPECT_EQ(busyDialogs, 1);
    // Waiting for completion alone could check the ledger before the purchase was confirmed there.
    ASSERT_TRUE(StepUntil([&] { return outcome->completed && Settled(); }));
    EXPECT_FALSE(outcome->error.has_value());
    EXPECT_EQ(balance, 100);
    EXPECT_EQ(handler->grants, 1);
    // False marks a purchase the player has just made, as opposed to one recovered later.
    EXPECT_EQ(handler->recoveries, std::vector<bool>{false});
    EXPECT_TRUE(appStore->ledger().open.empty()) << "the store still holds the purchase open";
    EXPECT_TRUE(repository->PendingPurchases().empty());
    EXPECT_EQ(saved.balance, 100);
    EXPECT_EQ(busyDialogs, 0);
    // The next start hands nothing over and grants nothing.
    KillAndRestart();
    // Gives the restarted game time to receive a purchase by mistake; checking straight after the
    // start could miss one.
    Run(2);
    EXPECT_EQ(balance, 100);
    EXPECT_EQ(handler->grants, 0);
}

// The worst moment for a kill: the grant was made in memory, but nothing reached the device. The
// open purchase at the store is what saves it.
TEST_F(StoreServiceTest, AKillBeforeAnythingIsSavedGrantsThePurchaseOnceAtTheNextStart) {
    holdSaves = true;
    auto outcome = Buy("zoltcoins_pack_1");
    ASSERT_TRUE(StepUntil([&] { return handler->grants == 1; }));
    // Runs on after the grant, so that a confirmation sent too early would have time to show up in
    // the ledger.
    Run(1);
    EXPECT_EQ(appStore->ledger().open.size(), 1u);
    // Killed: the device holds neither the record nor the grant; the store hands the purchase over again,
    // and the preferences written before the store was asked still say what it was for.
    KillAndRestart();
    // This is a new handler, so its count of 1 is a second call, but the balance started again
    // from the saved 0. The result is 0 + 100 = 100, not 200.
    ASSERT_TRUE(
        StepUntil([&] { return handler->grants == 1 && appStore->ledger().open.empty() && Settled(); }));
    EXPECT_EQ(balance, 100);
    EXPECT_EQ(saved.balance, 100);
    EXPECT_TRUE(repository->PendingPurchases().empty());
}

// The opposite moment: the grant is saved, but the store hasn't heard. The restart must see from
// the record's state that the goods were given, and then just confirm.
TEST_F(StoreServiceTest, WithTheSaveHeldTheStoreHearsNothingAndARestartConfirmsWithoutASecondGrant) {
    holdSaves = true;
    auto outcome = Buy("zoltcoins_pack_1");
    ASSERT_TRUE(StepUntil([&] { return handler->grants == 1 && !heldSaves.empty(); }));
    Run(1);
    EXPECT_EQ(appStore->ledger().open.size(), 1u) << "confirmed before the grant was saved";
    // The held saves reach the device now (the grant and its record marked granted), then the game is killed
    // before the store was told.
    holdSaves = false;
    // Writes the save by hand and drops the callbacks without calling them. The device holds the
    // grant, yet the service was never told so and has no reason to confirm.
    Save();
    heldSaves.clear();
    ASSERT_EQ(saved.records.size(), 1u);
    EXPECT_EQ(saved.records[0].state, int32_t(PendingPurchaseData::TransactionState::FULFILLED));
    KillAndRestart();
    // The ledger empties while the new handler's count stays at 0: the purchase was confirmed on
    // the strength of its saved record.
    ASSERT_TRUE(StepUntil([&] { return appStore->ledger().open.empty(); }));
    Run(1);
    EXPECT_EQ(handler->grants, 0) << "granted again after a restart";
    EXPECT_EQ(balance, 100);
    EXPECT_TRUE(repository->PendingPurchases().empty());
}

TEST_F(StoreServiceTest, ARefundClosesThePurchaseWithoutAGrantAndDropsItsRecord) {
    // Verified and granted on the server's side, but killed before the grant's save.
    holdSaves = true;
    auto outcome = Buy("zoltcoins_pack_2");
    ASSERT_TRUE(StepUntil([&] { return handler->grants == 1; }));
    Run(1);
    ASSERT_EQ(appStore->ledger().open.size(), 1u);
    // Copied, because the ledger's entry goes away when the purchase closes.
    const std::string orderId = appStore->ledger().open[0].orderId;
    // The record alone reached the device (the grant did not), then the order is refunded.
    holdSaves = false;
    const double granted = balance;
    // Sets the balance to 0 for the length of one save, so the saved game holds the record without
    // its 100, then puts the live value back.
    balance = 0;
    Save();
    balance = granted;
    ASSERT_EQ(saved.records.size(), 1u);
    // The refund must be known to the server before the restart, since the check made after it is
    // what has to turn the purchase down.
    ASSERT_EQ(Admin("refund", {{"transactionId", orderId}})["ok"], true);
    KillAndRestart();
    ASSERT_TRUE(StepUntil([&] { return appStore->ledger().open.empty() && Settled(); }));
    EXPECT_EQ(handler->grants, 0) << "a refunded purchase was granted";
    EXPECT_EQ(balance, 0);
    EXPECT_TRUE(repository->PendingPurchases().empty()) << "the refunded purchase's record stayed";
    // Dropping the record must itself be saved, or it would come back at the following start.
    EXPECT_TRUE(saved.records.empty());
}

TEST_F(StoreServiceTest, ACancelLeavesNothingToLabelTheNextPurchase) {
    // The scripted answer serves one ask. The second purchase below has no script and goes
    // through.
    sheet->ScriptAnswer(SheetAnswer::Cancel);
    auto cancelled = Buy("zoltcoins_pack_1", "pack-one");
    ASSERT_TRUE(StepUntil([&] { return cancelled->error.has_value(); }));
    EXPECT_EQ(cancelled->error->type, PurchaseError::Type::UserCancelled);
    EXPECT_TRUE(errorDialogs.empty()) << "a cancel opens no dialog";
    // Both preferences are written before the store is asked and describe the purchase under way.
    // Left behind after a cancel, they would describe whichever purchase came next.
    EXPECT_EQ(Engine::Prefs::GetString(StoreService::IN_PROCESS_PENDING_REFERENCE_ID), "");
    EXPECT_EQ(Engine::Prefs::GetString(StoreService::IN_PROCESS_ORIGINAL_PRODUCT_ID), "");
    EXPECT_EQ(busyDialogs, 0);
    auto bought = Buy("zoltcoins_pack_2", "pack-two");
    ASSERT_TRUE(StepUntil([&] { return bought->completed && Settled(); }));
    EXPECT_EQ(balance, 100);
}

// Two purchases overlap: B is recovered while A waits at the sheet. The recovery must run its
// whole course without ending A, closing A's busy dialog or calling A's callbacks.
TEST_F(StoreServiceTest, ARecoveryNeverTouchesThePurchaseUnderWay) {
    // B: paid, its verification lost on the way: it stays open at the store, with its record.
    Admin("fault", {{"kind", "drop"}, {"route", "verifyReceipt"}, {"count", 100}});
    // The fault covers 100 requests, so repeated attempts are dropped as well until the faults are
    // cleared.
    auto b = Buy("zoltcoins_pack_2", "pack-two");
    ASSERT_TRUE(StepUntil([&] { return b->error.has_value(); }));
    EXPECT_EQ(b->error->type, PurchaseError::Type::ConnectionError);
    Admin("clearFaults", nlohmann::json::object());
    ASSERT_EQ(appStore->ledger().open.size(), 1u);
    EXPECT_FALSE(service->IsVerifying("zoltcoins_pack_2"))
        << "a failed verification keeps guarding the product";

    // A: under way, the sheet up; meanwhile the store hands B over again.
    sheet->Hold(true);
    // With the sheet held, A stays unanswered for as long as the test needs, which keeps it under
    // way during the recovery.
    auto a = Buy("zoltcoins_pack_1", "pack-one");
    ASSERT_TRUE(StepUntil([&] { return sheet->openAsks() == 1; }));
    service->RestorePurchases({});
    ASSERT_TRUE(StepUntil([&] { return handler->grants == 1 && appStore->ledger().open.empty(); }));
    EXPECT_EQ(handler->recoveries, std::vector<bool>{true});
    EXPECT_TRUE(service->purchasing()) << "the recovery ended the purchase under way";
    // The one dialog still open is A's; B's own was closed when its verification failed.
    EXPECT_EQ(busyDialogs, 1);
    EXPECT_FALSE(a->completed);
    EXPECT_FALSE(a->error.has_value());

    sheet->Hold(false);
    ASSERT_TRUE(StepUntil([&] { return a->completed && Settled(); }));
    // The recovery of B came first, then A as a live purchase. Each grants 100, which gives the
    // 200 below.
    EXPECT_EQ(handler->recoveries, (std::vector<bool>{true, false}));
    EXPECT_EQ(balance, 200);
    EXPECT_EQ(busyDialogs, 0);
}

TEST_F(StoreServiceTest, ACancelledRequestNeverLabelsAPurchaseHandedOverLater) {
    Admin("fault", {{"kind", "drop"}, {"route", "verifyReceipt"}, {"count", 100}});
    auto b = Buy("zoltcoins_pack_2", "pack-two");
    ASSERT_TRUE(StepUntil([&] { return b->error.has_value(); }));
    Admin("clearFaults", nlohmann::json::object());
    sheet->ScriptAnswer(SheetAnswer::Cancel);
    auto a = Buy("zoltcoins_pack_1", "pack-one");
    // A is the last request made before the kill. A service that labelled purchases by its latest
    // request would call B "pack-one".
    ASSERT_TRUE(StepUntil([&] { return a->error.has_value(); }));
    // After a restart the store hands B over: it is B, with B's own request, never A's.
    KillAndRestart();
    ASSERT_TRUE(
        StepUntil([&] { return handler->grants == 1 && appStore->ledger().open.empty() && Settled(); }));
    EXPECT_EQ(handler->references, std::vector<std::string>{"pack-two"});
    EXPECT_EQ(handler->recoveries, std::vector<bool>{true});
}

TEST_F(StoreServiceTest, ALeftoverRecordOfTheSameProductNeverRelabelsALivePurchase) {
    // The leftover shares the product but has its own transaction and reference. Matching records
    // by product id alone would give the new purchase the label "promo-x".
    saved.records.push_back({"LAS.old.1", "promo-x", "zoltcoins_pack_1", "ZoltCoins", 0});
    KillAndRestart();
    auto bought = Buy("zoltcoins_pack_1", "promo-y");
    ASSERT_TRUE(StepUntil([&] { return bought->completed && Settled(); }));
    EXPECT_EQ(handler->references, std::vector<std::string>{"promo-y"});
    // The live purchase's own record is gone after it settled, which leaves the old one as it was.
    ASSERT_EQ(repository->PendingPurchases().size(), 1u);
    EXPECT_EQ(repository->PendingPurchases()[0]->ReferenceId(), "promo-x")
        << "the leftover record was touched";
}

TEST_F(StoreServiceTest, GuardRefusalsReachOnlyTheCallerRefused) {
    auto first = Buy("zoltcoins_pack_1");
    // Refused inside the call itself: the error is checked without running a frame. The first
    // purchase is still in progress, and that is the sole reason for the refusal.
    auto second = Buy("zoltcoins_pack_2");
    ASSERT_TRUE(second->error.has_value());
    EXPECT_EQ(second->error->type, PurchaseError::Type::ExistingPurchasePending);
    EXPECT_TRUE(service->isPurchaseProcessing) << "the running purchase is still under way";
    EXPECT_TRUE(errorDialogs.empty());
    // The id is in neither the configuration nor the catalogue, and another purchase is running,
    // so either guard may refuse it; the test asks for an error without naming its type.
    auto unknown = Buy("zoltcoins_pack_9");
    ASSERT_TRUE(unknown->error.has_value());
    ASSERT_TRUE(StepUntil([&] { return first->completed && Settled(); }));
    EXPECT_FALSE(first->error.has_value()) << "the first caller heard of another's refusal";
    EXPECT_EQ(balance, 100);
}

TEST_F(StoreServiceTest, APurchaseBeforeTheStoreIsUpIsRefusedToItsCaller) {
    StopService();
    node = Engine::Node::Create("Store");
    // The service is neither given its dependencies nor initialized, so the purchase must be
    // refused before any of them is used.
    service = node->AddComponent<StoreService>();
    auto outcome = Buy("zoltcoins_pack_1");
    ASSERT_TRUE(outcome->error.has_value());
    EXPECT_EQ(outcome->error->type, PurchaseError::Type::PurchasingUnavailable);
    // A refused request must not leave the flag set, or later purchases would be turned away as if
    // one were still running.
    EXPECT_FALSE(service->isPurchaseProcessing);
}

}  // namespace

}  // namespace store_service_test
