// The web-shop buy button: when it shows, what it shows (the parity table's
// SKU, the catalogue's price, the bonus row and its layout), what a press
// hands the purchase manager, the outside-offer consent, the refresh on a
// new remote setting, and the light's sweep.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/SceneManager.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Canvas.h"
#include "webshop/ExternalPaymentBuyButton.h"
#include "webshop/WebShopSetUp.h"

namespace buy_button_test {

namespace {

using namespace Moorfield::Services::ExternalPayment;
using Features::Crates::Reward;

// The tests build a buy button by hand, set it up for an app-store product and check what it shows
// and what it hands on when pressed. The button gets its data and actions from installed service
// hooks, which the fixture points at its own catalogue, flags and recording lists. A test sets
// those first, then makes the button, sets it up and presses it, stepping frames because purchases
// and notices are asynchronous. The hooks are shared state that refers to the fixture, so they are
// installed before each test and removed after it.
class FakeCatalogue : public XsollaCatalogue {
public:
    std::map<std::string, std::string> parity;  // app-store id → SKU
    std::map<std::string, std::string> prices;  // SKU → price text
    std::map<std::string, double> usd;          // app-store id → USD
    BonusCurrency bonus;
    // Mutable because the lookups are const: the tests need to know whether, and with what, the
    // catalogue was asked.
    mutable std::vector<std::string> parityAsked;
    // Starts at -1, which no price in these tests has, so a bonus lookup that never happened
    // cannot pass for one.
    mutable double lastUsd = -1;

    std::vector<std::string> GetAllProductIDs() const override { return {}; }
    std::optional<XsollaProductPayload> GetPayload(const std::string&) const override { return std::nullopt; }
    // A SKU without a price gives no value, which differs from an empty price text.
    std::optional<std::string> GetPrice(const std::string& sku) const override {
        const auto it = prices.find(sku);
        return it != prices.end() ? std::optional<std::string>(it->second) : std::nullopt;
    }
    double GetUsdPrice(const std::string& productId) const override {
        const auto it = usd.find(productId);
        return it != usd.end() ? it->second : 0;
    }
    // The question is noted before the lookup, so a product without an entry is recorded too. Such
    // a product gives an empty string.
    std::string GetXsollaProductID(const std::string& productId) const override {
        parityAsked.push_back(productId);
        const auto it = parity.find(productId);
        return it != parity.end() ? it->second : std::string();
    }
    // The feature and the extra arguments play no part here: the same bonus comes back whatever is
    // asked, and only the USD price is noted.
    BonusCurrency GetBonusCurrency(ExternalPaymentAvailableFeature, double priceInUsd,
                                   const IBonusCurrencyCalculatorExtraArgs*) const override {
        lastUsd = priceInUsd;
        return bonus;
    }
};

// Holds everything the hooks refer to, so it must outlive each button and each purchase that a
// test starts.
class BuyButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetUpWebShop();
        Engine::SceneManager::Register("empty", [] {});
        driver.LoadScene("empty");
        // One product runs through all three maps: pack_small leads to hc_small by parity, the
        // price text is filed under hc_small, and the USD price under pack_small.
        catalogue.parity = {{"pack_small", "hc_small"}};
        catalogue.prices = {{"hc_small", "$0.99"}};
        catalogue.usd = {{"pack_small", 0.99}};
        // An empty sprite is enough, as the tests only ask whether there is an icon and whether it
        // is this one.
        catalogue.bonus.icon = std::make_shared<Engine::Sprite>();
        catalogue.bonus.text = "+ 10";
        // Amount and text are independent in this fake, so a test that changes one has to change
        // the other itself.
        catalogue.bonus.amount = 10;
        catalogue.bonus.reward = Reward(RewardType::HardCurrency, CardType::None, UserDataContent::Permanent,
                                        std::string(), std::string("Bonus ZoltCoins"), 10);
        auto& services = ExternalPaymentButtonServices::Installed();
        // Begins from a blank set, so that no hook from an earlier test can answer in this one.
        services = ExternalPaymentButtonServices();
        services.isExternalPurchaseEnabled = [this] { return enabled; };
        services.isInitialized = [this] { return initialized; };
        // Hands out the fixture's own catalogue by pointer, so a change a test makes later is seen
        // at the next read.
        services.catalogue = [this]() -> const XsollaCatalogue* { return &catalogue; };
        services.buttonLabels = [] {
            return std::optional<std::pair<std::string, std::string>>({"GAME STORE", "BONUS"});
        };
        services.onBonusCurrencyUpdate = [this]() -> Engine::Subscribable<>* { return &bonusUpdate; };
        services.createPendingPurchase =
            [this](const ExternalPaymentButtonServices::PendingRequest& request) {
                requests.push_back(request);
                // No record is made, only the request is kept. The null goes on to the purchase
                // hook, which ignores it.
                return std::shared_ptr<IExternalPendingPurchase>();
            };
        // The strings are taken by value because a coroutine may still need them after its caller
        // has moved on. Captures are different: they stay in the lambda object, so the hook must
        // not be replaced while a call is running.
        services.purchase = [this](std::string sku, std::shared_ptr<IExternalPendingPurchase>,
                                   std::string external, Engine::CancellationToken) -> Engine::Async<void> {
            purchases.push_back({sku, external});
            // The wait keeps the purchase under way for a frame, which gives a test time to see
            // the button locked.
            co_await Engine::NextFrame();
        };
        services.shouldDisplayExternalBillingPopup = [this] { return consentShown; };
        services.externalLinkConsent =
            [this](std::string shortUrl, std::string fullUrl) -> Engine::Async<std::pair<bool, std::string>> {
            consentUrls.push_back({shortUrl, fullUrl});
            co_await Engine::NextFrame();
            // The token comes back even on a decline, so the button has to go by the flag and not
            // by whether there is a token.
            co_return std::make_pair(consentAccepted, std::string("offer-token"));
        };
        services.shortStoreUrl = [] { return std::string("http://shop.test/webshop"); };
        services.paymentUrl = [](const std::string& sku) {
            return "http://shop.test/webshop/payment/item/" + sku;
        };
        services.showBusyDialog =
            [this](Engine::CancellationToken) -> Engine::Async<Engine::Ref<Engine::Component>> {
            ++busyOpened;
            // A component on a spare node plays the busy dialog. Closing it only counts, and the
            // node itself stays until TearDown.
            co_return Engine::Ref<Engine::Component>(busyNode->AddComponent<Engine::RectTransform>());
        };
        services.closeDialog = [this](Engine::Component*) { ++busyClosed; };
        busyNode = Engine::Node::Create("Busy");
    }
    void TearDown() override {
        // The buttons go first, while the hooks, the catalogue and the event they were set up with
        // still exist.
        for (Engine::Node* node : made)
            Engine::Node::Destroy(node);
        Engine::Node::Destroy(busyNode);
        driver.Step();
        // Takes out the lambdas that hold this fixture's address before the fixture is destroyed.
        ExternalPaymentButtonServices::Installed() = ExternalPaymentButtonServices();
    }

    // A button as the cards' blueprints build it: a horizontal row with the
    // price and the bonus row, the labels, the light over its base.
    ExternalPaymentBuyButtonView* MakeButton() {
        Engine::Node* root = Engine::Node::Create("WebShopBuy");
        // Noted for TearDown. A test that destroys its button itself has to take it off this list.
        made.push_back(root);
        root->AddComponent<Engine::RectTransform>()->SetSizeDelta({200, 80});
        const auto child = [](Engine::Node* parent, const char* name, Engine::Vector2 size) {
            Engine::Node* node = Engine::Node::Create(name, parent);
            node->AddComponent<Engine::RectTransform>()->SetSizeDelta(size);
            return node;
        };
        Engine::Node* row = child(root, "Row", {200, 60});
        auto* layout = row->AddComponent<Engine::HorizontalLayoutGroup>();
        // The authored left padding of 12 and top font size of 40 differ from the no-bonus values
        // 3 and 28 set below, so a check can tell which layout is in force.
        layout->padding.left = 12;
        Engine::Node* price = child(row, "Price", {100, 50});
        auto* priceText = price->AddComponent<Engine::RichText>();
        priceText->SetAutoSizing(true, 16, 40);
        Engine::Node* bonus = child(row, "Bonus", {80, 50});
        Engine::Node* amount = child(bonus, "Amount", {50, 40});
        Engine::Node* icon = child(bonus, "Icon", {24, 24});
        Engine::Node* store = child(root, "Store", {200, 20});
        Engine::Node* label = child(bonus, "Label", {60, 16});
        Engine::Node* shineArea = child(root, "ShineArea", {200, 80});
        Engine::Node* shine = child(shineArea, "Shine", {40, 80});
        // The view's fields are read at awakening: the component goes on last.
        Engine::Node* holder = Engine::Node::Create("Holder", root);
        holder->SetActive(false);
        auto* view = root->AddComponent<ExternalPaymentBuyButtonView>();
        // There is no prefab here, so the references it would carry are filled in by hand.
        view->_priceText.Set(priceText);
        view->_extraCurrencyAmount.Set(amount->AddComponent<Engine::RichText>());
        view->_extraCurrencyImage.Set(icon->AddComponent<Engine::Image>());
        view->_storeNameText.Set(store->AddComponent<Engine::RichText>());
        view->_bonusLabelText.Set(label->AddComponent<Engine::RichText>());
        view->_button.Set(root->AddComponent<Engine::Button>());
        view->_bonusCurrencyRow.Set(bonus);
        view->_layoutGroup.Set(layout);
        view->_shineLayoutRect.Set(shine->GetComponent<Engine::RectTransform>());
        view->_baseLayoutRect.Set(shineArea->GetComponent<Engine::RectTransform>());
        view->_noBonusLeftPadding = 3;
        view->_noBonusMaxFontSize = 28;
        return view;
    }
    static std::vector<Reward> PackRewards() {
        return {Reward(RewardType::HardCurrency, CardType::None, UserDataContent::Permanent,
                       std::string("pack"), std::string("Pouch"), 100)};
    }
    // Raises the click event directly, without a tap on the screen. Five frames are enough for the
    // one-frame waits of the notice and the purchase to pass one after the other.
    void Press(ExternalPaymentBuyButtonView* view) {
        view->_button->onClick.Invoke();
        driver.Step(5);
    }

    Engine::Testing::FrameDriver driver;
    FakeCatalogue catalogue;
    Engine::Event<> bonusUpdate;
    bool enabled = true, initialized = true, consentShown = false, consentAccepted = true;
    std::vector<ExternalPaymentButtonServices::PendingRequest> requests;
    std::vector<std::pair<std::string, std::string>> purchases, consentUrls;
    int busyOpened = 0, busyClosed = 0;
    Engine::Node* busyNode = nullptr;
    std::vector<Engine::Node*> made;
};

TEST_F(BuyButtonTest, OffOrNotUpTheButtonHidesWithoutAskingTheParityTable) {
    // Each condition is turned off alone, so neither can hide behind the other.
    for (const auto& [on, up] : {std::pair{false, true}, std::pair{true, false}}) {
        enabled = on;
        initialized = up;
        ExternalPaymentBuyButtonView* view = MakeButton();
        EXPECT_FALSE(view->node()->activeSelf()) << "hidden on awakening";
        EXPECT_FALSE(view->TrySetupBuyButton("pack_small", ExternalPaymentAvailableFeature::StoreHardCurrency,
                                             PackRewards(), nullptr, ""));
        EXPECT_FALSE(view->node()->activeSelf());
        // The list is never cleared between passes. On the second pass it therefore also covers
        // the repeated call at the end of the first, made with both conditions on.
        EXPECT_TRUE(catalogue.parityAsked.empty());
        // The set-up is done once: a later call only answers whether it shows.
        enabled = initialized = true;
        EXPECT_FALSE(view->TrySetupBuyButton("pack_small", ExternalPaymentAvailableFeature::StoreHardCurrency,
                                             PackRewards(), nullptr, ""));
        enabled = on;
        initialized = up;
    }
}

TEST_F(BuyButtonTest, AProductWithoutAParityEntryHidesTheButton) {
    ExternalPaymentBuyButtonView* view = MakeButton();
    // Has to exist before the set-up call, since that call writes the message.
    Engine::Testing::LogCapture log;
    EXPECT_FALSE(view->TrySetupBuyButton("pack_unknown", ExternalPaymentAvailableFeature::StoreHardCurrency,
                                         PackRewards(), nullptr, ""));
    EXPECT_FALSE(view->node()->activeSelf());
    EXPECT_TRUE(log.Contains(Engine::LogType::Log, "Can't find Xsolla product equivalent to pack_unknown"));
    EXPECT_EQ(view->GetXsollaProductId(), "");
}

TEST_F(BuyButtonTest, ItShowsThePriceTheBonusAndTheLabels) {
    ExternalPaymentBuyButtonView* view = MakeButton();
    ASSERT_TRUE(view->TrySetupBuyButton("pack_small", ExternalPaymentAvailableFeature::StoreHardCurrency,
                                        PackRewards(), nullptr, ""));
    EXPECT_TRUE(view->node()->activeSelf());
    // The parity table turns pack_small into hc_small, and that SKU finds the price text $0.99.
    EXPECT_EQ(view->GetXsollaProductId(), "hc_small");
    EXPECT_EQ(view->_priceText->text(), "$0.99");
    EXPECT_EQ(view->_extraCurrencyAmount->text(), "+ 10");
    EXPECT_TRUE(view->_bonusCurrencyRow->activeSelf());
    EXPECT_EQ(view->_extraCurrencyImage->sprite(), catalogue.bonus.icon);
    EXPECT_EQ(view->_storeNameText->text(), "GAME STORE");
    EXPECT_EQ(view->_bonusLabelText->text(), "BONUS");
    EXPECT_DOUBLE_EQ(catalogue.lastUsd, 0.99) << "the bonus reads the USD price of the app-store product";
    // The authored padding and font size are kept while the bonus shows.
    EXPECT_EQ(view->_layoutGroup->padding.left, 12);
    EXPECT_EQ(view->_priceText->fontSizeMax(), 40);
    // An empty SKU makes the app-store SKU the product id.
    EXPECT_EQ(view->controller()->originalSku(), "pack_small");
    EXPECT_EQ(view->controller()->bonusCurrency(), *catalogue.bonus.reward);
}

TEST_F(BuyButtonTest, ABonusOfNothingTakesTheNoBonusLayoutAndANewSettingShowsTheNewOne) {
    // A bonus row needs an amount, an icon and a text. Each case takes away just one of them:
    // amount 0, no icon, or an empty text.
    struct Case {
        double amount;
        bool icon;
        std::string text;
    } cases[] = {{0, true, "0"}, {10, false, "+ 10"}, {10, true, ""}};
    for (const Case& c : cases) {
        catalogue.bonus.amount = c.amount;
        catalogue.bonus.text = c.text;
        catalogue.bonus.icon = c.icon ? std::make_shared<Engine::Sprite>() : nullptr;
        ExternalPaymentBuyButtonView* view = MakeButton();
        ASSERT_TRUE(view->TrySetupBuyButton("pack_small", ExternalPaymentAvailableFeature::StoreHardCurrency,
                                            PackRewards(), nullptr, ""));
        EXPECT_FALSE(view->_bonusCurrencyRow->activeSelf()) << c.amount << " " << c.icon;
        EXPECT_EQ(view->_layoutGroup->padding.left, 3);
        EXPECT_EQ(view->_priceText->fontSizeMax(), 28);

        // A new remote setting gives a bonus: the row comes back with the authored layout.
        catalogue.bonus.amount = 25;
        catalogue.bonus.text = "+ 25";
        catalogue.bonus.icon = std::make_shared<Engine::Sprite>();
        catalogue.prices["hc_small"] = "$1.09";
        // The event alone must bring the new values in; the set-up is not called again. Padding
        // goes from 3 back to 12 and the top font size from 28 back to 40, so the authored values
        // have to be remembered while the no-bonus layout is on.
        bonusUpdate.Invoke();
        EXPECT_TRUE(view->_bonusCurrencyRow->activeSelf());
        EXPECT_EQ(view->_extraCurrencyAmount->text(), "+ 25");
        EXPECT_EQ(view->_priceText->text(), "$1.09");
        EXPECT_EQ(view->_layoutGroup->padding.left, 12);
        EXPECT_EQ(view->_priceText->fontSizeMax(), 40);
        // Puts the old price back for the next pass. Otherwise its button would start at $1.09 and
        // the check after the event would prove nothing.
        catalogue.prices["hc_small"] = "$0.99";
    }
}

TEST_F(BuyButtonTest, APressMakesTheRecordAndHandsThePurchaseOverOnce) {
    ExternalPaymentBuyButtonView* view = MakeButton();
    // This time a SKU is passed, and the request must carry it as it is. With an empty one, the
    // original SKU falls back to the app-store id.
    ASSERT_TRUE(view->TrySetupBuyButton("pack_small", ExternalPaymentAvailableFeature::FirstTimeBuyer,
                                        PackRewards(), nullptr, "sku_small"));
    int fulfilled = 0;
    // The setters chain, and they run after the set-up but before the press, which is when the
    // request is put together.
    view->SetPromoName("starter").SetItemType("bundle").SetOnPurchaseFulfilledCallback([&] { ++fulfilled; });
    view->SetPendingExtraArgs(std::make_shared<FtbExternalPendingPurchaseExtraArgs>("StarterCard"));
    view->_button->onClick.Invoke();
    EXPECT_FALSE(view->_button->interactable()) << "one press at a time";
    // Comes in the same frame as the first press, while that purchase is still waiting. It must
    // leave no second request and no second purchase.
    view->_button->onClick.Invoke();
    driver.Step(5);
    EXPECT_TRUE(view->_button->interactable());
    ASSERT_EQ(requests.size(), 1u);
    const auto& request = requests[0];
    EXPECT_EQ(request.sku, "hc_small");
    EXPECT_EQ(request.originalProductId, "pack_small");
    EXPECT_EQ(request.originalSku, "sku_small");
    EXPECT_EQ(request.promoName, "starter");
    EXPECT_EQ(request.itemType, "bundle");
    EXPECT_EQ(request.feature, ExternalPaymentAvailableFeature::FirstTimeBuyer);
    EXPECT_EQ(request.rewards, PackRewards());
    EXPECT_EQ(request.bonusCurrency, *catalogue.bonus.reward);
    // The cast shows that the extra arguments arrive with their own type, not merely as a base
    // object.
    ASSERT_NE(dynamic_cast<FtbExternalPendingPurchaseExtraArgs*>(request.extraArgs.get()), nullptr);
    ASSERT_EQ(purchases.size(), 1u);
    // The second value is the external token. It is empty because no notice was shown to supply
    // one.
    EXPECT_EQ(purchases[0], (std::pair<std::string, std::string>("hc_small", "")));
    EXPECT_EQ(fulfilled, 1);
    EXPECT_EQ(busyOpened, 0) << "no notice, no busy dialog";
}

TEST_F(BuyButtonTest, TheOutsideOfferNoticeDecidesAndADeclineBuysNothing) {
    consentShown = true;
    // The decline comes first, so a purchase found on the second pass can only belong to the
    // accepted notice.
    for (const bool accepted : {false, true}) {
        consentAccepted = accepted;
        ExternalPaymentBuyButtonView* view = MakeButton();
        ASSERT_TRUE(view->TrySetupBuyButton("pack_small", ExternalPaymentAvailableFeature::StoreHardCurrency,
                                            PackRewards(), nullptr, ""));
        int fulfilled = 0;
        view->SetOnPurchaseFulfilledCallback([&] { ++fulfilled; });
        // The lists and counters belong to the fixture and run on through both passes, so each
        // pass compares against where it began.
        const size_t before = purchases.size();
        const int opened = busyOpened, closed = busyClosed;
        Press(view);
        EXPECT_EQ(busyOpened - opened, 1);
        EXPECT_EQ(busyClosed - closed, 1) << "the busy dialog closes either way";
        ASSERT_FALSE(consentUrls.empty());
        // The notice gets the short store address for display and the full one, built from the
        // web-shop SKU hc_small and not from pack_small.
        EXPECT_EQ(consentUrls.back(),
                  (std::pair<std::string, std::string>("http://shop.test/webshop",
                                                       "http://shop.test/webshop/payment/item/hc_small")));
        EXPECT_EQ(purchases.size() - before, accepted ? 1u : 0u);
        if (accepted) {
            EXPECT_EQ(purchases.back().second, "offer-token");
        }
        EXPECT_EQ(fulfilled, accepted ? 1 : 0);
    }
}

TEST_F(BuyButtonTest, AFailedPurchaseRunsNoCallbackAndTheButtonComesBack) {
    // Replaces just this hook; the rest stay as SetUp left them.
    ExternalPaymentButtonServices::Installed().purchase =
        [](std::string, std::shared_ptr<IExternalPendingPurchase>, std::string,
           Engine::CancellationToken) -> Engine::Async<void> {
        // Waiting a frame first makes the error come out of the awaited purchase, not straight out
        // of the press.
        co_await Engine::NextFrame();
        throw std::runtime_error("#Xsolla# payment token is null or empty");
    };
    ExternalPaymentBuyButtonView* view = MakeButton();
    ASSERT_TRUE(view->TrySetupBuyButton("pack_small", ExternalPaymentAvailableFeature::StoreHardCurrency,
                                        PackRewards(), nullptr, ""));
    int fulfilled = 0;
    view->SetOnPurchaseFulfilledCallback([&] { ++fulfilled; });
    Press(view);
    EXPECT_EQ(fulfilled, 0);
    // The lock has to be lifted on failure as well as on success, or the player could not try
    // again.
    EXPECT_TRUE(view->_button->interactable());
}

TEST_F(BuyButtonTest, AButtonDestroyedWhileItsPurchaseRunsRunsNothingOfIt) {
    // The purchase lasts 1 s of game time, long enough to destroy the button in the middle of it.
    ExternalPaymentButtonServices::Installed().purchase =
        [](std::string, std::shared_ptr<IExternalPendingPurchase>, std::string,
           Engine::CancellationToken) -> Engine::Async<void> { co_await Engine::Delay(1.0); };
    ExternalPaymentBuyButtonView* view = MakeButton();
    ASSERT_TRUE(view->TrySetupBuyButton("pack_small", ExternalPaymentAvailableFeature::StoreHardCurrency,
                                        PackRewards(), nullptr, ""));
    int fulfilled = 0;
    view->SetOnPurchaseFulfilledCallback([&] { ++fulfilled; });
    view->_button->onClick.Invoke();
    Engine::Node::Destroy(view->node());
    // The button is already destroyed, and this keeps TearDown from destroying it a second time.
    made.clear();
    // 2 s take the run past the end of the 1 s purchase, the moment at which the callback would
    // have run.
    driver.Advance(2);
    EXPECT_EQ(fulfilled, 0);
}

TEST_F(BuyButtonTest, TheLightSweepsFromBeforeTheBaseToBeyondIt) {
    ExternalPaymentBuyButtonView* view = MakeButton();
    // A base whose left edge is 0, preferred widths 200 and 40: from -1.5
    // lights to the base's width and one light.
    view->_baseLayoutRect->SetPivot({0, 0.5f});
    view->_baseLayoutRect->node()->AddComponent<Engine::LayoutElement>()->SetPreferredWidth(200);
    view->_shineLayoutRect->node()->AddComponent<Engine::LayoutElement>()->SetPreferredWidth(40);
    auto range = view->ShineRange();
    ASSERT_TRUE(range);
    // The start is the left edge less one and a half lights: 0 - 1.5 × 40 = -60. The end is the
    // left edge plus the base and one light: 0 + 200 + 40 = 240.
    EXPECT_FLOAT_EQ(range->first, -60);
    EXPECT_FLOAT_EQ(range->second, 240);
    // A centred base (left edge -100): from its edge less 1.5 lights to beyond its right edge.
    view->_baseLayoutRect->SetPivot({0.5f, 0.5f});
    range = view->ShineRange();
    ASSERT_TRUE(range);
    // The pivot at the middle moves the left edge to -0.5 × 200 = -100, and both ends move with
    // it: -100 - 60 = -160 and -100 + 240 = 140. The length of the sweep stays 300.
    EXPECT_FLOAT_EQ(range->first, -160);
    EXPECT_FLOAT_EQ(range->second, 140);
    // No light: nothing to sweep.
    view->_shineLayoutRect.Set(nullptr);
    // A missing light gives an empty range, so callers have to test the result before they read
    // it.
    EXPECT_FALSE(view->ShineRange());
}

}  // namespace

}  // namespace buy_button_test
