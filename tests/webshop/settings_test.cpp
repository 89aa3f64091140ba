// The web shop's configuration: the remote setting "ExternalPurchaseSetting"
// (defaults, underscore names, the bonus table and its repeated features), the
// two data assets and their per-environment values, the bonus calculators and
// the format checks of the bonus text.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/FakeRemoteConfigService.h"
#include "webshop/BonusCurrencyCalculators.h"
#include "webshop/ExternalPaymentFirebaseSetting.h"
#include "webshop/records/StringExtensions.h"
#include "webshop/records/XsollaAssets.h"

namespace settings_test {

namespace {

using namespace Moorfield::Services::ExternalPayment;
using Extensions::StringExtensions;
using Feature = ExternalPaymentAvailableFeature;

// Feeds JSON to the setting and asset readers and checks what comes back through their members,
// then tests the calculators and format checks as plain functions. The setting's FromJson returns
// null when it refuses its input, which is why tests assert the pointer before using it. The tests
// have no fixture and share no state, so they can run in any order.
TEST(WebShopSettingsTest, ARemoteObjectWithOnlyIsEnabledKeepsEveryDefault) {
    const auto setting = ExternalPaymentFirebaseSetting::FromJson(R"({"isEnabled": true})");
    ASSERT_TRUE(setting);
    EXPECT_TRUE(setting->IsEnabled());
    EXPECT_FALSE(setting->DisableXsollaIntegration());
    EXPECT_TRUE(setting->IsExternalPurchaseEnabled());
    EXPECT_TRUE(setting->IsFreeRewardsEnabled());
    EXPECT_EQ(setting->BonusCurrencyAmountFormat(), "+{0}");
    EXPECT_EQ(setting->ExternalContentLinkReconnectionAttempts(), 3);
    EXPECT_EQ(setting->ExternalContentLinkMillisecondsRetryDelay(), 2000);
    // The table is keyed by feature and the list keeps the entries in their given order. Both
    // describe the same configuration, and the last check reads the list because a map would not
    // show that order.
    const auto& table = setting->BonusCurrencies();
    ASSERT_EQ(table.size(), 4u);
    // A default entry exists for each of the four features but carries no currency and an amount
    // of 0, so it grants nothing until the remote setting fills it.
    for (const auto& [feature, entry] : table) {
        EXPECT_EQ(entry.first, UserDataCurrency::None) << ToString(feature);
        EXPECT_EQ(entry.second, 0);
    }
    EXPECT_EQ(setting->BonusCurrencyList().front().Feature(), Feature::Promo) << "the default list's order";
}

// A list in the JSON is not merged with the defaults: one entry leaves a table of one, not four.
TEST(WebShopSettingsTest, ThePresentListReplacesTheDefaultsAndARepeatedFeatureEmptiesIt) {
    const auto one = ExternalPaymentFirebaseSetting::FromJson(
        R"({"isEnabled": true, "bonusCurrencies": [{"feature": 2, "currency": 1, "amount": 10}]})");
    ASSERT_TRUE(one);
    ASSERT_EQ(one->BonusCurrencies().size(), 1u);
    EXPECT_EQ(one->BonusCurrencies().at(Feature::Promo), std::make_pair(UserDataCurrency::ZoltCoins, 10.0));

    // Feature 1 occurs twice, once under its underscore name. That empties the whole table,
    // including feature 2, which occurs once, so one repeated entry switches off all remote
    // bonuses.
    const auto twice = ExternalPaymentFirebaseSetting::FromJson(
        R"({"bonusCurrencies": [{"feature": 1, "currency": 1, "amount": 1}, {"_feature": 1, "currency": 3, "amount": 2},
                                {"feature": 2, "currency": 1, "amount": 3}]})");
    ASSERT_TRUE(twice);
    EXPECT_TRUE(twice->BonusCurrencies().empty());

    // An entry without members is accepted and equals a default-constructed one, unlike a null
    // entry, which makes the reader refuse the setting.
    const auto empty = ExternalPaymentFirebaseSetting::FromJson(R"({"bonusCurrencies": [{}]})");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->BonusCurrencyList().at(0), BonusCurrencyFirebaseSetting());
}

TEST(WebShopSettingsTest, UnderscoreNamesReadLikeThePlainOnesAndWrongKindsRefuseTheSetting) {
    const auto setting = ExternalPaymentFirebaseSetting::FromJson(
        R"({"_bonusCurrencyAmountFormat": "x{0}", "_disableXsollaIntegration": true, "isFreeRewardsEnabled": false})");
    ASSERT_TRUE(setting);
    EXPECT_EQ(setting->BonusCurrencyAmountFormat(), "x{0}");
    EXPECT_TRUE(setting->DisableXsollaIntegration());
    EXPECT_FALSE(setting->IsFreeRewardsEnabled());
    // One value of the wrong kind refuses the entire setting instead of falling back to a default:
    // text for a flag, a fraction for a feature, an object for the list, an array at the top, and
    // null as an entry.
    for (const char* bad :
         {R"({"isExternalPurchaseEnabled": "yes"})", R"({"bonusCurrencies": [{"feature": 1.5}]})",
          R"({"bonusCurrencies": {"feature": 1}})", R"([1])", R"({"bonusCurrencies": [null]})"})
        EXPECT_FALSE(ExternalPaymentFirebaseSetting::FromJson(bad)) << bad;
}

TEST(WebShopSettingsTest, TheSettingIsFoundUnderItsRemoteKey) {
    Testing::FakeRemoteConfigService remote;
    // With nothing stored under the key the lookup gives null, so callers have to handle a missing
    // setting.
    EXPECT_FALSE(ExternalPaymentFirebaseSetting::Find(remote));
    remote.settings["ExternalPurchaseSetting"] =
        Engine::ParseJson(R"({"isEnabled": true, "isFreeRewardsEnabled": false})");
    const auto setting = ExternalPaymentFirebaseSetting::Find(remote);
    ASSERT_TRUE(setting);
    EXPECT_TRUE(setting->IsEnabled());
    EXPECT_FALSE(setting->IsFreeRewardsEnabled());
}

TEST(WebShopSettingsTest, BonusEntriesCompareByFeatureCurrencyAndAmount) {
    const BonusCurrencyFirebaseSetting a(Feature::Promo, UserDataCurrency::Cash, 1.0);
    EXPECT_EQ(a, BonusCurrencyFirebaseSetting(Feature::Promo, UserDataCurrency::Cash, 1.0));
    // Amounts are compared exactly, without a tolerance: 1.0 and 1.0001 are different entries.
    EXPECT_FALSE(a == BonusCurrencyFirebaseSetting(Feature::Promo, UserDataCurrency::Cash, 1.0001));
    EXPECT_FALSE(a == BonusCurrencyFirebaseSetting(Feature::SeasonPass, UserDataCurrency::Cash, 1.0));
    // Equal entries must have equal hash codes, or hashed containers would miss them. Nothing is
    // required of the codes of different entries.
    EXPECT_EQ(a.GetHashCode(),
              BonusCurrencyFirebaseSetting(Feature::Promo, UserDataCurrency::Cash, 1.0).GetHashCode());
}

TEST(WebShopSettingsTest, TheAssetsReadFromJsonWithTheirDefaults) {
    // One member is given and the others keep their defaults, so a partial asset remains usable.
    const auto core =
        XsollaCoreConfiguration::FromJson(Engine::ParseJson(R"({"ExternalButtonStoreName": "WEB"})"));
    EXPECT_EQ(core->ExternalButtonStoreName, "WEB");
    EXPECT_EQ(core->XsollaFreeRewardAttributeName, "login_promo");
    EXPECT_EQ(core->ExternalButtonBonusFormat, "+ {0}");
    EXPECT_EQ(core->PayStationBackButtonLabel, "BACK TO THE GAME");

    const auto credentials = XsollaCredentials::FromJson(Engine::ParseJson(
        R"({"ProjectID": {"_dev": "d", "_stage": "s", "_prod": "moorfield"}, "LogLevel": {"_prod": 2},
            "StoreURL": {"_prod": "https://shop.example/store"}})"));
    // Without an argument Get() takes the `_prod` value here. With a name, "dev" and "STAGE" are
    // both found, so all-lower and all-upper spellings work.
    EXPECT_EQ(credentials->ProjectID.Get(), "moorfield");
    EXPECT_EQ(credentials->ProjectID.Get("STAGE"), "s");
    EXPECT_EQ(credentials->ProjectID.Get("dev"), "d");
    EXPECT_EQ(credentials->LogLevel.Get(), XsollaLogLevel::Error);
    EXPECT_EQ(credentials->StoreURL.Get("prod"), "https://shop.example/store");
    // The asset has no LoginID, and reading it gives an empty string instead of an exception. An
    // unknown environment name does throw, as the next step shows.
    EXPECT_EQ(credentials->LoginID.Get(), "");
    // Written as try and catch because the message is checked too. ADD_FAILURE covers the case
    // where nothing is thrown.
    try {
        credentials->ProjectID.Get("Stage");
        ADD_FAILURE() << "a mixed-case name was taken";
    } catch (const EnvironmentNotFound& e) {
        EXPECT_STREQ(e.what(), "The environment Stage doesn't exist.");
    }
}

TEST(WebShopSettingsTest, TheCalculators) {
    const SeasonPassBonusCurrencyCalculator seasonPass;
    const PromoBonusCurrencyCalculator promo;
    const FtbBonusCurrencyCalculator ftb;
    const StoreHcBonusCurrencyCalculator card;
    // The price is brought to a whole number before the multiplication, not the product
    // afterwards: 100 x 9.99 would be 999, but 100 x 10 gives the expected 1000. Here 10 x 5 gives
    // 50.
    EXPECT_EQ(seasonPass.Calculate(10, 4.99, nullptr), 50);
    EXPECT_EQ(promo.Calculate(10, 0.99, nullptr), 10);
    EXPECT_EQ(promo.Calculate(100, 9.99, nullptr), 1000);
    EXPECT_EQ(ftb.Calculate(10, 5.0, nullptr), 50) << "a whole price stays";
    EXPECT_EQ(ftb.Calculate(10, 0, nullptr), 0);
    const StoreHcBonusCurrencyCalculatorExtraArgs fiveHundred(500), ninetyNine(99);
    // For the card the amount is a share of the currency on it, passed in the extra arguments, and
    // the price of 0 plays no part: 0.2 x 500 = 100. The calculator does not round, so 0.15 x 99
    // stays 14.85.
    EXPECT_DOUBLE_EQ(card.Calculate(0.2, 0, &fiveHundred), 100);
    EXPECT_DOUBLE_EQ(card.Calculate(0.15, 0, &ninetyNine), 14.85);
    const IBonusCurrencyCalculatorExtraArgs other;
    // Missing arguments and arguments of another type both throw, so a caller using this
    // calculator has to pass the matching type.
    EXPECT_THROW(card.Calculate(1, 0, nullptr), std::invalid_argument);
    EXPECT_THROW(card.Calculate(1, 0, &other), std::invalid_argument);
    std::set<Feature> features;
    // Collects the features into a set so that the order of the calculator list does not matter. A
    // new feature with a calculator has to be added to the expected set.
    for (const auto& calculator : AllBonusCurrencyCalculators())
        features.insert(calculator->Feature());
    EXPECT_EQ(features, (std::set<Feature>{Feature::SeasonPass, Feature::Promo, Feature::StoreHardCurrency,
                                           Feature::FirstTimeBuyer}));
}

// Placeholders that touch count as one run, so `{0}{1}` gives 1 while `{0} and {1}` gives 2.
// Braces without digits or without a closing brace count as nothing, and a doubled opening brace
// does not hide the placeholder after it.
TEST(WebShopSettingsTest, FormatChecksCountRunsOfPlaceholders) {
    EXPECT_EQ(StringExtensions::FormatReplacementCount("+{0}"), 1u);
    EXPECT_EQ(StringExtensions::FormatReplacementCount("{0} and {1}"), 2u);
    EXPECT_EQ(StringExtensions::FormatReplacementCount("{0}{1}"), 1u);
    EXPECT_EQ(StringExtensions::FormatReplacementCount("none"), 0u);
    EXPECT_EQ(StringExtensions::FormatReplacementCount("{{0}"), 1u);
    EXPECT_EQ(StringExtensions::FormatReplacementCount("{x} {} {12"), 0u);
    EXPECT_FALSE(StringExtensions::IsValidFormat("BONUS"));
    // The line break checks that text before the placeholder may span several lines.
    EXPECT_TRUE(StringExtensions::IsValidFormat("line\n+ {0}"));
    // A matcher that recurses or backtracks for each character could exhaust the stack or take
    // very long on this input.
    EXPECT_EQ(StringExtensions::FormatReplacementCount(std::string(300000, '{')), 0u)
        << "a long text is no trouble";
}

}  // namespace

}  // namespace settings_test
