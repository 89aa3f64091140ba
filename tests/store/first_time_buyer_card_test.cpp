// The first-time-buyer pack's card, made from its shipped blueprint: it waits
// for its product, shows the store's price and the pack's liquor, starts the
// purchase, grants a purchase no handler took exactly once and ends with the
// loot; and when the store screen offers it at all.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "characters/screens/ScreenServices.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/FirstTimeBuyerPackCardData.h"
#include "data/records/PromoConfigurationData.h"
#include "data/records/PurchaseConfigurationData.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/SceneManager.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Canvas.h"
#include "player/records/PlayerRecordSources.h"
#include "player/records/UserProgressData.h"
#include "rewards/offers/PurchaseSuccessfulDialog.h"
#include "store/screens/FirstTimeBuyerPackCardDisplay.h"
#include "store/screens/StoreScreen.h"
#include "support/DataFixtures.h"
#include "support/FakeDataManager.h"
#include "support/FakeMapServices.h"
#include "support/FakePlatformProduct.h"
#include "support/FakeScreens.h"
#include "support/FakeStorePurchasing.h"
#include "support/FakeUserDataService.h"
#include "support/ShippedBundles.h"
#include "ui/ScreenTypes.h"
#include "webshop/ExternalPaymentBuyButton.h"
#include "webshop/WebShopSetUp.h"

namespace first_time_buyer_card_test {

namespace {

// Reads a prefab from the content folder and wraps its "root" object as a blueprint. A missing
// file gives nullptr, which MakeCard turns into a test failure.
std::shared_ptr<Engine::Blueprint> ShippedPrefab(const std::string& relative) {
    const auto bytes =
        Engine::Files::ReadAll(std::string(MOORFIELD_CONTENT_DIR) + "/bundles/prefabs/Prefabs/" + relative);
    if (!bytes)
        return nullptr;
    auto blueprint = std::make_shared<Engine::Blueprint>();
    blueprint->name = relative;
    blueprint->root = Engine::ParseJson(*bytes)["root"];
    return blueprint;
}

// The store's host as the card reaches it: what was collected.
class RecordingHost final : public StoreScreenHost {
public:
    // The host is installed for the whole process while this object lives, so two must not
    // overlap: the first one destroyed would uninstall the other.
    RecordingHost() { Install(this); }
    ~RecordingHost() override { Install(nullptr); }
    PurchaseArgs GetPurchaseArgs(int32_t) override { return {}; }
    void OnAllPurchasedItemsCollected(int32_t group) override { collected.push_back(group); }
    void RemoveFirstTimeBuyerPackDisplay() override { ++removed; }
    std::vector<int32_t> collected;
    int removed = 0;
};

// Puts a shipped card on a canvas with a fake store, wallet, screen manager and loot effect behind
// it. Many of these are reached through process-wide hooks, which SetUp fills with lambdas
// capturing the fixture and TearDown clears again.
class FirstTimeBuyerCardTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The card's web-shop button is the web shop module's.
        SetUpWebShop();
        RegisterScreenTypes();
        RegisterStoreScreenTypes();
        PurchaseSuccessfulDialog::RegisterType();
        CoreConfigurationData::RegisterTypes();
        // The product asset names its record type as a string, so the types are registered before
        // the bundle is loaded.
        ASSERT_TRUE(bundles.Load({{"store",
                                   {{"Store/StarterPack.asset", "StorePurchaseData",
                                     Engine::Json{{"_productReferenceName", "first_time_buyer_pack"},
                                                  {"_productId", "com.game.starter"}}
                                         .dump()}}}}));
        // The configuration refers to the product by asset path, which has to match the path
        // loaded just above.
        data.purchaseConfigurationData =
            std::make_shared<PurchaseConfigurationData>(Testing::MakeRecord<PurchaseConfigurationData>(
                {{"_purchaseProducts", {{{"_path", "Store/StarterPack.asset"}}}}}));
        pack->name = "Store/FirstTimeBuyerPack.asset";
        // This name ties the pieces together: it is also the asset's _productReferenceName and the
        // key under which the product is added to the fake store. A change in one place needs the
        // same change in the others.
        pack->_storeProductName = "first_time_buyer_pack";
        pack->_referenceId = "ftb";
        pack->_liquorRewardQuantity = 300;
        auto product = std::make_shared<Testing::FakePlatformProduct>("com.game.starter", "com.game.starter");
        product->meta.localizedPriceString = "$2.99";
        // The transaction id, which the grant later records as the sub-source of the liquor it
        // adds.
        product->transaction = "GPA.9";
        starter = product;
        store.Add("first_time_buyer_pack", starter);
        // The store also knows the product by its id, and the record comes from the configuration
        // above, so both describe the same product.
        store.definitionsById["com.game.starter"] =
            dynamic_cast<const StorePurchaseData*>(data.purchaseConfigurationData->products().front().get());
        Engine::SceneManager::Register("empty", [] {});
        bundles.driver.LoadScene("empty");
        PurchaseSuccessfulDialog::hooks().explosion = &loot;
        // The same record is returned whatever content is asked for, so the purchase mark the card
        // sets can be read from progress.
        PlayerRecordSources::Edit().progress = [this](UserDataContent) { return progress; };
        ScreenServices::Install([this] {
            ScreenServices services;
            // One fake serves as both wallet and content, which puts the currency calls and the
            // offsets in one place.
            services.wallet = &users;
            services.content = &users;
            services.screens = &screens;
            services.data = &data;
            return services;
        });
        StoreScreen::hooks().store = [this]() -> StorePurchasing* { return &store; };
        canvas = Engine::Node::Create("Canvas");
        canvas->AddComponent<Engine::RectTransform>()->SetSizeDelta({1080, 1920});
        canvas->AddComponent<Engine::Canvas>();
    }

    void TearDown() override {
        // The canvas goes first, with a frame stepped after it, while the services and hooks are
        // still there for a card being torn down. They are cleared afterwards, because their
        // lambdas refer to this fixture.
        Engine::Node::Destroy(canvas);
        bundles.driver.Step();
        StoreScreen::hooks() = {};
        ScreenServices::Install(nullptr);
        PlayerRecordSources::Edit().progress = nullptr;
        PurchaseSuccessfulDialog::hooks() = {};
    }

    // Instantiates the shipped card under the canvas and sets it up with the pack and a callback
    // that counts fulfilments. It returns nullptr, with a failure recorded, when the prefab is
    // missing or cannot be built; callers assert on the result before using it.
    FirstTimeBuyerPackCardDisplay* MakeCard() {
        const auto blueprint = ShippedPrefab("Store/Cards/FirstTimeBuyerPackCard.asset");
        EXPECT_NE(blueprint, nullptr);
        if (!blueprint)
            return nullptr;
        std::string error;
        Engine::Node* node = Engine::Documents::Instantiate(*blueprint, canvas, &error);
        EXPECT_NE(node, nullptr) << error;
        auto* card = node != nullptr ? node->GetComponent<FirstTimeBuyerPackCardDisplay>() : nullptr;
        if (card != nullptr)
            card->Setup(pack, [this] { ++fulfilled; });
        return card;
    }

    // "(none)" marks a reference the blueprint left unset, which an empty string would hide among
    // texts that are merely blank.
    std::string Text(const Engine::ComponentReference<Engine::RichText>& text) const {
        return text.Get() != nullptr ? text.Get()->text() : std::string("(none)");
    }

    // Sums the additions of liquor alone; spending and other currencies are left out.
    double LiquorAdded() const {
        double sum = 0;
        for (const auto& call : users.currencyCalls)
            if (call.add && call.currency == UserDataCurrency::Liquor)
                sum += call.amount;
        return sum;
    }

    // Also holds the frame driver that the tests step.
    Testing::ShippedBundles bundles;
    Engine::Testing::LogCapture logs;
    Testing::FakeDataManager data;
    Testing::FakeUserDataService users;
    Testing::FakeScreenManager screens;
    Testing::FakeStorePurchasing store;
    Testing::FakeLootExplosion loot;
    // Installs itself when constructed, so a card made in any of these tests reports its collected
    // groups here.
    RecordingHost host;
    std::shared_ptr<FirstTimeBuyerPackCardData> pack = std::make_shared<FirstTimeBuyerPackCardData>();
    std::shared_ptr<PlatformProduct> starter;
    std::shared_ptr<UserProgressData> progress = std::make_shared<UserProgressData>();
    Engine::Node* canvas = nullptr;
    // How often the card told its owner that the pack was granted.
    int fulfilled = 0;
};

TEST_F(FirstTimeBuyerCardTest, TheCardWaitsForItsProductThenShowsThePriceAndTheLiquor) {
    FirstTimeBuyerPackCardDisplay* card = MakeCard();
    ASSERT_NE(card, nullptr);
    // Several frames pass to show that the card really waits, and did not merely miss its first
    // frame.
    for (int frame = 0; frame < 3; ++frame)
        bundles.driver.Step();
    EXPECT_TRUE(card->productID().empty()) << "no price before the product is in the store";

    // Only the flag on the pack changes. Nobody notifies the card, so it has to notice the change
    // by itself during the next frame.
    pack->IsProductInTheStore = true;
    bundles.driver.Step();
    EXPECT_EQ(card->productID(), "com.game.starter");
    EXPECT_EQ(Text(card->_buttonText), "$2.99");
    // The number is the pack's _liquorRewardQuantity, set to 300 in SetUp.
    EXPECT_EQ(Text(card->_liquorCountText), "300\nLiquor!");
    EXPECT_FALSE(Text(card->_bestDealText).empty());
    EXPECT_TRUE(card->node()->activeSelf());
}

// With the web shop selling the pack, the shipped card shows its web-shop
// button (the shop's price and bonus), the "OR" between the two and the in-app
// store name; a tap on it hands the pack's record to the purchase.
TEST_F(FirstTimeBuyerCardTest, TheWebShopButtonShowsBesideTheStoresAndBuysThePackThere) {
    using namespace Moorfield::Services::ExternalPayment;
    // Only the members the button needs give real answers. The shop's id for the pack differs from
    // the store's, so the request below proves that the mapping was used; other ids map to an
    // empty string.
    struct Catalogue : XsollaCatalogue {
        std::vector<std::string> GetAllProductIDs() const override { return {}; }
        std::optional<XsollaProductPayload> GetPayload(const std::string&) const override {
            return std::nullopt;
        }
        std::optional<std::string> GetPrice(const std::string&) const override { return "$2.99"; }
        double GetUsdPrice(const std::string&) const override { return 2.99; }
        std::string GetXsollaProductID(const std::string& id) const override {
            return id == "com.game.starter" ? "ftb_pack" : "";
        }
        BonusCurrency GetBonusCurrency(ExternalPaymentAvailableFeature, double,
                                       const IBonusCurrencyCalculatorExtraArgs*) const override {
            BonusCurrency bonus;
            bonus.icon = std::make_shared<Engine::Sprite>();
            bonus.text = "+150";
            bonus.amount = 150;
            return bonus;
        }
    } catalogue;
    std::vector<ExternalPaymentButtonServices::PendingRequest> requests;
    // A reference to the process-wide set, so the assignments below take effect for buttons
    // created elsewhere.
    auto& services = ExternalPaymentButtonServices::Installed();
    services.isExternalPurchaseEnabled = [] { return true; };
    services.isInitialized = [] { return true; };
    services.catalogue = [&catalogue]() -> const XsollaCatalogue* { return &catalogue; };
    // Keeps a copy of each request for the checks and returns no pending purchase. The purchase
    // set up below does nothing, so the test ends at the request.
    services.createPendingPurchase =
        [&requests](const ExternalPaymentButtonServices::PendingRequest& request) {
            requests.push_back(request);
            return std::shared_ptr<IExternalPendingPurchase>();
        };
    services.purchase = [](std::string, std::shared_ptr<IExternalPendingPurchase>, std::string,
                           Engine::CancellationToken) -> Engine::Async<void> { co_return; };
    ExternalPaymentHooks::Installed().isExternalPaymentEnabled = [] { return true; };
    ExternalPaymentHooks::Installed().inGameButtonStoreName = [] {
        return std::optional<std::string>("IN-APP");
    };

    FirstTimeBuyerPackCardDisplay* card = MakeCard();
    ASSERT_NE(card, nullptr);
    pack->IsProductInTheStore = true;
    bundles.driver.Step();
    // The cast gives nullptr both for an unset reference and for a component of another type, so
    // the assertion covers the two.
    auto* web = dynamic_cast<ExternalPaymentBuyButtonView*>(card->_externalPaymentBuyButton.Get());
    ASSERT_NE(web, nullptr);
    EXPECT_TRUE(web->node()->activeSelf());
    EXPECT_EQ(web->_priceText->text(), "$2.99");
    EXPECT_EQ(web->_extraCurrencyAmount->text(), "+150");
    EXPECT_TRUE(card->_middleText->activeSelf());
    EXPECT_EQ(Text(card->_buyButtonStoreName), "IN-APP");
    web->_button->onClick.Invoke();
    // The request is looked for after a few frames, not directly after the click.
    bundles.driver.Step(3);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].sku, "ftb_pack");
    EXPECT_EQ(requests[0].feature, ExternalPaymentAvailableFeature::FirstTimeBuyer);
    // The web-shop purchase must carry the pack's product name and, in its extra arguments, the
    // pack's data name, so that it can be traced back to this pack.
    EXPECT_EQ(requests[0].promoName, pack->storeProductName());
    ASSERT_NE(dynamic_cast<FtbExternalPendingPurchaseExtraArgs*>(requests[0].extraArgs.get()), nullptr);
    EXPECT_EQ(dynamic_cast<FtbExternalPendingPurchaseExtraArgs*>(requests[0].extraArgs.get())->CardName,
              pack->dataName());
    // The installed lambdas refer to locals of this test, so both sets are replaced with default
    // ones before those locals go.
    ExternalPaymentButtonServices::Installed() = ExternalPaymentButtonServices();
    ExternalPaymentHooks::Installed() = ExternalPaymentHooks();
}

TEST_F(FirstTimeBuyerCardTest, ACardWhoseProductTheStoreDoesNotSellHides) {
    // The pack claims that its product is in the store while the store has none by that name. The
    // card must trust the store, hide itself and buy nothing even when pressed.
    store.productsByName.clear();
    pack->IsProductInTheStore = true;
    FirstTimeBuyerPackCardDisplay* card = MakeCard();
    ASSERT_NE(card, nullptr);
    bundles.driver.Step();
    EXPECT_TRUE(card->productID().empty());
    EXPECT_FALSE(card->node()->activeSelf());
    card->OnCardPressed();
    EXPECT_TRUE(store.purchases.empty());
}

TEST_F(FirstTimeBuyerCardTest, ATapBuysThePackOnceAndAFailureLetsThePlayerTryAgain) {
    pack->IsProductInTheStore = true;
    FirstTimeBuyerPackCardDisplay* card = MakeCard();
    ASSERT_NE(card, nullptr);
    bundles.driver.Step();
    card->OnCardPressed();
    card->OnCardPressed();  // a second tap while the sheet is up
    ASSERT_EQ(store.purchases.size(), 1u);
    // Refers into the fake's list, so it is read here and not after the later press, which adds
    // another purchase.
    const PurchaseRequest& request = store.purchases[0].request;
    EXPECT_EQ(request.ProductType, StorePurchaseData::PurchaseType::FirstTimeBuyerPack);
    EXPECT_EQ(request.InternalPromoName, "first_time_buyer_pack");
    ASSERT_NE(request.Product, nullptr);
    EXPECT_EQ(request.Product->productId(), "com.game.starter");
    // The reward travels with the request: one soft-currency entry of 300, the pack's liquor, and
    // the same 300 appears as the purchase amount.
    ASSERT_TRUE(request.ExplicitRewards.has_value());
    ASSERT_EQ(request.ExplicitRewards->size(), 1u);
    EXPECT_EQ((*request.ExplicitRewards)[0].rewardType(), RewardType::SoftCurrency);
    EXPECT_DOUBLE_EQ((*request.ExplicitRewards)[0].count(), 300);
    EXPECT_EQ(store.purchases[0].args.purchaseAmount, 300);
    ASSERT_FALSE(card->_buyButtons.empty());
    // The disabled button is the visible side of the lock that swallowed the second tap.
    EXPECT_FALSE(card->_buyButtons[0].Get()->interactable());

    // The failure is delivered through the callback the card gave the store. It must release the
    // button and let a new press through, hence two purchases in the end.
    store.purchases[0].args.onPurchaseFailed(starter, PurchaseError());
    EXPECT_TRUE(card->_buyButtons[0].Get()->interactable());
    card->OnCardPressed();
    EXPECT_EQ(store.purchases.size(), 2u);
}

TEST_F(FirstTimeBuyerCardTest, APurchaseNoHandlerTookIsGrantedOnceMarkedBoughtAndEndsWithItsLoot) {
    pack->IsProductInTheStore = true;
    FirstTimeBuyerPackCardDisplay* card = MakeCard();
    ASSERT_NE(card, nullptr);
    bundles.driver.Step();
    card->OnCardPressed();
    ASSERT_EQ(store.purchases.size(), 1u);
    // A copy, so the callbacks can be called several times without depending on the fake's list.
    const PurchaseArgs args = store.purchases[0].args;

    // The last argument says whether a handler has already granted the purchase. With true the
    // card must add nothing, or the player would get the liquor twice; with false the card grants
    // it itself.
    args.onPurchaseComplete("ftb", starter, true);
    EXPECT_DOUBLE_EQ(LiquorAdded(), 0) << "a handler granted it already";
    EXPECT_EQ(fulfilled, 0);

    args.onPurchaseComplete("ftb", starter, false);
    EXPECT_DOUBLE_EQ(LiquorAdded(), 300);
    // A single currency call shows that the 300 came as one grant, not as parts that add up to it.
    ASSERT_EQ(users.currencyCalls.size(), 1u);
    EXPECT_EQ(users.currencyCalls[0].subSource, "GPA.9");
    EXPECT_EQ(users.currencyCalls[0].itemType, "Liquor Bundle");
    EXPECT_TRUE(progress->didPurchaseFirstTimeBuyerPack());
    EXPECT_EQ(fulfilled, 1) << "the store screen removes the card";
    ASSERT_EQ(screens.requests.size(), 1u);
    EXPECT_TRUE(host.collected.empty()) << "the purchase ends with the loot, not before";
    // The fake screen manager only records the request, so the test creates the dialog and passes
    // it to onReady as a real manager would once the screen is open.
    auto* dialog = Engine::Node::Create("PurchaseSuccessfulDialog")->AddComponent<PurchaseSuccessfulDialog>();
    screens.requests.front().onReady(dialog);
    // Closing the dialog starts the loot and LandAll lets it arrive. Only then is the group
    // reported as collected to the host.
    dialog->HandleCloseButtonPress();
    loot.LandAll();
    ASSERT_EQ(host.collected.size(), 1u);
    // The collected group must be the one under which the wallet offset was added, which links the
    // end of the effect to this grant.
    EXPECT_EQ(host.collected[0], users.offsetsAdded.at(0).group);
}

TEST_F(FirstTimeBuyerCardTest, APurchaseOfAnotherProductGrantsNothing) {
    pack->IsProductInTheStore = true;
    FirstTimeBuyerPackCardDisplay* card = MakeCard();
    ASSERT_NE(card, nullptr);
    bundles.driver.Step();
    // Called on the card directly, since no purchase was started. Neither another product's id nor
    // a null product may grant the liquor, call the fulfilment callback or mark the pack as
    // bought, even though no handler took the purchase.
    card->OnPurchaseComplete("", std::make_shared<Testing::FakePlatformProduct>("other", "other"), false);
    card->OnPurchaseComplete("", nullptr, false);
    EXPECT_DOUBLE_EQ(LiquorAdded(), 0);
    EXPECT_EQ(fulfilled, 0);
    EXPECT_FALSE(progress->didPurchaseFirstTimeBuyerPack());
}

}  // namespace

}  // namespace first_time_buyer_card_test
