/*
 * Turns challenge setting values into text and that text into integers, reals, booleans and enum
 * members, and pins the exact result for each input in the tables. Text::Of takes a JSON value,
 * while the other converters are driven directly with literal strings. Text that a converter
 * cannot read gives nullopt, so a caller has to check before use; Text::Of throws
 * ChallengeParseError for a string over its size limit.
 */
#include "seasonpass/records/ChallengeValueText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "seasonpass/records/ChallengeEnums.h"

namespace challenge_value_text_test {

namespace {

using namespace Moorfield::SeasonPass::Scripts::Challenges;
namespace Text = ChallengeValueText;

TEST(ChallengeValueText, ValuesReadThroughTheirText) {
    // The unsigned maximum does not fit an int64_t, so Of must print it from its unsigned form. A
    // JSON null has no text, and neither has a null pointer.
    const std::vector<std::pair<Engine::Json, std::optional<std::string>>> cases = {
        {"abc", "abc"},
        {42, "42"},
        {-7, "-7"},
        {18446744073709551615ULL, "18446744073709551615"},
        {0.5, "0.5"},
        {true, "True"},
        {false, "False"},
        {Engine::Json::array({1, "a"}), "[1,\"a\"]"},
        {nullptr, std::nullopt},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(Text::Of(&value), text) << Engine::WriteJson(value);
    EXPECT_EQ(Text::Of(nullptr), std::nullopt);
    // One byte over the limit is the shortest string that must be refused.
    const Engine::Json huge = std::string(Text::kMaxTextBytes + 1, 'a');
    EXPECT_THROW(Text::Of(&huge), ChallengeParseError);
}

TEST(ChallengeValueText, IntegersAreDigitsWithinTheirRange) {
    // Outer spaces, one sign and leading zeros are accepted. A value one past either end of
    // int64_t gives nullopt instead of wrapping, and "1.0" is refused although it is whole.
    const std::vector<std::pair<const char*, std::optional<int64_t>>> cases = {
        {"12", 12},
        {"  -12 ", -12},
        {"+3", 3},
        {"007", 7},
        {"9223372036854775807", std::numeric_limits<int64_t>::max()},
        {"-9223372036854775808", std::numeric_limits<int64_t>::min()},
        {"9223372036854775808", std::nullopt},
        {"-9223372036854775809", std::nullopt},
        {"1.0", std::nullopt},
        {"1e3", std::nullopt},
        {"1,000", std::nullopt},
        {"+-1", std::nullopt},
        {"-", std::nullopt},
        {"", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(Text::ToInteger(text), value) << text;
    EXPECT_EQ(Text::ToInt32("2147483647"), std::numeric_limits<int32_t>::max());
    // This still fits int64_t, so the narrower conversion needs its own range check.
    EXPECT_EQ(Text::ToInt32("2147483648"), std::nullopt);
    EXPECT_EQ(Text::ToInt32("-2147483648"), std::numeric_limits<int32_t>::min());
}

TEST(ChallengeValueText, RealsTakeTheUsFormAndStayFinite) {
    // Commas after the first digit of the whole part are dropped, not read as a decimal mark:
    // "1,2,3" is 123 and "0,5" is 5. 1e400 overflows a double and gives nullopt, not infinity.
    const std::vector<std::pair<const char*, std::optional<double>>> cases = {
        {"2.5", 2.5},
        {" -2.5 ", -2.5},
        {"+.5", 0.5},
        {"5.", 5},
        {"1,000.25", 1000.25},
        {"1,2,3", 123},
        {"1e3", 1000},
        {"2.5E-1", 0.25},
        {",5", std::nullopt},
        {"1.5.2", std::nullopt},
        {"1e", std::nullopt},
        {"1e400", std::nullopt},
        {"Infinity", std::nullopt},
        {"NaN", std::nullopt},
        {"1,5e3,", std::nullopt},
        {"0,5", 5},
        {"", std::nullopt},
        {".", std::nullopt},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(Text::ToReal(text), value) << text;
}

TEST(ChallengeValueText, BooleansAndEnumerationsByNameOrNumber) {
    EXPECT_EQ(Text::ToBoolean("True"), true);
    EXPECT_EQ(Text::ToBoolean(" FALSE "), false);
    EXPECT_EQ(Text::ToBoolean("1"), std::nullopt);
    EXPECT_EQ(Text::ToBoolean("yes"), std::nullopt);
    EXPECT_EQ(ChallengeGoalTypeFromText("Quest"), ChallengeGoalType::Quest);
    EXPECT_EQ(ChallengeGoalTypeFromText("1"), ChallengeGoalType::Daily);
    EXPECT_EQ(ChallengeGoalTypeFromText("quest"), std::nullopt) << "names are exact";
    EXPECT_EQ(ChallengeGoalTypeFromText("3"), std::nullopt) << "a number that names no member";
    EXPECT_EQ(RewardSettingTypeFromText("Bonus"), RewardSettingType::Bonus);
    EXPECT_EQ(RewardSettingTypeFromText("-1"), std::nullopt);
    using ChallengeGoals::ChallengeGoalTargetType;
    // The round trip covers the values from 0 up to the count, so a member without a name, or two
    // sharing one, fails here.
    for (int32_t value = 0; value < ChallengeGoals::kChallengeGoalTargetTypeCount; ++value) {
        const auto type = ChallengeGoalTargetType(value);
        EXPECT_EQ(ChallengeGoals::ChallengeGoalTargetTypeFromText(
                      ChallengeGoals::ChallengeGoalTargetTypeName(type)),
                  type)
            << value;
    }
    EXPECT_EQ(ChallengeGoals::ChallengeGoalTargetTypeName(ChallengeGoalTargetType::UpgradeRepeaterToLevel),
              "UpgradeRepeaterToLevel");
    EXPECT_EQ(ChallengeGoals::ChallengeGoalTargetTypeFromText("44"), std::nullopt);
}

}  // namespace

}  // namespace challenge_value_text_test
