/*
 * Checks single promo objects with no service or frame loop: how name, price, state, dates,
 * triggers and art paths follow from the record and its surroundings. A PromoWorld is made first
 * in each test, since it supplies the clock, the store flag and the status repositories that
 * promos consult later. Tests then build a promo, change its state or move world.now, and read the
 * promo again. The last two start from a JSON reply instead, so parsing and the campaign's saved
 * statuses take part as well.
 */
#include "promos/Promo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Json.h"
#include "promos/PromoGenerator.h"
#include "promos/PromoTesting.h"

namespace promo_model_test {

namespace {

using namespace Features::Promos;
using namespace PromoTesting;

// The existing names are fixed: Brewery and Mill as businesses, Sell Ale as a goal. A test
// therefore varies just what is built and which reward threshold was last reached, and a trigger
// naming anything else refers to something absent.
PromoTriggerFacts Facts(std::vector<std::string> built, int32_t threshold) {
    PromoTriggerFacts facts;
    facts.businessExists = [](const std::string& name) { return name == "Brewery" || name == "Mill"; };
    facts.isBusinessBuilt = [built](const std::string& name) {
        return std::find(built.begin(), built.end(), name) != built.end();
    };
    facts.goalTargetExists = [](const std::string& name) { return name == "Sell Ale"; };
    facts.goalWasActivated = [](const std::string&) { return false; };
    facts.lastEventRewardThreshold = [threshold] { return threshold; };
    return facts;
}

}  // namespace

TEST(PromoModel, TheReferenceNameIsTheProductIdOrElseTheUniqueId) {
    PromoWorld world;
    const auto byUnique = MakeGlobal(world, OfferFields().Unique(1234));
    EXPECT_EQ(byUnique->GetReferenceName(), "1234");
    EXPECT_TRUE(byUnique->ComparePromoByProductId("1234"));
    const auto byProduct = MakeGlobal(world, OfferFields().Unique(1234).Product("spring"));
    EXPECT_EQ(byProduct->GetReferenceName(), "spring");
    EXPECT_TRUE(byProduct->ComparePromoByProductId("spring"));
    EXPECT_FALSE(byProduct->ComparePromoByProductId("1234"));
    // Equal by reference name and kind only.
    EXPECT_TRUE(MakeGlobal(world, OfferFields().Unique(1234))->Equals(byUnique.get()));
    EXPECT_FALSE(MakeSeason(world, OfferFields().Unique(1234))->Equals(byUnique.get()));
    EXPECT_FALSE(byUnique->Equals(nullptr));
}

TEST(PromoModel, PricesDecideFreeAndPurchasable) {
    PromoWorld world;
    struct Case {
        const char* name;
        OfferFields offer;
        bool free;
        bool purchasable;
    };
    const double lowest = -std::numeric_limits<double>::max();
    // Free needs hardCurrency and a cost under 1: 0.99 is free, 1 is not, and a cost of 0 does not
    // make an iap or gems offer free. In the game's currencies a negative, NaN or infinite cost
    // leaves a promo unpurchasable, and so does an empty item list.
    const std::vector<Case> cases = {
        {"premium currency at 0.99", OfferFields().Type("hardCurrency").Cost(0.99), true, true},
        {"premium currency at 1", OfferFields().Type("hardCurrency").Cost(1), false, true},
        {"an app-store offer", OfferFields().Sku("sku").Type("iap").Cost(0), false, true},
        {"an unknown purchase type", OfferFields().Type("gems").Cost(0), false, true},
        {"premium currency without a cost", OfferFields().Type("hardCurrency").Cost(lowest), false, false},
        {"cash at a negative cost", OfferFields().Type("cash").Cost(-5), false, false},
        {"liquor at NaN", OfferFields().Type("softCurrency").Cost(std::nan("")), false, false},
        {"liquor at infinity", OfferFields().Type("softCurrency").Cost(INFINITY), false, false},
        {"no items", OfferFields().Type("hardCurrency").Cost(5).Items(std::vector<ItemResponseData>{}), false,
         false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto promo = MakeGlobal(world, test.offer);
        EXPECT_EQ(promo->IsFreePromo(), test.free);
        EXPECT_EQ(promo->CanPromoBePurchased(), test.purchasable);
        EXPECT_EQ(promo->IsActive(), test.purchasable) << "only a purchasable promo is offered";
    }
}

TEST(PromoModel, AnAppStoreOfferWaitsForTheStoreUnlessBought) {
    PromoWorld world;
    world.storeInitialized = false;
    const auto store = MakeGlobal(world, OfferFields().Unique(5).Sku("sku").Type("iap"));
    EXPECT_FALSE(store->CanPromoBePurchased());
    EXPECT_TRUE(MakeGlobal(world, OfferFields().Unique(6).Type("hardCurrency"))->CanPromoBePurchased());
    // PURCHASED lifts the wait for the store, so CanPromoBePurchased turns true while the store is
    // still down. IsActive looks at the state too and stays false.
    store->SetState(PromoRepoState::PURCHASED);
    EXPECT_TRUE(store->CanPromoBePurchased());
    EXPECT_FALSE(store->IsActive()) << "a bought promo is never active";
}

TEST(PromoModel, AFreshPromoBecomesNewOnItsFirstActiveCheck) {
    PromoWorld world;
    const auto promo = MakeGlobal(world, {});
    EXPECT_EQ(promo->state(), PromoRepoState::DEFAULT);
    // IsActive writes as well as reads: the first true answer moves DEFAULT to NEW and stamps the
    // generated date. The state has to be read before this call to see DEFAULT.
    EXPECT_TRUE(promo->IsActive());
    EXPECT_EQ(promo->state(), PromoRepoState::NEW);
    EXPECT_EQ(promo->generatedDate(), world.now);
    world.AdvanceSeconds(60);
    promo->SetState(PromoRepoState::ACTIVATED);
    EXPECT_EQ(promo->activatedDate(), world.now);
    promo->SetState(PromoRepoState::DISMISSED);
    EXPECT_TRUE(promo->IsActive()) << "dismissed stays on offer";
    EXPECT_EQ(promo->state(), PromoRepoState::DISMISSED);
}

TEST(PromoModel, AGlobalPromoExpiresByItsEndDateOnceActivated) {
    PromoWorld world;
    const auto promo = MakeGlobal(world, {}, kStart.AddHours(1));
    EXPECT_EQ(promo->GetTimeRemaining().TotalSeconds(), 3600);
    // Two hours have passed and the end was one hour after the start, so the raw difference is
    // -3600 seconds; the remaining time stops at 0.
    world.AdvanceSeconds(7200);
    EXPECT_EQ(promo->GetTimeRemaining().TotalSeconds(), 0);
    promo->SetState(PromoRepoState::NEW);
    EXPECT_FALSE(promo->IsExpired()) << "NEW never expires";
    promo->SetState(PromoRepoState::ACTIVATED);
    EXPECT_TRUE(promo->IsExpired());
    EXPECT_FALSE(promo->IsActive());
}

TEST(PromoModel, ASeasonPromoRunsForItsDurationFromActivation) {
    PromoWorld world;
    const auto promo = MakeSeason(world, {}, 600);
    // Zero time left does not imply expiry: without an activation there is no period to run out.
    EXPECT_EQ(promo->GetTimeRemaining().Ticks(), 0) << "never activated";
    EXPECT_FALSE(promo->IsExpired());
    promo->SetState(PromoRepoState::ACTIVATED);
    world.AdvanceSeconds(100);
    EXPECT_EQ(promo->GetTimeRemaining().TotalSeconds(), 500);
    world.AdvanceSeconds(501);
    EXPECT_TRUE(promo->IsExpired());

    // With a duration of 0 the promo is still live at the instant of activation and expired a
    // millisecond later, so expiry needs the elapsed time to exceed the duration, not equal it.
    const auto instant = MakeSeason(world, OfferFields().Unique(2), 0);
    instant->SetState(PromoRepoState::ACTIVATED);
    EXPECT_FALSE(instant->IsExpired());
    world.AdvanceSeconds(0.001);
    EXPECT_TRUE(instant->IsExpired());
}

TEST(PromoModel, AnActivationAtTheEndOfTheCalendarDoesNotOverflow) {
    PromoWorld world;
    // The largest int32_t is about 68 years in seconds. Added to an activation one day before
    // DateTime's maximum, the end would lie outside the calendar, where a plain addition cannot
    // represent it.
    const auto promo = MakeSeason(world, {}, std::numeric_limits<int32_t>::max());
    world.now = Engine::DateTime::MaxValue().AddDays(-1);
    promo->SetState(PromoRepoState::ACTIVATED);
    EXPECT_FALSE(promo->IsExpired());
    EXPECT_GT(promo->GetTimeRemaining().Ticks(), 0);
}

TEST(PromoModel, OneMetTriggerIsEnough) {
    PromoWorld world;
    // Triggers are alternatives: a built Brewery suffices at threshold 2, and threshold 5 suffices
    // with nothing built. At 4 with nothing built neither holds.
    const auto promo = MakeSeason(world, {}, 60, {{"Build Business", "Brewery"}, {"Milestone Index", "5"}});
    EXPECT_TRUE(promo->IsTriggerCriteriaMet(Facts({"Brewery"}, 2)));
    EXPECT_FALSE(promo->IsTriggerCriteriaMet(Facts({}, 4)));
    EXPECT_TRUE(promo->IsTriggerCriteriaMet(Facts({}, 5)));
    EXPECT_FALSE(MakeSeason(world, OfferFields().Unique(2))->IsTriggerCriteriaMet(Facts({"Brewery"}, 99)))
        << "no triggers: never met";
    // The text "5x" is not read as 5, and an unknown type does not fall back to comparing names,
    // so even a threshold of 99 and a built Brewery meet neither trigger.
    const auto odd =
        MakeSeason(world, OfferFields().Unique(3), 60, {{"Milestone Index", "5x"}, {"Unknown", "Brewery"}});
    EXPECT_FALSE(odd->IsTriggerCriteriaMet(Facts({"Brewery"}, 99)));
    EXPECT_FALSE(odd->MatchesMilestoneTrigger(5));
    EXPECT_TRUE(promo->MatchesBusinessTrigger("Brewery"));
    EXPECT_FALSE(promo->MatchesBusinessTrigger("Mill"));
    const auto goal = MakeSeason(world, OfferFields().Unique(4), 60,
                                 {{"Goal Reached", "Sell Ale"}, {"Goal Reached", "Gone"}});
    EXPECT_TRUE(goal->MatchesGoalTrigger("Sell Ale", Facts({}, 0)));
    EXPECT_FALSE(goal->MatchesGoalTrigger("Gone", Facts({}, 0))) << "a goal the season does not have";
}

TEST(PromoModel, TheTemplateFallsBackToTheSeasonalDialog) {
    PromoWorld world;
    PromoSources::Get().dialogExists = [](const std::string& name) { return name == "SpringDialog"; };
    auto record = std::make_shared<GlobalPromoResponse>();
    record->promoTemplate = "SpringDialog";
    EXPECT_EQ(GlobalPromo(record, world.global).PromoTemplate(), "SpringDialog");
    record->promoTemplate = "Missing";
    EXPECT_EQ(GlobalPromo(record, world.global).PromoTemplate(), "SeasonalPromoDialog");
}

TEST(PromoModel, HeroArtOfACostumeComesFromTheCostumeBundle) {
    PromoWorld world;
    PromoSources::Get().heroImageFolderPath = [] { return "Assets/Art/Heroes"; };
    auto record = std::make_shared<GlobalPromoResponse>();
    // The first segment, Costume, selects the costume bundle. The file name uses the last segment,
    // Captain, whereas HeroCostumeName drops just the first and keeps Hero/Captain.
    record->heroImage = "Costume/Hero/Captain";
    GlobalPromo costume(record, world.global);
    // Set to true beforehand so that the later check proves HeroImagePath clears it for a costume;
    // reading the path has this side effect.
    costume.ShouldFlipHeroImage = true;
    const auto path = costume.HeroImagePath();
    ASSERT_TRUE(path);
    EXPECT_EQ(path->bundle, "costumes");
    EXPECT_EQ(path->path, "Assets/AssetBundles/Data/Costumes/Captain.png");
    EXPECT_FALSE(costume.ShouldFlipHeroImage);
    EXPECT_EQ(costume.HeroCostumeName(), "Hero/Captain");
    record->heroImage = "Hero/Barmaid";
    const auto plain = GlobalPromo(record, world.global).HeroImagePath();
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->bundle, "art");
    EXPECT_EQ(plain->path, "Assets/Art/Heroes/Barmaid.png");
}

TEST(PromoModel, ANewCampaignForgetsTheGlobalStatusesAndTheSameOneKeepsThem) {
    PromoWorld world;
    Engine::Json reply = Engine::Json::object();
    reply["main"] = PromoObject(42);
    // The key must be present even in the permanent game, because the parser takes a reply without
    // it as no promos.
    reply["event"] = nullptr;
    auto first = PromoGenerator::GenerateGlobalPromo(reply, UserDataContent::Permanent);
    ASSERT_TRUE(first);
    first->SetState(PromoRepoState::PURCHASED);
    auto again = PromoGenerator::GenerateGlobalPromo(reply, UserDataContent::Permanent);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->state(), PromoRepoState::PURCHASED) << "same campaign";
    // The promo id stays 42, so the end date must be part of what identifies a campaign. If the
    // change went unnoticed, the saved PURCHASED would carry over to the moved promo.
    reply["main"]["dateEnd"] = "20/03/2026 00:00:01";
    auto moved = PromoGenerator::GenerateGlobalPromo(reply, UserDataContent::Permanent);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->state(), PromoRepoState::DEFAULT) << "the end moved by a second: a new campaign";
    EXPECT_EQ(world.campaign->promoId(), 42);
}

TEST(PromoModel, AGameCurrencyPromoWithoutACostIsNeverOffered) {
    PromoWorld world;
    Engine::Json promo = PromoObject(9, "hardCurrency");
    // A missing cost does not reject the reply: a promo is still generated, and its unpayable cost
    // keeps it off offer and out of NEW.
    promo.erase("purchaseCost");
    Engine::Json reply = Engine::Json::object();
    reply["main"] = promo;
    reply["event"] = nullptr;
    const auto made = PromoGenerator::GenerateGlobalPromo(reply, UserDataContent::Permanent);
    ASSERT_TRUE(made);
    EXPECT_FALSE(made->HasPayableCost());
    EXPECT_FALSE(made->IsActive());
    EXPECT_EQ(made->state(), PromoRepoState::DEFAULT);
}

}  // namespace promo_model_test
