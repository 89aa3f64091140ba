// The promotion lists, the Facebook friends liquor bonus and the leaderboard
// reward tier images.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/records/PromoConfigurationData.h"
#include "data/records/SocialConfigurationData.h"
#include "engine/testing/LogCapture.h"
#include "support/DataFixtures.h"
#include "support/LoadedReference.h"

namespace promo_configuration_test {

namespace {

using Moorfield::Services::AssetManagement::AssetReferencePromoData;
using Moorfield::Services::AssetManagement::AssetReferenceSprite;
using Testing::LoadedReference;

// Checks how promos are added, found and removed, how the friends' bonus is worked out for each
// content mode, and which sprite a placement gets. The promo fixture appends three promos to a
// loaded record in a fixed order, so positions 0 to 2 and a size of 3 are known to its tests. The
// two seasonal classes add no members, so a look-up can tell them from a plain promo only by their
// runtime class. Promos are compared by pointer, and error messages are read from a log capture
// opened before the call that should write them.
class SeasonalPromo : public PromoData {};
class LimitedSeasonalPromo final : public SeasonalPromo {};

// Returns the pointer with its concrete type, so a test can compare it directly with the result of
// a look-up by that class.
template <class T = PromoData>
std::shared_ptr<T> Promo(const std::string& referenceName, const std::string& assetName) {
    auto promo = std::make_shared<T>();
    promo->_promoReferenceName = referenceName;
    promo->name = assetName;
    return promo;
}

// Takes the base pointer: a derived promo still shares ownership and keeps its runtime class,
// which the look-ups by class depend on. The path comes from the asset name, as in
// "promos/WeekendPromo", not from the reference name.
AssetReferencePromoData Reference(std::shared_ptr<PromoData> promo) {
    return LoadedReference<AssetReferencePromoData>(promo, "promos/" + promo->name);
}

class PromoConfigurationTest : public ::testing::Test {
protected:
    void SetUp() override {
        promos = Testing::LoadDataFixture<PromoConfigurationData>("promo_configuration.json",
                                                                  "PromoConfigurationData");
        // The order of these three calls fixes the positions the tests use: weekend 0, seasonal 1,
        // limited 2. A failure here ends the set-up, and GoogleTest then skips the test body.
        ASSERT_TRUE(promos->AddPromoData(Reference(weekend)));
        ASSERT_TRUE(promos->AddPromoData(Reference(seasonal)));
        ASSERT_TRUE(promos->AddPromoData(Reference(limited)));
    }
    std::unique_ptr<PromoConfigurationData> promos;
    // Built with the fixture object, before SetUp runs. GoogleTest makes a new fixture for each
    // test, so a promo removed in one test is back in the next.
    std::shared_ptr<PromoData> weekend = Promo("weekend", "WeekendPromo");
    std::shared_ptr<SeasonalPromo> seasonal = Promo<SeasonalPromo>("season", "SeasonPromo");
    std::shared_ptr<LimitedSeasonalPromo> limited = Promo<LimitedSeasonalPromo>("limited", "LimitedPromo");
};

TEST_F(PromoConfigurationTest, DefaultsOfThePromoAssets) {
    EXPECT_EQ(promos->firstTimeBuyerPackSeason(), 2);
    EXPECT_EQ(promos->firstTimeBuyerPackCompletedGoals(), 4);
    EXPECT_FLOAT_EQ(promos->canShowPromoCheckIntervalSeconds(), 5.0f);
    // Made from an empty object, so the getters show the values used when no key is given. The
    // promo values above come from the loaded fixture instead.
    const GlobalPromoConfigurationData global =
        Testing::MakeRecord<GlobalPromoConfigurationData>(Engine::Json::object());
    EXPECT_TRUE(global.fetchPromosOnApplicationFocus());
    EXPECT_TRUE(global.fetchPromosOnTimer());
    EXPECT_EQ(global.fetchFrequencyInMinutes(), 20);
    EXPECT_TRUE(global.GetAllPromoData().empty());
}

TEST_F(PromoConfigurationTest, APromoWithAListedReferenceNameIsNotAdded) {
    Engine::Testing::LogCapture log;
    // Only the reference name is shared with a listed promo; the object and its asset name are
    // new. The name alone must cause the refusal.
    EXPECT_FALSE(promos->AddPromoData(Reference(Promo("weekend", "AnotherWeekend"))));
    EXPECT_EQ(promos->GetAllPromoData().size(), 3u);
    // With exactly one error logged, the three texts below must all stand in that one message: the
    // refused asset, the listed asset and the shared name.
    ASSERT_EQ(log.Count(Engine::LogType::Error), 1u);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "AnotherWeekend"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "WeekendPromo"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "weekend"));
}

TEST_F(PromoConfigurationTest, LookUpsByNameAndPosition) {
    // The std::string selects the look-up by name; the plain integers below select the one by
    // position.
    EXPECT_EQ(promos->GetPromoData(std::string("season")), seasonal);
    EXPECT_EQ(promos->GetPromoData(std::string("nothing")), nullptr);
    EXPECT_EQ(promos->GetPromoData(0), weekend);
    EXPECT_EQ(promos->GetPromoData(2), limited);
    Engine::Testing::LogCapture log;
    // Three promos make 2 the last valid position. Position 3 and the negative one both give null
    // and an error that carries the number asked for.
    EXPECT_EQ(promos->GetPromoData(3), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "Attempting to retrieve invalid global promo id 3"));
    EXPECT_EQ(promos->GetPromoData(-1), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "Attempting to retrieve invalid global promo id -1"));
}

TEST_F(PromoConfigurationTest, LookUpsByClassMatchTheExactClassOnly) {
    EXPECT_EQ(promos->GetPromoData<SeasonalPromo>("season"), seasonal);
    // The limited promo derives from the seasonal class: it is not a seasonal promo here.
    EXPECT_EQ(promos->GetPromoData<SeasonalPromo>("limited"), nullptr);
    EXPECT_EQ(promos->GetPromoData<LimitedSeasonalPromo>("limited"), limited);
    // The name is listed, but its promo is a SeasonalPromo, so asking for the base class finds
    // nothing. A plain dynamic cast would have accepted it.
    EXPECT_EQ(promos->GetPromoData<PromoData>("season"), nullptr);
    EXPECT_EQ(promos->GetPromoData<PromoData>("weekend"), weekend);
    // The condition accepts everything, so only the class decides: weekend stands first but is a
    // plain PromoData and is passed over.
    const auto any = promos->GetPromoData<SeasonalPromo>(
        std::function<bool(const SeasonalPromo&)>([](const SeasonalPromo&) { return true; }));
    EXPECT_EQ(any, seasonal);
}

TEST_F(PromoConfigurationTest, ContainsIsTheSameAssetRemoveIsTheSameName) {
    // Shares the listed reference name but is never added itself, which separates identity from
    // name.
    const auto lookalike = Promo("weekend", "WeekendCopy");
    EXPECT_TRUE(promos->ContainsPromo(*weekend));
    EXPECT_FALSE(promos->ContainsPromo(*lookalike));
    // Removes the weekend promo through another object of the same name. The second removal
    // returns false because no promo of that name is left.
    EXPECT_TRUE(promos->RemovePromoData(*lookalike));
    EXPECT_FALSE(promos->ContainsPromo(*weekend));
    EXPECT_FALSE(promos->RemovePromoData(*lookalike));
    EXPECT_EQ(promos->GetAllPromoData(), (std::vector<std::shared_ptr<PromoData>>{seasonal, limited}));
}

class FacebookFriendsTest : public ::testing::Test {
protected:
    void SetUp() override {
        friends = Testing::LoadDataFixture<FacebookFriendsConfigurationData>(
            "facebook_friends.json", "FacebookFriendsConfigurationData");
    }
    std::unique_ptr<FacebookFriendsConfigurationData> friends;
};

TEST_F(FacebookFriendsTest, LiquorBonusOfConnectedFriends) {
    // A friend count and the bonus expected for it.
    struct Case {
        int32_t friends;
        int32_t bonus;
    };
    // Rate 1.5, at most 10 friends: ceiling(1.5 × min(10, n)).
    for (const Case& c : {Case{3, 5}, Case{20, 15}, Case{0, 0}, Case{1, 2}, Case{10, 15}}) {
        // Three friends give 4.5, rounded up to 5. Twenty are cut to 10 before multiplying, so
        // they earn the same 15 as ten.
        SCOPED_TRACE(c.friends);
        EXPECT_EQ(friends->liquorBonus(UserDataContent::Permanent, c.friends), c.bonus);
    }
}

TEST_F(FacebookFriendsTest, EveryModeButPermanentTakesTheEventBonus) {
    for (UserDataContent mode :
         {UserDataContent::TimeLimitedEvent, UserDataContent::None, UserDataContent::Both}) {
        SCOPED_TRACE(int(mode));
        EXPECT_EQ(friends->maxFriendCount(mode), 2);
        EXPECT_FLOAT_EQ(friends->liquorConversionRate(mode), 100.0f);
        // The five friends are cut to the limit of 2 before the rate applies: 2 × 100 = 200, not
        // 500.
        EXPECT_EQ(friends->liquorBonus(mode, 5), 200);
    }
    EXPECT_EQ(friends->maxFriendCount(UserDataContent::Permanent), 10);
}

TEST_F(FacebookFriendsTest, ConnectCreditTexts) {
    EXPECT_EQ(friends->connectCreditAmount(), 5);
    EXPECT_EQ(friends->connectCreditAmountFormatted(), std::optional<std::string>("Get 5 free!"));
    // A missing title is nullopt, not an empty string.
    EXPECT_EQ(friends->connectCreditTitle(), std::nullopt);
    EXPECT_EQ(friends->liquorBonusTitle(), "Friends bonus");
    // A record without any keys has no text to put the amount in, so the formatted form is nullopt
    // as well.
    const auto plain = Testing::MakeRecord<FacebookFriendsConfigurationData>(Engine::Json::object());
    EXPECT_EQ(plain.connectCreditAmountFormatted(), std::nullopt);
}

TEST(RewardTierDisplayTest, PlacementsOutsideTheListShowTheDefaultImage) {
    auto first = std::make_shared<Engine::Sprite>();
    auto fallback = std::make_shared<Engine::Sprite>();
    // One placement sprite makes 0 the only position inside the list, so 1 and -1 test both ends.
    RewardTierDisplaySettings tiers;
    tiers.defaultPlacementSprite = LoadedReference<AssetReferenceSprite>(fallback);
    tiers.placementSprites.push_back(LoadedReference<AssetReferenceSprite>(first));
    EXPECT_EQ(tiers.GetAssetBasedOnTier(0), first);
    EXPECT_EQ(tiers.GetAssetBasedOnTier(1), fallback);
    EXPECT_EQ(tiers.GetAssetBasedOnTier(-1), fallback);
}

}  // namespace

}  // namespace promo_configuration_test
