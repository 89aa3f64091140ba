/*
 * Checks which group names an A/B test setting accepts and how its name and group are read out of
 * a remote JSON setting.
 */
#include "assets/AbTestSettings.h"

#include <gtest/gtest.h>

namespace {

using Services::RemoteConfig::AbTestSettings;

TEST(AbTestSettingsTest, OnlyControlAndCapitalVariantsAreValidGroups) {
    for (const char* valid : {"Control", "Variant A", "Variant BC", "Variant\tZ"})
        EXPECT_TRUE(AbTestSettings("t", valid).IsValidGroup()) << valid;
    // The whole text has to match: two spaces fail where one space or a tab passes, and a valid
    // first line does not excuse a trailing newline or a second line.
    for (const char* invalid : {"control", "Variant a", "VariantA", "Variant A1", "", "Variant  A",
                                " Control", "Control\n", "Variant A\nControl"})
        EXPECT_FALSE(AbTestSettings("t", invalid).IsValidGroup()) << invalid;
}

TEST(AbTestSettingsTest, ReadsBothMemberNamesFromTheSetting) {
    auto a = AbTestSettings::FromSetting(
        Engine::Json::parse(R"({"x":1,"abTestSettings":{"testName":"shop","testGroup":"Control"}})"));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->TestName(), "shop");
    EXPECT_EQ(a->TestGroup(), "Control");
    // The underscored member names must give the same result as the plain ones.
    auto b = AbTestSettings::FromSetting(
        Engine::Json::parse(R"({"abTestSettings":{"_testName":"ads","_testGroup":"Variant B"}})"));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->TestName(), "ads");
    EXPECT_TRUE(b->IsValidGroup());
    EXPECT_FALSE(AbTestSettings::FromSetting(Engine::Json::parse(R"({"x":1})")));
    // A member of the wrong type counts as absent.
    EXPECT_FALSE(AbTestSettings::FromSetting(Engine::Json::parse(R"({"abTestSettings":"no"})")));
}

}  // namespace
