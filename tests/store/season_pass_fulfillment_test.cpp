// The season pass's fulfilment: which purchases it takes, the product id it
// matches (the pass's, or its premium A/B product's), a restored purchase's
// completed dialog before the claim, the editor shortcut of development builds
// only, and a missing season pass.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Device.h"
#include "engine/testing/FrameDriver.h"
#include "store/SeasonPassPurchaseFulfillmentHandler.h"
#include "support/FakePlatformProduct.h"
#include "support/FakeScreens.h"
#include "support/FakeSeasonPassPurchases.h"
#include "support/FakeStorePurchasing.h"

namespace season_pass_fulfillment_test {

namespace {

using Status = Features::Store::IPurchaseFulfillmentHandler::FulfillmentStatus;

// Uses one id for both the product and the store, so these tests don't depend on which of the two
// the handler compares. The defaults describe a purchase the season pass accepts by type and kind.
std::shared_ptr<IVerifiableProduct> Bought(const std::string& productId, const std::string& promoName = {},
                                           const std::string& type = "SeasonPass",
                                           StoreProductKind kind = StoreProductKind::Consumable) {
    auto platform = std::make_shared<Testing::FakePlatformProduct>(productId, productId);
    platform->kind = kind;
    return std::make_shared<VerifiableProduct>(PurchaseEventArgs{platform}, "ref", type, promoName,
                                               std::nullopt, VerifiableProduct::Rewards{}, false);
}

class SeasonPassFulfillment : public ::testing::Test {
protected:
    void SetUp() override {
        // The default match for the tests is the product "pass.premium" or the promo name
        // "spring". It is set before Make, since the handler may read the settings in Initialize.
        pass.settings =
            SeasonPassPurchases::Settings{SeasonPassPurchases::PurchaseScreen{"pass.premium", "spring"}};
        handler = Make();
    }
    // The device facts are shared by the whole process. Resetting the flag here and not at the end
    // of a test also covers a test that stops early.
    ~SeasonPassFulfillment() override { Engine::Device::facts().isEditor = false; }

    // Tests call this again after changing the settings, because a handler that has already read
    // them keeps what it read.
    std::unique_ptr<SeasonPassPurchaseFulfillmentHandler> Make(bool developmentBuild = true) {
        SeasonPassPurchaseFulfillmentHandler::Sources sources;
        sources.screens = [this] { return static_cast<ScreenManager*>(&screens); };
        sources.developmentBuild = developmentBuild;
        auto made = std::make_unique<SeasonPassPurchaseFulfillmentHandler>(store, std::move(sources));
        made->Initialize();
        return made;
    }

    // The callback writes into the same journal in which the fake pass notes its claims, so one
    // list shows the order of both.
    Status Fulfill(const std::shared_ptr<IVerifiableProduct>& product, bool recovery = false) {
        return handler->TryFulfillPurchase(
            product, VerifyReceiptResponseData{}, recovery,
            [this](std::shared_ptr<IVerifiableProduct>) { pass.journal.push_back("fulfilled"); });
    }

    Engine::Testing::FrameDriver driver;
    Testing::FakeScreenManager screens;
    Testing::FakeSeasonPassPurchases pass;
    Testing::FakeStorePurchasing store;
    // Declared last and so destroyed first, while the store and the screens it was given still
    // exist.
    std::unique_ptr<SeasonPassPurchaseFulfillmentHandler> handler;
};

TEST_F(SeasonPassFulfillment, MatchesThePassesProductOrPromoName) {
    struct Case {
        std::string productId, promoName, type;
        StoreProductKind kind;
        Status expected;
    };
    // Type and kind are decided before the ids: the last two rows have the right product id and
    // are still IncompatibleType. Fail is kept for a season pass purchase of which neither the id
    // nor the promo name matches.
    const Case cases[] = {
        {"pass.premium", "", "SeasonPass", StoreProductKind::Consumable, Status::Success},
        {"other", "spring", "SeasonPass", StoreProductKind::Consumable, Status::Success},
        {"other", "", "SeasonPass", StoreProductKind::Consumable, Status::Fail},
        {"other", "autumn", "SeasonPass", StoreProductKind::Consumable, Status::Fail},
        {"pass.premium", "", "ZoltCoins", StoreProductKind::Consumable, Status::IncompatibleType},
        {"pass.premium", "", "SeasonPass", StoreProductKind::Subscription, Status::IncompatibleType},
    };
    for (const Case& c : cases) {
        // The journal belongs to the fixture and would otherwise carry one row's claim into the
        // next.
        pass.journal.clear();
        EXPECT_EQ(Fulfill(Bought(c.productId, c.promoName, c.type, c.kind)), c.expected) << c.productId;
        const std::vector<std::string> granted{"claim", "fulfilled"};
        // Every refused row must leave the journal empty: neither a claim nor the callback.
        EXPECT_EQ(pass.journal, c.expected == Status::Success ? granted : std::vector<std::string>{})
            << c.productId;
    }
}

TEST_F(SeasonPassFulfillment, ThePremiumABProductReplacesThePassesProduct) {
    // Set after SetUp has made the handler and still honoured, so the handler asks for this id
    // when a purchase comes. It replaces the pass's own id, which then no longer matches.
    pass.premiumProductId = "pass.ab";
    EXPECT_EQ(Fulfill(Bought("pass.ab")), Status::Success);
    EXPECT_EQ(Fulfill(Bought("pass.premium")), Status::Fail);
}

TEST_F(SeasonPassFulfillment, ARestoredPurchaseShowsTheCompletedDialogBeforeTheClaim) {
    // Success is returned while the dialog is still only a pending request, so fulfilment doesn't
    // wait for the screen.
    EXPECT_EQ(Fulfill(Bought("pass.premium"), true), Status::Success);
    ASSERT_EQ(screens.requests.size(), 1u);
    EXPECT_EQ(screens.requests[0].lookupKey, "SeasonPassPurchaseDialog");
    EXPECT_FALSE(screens.requests[0].showOverlay);
    EXPECT_FALSE(screens.requests[0].fullScreen);
    EXPECT_EQ(screens.requests[0].layer, -1);
    // Opens the requested dialog. Its entry comes last in the journal, after the claim and the
    // callback.
    screens.OpenPending();
    EXPECT_EQ(pass.journal, (std::vector<std::string>{"claim", "fulfilled", "completed dialog"}));

    pass.journal.clear();
    EXPECT_EQ(Fulfill(Bought("pass.premium"), false), Status::Success);
    // Opening the dialog emptied the list of requests, and a purchase that isn't restored adds no
    // new one.
    EXPECT_TRUE(screens.requests.empty());
}

TEST_F(SeasonPassFulfillment, WithoutSettingsOrProductIdEveryPurchaseFails) {
    // Three degrees of missing settings: none at all, default ones, and a screen whose product id
    // is empty. The purchase carries the promo name "spring", so the last case shows that a
    // matching promo name doesn't help without a product id.
    for (const std::optional<SeasonPassPurchases::Settings>& settings :
         {std::optional<SeasonPassPurchases::Settings>{}, std::optional(SeasonPassPurchases::Settings{}),
          std::optional(SeasonPassPurchases::Settings{SeasonPassPurchases::PurchaseScreen{"", "spring"}})}) {
        pass.settings = settings;
        // A new handler is needed in each round, as the previous one may hold the settings it read
        // earlier.
        handler = Make();
        EXPECT_EQ(Fulfill(Bought("pass.premium", "spring")), Status::Fail);
        EXPECT_TRUE(pass.journal.empty());
    }
}

TEST_F(SeasonPassFulfillment, SettingsMissingAtTheStartAreReadWhenAPurchaseComes) {
    // Keeps a copy, since the reset drops the fixture's settings and the same ones are put back
    // once the handler has started without them.
    const auto settings = pass.settings;
    pass.settings.reset();
    handler = Make();
    pass.settings = settings;
    EXPECT_EQ(Fulfill(Bought("pass.premium")), Status::Success);
}

TEST_F(SeasonPassFulfillment, WithoutTheSeasonPassNothingIsClaimed) {
    SeasonPassPurchases::Install(nullptr);
    EXPECT_EQ(Fulfill(Bought("pass.premium")), Status::Fail);  // settings read before it went
    // The first handler still had settings to match with and failed for want of the pass itself;
    // this one starts with no pass to read settings from.
    handler = Make();
    EXPECT_EQ(Fulfill(Bought("pass.premium")), Status::Fail);
    EXPECT_TRUE(pass.journal.empty());
    // Puts the fixture's pass back so that its teardown finds it installed, as it was after SetUp.
    SeasonPassPurchases::Install(&pass);
}

TEST_F(SeasonPassFulfillment, OnlyADevelopmentBuildInsideTheEditorTakesAPurchaseThatDoesNotMatch) {
    // The handler was made before the flag was set and takes the purchase all the same, so the
    // flag is read when a purchase comes.
    Engine::Device::facts().isEditor = true;
    EXPECT_EQ(Fulfill(Bought("other")), Status::Success);

    // The two conditions are taken away one at a time: first the development build while still in
    // the editor, then the editor with a development build. Either alone leaves the mismatch a
    // failure.
    handler = Make(/*developmentBuild=*/false);
    EXPECT_EQ(Fulfill(Bought("other")), Status::Fail);

    Engine::Device::facts().isEditor = false;
    handler = Make();
    EXPECT_EQ(Fulfill(Bought("other")), Status::Fail);
}

}  // namespace

}  // namespace season_pass_fulfillment_test
