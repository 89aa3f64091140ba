/*
 * Fills the settings records by moving the constructor arguments into their fields, and answers
 * lookups on the milestone tracks. The constructors check nothing, so ranges, order and null
 * pointers are the caller's concern. Track lookups go by the track type's name, and the
 * Free-to-Paid pairing is built on that same lookup, so a left-out Paid track needs no case of its
 * own.
 */
#include "seasonpass/records/ChallengeSettings.h"

namespace Moorfield::SeasonPass::Scripts::Challenges {

// dataNameId lands in _dataId, and _cardTypeId has no parameter, so it stays none.
ChallengeGoalDataSettings::ChallengeGoalDataSettings(ChallengeGoals::ChallengeGoalTargetType goalTargetType,
                                                     UserDataContent targetContentMode, OptionalText id,
                                                     OptionalText dataNameId, OptionalText description,
                                                     double targetQuantity,
                                                     std::vector<double> secondaryValues,
                                                     std::vector<Reward> rewards)
    : _goalTargetType(goalTargetType),
      _targetContentMode(targetContentMode),
      _id(std::move(id)),
      _dataId(std::move(dataNameId)),
      _description(std::move(description)),
      _targetQuantity(targetQuantity),
      _secondaryValues(std::move(secondaryValues)),
      _rewards(std::move(rewards)) {}

}  // namespace Moorfield::SeasonPass::Scripts::Challenges

namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass {

// The texts are present but empty, not none, so a has-value test passes on them; the reminder list
// starts empty.
SeasonPassChallengePurchaseScreenSettings::SeasonPassChallengePurchaseScreenSettings()
    : _productId(std::string()),
      _promoName(std::string()),
      _backgroundImageUrl(std::string()),
      _exclusiveRewardImageUrl(std::string()),
      _description(std::string()),
      _purchaseReminderDescription(std::string()) {}

// The reminders are kept in the order given and not sorted here, so they must arrive in ascending
// tier.
SeasonPassChallengePurchaseScreenSettings::SeasonPassChallengePurchaseScreenSettings(
    OptionalText productId, OptionalText promoName, OptionalText backgroundImageUrl,
    OptionalText exclusiveRewardImageUrl, OptionalText description, OptionalText purchaseReminderDescription,
    std::vector<SeasonPassPurchaseReminderPlotPoint> reminders)
    : _productId(std::move(productId)),
      _promoName(std::move(promoName)),
      _backgroundImageUrl(std::move(backgroundImageUrl)),
      _exclusiveRewardImageUrl(std::move(exclusiveRewardImageUrl)),
      _description(std::move(description)),
      _purchaseReminderDescription(std::move(purchaseReminderDescription)),
      _purchaseReminderPlotpoints(std::move(reminders)) {}

// These five texts start as empty strings, while the public colour, name and image texts stay
// none.
SeasonPassChallengeSettings::SeasonPassChallengeSettings()
    : _purchaseReminderPlotpoint(std::string()),
      _ftuePlotPoint(std::string()),
      _ftueDialogDescriptionText(std::string()),
      _featuredRewardURL(std::string()),
      _assetBundleVersion(std::string()) {}

// The public fields (colours, names, overlay and pattern values) have no parameter and must be set
// after construction.
SeasonPassChallengeSettings::SeasonPassChallengeSettings(
    std::string challengeID, bool isChallengeActive, MilestoneTracks challengeProgressBarRewards,
    ChallengeMap<GoalSettingsPtr> goalSettings, std::vector<std::string> startingQuestIds,
    PurchaseScreenPtr purchaseScreenData, int64_t challengeStartDate, int64_t challengeEndDate,
    int32_t dailyResetTimeInMinutes, OptionalText purchaseReminderPlotpoint, OptionalText ftuePlotPoint,
    OptionalText ftueDialogDescriptionText, OptionalText featuredRewardURL, int32_t featuredRewardTier,
    OptionalText assetBundleVersion)
    : _challengeID(std::move(challengeID)),
      _isChallengeActive(isChallengeActive),
      _challengeProgressBarRewards(std::move(challengeProgressBarRewards)),
      _goalsSettings(std::move(goalSettings)),
      _startingQuestIds(std::move(startingQuestIds)),
      _purchaseScreenData(std::move(purchaseScreenData)),
      _challengeStartDate(challengeStartDate),
      _challengeEndDate(challengeEndDate),
      _dailyResetTimeInMinutes(dailyResetTimeInMinutes),
      _purchaseReminderPlotpoint(std::move(purchaseReminderPlotpoint)),
      _ftuePlotPoint(std::move(ftuePlotPoint)),
      _ftueDialogDescriptionText(std::move(ftueDialogDescriptionText)),
      _featuredRewardURL(std::move(featuredRewardURL)),
      _featuredRewardTier(featuredRewardTier),
      _assetBundleVersion(std::move(assetBundleVersion)) {}

// The result refers into this record, so it must not be used after the record is gone.
const std::vector<MilestoneRewardPtr>& SeasonPassChallengeSettings::TrackRewards(
    Challenges::RewardSettingType track) const {
    // The match is exact, case included, so tracks must be stored under the spelling
    // RewardSettingTypeName gives.
    const std::vector<MilestoneRewardPtr>* rewards =
        _challengeProgressBarRewards.Find(std::string(RewardSettingTypeName(track)));
    // The fallback is a member because a reference to a local empty list would dangle.
    return rewards != nullptr ? *rewards : _noRewards;
}

// Pairs by position alone, not by points or tier: with three Paid milestones, position 2 gives the
// third and position 3 gives null. The returned pointer shares ownership, so it may outlive the
// record.
MilestoneRewardPtr SeasonPassChallengeSettings::PaidRewardPairedWith(size_t freePosition) const {
    const std::vector<MilestoneRewardPtr>& paid = TrackRewards(Challenges::RewardSettingType::Paid);
    // The size test must come before the indexing; on an empty track 0 < 0 fails, so position 0
    // gives null too.
    return freePosition < paid.size() ? paid[freePosition] : nullptr;
}

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass
