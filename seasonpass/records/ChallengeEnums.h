#pragma once
// The enumerations of a challenge's settings: the goal lanes, the milestone
// tracks, the kind of challenge and what a goal counts. The settings document
// names them by member name (or number), so each has its name table here.
//
// Threading: any thread; pure functions.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Moorfield::SeasonPass::Scripts::Challenges {

enum class ChallengeGoalType : int32_t { Default = 0, Daily = 1, Quest = 2 };
enum class RewardSettingType : int32_t { Free = 0, Paid = 1, Bonus = 2 };
enum class ChallengeType : int32_t { DaysChallenge = 0, SeasonPass = 1 };

std::string_view ChallengeGoalTypeName(ChallengeGoalType value);
std::string_view RewardSettingTypeName(RewardSettingType value);
std::string_view ChallengeTypeName(ChallengeType value);

// A member's exact name or its number as text (optional blanks and sign); a
// number that names no member is refused too.
std::optional<ChallengeGoalType> ChallengeGoalTypeFromText(std::string_view text);
std::optional<RewardSettingType> RewardSettingTypeFromText(std::string_view text);

}  // namespace Moorfield::SeasonPass::Scripts::Challenges

namespace Moorfield::SeasonPass::Scripts::Challenges::ChallengeGoals {

// What a goal counts (values as saved and sent; 0 and 29 give no goal).
enum class ChallengeGoalTargetType : int32_t {
    None = 0,
    CollectCards = 1,
    CollectDynamicIdleCurrency = 2,
    CollectFromBusiness = 3,
    CollectFromRepeater = 4,
    CollectFromRepeaters = 5,
    CollectIdleCurrency = 6,
    CollectSoftCurrency = 7,
    DoTrades = 8,
    HaveBusinessAtCustomerLevel = 9,
    HaveBusinessesAtCustomerLevel = 10,
    HaveCustomers = 11,
    HaveIdleCurrency = 12,
    OpenCrates = 13,
    OwnBusiness = 14,
    PurchaseAutoCollectForBusiness = 15,
    PurchaseCustomers = 16,
    SpendHardCurrency = 17,
    SpendSoftCurrency = 18,
    UpgradeBusiness = 19,
    UpgradeBusinesses = 20,
    UpgradeBusinessesToLevel = 21,
    UpgradeCharacter = 22,
    UpgradeCharacters = 23,
    UpgradeCharactersToLevel = 24,
    CompleteGoals = 25,
    CompleteEpisode = 26,
    LeaderboardPercentPosition = 27,
    ClaimEventRewards = 28,
    PurchaseTimeSkip = 29,
    CompleteMilestones = 30,
    PurchaseSoftCurrency = 31,
    UseTimeSkip = 32,
    PurchaseCardsFromStore = 33,
    WatchRewardAds = 34,
    OpenCrate = 35,
    ReachMilestone = 36,
    PurchaseAutoCollectForBusinesses = 37,
    HaveCostume = 38,
    UpgradeCostumeToLevel = 39,
    HaveCharacter = 40,
    HaveRepeater = 41,
    UpgradeCharacterToLevel = 42,
    UpgradeRepeaterToLevel = 43,
};

inline constexpr int32_t kChallengeGoalTargetTypeCount = 44;

std::string_view ChallengeGoalTargetTypeName(ChallengeGoalTargetType value);
std::optional<ChallengeGoalTargetType> ChallengeGoalTargetTypeFromText(std::string_view text);

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::ChallengeGoals
