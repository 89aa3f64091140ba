// The first-time-buyer pack's fulfilment: which purchases it takes, which pack
// a purchase grants (one per payment, even when both packs match), what a grant
// books and shows, purchases held for the other content mode, the end of the
// purchase once the loot has landed, and amounts that are no amounts.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/records/PurchaseConfigurationData.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "store/FirstTimeBuyersPackPurchaseFulfillmentHandler.h"
#include "support/FakeFulfillmentScreens.h"
#include "support/FakePlatformProduct.h"
#include "support/FakeRewardGrants.h"
#include "support/FakeScreens.h"
#include "support/FakeStorePurchasing.h"
#include "support/FakeUserDataService.h"

namespace first_time_buyer_fulfillment_test {

namespace {

using Handler = FirstTimeBuyersPackPurchaseFulfillmentHandler;
using Status = Features::Store::IPurchaseFulfillmentHandler::FulfillmentStatus;
using Features::Crates::Reward;

// The caller has to keep the returned pointer alive: the fixture hands out the raw address, both
// as the store's definition and as the key for its content mode.
std::shared_ptr<StorePurchaseData> Definition(const std::string& name, const std::string& id,
                                              const std::string& legacy = {}) {
    auto definition = std::make_shared<StorePurchaseData>();
    definition->_productReferenceName = name;
    definition->_productId = id;
    definition->_legacyProductId = legacy;
    return definition;
}

// The product name is the link to a definition: it has to equal that definition's reference name,
// not its store id. "FirstTimeBuyerPack" leads to the definition with the id "ftb.permanent"; a
// name such as "Missing" leads nowhere and makes the purchase fail.
std::shared_ptr<FirstTimeBuyerPackCardData> Pack(const std::string& assetName, const std::string& productName,
                                                 int32_t liquor) {
    auto pack = std::make_shared<FirstTimeBuyerPackCardData>();
    pack->name = assetName;
    pack->_storeProductName = productName;
    pack->_liquorRewardQuantity = liquor;
    return pack;
}

// Liquor travels in a reward list as soft currency. The count is a double, so a test can also pass
// NaN, infinity or 2e12.
Reward Liquor(double count) {
    return Reward(RewardType::SoftCurrency, CardType::None, UserDataContent::Permanent, std::nullopt,
                  std::nullopt, count);
}

// The type and the product kind decide whether the handler takes the purchase; the product id and
// the promo name decide which pack it matches. With the defaults the reward list is empty, so the
// pack's own amount is granted.
std::shared_ptr<IVerifiableProduct> Bought(const std::string& productId,
                                           const std::string& type = "FirstTimeBuyerPack",
                                           const std::string& promoName = {},
                                           std::vector<Reward> rewards = {},
                                           StoreProductKind kind = StoreProductKind::Consumable) {
    auto platform = std::make_shared<Testing::FakePlatformProduct>(productId, productId);
    platform->kind = kind;
    platform->transaction = "store-" + productId;
    return std::make_shared<VerifiableProduct>(PurchaseEventArgs{platform}, "ref-" + productId, type,
                                               promoName, std::nullopt, std::move(rewards), false);
}

// The order id comes back as the sub-source of the grant, which is how a booking can be traced to
// its payment.
VerifyReceiptResponseData Reply(const std::string& orderId = "GPA.7") {
    VerifyReceiptResponseData reply;
    reply.verified = true;
    reply.success = 1;
    reply.transactionID = orderId;
    return reply;
}

// Runs the real handler against fakes that record what it books and shows. The handler reaches
// packs and services through lambdas that read the fixture's members at call time, so a test can
// swap a pack or switch the content mode after the handler was built. Purchases go in through
// Fulfill, dialogs open on OpenPending, and Collect plays the player's part.
class FirstTimeBuyerFulfillment : public ::testing::Test {
public:
    void SetUp() override {
        permanentDefinition = Definition("FirstTimeBuyerPack", "ftb.permanent", "ftb.permanent.old");
        eventDefinition = Definition("EventFirstTimeBuyerPack", "ftb.event");
        purchases.AddProductToArray(permanentDefinition);
        purchases.AddProductToArray(eventDefinition);
        // The map holds plain pointers; the shared pointers in the fixture own the definitions and
        // have to outlive their use here.
        store.definitionsById["ftb.permanent"] = permanentDefinition.get();
        store.definitionsById["ftb.event"] = eventDefinition.get();
        MakeHandler();
    }

    // Table tests call this for each row, so that no row starts with purchases held by the handler
    // of the row before. What the fakes, marked and fulfilled have recorded stays, which is why
    // the loops clear what they count.
    void MakeHandler() {
        Handler::Sources sources;
        sources.permanentPack = [this] { return permanentPack; };
        sources.eventPack = [this] { return eventPack; };
        sources.purchases = [this] { return &purchases; };
        // Definitions without an entry report None, so by default no content mode is claimed by
        // the definition. Just the test in which both packs share a product sets one.
        sources.definitionContentMode = [this](const StorePurchaseData& definition) {
            const auto found = definitionModes.find(&definition);
            return found == definitionModes.end() ? UserDataContent::None : found->second;
        };
        // One fake serves as both the content mode and the currency offsets, so a test switches
        // the mode and reads the offsets on the same object.
        sources.contentMode = [this] { return static_cast<ContentMode*>(&user); };
        sources.grants = [this] { return static_cast<RewardGrants*>(&grants); };
        sources.offsets = [this] { return static_cast<CurrencyOffsets*>(&user); };
        sources.screens = [this] { return static_cast<ScreenManager*>(&screens); };
        sources.markPackBought = [this](UserDataContent content) { marked.push_back(content); };
        handler = std::make_unique<Handler>(store, std::move(sources));
        // A handler that was Reset no longer grants held purchases on a mode switch, so each new
        // one is initialized before a test uses it.
        handler->Initialize();
    }

    // The callback notes the product id, so the length of fulfilled is the number of callbacks and
    // shows a repeated one. The recovery flag marks a restored purchase.
    Status Fulfill(const std::shared_ptr<IVerifiableProduct>& product, bool recovery = false) {
        return handler->TryFulfillPurchase(
            product, Reply(), recovery,
            [this](std::shared_ptr<IVerifiableProduct> done) { fulfilled.push_back(done->productId()); });
    }

    // The player collects in the purchase-success dialog.
    void Collect() {
        // The handler merely requests the dialog; its collect callback does not exist until the
        // pending request has been opened.
        screens.OpenPending();
        // A failing ASSERT leaves this helper but not the test that called it; here it keeps
        // back() from being called on an empty vector.
        ASSERT_FALSE(fulfilment.successDialogs.empty());
        fulfilment.successDialogs.back().onCollected();
    }

    Engine::Testing::FrameDriver driver;
    Testing::FakeUserDataService user;
    Testing::FakeRewardGrants grants;
    Testing::FakeScreenManager screens;
    Testing::FakeFulfillmentScreens fulfilment;
    Testing::FakeStorePurchasing store;
    PurchaseConfigurationData purchases;
    std::shared_ptr<StorePurchaseData> permanentDefinition, eventDefinition;
    std::shared_ptr<FirstTimeBuyerPackCardData> permanentPack =
        Pack("PermanentPack", "FirstTimeBuyerPack", 300);
    std::shared_ptr<FirstTimeBuyerPackCardData> eventPack = Pack("EventPack", "EventFirstTimeBuyerPack", 120);
    // Keyed by the address of the definition, so an entry has to be made with the very object that
    // the store map points to.
    std::map<const StorePurchaseData*, UserDataContent> definitionModes;
    std::vector<UserDataContent> marked;
    std::vector<std::string> fulfilled;
    // Declared last and therefore destroyed first, while the store and the other fakes it works
    // with still exist.
    std::unique_ptr<Handler> handler;
};

TEST_F(FirstTimeBuyerFulfillment, TakesOnlyFirstTimeBuyerTypesThatAreNoSubscription) {
    struct Case {
        std::string type;
        StoreProductKind kind;
        Status expected;
    };
    // The type is compared with its case: the lower-case spelling is refused. A subscription is
    // refused even when its type fits.
    const Case cases[] = {
        {"FirstTimeBuyerPack", StoreProductKind::Consumable, Status::Success},
        {"EventFirstTimeBuyerPack", StoreProductKind::Consumable, Status::Success},
        {"firsttimebuyerpack", StoreProductKind::Consumable, Status::IncompatibleType},
        {"ZoltCoins", StoreProductKind::Consumable, Status::IncompatibleType},
        {"FirstTimeBuyerPack", StoreProductKind::Subscription, Status::IncompatibleType},
    };
    for (const Case& c : cases) {
        MakeHandler();
        EXPECT_EQ(Fulfill(Bought("ftb.permanent", c.type, {}, {}, c.kind)), c.expected) << c.type;
    }
}

TEST_F(FirstTimeBuyerFulfillment, APermanentPackBoughtInThePermanentGameIsGrantedAtOnce) {
    EXPECT_EQ(Fulfill(Bought("ftb.permanent")), Status::Success);

    ASSERT_EQ(grants.currencyGrants.size(), 1u);
    const auto& grant = grants.currencyGrants[0];
    EXPECT_EQ(grant.currency, UserDataCurrency::Liquor);
    EXPECT_EQ(grant.amount, 300);
    EXPECT_EQ(grant.content, UserDataContent::Permanent);
    EXPECT_EQ(grant.options.source, "In-App Purchase");
    EXPECT_EQ(grant.options.subSource, "GPA.7");
    EXPECT_EQ(grant.options.itemType, "Liquor Bundle");
    EXPECT_EQ(grant.options.itemName, "PermanentPack");
    // The offset is the negated grant, -300 for 300. It stays booked until its group is cleared
    // when the loot is collected.
    ASSERT_EQ(user.offsetsAdded.size(), 1u);
    EXPECT_EQ(user.offsetsAdded[0].currency, UserDataCurrency::Liquor);
    EXPECT_EQ(user.offsetsAdded[0].amount, -300);
    EXPECT_EQ(marked, std::vector<UserDataContent>{UserDataContent::Permanent});
    EXPECT_EQ(fulfilled, std::vector<std::string>{"ftb.permanent"});
    EXPECT_EQ(screens.screenRequests, std::vector<ScreenID>{ScreenID::Store});

    ASSERT_EQ(screens.requests.size(), 1u);
    EXPECT_EQ(screens.requests[0].lookupKey, "PurchaseSuccessfulDialog");
    EXPECT_TRUE(screens.requests[0].showOverlay);
    EXPECT_FALSE(screens.requests[0].fullScreen);
    EXPECT_EQ(screens.requests[0].layer, -1);
    // Up to here there is just a request; opening it sets up the dialog whose card is checked
    // below.
    screens.OpenPending();
    ASSERT_EQ(fulfilment.successDialogs.size(), 1u);
    EXPECT_TRUE(fulfilment.successDialogs[0].showExplosion);
    EXPECT_EQ(fulfilment.successDialogs[0].card->rewardQuantity(), 300);
    EXPECT_EQ(fulfilment.successDialogs[0].card->rewardCurrency(), UserDataCurrency::Liquor);
}

TEST_F(FirstTimeBuyerFulfillment, MatchesByPromoNameOrAnyOfThePacksIds) {
    permanentPack->_productIds = {"ftb.permanent.extra"};
    // The replacement brings a product id of its own, which has to match next to the pack's ids.
    // Its amount equals the pack's 300, so nothing but the matching changes.
    permanentPack->firstTimeBuyerPackAbResource =
        FirstTimeBuyerPackCardData::Replacement{true, 300, "FirstTimeBuyerPack", std::string("ftb.remote")};
    struct Case {
        std::string productId, promoName;
        Status expected;
    };
    // The ids come from four places: the definition's id, its legacy id, the pack's own list and
    // the replacement. An unknown id still passes when the promo name equals the pack's product
    // name.
    const Case cases[] = {
        {"ftb.permanent", "", Status::Success},
        {"ftb.permanent.old", "", Status::Success},
        {"ftb.permanent.extra", "", Status::Success},
        {"ftb.remote", "", Status::Success},
        {"unknown.id", "FirstTimeBuyerPack", Status::Success},
        {"unknown.id", "", Status::Fail},
        {"", "", Status::Fail},
    };
    for (const Case& c : cases) {
        MakeHandler();
        grants.currencyGrants.clear();
        EXPECT_EQ(Fulfill(Bought(c.productId, "FirstTimeBuyerPack", c.promoName)), c.expected) << c.productId;
        // Success alone would also be returned for a held purchase, so the number of grants is
        // checked too: exactly one per match.
        EXPECT_EQ(grants.currencyGrants.size(), c.expected == Status::Success ? 1u : 0u) << c.productId;
    }
}

TEST_F(FirstTimeBuyerFulfillment, AProductOfBothPacksGrantsOnlyTheDefinitionsPackAndCallsBackOnce) {
    // Both packs sell under one product id; its definition belongs to the permanent game.
    eventPack->_productIds = {"ftb.permanent"};
    // The definition's mode outweighs the current one. The player is in the event and the event
    // pack matches as well, yet the purchase is held for the permanent game instead of being
    // granted as event loot.
    definitionModes[permanentDefinition.get()] = UserDataContent::Permanent;
    user.content = UserDataContent::TimeLimitedEvent;

    EXPECT_EQ(Fulfill(Bought("ftb.permanent")), Status::Success);
    EXPECT_TRUE(grants.currencyGrants.empty());
    ASSERT_EQ(handler->pendingFulfillments().size(), 1u);
    EXPECT_EQ(handler->pendingFulfillments()[0].contentMode, UserDataContent::Permanent);

    user.SetContentMode(UserDataContent::Permanent);
    ASSERT_EQ(grants.currencyGrants.size(), 1u);
    EXPECT_EQ(grants.currencyGrants[0].content, UserDataContent::Permanent);
    EXPECT_EQ(grants.currencyGrants[0].options.itemName, "PermanentPack");
    EXPECT_EQ(fulfilled.size(), 1u);

    // Switching away once more must not grant again: the held entry is used up by its first grant,
    // so both counts stay at one.
    user.SetContentMode(UserDataContent::TimeLimitedEvent);
    EXPECT_EQ(grants.currencyGrants.size(), 1u);
    EXPECT_EQ(fulfilled.size(), 1u);
}

TEST_F(FirstTimeBuyerFulfillment, AProductOfBothPacksWithoutADefinitionGrantsTheCurrentContentsPack) {
    // No definition is registered under this id, so the current mode has to choose between the two
    // matches: in the event that is the event pack with 120, not the permanent one with 300.
    eventPack->_productIds = {"shared.id"};
    permanentPack->_productIds = {"shared.id"};
    user.content = UserDataContent::TimeLimitedEvent;

    EXPECT_EQ(Fulfill(Bought("shared.id")), Status::Success);
    ASSERT_EQ(grants.currencyGrants.size(), 1u);
    EXPECT_EQ(grants.currencyGrants[0].content, UserDataContent::TimeLimitedEvent);
    EXPECT_EQ(grants.currencyGrants[0].amount, 120);
    EXPECT_TRUE(handler->pendingFulfillments().empty());
    EXPECT_EQ(fulfilled.size(), 1u);
}

TEST_F(FirstTimeBuyerFulfillment, AnEventPackBoughtInThePermanentGameWaitsForTheEvent) {
    // Success here means that the purchase was accepted, not that it was granted. Callback, bought
    // mark and dialog all wait with the grant, so nothing may be recorded before the switch.
    EXPECT_EQ(Fulfill(Bought("ftb.event", "EventFirstTimeBuyerPack")), Status::Success);
    EXPECT_TRUE(grants.currencyGrants.empty());
    EXPECT_TRUE(fulfilled.empty());
    EXPECT_TRUE(marked.empty());
    EXPECT_TRUE(screens.requests.empty());

    user.SetContentMode(UserDataContent::TimeLimitedEvent);
    ASSERT_EQ(grants.currencyGrants.size(), 1u);
    EXPECT_EQ(grants.currencyGrants[0].content, UserDataContent::TimeLimitedEvent);
    EXPECT_EQ(marked, std::vector<UserDataContent>{UserDataContent::TimeLimitedEvent});
    EXPECT_EQ(fulfilled, std::vector<std::string>{"ftb.event"});
    EXPECT_TRUE(handler->pendingFulfillments().empty());
}

TEST_F(FirstTimeBuyerFulfillment, InitializingAgainKeepsTheHeldPurchases) {
    EXPECT_EQ(Fulfill(Bought("ftb.event", "EventFirstTimeBuyerPack")), Status::Success);
    // A second Initialize must neither drop the held purchase nor make the handler react twice to
    // one switch; either would show as a count other than one.
    handler->Initialize();
    user.SetContentMode(UserDataContent::TimeLimitedEvent);
    EXPECT_EQ(grants.currencyGrants.size(), 1u);
    EXPECT_EQ(fulfilled.size(), 1u);
}

TEST_F(FirstTimeBuyerFulfillment, AfterResetASwitchGrantsNothingButTheHeldPurchaseStays) {
    EXPECT_EQ(Fulfill(Bought("ftb.event", "EventFirstTimeBuyerPack")), Status::Success);
    // Reset ends the reaction to mode switches but does not empty the list, so a paid purchase is
    // not lost with it.
    handler->Reset();
    user.SetContentMode(UserDataContent::TimeLimitedEvent);
    EXPECT_TRUE(grants.currencyGrants.empty());
    EXPECT_EQ(handler->pendingFulfillments().size(), 1u);
}

TEST_F(FirstTimeBuyerFulfillment, MissingPacksOrProductsFailWithoutGrant) {
    struct Case {
        const char* what;
        std::function<void(FirstTimeBuyerFulfillment&)> arrange;
    };
    // The purchase is for the permanent pack in each row, yet a missing event pack or event
    // product fails it too: both packs and both products have to be there before a pack is chosen.
    const Case cases[] = {
        {"no event pack", [](FirstTimeBuyerFulfillment& t) { t.eventPack = nullptr; }},
        {"no permanent pack", [](FirstTimeBuyerFulfillment& t) { t.permanentPack = nullptr; }},
        {"no event product",
         [](FirstTimeBuyerFulfillment& t) { t.eventPack->_storeProductName = "Missing"; }},
        {"no permanent product",
         [](FirstTimeBuyerFulfillment& t) { t.permanentPack->_storeProductName = "Missing"; }},
        {"not available",
         [](FirstTimeBuyerFulfillment& t) { t.store.unavailableCards.insert("FirstTimeBuyerPack"); }},
    };
    for (const Case& c : cases) {
        // Renews the definitions and the handler. The packs, the unavailable cards and the records
        // are not touched by SetUp, so the lines below put them back before the row's own change.
        SetUp();
        permanentPack = Pack("PermanentPack", "FirstTimeBuyerPack", 300);
        eventPack = Pack("EventPack", "EventFirstTimeBuyerPack", 120);
        store.unavailableCards.clear();
        grants.currencyGrants.clear();
        fulfilled.clear();
        c.arrange(*this);
        EXPECT_EQ(Fulfill(Bought("ftb.permanent")), Status::Fail) << c.what;
        EXPECT_TRUE(grants.currencyGrants.empty()) << c.what;
        EXPECT_TRUE(fulfilled.empty()) << c.what;
    }
}

TEST_F(FirstTimeBuyerFulfillment, TheRewardListsLiquorOutweighsThePacksAmount) {
    struct Case {
        const char* what;
        std::vector<Reward> rewards;
        double expected;
    };
    // The liquor entries are summed and replace the pack's amount instead of adding to it: 100 +
    // 50 gives 150, not 450. Without a liquor entry the pack's 300 stands. NaN, -40 and infinity
    // are dropped one by one, which leaves 25. A sum of 2e12 is cut to 2147483647, the largest
    // 32-bit signed integer.
    const Case cases[] = {
        {"no rewards: the pack's amount", {}, 300},
        {"two liquor entries", {Liquor(100), Liquor(50)}, 150},
        {"other rewards only",
         {Reward(RewardType::HardCurrency, CardType::None, UserDataContent::Permanent, {}, {}, 80)},
         300},
        {"bad entries are left out (logged)",
         {Liquor(std::numeric_limits<double>::quiet_NaN()), Liquor(-40), Liquor(25),
          Liquor(std::numeric_limits<double>::infinity())},
         25},
        {"a huge sum is held", {Liquor(2e12)}, 2147483647.0},
    };
    for (const Case& c : cases) {
        MakeHandler();
        grants.currencyGrants.clear();
        EXPECT_EQ(Fulfill(Bought("ftb.permanent", "FirstTimeBuyerPack", {}, c.rewards)), Status::Success)
            << c.what;
        ASSERT_EQ(grants.currencyGrants.size(), 1u) << c.what;
        EXPECT_EQ(grants.currencyGrants[0].amount, c.expected) << c.what;
    }
}

// A bad reward entry is skipped, but a bad pack amount has nothing behind it to fall back on, so
// the whole purchase fails. Zero counts as no amount as well.
TEST_F(FirstTimeBuyerFulfillment, APackAmountThatIsNoAmountGrantsNothingAndFails) {
    for (const double amount :
         {std::numeric_limits<double>::quiet_NaN(), -5.0, 0.0, std::numeric_limits<double>::infinity()}) {
        MakeHandler();
        grants.currencyGrants.clear();
        fulfilled.clear();
        // The replacement's amount takes the place of the pack's 300, which is how the bad value
        // reaches the handler.
        permanentPack->firstTimeBuyerPackAbResource =
            FirstTimeBuyerPackCardData::Replacement{true, amount, "FirstTimeBuyerPack", std::nullopt};
        // Has to exist before the purchase runs, because the error is logged during Fulfill.
        Engine::Testing::LogCapture log;
        EXPECT_EQ(Fulfill(Bought("ftb.permanent")), Status::Fail) << amount;
        EXPECT_TRUE(log.Contains(Engine::LogType::Error, "no amount to grant")) << amount;
        EXPECT_TRUE(grants.currencyGrants.empty()) << amount;
        EXPECT_TRUE(fulfilled.empty()) << amount;
        // The loop does not clear this list, so it has to stay empty over all four amounts.
        EXPECT_TRUE(marked.empty()) << amount;
    }
}

// The grant comes first and the rest hangs on its result. If the callback, the mark or the offset
// went ahead of it, a refused grant would leave a purchase that looks finished or a balance
// lowered by 300 for nothing.
TEST_F(FirstTimeBuyerFulfillment, ARefusedGrantIsNoSuccess) {
    grants.refuse = true;
    EXPECT_EQ(Fulfill(Bought("ftb.permanent")), Status::Fail);
    EXPECT_TRUE(fulfilled.empty());
    EXPECT_TRUE(marked.empty());
    EXPECT_TRUE(user.offsetsAdded.empty());
}

TEST_F(FirstTimeBuyerFulfillment, CollectingEndsThePurchaseOnce) {
    EXPECT_EQ(Fulfill(Bought("ftb.permanent")), Status::Success);
    // The callback has already run by now, but the store is not told until the loot is collected.
    EXPECT_EQ(store.rewarded, 0);
    Collect();
    const int32_t group = user.offsetsAdded.at(0).group;
    EXPECT_EQ(user.clearedGroups, std::vector<int32_t>{group});
    EXPECT_EQ(store.rewarded, 1);
    // The dialog's callback can be called twice. The second call must not clear the group or
    // report to the store again.
    fulfilment.successDialogs.back().onCollected();
    EXPECT_EQ(store.rewarded, 1);
    EXPECT_EQ(user.clearedGroups.size(), 1u);
}

// A restored purchase was not started by the player just now, so collecting it must not end a
// purchase in the store. Its offset still has to go, or the granted liquor would stay subtracted.
TEST_F(FirstTimeBuyerFulfillment, ARestoredPurchaseClearsItsOffsetButLeavesThePlayersPurchaseAlone) {
    EXPECT_EQ(Fulfill(Bought("ftb.permanent"), true), Status::Success);
    // Even with a store screen present the group is not handed over for a restored purchase, as
    // the last check shows.
    fulfilment.storeScreen = true;
    Collect();
    EXPECT_EQ(user.clearedGroups.size(), 1u);
    EXPECT_EQ(store.rewarded, 0);
    EXPECT_TRUE(fulfilment.collectedGroups.empty());
}

TEST_F(FirstTimeBuyerFulfillment, AStoreScreenRemovesTheCardAndEndsThePurchase) {
    // Set before the purchase, because the card is removed during fulfilment and not on
    // collecting.
    fulfilment.storeScreen = true;
    EXPECT_EQ(Fulfill(Bought("ftb.permanent")), Status::Success);
    EXPECT_EQ(fulfilment.packDisplaysRemoved, 1);
    Collect();
    // The screen receives the group of the offset, so that it can finish the purchase in place of
    // the handler.
    EXPECT_EQ(fulfilment.collectedGroups, std::vector<int32_t>{user.offsetsAdded.at(0).group});
    EXPECT_EQ(store.rewarded, 0);  // the screen's part
}

// Without a dialog there is nothing to collect, so the handler has to clear the offset and tell
// the store itself as soon as opening fails. Otherwise the purchase would stay open.
TEST_F(FirstTimeBuyerFulfillment, ADialogThatCannotBeSetUpStillEndsThePurchase) {
    fulfilment.refuseSuccessDialog = true;
    EXPECT_EQ(Fulfill(Bought("ftb.permanent")), Status::Success);
    Engine::Testing::LogCapture log;
    screens.OpenPending();
    EXPECT_EQ(user.clearedGroups.size(), 1u);
    EXPECT_EQ(store.rewarded, 1);
}

TEST_F(FirstTimeBuyerFulfillment, ACollectAfterTheHandlerWentDoesNothing) {
    EXPECT_EQ(Fulfill(Bought("ftb.permanent")), Status::Success);
    screens.OpenPending();
    // The dialog keeps its callback longer than the handler lives, so the callback must find out
    // that the handler is gone before it touches the store.
    handler.reset();
    fulfilment.successDialogs.back().onCollected();
    EXPECT_EQ(store.rewarded, 0);
}

// Two purchases are held and the switch grants the first, whose callback destroys the handler in
// the middle of that work. The handler must then stop without touching its own members or going on
// to the second purchase.
TEST_F(FirstTimeBuyerFulfillment, ACallbackThatEndsTheHandlerLeavesTheOtherHeldPurchasesForLater) {
    EXPECT_EQ(handler->TryFulfillPurchase(Bought("ftb.event", "EventFirstTimeBuyerPack"), Reply(), false,
                                          [this](std::shared_ptr<IVerifiableProduct>) { handler.reset(); }),
              Status::Success);
    EXPECT_EQ(Fulfill(Bought("ftb.event", "EventFirstTimeBuyerPack")), Status::Success);
    user.SetContentMode(UserDataContent::TimeLimitedEvent);
    EXPECT_EQ(handler, nullptr);
    // One grant for the first purchase. The second was neither granted nor called back, which is
    // why fulfilled stays empty.
    EXPECT_EQ(grants.currencyGrants.size(), 1u);
    EXPECT_TRUE(fulfilled.empty());
}

}  // namespace

}  // namespace first_time_buyer_fulfillment_test
