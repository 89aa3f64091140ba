/*
 * Feeds promo lists to the global and season controllers through fake providers and checks which
 * events come back and which state each offer ends in. A test builds the PromoWorld, then a
 * provider and a controller, joins the two with Initialize, fills provider.promos and calls
 * Report. Raised listens on the controller and counts its events, while saved states are read from
 * the world. Two tests go beyond reports: one steps frames to let a delayed purchase finish, and
 * the last uses both controllers at once to check that store marks and product lookups reach the
 * right one.
 */
#include "promos/PromoController.h"

#include <gtest/gtest.h>

#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "promos/PromoFakes.h"
#include "promos/PromoStoreLinks.h"
#include "promos/PromoTesting.h"

namespace promo_controller_test {

namespace {

using namespace Features::Promos;
using namespace PromoTesting;

// Counts what a controller raises.
struct Raised {
    int activated = 0, manyActivated = 0, updated = 0, manyUpdated = 0, purchased = 0, dismissed = 0;
    // Null from the start, so a null here means "no promo was reported" only when updated has gone
    // up as well.
    PromoPtr lastUpdated;
    // Shared by both list events, so it holds whichever list came last; the two counts tell which
    // event brought it.
    PromoList lastMany;
    // The handlers capture this, so a Raised has to stay at the address where it was built while
    // they are subscribed.
    std::vector<Engine::Subscription> subscriptions;

    explicit Raised(PromoController& controller) {
        subscriptions.push_back(
            controller.onPromoActivated.Subscribe([this](const PromoPtr&) { ++activated; }));
        subscriptions.push_back(controller.onPromosActivated.Subscribe([this](const PromoList& promos) {
            ++manyActivated;
            lastMany = promos;
        }));
        subscriptions.push_back(controller.onActivePromoUpdated.Subscribe([this](const PromoPtr& promo) {
            ++updated;
            lastUpdated = promo;
        }));
        subscriptions.push_back(controller.onActivePromosUpdated.Subscribe([this](const PromoList& promos) {
            ++manyUpdated;
            lastMany = promos;
        }));
        subscriptions.push_back(
            controller.onPromoPurchased.Subscribe([this](const PromoPtr&) { ++purchased; }));
        subscriptions.push_back(
            controller.onPromoDismissed.Subscribe([this](const PromoPtr&) { ++dismissed; }));
    }
};

}  // namespace

TEST(PromoController, ANewGlobalPromoIsActivatedOnce) {
    PromoWorld world;
    FakePromoProvider provider;
    GlobalPromoController controller;
    controller.Initialize(&provider);
    Raised raised(controller);
    provider.promos = {MakeGlobal(world, OfferFields().Unique(1).Type("hardCurrency"))};
    // From NEW the report has to carry the promo on to ACTIVATED, which is what keeps the second
    // report silent.
    provider.promos.front()->SetState(PromoRepoState::NEW);
    provider.Report();
    EXPECT_EQ(raised.activated, 1);
    EXPECT_EQ(provider.promos.front()->state(), PromoRepoState::ACTIVATED);
    provider.Report();
    EXPECT_EQ(raised.activated, 1);
    EXPECT_EQ(raised.updated, 0) << "the same promo, nothing to report";
    provider.promos.clear();
    provider.Report();
    // A second empty report changes nothing: updated goes from 0 to 1 on the first and must stay
    // there.
    provider.Report();
    EXPECT_EQ(raised.updated, 1) << "an emptied list reports none, once";
    EXPECT_EQ(raised.lastUpdated, nullptr);
}

TEST(PromoController, AGlobalPromoOfAnUnknownProductWaits) {
    PromoWorld world;
    FakePromoProvider provider;
    GlobalPromoController controller;
    controller.Initialize(&provider);
    Raised raised(controller);
    provider.promos = {MakeGlobal(world, OfferFields().Unique(1).Sku("pack").Type("iap"))};
    provider.Report();
    // Neither count ever goes down, so a sum of zero means both are zero.
    EXPECT_EQ(raised.activated + raised.updated, 0);
    EXPECT_EQ(controller.currentPromo(), nullptr);
    // The promo object stays the same and only the product list changes, so the first report must
    // not have used the promo up.
    world.knownProducts.push_back("pack");
    provider.Report();
    EXPECT_EQ(raised.activated, 1);
}

TEST(PromoController, NewSeasonPromosAreActivatedTogetherAndSavedOnce) {
    PromoWorld world;
    FakePromoProvider provider;
    SeasonPromoController controller;
    controller.Initialize(&provider);
    Raised raised(controller);
    provider.promos = {MakeSeason(world, OfferFields().Unique(1)),
                       MakeSeason(world, OfferFields().Unique(2))};
    provider.Report();
    EXPECT_EQ(raised.manyActivated, 1);
    EXPECT_EQ(raised.lastMany.size(), 2u);
    // Two promos changed state but were saved together; saving per promo would give 2 here.
    EXPECT_EQ(world.saves, 1);
    EXPECT_EQ(controller.ShownPromos().size(), 2u);
    // The next fetch makes new objects of the same offers, now activated.
    provider.promos = {MakeSeason(world, OfferFields().Unique(1)),
                       MakeSeason(world, OfferFields().Unique(2))};
    // The pointers differ from the last report, yet neither event may come, so a new address alone
    // does not make an offer new.
    provider.Report();
    EXPECT_EQ(raised.manyActivated, 1);
    EXPECT_EQ(raised.manyUpdated, 0);
    provider.promos.push_back(MakeSeason(world, OfferFields().Unique(3)));
    provider.Report();
    EXPECT_EQ(raised.manyActivated, 2) << "a released promo arrives DEFAULT and is activated alone";
    ASSERT_EQ(raised.lastMany.size(), 1u);
    // With no Product set, the reference name falls back to the unique id, here "3".
    EXPECT_EQ(raised.lastMany.front()->GetReferenceName(), "3");
    provider.promos.clear();
    provider.Report();
    EXPECT_EQ(raised.manyUpdated, 1);
    EXPECT_TRUE(raised.lastMany.empty());
    EXPECT_TRUE(controller.ShownPromos().empty());
}

TEST(PromoController, AContentChangeEmptiesTheShownSeasonPromos) {
    PromoWorld world;
    Engine::Event<UserDataContent, UserDataContent> changed;
    // Set before Initialize so that the controller can find it. The event is declared before the
    // controller and so is destroyed after it.
    PromoSources::Get().contentChanged = &changed;
    FakePromoProvider provider;
    SeasonPromoController controller;
    controller.Initialize(&provider);
    Raised raised(controller);
    provider.promos = {MakeSeason(world, OfferFields().Unique(1))};
    provider.Report();
    changed.Invoke(UserDataContent::TimeLimitedEvent, UserDataContent::Permanent);
    // The provider still holds its promo and no Report follows, so the content change alone
    // emptied the list.
    EXPECT_TRUE(controller.ShownPromos().empty());
    EXPECT_EQ(raised.manyUpdated, 1);
}

TEST(PromoController, PurchasesMarkKnownPromosAndReportUnknownOnes) {
    PromoWorld world;
    FakePromoProvider provider;
    SeasonPromoController controller;
    Raised raised(controller);
    EXPECT_FALSE(controller.HasPromo("spring")) << "no provider";
    EXPECT_EQ(controller.GetPromo("spring"), nullptr);
    controller.Initialize(&provider);
    provider.promos = {MakeSeason(world, OfferFields().Unique(1).Product("spring"))};
    {
        Engine::Testing::LogCapture log;
        // The id 1 is not enough once the offer has a product: lookups go by "spring".
        EXPECT_FALSE(controller.TrySetAsPurchased("1"));
        EXPECT_TRUE(
            log.Contains(Engine::LogType::Error, "#PromoController#Unable to find promo from product Id: 1"));
    }
    // No Report came before this, so the controller must look in the provider's present list and
    // not only in promos it has shown.
    EXPECT_TRUE(controller.TrySetAsPurchased("spring"));
    EXPECT_EQ(raised.purchased, 1);
    EXPECT_EQ(world.season->GetPromoRepoState("spring"), PromoRepoState::PURCHASED);
    controller.DismissPromo(nullptr);
    controller.DismissPromo(provider.promos.front());
    // Two calls but one event, as dismissing null raises nothing.
    EXPECT_EQ(raised.dismissed, 1);
    // Dismissing replaces the PURCHASED state set just before.
    EXPECT_EQ(world.season->GetPromoRepoState("spring"), PromoRepoState::DISMISSED);
}

TEST(PromoController, AnAsyncPurchaseWaitsForItsModeAndTheFetch) {
    Engine::Testing::FrameDriver driver;
    PromoWorld world;
    FakePromoProvider provider;
    GlobalPromoController controller;
    controller.Initialize(&provider);
    provider.fetched = false;
    provider.promos = {MakeGlobal(world, OfferFields().Unique(9))};
    world.mode = UserDataContent::TimeLimitedEvent;
    // Both conditions fail at this point: the mode is another one and the provider has not
    // fetched. They are then met one at a time.
    controller.TrySetAsPurchasedAsync("9", UserDataContent::Permanent);
    driver.Step(10);
    world.mode = UserDataContent::Permanent;
    driver.Step(10);
    EXPECT_EQ(world.global->GetPromoRepoState("9"), PromoRepoState::DEFAULT) << "not fetched yet";
    provider.fetched = true;
    driver.Step(2);
    EXPECT_EQ(world.global->GetPromoRepoState("9"), PromoRepoState::PURCHASED);
}

TEST(PromoController, TheStoresMarksReachTheOwningController) {
    PromoWorld world;
    FakePromoProvider globalProvider, seasonProvider;
    GlobalPromoController global;
    SeasonPromoController season;
    global.Initialize(&globalProvider);
    season.Initialize(&seasonProvider);
    // The two offers share a sku but not a product name, so "g" or "s" in a result shows which
    // controller answered.
    globalProvider.promos = {MakeGlobal(world, OfferFields().Unique(1).Product("g").Sku("shared.sku"))};
    seasonProvider.promos = {MakeSeason(world, OfferFields().Unique(2).Product("s").Sku("shared.sku"))};
    ControllerPromoPurchaseMarks marks(global, season);
    EXPECT_TRUE(marks.GetPromoContents(PromoPurchaseMarks::PromoType::Global, "g").has_value());
    EXPECT_FALSE(marks.GetPromoContents(PromoPurchaseMarks::PromoType::Global, "s").has_value());
    marks.TrySetAsPurchased(PromoPurchaseMarks::PromoType::Season, "s");
    EXPECT_EQ(world.season->GetPromoRepoState("s"), PromoRepoState::PURCHASED);
    EXPECT_EQ(world.global->GetPromoRepoState("g"), PromoRepoState::DEFAULT);

    const auto found = FindPromoForProduct(global, season, "shared.sku");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->type, PromoPurchaseMarks::PromoType::Season) << "a season promo wins";
    EXPECT_EQ(found->referenceId, "s");
    seasonProvider.promos.clear();
    // With the season promo gone, the same sku falls through to the global one.
    EXPECT_EQ(FindPromoForProduct(global, season, "shared.sku")->referenceId, "g");
    EXPECT_FALSE(FindPromoForProduct(global, season, "other"));
    seasonProvider.fetched = false;
    // One provider that has not fetched is enough for a false.
    EXPECT_FALSE(PromosFetched(global, season));
}

}  // namespace promo_controller_test
