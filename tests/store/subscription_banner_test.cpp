// The store's subscription banner in the shipped store screen: hidden and
// silent until the game sells a subscription, then the repeater's offer with
// the store price, grey with the connection-error button while it cannot be
// bought, the owned text once owned, the free-trial ribbon for a first-time
// buyer, one dialog request per half second of taps, and hidden before the
// repeater's season, during an event and after the feature was killed.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "characters/screens/ScreenServices.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/StoreConfigurationData.h"
#include "data/records/StorePurchaseData.h"
#include "data/records/SubscriptionData.h"
#include "data/records/UILocalizationSettings.h"
#include "economy/records/RepeaterData.h"
#include "economy/records/RepeaterUpgradePerk.h"
#include "engine/Device.h"
#include "engine/Fields.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/SceneManager.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Canvas.h"
#include "player/records/PlayerRecordSources.h"
#include "player/records/SubscriptionSavedData.h"
#include "player/records/UserProgressData.h"
#include "store/ports/SubscriptionEvents.h"
#include "store/records/PurchaseArgs.h"
#include "store/screens/StoreScreen.h"
#include "store/subscriptions/StoreSubscriptionBanner.h"
#include "store/subscriptions/SubscriptionBannerController.h"
#include "support/DataFixtures.h"
#include "support/FakeCrateItemGenerator.h"
#include "support/FakeDataManager.h"
#include "support/FakePlatformProduct.h"
#include "support/FakeScreens.h"
#include "support/FakeStorePurchasing.h"
#include "support/FakeUnlockableProduct.h"
#include "support/FakeUserDataService.h"
#include "support/LoadedReference.h"
#include "support/ShippedBundles.h"
#include "ui/GrayScaleUI.h"
#include "ui/ScreenTypes.h"

namespace subscription_banner_test {

namespace {

using Moorfield::Subscriptions::Scripts::IUnlockableProduct;
using Moorfield::Subscriptions::Scripts::SubscriptionDialogStructure;
using Moorfield::Subscriptions::Scripts::Screens::StoreSubscriptionBanner;
using Moorfield::Subscriptions::Scripts::Screens::StoreScreen::SubscriptionBannerController;
using Moorfield::Subscriptions::Scripts::Services::Event::SubscriptionEvents;
namespace References = Moorfield::Services::AssetManagement;

// The saved data, the store definition and the fake product all go by this one id. The productById
// source answers null for any other.
constexpr const char* kProductId = "com.moorfield.sub.repeater";

// A file that cannot be read gives an empty string and no failure here, so a wrong path shows up
// later, in the caller's parsing.
std::string ShippedText(const std::string& path) {
    const auto bytes = Engine::Files::ReadAll(std::string(MOORFIELD_CONTENT_DIR) + "/bundles/" + path);
    return bytes ? *bytes : std::string();
}

// Parsed afresh from the shipped prefab on each call, so values set in the prefab, such as the
// scroll delay checked in the last test, are the ones the tests see.
std::shared_ptr<Engine::Blueprint> ShippedStoreScreen() {
    auto blueprint = std::make_shared<Engine::Blueprint>();
    blueprint->name = "StoreScreen";
    blueprint->root = Engine::ParseJson(ShippedText("prefabs/Prefabs/Screens/StoreScreen.asset"))["root"];
    return blueprint;
}

// Fixture for the whole screen. SetUp leaves the banner's sources empty; a test calls FillSources
// and then Open, and may do so again. The installed lambdas read the fixture's fields when they
// are called, so a test changes the game's state by setting a plain field and entering the screen
// or raising an event.
class SubscriptionBannerTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterScreenTypes();
        RegisterStoreScreenTypes();
        CoreConfigurationData::RegisterTypes();
        UILocalizationSettings::RegisterTypes();
        // Same size as the canvas made further down, 1080 by 1920, so the screen is laid out at
        // one scale throughout.
        Engine::Device::facts().screenWidth = 1080;
        Engine::Device::facts().screenHeight = 1920;
        ASSERT_TRUE(bundles.Load({{"store", {}}}));
        Engine::Json texts = Engine::ParseJson(
            ShippedText("data/Assets/AssetBundles/Data/Settings/UILocalizationSettings.asset"));
        // The type tag is not a field of the record, so it is taken out before the rest of the
        // document is written over data.texts.
        texts.erase("$type");
        Engine::Fields::Overwrite(data.texts, texts);
        data.storeConfigurationData = std::make_shared<StoreConfigurationData>(
            Testing::MakeRecord<StoreConfigurationData>({{"_cardResetIntervalSeconds", 3600}}));
        Engine::SceneManager::Register("empty", [] {});
        bundles.driver.LoadScene("empty");
        PlayerRecordSources::Edit().progress = [this](UserDataContent) { return progress; };
        // The services hold raw pointers into this fixture, which is why TearDown installs nullptr
        // before the members go away.
        ScreenServices::Install([this] {
            ScreenServices services;
            services.wallet = &users;
            services.content = &users;
            services.screens = &screens;
            services.data = &data;
            return services;
        });
        // The hooks are static and capture this fixture, so they have to be reset in TearDown.
        StoreScreen::hooks().store = [this]() -> StorePurchasing* { return &store; };
        StoreScreen::hooks().storeIsCurrent = [this] { return storeShown; };
        canvas = Engine::Node::Create("Canvas");
        canvas->AddComponent<Engine::RectTransform>()->SetSizeDelta({1080, 1920});
        canvas->AddComponent<Engine::Canvas>();

        // The subscription repeater: 20 ZoltCoins every 24 hours from season 2.
        repeater->name = "SubscriptionRepeater";
        // Season 2 is compared with a zero-based season index: the default index of 1 is season 2
        // and shows the banner, while index 0 is season 1 and hides it.
        repeater->_unlockSeason = 2;
        repeater->SetBaseCollectTime(Engine::TimeSpan::FromHours(24));
        repeater->_upgradeBonuses.emplace_back();
        auto item = std::make_shared<Testing::FakeCrateItem>();
        item->currency = UserDataCurrency::ZoltCoins;
        // This quantity and the 24 hours above are what the offer text repeats as "Pays 20 ...
        // every 24 hours".
        item->quantity = 20;
        *repeater->_upgradeBonuses.back()._reward =
            Testing::LoadedReference<References::AssetReferenceDataAsset, Engine::Asset>(item);
        auto definition = std::make_shared<StorePurchaseData>();
        definition->_productId = kProductId;
        // Both references wrap objects already in memory, so neither the repeater nor its store
        // definition has to come out of a bundle.
        subscription->abstractCharacterDataForUnlocking =
            Testing::LoadedReference<References::AssetReferenceAbstractCharacterData, AbstractCharacterData>(
                repeater);
        subscription->relatedStorePurchaseData =
            Testing::LoadedReference<References::AssetReferenceStorePurchaseData, StorePurchaseData>(
                definition);
        storeProduct->meta.localizedPriceString = "$4.99";
        product->data = subscription;
        product->productId = kProductId;
        product->storeProduct = storeProduct;
    }

    // The canvas goes first, followed by a frame, so that whatever the screen does on its way out
    // still finds its hooks and sources. Those are static and capture this fixture; left in place,
    // they would point at a dead object when the next test runs.
    void TearDown() override {
        Engine::Node::Destroy(canvas);
        bundles.driver.Step();
        StoreScreen::hooks() = {};
        SubscriptionBannerController::sources() = {};
        StoreSubscriptionBanner::sources() = {};
        SubscriptionEvents::CleanUp();
        ScreenServices::Install(nullptr);
        PlayerRecordSources::Edit().progress = nullptr;
    }

    // What the boot's sources read: this player, the fake product, the connection.
    void FillSources() {
        // Assigning replaces whatever an earlier call left, so FillSources may run several times
        // in one test, as the loop over the grey cases does.
        auto& controller = SubscriptionBannerController::sources();
        controller.ready = [] { return true; };
        controller.configuredSubscriptions = [this] { return configured; };
        controller.productById = [this](const std::string& id) {
            return id == kProductId ? std::shared_ptr<IUnlockableProduct>(product) : nullptr;
        };
        controller.featureKilled = [this] { return killed; };
        controller.seasonIndex = [this] { return seasonIndex; };
        controller.contentMode = [this] { return content; };
        // Ownership is tied to this very repeater object by address; another record with equal
        // contents would count as not owned.
        controller.ownsRepeater = [this](const RepeaterData& data) {
            return owned && &data == repeater.get();
        };
        // The same flag drives the StoreScreen hook set in SetUp, so screen and controller cannot
        // disagree on whether the store is showing.
        controller.storeIsCurrent = [this] { return storeShown; };
        auto& banner = StoreSubscriptionBanner::sources();
        banner.texts = [this] { return data.uiLocalizationSettings(); };
        banner.isConnected = [this] { return connected; };
        banner.savedData = [this] { return saved; };
        // Errors are collected instead of shown, which lets a test count them and read their type
        // and message.
        banner.showPurchaseError = [this](const PurchaseError& error) { errors.push_back(error); };
        // This short name ends up in the subtitle, "Your own ZoltCoin repeater".
        banner.repeaterTypeShortName = [](const RepeaterData&) { return std::string("ZoltCoin"); };
    }

    // Builds the shipped screen under the canvas and enters it by hand, since no screen manager
    // does it here. Returns null when the prefab cannot be built or has no StoreScreen. The
    // screen, controller and banner fields point into the newest screen and are replaced by the
    // next call.
    StoreScreen* Open() {
        std::string error;
        Engine::Node* root = Engine::Documents::Instantiate(*ShippedStoreScreen(), canvas, &error);
        EXPECT_NE(root, nullptr) << error;
        screen = root != nullptr ? root->GetComponent<StoreScreen>() : nullptr;
        if (screen == nullptr)
            return nullptr;
        screen->OnScreenEnter();
        controller = screen->_subscriptionBannerController.Get();
        EXPECT_NE(controller, nullptr);
        banner = controller != nullptr ? controller->subscriptionStoreBanner.Get() : nullptr;
        return screen;
    }

    // The section counts as shown when both the panel and the banner container are active. Without
    // a controller it counts as hidden.
    bool SectionShown() const {
        return controller != nullptr && controller->subscriptionPanel.Get()->activeSelf() &&
               controller->subscriptionBannerContainer.Get()->activeSelf();
    }
    // A missing reference gives a text of its own, so a failed comparison tells an unset label
    // from an empty one.
    std::string Label(const Engine::ComponentReference<Engine::RichText>& text) const {
        return text.Get() != nullptr ? text.Get()->text() : std::string("(no label)");
    }
    bool RibbonShown() const { return banner->freeTrialBanner.Get()->activeSelf(); }
    // Clicks the button the given number of times with no frame in between and returns the dialog
    // forms asked for. The listener writes to a local vector by reference, so its subscription
    // must end with this call. It also fails the test if the event carries a repeater other than
    // the fixture's.
    std::vector<SubscriptionDialogStructure> Taps(int taps) {
        std::vector<SubscriptionDialogStructure> asked;
        const auto listen = SubscriptionEvents::onMapSubscriptionClicked.Subscribe(
            [&](const std::shared_ptr<RepeaterData>& shown, SubscriptionDialogStructure form) {
                EXPECT_EQ(shown, repeater);
                asked.push_back(form);
            });
        for (int i = 0; i < taps; ++i)
            banner->subscriptionButton.Get()->onClick.Invoke();
        return asked;
    }
    // Picks out errors and exceptions that mention "Subscription". Warnings, and errors from other
    // parts of the store screen, do not count against the banner.
    std::vector<std::string> SubscriptionLogs() const {
        std::vector<std::string> found;
        for (const auto& entry : logs.entries())
            if ((entry.type == Engine::LogType::Error || entry.type == Engine::LogType::Exception) &&
                entry.message.find("Subscription") != std::string::npos)
                found.push_back(entry.message);
        return found;
    }

    Testing::ShippedBundles bundles;
    // Captures from the fixture's construction on, so messages logged during SetUp are included.
    Engine::Testing::LogCapture logs;
    Testing::FakeDataManager data;
    Testing::FakeUserDataService users;
    Testing::FakeScreenManager screens;
    Testing::FakeStorePurchasing store;
    std::shared_ptr<UserProgressData> progress = std::make_shared<UserProgressData>();
    std::shared_ptr<RepeaterData> repeater = std::make_shared<RepeaterData>();
    std::shared_ptr<SubscriptionData> subscription = std::make_shared<SubscriptionData>();
    // Initialised from the member above it, so it must stay declared after subscription.
    std::vector<std::shared_ptr<SubscriptionData>> configured{subscription};
    std::shared_ptr<Testing::FakePlatformProduct> storeProduct =
        std::make_shared<Testing::FakePlatformProduct>("sub", kProductId);
    std::shared_ptr<Testing::FakeUnlockableProduct> product =
        std::make_shared<Testing::FakeUnlockableProduct>();
    std::shared_ptr<SubscriptionSavedData> saved = std::make_shared<SubscriptionSavedData>();
    std::vector<PurchaseError> errors;
    // The defaults, together with the season and content below, describe a banner that is shown
    // and can be bought; a test changes just the fields it is about.
    bool storeShown = true, connected = true, owned = false, killed = false;
    int32_t seasonIndex = 1;
    UserDataContent content = UserDataContent::Permanent;
    // The canvas is the one node TearDown destroys; screens opened under it go with it, and the
    // three pointers below do not own anything.
    Engine::Node* canvas = nullptr;
    StoreScreen* screen = nullptr;
    SubscriptionBannerController* controller = nullptr;
    StoreSubscriptionBanner* banner = nullptr;
};

// Opens before FillSources and enters again after it, so it also shows that the sources are looked
// up on each entry and not kept from the first one.
TEST_F(SubscriptionBannerTest, UntilTheBootFillsItsSourcesTheSectionIsHiddenAndSilent) {
    ASSERT_NE(Open(), nullptr);
    EXPECT_FALSE(SectionShown());
    EXPECT_FALSE(controller->isInitialized());
    EXPECT_TRUE(SubscriptionLogs().empty());
    // No subscription configured once the sources are there: said once a refresh, and still hidden.
    FillSources();
    // The sources now report ready but list no subscription, which is a configuration error and
    // gets logged, unlike the silent wait before the boot.
    configured.clear();
    screen->OnScreenEnter();
    const auto said = SubscriptionLogs();
    // Stops the test on a wrong count, because said[0] is read next.
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find(
                  "#SubscriptionBannerController# No Subscription Data set in the Store Configuration Data"),
              std::string::npos);
    EXPECT_FALSE(SectionShown());
}

// The baseline case: with the fixture's defaults unchanged, the texts, colours, ribbon and tap all
// show the offer as it can be bought.
TEST_F(SubscriptionBannerTest, APurchasableSubscriptionShowsItsOfferWithTheStorePrice) {
    FillSources();
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(SectionShown());
    EXPECT_EQ(Label(banner->subscriptionSubtitle), "Your own ZoltCoin repeater");
    // 20 is the crate item's quantity and 24 hours the repeater's base collect time; the colour
    // tag around the coin's name is part of the expected text.
    EXPECT_EQ(Label(banner->subscriptionDescription),
              "Pays 20 <color=#8FE3FF>ZoltCoins</color> every 24 hours");
    EXPECT_EQ(Label(banner->buttonText), "SUBSCRIBE $4.99");
    EXPECT_FALSE(banner->shouldGrayOut());
    // Without this check an empty list would let the loop below pass without testing anything.
    ASSERT_FALSE(banner->grayScaleObjects().empty());
    for (GrayScaleUI* gray : banner->grayScaleObjects())
        EXPECT_EQ(gray->_grayScaleAmount, 0.0f);
    EXPECT_EQ(banner->subscriptionTitle.Get()->color, banner->defaultTitleColor());
    EXPECT_TRUE(RibbonShown()) << "a first-time buyer is offered the free trial";
    EXPECT_EQ(Taps(1), std::vector<SubscriptionDialogStructure>{SubscriptionDialogStructure::Purchase});
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(SubscriptionLogs().empty());
}

TEST_F(SubscriptionBannerTest, APlayerWhoOnceHeldItSeesNoFreeTrialRibbon) {
    // A recorded first unlock date is enough to drop the ribbon. The player does not own the
    // subscription now, and the offer stays in colour and can be bought again.
    saved->SubscriptionDataDictionary(kProductId)
        ->Add(SubscriptionSavedData::FIRST_UNLOCK_DATE, "03/05/2024 10:00:00");
    FillSources();
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(SectionShown());
    EXPECT_FALSE(RibbonShown());
    EXPECT_FALSE(banner->shouldGrayOut());
}

TEST_F(SubscriptionBannerTest, WhileItCannotBeBoughtTheBannerIsGreyAndItsButtonExplainsTheConnection) {
    // Each row gives the reasons for going grey and the price text expected on the button.
    // Greyness and price are separate: offline still shows $4.99, while a missing store product or
    // an empty price string gives N/A.
    struct Case {
        const char* label;
        bool hasStoreProduct, purchasable, online;
        std::string price;
        const char* button;
    } cases[] = {
        {"no store product", false, true, true, "$4.99", "SUBSCRIBE N/A"},
        {"not purchasable", true, false, true, "$4.99", "SUBSCRIBE $4.99"},
        {"offline", true, true, false, "$4.99", "SUBSCRIBE $4.99"},
        {"no price text", true, false, true, "", "SUBSCRIBE N/A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        storeProduct->available = c.purchasable;
        storeProduct->meta.localizedPriceString = c.price;
        // With no store product the price set on storeProduct is out of the banner's reach, hence
        // "SUBSCRIBE N/A" in the first row even though the price is "$4.99".
        product->storeProduct = c.hasStoreProduct ? storeProduct : nullptr;
        connected = c.online;
        errors.clear();
        FillSources();
        ASSERT_NE(Open(), nullptr);
        ASSERT_TRUE(SectionShown());
        EXPECT_TRUE(banner->shouldGrayOut());
        for (GrayScaleUI* gray : banner->grayScaleObjects())
            EXPECT_EQ(gray->_grayScaleAmount, 1.0f);
        // Title and description both take the banner's grey text colour, while the images go grey
        // through their GrayScaleUI amount of 1.
        EXPECT_EQ(banner->subscriptionTitle.Get()->color, banner->grayColorForTitles);
        EXPECT_EQ(banner->subscriptionDescription.Get()->color, banner->grayColorForTitles);
        EXPECT_EQ(Label(banner->buttonText), c.button);
        EXPECT_FALSE(RibbonShown());
        // The tap is not swallowed: it turns into the single purchase error checked next.
        EXPECT_TRUE(Taps(1).empty()) << "no dialog is asked for";
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].type, PurchaseError::Type::PurchasingUnavailable);
        EXPECT_EQ(errors[0].message, "Could not connect to our servers.\nPlease try again later.");
        // The screen is removed and a frame run, so the next row opens its own screen with no
        // older one beside it under the canvas.
        Engine::Node::Destroy(screen->node());
        bundles.driver.Step();
    }
}

TEST_F(SubscriptionBannerTest, AnOwnedSubscriptionSaysSoAndAsksForTheInfoDialog) {
    // Set before Open, so the first refresh already finds the subscription owned.
    owned = true;
    FillSources();
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Label(banner->buttonText), "OWNED");
    // An owner's tap asks for the Info form where a buyer's asks for Purchase.
    EXPECT_EQ(Taps(1), std::vector<SubscriptionDialogStructure>{SubscriptionDialogStructure::Info});
}

TEST_F(SubscriptionBannerTest, TapsWithinHalfASecondAskForOneDialog) {
    FillSources();
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Taps(3).size(), 1u);
    bundles.driver.StepFrame(0.3);
    EXPECT_TRUE(Taps(1).empty()) << "0.3 s later";
    bundles.driver.StepFrame(0.3);
    // One more frame runs, so the result does not hang on whether the wait ends within the frame
    // that crosses the half second.
    bundles.driver.Step();
    EXPECT_EQ(Taps(1).size(), 1u) << "past the half second";
}

TEST_F(SubscriptionBannerTest, ItIsHiddenBeforeTheRepeatersSeasonDuringAnEventAndOnceKilled) {
    // Each row changes one condition and leaves the other two at their showing values, so a hidden
    // section can be put down to that condition alone.
    struct Case {
        const char* label;
        int32_t season;
        UserDataContent mode;
        bool kill;
    } cases[] = {
        {"before the unlock season", 0, UserDataContent::Permanent, false},
        {"during an event", 1, UserDataContent::TimeLimitedEvent, false},
        {"killed", 1, UserDataContent::Permanent, true},
    };
    FillSources();
    ASSERT_NE(Open(), nullptr);
    ASSERT_TRUE(SectionShown());
    // One screen serves all rows. Entering it again must hide the section and, with the values
    // restored, bring it back, so no row leaves a lasting mark on the controller, not even the
    // kill flag.
    for (const Case& c : cases) {
        seasonIndex = c.season;
        content = c.mode;
        killed = c.kill;
        screen->OnScreenEnter();
        EXPECT_FALSE(SectionShown()) << c.label;
        seasonIndex = 1;
        content = UserDataContent::Permanent;
        killed = false;
        screen->OnScreenEnter();
        EXPECT_TRUE(SectionShown()) << c.label << ", then back";
    }
}

TEST_F(SubscriptionBannerTest, AnUnlockRefreshesTheBannerAtOnceOnlyWhileTheStoreIsShown) {
    FillSources();
    ASSERT_NE(Open(), nullptr);
    owned = true;
    // The subscription is already owned here, but the store is not the current screen, so the
    // event must leave the old label standing.
    storeShown = false;
    SubscriptionEvents::onRepeaterUnlocked.Invoke();
    EXPECT_EQ(Label(banner->buttonText), "SUBSCRIBE $4.99");
    storeShown = true;
    // The same event with the store showing updates the label at once, without entering the screen
    // again or waiting for the periodic refresh.
    SubscriptionEvents::onRepeaterUnlocked.Invoke();
    EXPECT_EQ(Label(banner->buttonText), "OWNED");
    // Leaving the store stops the refresh.
    screen->OnScreenExit();
    EXPECT_FALSE(controller->refreshRunning());
}

TEST_F(SubscriptionBannerTest, TheStoreScrollsToTheBannerAfterTheControllersDelay) {
    FillSources();
    ASSERT_NE(Open(), nullptr);
    // Delay and period are values carried by the controller in the shipped prefab; the frame steps
    // below are chosen around the 0.1 s.
    EXPECT_FLOAT_EQ(controller->delayBeforeScrollToBanner, 0.1f);
    EXPECT_EQ(controller->periodOfBannerUpdateInSeconds, 20);
    screen->StartScrollToSubscriptionSection();
    bundles.driver.Step();
    EXPECT_FALSE(screen->isScrolling()) << "waiting the delay";
    // 0.15 s is past the 0.1 s delay, so the scroll must have begun by the next frame.
    bundles.driver.StepFrame(0.15);
    bundles.driver.Step();
    // A short scroll may be over by now, so a position that has moved below its starting 1.0
    // counts as well as a scroll still running.
    EXPECT_TRUE(screen->isScrolling() || screen->_screenScroller.Get()->verticalNormalizedPosition() < 1.0f);
}

}  // namespace

}  // namespace subscription_banner_test
