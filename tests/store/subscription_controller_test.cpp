/*
 * Runs the subscription controller against a fake store and a real player record, from the tap on
 * the map to the repeater the player ends up holding. A tap event makes the controller either ask
 * for a dialog or report a connection error; a completed purchase or an update of store data goes
 * through the product into the permanent progress record. The tests must call Start first, which
 * initialises the controller and steps frames until its products are ready. Events and record
 * sources are global, so the fixture clears them after each test.
 */
#include <gtest/gtest.h>

#include <chrono>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/records/PurchaseConfigurationData.h"
#include "data/records/StoreConfigurationData.h"
#include "data/records/SubscriptionData.h"
#include "economy/records/RepeaterData.h"
#include "economy/repeaters/Repeater.h"
#include "economy/repeaters/RepeaterUtilities.h"
#include "engine/Clock.h"
#include "engine/SystemExceptions.h"
#include "engine/testing/LogCapture.h"
#include "player/records/PlayerRecordSources.h"
#include "player/records/SubscriptionSavedData.h"
#include "player/records/User.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"
#include "store/ports/SubscriptionEvents.h"
#include "store/records/PurchaseArgs.h"
#include "store/subscriptions/SubscriptionController.h"
#include "store/subscriptions/SubscriptionPurchaseManager.h"
#include "store/subscriptions/UnlockableSubscriptionProducts.h"
#include "support/FakePlatformProduct.h"
#include "support/FakeStorePurchasing.h"
#include "support/LoadedReference.h"
#include "tests/economy/RepeaterFixture.h"

namespace subscription_controller_test {

namespace {

using Moorfield::Subscriptions::Scripts::IUnlockableProduct;
using Moorfield::Subscriptions::Scripts::ProductContext;
using Moorfield::Subscriptions::Scripts::RepeaterUnlockableSubscriptionProduct;
using Moorfield::Subscriptions::Scripts::SubscriptionDialogStructure;
using Moorfield::Subscriptions::Scripts::Services::RepeaterConfigurations;
using Moorfield::Subscriptions::Scripts::Services::SubscriptionController;
using Moorfield::Subscriptions::Scripts::Services::Event::SubscriptionEvents;
using Moorfield::Subscriptions::Scripts::Services::StoreService::SubscriptionProductData;
namespace Refs = Moorfield::Services::AssetManagement;

// Shared by the definition, the fake store product and the receipt; the controller finds its
// product under the same id.
constexpr const char* kProductId = "subscription_repeater_weekly";

// The controller over the shipped shape of the feature: one subscription
// configured, its product definition in the purchase configuration, a store
// that sells it, and a real player record.
class SubscriptionControllerTest : public Testing::RepeaterFixture {
protected:
    // The base fixture is set up first because MakeData, the frame driver and the player used
    // below come from it.
    void SetUp() override {
        RepeaterFixture::SetUp();
        repeaterData = MakeData(3600, {1.0f}, "Data/Characters/Magpie.asset");
        UserData::SetCurrentSource([this] { return userData; });
        // Whatever content mode is asked for, the answer is the permanent record, so Held() looks
        // at the same place the unlock writes to.
        PlayerRecordSources::Edit().progress = [this](UserDataContent) { return permanent; };
        // Any character path counts as existing, so the repeater's path needs no asset behind it.
        PlayerRecordSources::Edit().dataExists = [](UpgradeableType, const std::string&) { return true; };

        definition->_productId = kProductId;
        definition->_productReferenceName = kProductId;
        definition->_productType = StoreProductKind::Subscription;
        design->name = "MagpieSubscription";
        design->abstractCharacterDataForUnlocking =
            Testing::LoadedReference<Refs::AssetReferenceAbstractCharacterData, AbstractCharacterData>(
                repeaterData);
        design->relatedStorePurchaseData =
            Testing::LoadedReference<Refs::AssetReferenceStorePurchaseData, StorePurchaseData>(definition);
        // The definition is reachable in two ways, through the subscription's reference and
        // through the purchase configuration, and both must give this same object.
        purchaseConfiguration.AddProductToArray(definition);

        storeProduct->id = kProductId;
        storeProduct->storeId = kProductId;
        storeProduct->kind = StoreProductKind::Subscription;
        // The same order id appears in Receipt and is expected later as the purchase manager's
        // initial order id, so the three have to change together.
        storeProduct->transaction = "GPA.1234";
        store.Add(kProductId, storeProduct);

        context->user = [this] { return userData; };
        context->content = [this]() -> ContentMode* { return &player; };
        context->hideMapSlot = [this](const RepeaterData&) { hiddenSlots++; };

        // The dependencies read the fixture's fields on each call, so a test can go offline in the
        // middle by setting connected. They are handed over before Start runs Initialize.
        SubscriptionController::Dependencies deps;
        deps.dataLoaded = [] { return true; };
        deps.storeService = [this]() -> StorePurchasing* { return &store; };
        deps.subscriptions = [this] { return std::vector<std::shared_ptr<SubscriptionData>>{design}; };
        deps.purchaseConfiguration = [this]() -> const PurchaseConfigurationData* {
            return &purchaseConfiguration;
        };
        deps.isConnected = [this] { return connected; };
        deps.showPurchaseError = [this](const PurchaseError& error) { errors.push_back(error.message); };
        // Context and controller share this object, so the user, content and map slot callbacks
        // set above also serve the products.
        deps.products = context;
        node = Engine::Node::Create("Services");
        controller = node->AddComponent<SubscriptionController>();
        controller->SetDependencies(std::move(deps));
        // These listeners take the place of the dialogs: each request adds a word to dialogs, so a
        // test can see which dialog was asked for and in what order.
        listeners.push_back(SubscriptionEvents::storeRepeaterPurchaseDialogRequest.Subscribe(
            [this](const auto&, const auto&) { dialogs.push_back("purchase"); }));
        listeners.push_back(SubscriptionEvents::mapRepeaterActiveInfoDialogRequest.Subscribe(
            [this](const auto&, const auto&) { dialogs.push_back("info"); }));
    }
    // Undoes SetUp from the outside in. Listeners and the controller's node go first, with a frame
    // for the removal, then the global events and sources that capture this fixture, and the base
    // fixture last.
    void TearDown() override {
        listeners.clear();
        Engine::Node::Destroy(node);
        driver.Step();
        SubscriptionEvents::CleanUp();
        PlayerRecordSources::Edit().progress = nullptr;
        PlayerRecordSources::Edit().dataExists = nullptr;
        UserData::SetCurrentSource(nullptr);
        RepeaterFixture::TearDown();
    }
    // The controller counts as initialised straight away, while its products become ready some
    // frames later, so at most five frames are given for that. One more frame lets work begun on
    // becoming ready finish. A failed ASSERT here leaves this helper but not the calling test.
    void Start() {
        controller->Initialize();
        EXPECT_TRUE(controller->isInitialized()) << "the game's start does not wait for the store";
        for (int i = 0; i < 5 && !controller->ready(); ++i)
            driver.Step();
        ASSERT_TRUE(controller->ready());
        driver.Step();
    }
    // Null when the id is unknown or the product is of another kind. The raw pointer relies on the
    // controller keeping its own share of the product.
    RepeaterUnlockableSubscriptionProduct* Product() const {
        return dynamic_cast<RepeaterUnlockableSubscriptionProduct*>(
            controller->GetUnlockableProductByID(kProductId).get());
    }
    // Null means the player does not hold the repeater, which is how the tests tell locked from
    // unlocked.
    std::shared_ptr<Repeater> Held() const {
        return userData->GetUpgradeableFromData<Repeater>(UpgradeableType::Repeater, repeaterData.get(),
                                                          permanent.get());
    }
    // A subscription receipt in the store's form whose period ends `endsInSeconds` from now.
    std::string Receipt(int64_t endsInSeconds) const {
        // Milliseconds since the epoch, read from the engine's clock so that the receipt and the
        // game agree on the present.
        const int64_t now =
            std::chrono::duration_cast<std::chrono::milliseconds>(Engine::Clock::UtcNow().time_since_epoch())
                .count();
        // Times are in milliseconds and periods in seconds. Receipt(86400) ends 86400 * 1000 =
        // 86,400,000 ms from now, one day ahead, and was bought one second ago. The period of
        // 604800 s is seven days and the trial of 259200 s three.
        const Engine::Json inner{{"productType", "subscription"},
                                 {"productId", kProductId},
                                 {"orderId", "GPA.1234"},
                                 {"purchaseTime", now - 1000},
                                 {"expiryTime", now + endsInSeconds * 1000},
                                 {"cancelTime", 0},
                                 {"periodSeconds", 604800},
                                 {"freeTrialSeconds", 259200},
                                 {"autoRenewing", true},
                                 {"freeTrial", true},
                                 {"renewals", 0}};
        // The receipt is nested text: the inner object is written as a string inside the payload,
        // and the payload as a string inside the outer object. The signature's 86 letters and two
        // padding signs make 88 characters, the length base64 gives 64 bytes.
        const Engine::Json payload{{"json", Engine::WriteJson(inner)},
                                   {"signature", std::string(86, 'A') + "=="}};
        return Engine::WriteJson(Engine::Json{{"Store", "LocalAppStore"},
                                              {"TransactionID", "GPA.1234"},
                                              {"Payload", Engine::WriteJson(payload)}});
    }
    // The store's word that the subscription is active, with 86,400,000 ms or 24 hours left. Tests
    // pass std::nullopt in its place for a product without subscription info.
    static Sdk::Store::SubscriptionInfo Running() {
        Sdk::Store::SubscriptionInfo info;
        info.productId = kProductId;
        info.isSubscribed = true;
        info.remainingMs = 86'400'000;
        return info;
    }

    std::shared_ptr<User> user = std::make_shared<User>();
    // Built from user, so it must stay declared after it.
    std::shared_ptr<UserData> userData = std::make_shared<UserData>(user);
    std::shared_ptr<UserProgressData> permanent = std::make_shared<UserProgressData>();
    std::shared_ptr<RepeaterData> repeaterData;
    std::shared_ptr<StorePurchaseData> definition = std::make_shared<StorePurchaseData>();
    std::shared_ptr<SubscriptionData> design = std::make_shared<SubscriptionData>();
    PurchaseConfigurationData purchaseConfiguration;
    std::shared_ptr<Testing::FakePlatformProduct> storeProduct =
        std::make_shared<Testing::FakePlatformProduct>();
    Testing::FakeStorePurchasing store;
    std::shared_ptr<ProductContext> context = std::make_shared<ProductContext>();
    Engine::Node* node = nullptr;
    SubscriptionController* controller = nullptr;
    bool connected = true;
    int hiddenSlots = 0;
    std::vector<std::string> errors;
    std::vector<std::string> dialogs;
    std::vector<Engine::Subscription> listeners;
    Engine::Testing::LogCapture logs;
};

}  // namespace

// A purchase dialog needs three things at once: backend values, a connection and a product that is
// for sale. Missing any one of them gives the connection error instead.
TEST_F(SubscriptionControllerTest, ATapOpensTheDialogOnlyWhenTheSubscriptionCanBeBought) {
    Start();
    ASSERT_NE(Product(), nullptr);
    struct Case {
        const char* name;
        bool available;
        bool online;
        bool backendValues;
        std::string expected;
    };
    // The first row must stay first. All rows share one product, and backend values given to it in
    // a later row are never taken back.
    const Case cases[] = {
        {"no backend values yet", true, true, false, "error"},
        {"offline", true, false, true, "error"},
        {"not for sale", false, true, true, "error"},
        {"all there", true, true, true, "purchase"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        errors.clear();
        storeProduct->available = c.available;
        connected = c.online;
        // Handed over again in each row, after its availability was changed.
        Product()->SetIAPProduct(storeProduct);
        if (c.backendValues)
            Product()->OnConfigReceived(RepeaterConfigurations(1, 14400, 20), true);
        // Goes through the same event the banner and the map raise, so the controller's own
        // subscription to it is tested too.
        SubscriptionEvents::onMapSubscriptionClicked.Invoke(repeaterData,
                                                            SubscriptionDialogStructure::Purchase);
        if (c.expected == "error") {
            EXPECT_TRUE(dialogs.empty());
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors[0], "Could not connect to our servers.\nPlease try again later.");
        } else {
            EXPECT_EQ(dialogs, std::vector<std::string>{c.expected});
        }
    }
    // Runs in the state the last row left, where dialogs already holds "purchase"; the info
    // request must be added after it.
    SubscriptionEvents::onMapSubscriptionClicked.Invoke(repeaterData, SubscriptionDialogStructure::Info);
    EXPECT_EQ(dialogs.back(), "info");
    try {
        // 7 is none of the dialog forms, so the call must throw and name the parameter at fault
        // instead of opening nothing in silence.
        controller->DisplayDialog(repeaterData, controller->GetUnlockableProductByID(kProductId),
                                  static_cast<SubscriptionDialogStructure>(7));
        FAIL() << "no throw";
    } catch (const Engine::ArgumentOutOfRangeException& error) {
        EXPECT_NE(std::string(error.what()).find("dialogStructure"), std::string::npos);
    }
}

TEST_F(SubscriptionControllerTest, APurchaseUnlocksOnceRecordsTheFirstUnlockAndFreesTheStore) {
    Start();
    // Backend values come before Buy, since without them the product does not count as ready for
    // sale.
    Product()->OnConfigReceived(RepeaterConfigurations(1, 14400, 20), true);
    Product()->Buy("Map");
    ASSERT_EQ(store.purchases.size(), 1u);
    EXPECT_EQ(store.purchases[0].request.ProductType, StorePurchaseData::PurchaseType::Subscription);
    EXPECT_EQ(store.purchases[0].itemType, "Subscription");
    EXPECT_EQ(store.purchases[0].args.placePurchasedFrom, "Map");

    int unlockEvents = 0;
    listeners.push_back(SubscriptionEvents::onRepeaterUnlocked.Subscribe([&] { unlockEvents++; }));
    // The receipt must be in place before the completion callback runs, because fulfilment starts
    // from the store product passed to it.
    storeProduct->receiptText = Receipt(86400);
    // The fake store only records the purchase. Calling the stored callback plays the store's
    // answer and starts the fulfilment.
    store.purchases[0].args.onPurchaseComplete(kProductId, storeProduct, false);
    driver.Step();
    // Stops here if nothing was unlocked, since Held() is dereferenced below.
    ASSERT_NE(Held(), nullptr);
    EXPECT_EQ(unlockEvents, 1) << "the purchase's own unlock, with its dialog, comes before the store data's";
    EXPECT_LE(
        RepeaterUtilities::GetRepeaterRemainingTime(*repeaterData, Held().get(), UserDataContent::Permanent)
            .TotalSeconds(),
        0)
        << "the first cycle ever is ready at once";
    EXPECT_EQ(store.rewardedReports, 1) << "the store is told the purchase's reward was shown";
    EXPECT_TRUE(userData->subscriptionSavedData()->TryGetFirstUnlockedDate(kProductId).has_value());
    EXPECT_EQ(controller->PurchaseManager()->InitialSubscriptionOrderID(), "GPA.1234");
    // A second fulfilment of the same product only records the transaction.
    EXPECT_TRUE(controller->PurchaseManager()->TryFulfillPurchase(storeProduct));
    EXPECT_EQ(unlockEvents, 1);
    EXPECT_EQ(permanent->repeaters().size(), 1u);
}

// Store data is applied by a routine on a later frame, so updates that arrive before it runs
// replace one another.
TEST_F(SubscriptionControllerTest, OnlyTheLatestStoreDataIsAppliedAndAKillStopsItForTheRun) {
    Start();
    // The receipt is an empty object, so whether the repeater is unlocked rests on the
    // subscription info passed with each update.
    storeProduct->receiptText = "{}";
    // Two updates before the routine's first frame: only the second lands.
    controller->StartUpdateOfUnlockableProductData({SubscriptionProductData(storeProduct, Running())});
    // Had the first update landed instead, the repeater would be held after the next frame.
    controller->StartUpdateOfUnlockableProductData({SubscriptionProductData(storeProduct, std::nullopt)});
    driver.Step();
    EXPECT_EQ(Held(), nullptr);
    // The same data that was replaced above unlocks the repeater when nothing overtakes it.
    controller->StartUpdateOfUnlockableProductData({SubscriptionProductData(storeProduct, Running())});
    driver.Step();
    ASSERT_NE(Held(), nullptr);

    // Killing the feature hides the map slot of the one configured product, hence a count of one.
    controller->KillFeature();
    EXPECT_TRUE(controller->IsFeatureKilled());
    EXPECT_EQ(hiddenSlots, 1);
    // This update carries no subscription info, yet the repeater unlocked before the kill must
    // stay in the record.
    controller->StartUpdateOfUnlockableProductData({SubscriptionProductData(storeProduct, std::nullopt)});
    driver.Step();
    EXPECT_NE(Held(), nullptr) << "after a kill the store's data changes no product";
}

}  // namespace subscription_controller_test
