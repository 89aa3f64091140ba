// The promo dialog and its two views, opened in the screens' test scene with
// blueprints of both layouts: which view a template gets, the buy strip of
// each kind of price, paying and granting (once), the store's results, the
// last-chance question, the back key, the web-shop button, and callbacks that
// arrive after the dialog went.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/text/FormattingUtilities.h"
#include "data/records/DataTexts.h"
#include "data/records/UILocalizationSettings.h"
#include "economy/ports/Wallet.h"
#include "engine/Fields.h"
#include "engine/testing/LogCapture.h"
#include "promos/PromoController.h"
#include "promos/PromosSetUp.h"
#include "promos/ui/PromoDialogSources.h"
#include "promos/ui/PromoTexts.h"
#include "promos/ui/PromoView.h"
#include "promos/ui/SeasonalPromoDialog.h"
#include "store/ports/ExternalPaymentBuyButton.h"
#include "tests/promos/PromoTesting.h"
#include "tests/support/FakeCrateItemGenerator.h"
#include "tests/support/FakePlatformProduct.h"
#include "tests/support/FakeStorePurchasing.h"
#include "tests/ui/ScreenTesting.h"
#include "ui/GameBasicDialog.h"
#include "ui/ZoltcoinUpsellDialog.h"

namespace promo_dialog_test {

namespace {

using Features::Promos::PromoCustomView;
using Features::Promos::PromoLegacyView;
using Features::Promos::PromoView;
using PromoTesting::OfferFields;
using PromoTesting::PromoWorld;

// Balances the test sets, and what was taken of them.
class TestWallet final : public Wallet {
public:
    // One withdrawal. The source is copied from the caller's options, and the tests use it to tell
    // which kind of payment took the money.
    struct Removal {
        UserDataCurrency currency;
        double amount;
        std::string source;
    };
    void AddCurrency(UserDataCurrency currency, double amount, const CurrencyChangeOptions&,
                     UserDataContent) override {
        held[int(currency)] += amount;
    }
    void RemoveCurrency(UserDataCurrency currency, double amount, const CurrencyChangeOptions& options,
                        UserDataContent) override {
        // Nothing here refuses an overdraft: the balance simply goes negative. That the dialog
        // checks the balance first is therefore shown by removals staying empty, not by this
        // wallet.
        held[int(currency)] -= amount;
        removals.push_back({currency, amount, options.source});
    }
    // Looks up with find because the method is const; a currency never set reads as 0.
    double GetCurrencyQuantity(UserDataCurrency currency) const override {
        const auto found = held.find(int(currency));
        return found == held.end() ? 0 : found->second;
    }
    double GetCurrencyQuantityWithOffset(UserDataCurrency currency) const override {
        return GetCurrencyQuantity(currency);
    }
    // The three change events share one object, and neither adding nor removing raises it, so a
    // dialog gets no notice of a new balance from this wallet.
    Engine::Subscribable<double, double>& onCashChanged() override { return changed; }
    Engine::Subscribable<double, double>& onZoltCoinsChanged() override { return changed; }
    Engine::Subscribable<double, double>& onLiquorsChanged() override { return changed; }

    std::map<int, double> held;
    std::vector<Removal> removals;
    Engine::Event<double, double> changed;
};

// The web shop's button as the dialog drives it: whether it agrees, and what it was given.
class FakeWebShopButton final : public Moorfield::Services::ExternalPayment::IExternalPaymentBuyButton {
public:
    using Self = Moorfield::Services::ExternalPayment::IExternalPaymentBuyButton;
    // Notes what it was given even when it then refuses, and ignores the feature, the rewards and
    // the extra arguments.
    bool TrySetupBuyButton(
        const std::string& productID, Moorfield::Services::ExternalPayment::ExternalPaymentAvailableFeature,
        std::vector<Features::Crates::Reward>,
        std::shared_ptr<Moorfield::Services::ExternalPayment::IBonusCurrencyCalculatorExtraArgs>,
        const std::string& sku) override {
        // For the pack offer this gives "pack/sku.pack", which comes back with "web-" in front as
        // the product id.
        setUpWith = productID + "/" + sku;
        return agrees;
    }
    Self& SetPromoName(std::string name) override {
        promoName = std::move(name);
        return *this;
    }
    Self& SetItemType(std::string) override { return *this; }
    Self& SetOnPurchaseFulfilledCallback(std::function<void()> callback) override {
        fulfilled = std::move(callback);
        return *this;
    }
    Self& SetPendingExtraArgs(
        std::shared_ptr<Moorfield::Services::ExternalPayment::IPendingExtraArgs>) override {
        return *this;
    }
    // Empty after a refusal, so an id can only come from a button that agreed to be set up.
    std::string GetXsollaProductId() const override { return agrees ? "web-" + setUpWith : std::string(); }

    // Static because the button is created from the dialog's document, so a test has no instance
    // to set before the dialog asks. The value outlives a test, and DialogWorld therefore puts it
    // back to true.
    static inline bool agrees = true;
    std::string setUpWith, promoName;
    std::function<void()> fulfilled;
};

// Text nodes made for both layouts, even where a layout binds no field to them: the legacy one
// leaves "title", "timer" and "d2" unbound, for example.
const char* kLabels[] = {"title",        "subtitle", "timer",   "d2",        "d3",
                         "valueTagText", "value",    "buyText", "cancelText"};

// A dialog of either layout: the legacy one with a title picture and template
// slots, the custom one with texts, art, a value tag and a grid.
std::string DialogDocument(bool legacy) {
    std::string children, fields;
    // Appends one child node as JSON. The components text has to begin with a comma and a space,
    // because it normally follows a RectTransform that is put in front of it.
    const auto node = [&](const std::string& id, const std::string& components,
                          const std::string& inner = "") {
        // A node that brings its own RectTransform must not get a second one. The default is then
        // left out, and substr(2) cuts the leading comma and space, which would otherwise open the
        // array.
        const bool placed = components.find("RectTransform") != std::string::npos;
        children += std::string(children.empty() ? "" : ",") + R"({"name": ")" + id + R"(", "id": ")" + id +
                    R"(", "components": [)" +
                    (placed ? components.substr(2) : R"({"$type": "RectTransform"})" + components) + "]" +
                    (inner.empty() ? "" : R"(, "children": [)" + inner + "]") + "}";
    };
    // Binds a dialog field to a node by id. The leading comma is needed because the text is
    // appended after buyButtonSingleMinWidth, which is always the first field.
    const auto field = [&](const std::string& name, const std::string& id) {
        fields += R"(, ")" + name + R"(": {"$node": ")" + id + R"("})";
    };
    for (const char* label : kLabels)
        node(label, R"(, {"$type": "RichText"})");
    node("overlay", "");
    node("background", R"(, {"$type": "Image"})");
    node("banner", "");
    node("icon", R"(, {"$type": "Image"})");
    node("web", R"(, {"$type": "FakeWebShopButton"})");
    node("middle", "");
    node("storeName", R"(, {"$type": "RichText"})");
    node("buttons", R"(, {"$type": "VerticalLayoutGroup"})");
    field("confirmationOverlay", "overlay");
    field("background", "background");
    field("subtitleText", "subtitle");
    field("purchaseValueText", "value");
    field("buyButtonText", "buyText");
    field("cancelButtonText", "cancelText");
    field("buyButtonCurrencyIcon", "icon");
    field("bottomBannerContainer", "banner");
    // The "buy" and "cancel" nodes are only added further down. That is no problem, since fields
    // and children are gathered in separate strings, and in the finished document the fields stand
    // before the children in any case.
    field("buyButton", "buy");
    field("cancelButton", "cancel");
    field("externalPaymentBuyButton", "web");
    field("middleTextButton", "middle");
    field("buyButtonStoreName", "storeName");
    // The same node as buyButton, which carries both a Button and a LayoutElement.
    field("buyButtonLayoutElement", "buy");
    field("buyButtonVerticalLg", "buttons");
    if (legacy) {
        node("titlePicture", R"(, {"$type": "Image"})");
        node("templates", R"(, {"$type": "TemplateGroup"})");
        // The legacy title is a picture, so it gets a node of its own; the custom layout binds
        // titleText to the "title" label instead.
        field("title", "titlePicture");
        field("templates", "templates");
    } else {
        node("timerBG", R"(, {"$type": "Image"})");
        node("tag", R"(, {"$type": "Image"})");
        node("hero", R"(, {"$type": "Image"})");
        node("header", R"(, {"$type": "Image"})");
        node("grid", R"(, {"$type": "AspectRatioGridLayout"})");
        field("titleText", "title");
        field("timerText", "timer");
        field("description2Text", "d2");
        field("description3Text", "d3");
        field("valueTagText", "valueTagText");
        field("timerBG", "timerBG");
        field("valueTag", "tag");
        field("heroImage", "hero");
        field("headerImage", "header");
        field("aspectRatioGridLayout", "grid");
    }
    // The buttons last, apart, so that a tap reaches them over the rest.
    node(
        "buy",
        R"(, {"$type": "RectTransform", "fields": {"sizeDelta": {"x": 200, "y": 80}, "anchoredPosition": {"x": -300, "y": -800}}},
            {"$type": "Image"}, {"$type": "Button"}, {"$type": "LayoutElement"})");
    // The same size as the buy button but 600 units to its right. At a width of 200 they cannot
    // overlap, so a tap on one never lands on the other.
    node(
        "cancel",
        R"(, {"$type": "RectTransform", "fields": {"sizeDelta": {"x": 200, "y": 80}, "anchoredPosition": {"x": 300, "y": -800}}},
            {"$type": "Image"}, {"$type": "Button"})");
    // Joins the parts: the dialog component with its fields first, then the child nodes. The
    // minimum width of 428 is what the web-shop test expects on the buy button when it stands
    // alone.
    return R"({"name": "Promo", "components": [{"$type": "RectTransform"}, {"$type": "SeasonalPromoDialog", "fields": {"buyButtonSingleMinWidth": 428)" +
           fields + R"(}}], "children": [)" + children + "]}";
}

// Stands in for a translated text by its key, so a field named abc reads "<abc>" and a wrong label
// shows at once which key was used.
std::string Text(UiTextKey key) {
    return "<" + std::string(key.field) + ">";
}

// The reward inside the promo, not its price, although both may be in ZoltCoins.
ItemResponseData Coins(double count) {
    return ItemResponseData("HardCurrency", "", "main", "ZoltCoins", "ZoltCoins", count);
}

// Everything a dialog test needs, with the global hooks pointed at its own members. Those hooks
// capture this, so a DialogWorld must not be moved and only one may be alive at a time; tests that
// loop over cases build a new one for each case.
struct DialogWorld {
    PromoWorld world;
    Testing::FakeCrateItemGenerator generator;
    ScreenTest::Scene scene;
    Testing::FakeStorePurchasing store;
    TestWallet wallet;
    UILocalizationSettings texts;
    // Read through the hook at each call, so a test can still change it after construction, as
    // long as it does so before Show.
    bool webShop = false;

    DialogWorld() {
        SetUpPromos();
        // A static initializer runs once per process, while a DialogWorld is built for each test
        // and often for each case, so the type is registered a single time.
        static const bool registered = [] {
            Engine::Fields::Register<FakeWebShopButton, Engine::SerializableComponent>("FakeWebShopButton",
                                                                                       {});
            return true;
        }();
        (void)registered;
        // Undoes a refusal that an earlier case may have left in the static flag.
        FakeWebShopButton::agrees = true;
        scene.AddDialog("SeasonalPromoDialog", DialogDocument(true));
        scene.AddDialog("CustomPromoDialog", DialogDocument(false));
        scene.AddDialog("ZoltcoinUpsellDialog", ScreenTest::PlainDialogDocument("ZoltcoinUpsellDialog"));
        // The sku counts as known although the store has no product until AddProduct is called.
        // That gap gives the tests a promo that can be shown but has no price.
        world.knownProducts = {"sku.pack"};
        world.mode = UserDataContent::Permanent;
        // Decides whether a template name is kept or falls back to the legacy dialog; the match is
        // exact, including case.
        Features::Promos::PromoSources::Get().dialogExists = [](const std::string& name) {
            return name == "SeasonalPromoDialog" || name == "CustomPromoDialog";
        };
        // Gives each promo text its own key as content. The formats below have to be set after
        // this loop, or it would put the plain key back over them.
        for (const std::string_view field : PromoTexts::fields)
            texts.Set(UiTextKey{field}, UILocalizationSettings::Text(Text(UiTextKey{field})));
        texts.Set(PromoTexts::promoValueFormat, UILocalizationSettings::Text(std::string("Worth {0}!")));
        texts.Set(PromoTexts::promoNotEnoughCurrencyMessgaeFormat,
                  UILocalizationSettings::Text(std::string("Short of {0}")));
        texts.Set(DataTexts::okButton, UILocalizationSettings::Text(std::string("OK")));
        auto& sources = Features::Promos::PromoDialogSources::Get();
        // Clears the sources first, so that nothing from an earlier test remains in an entry that
        // is not set here.
        sources = {};
        sources.store = [this] { return &store; };
        sources.wallet = [this] { return &wallet; };
        sources.screens = [this]() -> ScreenManager* { return scene.screens; };
        sources.texts = [this] { return &texts; };
        Moorfield::Services::ExternalPayment::ExternalPaymentHooks::Installed().isExternalPaymentEnabled =
            [this] { return webShop; };
    }
    // The hooks point into this object, so they are cleared in the destructor's body, which runs
    // before the members are destroyed.
    ~DialogWorld() {
        Features::Promos::PromoDialogSources::Get() = {};
        Moorfield::Services::ExternalPayment::ExternalPaymentHooks::Installed() = {};
    }

    // Only the numeric price follows the argument; the price string stays "$4.99". The product is
    // added as "pack" and carries the sku "sku.pack", by which the tests fetch it.
    void AddProduct(double price = 4.99) {
        auto product = std::make_shared<Testing::FakePlatformProduct>("pack", "sku.pack");
        product->meta.localizedPriceString = "$4.99";
        product->meta.localizedPrice = price;
        product->meta.isoCurrencyCode = "USD";
        product->receiptText = "receipt-1";
        store.Add("pack", product);
    }

    // Opens the promo's dialog as the map's promo button does; the new dialog once it is set up.
    SeasonalPromoDialog* Show(const Features::Promos::PromoPtr& promo) {
        // Remembers what was open already, so that only a dialog opened by this call is returned,
        // even when an earlier promo dialog is still on screen.
        const std::vector<DialogBase*> before = scene.screens->openDialogs();
        Features::Promos::ShowPromoDialogAsync(promo);
        // Opening takes some frames. A dialog counts as ready once it holds this promo; after ten
        // frames without one the result is null, which callers have to check.
        for (int i = 0; i < 10; ++i) {
            scene.driver.Step();
            for (DialogBase* open : scene.screens->openDialogs())
                if (auto* dialog = dynamic_cast<SeasonalPromoDialog*>(open);
                    dialog != nullptr && dialog->promo() == promo &&
                    std::find(before.begin(), before.end(), open) == before.end())
                    return dialog;
        }
        return nullptr;
    }
    // Lets dialogs finish opening and closing, which happens over frames and not within the call
    // that asks for it.
    void Frames(int count = 5) {
        for (int i = 0; i < count; ++i)
            scene.driver.Step();
    }
    // Matches part of the node's name, so "BasicDialog" also finds a name with something before or
    // after it.
    bool IsOpen(const std::string& name) const {
        for (DialogBase* open : scene.screens->openDialogs())
            if (open->node()->name().find(name) != std::string::npos)
                return true;
        return false;
    }
    // Every grant the promo's items were asked for.
    static std::vector<Testing::FakeCrateItem::Grant> Grants(const SeasonalPromoDialog* dialog) {
        std::vector<Testing::FakeCrateItem::Grant> all;
        // A dialog without a view, or a view without rewards yet, counts as no grants.
        if (dialog == nullptr || dialog->promoView() == nullptr || !dialog->promoView()->rewards())
            return all;
        for (const auto& drawn : *dialog->promoView()->rewards())
            if (auto item = std::dynamic_pointer_cast<Testing::FakeCrateItem>(drawn.item))
                all.insert(all.end(), item->granted.begin(), item->granted.end());
        return all;
    }
    // For rewards copied before a purchase, when the dialog may be gone by the time they are
    // checked. The copy shares its items with the dialog through shared pointers, so grants made
    // later still show up in it.
    static std::vector<Testing::FakeCrateItem::Grant> Grants(const DrawnCrateItems& rewards) {
        std::vector<Testing::FakeCrateItem::Grant> all;
        for (const auto& drawn : rewards)
            if (auto item = std::dynamic_pointer_cast<Testing::FakeCrateItem>(drawn.item))
                all.insert(all.end(), item->granted.begin(), item->granted.end());
        return all;
    }
};

// Holds exactly one reward, so one grant in the results means the promo was granted once and two
// mean it was granted twice.
OfferFields Offer(const std::string& type, double cost) {
    return OfferFields().Unique(7).Product("pack").Sku("sku.pack").Type(type).Cost(cost).Items({Coins(50)});
}

// Fills the record by hand to set the template, the multiplier and the dates, then skips the
// controller by marking the promo ACTIVATED itself.
std::shared_ptr<Features::Promos::GlobalPromo> Global(DialogWorld& w, const OfferFields& offer,
                                                      const std::string& templateName = "CustomPromoDialog") {
    auto record = std::make_shared<Features::Promos::GlobalPromoResponse>();
    PromoTesting::Fill(*record, offer);
    record->promoTemplate = templateName;
    record->priceMultiplier = 4;
    record->mainItemCount = 1;
    record->startDate = PromoTesting::kStart.AddDays(-1);
    // The promo runs from a day before the start time to two days after it, so moving the clock on
    // by three days makes it expire.
    record->endDate = PromoTesting::kStart.AddDays(2);
    auto promo = std::make_shared<Features::Promos::GlobalPromo>(record, w.world.global);
    promo->SetState(PromoRepoState::ACTIVATED);
    return promo;
}

TEST(PromoDialogTest, TheTemplateNamesTheViewAndAnUnknownOneFallsBackToTheLegacyDialog) {
    struct Case {
        const char* templateName;
        const char* opened;
        bool legacy;
    } cases[] = {
        {"SeasonalPromoDialog", "SeasonalPromoDialog", true},
        {"seasonalPROMOdialog", "seasonalPROMOdialog", true},
        {"CustomPromoDialog", "CustomPromoDialog", false},
        {"NoSuchDialog", "SeasonalPromoDialog", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateName);
        DialogWorld w;
        // Replaces the world's own check, which compares case and would send the oddly written
        // name to the fallback before the view is chosen.
        Features::Promos::PromoSources::Get().dialogExists = [](const std::string& name) {
            return name != "NoSuchDialog";
        };
        w.scene.AddDialog("seasonalPROMOdialog", DialogDocument(true));
        auto promo = Global(w, Offer("hardCurrency", 250), c.templateName);
        // The fallback happens in the promo itself, before a dialog is opened, while a name that
        // exists keeps its spelling.
        EXPECT_EQ(promo->PromoTemplate(), c.opened);
        SeasonalPromoDialog* dialog = w.Show(promo);
        ASSERT_NE(dialog, nullptr);
        // The oddly written name still gets the legacy view, so the choice of view does not depend
        // on case.
        EXPECT_EQ(dynamic_cast<PromoLegacyView*>(dialog->promoView()) != nullptr, c.legacy);
        EXPECT_EQ(dynamic_cast<PromoCustomView*>(dialog->promoView()) != nullptr, !c.legacy);
    }
}

TEST(PromoDialogTest, AFreePromoShowsTheFreeLabelAloneAndGrantsWithoutTakingAnything) {
    for (const bool legacy : {true, false}) {
        SCOPED_TRACE(legacy ? "legacy" : "custom");
        DialogWorld w;
        // An empty balance shows that a cost of 0.5 is treated as free: if it were charged, the
        // purchase would fail for lack of coins.
        w.wallet.held[int(UserDataCurrency::ZoltCoins)] = 0;
        auto promo =
            Global(w, Offer("hardCurrency", 0.5), legacy ? "SeasonalPromoDialog" : "CustomPromoDialog");
        SeasonalPromoDialog* dialog = w.Show(promo);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->buyButtonText->text(), Text(PromoTexts::promoFreeButton));
        EXPECT_FALSE(dialog->buyButtonCurrencyIcon->node()->activeSelf());
        EXPECT_FALSE(dialog->cancelButton->node()->activeSelf());
        // The raw pointer may dangle once frames have run. The Ref reads null after the dialog is
        // destroyed, so it has to be asked first.
        const Engine::Ref<SeasonalPromoDialog> alive(dialog);
        // Copied before the press, because buying closes the dialog and its view may go with it.
        const DrawnCrateItems rewards = *dialog->promoView()->rewards();
        dialog->OnBuyButtonPressed();
        w.Frames();
        const auto grants = DialogWorld::Grants(rewards);
        ASSERT_EQ(grants.size(), 1u);
        EXPECT_EQ(grants[0].source, "Free Promo Purchase");
        EXPECT_TRUE(w.wallet.removals.empty());
        EXPECT_EQ(promo->state(), PromoRepoState::PURCHASED);
        // Closed but not yet destroyed, or destroyed already: either one passes, as the number of
        // frames in between is not fixed here.
        EXPECT_TRUE(alive.Get() == nullptr || alive.Get()->isClosed());
    }
}

// Tests the edge of the balance check. For a cost of 250, a balance of 249 is refused and exactly
// 250 is enough; 249.5 is refused too, so the balance is not rounded up before it is compared.
TEST(PromoDialogTest, AGameCurrencyCostIsTakenOnlyFromABalanceThatCoversIt) {
    struct Case {
        const char* type;
        UserDataCurrency currency;
        double balance;
        const char* shortDialog;  // null: bought
        const char* source;
    } cases[] = {
        {"hardCurrency", UserDataCurrency::ZoltCoins, 249, "ZoltcoinUpsellDialog", nullptr},
        {"hardCurrency", UserDataCurrency::ZoltCoins, 250, nullptr, "ZoltCoins Promo Purchase"},
        {"cash", UserDataCurrency::Cash, 249.5, "BasicDialog", nullptr},
        {"cash", UserDataCurrency::Cash, 300, nullptr, "Cash Promo Purchase"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.balance));
        DialogWorld w;
        w.wallet.held[int(c.currency)] = c.balance;
        auto promo = Global(w, Offer(c.type, 250));
        ASSERT_EQ(promo->GetPurchaseCurrencyType(), c.currency);
        SeasonalPromoDialog* dialog = w.Show(promo);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->buyButtonText->text(), "250");
        EXPECT_TRUE(dialog->buyButtonCurrencyIcon->node()->activeSelf());
        const DrawnCrateItems rewards = *dialog->promoView()->rewards();
        dialog->OnBuyButtonPressed();
        w.Frames();
        // Too little money: a dialog opens, the upsell for ZoltCoins or a plain message for cash,
        // and nothing may have been taken, granted or marked as purchased.
        if (c.shortDialog != nullptr) {
            EXPECT_TRUE(w.IsOpen(c.shortDialog));
            EXPECT_TRUE(w.wallet.removals.empty());
            EXPECT_TRUE(DialogWorld::Grants(rewards).empty());
            EXPECT_NE(promo->state(), PromoRepoState::PURCHASED);
            continue;
        }
        ASSERT_EQ(w.wallet.removals.size(), 1u);
        EXPECT_EQ(w.wallet.removals[0].amount, 250);
        EXPECT_EQ(w.wallet.removals[0].currency, c.currency);
        EXPECT_EQ(w.wallet.removals[0].source, c.source);
        const auto grants = DialogWorld::Grants(rewards);
        ASSERT_EQ(grants.size(), 1u);
        // The grant names the same source as the withdrawal, so the two can be matched.
        EXPECT_EQ(grants[0].source, c.source);
        EXPECT_EQ(grants[0].itemType, "Global Pack");
        EXPECT_EQ(promo->state(), PromoRepoState::PURCHASED);
    }
}

TEST(PromoDialogTest, TheShortBalanceMessageNamesTheCurrencyAndItsOkLetsThePlayerBuyAgain) {
    DialogWorld w;
    w.wallet.held[int(UserDataCurrency::Cash)] = 10;
    SeasonalPromoDialog* dialog = w.Show(Global(w, Offer("cash", 250)));
    ASSERT_NE(dialog, nullptr);
    dialog->OnBuyButtonPressed();
    // Checked before any frame runs: the press itself turns the button off, so a second press
    // cannot slip in while the message is still opening.
    EXPECT_FALSE(dialog->buyButton->interactable());
    w.Frames();
    GameBasicDialog* basic = nullptr;
    for (DialogBase* open : w.scene.screens->openDialogs())
        if (auto* b = dynamic_cast<GameBasicDialog*>(open))
            basic = b;
    ASSERT_NE(basic, nullptr);
    EXPECT_EQ(basic->_title->text(), Text(PromoTexts::promoNotEnoughCurrencyTitle));
    // The {0} of the format is filled with the currency's name, not with the missing amount.
    EXPECT_EQ(basic->_content->text(), "Short of Cash");
    ASSERT_TRUE(w.scene.input.Tap(basic->_okButton->node()));
    w.Frames();
    // Closing the message has to turn the button back on, or the player could not try again
    // without reopening the dialog.
    EXPECT_TRUE(dialog->buyButton->interactable());
}

TEST(PromoDialogTest, AnAppStorePromoWithoutAProductSaysSoOnTheBuyButton) {
    struct Case {
        const char* templateName;
        // The layouts differ here: the custom one says that the product is unavailable, while the
        // legacy one keeps its usual buy label.
        UiTextKey label;
    } cases[] = {{"CustomPromoDialog", PromoTexts::promoProductUnavailable},
                 {"SeasonalPromoDialog", PromoTexts::promoBuyButton}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.templateName);
        DialogWorld w;
        // AddProduct is not called, so the store has no price for a sku that is otherwise known.
        SeasonalPromoDialog* dialog = w.Show(Global(w, Offer("iap", 0), c.templateName));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->buyButtonText->text(), Text(c.label));
        EXPECT_EQ(dialog->purchaseValueText->text(), Text(PromoTexts::seasonPromoPriceNotAvailable));
        EXPECT_FALSE(dialog->buyButtonCurrencyIcon->node()->activeSelf());
        EXPECT_TRUE(dialog->bottomBannerContainer->activeSelf());
    }
}

TEST(PromoDialogTest, TheValueIsThePriceTimesTheMultiplierRoundedUpInTheStoresCurrency) {
    DialogWorld w;
    w.AddProduct(4.99);
    SeasonalPromoDialog* dialog = w.Show(Global(w, Offer("iap", 0)));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->buyButtonText->text(), "$4.99");
    // 4.99 times 4 is 19.96, which rounds up to 20.00.
    EXPECT_EQ(dialog->purchaseValueText->text(), "Worth USD 20.00!");

    // A whole result such as 2 times 3 stays 6.00. An empty price string means no price, whatever
    // the numbers say. A price that is not a number, or a product that overflows, as 1e308 times
    // 1e10 does, falls back to the store's own price string.
    struct Case {
        const char* priceString;
        double price, multiplier;
        std::string expected;
    } cases[] = {
        {"$4.99", 4.99, 4, "Worth USD 20.00!"},
        {"$2.00", 2, 3, "Worth USD 6.00!"},
        {"", 4.99, 4, Text(PromoTexts::seasonPromoPriceNotAvailable)},
        {"$4.99", std::numeric_limits<double>::quiet_NaN(), 4, "$4.99"},
        {"$4.99", 1e308, 1e10, "$4.99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        Engine::Testing::LogCapture log;
        EXPECT_EQ(PromoView::GetLocalizedPriceValueText(c.priceString, c.price, c.multiplier, "USD"),
                  c.expected);
    }
}

TEST(PromoDialogTest, ClosingAnExpiredPromoAsksFirstAndCancellingKeepsItOpenButDismissed) {
    DialogWorld w;
    auto promo = Global(w, Offer("hardCurrency", 250));
    SeasonalPromoDialog* dialog = w.Show(promo);
    ASSERT_NE(dialog, nullptr);
    // Three days pass while the promo has two left, so it expires with its dialog open.
    w.world.AdvanceSeconds(3 * 24 * 3600);
    ASSERT_TRUE(promo->IsExpired());
    const Engine::Ref<SeasonalPromoDialog> alive(dialog);
    ASSERT_TRUE(w.scene.input.Tap(dialog->cancelButton->node()));
    w.Frames();
    // The promo is dismissed as soon as the player tries to close, before the question is
    // answered; cancelling keeps the dialog but does not bring the old state back.
    EXPECT_EQ(promo->state(), PromoRepoState::DISMISSED);
    EXPECT_TRUE(dialog->confirmationOverlay->activeSelf());
    GameBasicDialog* question = nullptr;
    for (DialogBase* open : w.scene.screens->openDialogs())
        if (auto* b = dynamic_cast<GameBasicDialog*>(open))
            question = b;
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->_title->text(), Text(PromoTexts::lastChanceDialogTitle));
    // A second press while the question is open asks nothing more.
    dialog->HandleCloseButtonPress();
    w.Frames();
    int questions = 0;
    // Each comparison adds 1 for a basic dialog and 0 for another, so the sum counts the open
    // questions.
    for (DialogBase* open : w.scene.screens->openDialogs())
        questions += dynamic_cast<GameBasicDialog*>(open) != nullptr;
    EXPECT_EQ(questions, 1);

    ASSERT_TRUE(w.scene.input.Tap(question->_cancelButton->node()));
    w.Frames();
    // The checks on dialog below rely on this: the raw pointer may be used only while the Ref
    // still finds it.
    ASSERT_NE(alive.Get(), nullptr);
    EXPECT_FALSE(alive.Get()->isClosed());
    EXPECT_FALSE(dialog->confirmationOverlay->activeSelf());

    // Asked again and confirmed, it closes.
    dialog->HandleCloseButtonPress();
    w.Frames();
    // The first question was answered, so its pointer must not be used again; the new one is
    // looked up among the open dialogs.
    for (DialogBase* open : w.scene.screens->openDialogs())
        if (auto* b = dynamic_cast<GameBasicDialog*>(open))
            question = b;
    // The red button confirms closing, where the cancel button tapped before kept the dialog open.
    ASSERT_TRUE(w.scene.input.Tap(question->_redButton->node()));
    w.Frames();
    EXPECT_TRUE(alive.Get() == nullptr || alive.Get()->isClosed());
}

TEST(PromoDialogTest, TheBackKeyDoesNothingWhileAnAppStorePurchaseRuns) {
    DialogWorld w;
    w.AddProduct();
    auto promo = Global(w, Offer("iap", 0));
    SeasonalPromoDialog* dialog = w.Show(promo);
    ASSERT_NE(dialog, nullptr);
    const Engine::Ref<SeasonalPromoDialog> alive(dialog);
    dialog->OnBuyButtonPressed();
    ASSERT_EQ(w.store.purchases.size(), 1u);
    const PurchaseRequest& request = w.store.purchases[0].request;
    EXPECT_EQ(request.ReferenceId, "pack");
    EXPECT_EQ(request.ProductType, StorePurchaseData::PurchaseType::Promo);
    EXPECT_EQ(w.store.purchases[0].args.purchaseAmount, 1);
    // The purchase is still running at the store, so leaving is blocked both by this button and by
    // the back key pressed next.
    EXPECT_FALSE(dialog->cancelButton->interactable());
    dialog->HandleBackButtonPressed();
    w.Frames();
    ASSERT_NE(alive.Get(), nullptr);
    EXPECT_FALSE(dialog->isClosed());
    // The ignored back key must not dismiss the promo either, which closing would do.
    EXPECT_NE(promo->state(), PromoRepoState::DISMISSED);

    // The player cancels at the store: both buttons come back, and the back key closes.
    w.store.purchases[0].args.onPurchaseFailed(nullptr,
                                               PurchaseError(PurchaseError::Type::UserCancelled, ""));
    // No frame has run since the store's answer, so the callback itself turns the buttons back on.
    EXPECT_TRUE(dialog->buyButton->interactable());
    EXPECT_TRUE(dialog->cancelButton->interactable());
    // The count goes up for a cancelled purchase as well, not only for a completed one.
    EXPECT_EQ(w.store.rewarded, 1);
    dialog->HandleBackButtonPressed();
    w.Frames();
    EXPECT_TRUE(alive.Get() == nullptr || alive.Get()->isClosed());
}

TEST(PromoDialogTest, AStoreFailureOtherThanACancelLeavesTheBuyButtonOff) {
    DialogWorld w;
    w.AddProduct();
    SeasonalPromoDialog* dialog = w.Show(Global(w, Offer("iap", 0)));
    ASSERT_NE(dialog, nullptr);
    dialog->OnBuyButtonPressed();
    ASSERT_EQ(w.store.purchases.size(), 1u);
    w.store.purchases[0].args.onPurchaseFailed(nullptr,
                                               PurchaseError(PurchaseError::Type::PaymentDeclined, ""));
    // Only a cancel by the player gives the buy button back. After another failure, such as a
    // declined payment, it stays off, while the cancel button returns so that the player can still
    // leave.
    EXPECT_FALSE(dialog->buyButton->interactable());
    EXPECT_TRUE(dialog->cancelButton->interactable());
}

TEST(PromoDialogTest, AnAppStorePurchaseIsGrantedOnceWhateverTheStoreRepeats) {
    DialogWorld w;
    w.AddProduct();
    auto promo = Global(w, Offer("iap", 0));
    SeasonalPromoDialog* dialog = w.Show(promo);
    ASSERT_NE(dialog, nullptr);
    const DrawnCrateItems rewards = *dialog->promoView()->rewards();
    dialog->OnBuyButtonPressed();
    dialog->OnBuyButtonPressed();
    ASSERT_EQ(w.store.purchases.size(), 1u) << "a second press while buying asks nothing";
    // Copied, so that the store's callback can be called twice, the second time after the purchase
    // was already handled.
    const PurchaseArgs args = w.store.purchases[0].args;
    auto product = w.store.GetProductByID("sku.pack");
    args.onPurchaseComplete("pack", product, false);
    {
        Engine::Testing::LogCapture log;
        // The repeat brings the same product with the same arguments, and must neither grant again
        // nor raise the store's count, which is checked to be 1 below.
        args.onPurchaseComplete("pack", product, false);
    }
    w.Frames();
    const auto grants = DialogWorld::Grants(rewards);
    ASSERT_EQ(grants.size(), 1u);
    EXPECT_EQ(grants[0].source, "In-App Purchase");
    // The receipt text that AddProduct put on the product, handed through to the grant.
    EXPECT_EQ(grants[0].subSource, "receipt-1");
    EXPECT_EQ(promo->state(), PromoRepoState::PURCHASED);
    EXPECT_EQ(w.store.rewarded, 1);
    // The dialog may be gone by now, so it is pressed again only if one is still open. If it is,
    // the press must not start another purchase.
    if (SeasonalPromoDialog* still = w.IsOpen("Promo") ? dialog : nullptr)
        still->OnBuyButtonPressed();
    EXPECT_EQ(w.store.purchases.size(), 1u);
    EXPECT_EQ(DialogWorld::Grants(rewards).size(), 1u);
}

TEST(PromoDialogTest, APurchaseTheStoresFulfilmentTookOnlyClosesTheDialog) {
    DialogWorld w;
    w.AddProduct();
    SeasonalPromoDialog* dialog = w.Show(Global(w, Offer("iap", 0)));
    ASSERT_NE(dialog, nullptr);
    const Engine::Ref<SeasonalPromoDialog> alive(dialog);
    const DrawnCrateItems rewards = *dialog->promoView()->rewards();
    dialog->OnBuyButtonPressed();
    ASSERT_EQ(w.store.purchases.size(), 1u);
    // The last argument, true, says that the purchase was already fulfilled elsewhere. The dialog
    // must then grant nothing, or the player would get the rewards twice.
    w.store.purchases[0].args.onPurchaseComplete("pack", w.store.GetProductByID("sku.pack"), true);
    w.Frames();
    EXPECT_TRUE(alive.Get() == nullptr || alive.Get()->isClosed());
    EXPECT_TRUE(DialogWorld::Grants(rewards).empty());
    EXPECT_FALSE(w.IsOpen("CrateDialog"));
    // The store's count still goes up once, although the dialog granted nothing itself.
    EXPECT_EQ(w.store.rewarded, 1);
}

TEST(PromoDialogTest, AStoreResultAfterTheDialogWentIsStillGrantedWithoutTouchingIt) {
    DialogWorld w;
    w.AddProduct();
    auto promo = Global(w, Offer("iap", 0));
    SeasonalPromoDialog* dialog = w.Show(promo);
    ASSERT_NE(dialog, nullptr);
    const Engine::Ref<SeasonalPromoDialog> alive(dialog);
    dialog->OnBuyButtonPressed();
    ASSERT_EQ(w.store.purchases.size(), 1u);
    // Taken before closing; the copy keeps the callbacks usable after the dialog is gone.
    const PurchaseArgs args = w.store.purchases[0].args;
    dialog->Close();
    w.Frames();
    // Being closed is not enough here. The dialog must be destroyed, or the callbacks below would
    // not show that they manage without it.
    ASSERT_EQ(alive.Get(), nullptr) << "the dialog's node is gone";
    args.onPurchaseComplete("pack", w.store.GetProductByID("sku.pack"), false);
    w.Frames();
    // The money was paid, so the purchase is carried out although no dialog is left to show it.
    EXPECT_EQ(promo->state(), PromoRepoState::PURCHASED);
    EXPECT_EQ(w.store.rewarded, 1);
    args.onPurchaseFailed(nullptr, PurchaseError(PurchaseError::Type::UserCancelled, ""));
    // With a live dialog a cancel turns its buttons back on; here it can only reach the store,
    // whose count rises from 1 to 2.
    EXPECT_EQ(w.store.rewarded, 2);
}

TEST(PromoDialogTest, TheUpsellClosingThePromoDialogThenItselfTouchesNothingThatWent) {
    DialogWorld w;
    w.wallet.held[int(UserDataCurrency::ZoltCoins)] = 1;
    // Replaces the world's plain document with one that has the real upsell component, without
    // which the cast below would find nothing.
    w.scene.AddDialog("ZoltcoinUpsellDialog",
                      R"({"name": "ZoltcoinUpsellDialog", "components": [{"$type": "RectTransform"},
                          {"$type": "ZoltcoinUpsellDialog"}]})");
    auto promo = Global(w, Offer("hardCurrency", 250));
    SeasonalPromoDialog* dialog = w.Show(promo);
    ASSERT_NE(dialog, nullptr);
    const Engine::Ref<SeasonalPromoDialog> alive(dialog);
    dialog->OnBuyButtonPressed();
    w.Frames();
    ZoltcoinUpsellDialog* upsell = nullptr;
    for (DialogBase* open : w.scene.screens->openDialogs())
        if (auto* u = dynamic_cast<ZoltcoinUpsellDialog*>(open))
            upsell = u;
    ASSERT_NE(upsell, nullptr);
    // The player goes to buy ZoltCoins: the promo dialog closes (the promo is dismissed) and goes.
    upsell->onBuyZoltcoinsButtonPressed.Invoke();
    w.Frames();
    // Going off to buy ZoltCoins closes the promo dialog in the usual way, so the promo ends up
    // dismissed and not purchased.
    EXPECT_EQ(promo->state(), PromoRepoState::DISMISSED);
    EXPECT_TRUE(alive.Get() == nullptr || alive.Get()->isClosed());
    w.Frames();
    // The upsell closes only after the promo dialog has gone, so whatever runs on its close must
    // do without that dialog.
    upsell->Close();
    w.Frames();
    EXPECT_TRUE(w.wallet.removals.empty());
}

TEST(PromoDialogTest, TheLegacyCountdownShowsAGlobalPromosSubtitleUntilTheLastChance) {
    DialogWorld w;
    auto offer = Offer("hardCurrency", 250);
    auto withSubtitle = Global(w, offer, "SeasonalPromoDialog");
    // Written before Show, so the dialog finds it when it is set up. The response is reached
    // through a const reference, but Global made the record non-const, so the cast may write to
    // it.
    const_cast<Features::Promos::PromoResponse&>(withSubtitle->response()).subtitle = "Spring sale";
    SeasonalPromoDialog* dialog = w.Show(withSubtitle);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->subtitleText->text(), "Spring sale");
    w.world.AdvanceSeconds(3 * 24 * 3600);
    // Moving the world's clock does not redraw the dialog; it needs running frames for its
    // countdown to notice that the time is up.
    w.scene.driver.Advance(1.5);
    EXPECT_EQ(dialog->subtitleText->text(), Text(PromoTexts::promoLastChance));

    auto season = PromoTesting::MakeSeason(w.world, Offer("hardCurrency", 250), 3600);
    season->SetState(PromoRepoState::ACTIVATED);
    // The first dialog is still open at this point; Show passes over it, since it was there before
    // and holds another promo.
    SeasonalPromoDialog* seasonal = w.Show(season);
    ASSERT_NE(seasonal, nullptr);
    // A season promo shows its remaining time where the global one showed its subtitle.
    EXPECT_EQ(seasonal->subtitleText->text(),
              FormattingUtilities::GetFormattedFriendlyTime(season->GetTimeRemaining()));
}

TEST(PromoDialogTest, TheWebShopButtonShowsForAnAppStorePromoAndSaysSoOnce) {
    // The button needs three things at once: the web shop switched on, the button's own agreement
    // and a promo sold through the app store. Each of the last three cases takes one of them away.
    struct Case {
        bool enabled, agrees;
        const char* type;
        bool shown;
    } cases[] = {
        {true, true, "iap", true},
        {false, true, "iap", false},
        {true, false, "iap", false},
        {true, true, "hardCurrency", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + (c.enabled ? " enabled" : " off") + (c.agrees ? "" : " refused"));
        DialogWorld w;
        w.AddProduct();
        w.webShop = c.enabled;
        // Set after the world is built, which resets the flag to true, and before Show, when the
        // dialog asks the button.
        FakeWebShopButton::agrees = c.agrees;
        auto promo = Global(w, Offer(c.type, 250));
        const_cast<Features::Promos::PromoResponse&>(promo->response()).PromoName = "Spring";
        SeasonalPromoDialog* dialog = w.Show(promo);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->webShopButtonShown(), c.shown);
        EXPECT_EQ(dialog->externalPaymentBuyButton->node()->activeSelf(), c.shown);
        EXPECT_EQ(dialog->middleTextButton->activeSelf(), c.shown);
        // Counts the view events, so that a button shown once but reported twice would fail.
        int views = 0;
        for (const auto& event : w.scene.telvar.sent)
            if (event.name == "action" && event.fields.value("name", "") == "viewPromo") {
                ++views;
                EXPECT_EQ(event.fields.value("source", ""), "mainGame");
                // The product id given by the web button, "web-" followed by what it was set up
                // with, and not the promo's own id.
                EXPECT_EQ(event.fields.value("subsource", ""), "web-pack/sku.pack");
            }
        EXPECT_EQ(views, c.shown ? 1 : 0);
        if (!c.shown) {
            // Without the web button beside it, the buy button takes the single-button width from
            // the dialog's document.
            EXPECT_EQ(dialog->buyButtonLayoutElement->minWidth(), 428);
        }
    }
}

}  // namespace

}  // namespace promo_dialog_test
