// The subscription's dialog as shipped, in its three forms as its controller
// fills them (purchase with and without a first-unlock date, info,
// post-purchase), the numbers and dates it shows, and the guard on the
// addresses its buttons open.

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "data/records/UILocalizationSettings.h"
#include "economy/records/RepeaterData.h"
#include "economy/records/RepeaterUpgradePerk.h"
#include "engine/Documents.h"
#include "engine/Fields.h"
#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/SceneManager.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Canvas.h"
#include "player/records/SubscriptionSavedData.h"
#include "store/ports/SubscriptionEvents.h"
#include "store/screens/StoreScreen.h"
#include "store/subscriptions/InlineSpriteSet.h"
#include "store/subscriptions/SubscriptionDialogController.h"
#include "store/subscriptions/SubscriptionUtilities.h"
#include "store/subscriptions/dialogs/SubscriptionDialog.h"
#include "support/FakeCrateItemGenerator.h"
#include "support/FakePlatformProduct.h"
#include "support/FakeUnlockableProduct.h"
#include "support/LoadedReference.h"
#include "ui/ScreenFitting.h"
#include "ui/UiOverlap.h"

namespace subscription_dialog_test {

namespace {

using Moorfield::Subscriptions::Scripts::SubscriptionDialogController;
using Moorfield::Subscriptions::Scripts::Dialogs::SubscriptionDialog;
using Moorfield::Subscriptions::Scripts::Services::Event::SubscriptionEvents;
using Moorfield::Subscriptions::Scripts::Utilities::InlineSpriteSet;
using Moorfield::Subscriptions::Scripts::Utilities::SubscriptionUtilities;

// Ties the fakes together: SetUp gives this id to the product, productById answers to it alone,
// and SaveFirstUnlock files the date under it. The purchase events carry it too.
constexpr const char* kProductId = "com.moorfield.sub.repeater";

// Reads a content file at run time from the bundles folder under MOORFIELD_CONTENT_DIR, so `path`
// is relative to that folder. The tests therefore check the real texts and blueprint, and an edit
// to either can change their results.
Engine::Json ShippedJson(const std::string& path) {
    std::ifstream in(std::string(MOORFIELD_CONTENT_DIR) + "/bundles/" + path);
    std::stringstream text;
    text << in.rdbuf();
    return Engine::ParseJson(text.str());
}

// A repeater paying `reward` ZoltCoins every `cooldown`.
std::shared_ptr<RepeaterData> Repeater(double reward, Engine::TimeSpan cooldown) {
    auto data = std::make_shared<RepeaterData>();
    data->name = "SubscriptionRepeater";
    data->SetBaseCollectTime(cooldown);
    // The reward hangs on an upgrade bonus, so one has to exist before `back()` is used below. The
    // fake item is wrapped in a reference that already counts as loaded, which lets the amount and
    // currency be read without an asset load.
    data->_upgradeBonuses.emplace_back();
    auto item = std::make_shared<Testing::FakeCrateItem>();
    item->currency = UserDataCurrency::ZoltCoins;
    item->quantity = reward;
    *data->_upgradeBonuses.back()._reward =
        Testing::LoadedReference<Moorfield::Services::AssetManagement::AssetReferenceDataAsset,
                                 Engine::Asset>(item);
    return data;
}

// Looks at the node's own active flag and not at its parents. A missing node counts as hidden, so
// a false result alone does not prove that the part exists; the last test checks that the shipped
// dialog has its parts.
bool Shown(const Engine::Node* node) {
    return node != nullptr && node->activeSelf();
}
// The same test for a part held by component reference: an unset reference is hidden, otherwise
// the node that carries the component decides.
template <class T>
bool Shown(const Engine::ComponentReference<T>& part) {
    return part.Get() != nullptr && part.Get()->node()->activeSelf();
}
// An unset label gives a text that no expectation uses, so the comparison fails with a readable
// message instead of a null access.
std::string Text(const Engine::ComponentReference<Engine::RichText>& label) {
    return label.Get() != nullptr ? label.Get()->text() : std::string("(no label)");
}

// Joins a real controller and the shipped dialog, with fakes at their edges. A test invokes a
// SubscriptionEvents event, the controller asks `showDialog` for a dialog, Open builds it, and the
// controller fills it before Invoke returns. Tests then read the dialog's parts, click its
// buttons, and look at what the fakes recorded.
class SubscriptionDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The types come first because Open later builds the dialog from a document, whose
        // components must be known by then.
        Engine::RegisterDocumentTypes();
        DialogScaler::RegisterType();
        UiOverlap::RegisterType();
        RegisterStoreScreenTypes();
        SubscriptionDialog::RegisterType();
        UILocalizationSettings::RegisterTypes();
        Engine::SceneManager::Register("empty", [] {});
        driver.LoadScene("empty");
        // The dialog's wording comes from the shipped localization settings. The type tag is taken
        // out so that just the field values are written over `texts`.
        Engine::Json shipped =
            ShippedJson("data/Assets/AssetBundles/Data/Settings/UILocalizationSettings.asset");
        shipped.erase("$type");
        Engine::Fields::Overwrite(texts, shipped);
        canvas = Engine::Node::Create("Canvas");
        canvas->AddComponent<Engine::Canvas>();

        storeProduct->meta.localizedPriceString = "$4.99";
        product->productId = kProductId;
        product->storeProduct = storeProduct;

        // The sources are shared by the whole class and not owned by one dialog, so they can be
        // set before a dialog exists. They capture `this`, which is why TearDown has to empty
        // them.
        auto& dialogs = SubscriptionDialog::sources();
        dialogs.openUrl = [this](const std::string& address) { opened.push_back(address); };
        // Returns the member's value at the time of the call, so a test can change `privacy` while
        // a dialog is open.
        dialogs.privacyPolicyUrl = [this] { return privacy; };
        dialogs.termsUrl = [] { return std::string("https://www.moorfieldgame.com/terms-conditions/"); };
        dialogs.manageSubscriptionUrl = [] { return std::string("https://www.moorfieldgame.com/account/"); };
        dialogs.currentScreenName = [this] { return onMap ? std::string("Map") : std::string("Store"); };
        // Stands in for the timer and just records what was bound, so the info and post-purchase
        // tests can check the node and the repeater.
        dialogs.bindTimer = [this](Engine::Node& node, const std::shared_ptr<RepeaterData>& bound) {
            timerNode = &node;
            timerRepeater = bound;
        };
        auto& from = SubscriptionDialogController::sources();
        // Opens the dialog at once and hands it over in the same call, so `dialog` is set and
        // filled when the event's Invoke returns. The keys count the dialogs asked for.
        from.showDialog = [this](const std::string& key, std::function<void(Engine::Component*)> onLoaded) {
            keys.push_back(key);
            onLoaded(Open());
        };
        from.texts = [this] { return &texts; };
        from.savedData = [this] { return saved; };
        // An id other than the test's gives null, so a controller that looked up the wrong product
        // would not get this one by luck.
        from.productById = [this](const std::string& id) {
            return id == kProductId
                       ? std::shared_ptr<Moorfield::Subscriptions::Scripts::IUnlockableProduct>(product)
                       : nullptr;
        };
        from.currentScreenIsMap = [this] { return onMap; };
        // Joins the four parts into one string, so a single comparison checks them all and their
        // order, as in "viewPromo|store|(product id)|Kx Sub 4.99".
        from.sendActionEvent = [this](const std::string& action, const std::string& source,
                                      const std::string& subSource, const std::string& details) {
            events.push_back(action + "|" + source + "|" + subSource + "|" + details);
        };
        // A fixed clock keeps the expected payment date the same on any day the test runs.
        from.utcNow = [] { return Engine::DateTime(2024, 3, 5, 12, 0, 0, Engine::DateTimeKind::Utc); };
        // Comes last, when the sources above are in place. From here on the events the tests
        // invoke reach this controller.
        controller.Initialize();
    }
    // Empties the shared sources and the event subscriptions before the fixture goes away, as they
    // would otherwise keep pointing into it and leak into the next test. The step after Destroy
    // gives any removal left to the end of a frame a frame to happen in, while the driver still
    // exists.
    void TearDown() override {
        SubscriptionDialog::sources() = {};
        SubscriptionDialogController::sources() = {};
        SubscriptionEvents::CleanUp();
        Engine::Node::Destroy(canvas);
        driver.Step();
    }

    // The shipped dialog, made as the screens make it, after its first frame.
    SubscriptionDialog* Open() {
        std::string error;
        const Engine::Json blueprint = ShippedJson("prefabs/Prefabs/Dialogs/SubscriptionDialog.asset");
        // Put under the canvas, so destroying the canvas in TearDown takes the dialog with it.
        // `error` receives the reason when no root could be made, and the expectation below prints
        // it.
        Engine::Node* root = Engine::Documents::Instantiate(blueprint["root"], canvas, &error);
        EXPECT_NE(root, nullptr) << error;
        // Runs the first frame before the controller gets the dialog, so its start-up work does
        // not come after the texts are filled in and undo them.
        driver.Step();
        // The check above is an EXPECT, since gtest's ASSERT macros need a function returning
        // void. The code goes on after a failure, so a null root must still be handled here.
        dialog = root != nullptr ? root->GetComponent<SubscriptionDialog>() : nullptr;
        return dialog;
    }

    // The errors and exceptions logged, but the pictures a document read
    // outside a bundle cannot draw.
    std::vector<std::string> Faults() const {
        std::vector<std::string> faults;
        // `rfind(prefix, 0)` can match at position 0 only, so the test means "does not start
        // with". A message that mentions the tag further in is still a fault.
        for (const auto& entry : logs.entries())
            if ((entry.type == Engine::LogType::Error || entry.type == Engine::LogType::Exception) &&
                entry.message.rfind("[Documents]", 0) != 0)
                faults.push_back(entry.message);
        return faults;
    }

    // Call it before the event that opens the dialog, because the saved date decides which form of
    // the purchase dialog is filled. The text is month first: "03/05/2024 10:00:00" is 5 March,
    // which the dialog later shows as 05/03/2024.
    void SaveFirstUnlock(const std::string& text) {
        saved->SubscriptionDataDictionary(kProductId)->Add(SubscriptionSavedData::FIRST_UNLOCK_DATE, text);
    }

    // Being declared first, the driver is built before the other members here and destroyed after
    // them.
    Engine::Testing::FrameDriver driver;
    Engine::Testing::LogCapture logs;
    UILocalizationSettings texts;
    Engine::Node* canvas = nullptr;
    SubscriptionDialogController controller;
    // The dialog opened last, not owned. A click may close and destroy it, so tests take an
    // Engine::Ref before such a click and do not read through this pointer afterwards.
    SubscriptionDialog* dialog = nullptr;
    // 20 coins every 24 hours, the numbers behind the expected texts: 20 a payout, and 3 payouts
    // in the 72 trial hours make 60.
    std::shared_ptr<RepeaterData> repeater = Repeater(20, Engine::TimeSpan::FromHours(24));
    std::shared_ptr<Testing::FakePlatformProduct> storeProduct =
        std::make_shared<Testing::FakePlatformProduct>("sub", kProductId);
    std::shared_ptr<Testing::FakeUnlockableProduct> product =
        std::make_shared<Testing::FakeUnlockableProduct>();
    std::shared_ptr<SubscriptionSavedData> saved = std::make_shared<SubscriptionSavedData>();
    std::string privacy = "https://www.moorfieldgame.com/privacy-policy/";
    std::vector<std::string> opened, keys, events;
    // Set by `bindTimer`, and null until a dialog binds its timer.
    Engine::Node* timerNode = nullptr;
    std::shared_ptr<RepeaterData> timerRepeater;
    // Picks the screen that the sources report. True gives "Map" and the event source "mainGame";
    // false gives "Store" and "store".
    bool onMap = true;
};

// From one hour on, zeros go only when they follow the decimal point: 1.50 becomes "1.5", while
// 100 keeps its zeros. Below one hour both decimals stay, so 30 minutes is "0.50". Ten seconds is
// about 0.003 hours and reads "0.00", as does a negative time.
TEST(SubscriptionUtilitiesTest, TheCollectTimeInHoursDropsItsTrailingZerosFromOneHourOn) {
    struct Case {
        Engine::TimeSpan time;
        const char* shown;
    } cases[] = {
        {Engine::TimeSpan::FromHours(10), "10"},     {Engine::TimeSpan::FromHours(100), "100"},
        {Engine::TimeSpan::FromHours(1.5), "1.5"},   {Engine::TimeSpan::FromMinutes(30), "0.50"},
        {Engine::TimeSpan::FromHours(24), "24"},     {Engine::TimeSpan::FromSeconds(10), "0.00"},
        {Engine::TimeSpan::FromHours(1.25), "1.25"}, {Engine::TimeSpan::FromHours(-3), "0.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SubscriptionUtilities::CollectTimeInHours(c.time), c.shown) << c.shown;
    EXPECT_EQ(SubscriptionUtilities::GetCollectTimeInHours(*Repeater(5, Engine::TimeSpan::FromHours(8))),
              "8");
}

// The tag is built from the currency's name, but only if the set lists that sprite; otherwise the
// result is empty, so no broken tag gets into a text.
TEST(SubscriptionUtilitiesTest, TheRewardIconIsTheSetsSpriteTagOrNothingWithAnErrorWhenTheSetLacksIt) {
    Engine::Testing::FrameDriver driver;
    Engine::Testing::LogCapture logs;
    Engine::Node* node = Engine::Node::Create("Description");
    auto* set = node->AddComponent<InlineSpriteSet>();
    set->setName = "SubscriptionIcons";
    set->spriteNames = {"ZoltCoins"};
    const auto repeater = Repeater(20, Engine::TimeSpan::FromHours(24));
    EXPECT_EQ(SubscriptionUtilities::GetRewardCurrencyIcon(*repeater, set), "<sprite name=\"ZoltCoins\">");
    EXPECT_TRUE(logs.entries(Engine::LogType::Error).empty());
    EXPECT_EQ(SubscriptionUtilities::GetRewardCurrencyIcon(*repeater, nullptr), "");

    set->spriteNames = {"Cash"};
    EXPECT_EQ(SubscriptionUtilities::GetRewardCurrencyIcon(*repeater, set), "");
    // The log was not cleared after the calls above, so exactly one error also shows that the call
    // with a null set stayed silent.
    const auto errors = logs.entries(Engine::LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(
        errors[0].message,
        "#StoreSubscriptionBanner# Could not find sprite with name 'ZoltCoins' in 'SubscriptionIcons'.");
    Engine::Node::Destroy(node);
}

// Trial reward is 72 / hours x reward, rounded up and given as a whole number: 72 / 8 x 20 = 180.
// Both inputs are texts, so unreadable ones, a zero or negative cooldown and a fractional reward
// such as "2.5" give 0. The last case would be 7200 x 9000000000, far beyond 32 bits, and stops at
// 2147483647.
TEST(SubscriptionUtilitiesTest, TheFreeTrialPaysSeventyTwoHoursOfRewardsAndNothingForAnUnusableCooldown) {
    struct Case {
        std::string hours, reward;
        int64_t trial;
    } cases[] = {
        {"24", "20", 60},
        {"8", "20", 180},
        {"5", "7", 101},  // 72 / 5 x 7 = 100.8, rounded up
        // A backend cooldown of 10 seconds reads as 0.00 hours: no trial reward, no fault.
        {SubscriptionUtilities::CollectTimeInHours(Engine::TimeSpan::FromSeconds(10)), "20", 0},
        {"0", "20", 0},
        {"-8", "20", 0},
        {"eight", "20", 0},
        {"8", "", 0},
        {"8", "2.5", 0},
        {"NaN", "20", 0},
        {"0.01", "9000000000", 2147483647},
    };
    Engine::Testing::LogCapture logs;
    for (const Case& c : cases)
        EXPECT_EQ(SubscriptionUtilities::FreeTrialReward(c.hours, c.reward), c.trial)
            << c.hours << " " << c.reward;
}

// Daily reward is 24 / hours x reward with the fraction dropped: 24 / 7 x 2.5 = 8.57 gives "8",
// unlike the trial reward, which rounds up. A zero cooldown gives "0" without an error, whereas a
// reward that is not finite or is negative gives "0" and logs one.
TEST(SubscriptionUtilitiesTest, TheRewardAndTheDailyRewardReadBadNumbersAsNothing) {
    Engine::Testing::LogCapture logs;
    struct Case {
        double reward;
        Engine::TimeSpan cooldown;
        const char* amount;
        const char* daily;
        bool logged;
    } cases[] = {
        {20, Engine::TimeSpan::FromHours(24), "20", "20", false},
        {20, Engine::TimeSpan::FromHours(8), "20", "60", false},
        {2.5, Engine::TimeSpan::FromHours(7), "2.5", "8", false},
        {20, Engine::TimeSpan(), "20", "0", false},
        {std::numeric_limits<double>::quiet_NaN(), Engine::TimeSpan::FromHours(8), "0", "0", true},
        {std::numeric_limits<double>::infinity(), Engine::TimeSpan::FromHours(8), "0", "0", true},
        {-5, Engine::TimeSpan::FromHours(8), "0", "0", true},
    };
    for (const Case& c : cases) {
        // Without this an error from an earlier case would count for the later ones.
        logs.Clear();
        const auto repeater = Repeater(c.reward, c.cooldown);
        EXPECT_EQ(SubscriptionUtilities::GetRewardAmount(*repeater), c.amount) << c.amount;
        EXPECT_EQ(SubscriptionUtilities::CalculateDailyRewardAmount(*repeater), c.daily) << c.daily;
        EXPECT_EQ(!logs.entries(Engine::LogType::Error).empty(), c.logged) << c.reward;
    }
}

// 5 March tells day-first from month-first, which a date like 3 March could not. The second case
// shows that a late time of day does not push the date on to 1 January.
TEST(SubscriptionUtilitiesTest, DatesAreWrittenDayMonthYear) {
    EXPECT_EQ(SubscriptionUtilities::FormatDate(Engine::DateTime(2024, 3, 5)), "05/03/2024");
    EXPECT_EQ(SubscriptionUtilities::FormatDate(Engine::DateTime(1999, 12, 31, 23, 59, 59)), "31/12/1999");
}

TEST(SubscriptionUtilitiesTest, OnlyWebAndMailAddressesMayBeOpened) {
    struct Case {
        const char* address;
        bool opens;
    } cases[] = {
        {"https://www.moorfieldgame.com/privacy-policy/", true},
        {"http://www.moorfieldgame.com/terms", true},
        {"HTTPS://WWW.MOORFIELDGAME.COM/", true},
        {"mailto:support@moorfield.example", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"intent://settings#Intent;end", false},
        {"ftp://files.example/terms", false},
        {"https:", false},
        {"https://", false},
        {"mailto:", false},
        {"www.moorfieldgame.com", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SubscriptionUtilities::IsOpenableAddress(c.address), c.opens) << c.address;
}

// No first-unlock date is saved, and that makes the buyer a first-time one.
TEST_F(SubscriptionDialogTest, AFirstTimeBuyerIsOfferedTheFreeTrialWithItsRibbonAndBuysFromTheMap) {
    SubscriptionEvents::storeRepeaterPurchaseDialogRequest.Invoke(repeater, product);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(keys, std::vector<std::string>{"SubscriptionDialog"});
    EXPECT_EQ(Text(dialog->description),
              "Your own repeater pays 20 <color=#1F7FB0>ZoltCoins</color> every 24 hours. Try it free for 3 "
              "days and "
              "collect 60 <color=#1F7FB0>ZoltCoins</color>!");
    EXPECT_EQ(Text(dialog->mainButtonText), "START FREE TRIAL");
    EXPECT_TRUE(Shown(dialog->freeTrialBanner.Get()));
    EXPECT_TRUE(Shown(dialog->subscriptionDate));
    EXPECT_EQ(Text(dialog->subscriptionDate), "3 days free, then $4.99 a week");
    // Checks the opening words only, so the rest of the legal text can change without breaking the
    // test.
    EXPECT_EQ(Text(dialog->paymentInformation).rfind("After the free trial you pay $4.99 a week", 0), 0u);
    EXPECT_TRUE(Shown(dialog->description));
    EXPECT_FALSE(Shown(dialog->collectInfoNode.Get()));
    EXPECT_TRUE(Shown(dialog->PrivacyPolicyButton));
    EXPECT_TRUE(Shown(dialog->TermsConditionsButton));
    EXPECT_FALSE(Shown(dialog->ManageSubscriptionsButton));
    EXPECT_TRUE(Shown(dialog->restorePurchasesLink));
    EXPECT_EQ(events,
              std::vector<std::string>{std::string("viewPromo|mainGame|") + kProductId + "|Kx Sub 4.99"});

    // Watches the dialog without keeping it alive. After the click it may be gone or just marked
    // closed, and the check below accepts both.
    const Engine::Ref<SubscriptionDialog> alive(dialog);
    dialog->dialogButton.Get()->onClick.Invoke();
    EXPECT_EQ(product->boughtFrom, std::vector<std::string>{"Map"});
    EXPECT_TRUE(alive.Get() == nullptr || alive.Get()->isClosed());
    for (const std::string& fault : Faults())
        ADD_FAILURE() << fault;
}

// A saved first-unlock date is enough to drop the trial: the ribbon and the trial line disappear,
// and the button names the price.
TEST_F(SubscriptionDialogTest, APlayerWhoHeldItBeforeIsOfferedTheRenewalWithoutTheRibbon) {
    SaveFirstUnlock("03/05/2024 10:00:00");
    onMap = false;
    SubscriptionEvents::storeRepeaterPurchaseDialogRequest.Invoke(repeater, product);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Text(dialog->description),
              "Welcome back! Subscribe again and your repeater pays 20 "
              "<color=#1F7FB0>ZoltCoins</color> every 24 hours.");
    EXPECT_EQ(Text(dialog->mainButtonText), "SUBSCRIBE $4.99");
    EXPECT_FALSE(Shown(dialog->freeTrialBanner.Get()));
    EXPECT_FALSE(Shown(dialog->subscriptionDate));
    EXPECT_EQ(Text(dialog->paymentInformation).rfind("Payment is charged to your store account.", 0), 0u);
    // The same event as from the map except for its source, which now says "store" because `onMap`
    // is false.
    EXPECT_EQ(events,
              std::vector<std::string>{std::string("viewPromo|store|") + kProductId + "|Kx Sub 4.99"});

    // The restore link asks the purchase manager for the restore and closes.
    int restores = 0;
    const auto restore = SubscriptionEvents::restorePurchasesRequested.Subscribe([&] { ++restores; });
    const Engine::Ref<SubscriptionDialog> alive(dialog);
    dialog->restorePurchasesLink.Get()->onClick.Invoke();
    EXPECT_EQ(restores, 1);
    EXPECT_TRUE(alive.Get() == nullptr || alive.Get()->isClosed());
    // Restoring must not start a purchase as well.
    EXPECT_TRUE(product->boughtFrom.empty());
}

TEST_F(SubscriptionDialogTest, TheInfoFormShowsTheRunningRepeaterAndItsButtonOnlyCloses) {
    SaveFirstUnlock("03/05/2024 10:00:00");
    Sdk::Store::SubscriptionInfo report;
    // 10 days in milliseconds, 864000000. The first factor is made 64-bit so the product stays
    // right for longer periods too: 25 days would already pass the 32-bit limit.
    report.remainingMs = int64_t(10) * 24 * 3600 * 1000;
    product->report = report;
    SubscriptionEvents::mapRepeaterActiveInfoDialogRequest.Invoke(repeater, product);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(Shown(dialog->collectInfoNode.Get()));
    EXPECT_FALSE(Shown(dialog->description));
    EXPECT_TRUE(Shown(dialog->ManageSubscriptionsButton));
    EXPECT_FALSE(Shown(dialog->PrivacyPolicyButton));
    EXPECT_FALSE(Shown(dialog->TermsConditionsButton));
    EXPECT_FALSE(Shown(dialog->restorePurchasesLink));
    EXPECT_FALSE(Shown(dialog->freeTrialBanner.Get()));
    EXPECT_EQ(Text(dialog->collectInfoAmountText), "<color=#1F7FB0>ZoltCoins</color> x20");
    EXPECT_EQ(Text(dialog->collectInfoTimeIntervalText).rfind("Every ", 0), 0u);
    EXPECT_EQ(Text(dialog->timerTitle), "Next payout in");
    EXPECT_EQ(Text(dialog->mainButtonText), "GOT IT");
    EXPECT_EQ(Text(dialog->subscriptionDate), "Member since 05/03/2024");
    // The fixed clock plus the 10 reported days is 15 March, 12:00 UTC. The dialog shows local
    // time, so the expected date is converted as well; far enough east of UTC it is already the
    // 16th.
    const Engine::DateTime end =
        (Engine::DateTime(2024, 3, 5, 12, 0, 0, Engine::DateTimeKind::Utc) + Engine::TimeSpan::FromDays(10))
            .ToLocalTime();
    EXPECT_EQ(Text(dialog->paymentInformation), "Next payment: " + SubscriptionUtilities::FormatDate(end));
    EXPECT_EQ(timerRepeater, repeater);
    EXPECT_EQ(timerNode, dialog->timerDisplay.Get()->node());

    dialog->ManageSubscriptionsButton.Get()->onClick.Invoke();
    EXPECT_EQ(opened, std::vector<std::string>{"https://www.moorfieldgame.com/account/"});
    const Engine::Ref<SubscriptionDialog> alive(dialog);
    dialog->dialogButton.Get()->onClick.Invoke();
    EXPECT_TRUE(product->boughtFrom.empty()) << "the info form buys nothing";
    EXPECT_TRUE(alive.Get() == nullptr || alive.Get()->isClosed());
    // Showing the info form is not a promotion view, so no action event is sent.
    EXPECT_TRUE(events.empty());
}

// Neither a saved date nor a store report is set here. Their lines are hidden instead of showing
// an empty date, and this counts as a normal state: nothing is logged as an error.
TEST_F(SubscriptionDialogTest, WithoutADateOrAReportTheInfoFormLeavesTheirLinesOut) {
    SubscriptionEvents::mapRepeaterActiveInfoDialogRequest.Invoke(repeater, product);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(Shown(dialog->subscriptionDate));
    EXPECT_FALSE(Shown(dialog->paymentInformation));
    for (const std::string& fault : Faults())
        ADD_FAILURE() << fault;
}

// `onRepeaterUnlocked` carries no arguments, so the controller has to remember the repeater from
// the request before it. It keeps the same object and not a copy of its numbers, which is why the
// text says 8 hours and not 24.
TEST_F(SubscriptionDialogTest, AfterAPurchaseThePostPurchaseFormShowsTheLastRequestedRepeater) {
    SubscriptionEvents::mapRepeaterActiveInfoDialogRequest.Invoke(repeater, product);
    // The purchase brings a new cooldown from the backend.
    repeater->SetBaseCollectTime(Engine::TimeSpan::FromHours(8));
    SubscriptionEvents::onRepeaterUnlocked.Invoke();
    // Two dialogs were asked for, and `dialog` now points to the second.
    ASSERT_EQ(keys.size(), 2u);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(Shown(dialog->description));
    EXPECT_EQ(Text(dialog->description),
              "Your repeater is on the map now and pays out every 8 hours. Tap it to collect!");
    EXPECT_FALSE(Shown(dialog->collectInfoNode.Get()));
    EXPECT_TRUE(Shown(dialog->ManageSubscriptionsButton));
    EXPECT_FALSE(Shown(dialog->TermsConditionsButton));
    EXPECT_EQ(Text(dialog->mainButtonText), "GREAT!");
    EXPECT_EQ(timerRepeater, repeater);
}

TEST_F(SubscriptionDialogTest, APurchaseBeforeAnyRequestShowsTheOnlyConfiguredSubscriptionOrNothing) {
    // A new controller has no request to remember. It is not initialized, so its handler is called
    // directly, and the fixture's controller takes no part because no event is invoked.
    SubscriptionDialogController fresh;
    // Sources are shared between controllers, so setting this one here also reaches `fresh`.
    SubscriptionDialogController::sources().onlyConfiguredSubscription = [this] {
        return std::make_pair(
            repeater, std::shared_ptr<Moorfield::Subscriptions::Scripts::IUnlockableProduct>(product));
    };
    fresh.OnOnRepeaterUnlocked();
    ASSERT_EQ(keys.size(), 1u);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(fresh.repeaterData(), repeater);
    EXPECT_EQ(Text(dialog->mainButtonText), "GREAT!");

    SubscriptionDialogController none;
    // A pair of nulls means that no single subscription is configured. The handler then logs one
    // error and opens nothing, so the key count stays at 1 from the dialog above.
    SubscriptionDialogController::sources().onlyConfiguredSubscription = [] {
        return std::make_pair(std::shared_ptr<RepeaterData>(),
                              std::shared_ptr<Moorfield::Subscriptions::Scripts::IUnlockableProduct>());
    };
    logs.Clear();
    none.OnOnRepeaterUnlocked();
    EXPECT_EQ(keys.size(), 1u) << "no dialog opens";
    EXPECT_EQ(logs.entries(Engine::LogType::Error).size(), 1u);
}

TEST_F(SubscriptionDialogTest, TheLinkButtonsOpenOnlyWebAndMailAddresses) {
    SubscriptionEvents::storeRepeaterPurchaseDialogRequest.Invoke(repeater, product);
    ASSERT_NE(dialog, nullptr);
    dialog->TermsConditionsButton.Get()->onClick.Invoke();
    dialog->PrivacyPolicyButton.Get()->onClick.Invoke();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://www.moorfieldgame.com/terms-conditions/",
                                                "https://www.moorfieldgame.com/privacy-policy/"}));
    opened.clear();
    logs.Clear();
    // The dialog stays open while the address changes, so this also shows that the address is read
    // at the click and not when the dialog is filled. Each refused click logs one error, three in
    // all.
    for (const char* address : {"file:///data/data/moorfield/save.json", "javascript:alert(1)", ""}) {
        privacy = address;
        dialog->PrivacyPolicyButton.Get()->onClick.Invoke();
    }
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(logs.entries(Engine::LogType::Error).size(), 3u);
}

// A bare component has none of its parts set, and adding it reports each missing one as its own
// exception, 15 in all, from collectInfoNode to spriteAsset. A new required part changes this
// count, and the order matters for the first and last checks.
TEST_F(SubscriptionDialogTest, AShippedDialogWithoutItsPartsSaysWhichAreMissing) {
    Engine::Node* node = Engine::Node::Create("Broken", canvas);
    node->AddComponent<SubscriptionDialog>();
    const auto exceptions = logs.entries(Engine::LogType::Exception);
    ASSERT_EQ(exceptions.size(), 15u);
    EXPECT_NE(exceptions.front().message.find(
                  "#StoreSubscriptionBanner# collectInfoNode is null for asset: Broken."),
              std::string::npos);
    EXPECT_NE(
        exceptions.back().message.find("#StoreSubscriptionBanner# spriteAsset is null for asset: Broken."),
        std::string::npos);
    // The shipped blueprint has them all.
    logs.Clear();
    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(Faults().empty());
    EXPECT_NE(dialog->spriteAsset(), nullptr);
}

}  // namespace

}  // namespace subscription_dialog_test
