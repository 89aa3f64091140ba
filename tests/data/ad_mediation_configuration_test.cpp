// The ad mediation's settings: the placement look-up, the errors that still
// earn the reward, the error's text form, the intervals and the shipped asset.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/records/AdMediationConfigurationData.h"
#include "engine/Files.h"
#include "engine/Json.h"

namespace ad_mediation_configuration_test {

namespace {

using Config = AdMediationConfigurationData;
using Entry = Config::RewardableAdMediationError;

// Builds the record by its type name, which is why the types are registered first. The cast gives
// null if the result is not this type, so the tests check the pointer before using it.
std::unique_ptr<Config> FromJson(const Engine::Json& json) {
    RegisterAdMediationConfigurationTypes();
    auto record = Engine::Fields::FromJson("AdMediationConfigurationData", json);
    return std::unique_ptr<Config>(dynamic_cast<Config*>(record.release()));
}

// Reads the asset from the content folder, found relative to the fixtures directory. A file that
// cannot be read gives null, which the test reports as a failed assertion instead of a crash.
std::unique_ptr<Config> Shipped() {
    const auto bytes = Engine::Files::ReadAll(std::string(MOORFIELD_FIXTURES_DIR) +
                                              "/../../content/bundles/data/Assets/AssetBundles/Data/Settings/"
                                              "AdMediationSettings.asset");
    if (!bytes)
        return nullptr;
    Engine::Json document = Engine::ParseJson(*bytes);
    // FromJson names the record type itself, so the type tag is dropped and only the fields are
    // passed on.
    document.erase("$type");
    return FromJson(document);
}

TEST(AdMediationConfiguration, PlacementOfTheFirstRowWithExactlyTheTrigger) {
    // Two rows share a trigger on purpose, so the result shows which of them wins.
    const auto config = FromJson({{"_adPlacements",
                                   {{{"_trigger", "Multiplier"}, {"_placementName", "first"}},
                                    {{"_trigger", "Multiplier"}, {"_placementName", "second"}},
                                    {{"_trigger", "LiquorAd"}, {"_placementName", "liquor"}}}}});
    ASSERT_NE(config, nullptr);
    struct Case {
        const char* trigger;
        const char* placement;
    };
    // The match is exact: a lower-case first letter or a trailing blank finds nothing. A miss
    // gives an empty string and no error, and the empty trigger is treated as a miss too.
    for (const Case& c : std::vector<Case>{{"Multiplier", "first"},
                                           {"LiquorAd", "liquor"},
                                           {"multiplier", ""},
                                           {"Multiplier ", ""},
                                           {"FloatingAd", ""},
                                           {"", ""}})
        EXPECT_EQ(config->GetAdPlacementName(c.trigger), c.placement) << c.trigger;
}

TEST(AdMediationConfiguration, AnErrorEarnsTheRewardOnlyThroughARewardedEqualEntry) {
    // Used both as a listed entry and as the error asked for, so the cases differ only in what
    // they change.
    const AdMediationError two("Ad display failed", 2);
    struct Case {
        const char* name;
        std::vector<Entry> entries;
        AdMediationError asked;
        bool rewardable;
    };
    // Equality needs the same description and the same code. In the first case the search meets
    // the equal entry marked false, has to go on, and finds the one marked true. Stopping at the
    // first equal entry would return false there.
    const std::vector<Case> cases = {
        {"an unrewarded equal entry does not end the search",
         {Entry(two, false), Entry(two, true)},
         two,
         true},
        {"only an unrewarded entry", {Entry(two, false)}, two, false},
        {"description differs in letter case",
         {Entry(two, true)},
         AdMediationError("ad display failed", 2),
         false},
        {"same description, other code", {Entry(two, true)}, AdMediationError("Ad display failed", 3), false},
        {"no entries", {}, two, false},
        {"the no-error value is never listed by accident", {Entry(two, true)}, AdMediationError(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Config::AdMediationErrors(c.entries).IsErrorMessageRewardable(c.asked), c.rewardable)
            << c.name;
}

TEST(AdMediationConfiguration, ErrorsReadBackFromTheAssetInOrder) {
    const auto config =
        FromJson({{"_adMediationErrorsToReward",
                   {{"_errors",
                     {{{"_error", {{"_description", "a"}, {"_errorCode", 5}}}, {"_isRewarded", true}},
                      {{"_error", {{"_description", "b"}, {"_errorCode", -3}}}, {"_isRewarded", false}}}}}}});
    ASSERT_NE(config, nullptr);
    const std::vector<AdMediationError> errors = config->adMediationErrorsToReward().adMediationErrors();
    // Fatal on a wrong size, because the lines below index into the vector.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], AdMediationError("a", 5));
    EXPECT_EQ(errors[1], AdMediationError("b", -3));
    // Both errors are listed, but only the first has its flag set, so being in the list is not
    // enough to earn the reward.
    EXPECT_TRUE(config->adMediationErrorsToReward().IsErrorMessageRewardable(AdMediationError("a", 5)));
    EXPECT_FALSE(config->adMediationErrorsToReward().IsErrorMessageRewardable(AdMediationError("b", -3)));
}

TEST(AdMediationConfiguration, TextForms) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // The code comes first, then a colon, a blank and the description. An error made from a
    // description alone has the code -1, and a default one has 0 with no description, which leaves
    // the trailing blank in "0: ". An entry puts its flag in front of the same text.
    const std::vector<Case> cases = {
        {AdMediationError("timed out").ToString(), "-1: timed out"},
        {AdMediationError("No fill", 204).ToString(), "204: No fill"},
        {AdMediationError().ToString(), "0: "},
        {Entry(AdMediationError("x", 2), true).ToString(), "[isRewarded:True] 2: x"},
        {Entry(AdMediationError("x", 2), false).ToString(), "[isRewarded:False] 2: x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, c.expected);
    EXPECT_EQ(AdMediationError("timed out").errorCode(), -1);
    EXPECT_TRUE(AdMediationError().IsNone());
    // An empty description alone does not make an error count as none; with the code -1 it is
    // still an error.
    EXPECT_FALSE(AdMediationError("", -1).IsNone());
}

TEST(AdMediationConfiguration, LiquorIntervalOfTheEventOnlyInTheEvent) {
    const auto config = FromJson({{"_liquorVideoAdInterval", {{"_hours", 4}}}});
    ASSERT_NE(config, nullptr);
    // The asset gives hours and the result is in seconds, so 4 hours are expected as 14400.
    const double permanent = 4 * 3600.0;
    // NaN compares false with every number, so a check that only turns away values below zero
    // would let it through.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        UserDataContent mode;
        std::optional<double> eventInterval;
        double expected;
    };
    // The event's interval counts only in the event mode and only if it is present and usable.
    // There 600 gives 600, while a missing, NaN or negative value falls back to 14400. In the
    // other two modes 600 is ignored.
    for (const Case& c : std::vector<Case>{{UserDataContent::Permanent, 600.0, permanent},
                                           {UserDataContent::TimeLimitedEvent, 600.0, 600.0},
                                           {UserDataContent::TimeLimitedEvent, std::nullopt, permanent},
                                           {UserDataContent::TimeLimitedEvent, nan, permanent},
                                           {UserDataContent::TimeLimitedEvent, -5.0, permanent},
                                           {UserDataContent::None, 600.0, permanent}})
        EXPECT_DOUBLE_EQ(config->liquorVideoAdInterval(c.mode, c.eventInterval), c.expected);
}

TEST(AdMediationConfiguration, UserIdIsTheStoreUidUnlessADelegateAnswers) {
    Config config;
    EXPECT_EQ(config.uniqueUserId("store-uid"), "store-uid");
    // Once set, the delegate's answer replaces the store uid passed in, which is then not part of
    // the result.
    config.SetUserIdentifierDelegate([] { return std::string("from-delegate"); });
    EXPECT_EQ(config.uniqueUserId("store-uid"), "from-delegate");
}

TEST(AdMediationConfiguration, DefaultsOfANewAsset) {
    // An empty object sets no field, so what is read below are the defaults that an asset gets for
    // fields it leaves out.
    const auto config = FromJson(Engine::Json::object());
    ASSERT_NE(config, nullptr);
    EXPECT_DOUBLE_EQ(config->maximumAdLoadDelayTimeSeconds(), 60.0);
    EXPECT_FLOAT_EQ(config->failsafeTimeoutMaximumSeconds(), 10.0f);
    EXPECT_DOUBLE_EQ(config->liquorVideoAdReward(), 20.0);
    EXPECT_EQ(config->liquorVideoAdUnlockSeason(), 3);
    EXPECT_TRUE(config->canLiquorVideoCrewAppear());
    EXPECT_TRUE(config->adPlacements().empty());
    // With no placements at all the look-up still answers with an empty string.
    EXPECT_EQ(config->GetAdPlacementName("Multiplier"), "");
}

TEST(AdMediationConfiguration, TheShippedAssetHasEveryFeaturesPlacementAndTheBonusTimes) {
    const auto config = Shipped();
    ASSERT_NE(config, nullptr);
    // An unknown trigger gives an empty name, so a row missing from the asset fails here, and the
    // message shows which trigger it was.
    for (const char* trigger :
         {"Multiplier", "LiquorAd", "WelcomeBack_Multiplier", "FloatingAd", "FreeTrunkInterstitialAds"})
        EXPECT_FALSE(config->GetAdPlacementName(trigger).empty()) << trigger;
    EXPECT_EQ(config->GetAdPlacementName("LiquorAd"), "Kx_Liquor_Ad");
    // The spans are compared in seconds: 14400 for the increment, 43200 for the maximum and 3600
    // for the display offset.
    EXPECT_DOUBLE_EQ(config->bonusIncrement().TotalSeconds(), 4 * 3600.0);
    EXPECT_DOUBLE_EQ(config->maxBonusTime().TotalSeconds(), 12 * 3600.0);
    EXPECT_DOUBLE_EQ(config->maxBonusDisplayOffset().TotalSeconds(), 3600.0);
    // With the permanent mode and no event interval, this reads the asset's own value.
    EXPECT_DOUBLE_EQ(config->liquorVideoAdInterval(UserDataContent::Permanent, std::nullopt), 4 * 3600.0);
    EXPECT_DOUBLE_EQ(config->liquorVideoAdReward(), 20.0);
    EXPECT_FALSE(config->maxRewardedAdUnit().empty());
    EXPECT_FALSE(config->maxInterstitialAdUnit().empty());
    EXPECT_FALSE(config->MaxAppKey().empty());
    // Only asks for at least one listed error; which errors are listed is left to the asset.
    EXPECT_TRUE(config->adMediationErrorsToReward().begin() != config->adMediationErrorsToReward().end());
}

}  // namespace

}  // namespace ad_mediation_configuration_test
