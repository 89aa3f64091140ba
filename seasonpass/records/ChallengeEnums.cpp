/*
 * Converts the challenge enumerations to and from text through one name table per enumeration, in
 * which a name's position is its numeric value. The public functions are thin typed wrappers:
 * FromText looks a text up and yields a plain number, NameOf goes the other way, and the wrappers
 * cast between that number and the enum. Neither direction throws; unknown input gives nullopt or
 * an empty name.
 */
#include "seasonpass/records/ChallengeEnums.h"

#include <array>

#include "seasonpass/records/ChallengeValueText.h"

namespace Moorfield::SeasonPass::Scripts::Challenges {

namespace {

// The order must follow the enum values, which run from 0 without gaps: "Quest" stands at index 2
// because Quest is 2. A name put in the middle would shift the meaning of those after it.
constexpr std::array<std::string_view, 3> kGoalTypeNames{"Default", "Daily", "Quest"};
constexpr std::array<std::string_view, 3> kRewardSettingTypeNames{"Free", "Paid", "Bonus"};
constexpr std::array<std::string_view, 2> kChallengeTypeNames{"DaysChallenge", "SeasonPass"};

// Values 0..N-1 named by the table: a name, or a number in range.
template <size_t N>
std::optional<int32_t> FromText(const std::array<std::string_view, N>& names, std::string_view text) {
    // Names are compared exactly, so "daily" does not match "Daily" and goes on to the number
    // test, which it fails too.
    for (size_t i = 0; i < N; ++i)
        if (names[i] == text)
            return int32_t(i);
    const std::optional<int64_t> number = ChallengeValueText::ToInteger(text);
    // The range is tested on the 64-bit value before narrowing; otherwise 4294967297 could wrap to
    // 1 and pass as a member. With three names, "2" is accepted and "3" is refused.
    if (number && *number >= 0 && *number < int64_t(N))
        return int32_t(*number);
    return std::nullopt;
}

template <size_t N>
std::string_view NameOf(const std::array<std::string_view, N>& names, int32_t value) {
    // The sign is tested before the cast to size_t, and a value outside the table gives an empty
    // view instead of a read past its end. The views point at string literals, so callers may keep
    // them.
    return value >= 0 && size_t(value) < N ? names[size_t(value)] : std::string_view();
}

}  // namespace

std::string_view ChallengeGoalTypeName(ChallengeGoalType value) {
    return NameOf(kGoalTypeNames, int32_t(value));
}
std::string_view RewardSettingTypeName(RewardSettingType value) {
    return NameOf(kRewardSettingTypeNames, int32_t(value));
}
std::string_view ChallengeTypeName(ChallengeType value) {
    return NameOf(kChallengeTypeNames, int32_t(value));
}

std::optional<ChallengeGoalType> ChallengeGoalTypeFromText(std::string_view text) {
    const auto value = FromText(kGoalTypeNames, text);
    return value ? std::optional(ChallengeGoalType(*value)) : std::nullopt;
}
std::optional<RewardSettingType> RewardSettingTypeFromText(std::string_view text) {
    const auto value = FromText(kRewardSettingTypeNames, text);
    return value ? std::optional(RewardSettingType(*value)) : std::nullopt;
}

}  // namespace Moorfield::SeasonPass::Scripts::Challenges

namespace Moorfield::SeasonPass::Scripts::Challenges::ChallengeGoals {

namespace {

// The array size comes from the header's count, so a surplus name does not compile, but a missing
// one leaves an empty entry at the end. A new target type needs its enum value, the count and its
// name here changed together.
constexpr std::array<std::string_view, kChallengeGoalTargetTypeCount> kTargetTypeNames{
    "None",
    "CollectCards",
    "CollectDynamicIdleCurrency",
    "CollectFromBusiness",
    "CollectFromRepeater",
    "CollectFromRepeaters",
    "CollectIdleCurrency",
    "CollectSoftCurrency",
    "DoTrades",
    "HaveBusinessAtCustomerLevel",
    "HaveBusinessesAtCustomerLevel",
    "HaveCustomers",
    "HaveIdleCurrency",
    "OpenCrates",
    "OwnBusiness",
    "PurchaseAutoCollectForBusiness",
    "PurchaseCustomers",
    "SpendHardCurrency",
    "SpendSoftCurrency",
    "UpgradeBusiness",
    "UpgradeBusinesses",
    "UpgradeBusinessesToLevel",
    "UpgradeCharacter",
    "UpgradeCharacters",
    "UpgradeCharactersToLevel",
    "CompleteGoals",
    "CompleteEpisode",
    "LeaderboardPercentPosition",
    "ClaimEventRewards",
    "PurchaseTimeSkip",
    "CompleteMilestones",
    "PurchaseSoftCurrency",
    "UseTimeSkip",
    "PurchaseCardsFromStore",
    "WatchRewardAds",
    "OpenCrate",
    "ReachMilestone",
    "PurchaseAutoCollectForBusinesses",
    "HaveCostume",
    "UpgradeCostumeToLevel",
    "HaveCharacter",
    "HaveRepeater",
    "UpgradeCharacterToLevel",
    "UpgradeRepeaterToLevel",
};

}  // namespace

std::string_view ChallengeGoalTargetTypeName(ChallengeGoalTargetType value) {
    return NameOf(kTargetTypeNames, int32_t(value));
}

std::optional<ChallengeGoalTargetType> ChallengeGoalTargetTypeFromText(std::string_view text) {
    const auto value = FromText(kTargetTypeNames, text);
    return value ? std::optional(ChallengeGoalTargetType(*value)) : std::nullopt;
}

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::ChallengeGoals
