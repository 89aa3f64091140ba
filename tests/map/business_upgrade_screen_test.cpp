// The renovation screen and its two confirmation dialogs, built from the
// shipped blueprints over a small player (FakeUserDataService) and one real
// business: what a renovate tap opens for each state of cards, liquor, cash,
// impulse-buy settings and season; what the purchase prices, charges and
// grants; what the comparison shows; and what happens when a callback lets go
// of the last hold on what raised it.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "characters/screens/CharacterScreenTypes.h"
#include "characters/screens/NotEnoughCurrencyDialog.h"
#include "characters/screens/RenovationDialogs.h"
#include "characters/screens/ScreenServices.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/UILocalizationSettings.h"
#include "engine/Device.h"
#include "engine/Fields.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "map/BusinessUpgradeScreen.h"
#include "map/MapScreenTypes.h"
#include "support/FakeScreens.h"
#include "tests/economy/BusinessFixture.h"
#include "ui/DialogParts.h"
#include "ui/ScreenTypes.h"

namespace business_upgrade_screen_test {

namespace {

using Features::Screens::CharacterScreen::BuyUpgradeBusinessDialog;
using Features::Screens::CharacterScreen::NotEnoughCurrencyDialog;
using Features::Screens::CharacterScreen::UpgradeBusinessDialog;
namespace RenovationTexts = Features::Screens::CharacterScreen::RenovationTexts;
using Currency = UserDataCurrency;

std::string Text(const Engine::ComponentReference<Engine::RichText>& label) {
    return DialogParts::LabelOf(label);
}

// An unset reference counts as not shown; otherwise the node's own active flag decides.
bool Shown(const Engine::NodeReference& node) {
    return node.Get() != nullptr && node.Get()->activeSelf();
}

// Hours are the largest unit, so 86461 s reads 24h1m1s, and parts that are zero are left out: 3600
// s is just 1h. The split into units comes before the rounding, which is why 59.999 s becomes 60s
// and not 1m.
TEST(RenovationTexts, CycleTimesReadAsTheDialogsWriteThem) {
    struct Case {
        double seconds;
        const char* text;
    } cases[] = {
        {45.5, "45.5s"}, {3725, "1h2m5s"}, {3600, "1h"},   {59, "59s"},     {0.25, "0.25s"},
        {60, "1m"},      {90, "1m30s"},    {90000, "25h"}, {59.999, "60s"}, {86400 + 61, "24h1m1s"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RenovationTexts::FormattedTimeFromSeconds(c.seconds), c.text) << c.seconds;
}

// Below a minute the panel pads to two decimals where the dialogs drop trailing zeros: 5 s is
// 5.00s here.
TEST(RenovationTexts, ThePanelWritesShortCyclesWithTwoDecimals) {
    EXPECT_EQ(BusinessUpgradePanelItem::DurationText(59.5), "59.50s");
    EXPECT_EQ(BusinessUpgradePanelItem::DurationText(5), "5.00s");
    EXPECT_EQ(BusinessUpgradePanelItem::DurationText(90), "1m30s");
}

TEST(RenovationTexts, AnUnreadableTimeShowsADash) {
    for (double bad : {-1.0, std::nan(""), 1e300})
        EXPECT_EQ(RenovationTexts::FormattedTimeFromSeconds(bad), "-") << bad;
}

// Holds the canvas, the screen manager double and the player data that a renovation reads and
// changes. A test answers a recorded dialog request itself through Ready(), so a dialog exists
// only once the test builds it.
class BusinessUpgradeScreenTest : public Testing::BusinessFixture {
protected:
    BusinessUpgradeScreenTest() : BusinessFixture(0.1) {}

    void SetUp() override {
        BusinessFixture::SetUp();
        RegisterScreenTypes();
        RegisterMapScreenTypes();
        RegisterCharacterScreenTypes();
        CoreConfigurationData::RegisterTypes();
        UILocalizationSettings::RegisterTypes();
        Engine::Device::facts().screenWidth = 1080;
        Engine::Device::facts().screenHeight = 1920;
        // In both formulas n is the missing amount, b the base cost and i the increment, so a
        // missing card costs 2 ZoltCoins and a missing unit of liquor 0.1. Missing parts are
        // offered for sale at season index 2, but not at 1.
        Engine::Fields::Overwrite(
            data.configuration,
            Engine::Json{{"_businessCardZoltcoinCost",
                          {{"_baseCost", 2},
                           {"_increment", 0},
                           {"_equation", {{"name", "cards"}, {"formula", "n * b + i"}}}}},
                         {"_liquorZoltcoinCost",
                          {{"_baseCost", 0.1},
                           {"_increment", 0},
                           {"_equation", {{"name", "liquor"}, {"formula", "n * b + i"}}}}},
                         {"_upsellDialogSeasonActivate", 2}});
        Engine::Fields::Overwrite(data.texts,
                                  Engine::Json{{"_notApplicable", {{"_text", "N/A"}}},
                                               {"_availableSoon", {{"_text", "SOON"}}},
                                               {"_doIt", {{"_text", "DO IT!"}}},
                                               {"_fuckOff", {{"_text", "NO"}}},
                                               {"_renovationPurchaseNoWay", {{"_text", "NO WAY"}}},
                                               {"_renovationPurchaseMissing", {{"_text", "MISSING"}}}});
        // Renovation level 2 doubles the payout, level 3 halves the cycle.
        diner->_upgradeBonuses = {UpgradePerk(1, 1, 1, 1), UpgradePerk(2, 1, 1, 1), UpgradePerk(1, 2, 1, 1)};
        diner->_businessRarity = ItemRarity::Common;
        diner->_cardType = "diner_cards";
        // The arguments are cards, liquor and cash; index 0 is the step from level 1 to 2 and
        // index 1 the step from 2 to 3. With three perks above, level 3 is the last.
        user.upgradeCosts[0] = UpgradeCosts(4, 20, 300);
        user.upgradeCosts[1] = UpgradeCosts(6, 40, 900);
        user.seasonIndex = 2;
        // The player data shares ownership of the business with the fixture; the test on callbacks
        // has to drop these entries as well to let go of it.
        user.businesses[diner.get()] = business;
        user.businessLists[UserDataContent::Permanent] = {business};
        Own(*business);
        BusinessUpgradeScreen::hooks().activeBusinesses = [this] {
            return std::vector<std::shared_ptr<BusinessData>>{diner};
        };
        // Keeps a raw pointer so that the record itself does not hold the renovated business
        // alive.
        BusinessUpgradeScreen::hooks().presentOnMap = [this](const std::shared_ptr<Business>& renovated) {
            presented.push_back(renovated.get());
        };

        // The same fake stands behind wallet, cards, content, seasons and costs, so a charge made
        // through one service is visible through the others and to the test's own reads.
        ScreenServices::Install([this] {
            ScreenServices services;
            services.wallet = &user;
            services.cards = &user;
            services.content = &user;
            services.player = &user;
            services.seasons = &user;
            services.costs = &user;
            services.businesses = &user;
            services.screens = &screens;
            services.data = &data;
            services.core = &data.configuration;
            services.texts = &data.texts;
            return services;
        });

        canvas = Engine::Node::Create("Canvas");
        canvas->AddComponent<Engine::RectTransform>()->SetSizeDelta({1080, 1920});
        canvas->AddComponent<Engine::Canvas>();
    }

    // The services and hooks hold lambdas that capture this fixture, so they are cleared before it
    // goes away. The canvas takes down the screens and dialogs built under it, and one more frame
    // runs before the base class tears down the rest.
    void TearDown() override {
        ScreenServices::Install(nullptr);
        BusinessUpgradeScreen::hooks() = {};
        Engine::Node::Destroy(canvas);
        driver.Step();
        BusinessFixture::TearDown();
    }

    // Instantiates a blueprint file under the canvas. A file that cannot be read or instantiated
    // is reported with its path or error and gives null.
    Engine::Node* Build(const std::string& relative) {
        const std::string path = std::string(MOORFIELD_FIXTURES_DIR) +
                                 "/../../content/bundles/prefabs/Prefabs/" + relative + ".asset";
        const auto bytes = Engine::Files::ReadAll(path);
        EXPECT_TRUE(bytes.has_value()) << path;
        if (!bytes)
            return nullptr;
        std::string error;
        Engine::Node* root =
            Engine::Documents::Instantiate(Engine::ParseJson(*bytes)["root"], canvas, &error);
        EXPECT_NE(root, nullptr) << error;
        return root;
    }

    // Does by hand what showing the screen would do: registers it with the screen manager double
    // under its ID, then enters it. Registration comes first so that code run on entering can
    // already find it. Returns null when the blueprint fails or lacks the component.
    BusinessUpgradeScreen* OpenScreen() {
        Engine::Node* root = Build("Screens/BusinessUpgradeScreen");
        screen = root != nullptr ? root->GetComponent<BusinessUpgradeScreen>() : nullptr;
        if (screen != nullptr) {
            screens.screens[ScreenID::BusinessUpgrade] = screen;
            screen->OnScreenEnter();
        }
        return screen;
    }

    BusinessUpgradePanelItem* Panel() const {
        return screen != nullptr ? screen->GetBusinessPanelItemFromBusinessData(diner.get()) : nullptr;
    }

    // Invokes the click listeners directly, past the button's interactable flag, so a tap reaches
    // the handler even on a disabled button.
    void Tap() {
        BusinessUpgradePanelItem* panel = Panel();
        ASSERT_NE(panel, nullptr);
        RenovateButton* button = panel->renovateButtons.Get();
        ASSERT_NE(button, nullptr);
        button->renovateButton.Get()->onClick.Invoke();
    }

    // Plays the part of the asynchronous load: builds the named dialog and passes it to the
    // callback stored in request number index. The blueprint is the test's choice and is not
    // compared with the requested key.
    template <class T>
    T* Ready(size_t index, const char* blueprint) {
        // A function that returns a value cannot use the ASSERT macros, hence the EXPECT followed
        // by a check of its own.
        EXPECT_GT(screens.requests.size(), index);
        if (screens.requests.size() <= index)
            return nullptr;
        Engine::Node* root = Build(std::string("Dialogs/") + blueprint);
        T* dialog = root != nullptr ? root->GetComponent<T>() : nullptr;
        if (dialog != nullptr && screens.requests[index].onReady)
            screens.requests[index].onReady(dialog);
        return dialog;
    }

    // Sets all four balances, then raises the cash event. Cards, liquor and ZoltCoins are written
    // straight into the fake, so this one event is what makes an open panel recompute, and it has
    // to come after the last write.
    void Hold(int32_t cards, double liquor, double cash, double zoltCoins = 0) {
        user.cards[{UserDataContent::Permanent, "diner_cards"}] = cards;
        user.balances[{Currency::Liquor, UserDataContent::Permanent}] = liquor;
        user.SetCash(cash);
        user.zoltCoins = zoltCoins;
        user.onCashChanged().Invoke(cash, cash);
    }
    int32_t Cards() const { return user.GetCardAmount(UserDataContent::Permanent, "diner_cards"); }
    double Balance(Currency currency) const { return user.Balance(currency, UserDataContent::Permanent); }

    Engine::Node* canvas = nullptr;
    Testing::FakeScreenManager screens;
    BusinessUpgradeScreen* screen = nullptr;
    std::vector<Business*> presented;
};

// A shortage that cannot be bought decides first: with cards and liquor both short, the one that
// is not for sale is named. Missing cash is not for sale either and wins over shortages that are.
// The offer appears when the cash is there and the rest can be bought, but not before the upsell
// season.
TEST_F(BusinessUpgradeScreenTest, TheTapOpensWhatTheBalancesAskFor) {
    struct Case {
        const char* what;
        int32_t cards;
        double liquor, cash;
        bool buyCards, buyLiquor;
        int32_t season;
        const char* opened;  // "" when nothing opens
        // Empty in a NotEnoughCurrencyDialog row means that cards are short: the dialog then shows
        // the business's data instead of a currency.
        std::optional<Currency> currency;
    } cases[] = {
        {"everything there", 4, 20, 300, false, false, 2, "UpgradeBusinessDialog", {}},
        {"cards short, not buyable", 1, 5, 300, false, true, 2, "NotEnoughCurrencyDialog", {}},
        {"liquor short, not buyable", 1, 5, 300, true, false, 2, "NotEnoughCurrencyDialog", Currency::Liquor},
        {"both short, both buyable", 1, 5, 300, true, true, 2, "BuyUpgradeBusinessDialog", {}},
        {"cash short, the rest there", 4, 20, 299, true, true, 2, "NotEnoughCurrencyDialog", Currency::Cash},
        {"cash short, the rest buyable", 0, 0, 10, true, true, 2, "NotEnoughCurrencyDialog", Currency::Cash},
        {"before the upsell season", 1, 5, 300, true, true, 1, "", {}},
    };
    ASSERT_NE(OpenScreen(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        screens.requests.clear();
        user.impulseBuyCards = c.buyCards;
        user.impulseBuyLiquor = c.buyLiquor;
        user.seasonIndex = c.season;
        Hold(c.cards, c.liquor, c.cash);
        Tap();
        const std::string opened = c.opened;
        if (opened.empty()) {
            EXPECT_TRUE(screens.requests.empty());
            continue;
        }
        ASSERT_EQ(screens.requests.size(), 1u);
        const auto& request = screens.requests[0];
        EXPECT_EQ(request.lookupKey, opened);
        EXPECT_FALSE(request.fullScreen);
        if (opened == "NotEnoughCurrencyDialog") {
            EXPECT_FALSE(request.showOverlay);
            EXPECT_EQ(request.layer, 2);
            auto* notEnough = Ready<NotEnoughCurrencyDialog>(0, "NotEnoughCurrencyDialog");
            ASSERT_NE(notEnough, nullptr);
            EXPECT_EQ(notEnough->shownCurrency(), c.currency);
            EXPECT_EQ(notEnough->shownData(),
                      c.currency ? nullptr : static_cast<const IProgressData*>(diner.get()));
            notEnough->Close();
        } else {
            EXPECT_TRUE(request.showOverlay);
            EXPECT_EQ(request.layer, 0);
        }
        // Opening a dialog must not renovate by itself; the level changes only on confirmation.
        EXPECT_EQ(business->cardUpgradeLevel(), 1);
    }
    EXPECT_EQ(Balance(Currency::Cash), 300);
}

// The colour shows whether the tap leads anywhere. In the upsell season an unaffordable renovation
// still opens a dialog, so the button is green although canRenovate is false; before it the button
// is grey, yet still pressable.
TEST_F(BusinessUpgradeScreenTest, AnUnaffordableButtonIsGreyOnlyBeforeTheUpsellSeason) {
    ASSERT_NE(OpenScreen(), nullptr);
    RenovateButton* button = Panel()->renovateButtons.Get();
    for (const auto& [season, grey] : {std::pair{1, true}, std::pair{2, false}}) {
        user.seasonIndex = season;
        Hold(0, 0, 0);
        EXPECT_FALSE(button->canRenovate);
        const Engine::Color shown = button->buttonImage.Get()->color;
        EXPECT_EQ(shown.g, grey ? button->greyButton.g : button->greenButton.g) << season;
        EXPECT_TRUE(button->renovateButton.Get()->interactable());
    }
    // Exactly the cost is enough, and the event raised by Hold() updates the button that is
    // already open.
    Hold(4, 20, 300);
    EXPECT_TRUE(button->canRenovate);
    EXPECT_EQ(Text(button->cardsOwnedText), "4");
    EXPECT_EQ(Text(button->cardsRequiredText), "/4");
}

// Holds more than the cost of each kind so that the subtraction is visible: 5 - 4 cards, 25 - 20
// liquor and 1000 - 300 cash leave 1, 5 and 700.
TEST_F(BusinessUpgradeScreenTest, ConfirmingRenovatesPaysTheFullCostAndPresentsOnTheMap) {
    ASSERT_NE(OpenScreen(), nullptr);
    Hold(5, 25, 1000);
    Tap();
    auto* dialog = Ready<UpgradeBusinessDialog>(0, "UpgradeBusinessDialog");
    ASSERT_NE(dialog, nullptr);
    dialog->upgradeButton.Get()->onClick.Invoke();
    EXPECT_EQ(business->cardUpgradeLevel(), 2);
    EXPECT_EQ(Cards(), 1);
    EXPECT_EQ(Balance(Currency::Liquor), 5);
    EXPECT_EQ(Balance(Currency::Cash), 700);
    EXPECT_EQ(presented, std::vector<Business*>{business.get()});
    EXPECT_TRUE(dialog->isClosed());
    // The panel follows: level 2 shown, and the next renovation (6 cards) is short.
    EXPECT_EQ(Text(Panel()->businessUpgradeLevel), "Lvl 2");
    EXPECT_EQ(Text(Panel()->renovateButtons.Get()->cardsRequiredText), "/6");
    EXPECT_FALSE(Panel()->renovateButtons.Get()->canRenovate);
}

// Perks multiply what earlier levels gave. Level 2 brings the payout from x1 to x2 and leaves the
// 1m cycle alone; level 3 has a payout factor of 1, so x2 stays and its right side is hidden,
// while the cycle goes from 1m to 30s.
TEST_F(BusinessUpgradeScreenTest, TheComparisonShowsOnlyTheValuesThatChange) {
    ASSERT_NE(OpenScreen(), nullptr);
    Hold(4, 20, 300);
    Tap();
    auto* first = Ready<UpgradeBusinessDialog>(0, "UpgradeBusinessDialog");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Text(first->currentLevel), "Lvl 1");
    EXPECT_EQ(Text(first->nextLevel), "Lvl 2");
    EXPECT_EQ(Text(first->cashCurrentMultiplier), "x1");
    EXPECT_TRUE(Shown(first->cashRightSide));
    EXPECT_EQ(Text(first->cashNextMultiplier), "x2");
    EXPECT_EQ(Text(first->timeCurrentMultiplier), "1m");
    EXPECT_FALSE(Shown(first->timeRightSide));
    EXPECT_EQ(Text(first->yesButtonText), "DO IT!");
    EXPECT_EQ(Text(first->noButtonText), "NO");
    first->upgradeButton.Get()->onClick.Invoke();

    screens.requests.clear();
    Hold(6, 40, 900);
    Tap();
    auto* second = Ready<UpgradeBusinessDialog>(0, "UpgradeBusinessDialog");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Text(second->currentLevel), "Lvl 2");
    EXPECT_FALSE(Shown(second->cashRightSide));
    EXPECT_TRUE(Shown(second->timeRightSide));
    EXPECT_EQ(Text(second->timeNextMultiplier), "30s");
}

TEST_F(BusinessUpgradeScreenTest, TheOneWholePriceIsShownTestedAndCharged) {
    // Cards there, 4 liquor short: 4 × 0.1 = 0.4 ZoltCoins, one whole coin.
    ASSERT_NE(OpenScreen(), nullptr);
    user.impulseBuyCards = user.impulseBuyLiquor = true;
    // 0.9 coins would cover the raw 0.4 but not the whole coin shown, so this value proves that
    // the balance is tested against the rounded price.
    for (double coins : {0.0, 0.9}) {
        SCOPED_TRACE(coins);
        screens.requests.clear();
        Hold(4, 16, 300, coins);
        Tap();
        auto* offer = Ready<BuyUpgradeBusinessDialog>(0, "BuyUpgradeBusinessDialog");
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->zoltcoinPrice(), 1);
        EXPECT_EQ(Text(offer->priceText), "1");
        offer->purchaseButton.Get()->onClick.Invoke();
        ASSERT_EQ(screens.requests.size(), 2u);
        EXPECT_EQ(screens.requests[1].lookupKey, "ZoltcoinUpsellDialog");
        EXPECT_TRUE(offer->isClosed());
        EXPECT_EQ(user.zoltCoins, coins);
        EXPECT_EQ(Balance(Currency::Liquor), 16);
        EXPECT_EQ(business->cardUpgradeLevel(), 1);
    }
    screens.requests.clear();
    Hold(4, 16, 300, 1);
    Tap();
    auto* offer = Ready<BuyUpgradeBusinessDialog>(0, "BuyUpgradeBusinessDialog");
    ASSERT_NE(offer, nullptr);
    offer->purchaseButton.Get()->onClick.Invoke();
    EXPECT_EQ(user.zoltCoins, 0);
    EXPECT_EQ(business->cardUpgradeLevel(), 2);
    // The missing 4 were granted and the renovation took all 20.
    EXPECT_EQ(Balance(Currency::Liquor), 0);
    EXPECT_EQ(Cards(), 0);
    EXPECT_EQ(Balance(Currency::Cash), 0);
}

// Amounts are the cost less what is held, and not below zero: 9 cards against a cost of 4 need 0.
// Prices follow at 2 a card and 0.1 a liquor, so 3 cards cost 6 and 10 liquor cost 1. Both short
// gives 2 × 2 + 15 × 0.1 = 5.5, cut to 5, whereas the 0.4 of the previous test is raised to 1.
TEST_F(BusinessUpgradeScreenTest, TheOfferListsOnlyWhatIsMissing) {
    struct Case {
        const char* what;
        int32_t cards;
        double liquor;
        int32_t requiredCards;
        double requiredLiquor;
        bool cardsRow, liquorRow;
        int32_t price;
    } cases[] = {
        {"cards short only", 1, 20, 3, 0, true, false, 6},
        {"liquor exactly there", 0, 20, 4, 0, true, false, 8},
        {"more cards than the cost", 9, 10, 0, 10, false, true, 1},
        {"both short, 5.5 truncated", 2, 5, 2, 15, true, true, 5},
    };
    ASSERT_NE(OpenScreen(), nullptr);
    user.impulseBuyCards = user.impulseBuyLiquor = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        screens.requests.clear();
        Hold(c.cards, c.liquor, 300);
        Tap();
        auto* offer = Ready<BuyUpgradeBusinessDialog>(0, "BuyUpgradeBusinessDialog");
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->requiredCards(), c.requiredCards);
        EXPECT_EQ(offer->requiredLiquor(), c.requiredLiquor);
        EXPECT_EQ(Shown(offer->cardsContainer), c.cardsRow);
        EXPECT_EQ(Shown(offer->liquorContainer), c.liquorRow);
        EXPECT_EQ(offer->zoltcoinPrice(), c.price);
        EXPECT_EQ(Text(offer->noButtonText), "NO WAY");
        EXPECT_EQ(Text(offer->missingText), "MISSING");
        offer->Close();
    }
}

TEST_F(BusinessUpgradeScreenTest, ALongLiquorAmountMovesTheRowLeftOnce) {
    // With no cards or cash in the cost, liquor is the only shortage and its four-digit amount is
    // what the dialog has to fit.
    user.upgradeCosts[0] = UpgradeCosts(0, 5000, 0);
    ASSERT_NE(OpenScreen(), nullptr);
    user.impulseBuyCards = user.impulseBuyLiquor = true;
    Hold(0, 0, 0);
    Tap();
    auto* offer = Ready<BuyUpgradeBusinessDialog>(0, "BuyUpgradeBusinessDialog");
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(Text(offer->liquorRequiredText), "5000");
    Engine::Node* row = offer->requirementsLayout.Get();
    ASSERT_NE(row, nullptr);
    const float x = Engine::GetTransform(row)->position().x;

    // A second copy that is not set up keeps the blueprint's position and serves as the reference.
    // A row moved twice would be 0.4 away instead of 0.2.
    Engine::Node* other = Build("Dialogs/BuyUpgradeBusinessDialog");
    auto* plain = other->GetComponent<BuyUpgradeBusinessDialog>();
    EXPECT_NEAR(Engine::GetTransform(plain->requirementsLayout.Get())->position().x - x, 0.2f, 1e-4);
}

TEST_F(BusinessUpgradeScreenTest, CashSpentWhileTheOfferIsOpenBuysNothing) {
    ASSERT_NE(OpenScreen(), nullptr);
    user.impulseBuyCards = user.impulseBuyLiquor = true;
    // The 3 missing cards cost 6 ZoltCoins and 50 are held, so nothing but the cash can stop this
    // purchase.
    Hold(1, 20, 300, 50);
    Tap();
    auto* offer = Ready<BuyUpgradeBusinessDialog>(0, "BuyUpgradeBusinessDialog");
    ASSERT_NE(offer, nullptr);
    // Falls below the 300 needed after the offer was opened; the press has to look at the cash
    // again, before coins are taken or cards granted.
    user.SetCash(100);
    offer->purchaseButton.Get()->onClick.Invoke();
    ASSERT_EQ(screens.requests.size(), 2u);
    EXPECT_EQ(screens.requests[1].lookupKey, "NotEnoughCurrencyDialog");
    EXPECT_EQ(user.zoltCoins, 50);
    EXPECT_EQ(Cards(), 1);
    EXPECT_EQ(business->cardUpgradeLevel(), 1);
    EXPECT_EQ(Balance(Currency::Cash), 100);
}

// The listener runs in the middle of the confirmation. The dialog must still finish its work:
// close, let go of the business and present it on the map once.
TEST_F(BusinessUpgradeScreenTest, ACallbackThatLetsGoOfTheBusinessAndTheScreenIsSafe) {
    ASSERT_NE(OpenScreen(), nullptr);
    Hold(4, 20, 300);
    Tap();
    auto* dialog = Ready<UpgradeBusinessDialog>(0, "UpgradeBusinessDialog");
    ASSERT_NE(dialog, nullptr);
    // The renovation's listener drops every hold the test and the player had,
    // and the screen with its panels.
    Business* raw = business.get();
    // The subscription is made through the raw pointer, which adds no hold of its own; the
    // listener then clears the shared ones.
    auto sub = raw->onUpgraded.Subscribe([this](IUpgradeable&) {
        user.businesses.clear();
        user.businessLists.clear();
        business.reset();
        Engine::Node::Destroy(screen->node());
    });
    dialog->upgradeButton.Get()->onClick.Invoke();
    EXPECT_TRUE(dialog->isClosed());
    EXPECT_EQ(dialog->business(), nullptr);
    // Only the count is compared, since the recorded pointer may no longer refer to a living
    // business.
    EXPECT_EQ(presented.size(), 1u);
    sub = {};
    driver.Step();
}

TEST_F(BusinessUpgradeScreenTest, ABusinessNotBoughtShowsASilhouetteAndNoRenovation) {
    business->SetPurchased(false);
    ASSERT_NE(OpenScreen(), nullptr);
    BusinessUpgradePanelItem* panel = Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Text(panel->businessUpgradeLevel), "");
    for (const auto* label : {&panel->payoutText, &panel->durationText, &panel->payoutPerSecText})
        EXPECT_EQ(Text(*label), "N/A");
    // A red of 0 stands for the darkened icon; a bought business has 1 here.
    EXPECT_EQ(panel->businessIcon.Get()->color.r, 0);
    EXPECT_FALSE(panel->renovateButtons.Get()->node()->activeSelf());
    EXPECT_TRUE(Shown(panel->unavailableButton));
    EXPECT_EQ(Text(panel->unavailableText), "SOON");
    EXPECT_FALSE(DialogParts::IsShown(panel->viewAllStatsButton));
}

TEST_F(BusinessUpgradeScreenTest, ABoughtBusinessShowsItsStats) {
    ASSERT_NE(OpenScreen(), nullptr);
    BusinessUpgradePanelItem* panel = Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Text(panel->businessUpgradeLevel), "Lvl 1");
    // The panel keeps the zero seconds from a minute on, unlike the comparison dialog, which shows
    // the same 60 s as 1m.
    EXPECT_EQ(Text(panel->durationText), "1m0s");
    // Built without automatic collection: no payout per second.
    EXPECT_EQ(Text(panel->payoutPerSecText), "N/A");
    EXPECT_EQ(panel->businessIcon.Get()->color.r, 1);
    EXPECT_TRUE(panel->renovateButtons.Get()->node()->activeSelf());
    EXPECT_FALSE(Shown(panel->unavailableButton));
    EXPECT_EQ(Text(screen->_businessCountText), "1/1");
}

TEST_F(BusinessUpgradeScreenTest, TheLastRenovationLeavesAGreyButtonAndTheCompleteText) {
    business->SetCardUpgradeLevel(3);
    ASSERT_NE(OpenScreen(), nullptr);
    BusinessUpgradePanelItem* panel = Panel();
    RenovateButton* button = panel->renovateButtons.Get();
    EXPECT_FALSE(button->renovateButton.Get()->interactable());
    EXPECT_FALSE(button->canRenovate);
    EXPECT_FALSE(DialogParts::IsShown(button->liquorText));
    EXPECT_TRUE(DialogParts::IsShown(panel->allUpgradesCompleteText));
    // Tap() gets past the disabled state, so this also proves that the click handler itself opens
    // nothing at the last level.
    Tap();
    EXPECT_TRUE(screens.requests.empty());
}

// Worked against a cost of 4 cards and 20 liquor with no liquor held. The largest count needs 0
// cards. The smallest needs 4 + 2147483648, which is past int32_t and stops at 2147483647; at 2
// coins a card that has no price. A count of -5 needs 4 + 5 = 9.
TEST_F(BusinessUpgradeScreenTest, LevelsAndCountsAtTheLimitsOfTheirTypeNeitherWrapNorCharge) {
    ASSERT_NE(OpenScreen(), nullptr);
    user.impulseBuyCards = user.impulseBuyLiquor = true;
    struct Case {
        const char* what;
        int32_t cards;
        int32_t required;
        bool priced;
    } cases[] = {
        {"the most cards a save can hold", std::numeric_limits<int32_t>::max(), 0, true},
        {"the fewest cards a save can hold", std::numeric_limits<int32_t>::min(),
         std::numeric_limits<int32_t>::max(), false},
        {"a negative count", -5, 9, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        screens.requests.clear();
        Hold(c.cards, 0, 300, 1e9);
        Tap();
        ASSERT_EQ(screens.requests.size(), 1u);
        auto* offer = Ready<BuyUpgradeBusinessDialog>(0, "BuyUpgradeBusinessDialog");
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->requiredCards(), c.required);
        EXPECT_EQ(offer->hasPrice(), c.priced);
        if (!c.priced) {
            // A price beyond any balance is not offered: the press buys nothing.
            offer->purchaseButton.Get()->onClick.Invoke();
            EXPECT_EQ(user.zoltCoins, 1e9);
            EXPECT_EQ(business->cardUpgradeLevel(), 1);
        }
        offer->Close();
    }

    // The highest renovation level a save can hold: the next level is not past it.
    business->SetCardUpgradeLevel(std::numeric_limits<int32_t>::max());
    // Built and set up directly, without a tap, because the next level is what matters here:
    // adding one to the largest int32_t would overflow, so both labels show the same number.
    Engine::Node* root = Build("Dialogs/UpgradeBusinessDialog");
    auto* dialog = root->GetComponent<UpgradeBusinessDialog>();
    dialog->Setup(business, [](const std::shared_ptr<Business>&) {});
    EXPECT_EQ(Text(dialog->currentLevel), "Lvl 2147483647");
    EXPECT_EQ(Text(dialog->nextLevel), "Lvl 2147483647");
    // Entering again refreshes the open panel, which must treat this level as past the last
    // renovation.
    screen->OnScreenEnter();
    EXPECT_FALSE(Panel()->renovateButtons.Get()->canRenovate);
    EXPECT_TRUE(DialogParts::IsShown(Panel()->allUpgradesCompleteText));
}

}  // namespace

}  // namespace business_upgrade_screen_test
