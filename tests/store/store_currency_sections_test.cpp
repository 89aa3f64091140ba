// The store's small card dialog (liquor packs, time skips, premium-currency
// packs), the premium-currency, liquor and time-skip lists and the offer-wall
// banner, over doubles of the player, the store and the screens.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "data/records/CoreConfigurationData.h"
#include "data/records/PurchaseConfigurationData.h"
#include "data/records/StoreConfigurationData.h"
#include "data/records/StorePurchaseData.h"
#include "engine/Fields.h"
#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/SceneManager.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "rewards/ports/LootExplosion.h"
#include "store/ports/ExternalPaymentBuyButton.h"
#include "store/ports/StoreOfferwall.h"
#include "store/ports/StoreScreenHost.h"
#include "store/screens/OfferwallBanner.h"
#include "store/screens/SmallCardDialog.h"
#include "store/screens/StoreCurrencyLists.h"
#include "store/screens/StoreSectionServices.h"
#include "store/screens/StoreSectionTypes.h"
#include "store/screens/TimeSkipList.h"
#include "support/DataFixtures.h"
#include "support/FakeDataManager.h"
#include "support/FakePlatformProduct.h"
#include "support/FakeScreens.h"
#include "support/FakeStorePurchasing.h"
#include "support/FakeUserDataService.h"
#include "support/ShippedBundles.h"
#include "webshop/WebShopSetUp.h"

namespace store_currency_sections_test {

namespace {

using Currency = UserDataCurrency;
// Serves as a price in the dialog's table below. A comparison with NaN is false, so a check that
// the balance is smaller than the price would not stop such a purchase on its own.
constexpr double kSectionNaN = std::numeric_limits<double>::quiet_NaN();

// Stands in for the store screen that supplies the arguments of an app-store purchase. It installs
// itself globally for as long as it lives, so a test decides by the scope of a local SectionHost
// whether a store screen exists. The recorded quantities show which amount the caller asked
// arguments for, and whether it asked at all.
class SectionHost final : public StoreScreenHost {
public:
    SectionHost() { Install(this); }
    ~SectionHost() override { Install(nullptr); }
    PurchaseArgs GetPurchaseArgs(int32_t quantity) override {
        quantities.push_back(quantity);
        return PurchaseArgs(quantity, "", nullptr, nullptr, "Store");
    }
    void OnAllPurchasedItemsCollected(int32_t) override {}
    void RemoveFirstTimeBuyerPackDisplay() override {}
    std::vector<int32_t> quantities;
};

// Records each loot flight and keeps it in the air: the callback is stored instead of run, so a
// test can look at the held-back balance first and then call landing itself. A later flight
// replaces the stored callback, so land one before starting the next.
class SectionLoot final : public LootExplosion {
public:
    SectionLoot() { SetInstance(this); }
    ~SectionLoot() override { SetInstance(nullptr); }
    void Explode(LootType type, double amount, const Engine::Vector3&, const std::string& layer,
                 int32_t group, std::function<void()> onAllCollected) override {
        flights.push_back({type, amount, layer, group});
        landing = std::move(onAllCollected);
    }
    struct Flight {
        LootType type;
        double amount;
        std::string layer;
        int32_t group;
    };
    std::vector<Flight> flights;
    std::function<void()> landing;
};

// An offer wall whose answers are mostly plain fields and whose tested actions are counters. By
// default it is connected and has content, with no sale, no legacy offers and all free credits
// received, so a test changes just the state it is about.
class SectionOfferwall final : public StoreOfferwall {
public:
    bool IsConnected() const override { return connected; }
    bool CheckOfferwallAvailability() const override { return available; }
    void RequestContent() override { ++requests; }
    void ShowOfferwall() override { ++shown; }
    bool IsInitialized() const override { return true; }
    void StopSaleAvailabilityRoutine() override {}
    void StartSaleAvailabilityRoutine() override {}
    void UpdateSaleDataFromServer() override {}
    bool isSaleActive() const override { return sale; }
    std::string remainingTimeText() const override { return "00:10"; }
    // Each call counts as one second, so the sale's length depends on how often the banner asks.
    // From 2 seconds the first call leaves 1 and gives 00:01; the second reaches 0, ends the sale
    // and gives an empty text. With 0 seconds at the start, the first call already ends the sale.
    std::string UpdateTimerText() override {
        if (secondsLeft > 0)
            --secondsLeft;
        if (secondsLeft == 0)
            sale = false;
        return secondsLeft > 0 ? "00:0" + std::to_string(secondsLeft) : "";
    }
    bool offersAreAvailable() const override { return legacyOffers; }
    void ShowOffers() override { ++legacyShown; }
    bool allFreeOfferCreditsReceived() const override { return creditsReceived; }
    void OpenFreeOffersDialog() override { ++freeOffersOpened; }

    bool connected = true, available = true, sale = false, legacyOffers = false, creditsReceived = true;
    int secondsLeft = 0, requests = 0, shown = 0, legacyShown = 0, freeOffersOpened = 0;
};

// Each $node entry names the id of a child, and that is how the component's references are filled
// when the document is instantiated, so an id has to change in both places. No opening animation
// is wired, which makes the dialog accept the back key at once.
constexpr const char* kSmallDialog = R"({
    "name": "SmallCardDialog", "id": "dialog",
    "components": [{"$type": "SmallCardDialog", "fields": {
        "_rewardQuantity": {"$node": "quantity"}, "_buyText": {"$node": "buyText"},
        "_buyButton": {"$node": "buy"}, "_confirmAmountTitle": {"$node": "title"}}}],
    "children": [
        {"name": "Title", "id": "title", "components": [{"$type": "RichText"}]},
        {"name": "Quantity", "id": "quantity", "components": [{"$type": "RichText"}]},
        {"name": "Buy", "id": "buy", "components": [{"$type": "Image"}, {"$type": "Button"}], "children": [
            {"name": "Text", "id": "buyText", "components": [{"$type": "RichText"}]}]}]})";

// Gives each test a canvas to open dialogs on and a full set of services over doubles. The plain
// fields are either settings that the services callback reads or records of what the code under
// test asked for, so a test sets the former before the action that should see them.
class StoreSectionsTest : public ::testing::Test {
protected:
    StoreSectionsTest() {
        RegisterStoreCurrencySectionTypes();
        CoreConfigurationData::RegisterTypes();
        Engine::SceneManager::Register("empty", [] {});
        driver.LoadScene("empty");
        // The services come from a callback and not from a fixed value. Tests change withScreens,
        // testGroup, offerwall and the player's content after this point and expect the code to
        // see the change, which works as the callback reads the fields again when it runs. New
        // settings belong inside the callback for the same reason.
        StoreSectionServices::Install([this] {
            StoreSectionServices services;
            services.wallet = &player;
            services.offsets = &player;
            services.screens = withScreens ? &screens : nullptr;
            services.data = &data;
            services.store = &store;
            services.offerwall = offerwall;
            services.loot = &loot;
            services.content = player.content;
            services.eventId = "harvest_fair";
            services.zoltCoinsTestGroup = testGroup;
            services.now = [this] { return now; };
            // The finish time is turned back into hours from now, so a test can check the length
            // it was asked for: a finish at 20:00 with now at 12:00 records 8. The reward itself
            // is a fixed number and does not depend on the hours.
            services.timeSkipReward = [this](Engine::DateTime finish) {
                skipAsked.push_back((finish - now).TotalHours());
                return skipReward;
            };
            services.skipTime = [this](double hours) { skipped.push_back(hours); };
            services.saveRemote = [this] { ++saves; };
            services.automatedBusinessCount = [this] { return automated; };
            services.softCurrencyPurchased = [this](const StoreLiquorCardData& pack) {
                liquorPurchases.push_back(pack.dataName());
            };
            return services;
        });
        canvas = Engine::Node::Create("Canvas");
        canvas->AddComponent<Engine::Canvas>();
    }
    // The order matters: the canvas goes first, one more frame runs while the services are still
    // there, and then the callback is removed, because it captures this fixture and must not
    // outlive it.
    ~StoreSectionsTest() override {
        Engine::Node::Destroy(canvas);
        driver.Step();
        StoreSectionServices::Install(nullptr);
    }

    // Instantiates the document under the canvas and runs a frame before the dialog is set up.
    // googletest's ASSERT macros need a function returning void, so a failure is recorded with
    // EXPECT and null is returned.
    SmallCardDialog* OpenDialog() {
        std::string error;
        Engine::Node* root = Engine::Documents::Instantiate(Engine::ParseJson(kSmallDialog), canvas, &error);
        EXPECT_NE(root, nullptr) << error;
        driver.Step();
        return root != nullptr ? root->GetComponent<SmallCardDialog>() : nullptr;
    }
    static std::shared_ptr<StoreLiquorCardData> Liquor(Currency currency, double price, int32_t quantity) {
        auto pack = std::make_shared<StoreLiquorCardData>();
        pack->name = "LiquorCrate";
        pack->_purchaseCurrency = currency;
        pack->_purchasePrice = price;
        pack->_liquorRewardQuantity = quantity;
        return pack;
    }
    static std::shared_ptr<TimeSkipCardData> Skip(Currency currency, double price, int32_t hours) {
        auto skip = std::make_shared<TimeSkipCardData>();
        skip->name = "TimeSkip4h";
        skip->_purchaseCurrency = currency;
        skip->_purchasePrice = price;
        skip->_timeSkipRewardLength = hours;
        return skip;
    }
    double Held(Currency currency) const { return player.GetCurrencyQuantity(currency); }
    void Hold(Currency currency, double amount) {
        if (currency == Currency::ZoltCoins)
            player.zoltCoins = amount;
        else
            player.balances[{currency, UserDataContent::Permanent}] = amount;
    }

    Engine::Testing::FrameDriver driver;
    Testing::FakeDataManager data;
    Testing::FakeUserDataService player;
    Testing::FakeScreenManager screens;
    Testing::FakeStorePurchasing store;
    SectionLoot loot;
    SectionOfferwall* offerwall = nullptr;
    bool withScreens = true;
    std::string testGroup;
    Engine::DateTime now = Engine::DateTime(2026, 3, 1, 12, 0, 0);
    double skipReward = 0;
    int32_t automated = 0;
    std::vector<double> skipAsked, skipped;
    int saves = 0;
    std::vector<std::string> liquorPurchases;
    Engine::Node* canvas = nullptr;
};

// What BUY does in the liquor and time-skip modes: the balance must hold the
// exact price that is removed, and a price no balance can pay buys nothing.
TEST_F(StoreSectionsTest, TheSmallDialogPaysOnlyAnExactPriceTheBalanceHolds) {
    struct Case {
        const char* what;
        Currency currency;
        double price;
        double held;
        bool bought;
        bool upsell;
        bool logged;
    };
    // The rows near the limit catch rounding: 9.5 held against a price of 10 would pass if the
    // balance were rounded up, and 10.4 against 10.5 would pass if both were cut to 10. Too little
    // balance leads to the upsell. A price in real money or in no currency, or one that is
    // negative, infinite or no number, gets an error instead, even where the balance looks
    // sufficient.
    const Case cases[] = {
        {"nine and a half against ten", Currency::ZoltCoins, 10, 9.5, false, true, false},
        {"exactly the price", Currency::ZoltCoins, 10, 10, true, false, false},
        {"a half price, held", Currency::ZoltCoins, 9.5, 9.5, true, false, false},
        {"a half price, just short", Currency::ZoltCoins, 10.5, 10.4, false, true, false},
        {"paid in cash", Currency::Cash, 5000, 6000, true, false, false},
        {"real money", Currency::USD, 1.99, 1000, false, false, true},
        {"no currency", Currency::None, 1, 1000, false, false, true},
        {"a price that is no number", Currency::ZoltCoins, kSectionNaN, 1000, false, false, true},
        {"an infinite price", Currency::ZoltCoins, std::numeric_limits<double>::infinity(), 1000, false,
         false, true},
        {"a negative price", Currency::ZoltCoins, -10, 0, false, false, true},
    };
    for (const bool timeSkip : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (timeSkip ? " (time skip)" : " (liquor)"));
            Hold(Currency::ZoltCoins, 0);
            Hold(Currency::Cash, 0);
            Hold(Currency::Liquor, 0);
            // Goes last, since it may set a currency that was zeroed just above.
            Hold(c.currency, c.held);
            player.currencyCalls.clear();
            screens.requests.clear();
            liquorPurchases.clear();
            skipped.clear();
            skipReward = 700;
            SmallCardDialog* dialog = OpenDialog();
            ASSERT_NE(dialog, nullptr);
            if (timeSkip)
                dialog->Setup(Skip(c.currency, c.price, 4));
            else
                dialog->Setup(Liquor(c.currency, c.price, 25));
            Engine::Testing::LogCapture logs;
            dialog->OnBuyButtonPressed();
            EXPECT_TRUE(dialog->isClosed()) << "the dialog closes in every case";
            EXPECT_EQ(!player.currencyCalls.empty(), c.bought);
            if (c.bought) {
                // The first recorded call is the payment and the second the grant, and the checks
                // by index rely on that order. For the cash row as a time skip both calls are in
                // cash: 5000 is removed and 700 added.
                ASSERT_GE(player.currencyCalls.size(), 2u);
                EXPECT_FALSE(player.currencyCalls[0].add);
                EXPECT_EQ(player.currencyCalls[0].currency, c.currency);
                EXPECT_EQ(player.currencyCalls[0].amount, c.price) << "the exact price is removed";
                EXPECT_EQ(player.currencyCalls[1].currency, timeSkip ? Currency::Cash : Currency::Liquor);
                EXPECT_EQ(player.currencyCalls[1].amount, timeSkip ? 700 : 25);
            } else {
                EXPECT_EQ(Held(c.currency), c.held) << "nothing changes";
                EXPECT_TRUE(liquorPurchases.empty());
                EXPECT_TRUE(skipped.empty());
            }
            const bool upsellAsked =
                !screens.requests.empty() && screens.requests[0].lookupKey == "ZoltcoinUpsellDialog";
            EXPECT_EQ(upsellAsked, c.upsell);
            // Being short of balance is an ordinary outcome and logs no such error; the error is
            // kept for prices the dialog refuses to sell at.
            EXPECT_EQ(logs.Contains(Engine::LogType::Error, "is not sold"), c.logged);
            driver.Step();
        }
    }
}

// A paid liquor pack: the analytics of the premium-currency payment (the
// event's when the event runs), the liquor held back from the HUD until its
// loot lands, and the player's soft-currency purchase raised once.
TEST_F(StoreSectionsTest, ALiquorPackPaidRaisesTheSoftCurrencyPurchaseOnceAndHoldsItsLootBack) {
    // The player's content chooses the analytics names. In the time-limited event the source and
    // the item type mention the event, and the sub-source is the event's id; for permanent content
    // the sub-source is empty.
    for (const UserDataContent content : {UserDataContent::Permanent, UserDataContent::TimeLimitedEvent}) {
        SCOPED_TRACE(int(content));
        player.content = content;
        player.zoltCoins = 100;
        player.currencyCalls.clear();
        player.offsetsByGroup.clear();
        liquorPurchases.clear();
        loot.flights.clear();
        SmallCardDialog* dialog = OpenDialog();
        dialog->Setup(Liquor(Currency::ZoltCoins, 40, 250));
        dialog->OnBuyButtonPressed();
        ASSERT_EQ(player.currencyCalls.size(), 2u);
        const auto& pay = player.currencyCalls[0];
        const bool event = content == UserDataContent::TimeLimitedEvent;
        EXPECT_EQ(pay.source, event ? "Bought Event Liquor" : "Bought Liquor");
        EXPECT_EQ(pay.subSource, event ? "harvest_fair" : "");
        EXPECT_EQ(pay.itemType, event ? "event_liquor" : "liquor");
        EXPECT_EQ(pay.itemName, "LiquorCrate");
        EXPECT_EQ(pay.numPurchases, 250);
        EXPECT_EQ(player.currencyCalls[1].source, "Store");
        EXPECT_EQ(player.currencyCalls[1].subSource, "LiquorCrate");
        EXPECT_EQ(liquorPurchases, std::vector<std::string>{"LiquorCrate"});
        ASSERT_EQ(loot.flights.size(), 1u);
        EXPECT_EQ(loot.flights[0].type, LootExplosion::LootType::liquor);
        EXPECT_EQ(loot.flights[0].amount, 250);
        EXPECT_EQ(loot.flights[0].layer, "Products");
        EXPECT_EQ(player.offsetsByGroup.count(loot.flights[0].group), 1u) << "held back while it flies";
        // Stands for the loot reaching its target. The callback releases the group, so the liquor
        // shows in the HUD from here on; the grant itself was already made at the purchase.
        loot.landing();
        EXPECT_EQ(player.offsetsByGroup.count(loot.flights[0].group), 0u) << "shown once it landed";
        driver.Step();
    }
}

TEST_F(StoreSectionsTest, ALiquorPackThatGivesNoLiquorIsNotSold) {
    for (const int32_t quantity : {0, -5}) {
        // The balance covers the price of 10, so a refusal can be put down to the quantity alone.
        player.zoltCoins = 100;
        player.currencyCalls.clear();
        SmallCardDialog* dialog = OpenDialog();
        dialog->Setup(Liquor(Currency::ZoltCoins, 10, quantity));
        Engine::Testing::LogCapture logs;
        dialog->OnBuyButtonPressed();
        EXPECT_TRUE(player.currencyCalls.empty()) << quantity;
        EXPECT_TRUE(logs.Contains(Engine::LogType::Error, "is not sold"));
        EXPECT_TRUE(liquorPurchases.empty());
        driver.Step();
    }
}

// A time skip pays what its hours earn, worked out when it is shown, moves
// the game ahead by its hours, saves, and hands the payout to the dialog that
// shows it fly in; without screens the payout shows at once.
TEST_F(StoreSectionsTest, ATimeSkipPaysItsHoursMovesTheGameAheadAndSaves) {
    player.zoltCoins = 50;
    skipReward = 12345.5;
    SmallCardDialog* dialog = OpenDialog();
    dialog->Setup(Skip(Currency::ZoltCoins, 30, 8));
    EXPECT_EQ(skipAsked, std::vector<double>{8}) << "the payout of now plus the skip's hours";
    // Setup has worked out the payout before BUY is pressed. The fraction in 12345.5 shows that
    // the amount is not cut to a whole number on its way to the player.
    EXPECT_EQ(dialog->skipAheadReward(), 12345.5);
    dialog->OnBuyButtonPressed();
    ASSERT_EQ(player.currencyCalls.size(), 2u);
    EXPECT_EQ(player.currencyCalls[0].source, "Bought Time Skip");
    EXPECT_EQ(player.currencyCalls[0].itemType, "time_skip");
    EXPECT_EQ(player.currencyCalls[1].source, "Time Skip");
    EXPECT_EQ(player.currencyCalls[1].amount, 12345.5);
    EXPECT_EQ(skipped, std::vector<double>{8});
    EXPECT_EQ(saves, 1);
    ASSERT_EQ(screens.requests.size(), 1u);
    EXPECT_EQ(screens.requests[0].lookupKey, "TimeSkipLaterDialog");
    // The cash has been granted, but an equal negative offset hides it from the HUD until the
    // requested dialog shows it fly in.
    ASSERT_EQ(player.offsetsAdded.size(), 1u);
    EXPECT_EQ(player.offsetsAdded[0].amount, -12345.5);
    driver.Step();

    withScreens = false;
    // The first skip's offset is cleared by hand, so that the check below sees the second purchase
    // alone. The player had 50 and paid 30, which still covers this price of 10.
    player.offsetsByGroup.clear();
    dialog = OpenDialog();
    dialog->Setup(Skip(Currency::ZoltCoins, 10, 2));
    dialog->OnBuyButtonPressed();
    // Without a screen manager there is no dialog to release an offset, so the purchase must not
    // leave one behind, or the payout would stay hidden.
    EXPECT_TRUE(player.offsetsByGroup.empty()) << "nothing left to show it later";
}

// A premium-currency pack starts its app-store purchase with the store
// screen's arguments for the player's amount; without a store screen nothing starts.
TEST_F(StoreSectionsTest, APremiumCurrencyPackStartsItsPurchaseThroughTheStoreScreen) {
    auto pack = std::make_shared<StoreZoltCoinsCardData>();
    pack->name = "ZoltcoinsPack2";
    pack->_storeProductName = "zoltcoins_pack_2";
    pack->_referenceId = "zoltcoins_pack_2";
    pack->_zoltCoinsRewardQuantityA = 550;
    pack->_zoltCoinsRewardQuantityB = 600;
    auto product = std::make_shared<StorePurchaseData>();
    product->_productReferenceName = "zoltcoins_pack_2";
    product->_productId = "zoltcoins_pack_2";
    data.purchaseConfigurationData = std::make_shared<PurchaseConfigurationData>();
    data.purchaseConfigurationData->AddProductToArray(product);
    auto listed = std::make_shared<Testing::FakePlatformProduct>("zoltcoins_pack_2", "zoltcoins_pack_2");
    listed->meta.localizedPriceString = "$4.99";
    store.Add("zoltcoins_pack_2", listed);
    {
        // This first attempt runs before the host below is created, so no store screen is
        // installed yet. The block also ends the log capture before the second attempt.
        Engine::Testing::LogCapture logs;
        SmallCardDialog* dialog = OpenDialog();
        // The cast to the base pointer selects the Setup overload for premium-currency cards; the
        // dialog then has to find out for itself that the card is a store pack.
        dialog->Setup(std::static_pointer_cast<ZoltCoinsCardData>(pack));
        dialog->OnBuyButtonPressed();
        EXPECT_TRUE(store.purchases.empty());
        EXPECT_TRUE(logs.Contains(Engine::LogType::Error, "no store screen"));
        driver.Step();
    }
    SectionHost host;
    // With group "B" the amount is 600 rather than 550, and it has to appear both in the text and
    // in the arguments asked of the store screen.
    testGroup = "B";
    SmallCardDialog* dialog = OpenDialog();
    dialog->Setup(std::static_pointer_cast<ZoltCoinsCardData>(pack));
    EXPECT_EQ(dialog->_rewardQuantity->text(), "x600");
    dialog->OnBuyButtonPressed();
    EXPECT_EQ(host.quantities, std::vector<int32_t>{600});
    ASSERT_EQ(store.purchases.size(), 1u);
    EXPECT_EQ(store.purchases[0].request.ReferenceId, "zoltcoins_pack_2");
    EXPECT_TRUE(dialog->isClosed());
}

TEST_F(StoreSectionsTest, TheBackKeyWaitsForTheOpeningAndCompareDataKnowsOnlyItsCard) {
    SmallCardDialog* dialog = OpenDialog();
    auto pack = Liquor(Currency::ZoltCoins, 10, 5);
    dialog->Setup(pack);
    EXPECT_TRUE(dialog->CompareData(pack.get()));
    // Cards are compared by identity: a second pack with equal values is not the same card. The
    // temporary lives until the end of the full expression, so the pointer is valid during the
    // call.
    EXPECT_FALSE(dialog->CompareData(Liquor(Currency::ZoltCoins, 10, 5).get()));
    auto plain = std::make_shared<OfferwallZoltCoinsCardData>();
    EXPECT_FALSE(dialog->CompareData(static_cast<const ZoltCoinsCardData*>(plain.get())))
        << "a premium-currency card that is no store pack";
    EXPECT_EQ(dialog->data(), pack.get());
    // Without an opening animation the dialog is ready at once, and back cancels.
    dialog->HandleBackButtonPressed();
    EXPECT_TRUE(dialog->isClosed());
    EXPECT_TRUE(player.currencyCalls.empty());
}

// The premium-currency, liquor and time-skip lists over packs and card
// blueprints shipped in a bundle, as the game finds them by path.
constexpr const char* kSectionZoltCard = R"({"$type": "Blueprint", "root": {
    "name": "ZoltCoinCard", "components": [{"$type": "PurchasableZoltCoinDisplay", "fields": {
        "_nameText": {"$node": "name"}, "_priceText": {"$node": "price"}, "_quantityText": {"$node": "qty"},
        "_cardButton": {"$node": "buy"}, "_externalPaymentBuyButton": {"$node": "web"},
        "_storeNameText": {"$node": "store"}}}],
    "children": [
        {"name": "Web", "id": "web", "components": [{"$type": "SectionWebShopButton"}]},
        {"name": "Store", "id": "store", "components": [{"$type": "RichText"}]},
        {"name": "Name", "id": "name", "components": [{"$type": "RichText"}]},
        {"name": "Quantity", "id": "qty", "components": [{"$type": "RichText"}]},
        {"name": "Buy", "id": "buy", "components": [{"$type": "Image"}, {"$type": "Button"}], "children": [
            {"name": "Price", "id": "price", "components": [{"$type": "RichText"}]}]}]}})";
// The component reaches the mark through the id below, and the time-skip test reads the mark's
// active state to see which skips count as affordable.
constexpr const char* kSectionSkipCard = R"({"$type": "Blueprint", "root": {
    "name": "TimeSkipCard", "components": [{"$type": "TimeSkipDisplay", "fields": {
        "_priceText": {"$node": "price"}, "_notificationIconImage": {"$node": "mark"}}}],
    "children": [
        {"name": "Price", "id": "price", "components": [{"$type": "RichText"}]},
        {"name": "Mark", "id": "mark", "components": [{"$type": "Image"}]}]}})";
constexpr const char* kSectionLiquorCard = R"({"$type": "Blueprint", "root": {
    "name": "LiquorCard", "components": [{"$type": "StoreLiquorCardDisplay", "fields": {
        "_quantityText": {"$node": "qty"}, "_priceText": {"$node": "price"}}}],
    "children": [
        {"name": "Quantity", "id": "qty", "components": [{"$type": "RichText"}]},
        {"name": "Price", "id": "price", "components": [{"$type": "RichText"}]}]}})";

// The web shop's button as a card sees it: what it was set up with.
class SectionWebShopButton : public Moorfield::Services::ExternalPayment::IExternalPaymentBuyButton {
public:
    using Feature = Moorfield::Services::ExternalPayment::ExternalPaymentAvailableFeature;
    // Stores what the card passed in and answers with the shared flag, so a test plays a web shop
    // that accepts or refuses the product. The product id and the SKU are joined with a space,
    // which leaves an empty setUpWith to mean that no card tried to set the button up.
    bool TrySetupBuyButton(
        const std::string& productID, Feature feature, std::vector<Features::Crates::Reward> rewards,
        std::shared_ptr<Moorfield::Services::ExternalPayment::IBonusCurrencyCalculatorExtraArgs> args,
        const std::string& sku) override {
        setUpWith = productID + " " + sku;
        this->feature = feature;
        this->rewards = std::move(rewards);
        auto* card =
            dynamic_cast<Moorfield::Services::ExternalPayment::StoreHcBonusCurrencyCalculatorExtraArgs*>(
                args.get());
        // Arguments of another type, or none at all, give -1, which differs from the initial 0 of
        // a button that was not set up.
        cardAmount = card != nullptr ? card->HardCurrencyCardAmount : -1;
        return shows;
    }
    IExternalPaymentBuyButton& SetPromoName(std::string name) override {
        promoName = std::move(name);
        return *this;
    }
    IExternalPaymentBuyButton& SetItemType(std::string) override { return *this; }
    IExternalPaymentBuyButton& SetOnPurchaseFulfilledCallback(std::function<void()>) override {
        return *this;
    }
    IExternalPaymentBuyButton& SetPendingExtraArgs(
        std::shared_ptr<Moorfield::Services::ExternalPayment::IPendingExtraArgs>) override {
        return *this;
    }
    std::string GetXsollaProductId() const override { return {}; }
    // The web shop's own set-up runs before the double is registered under its interface, and the
    // blueprint above can then name it by type. The list fixture calls this once per process.
    static void RegisterType() {
        SetUpWebShop();
        Engine::Fields::Register<SectionWebShopButton,
                                 Moorfield::Services::ExternalPayment::IExternalPaymentBuyButton>(
            "SectionWebShopButton", {});
    }

    // Static because the buttons are created from a blueprint during Setup, when a test has no
    // instance to set yet. It outlives the test, so whoever sets it to false has to set it back.
    static inline bool shows = true;
    std::string setUpWith, promoName;
    Feature feature = Feature::None;
    std::vector<Features::Crates::Reward> rewards;
    double cardAmount = 0;
};

// Both groups get the same amount, so the list tests need no test group. The product string
// doubles as the reference id, which the web-shop test later finds as the promo name.
Engine::Json SectionPack(const std::string& product, int32_t amount) {
    return {{"$type", "StoreZoltCoinsCardData"},
            {"_storeProductName", product},
            {"_referenceId", product},
            {"_zoltCoinsRewardQuantityA", amount},
            {"_zoltCoinsRewardQuantityB", amount}};
}

// Runs the lists over assets that are packed, loaded and looked up by path. The services here get
// no screens, offer wall or loot, so the tests in this group stay with showing cards and with a
// tap that must not start a purchase.
class StoreSectionListsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterStoreCurrencySectionTypes();
        CoreConfigurationData::RegisterTypes();
        // A function-local static runs the lambda once per process, however many tests use the
        // fixture, while the two registrations above are repeated for each test and have to
        // tolerate that.
        static const bool registered = [] {
            SectionWebShopButton::RegisterType();
            return true;
        }();
        (void)registered;
        Engine::Json zoltList = Engine::Json::array(), skipList = Engine::Json::array(),
                     liquorList = Engine::Json::array();
        Testing::ShippedBundles::Packed assets = {
            {"Store/ZoltCard.asset", "Blueprint", Engine::ParseJson(kSectionZoltCard).dump()},
            {"Store/SkipCard.asset", "Blueprint", Engine::ParseJson(kSectionSkipCard).dump()},
            {"Store/LiquorCard.asset", "Blueprint", Engine::ParseJson(kSectionLiquorCard).dump()},
            {"Store/Offerwall.asset", "OfferwallZoltCoinsCardData",
             R"({"$type": "OfferwallZoltCoinsCardData"})"}};
        // The offer wall's card takes index 0 of the list, so the packs from the loop below are
        // Pack(1) listed, Pack(2) unlisted, Pack(3) unsellable and Pack(4) hidden.
        zoltList.push_back({{"_path", "Store/Offerwall.asset"}});
        for (const char* product : {"pack_listed", "pack_unlisted", "pack_unsellable", "pack_hidden"}) {
            const std::string path = std::string("Store/") + product + ".asset";
            assets.push_back({path, "StoreZoltCoinsCardData", SectionPack(product, 100).dump()});
            zoltList.push_back({{"_path", path}});
        }
        // A skip costs ten times its hours: 10 for one hour and 40 for four. The affordability
        // test sets its balances around the 40.
        for (int hours : {1, 4}) {
            const std::string path = "Store/Skip" + std::to_string(hours) + ".asset";
            assets.push_back({path, "TimeSkipCardData",
                              Engine::Json{{"$type", "TimeSkipCardData"},
                                           {"_purchaseCurrency", 1},
                                           {"_purchasePrice", hours * 10},
                                           {"_timeSkipRewardLength", hours}}
                                  .dump()});
            skipList.push_back({{"_path", path}});
        }
        for (int quantity : {250, 1500}) {
            const std::string path = "Store/Liquor" + std::to_string(quantity) + ".asset";
            assets.push_back({path, "StoreLiquorCardData",
                              Engine::Json{{"$type", "StoreLiquorCardData"},
                                           {"_purchasePrice", quantity / 10},
                                           {"_liquorRewardQuantity", quantity}}
                                  .dump()});
            liquorList.push_back({{"_path", path}});
        }
        // A failed ASSERT in SetUp keeps googletest from running the test body, so no list is
        // tried without its assets.
        ASSERT_TRUE(bundles.Load({{"store", assets}}));
        Engine::SceneManager::Register("empty", [] {});
        bundles.driver.LoadScene("empty");
        data.storeConfigurationData =
            std::make_shared<StoreConfigurationData>(Testing::MakeRecord<StoreConfigurationData>(
                {{"_zoltCoinsCardList", zoltList},
                 {"_timeSkipList", skipList},
                 {"_liquorCardList", liquorList},
                 {"_zoltCoinCardBlueprints",
                  {{{"_type", "StoreZoltCoinsCardData"},
                    {"_blueprint", {{"_path", "Store/ZoltCard.asset"}}}}}}}));
        // pack_unlisted is left out on purpose, so the store has no product for it.
        // pack_unsellable is listed but not available. pack_hidden is an ordinary product until a
        // test gives its card a replacement that hides it.
        for (const char* listed : {"pack_listed", "pack_unsellable", "pack_hidden"}) {
            auto product = std::make_shared<Testing::FakePlatformProduct>(listed, listed);
            product->meta.localizedPriceString = "$1.99";
            product->available = std::string(listed) != "pack_unsellable";
            store.Add(listed, product);
        }
        StoreSectionServices::Install([this] {
            StoreSectionServices services;
            services.wallet = &player;
            services.data = &data;
            services.store = &store;
            services.automatedBusinessCount = [this] { return automated; };
            return services;
        });
        container = Engine::Node::Create("Container");
    }
    void TearDown() override {
        Engine::Node::Destroy(container);
        bundles.driver.Step();
        StoreSectionServices::Install(nullptr);
        // The payment hooks are global. The web-shop test switches them on, and without this reset
        // later tests would run with the web shop enabled.
        Moorfield::Services::ExternalPayment::ExternalPaymentHooks::Installed() = {};
    }
    // Gives null for index 0, as the offer wall's card is no store pack. The result is the very
    // record the list shows, so a replacement set on it before Setup takes effect.
    std::shared_ptr<StoreZoltCoinsCardData> Pack(size_t index) {
        return std::dynamic_pointer_cast<StoreZoltCoinsCardData>(
            data.storeConfigurationData->zoltCoinsCardList().at(index));
    }
    static std::string Text(const Engine::ComponentReference<Engine::RichText>& text) {
        return text.Get() != nullptr ? text->text() : std::string();
    }

    Testing::ShippedBundles bundles;
    Testing::FakeDataManager data;
    Testing::FakeUserDataService player;
    Testing::FakeStorePurchasing store;
    int32_t automated = 0;
    Engine::Node* container = nullptr;
};

// Which packs show, and with what price: the offer wall's card is no store
// pack; a pack whose replacement hides it or whose product cannot be sold now
// is left out; a pack the store does not list shows "N/A" and its tap starts
// nothing. A replacement's own product id the store does not list is such a pack.
TEST_F(StoreSectionListsTest, ThePremiumCurrencyListShowsTheSellablePacksAndNAForAnUnlistedOne) {
    ZoltcoinStoreCardValues hidden;
    hidden.ShowCard = false;
    Pack(4)->ZoltcoinStoreCardAbResource = hidden;
    // A card with a replacement is held back until this flag says that its product is in the
    // store, as the waiting test further down shows. Setting it leaves ShowCard as the one reason
    // for the card to be missing.
    Pack(4)->IsProductInTheStore = true;
    auto* list = container->AddComponent<StoreZoltCoinsList>();
    list->_zoltCoinsCardContainer.Set(container);
    list->Setup();
    // Two of five entries remain: the offer wall's card, the unsellable pack and the hidden pack
    // are left out.
    ASSERT_EQ(list->cards().size(), 2u);
    EXPECT_EQ(list->cards()[0].Get()->cardData(), Pack(1));
    EXPECT_EQ(Text(dynamic_cast<PurchasableZoltCoinDisplay*>(list->cards()[0].Get())->_priceText), "$1.99");
    auto* unlisted = dynamic_cast<PurchasableZoltCoinDisplay*>(list->cards()[1].Get());
    EXPECT_EQ(unlisted->cardData(), Pack(2));
    EXPECT_EQ(Text(unlisted->_priceText), "N/A");
    EXPECT_EQ(Text(unlisted->_quantityText), "x100");
    // A store screen is present, so the purchase is not stopped by a missing host. No recorded
    // quantity means that the tap ended before it asked for purchase arguments.
    SectionHost host;
    unlisted->OnCardPressed();
    EXPECT_TRUE(store.purchases.empty()) << "no price, no purchase";
    EXPECT_TRUE(host.quantities.empty());

    // A remote replacement selling under a product id the store does not list.
    list->Clear();
    EXPECT_EQ(container->childCount(), 0u);
    ZoltcoinStoreCardValues remote;
    remote.RewardAmount = 150;
    remote.StoreProductName = "pack_listed";
    // The replacement's own id takes precedence over its product name. pack_listed is on sale at
    // $1.99, but remote_only_id is not, so the price becomes N/A while the amount of 150 still
    // comes from the replacement.
    remote.ProductId = "remote_only_id";
    Pack(1)->ZoltcoinStoreCardAbResource = remote;
    Pack(1)->IsProductInTheStore = true;
    list->Setup();
    ASSERT_FALSE(list->cards().empty());
    auto* replaced = dynamic_cast<PurchasableZoltCoinDisplay*>(list->cards()[0].Get());
    EXPECT_EQ(replaced->cardData(), Pack(1));
    EXPECT_EQ(Text(replaced->_priceText), "N/A");
    EXPECT_EQ(Text(replaced->_quantityText), "x150");
}

// A pack whose product is still being added waits in place; the packs behind
// it appear after it, once it is in the store.
TEST_F(StoreSectionListsTest, APackWaitingForItsProductHoldsBackThePacksBehindIt) {
    ZoltcoinStoreCardValues adding;
    adding.RewardAmount = 100;
    adding.StoreProductName = "pack_listed";
    Pack(1)->ZoltcoinStoreCardAbResource = adding;
    Pack(1)->IsProductInTheStore = false;
    auto* list = container->AddComponent<StoreZoltCoinsList>();
    list->_zoltCoinsCardContainer.Set(container);
    list->Setup();
    EXPECT_TRUE(list->cards().empty());
    bundles.driver.Step();
    bundles.driver.Step();
    EXPECT_TRUE(list->cards().empty()) << "still waiting";
    Pack(1)->IsProductInTheStore = true;
    // One frame is enough for the waiting card and those behind it to appear. Pack(4) has no
    // replacement in this test and its product is available, so it is the third card; the
    // unsellable pack stays out.
    bundles.driver.Step();
    ASSERT_EQ(list->cards().size(), 3u) << "the waiting pack, the unlisted one and the last one";
    EXPECT_EQ(list->cards()[0].Get()->cardData(), Pack(1));
    EXPECT_EQ(list->cards()[1].Get()->cardData(), Pack(2));
}

// Without an automated business the four placeholders show instead of the
// cards; a clear leaves only the placeholders; the affordability mark follows
// the exact price.
TEST_F(StoreSectionListsTest, TheTimeSkipListShowsItsPlaceholdersUntilABusinessIsAutomated) {
    auto* list = container->AddComponent<TimeSkipList>();
    list->_smallCardBlueprint =
        Moorfield::Services::AssetManagement::AssetReferenceBlueprint("Store/SkipCard.asset");
    list->_timeSkipCardContainer.Set(container);
    Engine::NodeReference* placeholders[] = {&list->_timeSkipLockedDisplay, &list->_timeSkipLocked1Display,
                                             &list->_timeSkipLocked2Display, &list->_timeSkipLocked3Display};
    for (Engine::NodeReference* placeholder : placeholders) {
        Engine::Node* locked = Engine::Node::Create("Locked");
        // The placeholders share the container with the cards, so Clear has to tell them apart:
        // six children go down to four.
        locked->SetParent(container);
        placeholder->Set(locked);
    }
    list->Setup();
    // The cards exist from Setup on and are merely switched off, so entering the screen can swap
    // them with the placeholders without building them again.
    ASSERT_EQ(list->cards().size(), 2u);
    for (const auto& card : list->cards())
        EXPECT_FALSE(card.Get()->node()->activeSelf());
    for (Engine::NodeReference* placeholder : placeholders)
        EXPECT_TRUE(placeholder->Get()->activeSelf());
    automated = 1;
    list->OnScreenEnter();
    for (const auto& card : list->cards())
        EXPECT_TRUE(card.Get()->node()->activeSelf());
    for (Engine::NodeReference* placeholder : placeholders)
        EXPECT_FALSE(placeholder->Get()->activeSelf());

    const auto marked = [&] {
        std::vector<bool> shown;
        for (const auto& card : list->cards())
            shown.push_back(card.Get()->_notificationIconImage->node()->activeSelf());
        return shown;
    };
    // 39.5 would count as 40 if it were rounded, and the second mark would come on too early. At
    // exactly 40 it does come on, so a balance equal to the price is enough.
    player.zoltCoins = 39.5;
    list->RefreshNotifications();
    EXPECT_EQ(marked(), (std::vector<bool>{true, false})) << "10 is affordable, 40 is not";
    player.zoltCoins = 40;
    list->RefreshNotifications();
    EXPECT_EQ(marked(), (std::vector<bool>{true, true}));

    list->Clear();
    EXPECT_EQ(container->childCount(), 4u) << "the placeholders stay";
    EXPECT_TRUE(list->cards().empty());
}

TEST_F(StoreSectionListsTest, TheLiquorListShowsThePacksItsABValuesShow) {
    auto* list = container->AddComponent<StoreLiquorList>();
    // The component is added by hand and not from a document, so its blueprint and container are
    // assigned here before Setup uses them.
    list->_smallCardBlueprint =
        Moorfield::Services::AssetManagement::AssetReferenceBlueprint("Store/LiquorCard.asset");
    list->_liquorCardContainer.Set(container);
    list->Setup();
    ASSERT_EQ(list->cards().size(), 2u);
    EXPECT_EQ(Text(list->cards()[0].Get()->_quantityText), "x250");
    EXPECT_EQ(Text(list->cards()[1].Get()->_priceText), "150");
    list->Clear();
    EXPECT_EQ(container->childCount(), 0u);
}

// The banner asks for content at most once per interval from store entry; the
// first entry asks at once. A tap opens the offer wall when it is ready, else
// the info dialog in its not-connected content.
class StoreOfferwallBannerTest : public StoreSectionsTest {};

TEST_F(StoreOfferwallBannerTest, StoreEntriesAskForContentAtMostOncePerInterval) {
    SectionOfferwall wall;
    offerwall = &wall;
    auto* banner = canvas->AddComponent<OfferwallBanner>();
    banner->Initialize();
    struct Step {
        double after;
        int requests;
    };
    // Each entry gives the seconds since the step before and the requests expected in total. The
    // first request is made at 0. At 5 seconds it is too early for another; at 21 the second is
    // due; at 22 it is too early again; at 41.5, which is 20.5 after the second, the third is due.
    const Step steps[] = {{0, 1}, {5, 1}, {16, 2}, {1, 2}, {19.5, 3}};
    for (const Step& step : steps) {
        now = now.AddSeconds(step.after);
        banner->OnScreenEnter();
        EXPECT_EQ(wall.requests, step.requests) << step.after;
    }
    banner->OnCardPressed();
    EXPECT_EQ(wall.shown, 1);
    wall.connected = false;
    banner->OnCardPressed();
    EXPECT_EQ(wall.shown, 1);
    ASSERT_FALSE(screens.requests.empty());
    EXPECT_EQ(screens.requests.back().lookupKey, "OfferwallInfoDialog");
    // The wall ends with this test body, but the fixture still runs a frame while it is taken
    // down. Clearing the pointer keeps the services from handing out a destroyed object.
    offerwall = nullptr;
}

TEST_F(StoreOfferwallBannerTest, ASaleRunningOutHidesThePillWithinASecondAndAsksForContent) {
    SectionOfferwall wall;
    wall.sale = true;
    wall.secondsLeft = 2;
    offerwall = &wall;
    Engine::Node* pill = Engine::Node::Create("Pill");
    pill->SetParent(canvas);
    auto* banner = canvas->AddComponent<OfferwallBanner>();
    banner->_salePill.Set(pill);
    banner->Initialize();
    banner->OnScreenEnter();
    EXPECT_TRUE(pill->activeSelf());
    const int asked = wall.requests;
    // The loop is bounded, so a banner that stops updating its timer fails the check below instead
    // of looping forever. The extra frame after the loop gives the banner time to act on the ended
    // sale and hide the pill.
    for (int i = 0; i < 4 && wall.sale; ++i)
        driver.StepFrame(1.0);
    driver.StepFrame(1.0);
    EXPECT_FALSE(pill->activeSelf());
    EXPECT_GT(wall.requests, asked);
    offerwall = nullptr;
}

TEST_F(StoreOfferwallBannerTest, TheFreeCardLeadsToTheFreeOffersThenTheOfferWallAndElseDoesNothing) {
    SectionOfferwall wall;
    offerwall = &wall;
    auto* card = canvas->AddComponent<OfferwallZoltCoinDisplay>();
    card->Setup(std::make_shared<OfferwallZoltCoinsCardData>());
    // Three states follow in turn: credits still to be received open the free offers; once they
    // are received, legacy offers open the offer wall; with neither, the tap does nothing. The
    // counters keep running, so their sum is 2 after the first two taps and the last tap must
    // leave it there.
    wall.creditsReceived = false;
    card->OnCardPressed();
    EXPECT_EQ(wall.freeOffersOpened, 1);
    wall.creditsReceived = true;
    wall.legacyOffers = true;
    card->OnCardPressed();
    EXPECT_EQ(wall.legacyShown, 1);
    wall.legacyOffers = false;
    card->OnCardPressed();
    EXPECT_EQ(wall.freeOffersOpened + wall.legacyShown, 2) << "nothing to be had: the tap does nothing";
    offerwall = nullptr;
}

TEST(OfferwallBannerShown, OnlyWithAnOfferWallAndWhenTheABValueSaysSo) {
    SectionOfferwall wall;
    auto data = std::make_shared<OfferwallBannerData>();
    data->name = "OfferwallBanner";
    EXPECT_FALSE(OfferwallBanner::ShouldShowBanner(data.get(), nullptr))
        << "no offer wall: hidden, never dead";
    EXPECT_TRUE(OfferwallBanner::ShouldShowBanner(data.get(), &wall));
    EXPECT_EQ(data->_showFreeZoltcoinBundle, true);
}

// With the web shop selling, each sellable pack shows its web-shop button set up
// for its product, feature, reward and card amount; the grid's cells and the
// section grow by the extra height, and shrink back once no button shows.
TEST_F(StoreSectionListsTest, TheWebShopButtonShowsBesideThePriceAndTheCellsGrowWithIt) {
    using Moorfield::Services::ExternalPayment::ExternalPaymentHooks;
    ExternalPaymentHooks::Installed().isExternalPaymentEnabled = [] { return true; };
    Engine::Node* section = Engine::Node::Create("Section", container);
    // The section starts at 580 in both its size and its preferred height, and the cells at 420.
    // The growth is checked against the list's own extra height, so the test still holds when that
    // value changes.
    section->AddComponent<Engine::RectTransform>()->SetSizeDelta({1000, 580});
    section->AddComponent<Engine::LayoutElement>()->SetPreferredHeight(580);
    auto* grid = section->AddComponent<Engine::GridLayoutGroup>();
    grid->cellSize = {300, 420};
    auto* list = section->AddComponent<StoreZoltCoinsList>();
    list->_zoltCoinsCardContainer.Set(section);
    list->_gridLayoutGroup.Set(grid);
    list->Setup();
    ASSERT_FALSE(list->cards().empty());
    auto* card = dynamic_cast<PurchasableZoltCoinDisplay*>(list->cards()[0].Get());
    ASSERT_NE(card, nullptr);
    auto* web = dynamic_cast<SectionWebShopButton*>(card->_externalPaymentBuyButton.Get());
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->setUpWith, "pack_listed pack_listed");
    EXPECT_EQ(web->feature, SectionWebShopButton::Feature::StoreHardCurrency);
    EXPECT_EQ(web->cardAmount, 100);
    ASSERT_EQ(web->rewards.size(), 1u);
    EXPECT_EQ(web->rewards[0].count(), 100);
    EXPECT_EQ(web->promoName, "pack_listed") << "the card's reference id";
    EXPECT_TRUE(card->IsDisplayingExternalButton());
    EXPECT_TRUE(web->node()->activeSelf());
    EXPECT_TRUE(card->_storeNameText->node()->activeSelf());
    EXPECT_EQ(grid->cellSize.y, 420 + list->_gridExtraHeight);
    EXPECT_EQ(section->GetComponent<Engine::LayoutElement>()->preferredHeight(),
              580 + list->_gridExtraHeight);

    // The button refused (no parity entry): hidden, and the cells give their height back.
    SectionWebShopButton::shows = false;
    list->Clear();
    list->Setup();
    // Restored before the checks, since a failing ASSERT leaves the test at once and the flag
    // would stay false for later tests.
    SectionWebShopButton::shows = true;
    ASSERT_FALSE(list->cards().empty());
    auto* plain = dynamic_cast<PurchasableZoltCoinDisplay*>(list->cards()[0].Get());
    EXPECT_FALSE(plain->IsDisplayingExternalButton());
    EXPECT_FALSE(plain->_externalPaymentBuyButton->node()->activeSelf());
    // Exactly the first height again: growth that was not taken back, or was added to an already
    // grown cell, would show as a larger number.
    EXPECT_EQ(grid->cellSize.y, 420);
    EXPECT_EQ(section->GetComponent<Engine::LayoutElement>()->preferredHeight(), 580);
}

// Without the web shop the buttons stay hidden and the grid keeps its size.
TEST_F(StoreSectionListsTest, WithoutTheWebShopNoButtonShowsAndTheGridKeepsItsSize) {
    Engine::Node* section = Engine::Node::Create("Section", container);
    section->AddComponent<Engine::RectTransform>();
    auto* grid = section->AddComponent<Engine::GridLayoutGroup>();
    grid->cellSize = {300, 420};
    auto* list = section->AddComponent<StoreZoltCoinsList>();
    list->_zoltCoinsCardContainer.Set(section);
    list->_gridLayoutGroup.Set(grid);
    list->Setup();
    ASSERT_FALSE(list->cards().empty());
    auto* card = dynamic_cast<PurchasableZoltCoinDisplay*>(list->cards()[0].Get());
    EXPECT_FALSE(card->IsDisplayingExternalButton());
    // An empty string means that the card did not even try to set the button up, which differs
    // from a button that was tried and refused.
    EXPECT_EQ(dynamic_cast<SectionWebShopButton*>(card->_externalPaymentBuyButton.Get())->setUpWith, "");
    EXPECT_EQ(grid->cellSize.y, 420);
}

}  // namespace

}  // namespace store_currency_sections_test
