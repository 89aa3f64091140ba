// The store screen, made from its shipped blueprint over a small player: the
// completion of a currency purchase no fulfilment handler took, the card
// re-roll countdown and marker, which content's re-rolls reach the screen,
// and the scroll that brings a node into view.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "characters/screens/ScreenServices.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/FirstTimeBuyerPackCardData.h"
#include "data/records/PromoConfigurationData.h"
#include "data/records/StoreConfigurationData.h"
#include "engine/Device.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/SceneManager.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "player/records/PlayerRecordSources.h"
#include "player/records/StoreState.h"
#include "player/records/UserProgressData.h"
#include "rewards/offers/PurchaseSuccessfulDialog.h"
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

namespace store_screen_test {

namespace {

// Reads the screen from the content folder named by a build macro, so the tests meet the same node
// tree and references as the game. An unreadable file gives null, which Open turns into a test
// failure instead of a crash.
std::shared_ptr<Engine::Blueprint> ShippedStoreScreen() {
    const auto bytes = Engine::Files::ReadAll(std::string(MOORFIELD_CONTENT_DIR) +
                                              "/bundles/prefabs/Prefabs/Screens/StoreScreen.asset");
    if (!bytes)
        return nullptr;
    auto blueprint = std::make_shared<Engine::Blueprint>();
    blueprint->name = "StoreScreen";
    // Just the "root" member of the document is used; the name is set by hand above.
    blueprint->root = Engine::ParseJson(*bytes)["root"];
    return blueprint;
}

// Builds the values of one currency card. The same amount goes into quantity A and quantity B, so
// a test's expected sum holds whichever of the two the card uses. The reference is the product
// name with a prefix: "pack_1" gives "ref_pack_1". An amount of 0 makes a card that grants
// nothing.
Engine::Json ScreenPack(const char* productName, int32_t amount) {
    return {{"_storeProductName", productName},
            {"_referenceId", std::string("ref_") + productName},
            {"_zoltCoinsRewardQuantityA", amount},
            {"_zoltCoinsRewardQuantityB", amount}};
}

// The game as a store state reads it: no season, no items, a clock that never fires.
class StillStoreContext final : public StoreStateContext, public GameClockTriggers {
public:
    // The context is its own clock, so a store state's timer calls end in the empty trigger
    // methods below.
    GameClockTriggers& clock() override { return *this; }
    double cardResetIntervalSeconds() const override { return 3600; }
    std::vector<std::shared_ptr<const IProgressData>> SeasonStoreAssets() const override { return {}; }
    std::vector<std::shared_ptr<const IUpgradeable>> Upgradeables() const override { return {}; }
    bool IsPurchasedActiveBusiness(const IUpgradeable&) const override { return false; }
    std::shared_ptr<const IProgressData> DataFromCardType(const std::string&) const override {
        return nullptr;
    }
    void ShowCardRefreshNotification() override {}
    Engine::DateTime now() const override { return Engine::DateTime::Now(); }
    // The callback is dropped and no handle is returned. A re-roll therefore happens when a test
    // calls UpdateCards, and not because time has passed.
    TriggerPtr CreateTrigger(Engine::DateTime, Engine::DateTime, Callback, const std::string&) override {
        return nullptr;
    }
    void AmendTrigger(const TriggerPtr&, Engine::DateTime, Engine::DateTime, Callback) override {}
    void CancelTrigger(const TriggerPtr&) override {}
};

// Sets up everything a StoreScreen reaches through process-wide hooks: fakes for wallet, content
// mode, screens, data, purchasing and loot. Open then puts the shipped screen on the canvas. The
// hooks capture this fixture and read its members at each call, so a test can change storeShown or
// replace permanentProgress after SetUp and the screen sees the new value.
class StoreScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Registration comes first because the bundle below and the blueprint in Open both name
        // their types as strings.
        RegisterScreenTypes();
        RegisterStoreScreenTypes();
        PurchaseSuccessfulDialog::RegisterType();
        CoreConfigurationData::RegisterTypes();
        // The same size as the canvas made at the end of SetUp; change the two together.
        Engine::Device::facts().screenWidth = 1080;
        Engine::Device::facts().screenHeight = 1920;
        // The asset paths must match the "_path" values in the two configuration records below,
        // which is how those records refer to their cards.
        ASSERT_TRUE(bundles.Load(
            {{"store",
              {{"Store/Pack1.asset", "StoreZoltCoinsCardData", ScreenPack("pack_1", 100).dump()},
               {"Store/Starter.asset", "FirstTimeBuyerPackCardData",
                Engine::Json{{"_storeProductName", "first_time_buyer_pack"}, {"_liquorRewardQuantity", 300}}
                    .dump()},
               {"Store/Empty.asset", "StoreZoltCoinsCardData", ScreenPack("pack_empty", 0).dump()}}}}));
        // The currency list holds pack_1 and pack_empty. The starter pack is left out of it, and
        // "pack_unknown" appears nowhere, which is what the refused-purchase test relies on.
        data.storeConfigurationData =
            std::make_shared<StoreConfigurationData>(Testing::MakeRecord<StoreConfigurationData>(
                {{"_zoltCoinsCardList", {{{"_path", "Store/Pack1.asset"}}, {{"_path", "Store/Empty.asset"}}}},
                 {"_cardResetIntervalSeconds", 3600}}));
        // Season 2 is the threshold the first-time buyer test works around, and zero completed
        // goals keeps goals from being a second condition there.
        data.permanentPromoConfigurationData =
            std::make_shared<PromoConfigurationData>(Testing::MakeRecord<PromoConfigurationData>(
                {{"_firstTimeBuyerPackData", {{"_path", "Store/Starter.asset"}}},
                 {"_firstTimeBuyerPackSeason", 2},
                 {"_firstTimeBuyerPackCompletedGoals", 0}}));
        Engine::SceneManager::Register("empty", [] {});
        bundles.driver.LoadScene("empty");
        // The fake explosion holds the loot in the air until a test calls LandAll, so the state
        // before and after landing can be checked apart.
        PurchaseSuccessfulDialog::hooks().explosion = &loot;
        // Each content has its own progress object. The member is looked up at each call, so a
        // test that assigns a new permanentProgress needs no new hook.
        PlayerRecordSources::Edit().progress = [this](UserDataContent content) {
            return content == UserDataContent::TimeLimitedEvent ? eventProgress : permanentProgress;
        };
        // One fake serves as both wallet and content service, so users records the credits and
        // also switches the content mode.
        ScreenServices::Install([this] {
            ScreenServices services;
            services.wallet = &users;
            services.content = &users;
            services.screens = &screens;
            services.data = &data;
            return services;
        });
        StoreScreen::hooks().store = [this]() -> StorePurchasing* { return &store; };
        StoreScreen::hooks().storeIsCurrent = [this] { return storeShown; };
        canvas = Engine::Node::Create("Canvas");
        canvas->AddComponent<Engine::RectTransform>()->SetSizeDelta({1080, 1920});
        canvas->AddComponent<Engine::Canvas>();
    }

    // The canvas goes first and a frame runs while the hooks still lead to live fakes, so the
    // screen can use them as it shuts down. The hooks are cleared afterwards because they outlive
    // the fixture whose address they captured; left in place, the next test could call into a
    // destroyed object.
    void TearDown() override {
        Engine::Node::Destroy(canvas);
        bundles.driver.Step();
        StoreScreen::hooks() = {};
        ScreenServices::Install(nullptr);
        PlayerRecordSources::Edit().progress = nullptr;
        PurchaseSuccessfulDialog::hooks() = {};
    }

    // Makes the screen under the canvas and enters it. Failures are recorded with EXPECT and
    // returned as null, since ASSERT can't be used in a function that returns a value; callers
    // assert on the result.
    StoreScreen* Open() {
        const auto blueprint = ShippedStoreScreen();
        EXPECT_NE(blueprint, nullptr);
        if (!blueprint)
            return nullptr;
        std::string error;
        Engine::Node* root = Engine::Documents::Instantiate(*blueprint, canvas, &error);
        EXPECT_NE(root, nullptr) << error;
        screen = root != nullptr ? root->GetComponent<StoreScreen>() : nullptr;
        // No real screen manager runs here, so entering the screen is done by hand.
        if (screen != nullptr)
            screen->OnScreenEnter();
        return screen;
    }

    // The transaction id given here is the one the credit must carry as its subSource.
    std::shared_ptr<PlatformProduct> Product(const std::string& id) {
        auto product = std::make_shared<Testing::FakePlatformProduct>(id, id);
        product->transaction = "GPA.1";
        return product;
    }

    // Adds up ZoltCoins credits alone; spending and other currencies don't count. Two credits of
    // 50 would also give 100, so a test that means "once" must check the number of calls as well.
    double ZoltCoinsAdded() const {
        double sum = 0;
        for (const auto& call : users.currencyCalls)
            if (call.add && call.currency == UserDataCurrency::ZoltCoins)
                sum += call.amount;
        return sum;
    }

    // Plays the screen manager's part: makes the dialog that was asked for and hands it to the
    // waiting callback. Anything but exactly one open request gives null, so a dialog requested
    // twice fails the test too.
    PurchaseSuccessfulDialog* OpenRequestedDialog() {
        if (screens.requests.size() != 1)
            return nullptr;
        auto* dialog =
            Engine::Node::Create("PurchaseSuccessfulDialog")->AddComponent<PurchaseSuccessfulDialog>();
        // The callback is copied out before the list is cleared, because clearing destroys the
        // request that holds it. Clearing before the call keeps any request the callback makes.
        const auto ready = screens.requests.front().onReady;
        screens.requests.clear();
        ready(dialog);
        return dialog;
    }

    Testing::ShippedBundles bundles;
    Engine::Testing::LogCapture logs;
    Testing::FakeDataManager data;
    Testing::FakeUserDataService users;
    Testing::FakeScreenManager screens;
    Testing::FakeStorePurchasing store;
    Testing::FakeLootExplosion loot;
    std::shared_ptr<UserProgressData> permanentProgress = std::make_shared<UserProgressData>();
    std::shared_ptr<UserProgressData> eventProgress = std::make_shared<UserProgressData>();
    bool storeShown = true;
    Engine::Node* canvas = nullptr;
    // Not owned: the node under the canvas owns the component, and destroying that node leaves
    // this pointer stale until the next Open.
    StoreScreen* screen = nullptr;
};

// Follows one purchase through its two halves: the credit and the offset come at once, while the
// end of the purchase waits for the dialog to close and the loot to land.
TEST_F(StoreScreenTest, APurchaseNoHandlerTookIsCreditedOnceAndEndsOnlyOnceItsLootHasLanded) {
    ASSERT_NE(Open(), nullptr);
    store.Add("pack_1", Product("pack_1"));
    const PurchaseArgs args = screen->GetPurchaseArgs(100);
    EXPECT_EQ(args.purchaseAmount, 100);
    EXPECT_EQ(args.userLevel, "1");
    ASSERT_TRUE(args.onPurchaseComplete);
    // The last argument says whether a fulfilment handler took the purchase; false leaves the
    // granting to the screen.
    args.onPurchaseComplete("ref_pack_1", Product("pack_1"), false);

    EXPECT_DOUBLE_EQ(ZoltCoinsAdded(), 100);
    // A single call in total, so the 100 above is one credit and not several smaller ones.
    ASSERT_EQ(users.currencyCalls.size(), 1u);
    EXPECT_EQ(users.currencyCalls[0].source, "In-App Purchase");
    EXPECT_EQ(users.currencyCalls[0].subSource, "GPA.1");
    EXPECT_EQ(users.currencyCalls[0].itemType, "ZoltCoins Bundle");
    ASSERT_EQ(users.offsetsAdded.size(), 1u);
    // The offset is the credit negated: 100 - 100 = 0. It has to be gone once the loot has landed,
    // or the two would go on cancelling out.
    EXPECT_DOUBLE_EQ(users.offsetsAdded[0].amount, -100);
    EXPECT_NE(screen->purchaseData(), nullptr);
    EXPECT_EQ(store.rewarded, 0) << "the purchase ends when the loot has landed, not before";

    PurchaseSuccessfulDialog* dialog = OpenRequestedDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->cardData(), nullptr);
    EXPECT_DOUBLE_EQ(dialog->cardData()->rewardQuantity(), 100);
    // Closing the dialog sets the loot off, and LandAll brings it down. The purchase is checked as
    // ended after both.
    dialog->HandleCloseButtonPress();
    loot.LandAll();

    EXPECT_EQ(store.rewarded, 1);
    EXPECT_TRUE(users.offsetGroups.empty()) << "the offset is cleared";
    EXPECT_EQ(screen->purchaseData(), nullptr);
    EXPECT_DOUBLE_EQ(ZoltCoinsAdded(), 100) << "nothing more is credited";
}

TEST_F(StoreScreenTest, APurchaseItDoesNotCompleteGrantsNothingAndOpensNoDialog) {
    // The three ways out without a grant. A purchase already handled is normal and must stay
    // silent; a product without a card, or a card worth 0, has taken money for nothing and must
    // log an error.
    struct Case {
        const char* label;
        std::string productId;
        bool usedHandler;
        bool errorLogged;
    } cases[] = {
        {"a fulfilment handler already granted it", "pack_1", true, false},
        {"no currency card is sold under the product", "pack_unknown", false, true},
        {"the card grants nothing", "pack_empty", false, true},
    };
    ASSERT_NE(Open(), nullptr);
    store.Add("pack_1", Product("pack_1"));
    store.Add("pack_empty", Product("pack_empty"));
    // The cases share one open screen, so the recorded calls, requests and log entries are emptied
    // before each, or one case's results would count against the next.
    for (const Case& c : cases) {
        users.currencyCalls.clear();
        screens.requests.clear();
        logs.Clear();
        screen->OnPurchaseComplete("", Product(c.productId), c.usedHandler);
        EXPECT_DOUBLE_EQ(ZoltCoinsAdded(), 0) << c.label;
        EXPECT_TRUE(screens.requests.empty()) << c.label;
        EXPECT_EQ(screen->purchaseData(), nullptr) << c.label;
        // The log must be empty exactly when no error is expected, so a stray error in the silent
        // case fails as well.
        EXPECT_EQ(logs.entries(Engine::LogType::Error).empty(), !c.errorLogged) << c.label;
    }
    EXPECT_EQ(store.rewarded, 0);
}

// Both contents keep a store state, and each can re-roll its cards at any time. The screen must
// listen to the current one and move over when the content mode changes.
TEST_F(StoreScreenTest, OnlyTheCurrentContentsReRollsShowTheRefreshMarker) {
    ASSERT_NE(Open(), nullptr);
    Engine::Node* marker = screen->_refreshCardsNotification.Get();
    ASSERT_NE(marker, nullptr);
    EXPECT_FALSE(marker->activeSelf());

    StillStoreContext context;
    permanentProgress->storeState()->Activate(context);
    eventProgress->storeState()->Activate(context);
    permanentProgress->storeState()->UpdateCards();
    EXPECT_TRUE(marker->activeSelf());
    // The screen isn't entered again after this, yet the event's re-roll further down must still
    // light the marker. Leaving the screen hides the marker but must not stop the listening.
    screen->OnScreenExit();
    EXPECT_FALSE(marker->activeSelf()) << "leaving the store hides the marker";

    // From here the two states swap roles: the permanent one must go unheard and the event one
    // must be heard.
    users.SetContentMode(UserDataContent::TimeLimitedEvent);
    permanentProgress->storeState()->UpdateCards();
    EXPECT_FALSE(marker->activeSelf()) << "the old content's re-roll no longer reaches the screen";
    eventProgress->storeState()->UpdateCards();
    EXPECT_TRUE(marker->activeSelf());
    // The context is a local of this test, while the store states belong to the fixture and live
    // longer. Deactivating them here keeps them from holding on to a context that is gone.
    permanentProgress->storeState()->Deactivate();
    eventProgress->storeState()->Deactivate();
}

// Scrolls to a row in the middle of a long list and compares world positions, then repeats the
// scroll from where it ended to cover the case with no distance.
TEST_F(StoreScreenTest, AScrollBringsTheNodeToTheMiddleAtOneUnitASecondAndAZeroScrollEndsAtOnce) {
    ASSERT_NE(Open(), nullptr);
    Engine::ScrollRect* scroller = screen->_screenScroller.Get();
    ASSERT_NE(scroller, nullptr);
    Engine::RectTransform* content = scroller->content.Get();
    ASSERT_NE(content, nullptr);
    // A tall content: ten rows of 400.
    Engine::Node* target = nullptr;
    // The rows alone come to 10 x 400 = 4000 units, over twice the screen's 1920, so there is room
    // to scroll. Row 5 has five rows above it and four below, far enough from both ends to be
    // centred without the scroll being clamped.
    for (int row = 0; row < 10; ++row) {
        Engine::Node* node = Engine::Node::Create("Row" + std::to_string(row), content->node());
        node->AddComponent<Engine::RectTransform>()->SetSizeDelta({1000, 400});
        node->AddComponent<Engine::LayoutElement>()->SetPreferredHeight(400);
        if (row == 5)
            target = node;
    }
    bundles.driver.Step();
    // The rows need their final places before the scroll works out its target; otherwise it would
    // aim at positions from before they were laid out.
    Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
    scroller->SetVerticalNormalizedPosition(1);
    bundles.driver.Step();

    const Engine::RoutineHandle scroll = screen->ScrollToFrame(target);
    // The frame limit turns a scroll that doesn't end into a failed assertion below instead of a
    // hung test.
    for (int frame = 0; frame < 200 && !scroll.IsDone(); ++frame)
        bundles.driver.Step();
    ASSERT_TRUE(scroll.IsDone());
    // The view and the row have different parents, so their centres are compared in world space.
    const Engine::Rect view = scroller->node()->GetComponent<Engine::RectTransform>()->WorldBounds();
    const Engine::Rect at = target->GetComponent<Engine::RectTransform>()->WorldBounds();
    EXPECT_NEAR(at.center().y, view.center().y, 2.0f) << "the row stands in the middle of the view";

    // The row is already centred, so the second scroll has nothing to cover. It must neither
    // divide by that zero distance nor shift the position.
    const float still = scroller->verticalNormalizedPosition();
    const Engine::RoutineHandle again = screen->ScrollToFrame(target);
    bundles.driver.Step();
    EXPECT_TRUE(again.IsDone()) << "no distance: done at the first resume";
    EXPECT_FLOAT_EQ(scroller->verticalNormalizedPosition(), still);
}

// Covers the wait at the start of a section scroll. The flag is read through the storeIsCurrent
// hook as frames pass, so changing it midway releases the running routine.
TEST_F(StoreScreenTest, TheSectionScrollsWaitUntilTheStoreIsShown) {
    ASSERT_NE(Open(), nullptr);
    storeShown = false;
    const Engine::RoutineHandle waiting = screen->StartRoutine(screen->ScrollToLiquorSection());
    for (int frame = 0; frame < 5; ++frame)
        bundles.driver.Step();
    EXPECT_FALSE(waiting.IsDone()) << "the scroll waits while another screen is current";
    storeShown = true;
    // No card in this fixture sells liquor through a liquor list, so once released the routine has
    // nothing to scroll to and must still finish.
    for (int frame = 0; frame < 5; ++frame)
        bundles.driver.Step();
    EXPECT_TRUE(waiting.IsDone()) << "an empty liquor list ends it without a scroll";
}

TEST_F(StoreScreenTest, TheFirstTimeBuyerPackIsOfferedOnlyFromItsSeasonUntilBoughtWhileTheStoreRuns) {
    // The offer needs every condition at once: season 2 or later, not bought, store started, and
    // values that show it. The bought case uses season 3, so its season would allow the offer and
    // the purchase alone refuses it.
    struct Case {
        const char* label;
        int32_t season;
        bool bought, storeStarted, shown;
        bool offered;
    } cases[] = {
        {"from its season on", 2, false, true, true, true},
        {"before its season", 1, false, true, true, false},
        {"once bought", 3, true, true, true, false},
        {"while the store has not started", 2, false, false, true, false},
        {"when its values hide it", 2, false, true, false, false},
    };
    for (const Case& c : cases) {
        // Fresh progress for each case, so a purchase recorded by one doesn't reach the next.
        permanentProgress = std::make_shared<UserProgressData>();
        permanentProgress->SetSeasonIndex(c.season);
        permanentProgress->SetDidPurchaseFirstTimeBuyerPack(c.bought);
        store.started = c.storeStarted;
        const bool show = c.shown;
        StoreScreen::hooks().chooseFirstTimeBuyerPackReplacement = [show](FirstTimeBuyerPackCardData& pack) {
            // The pack is marked as sold by the store, which leaves the show flag as the thing
            // this hook varies.
            pack.IsProductInTheStore = true;
            return FirstTimeBuyerPackCardData::Settings(
                FirstTimeBuyerPackCardData::Replacement{show, 300, pack._storeProductName, std::nullopt});
        };
        // A pack's choice stands for its asset's life: each case reads the pack afresh.
        if (const auto pack = data.permanentPromoConfigurationData->firstTimeBuyerPackData())
            pack->firstTimeBuyerPackAbResource.reset();
        int made = 0;
        // Stands in for the real card and counts how often one is made. The node it returns is
        // what firstTimeBuyerDisplay is expected to hold.
        StoreScreen::hooks().makeFirstTimeBuyerPackCard = [&made](Engine::Node* parent, const auto&, auto) {
            ++made;
            return Engine::Node::Create("Card", parent);
        };
        // The previous case's screen goes before a new one opens. The hooks are set before Open
        // because the card is made while the screen opens, as the count right after it shows.
        if (screen != nullptr)
            Engine::Node::Destroy(screen->node());
        ASSERT_NE(Open(), nullptr) << c.label;
        EXPECT_EQ(screen->CanShowFirstTimeBuyerPack(), c.offered) << c.label;
        EXPECT_EQ(made, c.offered ? 1 : 0) << c.label;
        EXPECT_EQ(screen->firstTimeBuyerDisplay() != nullptr, c.offered) << c.label;
        if (c.offered) {
            // Recording the purchase and refreshing are separate steps; the card is checked as
            // gone after the refresh.
            permanentProgress->SetDidPurchaseFirstTimeBuyerPack(true);
            screen->UpdateFirstTimeBuyerPack();
            EXPECT_EQ(screen->firstTimeBuyerDisplay(), nullptr) << "a bought pack's card goes";
        }
    }
}

}  // namespace

}  // namespace store_screen_test
