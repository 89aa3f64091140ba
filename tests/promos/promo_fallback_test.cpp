/*
 * Drives the fallback purchase path of a promo by hand and checks when a purchase is granted,
 * marked and confirmed. Screens replaces the shared hooks with recorders, and Fixture joins them
 * to a frame driver, a promo world and a controller. A test calls ShowDialog, steps frames until
 * the open is recorded, then runs the stored ready callback to trigger the grant. The order under
 * test is grant, mark as purchased, then completion, and a purchase that cannot get that far must
 * stay unconfirmed. The last tests cover the defaults and trigger criteria of the promo data.
 */
#include "promos/FallBackPromoPurchasable.h"

#include <gtest/gtest.h>

#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "promos/PromoController.h"
#include "promos/PromoData.h"
#include "promos/PromoFakes.h"
#include "promos/PromoTesting.h"

namespace promo_fallback_test {

namespace {

using namespace Features::Promos;
using namespace PromoTesting;

// The screens and the grant as a test drives them: dialogs open when asked and
// become ready only when the test says so.
struct Screens {
    bool canShow = true;
    bool grantWorks = true;
    // opened and ready grow together, so ready[i] belongs to the dialog named in opened[i].
    // Callbacks stay in the list after being run, which lets a test fire the same one twice.
    std::vector<std::string> opened;
    std::vector<std::function<void()>> ready;
    std::vector<FallbackPromoGrant> grants;
    std::vector<PromoDataGrant> crateGrants;

    // The hooks capture this, so a Screens has to stay at one address while they are in use. Flags
    // are read on each call, so a test can flip canShow or grantWorks halfway through a wait.
    Screens() {
        auto& hooks = FallbackPurchaseHooks::Get();
        hooks.canShowDialogOnMap = [this](UserDataContent) { return canShow; };
        hooks.openDialog = [this](const std::string& name, std::function<void()> onReady) {
            opened.push_back(name);
            ready.push_back(std::move(onReady));
        };
        hooks.grantAndShow = [this](const FallbackPromoGrant& grant) {
            // A refused grant returns before recording, so the size of grants counts successes
            // only.
            if (!grantWorks)
                return false;
            grants.push_back(grant);
            return true;
        };
        auto& data = PromoDataHooks::Get();
        data.isCrateLoaded = [](const std::string&) { return true; };
        // Both hook sets share this recorder, so dialogs from either route land in the same opened
        // and ready lists.
        data.openDialog = hooks.openDialog;
        data.grantCrate = [this](const PromoDataGrant& grant) {
            crateGrants.push_back(grant);
            return true;
        };
    }
};

// Member order matters: the controller is given a pointer to provider, so provider is declared
// first and is destroyed after it.
struct Fixture {
    Engine::Testing::FrameDriver driver;
    PromoWorld world;
    Screens screens;
    FakePromoProvider provider;
    SeasonPromoController controller;
    int completions = 0;
    // Every callback made here adds to the same counter, so completions is the total over all
    // ShowDialog calls in a test.
    std::function<void()> Complete() {
        return [this] { ++completions; };
    }
    Fixture() { controller.Initialize(&provider); }
};

}  // namespace

TEST(FallBackPromoPurchasable, ADialogThatNeverBecomesReadyLeavesThePurchasePending) {
    Fixture f;
    const auto promo = MakeSeason(f.world, OfferFields().Unique(4));
    FallBackPromoPurchasable fallback(promo, UserDataContent::Permanent, &f.controller);
    fallback.ShowDialog("tx-1", f.Complete());
    // Frames pass but the ready callback is never run, so the purchase stops between opening and
    // granting.
    f.driver.Step(5);
    EXPECT_EQ(f.screens.opened, (std::vector<std::string>{"CrateDialog"}));
    EXPECT_EQ(f.completions, 0);
    EXPECT_TRUE(f.screens.grants.empty());
    EXPECT_NE(promo->state(), PromoRepoState::PURCHASED);
}

TEST(FallBackPromoPurchasable, TheReadyDialogGrantsOnceMarksAndThenCompletes) {
    Fixture f;
    const auto promo = MakeSeason(f.world, OfferFields().Unique(4));
    f.provider.promos = {promo};
    int purchasedEvents = 0;
    auto counting = f.controller.onPromoPurchased.Subscribe([&](const PromoPtr&) {
        ++purchasedEvents;
        // Checked inside the event, while the count still shows whether completion ran too early;
        // after the callback returns, both counts are 1 and the order is lost.
        EXPECT_EQ(f.completions, 0) << "marked before the store is told";
    });
    FallBackPromoPurchasable fallback(promo, UserDataContent::Permanent, &f.controller);
    fallback.ShowDialog("tx-1", f.Complete());
    f.driver.Step(2);
    ASSERT_EQ(f.screens.ready.size(), 1u);
    f.screens.ready.front()();
    ASSERT_EQ(f.screens.grants.size(), 1u);
    EXPECT_EQ(f.screens.grants.front().subSource, "tx-1");
    EXPECT_EQ(f.screens.grants.front().itemName, "4");
    EXPECT_EQ(f.screens.grants.front().items, promo->GetContentsList());
    EXPECT_EQ(purchasedEvents, 1);
    EXPECT_EQ(f.completions, 1);
    f.screens.ready.front()();
    EXPECT_EQ(f.screens.grants.size(), 1u) << "a second ready call grants nothing";
    EXPECT_EQ(f.completions, 1);
    // The same purchase recovered again: confirmed at once, nothing granted.
    fallback.ShowDialog("tx-1", f.Complete());
    f.driver.Step(2);
    EXPECT_EQ(f.completions, 2);
    EXPECT_EQ(f.screens.grants.size(), 1u);
    // Still 1 after two ShowDialog calls: the second found the promo purchased and went straight
    // to completion.
    EXPECT_EQ(f.screens.opened.size(), 1u);
}

TEST(FallBackPromoPurchasable, APromoAlreadyBoughtIsConfirmedWithoutAGrant) {
    Fixture f;
    const auto promo = MakeSeason(f.world, OfferFields().Unique(4));
    // Set before the fallback is built, so no dialog or grant is needed and completion comes
    // within two frames.
    promo->SetState(PromoRepoState::PURCHASED);
    FallBackPromoPurchasable fallback(promo, UserDataContent::Permanent, &f.controller);
    fallback.ShowDialog("tx-2", f.Complete());
    f.driver.Step(2);
    EXPECT_EQ(f.completions, 1);
    EXPECT_TRUE(f.screens.opened.empty());
}

TEST(FallBackPromoPurchasable, ItWaitsUntilTheMapMayShowADialog) {
    Fixture f;
    f.screens.canShow = false;
    const auto promo = MakeSeason(f.world, OfferFields().Unique(4));
    FallBackPromoPurchasable fallback(promo, UserDataContent::Permanent, &f.controller);
    fallback.ShowDialog("tx-3", f.Complete());
    f.driver.Advance(30);
    EXPECT_TRUE(f.screens.opened.empty());
    // The wait must ask again rather than give up: nothing opens during the long advance, and two
    // frames after the flag flips there is one dialog.
    f.screens.canShow = true;
    f.driver.Step(2);
    EXPECT_EQ(f.screens.opened.size(), 1u);
}

TEST(FallBackPromoPurchasable, AFailedGrantIsLoggedAndLeftPending) {
    Fixture f;
    f.screens.grantWorks = false;
    const auto promo = MakeSeason(f.world, OfferFields().Unique(4));
    FallBackPromoPurchasable fallback(promo, UserDataContent::Permanent, &f.controller);
    fallback.ShowDialog("tx-4", f.Complete());
    f.driver.Step(2);
    // Capture starts just before the ready call, the step in which the grant is refused.
    Engine::Testing::LogCapture log;
    f.screens.ready.front()();
    EXPECT_EQ(f.completions, 0);
    EXPECT_NE(promo->state(), PromoRepoState::PURCHASED);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "stays pending"));
}

TEST(FallBackPromoPurchasable, AReadyCallAfterTheFallbackIsGoneDoesNothing) {
    Fixture f;
    const auto promo = MakeSeason(f.world, OfferFields().Unique(4));
    {
        // The inner scope destroys the fallback while screens.ready still holds its callback.
        // Running that callback must neither touch the dead object nor grant or complete.
        FallBackPromoPurchasable fallback(promo, UserDataContent::Permanent, &f.controller);
        fallback.ShowDialog("tx-5", f.Complete());
        f.driver.Step(2);
    }
    f.screens.ready.front()();
    EXPECT_TRUE(f.screens.grants.empty());
    EXPECT_EQ(f.completions, 0);
}

TEST(PromoData, ANewAssetHasItsDefaults) {
    Features::Promos::PromoData data;
    EXPECT_EQ(data.purchaseCurrencyType, UserDataCurrency::USD);
    EXPECT_EQ(data.purchaseValueMultiplier, 5);
    EXPECT_EQ(data.backgroundColor(), (Engine::Color{0.686f, 0.239f, 0.239f, 1}));
    SeasonalPromoData seasonal;
    // -1 means no trigger is set, while 0 is already a valid index, so a check for non-zero would
    // be wrong on both.
    EXPECT_EQ(seasonal.eventThresholdIndexTrigger(), -1);
    EXPECT_FALSE(seasonal.hasValidEventThresholdIndexTrigger());
    EXPECT_TRUE(SeasonalPromoData::isValidEventThresholdIndexTrigger(0));
}

TEST(PromoData, WithoutACrateTheFallbackLogsAndLeavesThePurchasePending) {
    Fixture f;
    Features::Promos::PromoData data;
    data.name = "SpringPromo";
    Engine::Testing::LogCapture log;
    data.ShowDialog("tx-6", "spring.sku", UserDataContent::Permanent, f.Complete(), &f.controller);
    f.driver.Step(3);
    EXPECT_EQ(f.completions, 0);
    EXPECT_TRUE(f.screens.opened.empty());
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "Crate data not found on promo data SpringPromo"));
}

TEST(PromoData, ASeasonalFallbackGrantsOnceAndMarksTheSeasonPromo) {
    Fixture f;
    // The product matches the sku passed to ShowDialog, and the season's state is later looked up
    // by that same key.
    f.provider.promos = {MakeSeason(f.world, OfferFields().Unique(8).Product("spring.sku"))};
    SeasonalPromoData data;
    data.name = "SpringPromo";
    data.crateDataReference = "SpringCrate";
    data.ShowDialog("tx-7", "spring.sku", UserDataContent::Permanent, f.Complete(), &f.controller);
    f.driver.Step(2);
    ASSERT_EQ(f.screens.opened, (std::vector<std::string>{"StarterPackCrateDialog"}));
    EXPECT_EQ(f.completions, 0) << "nothing confirmed before the grant";
    f.screens.ready.front()();
    EXPECT_EQ(f.completions, 1);
    f.driver.Step(2);
    EXPECT_EQ(f.world.season->GetPromoRepoState("spring.sku"), PromoRepoState::PURCHASED);
    ASSERT_EQ(f.screens.crateGrants.size(), 1u);
    EXPECT_EQ(f.screens.crateGrants.front().crateName, "SpringCrate");
    // A repeated ready call must leave both the crate grant and the completion at one.
    f.screens.ready.front()();
    EXPECT_EQ(f.screens.crateGrants.size(), 1u);
    EXPECT_EQ(f.completions, 1);
}

TEST(PromoData, TheWaitEndsWhenTheCrateCanNoLongerBeGiven) {
    Fixture f;
    f.screens.canShow = false;
    bool canGive = true;
    PromoDataHooks::Get().canGiveCrate = [&](const std::string&) { return canGive; };
    Features::Promos::PromoData data;
    data.crateDataReference = "Crate";
    data.ShowDialog("tx-8", "sku", UserDataContent::Permanent, f.Complete(), &f.controller);
    f.driver.Advance(12);
    EXPECT_TRUE(f.screens.opened.empty());
    canGive = false;
    // canShow is still false here, so it is the change in canGive alone that ends the wait and
    // opens the dialog.
    f.driver.Advance(6);
    EXPECT_EQ(f.screens.opened.size(), 1u);
}

TEST(PromoData, ASeasonalOfferIsMetWhenReleasedInItsSeasonWithACrate) {
    PromoWorld world;
    SeasonalPromoData data;
    data.availableSeason = 4;
    data.eventMilestoneIndexTrigger = 3;
    PromoTriggerFacts facts;
    int32_t threshold = 2;
    // Reads threshold by reference, so the same facts follow later changes. With a trigger of 3, a
    // threshold of 2 fails and 3 passes in season 4, while season 5 fails even at 3.
    facts.lastEventRewardThreshold = [&] { return threshold; };
    EXPECT_FALSE(data.IsCriteriaMet(facts, 4));
    threshold = 3;
    EXPECT_TRUE(data.IsCriteriaMet(facts, 4));
    EXPECT_FALSE(data.IsCriteriaMet(facts, 5));
    // Season and threshold still match, so only the crate check can turn the result to false.
    PromoDataHooks::Get().canGiveCrate = [](const std::string&) { return false; };
    EXPECT_FALSE(data.IsCriteriaMet(facts, 4));
}

}  // namespace promo_fallback_test
