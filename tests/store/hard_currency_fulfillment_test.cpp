// The fulfilment of premium-currency packs: which purchases a pack takes,
// how much it grants, the purchase-success dialog and the end of the
// purchase once the player has collected the loot.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/records/CoreConfigurationData.h"
#include "data/records/PurchaseConfigurationData.h"
#include "data/records/StoreConfigurationData.h"
#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/SceneManager.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "rewards/offers/PurchaseSuccessfulDialog.h"
#include "store/HardCurrencyPurchaseFulfillmentHandler.h"
#include "store/StoreCurrencyCards.h"
#include "store/records/VerifiableProduct.h"
#include "support/DataFixtures.h"
#include "support/FakeMapServices.h"
#include "support/FakePlatformProduct.h"
#include "support/FakeScreens.h"
#include "support/FakeStorePurchasing.h"
#include "support/FakeUserDataService.h"
#include "support/ShippedBundles.h"

namespace {

using Status = Features::Store::IPurchaseFulfillmentHandler::FulfillmentStatus;
using Features::Crates::Reward;

// The tests run a real fulfilment handler against fakes of the store, wallet and screens. Bought
// and Reply build the two halves of a purchase, TryFulfillPurchase takes them, and the outcome is
// read from what the fakes recorded: currency calls for the grant, offsets for the amount held
// back, screen requests for the dialog and rewarded reports for the end of the purchase. Nothing
// after the grant happens by itself: a test opens the requested dialog, closes it and lets the
// loot land, in that order.
constexpr double kFulfilNaN = std::numeric_limits<double>::quiet_NaN();

// The three texts are the three ways to reach a product: a card names it by its reference name, a
// purchase by its product id or, failing that, by its legacy id.
Engine::Json FulfilProduct(const char* name, const char* id, const char* legacy) {
    return {{"_productReferenceName", name}, {"_productId", id}, {"_legacyProductId", legacy}};
}
// The test group picks between the two amounts: with 100 and 120, an empty group grants 100 and
// group B grants 120.
Engine::Json FulfilCard(const char* productName, const char* referenceId, int32_t a, int32_t b) {
    return {{"_storeProductName", productName},
            {"_referenceId", referenceId},
            {"_zoltCoinsRewardQuantityA", a},
            {"_zoltCoinsRewardQuantityB", b}};
}

// The count is a double so that a test can pass NaN, a negative number or sums beyond 32 bits,
// such as 2e9 twice.
Reward FulfilHard(double count) {
    return Reward(RewardType::HardCurrency, CardType::None, UserDataContent::Permanent, std::nullopt,
                  std::nullopt, count);
}
// A soft-currency reward, which must never add to the premium amount.
Reward FulfilLiquor(double count) {
    return Reward(RewardType::SoftCurrency, CardType::None, UserDataContent::Permanent, std::nullopt,
                  std::nullopt, count);
}

// Three packs: the first names no configured product and never matches.
class HardCurrencyFulfillmentTest : public ::testing::Test {
protected:
    // The two configuration records list only asset paths, so the bundle that holds those assets
    // is loaded first. The handler comes after both, and its sources point at the finished
    // records.
    void SetUp() override {
        PurchaseSuccessfulDialog::RegisterType();
        CoreConfigurationData::RegisterTypes();
        // A fatal failure here ends the set-up, and gtest then skips the test body, so no test
        // runs on half a store.
        ASSERT_TRUE(bundles.Load(
            {{"store",
              {{"Store/P1.asset", "StorePurchaseData", FulfilProduct("pack_1", "id.1", "old.1").dump()},
               {"Store/P2.asset", "StorePurchaseData", FulfilProduct("pack_2", "id.2", "old.2").dump()},
               {"Store/Lost.asset", "StoreZoltCoinsCardData", FulfilCard("missing", "lost", 1, 1).dump()},
               {"Store/Pack1.asset", "StoreZoltCoinsCardData",
                FulfilCard("pack_1", "ref_1", 100, 120).dump()},
               {"Store/Pack2.asset", "StoreZoltCoinsCardData",
                FulfilCard("pack_2", "ref_2", 550, 600).dump()}}}}));
        purchases =
            std::make_unique<PurchaseConfigurationData>(Testing::MakeRecord<PurchaseConfigurationData>(
                {{"_purchaseProducts", {{{"_path", "Store/P1.asset"}}, {{"_path", "Store/P2.asset"}}}}}));
        // The card without a product stands first, so each successful match has to get past it
        // instead of stopping there.
        storeConfiguration = std::make_unique<StoreConfigurationData>(
            Testing::MakeRecord<StoreConfigurationData>({{"_zoltCoinsCardList",
                                                          {{{"_path", "Store/Lost.asset"}},
                                                           {{"_path", "Store/Pack1.asset"}},
                                                           {{"_path", "Store/Pack2.asset"}}}}}));
        Engine::SceneManager::Register("empty", [] {});
        bundles.driver.LoadScene("empty");
        handler = MakeHandler();
        // The hooks are shared by all dialogs. With the fake in place the loot stays in flight
        // until a test calls LandAll, which makes the time between closing and collecting
        // observable.
        PurchaseSuccessfulDialog::hooks().explosion = &loot;
    }
    // The hooks outlive the fixture and point at its loot member, so they are emptied before that
    // member is destroyed.
    void TearDown() override { PurchaseSuccessfulDialog::hooks() = {}; }

    // The sources capture the fixture and read its members when they are called. A test can
    // therefore swap a record, the group or the screens after the handler is built, but the
    // handler must not outlive the fixture.
    std::unique_ptr<HardCurrencyPurchaseFulfillmentHandler> MakeHandler() {
        HardCurrencyPurchaseFulfillmentHandler::Dependencies dependencies;
        dependencies.store = &store;
        dependencies.wallet = &users;
        // One fake serves as wallet and as offsets, so a grant and the amount held back against it
        // can be compared in one place.
        dependencies.offsets = &users;
        dependencies.screens = [this]() -> ScreenManager* { return withScreens ? &screens : nullptr; };
        // After a reset of the record this gives null, which is how a test takes the configuration
        // away.
        dependencies.storeConfiguration = [this] { return storeConfiguration.get(); };
        dependencies.purchaseConfiguration = [this] { return purchases.get(); };
        dependencies.zoltCoinsTestGroup = [this] { return testGroup; };
        auto made = std::make_unique<HardCurrencyPurchaseFulfillmentHandler>(std::move(dependencies));
        made->Initialize();
        return made;
    }

    // With the default empty rewards the pack's own amount is granted; premium rewards passed here
    // take its place. An empty reference id leaves the match to the product ids.
    std::shared_ptr<IVerifiableProduct> Bought(const std::string& productId, const std::string& referenceId,
                                               std::vector<Reward> rewards = {},
                                               const std::string& type = "ZoltCoins",
                                               StoreProductKind kind = StoreProductKind::Consumable) {
        auto platform = std::make_shared<Testing::FakePlatformProduct>(productId, productId);
        platform->kind = kind;
        return std::make_shared<VerifiableProduct>(PurchaseEventArgs{platform}, referenceId, type, "",
                                                   std::nullopt, std::move(rewards), false);
    }
    // A verified, successful reply. The transaction id matters to the grant, which carries it as
    // its sub-source.
    static VerifyReceiptResponseData Reply(const std::string& transaction = "GPA.7") {
        VerifyReceiptResponseData reply;
        reply.verified = true;
        reply.success = 1;
        reply.transactionID = transaction;
        return reply;
    }
    // What the purchase granted: (item name, amount) of each premium-currency addition.
    std::vector<std::pair<std::string, double>> Granted() const {
        std::vector<std::pair<std::string, double>> out;
        // Calls that spend, or that touch another currency, are passed over, so an empty result
        // means no premium currency was added, not that the wallet was never called.
        for (const auto& call : users.currencyCalls)
            if (call.add && call.currency == UserDataCurrency::ZoltCoins)
                out.emplace_back(call.itemName, call.amount);
        return out;
    }
    // Opens the requested dialog as the screen manager would.
    PurchaseSuccessfulDialog* OpenRequestedDialog() {
        // Exactly one request is expected. None or several give null, so callers assert on the
        // result before using it.
        if (screens.requests.size() != 1)
            return nullptr;
        auto* dialog =
            Engine::Node::Create("PurchaseSuccessfulDialog")->AddComponent<PurchaseSuccessfulDialog>();
        // The callback is copied out because clearing the requests destroys the original. Clearing
        // before the call also keeps any request the callback itself makes.
        const auto ready = screens.requests.front().onReady;
        screens.requests.clear();
        ready(dialog);
        return dialog;
    }

    // Members are destroyed in reverse order, so the loaded assets go after the records and the
    // handler that were set up from them.
    Testing::ShippedBundles bundles;
    std::unique_ptr<PurchaseConfigurationData> purchases;
    std::unique_ptr<StoreConfigurationData> storeConfiguration;
    Testing::FakeStorePurchasing store;
    Testing::FakeUserDataService users;
    Testing::FakeScreenManager screens;
    Testing::FakeLootExplosion loot;
    // Read at each call of the screens source; false makes the handler find no screen manager.
    bool withScreens = true;
    std::string testGroup;
    // Declared last and so destroyed first, while the fakes it holds pointers to still exist.
    std::unique_ptr<HardCurrencyPurchaseFulfillmentHandler> handler;
};

// Two rows show how the passes differ. For "old.2" with "ref_9" no card has the reference, the
// product id is not tried, and the legacy id leads to pack 2. For "id.1" with "ref_9" the legacy
// pass finds nothing, since "id.1" is a current id, and the purchase fails.
TEST_F(HardCurrencyFulfillmentTest, APackTakesItsPurchasesByReferenceIdElseProductIdThenLegacyId) {
    struct Case {
        const char* label;
        std::string productId, referenceId, type;
        StoreProductKind kind;
        Status status;
        const char* pack;  // the pack granted, or none
    } cases[] = {
        {"by product id", "id.2", "", "ZoltCoins", StoreProductKind::Consumable, Status::Success,
         "Store/Pack2.asset"},
        {"a reference id wins over the product id", "id.2", "ref_1", "ZoltCoins",
         StoreProductKind::Consumable, Status::Success, "Store/Pack1.asset"},
        {"an unknown reference id does not fall back to the product id", "id.1", "ref_9", "ZoltCoins",
         StoreProductKind::Consumable, Status::Fail, nullptr},
        {"an unknown reference id still gets the legacy pass", "old.2", "ref_9", "ZoltCoins",
         StoreProductKind::Consumable, Status::Success, "Store/Pack2.asset"},
        {"by legacy id", "old.1", "", "ZoltCoins", StoreProductKind::Consumable, Status::Success,
         "Store/Pack1.asset"},
        {"a pack without a configured product never matches", "id.x", "lost", "ZoltCoins",
         StoreProductKind::Consumable, Status::Fail, nullptr},
        {"no pack", "id.9", "", "ZoltCoins", StoreProductKind::Consumable, Status::Fail, nullptr},
        {"a subscription is not a pack", "id.1", "", "ZoltCoins", StoreProductKind::Subscription,
         Status::IncompatibleType, nullptr},
        {"another game product type", "id.1", "", "Promo", StoreProductKind::Consumable,
         Status::IncompatibleType, nullptr},
        {"the type's name is exact", "id.1", "", "zoltcoins", StoreProductKind::Consumable,
         Status::IncompatibleType, nullptr},
    };
    for (const Case& c : cases) {
        // All rows share one handler and one set of fakes, so the records of the previous row are
        // dropped before the next purchase.
        users.currencyCalls.clear();
        screens.requests.clear();
        int fulfilled = 0;
        const auto product = Bought(c.productId, c.referenceId, {}, c.type, c.kind);
        const Status status = handler->TryFulfillPurchase(product, Reply(), false, [&](auto given) {
            // The callback must receive the very product that was passed in, compared by pointer,
            // not an equal copy.
            EXPECT_EQ(given, product);
            ++fulfilled;
        });
        EXPECT_EQ(status, c.status) << c.label;
        EXPECT_EQ(fulfilled, c.status == Status::Success ? 1 : 0) << c.label;
        if (c.pack != nullptr) {
            // Stops the test when nothing was granted, because front() on an empty vector is
            // undefined.
            ASSERT_EQ(Granted().size(), 1u) << c.label;
            EXPECT_EQ(Granted().front().first, c.pack) << c.label;
        } else {
            EXPECT_TRUE(Granted().empty()) << c.label;
            EXPECT_TRUE(screens.requests.empty()) << c.label;
        }
    }
}

// Premium rewards replace the pack's amount only when their usable sum is above 0. NaN, 30 and -5
// give 30, as the two unusable counts are skipped one by one; a single 0 falls back to the pack's
// 100; 2e9 twice makes 4e9 and is cut to the cap.
TEST_F(HardCurrencyFulfillmentTest, TheAmountIsThePurchasesPremiumRewardsElseThePacksForTheGroup) {
    struct Case {
        const char* label;
        std::vector<Reward> rewards;
        std::string group;
        double granted;
    } cases[] = {
        {"no rewards: the pack's amount", {}, "", 100},
        {"no rewards, group B", {}, "B", 120},
        {"two premium rewards add up, whatever the pack says", {FulfilHard(100), FulfilHard(50)}, "", 150},
        {"other rewards do not count", {FulfilHard(100), FulfilLiquor(70)}, "", 100},
        {"only other rewards: the pack's amount", {FulfilLiquor(70)}, "B", 120},
        {"an unusable count is skipped", {FulfilHard(kFulfilNaN), FulfilHard(30), FulfilHard(-5)}, "", 30},
        {"a sum of 0: the pack's amount", {FulfilHard(0)}, "", 100},
        {"a huge sum is held at the cap", {FulfilHard(2e9), FulfilHard(2e9)}, "", PurchaseAmounts::kMaxGrant},
    };
    // Only the currency calls are cleared between rows. Dialog requests pile up, so
    // OpenRequestedDialog, which wants exactly one, is of no use in this loop.
    for (const Case& c : cases) {
        users.currencyCalls.clear();
        testGroup = c.group;
        Engine::Testing::LogCapture log;
        // A null callback is allowed: the grant is made and Success returned all the same.
        EXPECT_EQ(handler->TryFulfillPurchase(Bought("id.1", "", c.rewards), Reply(), false, nullptr),
                  Status::Success)
            << c.label;
        ASSERT_EQ(Granted().size(), 1u) << c.label;
        EXPECT_EQ(Granted().front().second, c.granted) << c.label;
    }
}

// Neither a negative amount nor 0 can be granted. The pack has -100 and 0, so the purchase fails
// whichever of the two the group picks.
TEST_F(HardCurrencyFulfillmentTest, APackAmountThatCannotBeGrantedFailsThePurchaseAndGrantsNothing) {
    ASSERT_TRUE(bundles.Load(
        {{"store",
          {{"Store/P1.asset", "StorePurchaseData", FulfilProduct("pack_1", "id.1", "old.1").dump()},
           {"Store/Pack1.asset", "StoreZoltCoinsCardData",
            FulfilCard("pack_1", "ref_1", -100, 0).dump()}}}}));
    // The handler from the set-up stays in use and sees the new records, because its sources
    // return whatever the fixture holds at the time.
    purchases = std::make_unique<PurchaseConfigurationData>(Testing::MakeRecord<PurchaseConfigurationData>(
        {{"_purchaseProducts", {{{"_path", "Store/P1.asset"}}}}}));
    storeConfiguration = std::make_unique<StoreConfigurationData>(Testing::MakeRecord<StoreConfigurationData>(
        {{"_zoltCoinsCardList", {{{"_path", "Store/Pack1.asset"}}}}}));
    for (const char* group : {"A", "B"}) {
        testGroup = group;
        Engine::Testing::LogCapture log;
        bool fulfilled = false;
        EXPECT_EQ(
            handler->TryFulfillPurchase(Bought("id.1", ""), Reply(), false, [&](auto) { fulfilled = true; }),
            Status::Fail);
        // A failed purchase must not be reported fulfilled, or the caller would take it as
        // delivered.
        EXPECT_FALSE(fulfilled);
        EXPECT_TRUE(log.Contains(Engine::LogType::Error, "nothing is granted"));
    }
    // Checked after the loop, so it covers both groups: no currency, no amount held back and no
    // dialog.
    EXPECT_TRUE(users.currencyCalls.empty());
    EXPECT_TRUE(users.offsetsByGroup.empty());
    EXPECT_TRUE(screens.requests.empty());
}

// The purchase brings its own reward of 75, so pack 2's configured 550 must appear nowhere, while
// the pack still supplies the item name.
TEST_F(HardCurrencyFulfillmentTest, TheGrantIsAnInAppPurchaseHeldBackUntilTheLootLands) {
    int fulfilled = 0;
    EXPECT_EQ(handler->TryFulfillPurchase(Bought("id.2", "", {FulfilHard(75)}), Reply("GPA.42"), false,
                                          [&](auto) { ++fulfilled; }),
              Status::Success);
    // The chain hears of the grant at once, not when the player collects.
    EXPECT_EQ(fulfilled, 1);
    ASSERT_EQ(users.currencyCalls.size(), 1u);
    const auto& call = users.currencyCalls.front();
    EXPECT_EQ(call.currency, UserDataCurrency::ZoltCoins);
    EXPECT_EQ(call.amount, 75);
    EXPECT_TRUE(call.sendTelvarEvent);
    EXPECT_EQ(call.source, "In-App Purchase");
    EXPECT_EQ(call.subSource, "GPA.42");
    EXPECT_EQ(call.itemType, "ZoltCoins Bundle");
    EXPECT_EQ(call.itemSubType, "");
    EXPECT_EQ(call.itemName, "Store/Pack2.asset");
    EXPECT_EQ(call.forceContentType, UserDataContent::None);
    ASSERT_EQ(users.offsetsByGroup.size(), 1u);
    // The offset is the exact negative of the grant: +75 in the wallet and -75 held back cancel
    // out until the loot lands.
    EXPECT_EQ(users.offsetsByGroup.begin()->second, std::make_pair(UserDataCurrency::ZoltCoins, -75.0));

    ASSERT_EQ(screens.requests.size(), 1u);
    EXPECT_EQ(screens.requests.front().lookupKey, "PurchaseSuccessfulDialog");
    EXPECT_TRUE(screens.requests.front().showOverlay);
    EXPECT_FALSE(screens.requests.front().fullScreen);
    EXPECT_EQ(screens.requests.front().layer, -1);
    PurchaseSuccessfulDialog* dialog = OpenRequestedDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->cardData(), nullptr);
    // The dialog's card is pack 2 by name but carries the 75 that was granted, so the player is
    // shown what was given.
    EXPECT_EQ(dialog->cardData()->rewardQuantity(), 75);
    EXPECT_EQ(dialog->cardData()->dataName(), "Store/Pack2.asset");
    EXPECT_TRUE(dialog->showExplosion());

    // Closing only starts the burst; the offset is released and the store told when the loot has
    // landed.
    dialog->HandleCloseButtonPress();
    ASSERT_EQ(loot.bursts.size(), 1u);
    EXPECT_EQ(loot.bursts.front().type, LootExplosion::LootType::zoltcoins);
    EXPECT_EQ(loot.bursts.front().amount, 75);
    // In flight: still held back, the purchase not yet over.
    EXPECT_EQ(users.offsetsByGroup.size(), 1u);
    EXPECT_EQ(store.rewardedReports, 0);
    loot.LandAll();
    EXPECT_TRUE(users.offsetsByGroup.empty());
    EXPECT_EQ(store.rewardedReports, 1);
    // Collecting must not call the fulfilled callback a second time.
    EXPECT_EQ(fulfilled, 1);
}

// The third argument marks the purchase as recovered. The amount held back is still released on
// landing, but the store gets no rewarded report, since it has no purchase of its own under way.
TEST_F(HardCurrencyFulfillmentTest, ARecoveredPurchaseEndsNoPurchaseOfTheStoreWhenCollected) {
    EXPECT_EQ(handler->TryFulfillPurchase(Bought("id.1", ""), Reply(), true, nullptr), Status::Success);
    PurchaseSuccessfulDialog* dialog = OpenRequestedDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->HandleCloseButtonPress();
    loot.LandAll();
    EXPECT_TRUE(users.offsetsByGroup.empty());
    EXPECT_EQ(store.rewardedReports, 0);
}

TEST_F(HardCurrencyFulfillmentTest, TheCollectionOutlivesTheHandler) {
    EXPECT_EQ(handler->TryFulfillPurchase(Bought("id.1", ""), Reply(), false, nullptr), Status::Success);
    // The handler goes before its dialog opens, so the request's callback and the collection after
    // it must hold all they need without referring to it.
    handler.reset();
    PurchaseSuccessfulDialog* dialog = OpenRequestedDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->HandleCloseButtonPress();
    loot.LandAll();
    EXPECT_TRUE(users.offsetsByGroup.empty());
    EXPECT_EQ(store.rewardedReports, 1);
}

// The currency is already granted when the dialog turns out to be unavailable. If the collection
// did not run then, the offset would stay for good and the store's purchase would never end.
TEST_F(HardCurrencyFulfillmentTest, WithoutTheDialogThePurchaseIsCollectedAtOnce) {
    // No screen manager.
    withScreens = false;
    {
        // The inner scope ends this capture before the second one starts, so each message is
        // looked for in its own half of the test.
        Engine::Testing::LogCapture log;
        EXPECT_EQ(handler->TryFulfillPurchase(Bought("id.1", ""), Reply(), false, nullptr), Status::Success);
        EXPECT_TRUE(log.Contains(Engine::LogType::Error, "no screen manager"));
    }
    EXPECT_TRUE(users.offsetsByGroup.empty());
    EXPECT_EQ(store.rewardedReports, 1);
    // A lookup key that opens another dialog.
    withScreens = true;
    EXPECT_EQ(handler->TryFulfillPurchase(Bought("id.1", ""), Reply(), false, nullptr), Status::Success);
    Engine::Testing::LogCapture log;
    ASSERT_EQ(screens.requests.size(), 1u);
    // The opened component is not a PurchaseSuccessfulDialog, so the callback cannot fill it and
    // has to collect straight away.
    screens.requests.front().onReady(Engine::Node::Create("Other")->AddComponent<Testing::FakeBasicDialog>());
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "did not open"));
    EXPECT_TRUE(users.offsetsByGroup.empty());
    // The count runs over both halves: one report from the purchase without a screen manager and
    // one from this.
    EXPECT_EQ(store.rewardedReports, 2);
}

TEST_F(HardCurrencyFulfillmentTest, WithoutConfigurationNothingIsGranted) {
    storeConfiguration.reset();
    Engine::Testing::LogCapture log;
    EXPECT_EQ(handler->TryFulfillPurchase(Bought("id.1", ""), Reply(), false, nullptr), Status::Fail);
    EXPECT_TRUE(users.currencyCalls.empty());
    // The store configuration is still gone here, yet the answer is IncompatibleType and not Fail:
    // a null product is turned away as not this handler's before the missing record counts.
    EXPECT_EQ(handler->TryFulfillPurchase(nullptr, Reply(), false, nullptr), Status::IncompatibleType);
}

}  // namespace
