// The promo packs' fulfilment: which replies it takes (contents and product
// type), the content mode and controller a reply names, the reveal in the
// crate dialog and what is given before it, packs held for the other content
// mode, a restored purchase waiting for the map, and the editor shortcut of
// development builds only.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Device.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "store/PromoPurchaseFulfillmentService.h"
#include "support/FakeCrateItemGenerator.h"
#include "support/FakeFulfillmentScreens.h"
#include "support/FakePlatformProduct.h"
#include "support/FakePromoPurchaseMarks.h"
#include "support/FakeStorePurchasing.h"
#include "support/FakeUserDataService.h"

namespace promo_fulfillment_test {

namespace {

using Services::PromoPurchaseFulfillmentService;
using Status = Features::Store::IPurchaseFulfillmentHandler::FulfillmentStatus;
using PromoType = PromoPurchaseMarks::PromoType;
using Features::Crates::Dialog::CrateDialog;

// A crate dialog that records its showing.
class RecordingCrateDialog final : public CrateDialog {
public:
    using CrateDialog::Show;
    // Stores the arguments and does not call the base, so no reveal runs and a test can look at
    // the items just as they were handed over.
    void Show(Items items, ChestArt art, CrateType type, CrateDialogTelvarData telvar,
              bool sourceIsIAP) override {
        shown.push_back({std::move(items), art, type, std::move(telvar), sourceIsIAP});
    }
    // Show fills this by position, so the order of the fields has to follow the order of its
    // parameters.
    struct Showing {
        Items items;
        ChestArt art;
        CrateType type;
        CrateDialogTelvarData telvar;
        bool sourceIsIAP;
    };
    std::vector<Showing> shown;
};

// The platform product is "promo.sku" in every purchase and the reference id is the promo. The two
// differ so that a test can tell which of them ends up in a grant or a mark.
std::shared_ptr<IVerifiableProduct> Bought(const std::string& referenceId, const std::string& type = "Promo",
                                           StoreProductKind kind = StoreProductKind::Consumable) {
    auto platform = std::make_shared<Testing::FakePlatformProduct>("promo.sku", "promo.sku");
    platform->kind = kind;
    return std::make_shared<VerifiableProduct>(PurchaseEventArgs{platform}, referenceId, type, "",
                                               std::nullopt, VerifiableProduct::Rewards{}, false);
}

// The game type goes into the reply and into each of its items, so the two always agree. The
// amounts 40 and 15 differ so that the order of the items can be checked.
VerifyReceiptResponseData Reply(const std::string& gameType = "main", const std::string& promoType = "global",
                                const std::string& productType = "promo") {
    VerifyReceiptResponseData reply;
    reply.verified = true;
    reply.success = 1;
    reply.productType = productType;
    reply.gameType = gameType;
    reply.promoType = promoType;
    reply.transactionID = "GPA.9";
    reply.contentsList = std::vector<ItemResponseData>{
        ItemResponseData("softCurrency", "", gameType, "", "Liquor", 40),
        ItemResponseData("hardCurrency", "", gameType, "", "Coins", 15),
    };
    return reply;
}

// Runs a real service against fakes that record. Accepting a purchase only requests the crate
// dialog; a test has to call screens.OpenPending before anything is given, marked, reported or
// shown.
class PromoFulfillment : public ::testing::Test {
protected:
    void SetUp() override { service = Make(); }
    // The device facts are global, so the editor flag is put back here for the tests that follow,
    // even when a test stopped early.
    ~PromoFulfillment() override { Engine::Device::facts().isEditor = false; }

    // Tests call this again to get a service with no purchases waiting, or one that is not a
    // development build. The source captures the fixture, so the service must not outlive it.
    std::unique_ptr<PromoPurchaseFulfillmentService> Make(bool developmentBuild = true) {
        PromoPurchaseFulfillmentService::Sources sources;
        sources.contentMode = [this] { return static_cast<ContentMode*>(&user); };
        sources.developmentBuild = developmentBuild;
        auto made = std::make_unique<PromoPurchaseFulfillmentService>(store, std::move(sources));
        made->Initialize();
        return made;
    }

    // The callback notes how many marks and showings exist at the moment it runs. Comparing these
    // with the final counts tells what came before the report and what after.
    Status Fulfill(const std::shared_ptr<IVerifiableProduct>& product, const VerifyReceiptResponseData& reply,
                   bool recovery = false) {
        return service->TryFulfillPurchase(product, reply, recovery,
                                           [this](std::shared_ptr<IVerifiableProduct>) {
                                               ++fulfilled;
                                               marksAtCallback = marks.marks.size();
                                               shownAtCallback = dialog->shown.size();
                                           });
    }

    // What the pack's items were asked to give, over all items.
    size_t Given() const {
        size_t given = 0;
        // Adds up how often the items were asked to give, not how much: two items granted once
        // each make 2, whatever their quantities.
        for (const std::shared_ptr<Testing::FakeCrateItem>& item : Items())
            given += item->granted.size();
        return given;
    }
    // The items are reached through the dialog's showings, so the list is empty until a reveal.
    // They have to come from the fake generator, as the cast gives null for any other type.
    std::vector<std::shared_ptr<Testing::FakeCrateItem>> Items() const {
        std::vector<std::shared_ptr<Testing::FakeCrateItem>> items;
        for (const auto& showing : dialog->shown)
            for (const DrawnCrateItem& drawn : showing.items)
                items.push_back(std::dynamic_pointer_cast<Testing::FakeCrateItem>(drawn.item));
        return items;
    }

    // Steps frames by hand, which is what lets a restored purchase look at the map again.
    Engine::Testing::FrameDriver driver;
    Testing::FakeCrateItemGenerator generator;
    Testing::FakeUserDataService user;
    Testing::FakeFulfillmentScreens screens;
    Testing::FakePromoPurchaseMarks marks;
    Testing::FakeStorePurchasing store;
    RecordingCrateDialog* dialog = Engine::Node::Create("CrateDialog")->AddComponent<RecordingCrateDialog>();
    // Declared after the fakes and so destroyed before them.
    std::unique_ptr<PromoPurchaseFulfillmentService> service;
    int fulfilled = 0;
    size_t marksAtCallback = 0;
    size_t shownAtCallback = 0;
};

// The type name is exact, so "promo" is refused where "Promo" is taken, and a subscription is
// refused even with the right name.
TEST_F(PromoFulfillment, TakesOnlyPromoTypesThatAreNoSubscription) {
    struct Case {
        std::string type;
        StoreProductKind kind;
        Status expected;
    };
    const Case cases[] = {
        {"Promo", StoreProductKind::Consumable, Status::Success},
        {"EventPromo", StoreProductKind::Consumable, Status::Success},
        {"promo", StoreProductKind::Consumable, Status::IncompatibleType},
        {"FirstTimeBuyerPack", StoreProductKind::Consumable, Status::IncompatibleType},
        {"Promo", StoreProductKind::Subscription, Status::IncompatibleType},
    };
    // No dialog is opened in this loop, so Success here means that the purchase was accepted, not
    // that it was given.
    for (const Case& c : cases)
        EXPECT_EQ(Fulfill(Bought("spring-sale", c.type, c.kind), Reply()), c.expected) << c.type;
}

// Follows one purchase through its whole order: request the dialog, give the items, mark the
// promo, report the purchase, reveal the crate.
TEST_F(PromoFulfillment, APurchaseOfTheCurrentContentIsGivenThenRevealed) {
    EXPECT_EQ(Fulfill(Bought("spring-sale"), Reply()), Status::Success);
    ASSERT_EQ(screens.syncRequests.size(), 1u);
    EXPECT_EQ(screens.syncRequests[0].lookupKey, "CrateDialog");
    EXPECT_FALSE(screens.syncRequests[0].showOverlay);
    EXPECT_FALSE(screens.syncRequests[0].fullScreen);
    EXPECT_EQ(screens.syncRequests[0].layer, -1);
    EXPECT_EQ(fulfilled, 0);  // nothing before the dialog is there

    screens.OpenPending(dialog);
    ASSERT_EQ(dialog->shown.size(), 1u);
    const auto& showing = dialog->shown[0];
    EXPECT_EQ(showing.art, CrateDialog::ChestArt::Promo);
    EXPECT_EQ(showing.type, CrateType::Promo);
    EXPECT_TRUE(showing.sourceIsIAP);
    EXPECT_EQ(showing.telvar.sourceForTelvar, "In-App Purchase");
    EXPECT_EQ(showing.telvar.itemTypeForTelvar, "Promo");
    // Grants and telvar carry the platform's product id, while the mark further down carries the
    // promo id "spring-sale".
    EXPECT_EQ(showing.telvar.itemNameForTelvar, "promo.sku");
    EXPECT_EQ(showing.telvar.rewards.size(), 2u);
    ASSERT_EQ(showing.items.size(), 2u);
    // The items keep the order of the reply's contents, 40 before 15.
    EXPECT_EQ(Testing::RewardOf(showing.items[0].item).count(), 40);
    EXPECT_EQ(Testing::RewardOf(showing.items[1].item).count(), 15);
    for (const DrawnCrateItem& drawn : showing.items) {
        const auto item = std::dynamic_pointer_cast<Testing::FakeCrateItem>(drawn.item);
        ASSERT_NE(item, nullptr);
        ASSERT_EQ(item->granted.size(), 1u);
        EXPECT_EQ(item->granted[0].quantity, drawn.quantity);  // what is shown is what was given
        EXPECT_EQ(item->granted[0].source, "In-App Purchase");
        EXPECT_EQ(item->granted[0].itemType, "Promo");
        EXPECT_EQ(item->granted[0].itemName, "promo.sku");
        EXPECT_EQ(item->granted[0].itemAmount, 0);
        EXPECT_EQ(item->granted[0].contentMode, UserDataContent::None);
    }
    EXPECT_EQ(fulfilled, 1);
    // Given and marked before the purchase is reported fulfilled, revealed after.
    EXPECT_EQ(marksAtCallback, 1u);
    // No showing existed yet when the callback ran, though one exists now, so the report came
    // before the reveal.
    EXPECT_EQ(shownAtCallback, 0u);
    ASSERT_EQ(marks.marks.size(), 1u);
    EXPECT_EQ(marks.marks[0].type, PromoType::Global);
    EXPECT_EQ(marks.marks[0].promoId, "spring-sale");
    EXPECT_EQ(marks.marks[0].contentMode, UserDataContent::Permanent);
    EXPECT_TRUE(marks.marks[0].async);
}

// The game type is compared exactly and the promo type is not. "Main" is not "main" and so counts
// as event content, while "SEASON" still names the season controller. An unknown promo type such
// as "other" falls to the global one. The product type is passed as "PROMO" and is accepted too.
TEST_F(PromoFulfillment, TheReplyNamesTheContentAndTheController) {
    struct Case {
        std::string gameType, promoType;
        UserDataContent content;
        PromoType controller;
    };
    const Case cases[] = {
        {"main", "global", UserDataContent::Permanent, PromoType::Global},
        {"main", "Season", UserDataContent::Permanent, PromoType::Season},
        {"Main", "SEASON", UserDataContent::TimeLimitedEvent, PromoType::Season},
        {"event", "other", UserDataContent::TimeLimitedEvent, PromoType::Global},
    };
    for (const Case& c : cases) {
        // Each row gets a new service, so that nothing held or requested in one row reaches the
        // next.
        service = Make();
        marks.marks.clear();
        screens.syncRequests.clear();
        // The player is put in the content the reply should name. With the wrong one the pack
        // would be held back, no dialog requested and nothing marked.
        user.content = c.content;
        EXPECT_EQ(Fulfill(Bought("p"), Reply(c.gameType, c.promoType, "PROMO")), Status::Success)
            << c.gameType;
        screens.OpenPending(dialog);
        ASSERT_EQ(marks.marks.size(), 1u) << c.gameType;
        EXPECT_EQ(marks.marks[0].type, c.controller) << c.gameType;
        EXPECT_EQ(marks.marks[0].contentMode, c.content) << c.gameType;
    }
}

// Two separate reasons to fail: a reply without contents, and one with contents whose product type
// is not a promo. Neither may request a dialog.
TEST_F(PromoFulfillment, ARepliesWithoutPromoContentsFail) {
    VerifyReceiptResponseData noContents = Reply();
    noContents.contentsList.reset();
    EXPECT_EQ(Fulfill(Bought("p"), noContents), Status::Fail);
    EXPECT_EQ(Fulfill(Bought("p"), Reply("main", "global", "bundle")), Status::Fail);
    EXPECT_TRUE(screens.syncRequests.empty());
    EXPECT_EQ(fulfilled, 0);
}

// Success is returned although nothing is given yet: the service has taken the purchase over and
// keeps it until the content mode fits.
TEST_F(PromoFulfillment, AnEventPromoBoughtInThePermanentGameWaitsForTheEvent) {
    EXPECT_EQ(Fulfill(Bought("event-sale", "EventPromo"), Reply("event")), Status::Success);
    EXPECT_TRUE(screens.syncRequests.empty());
    EXPECT_EQ(service->pendingFulfillments().size(), 1u);
    EXPECT_EQ(fulfilled, 0);

    // The switch alone must bring the dialog request; no frame is stepped and the purchase is not
    // sent again.
    user.SetContentMode(UserDataContent::TimeLimitedEvent);
    EXPECT_EQ(screens.syncRequests.size(), 1u);
    EXPECT_TRUE(service->pendingFulfillments().empty());
    screens.OpenPending(dialog);
    EXPECT_EQ(fulfilled, 1);
}

// The player has paid, so a missing promo id costs an error in the log and not the goods.
TEST_F(PromoFulfillment, AnEmptyPromoIdIsLoggedAndStillGranted) {
    Engine::Testing::LogCapture log;
    EXPECT_EQ(Fulfill(Bought(""), Reply()), Status::Success);
    EXPECT_TRUE(log.Contains(
        Engine::LogType::Error,
        "#PromoPurchaseFulfillmentService# : originalProductID is empty, please check if promo is set"));
    screens.OpenPending(dialog);
    EXPECT_EQ(fulfilled, 1);
}

TEST_F(PromoFulfillment, WithoutThePromotionsThePackIsStillGiven) {
    // The installed marks are global, so the fixture's fake is taken out here and put back at the
    // end of the test.
    PromoPurchaseMarks::Install(nullptr);
    Engine::Testing::LogCapture log;
    EXPECT_EQ(Fulfill(Bought("spring-sale"), Reply()), Status::Success);
    screens.OpenPending(dialog);
    // One grant from each of the two items: only the mark is lost, not the contents.
    EXPECT_EQ(Given(), 2u);
    EXPECT_EQ(fulfilled, 1);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "no promotions to mark spring-sale bought on"));
    PromoPurchaseMarks::Install(&marks);
}

// The last argument makes this a restored purchase, which waits for the gate of its own content.
// For "main" that is the permanent gate, so opening the event gate changes nothing.
TEST_F(PromoFulfillment, ARestoredPurchaseWaitsForTheMapAndItsContent) {
    EXPECT_EQ(Fulfill(Bought("spring-sale"), Reply("main"), true), Status::Success);
    driver.Step(3);
    EXPECT_TRUE(screens.syncRequests.empty());  // the map is busy

    screens.eventGate = true;  // another content's gate opens nothing
    driver.Step(2);
    EXPECT_TRUE(screens.syncRequests.empty());

    screens.permanentGate = true;
    driver.Step(2);
    ASSERT_EQ(screens.syncRequests.size(), 1u);
    screens.OpenPending(dialog);
    EXPECT_EQ(fulfilled, 1);
    // The gate is still open in these frames, so a wait that had not ended would request or give
    // the pack again.
    driver.Step(3);
    EXPECT_EQ(fulfilled, 1);
}

TEST_F(PromoFulfillment, ARestoredPurchaseOfAServiceThatWentIsNeverGiven) {
    EXPECT_EQ(Fulfill(Bought("spring-sale"), Reply("main"), true), Status::Success);
    // One frame passes first, so the wait is already running when the service goes.
    driver.Step();
    service.reset();
    // The gate opens only after the service is gone. A wait that lived on would now request the
    // dialog through a destroyed object.
    screens.permanentGate = true;
    driver.Step(3);
    EXPECT_TRUE(screens.syncRequests.empty());
    EXPECT_EQ(fulfilled, 0);
}

TEST_F(PromoFulfillment, TheClientsPromoDataStandsInOnlyInADevelopmentBuildsEditor) {
    // Stored under controller and promo id, so the purchase below has to match both to find these
    // contents.
    marks.clientPromos[{PromoType::Global, "client-sale"}] = {
        ItemResponseData("softCurrency", "", "main", "", "", 5)};
    VerifyReceiptResponseData noContents = Reply();
    noContents.contentsList.reset();
    // Set for both halves of the test, so the build flag is the one thing that differs between the
    // two services.
    Engine::Device::facts().isEditor = true;

    service = Make(/*developmentBuild=*/false);
    EXPECT_EQ(Fulfill(Bought("client-sale"), noContents), Status::Fail);
    EXPECT_TRUE(screens.syncRequests.empty());
    EXPECT_TRUE(marks.marks.empty());

    service = Make();
    // The status is Fail even where the shortcut applies, because the reply itself has no
    // contents. That the client's data was used shows in the dialog request and the mark.
    EXPECT_EQ(Fulfill(Bought("client-sale"), noContents), Status::Fail);
    ASSERT_EQ(screens.syncRequests.size(), 1u);
    // The mark is there without the dialog having been opened, and it is not async, unlike that of
    // a normal purchase, which comes after the opening.
    ASSERT_EQ(marks.marks.size(), 1u);
    EXPECT_FALSE(marks.marks[0].async);
    EXPECT_EQ(marks.marks[0].type, PromoType::Global);
}

}  // namespace

}  // namespace promo_fulfillment_test
