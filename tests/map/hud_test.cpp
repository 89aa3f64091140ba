// The HUD on the screens' test scene: the bars' texts with display offsets and
// denominations, the add buttons and their tutorial overrides, the screen
// buttons, and the one-HUD-per-scene rule.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/text/FormattingUtilities.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/Denomination.h"
#include "data/records/EventSkin.h"
#include "engine/Fields.h"
#include "engine/Image.h"
#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"
#include "map/CurrencyBars.h"
#include "map/GameBadgeNotificationService.h"
#include "map/HudManager.h"
#include "map/ScreenButton.h"
#include "tests/support/FakeDataManager.h"
#include "tests/support/FakeUserDataService.h"
#include "tests/support/StandardDenominations.h"
#include "tests/ui/ScreenTesting.h"
#include "ui/SettingsDialog.h"

namespace hud_test {

namespace {

// A HUD with three bars and two screen buttons over a fake player. The constructor runs one frame
// but leaves out Initialize, so a test can choose the unlock state first or draw by calling
// UpdateHud alone.
struct HudScene {
    ScreenTest::Scene scene;
    Testing::StandardDenominations denominations;
    Testing::FakeUserDataService player;
    // The same fake stands behind both ports, so the balances and the content mode come from one
    // object. It is declared before the ports that point to it and so outlives them.
    Testing::InstalledPort<Wallet> wallet{&player};
    Testing::InstalledPort<ContentMode> content{&player};
    HudManager* hud = nullptr;
    CashBar* cash = nullptr;
    ZoltCoinBar* coins = nullptr;
    LiquorsBar* liquor = nullptr;
    Engine::Node* addCash = nullptr;
    ScreenButton* store = nullptr;
    ScreenButton* business = nullptr;
    bool storeUnlocked = true;
    std::vector<UserDataCurrency> storeScrolls;

    HudScene() {
        Engine::Node* root = Engine::Node::Create("Hud", scene.canvas);
        cash = Bar<CashBar>(root, "Cash");
        coins = Bar<ZoltCoinBar>(root, "Coins");
        liquor = Bar<LiquorsBar>(root, "Liquor");
        addCash = cash->addButton.Get();
        store = Button(root, ScreenID::Store);
        business = Button(root, ScreenID::BusinessUpgrade);
        hud = root->AddComponent<HudManager>();
        hud->cashBar.Set(cash);
        hud->zoltCoinBar.Set(coins);
        hud->liquorBar.Set(liquor);
        hud->storeScreenButton.Set(store);
        hud->businessScreenButton.Set(business);
        // The screen asked about is ignored: this one flag answers for every button, the add
        // buttons included, not just for the store's.
        hud->hooks.canHudButtonBeEnabled = [this](ScreenID) { return storeUnlocked; };
        // Keeps the currencies the store was asked to scroll to, in order. An empty list is how
        // the tests tell that no tap led to the store.
        hud->hooks.scrollStoreTo = [this](UserDataCurrency c) { storeScrolls.push_back(c); };
        scene.driver.Step();
    }
    // Builds a bar with the two parts the tests look at, each on a child node: the amount's text
    // and the add button, which is a plain node that can be shown or hidden.
    template <class T>
    T* Bar(Engine::Node* parent, const std::string& name) {
        Engine::Node* node = Engine::Node::Create(name, parent);
        T* bar = node->AddComponent<T>();
        bar->amountText.Set(Engine::Node::Create("Amount", node)->AddComponent<Engine::RichText>());
        bar->addButton.Set(Engine::Node::Create("Add", node));
        return bar;
    }
    ScreenButton* Button(Engine::Node* parent, ScreenID screen) {
        ScreenButton* button =
            Engine::Node::Create(ScreenIDName(screen), parent)->AddComponent<ScreenButton>();
        button->_screen = screen;
        Engine::Node* badge = Engine::Node::Create("Badge", button->node());
        // Starts hidden, so a badge found active later was turned on by the code under test.
        badge->SetActive(false);
        button->notificationImage.Set(badge);
        return button;
    }
    static std::string Text(const CurrencyBar* bar) { return bar->amountText.Get()->text(); }
    // The fake's balances are keyed by currency and content. This sets the permanent one, so it is
    // the amount a bar shows while that content is current.
    void SetLiquor(double amount) {
        player.balances[{UserDataCurrency::Liquor, UserDataContent::Permanent}] = amount;
    }
};

TEST(HudTest, TheBarsShowTheBalanceWithItsOffsetsAndDenominations) {
    HudScene s;
    struct Case {
        double cash, cashOffset, coins, liquor;
        const char *cashText, *coinText, *liquorText;
    };
    // Cash is cut to two decimals, not rounded: 12345 gives 12.34. Offsets count before the name
    // is chosen, so 12999 - 3000 reads 9999 without one. Coins and liquor drop their fraction and
    // take no name: 12.9 gives 12, -0.5 gives 0 and 2000 stays as it is. An amount too large for a
    // 64-bit integer shows the largest one.
    const Case cases[] = {
        {9999, 0, 12.9, 0, "9999\n<size=60%></size>", "12", "0"},
        {12345, 0, 0, 2000, "12.34\n<size=60%>Thousand</size>", "0", "2000"},
        {12999, -3000, -0.5, 1500.99, "9999\n<size=60%></size>", "0", "1500"},
        {2.5e9, 0, 1e30, 0, "2.5\n<size=60%>Billion</size>", "9223372036854775807", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cashText);
        s.player.SetCash(c.cash);
        // Written in every row, zero included, because the rows share one scene and an earlier
        // offset would carry over.
        s.player.cashOffset = c.cashOffset;
        s.player.zoltCoins = c.coins;
        s.SetLiquor(c.liquor);
        // Initialize has not run in this test, so the redraw is asked for directly.
        s.hud->UpdateHud();
        EXPECT_EQ(HudScene::Text(s.cash), c.cashText);
        EXPECT_EQ(HudScene::Text(s.coins), c.coinText);
        EXPECT_EQ(HudScene::Text(s.liquor), c.liquorText);
    }
}

// The shipped denominations, handed to the formatting while it lives.
class ShippedDenominations {
public:
    // The table in force before is kept and put back by the destructor, so other tests go on with
    // the one they had.
    ShippedDenominations() : previous_(FormattingUtilities::denominations()) {
        // The record types are registered before the document is read into one of them below.
        CoreConfigurationData::RegisterTypes();
        std::ifstream in(std::string(MOORFIELD_FIXTURES_DIR) +
                         "/../../content/bundles/data/Assets/AssetBundles/Data/Settings/CoreSettings.asset");
        std::stringstream text;
        text << in.rdbuf();
        const Engine::Json core = Engine::Json::parse(text.str());
        // A document with this single field is laid over the configuration, so nothing else from
        // the settings file gets in.
        Engine::Fields::Overwrite(configuration, Engine::Json{{"_denominations", core.at("_denominations")}});
        // The pointer is made from an empty owner, so it refers to the member without owning it
        // and will not delete it. It is valid only while this object lives.
        FormattingUtilities::SetDenominations(
            std::shared_ptr<const CoreConfigurationData>(std::shared_ptr<void>(), &configuration));
    }
    // Runs before the configuration member is destroyed, so the formatting is not left with a
    // pointer to it.
    ~ShippedDenominations() { FormattingUtilities::SetDenominations(previous_); }
    CoreConfigurationData configuration;

private:
    std::shared_ptr<const IDenominations> previous_;
};

// At each power of 1000 up to the largest amount a balance holds, just below
// it and at it, the cash bar's number and the long name under it read as the
// balance: the number is below 1000 and, times the named power, within the
// two decimals it shows of the balance (999,999 is 999.99 Thousand, never
// 999.99 Million).
TEST(HudTest, TheCashNumberAndItsNameAgreeAtEveryPowerOf1000) {
    // Must come before the first AmountText, which takes its names from the table installed here.
    ShippedDenominations shipped;
    const int32_t count = int32_t(shipped.configuration.denominations().size());
    // The bar has no node and no text component; AmountText turns a number into a string without
    // them.
    CashBar bar;
    // 9999 and 10000 are the two sides of the point where names begin. The largest double, about
    // 1.8e308, falls under the last power tried, 1e306, and reads as a little under 180 of it.
    std::vector<double> amounts = {9999, 10000, std::numeric_limits<double>::max()};
    for (int power = 2; power <= 102; ++power) {
        // Parsed from decimal text, which gives the double nearest to the power of ten without the
        // error of repeated multiplication.
        const double boundary = std::stod("1e" + std::to_string(3 * power));
        amounts.push_back(boundary);
        // Below 2^53 the whole amount one under; above, the double just under.
        amounts.push_back(boundary < 9e15 ? boundary - 1 : std::nextafter(boundary, 0.0));
    }
    for (const double amount : amounts) {
        SCOPED_TRACE(amount);
        const std::string text = bar.AmountText(amount);
        const size_t split = text.find("\n<size=60%>");
        ASSERT_NE(split, std::string::npos) << text;
        ASSERT_EQ(text.substr(text.size() - 7), "</size>") << text;
        const std::string number = text.substr(0, split);
        // 11 is the length of the newline and opening tag, 7 that of the closing tag. In
        // "12.34\n<size=60%>Thousand</size>" the split is at 5 and the whole is 31 long, so the
        // name starts at 16 and has 31 - 7 - 5 - 11 = 8 letters.
        const std::string name = text.substr(split + 11, text.size() - 7 - split - 11);
        // The name is turned back into its place in the table, which is the power of 1000 it
        // stands for: 0 for the nameless units, 1 for Thousand. It stays -1 if no entry matches,
        // and the last match wins if names repeat.
        int power = -1;
        for (int32_t i = 0; i < count; ++i)
            if (shipped.configuration.GetDenomination(i, false) == name)
                power = i;
        ASSERT_GE(power, 0) << "no denomination is named \"" << name << "\": " << text;
        // Amounts below 10000 are shown whole, so there is no scaled number to check, only that no
        // power is named.
        if (amount < 10000) {
            EXPECT_EQ(power, 0) << text;
            continue;
        }
        // Long double because the upper check can leave the range of a double: for the largest
        // amount it multiplies 179.77 by 1e306, which is just past the limit.
        const long double shown = std::stold(number);
        const long double scale = std::pow(10.0L, 3 * power);
        EXPECT_LT(shown, 1000) << text;
        EXPECT_GE(shown, 1) << text;
        // The shown number must be the balance cut down, not rounded. For 999999 it is 999.99, and
        // 999.99 * 1000 = 999990 is not above the balance, while one more hundredth gives 1000000,
        // which is. The factor of 1e-15 allows for rounding in the arithmetic.
        EXPECT_LE(shown * scale, amount * (1 + 1e-15L)) << text;
        EXPECT_GT((shown + 0.01L) * scale, amount * (1 - 1e-15L)) << text;
    }
    // Rounding to two decimals would turn this into 1000 Thousand; cutting keeps it below the next
    // name. The line after it shows the name changing exactly at the power.
    EXPECT_EQ(bar.AmountText(999999), "999.99\n<size=60%>Thousand</size>");
    EXPECT_EQ(bar.AmountText(1000000), "1\n<size=60%>Million</size>");
    EXPECT_EQ(bar.AmountText(999999999999999.0), "999.99\n<size=60%>Trillion</size>");
    EXPECT_EQ(bar.AmountText(1e15), "1\n<size=60%>Quadrillion</size>");
}

TEST(HudTest, EveryBalanceChangeRedrawsAndAnAmountThatCannotBeShownKeepsTheText) {
    HudScene s;
    s.hud->Initialize();
    s.player.SetCash(500);
    // The test raises the change itself, after the balance is in place, because a redraw reads the
    // wallet again.
    s.player.onCashChanged().Invoke(500, 0);
    EXPECT_EQ(HudScene::Text(s.cash), "500\n<size=60%></size>");
    // NaN has no text. The redraw must log an error and leave the last good amount standing, even
    // though the event raised next carries 0 as a number that could be shown.
    s.player.SetCash(std::numeric_limits<double>::quiet_NaN());
    s.player.onCashChanged().Invoke(0, 500);
    EXPECT_EQ(HudScene::Text(s.cash), "500\n<size=60%></size>");
    EXPECT_TRUE(s.scene.log.Contains(Engine::LogType::Error, "CurrencyBar.UpdateHud"));
}

TEST(HudTest, AddButtonsFollowTheStoreUnlockAndOpenTheStoreAtTheCurrency) {
    HudScene s;
    // Set before Initialize, so the first draw already hides the add button.
    s.storeUnlocked = false;
    s.hud->Initialize();
    EXPECT_FALSE(s.addCash->activeSelf());
    // The handler is called although its button is hidden: it has to refuse by itself, without
    // relying on the button being out of reach.
    s.hud->HandleAddZoltCoinsButtonPressed();
    EXPECT_NE(s.scene.screens->currentScreenID(), ScreenID::Store);
    EXPECT_TRUE(s.storeScrolls.empty());

    s.storeUnlocked = true;
    // Nothing announces the unlock in this test; the add buttons catch up when the HUD is redrawn.
    s.hud->UpdateHud();
    EXPECT_TRUE(s.addCash->activeSelf());
    s.hud->HandleAddLiquorsButtonPressed();
    EXPECT_EQ(s.scene.screens->currentScreenID(), ScreenID::Store);
    EXPECT_EQ(s.storeScrolls, std::vector<UserDataCurrency>{UserDataCurrency::Liquor});
    // A fatal check, since back() on an empty list is undefined.
    ASSERT_FALSE(s.scene.telvar.sent.empty());
    EXPECT_EQ(s.scene.telvar.sent.back().name, "action");
}

TEST(HudTest, AnOverrideTakesEveryTapOfItsBarAndNeverOpensTheStore) {
    HudScene s;
    // The store starts locked to show that an override is served before the lock is looked at:
    // both the add button and the bar itself count a tap.
    s.storeUnlocked = false;
    s.hud->Initialize();
    int taps = 0;
    s.cash->SetInteractionOverride([&] { ++taps; });
    s.hud->HandleAddCashButtonPressed();
    s.cash->OnBarPressed();
    EXPECT_EQ(taps, 2);
    // With the store open the same tap still goes to the override, so the count rises to 3 and no
    // scroll is recorded.
    s.storeUnlocked = true;
    s.hud->HandleAddCashButtonPressed();
    EXPECT_EQ(taps, 3);
    EXPECT_TRUE(s.storeScrolls.empty());
    s.cash->RemoveInteractionOverride();
    // A press on a bar without an override does nothing: the list at the end holds Cash alone,
    // from the add button, and no coins.
    s.coins->OnBarPressed();
    s.hud->HandleAddCashButtonPressed();
    EXPECT_EQ(taps, 3);
    EXPECT_EQ(s.storeScrolls, std::vector<UserDataCurrency>{UserDataCurrency::Cash});
}

TEST(HudTest, ASecondHudDestroysItselfAndUnmappedTypesAreErrors) {
    HudScene s;
    Engine::Node* second = Engine::Node::Create("SecondHud", s.scene.canvas);
    second->AddComponent<HudManager>();
    // The duplicate removes itself in the course of this frame. Its whole node goes, not just the
    // component, and the first HUD stays the instance.
    s.scene.driver.Step();
    EXPECT_EQ(HudManager::instance(), s.hud);
    EXPECT_EQ(Engine::Node::Find("SecondHud"), nullptr);
    // A type without a button is reported by an exception, so a caller does not have to test the
    // result for null.
    EXPECT_THROW(s.hud->GetScreenButtonTransfromForUpgradeableType(static_cast<UpgradeableType>(0)),
                 std::logic_error);
    EXPECT_THROW(s.hud->GetScreenButtonTransfromForShardRewardType(ShardData::RewardType::None),
                 std::logic_error);
}

TEST(HudTest, ScreenButtonsLockOpenAndReturnToTheMap) {
    HudScene s;
    s.hud->Initialize();
    s.scene.screens->ShowScreen(ScreenID::Map);
    s.scene.driver.Step();
    s.business->OnPressed();
    EXPECT_EQ(s.scene.screens->currentScreenID(), ScreenID::BusinessUpgrade);
    // The button of the screen that is already open works as the way back, so a second press
    // returns to the map.
    s.business->OnPressed();
    EXPECT_EQ(s.scene.screens->currentScreenID(), ScreenID::Map);

    s.hud->DisableScreenButtons();
    EXPECT_FALSE(s.hud->canUseScreenButtons());
    // While the buttons are disabled a press is dropped and the map stays the current screen.
    s.business->OnPressed();
    EXPECT_EQ(s.scene.screens->currentScreenID(), ScreenID::Map);
    // Conditional on the same hook as the add buttons; storeUnlocked is true here, so the business
    // button opens again.
    s.hud->ConditionalEnableScreenButtons();
    EXPECT_TRUE(s.business->interactable());
    s.hud->ActivateNotificationOnScreenButton(ScreenID::Store);
    EXPECT_TRUE(s.store->notificationImage.Get()->activeSelf());
    EXPECT_FALSE(s.business->notificationImage.Get()->activeSelf());
    s.hud->DisableScreenButtons();
    // Turning a badge off works while the buttons are disabled, but turning it on does not. The
    // badge was lit above, so both calls are needed to show the difference: the first clears it
    // and the second leaves it dark.
    s.hud->DeactivateNotificationOnScreenButton(ScreenID::Store);
    s.hud->ActivateNotificationOnScreenButton(ScreenID::Store);
    EXPECT_FALSE(s.store->notificationImage.Get()->activeSelf());
}

TEST(HudTest, TheBadgeFlagsReachTheirScreenButtons) {
    HudScene s;
    // The badge service is created and initialized before the HUD is, so it is there when the
    // HUD's own Initialize runs.
    auto* badges = Engine::Node::Create("Badges")->AddComponent<GameBadgeNotificationService>();
    badges->Initialize();
    s.hud->Initialize();
    EXPECT_FALSE(s.store->notificationImage->activeSelf());
    // The flag for updated cards belongs to the store's button and leaves the business one dark.
    // Resetting the flag has to clear the badge again without a redraw being asked for.
    badges->HandleCardsUpdated();
    EXPECT_TRUE(s.store->notificationImage->activeSelf());
    EXPECT_FALSE(s.business->notificationImage->activeSelf());
    badges->ResetCardsUpdatedFlag();
    EXPECT_FALSE(s.store->notificationImage->activeSelf());
}

}  // namespace

namespace {

// Both rows register a dialog under the same name and differ in the component it carries, so the
// refusal rests on the dialog's type and not on its name.
TEST(HudTest, TheSettingsButtonOpensTheSettingsDialogAndRefusesADialogOfAnotherKind) {
    struct Case {
        const char* name;
        const char* document;
        bool settings;
    };
    for (const Case& c : {Case{"settings", R"({"name": "SettingsDialog", "components": [
                {"$type": "RectTransform"}, {"$type": "SettingsDialog"}]})",
                               true},
                          Case{"another kind", R"({"name": "SettingsDialog", "components": [
                {"$type": "RectTransform"}, {"$type": "BasicDialog"}]})",
                               false}}) {
        SCOPED_TRACE(c.name);
        HudScene s;
        s.scene.AddDialog("SettingsDialog", c.document);
        Engine::Node* node = Engine::Node::Create("Settings", s.hud->node());
        // The tap below goes through the scene's input and not through a handler, so the node gets
        // an area of 100 by 100 and an image to be hit on.
        node->AddComponent<Engine::RectTransform>()->SetSizeDelta({100, 100});
        node->AddComponent<Engine::Image>();
        // Set before Initialize, so that the HUD has the button when it sets itself up.
        s.hud->settingsButton.Set(node->AddComponent<Engine::Button>());
        s.hud->Initialize();
        s.scene.driver.Step();
        ASSERT_TRUE(s.scene.input.Tap(node));
        // Waits for a dialog of any kind, ten frames at most. In the refused case the checks below
        // then look for the logged error and for the lack of a settings dialog.
        for (int i = 0; i < 10 && !s.scene.screens->isDialogOpen(); ++i)
            s.scene.driver.Step();
        EXPECT_EQ(s.scene.screens->GetDialog<SettingsDialog>() != nullptr, c.settings);
        EXPECT_EQ(s.scene.log.Contains(Engine::LogType::Error, "not the settings dialog"), !c.settings);
    }
}

}  // namespace

namespace {

// A skin whose alternatives the test can swap while it is in use. The pointer returned leads into
// entries, so it is good only until the list is next replaced; a currency that is not listed gives
// null.
class PunchSkin final : public EventSkin {
public:
    const AltCurrencyData* GetAlternativeCurrency(UserDataCurrency currency) const override {
        for (const AltCurrencyData& entry : entries)
            if (entry.currency() == currency)
                return &entry;
        return nullptr;
    }
    std::vector<AltCurrencyData> entries;
};

TEST(HudTest, InAnEventTheCashAndLiquorBarsWearTheSkinsCurrencyAndComeBackAfter) {
    HudScene s;
    Testing::FakeDataManager data;
    // The data manager and the test share this one object, so replacing its entries below changes
    // what the HUD finds without installing another skin.
    const auto skin = std::make_shared<PunchSkin>();
    data.eventSkin = skin;
    const auto cashIcon = std::make_shared<Engine::Sprite>(), cashAdd = std::make_shared<Engine::Sprite>();
    const auto liquorIcon = std::make_shared<Engine::Sprite>(),
               liquorAdd = std::make_shared<Engine::Sprite>();
    const auto tickets = std::make_shared<Engine::Sprite>(), ticketsAdd = std::make_shared<Engine::Sprite>();
    const auto punch = std::make_shared<Engine::Sprite>(), punchAdd = std::make_shared<Engine::Sprite>();
    const Engine::Color white{1, 1, 1, 1}, gold{1, 0.8f, 0, 1}, pink{1, 0.4f, 0.6f, 1}, black{0, 0, 0, 1};
    struct Dressed {
        CurrencyBar* bar;
        std::shared_ptr<Engine::Sprite> icon, add;
    };
    // These pictures and the white text are the bars' own looks, put on before the first change of
    // content. They are what the permanent row expects to get back.
    for (const Dressed& d : {Dressed{s.cash, cashIcon, cashAdd}, Dressed{s.liquor, liquorIcon, liquorAdd}}) {
        d.bar->currencyImage.Set(Engine::Node::Create("Icon", d.bar->node())->AddComponent<Engine::Image>());
        d.bar->currencyImage->SetSprite(d.icon);
        d.bar->addButtonImage.Set(d.bar->addButton->AddComponent<Engine::Image>());
        d.bar->addButtonImage->SetSprite(d.add);
        d.bar->amountText->color = white;
    }

    struct Case {
        const char* name;
        UserDataContent content;
        std::vector<EventSkin::AltCurrencyData> entries;
        std::shared_ptr<Engine::Sprite> cashIcon, cashAdd, liquorIcon, liquorAdd;
        Engine::Color cashText, liquorText;
    };
    // The rows share one HUD and their order matters: the second checks that the first row's skin
    // comes off again, and the third that no trace of it returns with the next event.
    for (const Case& c : {Case{"an event with both alternatives",
                               UserDataContent::TimeLimitedEvent,
                               {{UserDataCurrency::Cash, "Tickets", tickets, ticketsAdd, gold},
                                {UserDataCurrency::Liquor, "Punch", punch, punchAdd, pink}},
                               tickets,
                               ticketsAdd,
                               punch,
                               liquorAdd,
                               gold,
                               pink},  // only cash takes the add button's picture
                          Case{"back in the permanent game",
                               UserDataContent::Permanent,
                               {},
                               cashIcon,
                               cashAdd,
                               liquorIcon,
                               liquorAdd,
                               white,
                               white},
                          Case{"an event without alternatives",
                               UserDataContent::TimeLimitedEvent,
                               {},
                               cashIcon,
                               cashAdd,
                               liquorIcon,
                               liquorAdd,
                               black,
                               black}}) {
        SCOPED_TRACE(c.name);
        // Replaced before the handler runs, because the handler is what looks the alternatives up.
        skin->entries = c.entries;
        // The handler is called directly with the new content first. The second argument stays
        // Permanent in all the rows, so the expected look follows from the first argument and the
        // skin's entries.
        s.hud->OnContentChangedHandler(c.content, UserDataContent::Permanent);
        EXPECT_EQ(s.cash->currencyImage->sprite(), c.cashIcon);
        EXPECT_EQ(s.cash->addButtonImage->sprite(), c.cashAdd);
        EXPECT_EQ(s.liquor->currencyImage->sprite(), c.liquorIcon);
        EXPECT_EQ(s.liquor->addButtonImage->sprite(), c.liquorAdd);
        // The text colour does not follow the pictures in every case: in an event without
        // alternatives the bars keep their own icons, yet their text turns black and not the white
        // of the permanent game.
        EXPECT_EQ(s.cash->amountText->color, c.cashText);
        EXPECT_EQ(s.liquor->amountText->color, c.liquorText);
    }
}

}  // namespace

}  // namespace hud_test
