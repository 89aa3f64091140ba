#pragma once
// What a challenge's settings document becomes: the goal lanes with their
// goals, the milestone tracks with their rewards, the premium purchase screen
// and the season pass's own values (dates, colours, names, art). Built once
// by a parser and then only read (the forced start's OverrideDates aside).
//
// Maps keep their members in document order; a text that the document may
// leave out is std::nullopt ("none"), apart from the empty string.
//
// Threading: main thread, like the rest of the season pass; records are read
// only once built.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/records/UserDataContent.h"
#include "rewards/records/Reward.h"
#include "seasonpass/records/ChallengeEnums.h"

namespace Moorfield::SeasonPass::Scripts::Challenges {

using Features::Crates::Reward;
using OptionalText = std::optional<std::string>;

// Named values in the order they were added; a name is held once.
template <class V>
class ChallengeMap {
public:
    using Entry = std::pair<std::string, V>;

    const V* Find(const std::string& name) const {
        for (const Entry& entry : _entries)
            if (entry.first == name)
                return &entry.second;
        return nullptr;
    }
    V* Find(const std::string& name) {
        for (Entry& entry : _entries)
            if (entry.first == name)
                return &entry.second;
        return nullptr;
    }
    bool Contains(const std::string& name) const { return Find(name) != nullptr; }
    // Replaces the value of a name already held.
    void Set(const std::string& name, V value) {
        if (V* held = Find(name))
            *held = std::move(value);
        else
            _entries.emplace_back(name, std::move(value));
    }
    // Appends to the list under the name, making the list on first use.
    template <class Item>
    void AddToListInValues(const std::string& name, Item item) {
        if (V* held = Find(name))
            held->push_back(std::move(item));
        else
            _entries.emplace_back(name, V{std::move(item)});
    }
    size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }

private:
    std::vector<Entry> _entries;
};

class IChallengeGoalData {
public:
    virtual ~IChallengeGoalData() = default;
    virtual ChallengeGoals::ChallengeGoalTargetType GoalTargetType() const = 0;
    virtual UserDataContent TargetContentMode() const = 0;
    virtual const OptionalText& Id() const = 0;
    virtual const OptionalText& DataId() const = 0;
    virtual const OptionalText& Description() const = 0;
    virtual double TargetQuantity() const = 0;
    virtual const std::vector<double>& SecondaryValues() const = 0;
    virtual const std::vector<Reward>& Rewards() const = 0;
};
using GoalDataPtr = std::shared_ptr<const IChallengeGoalData>;
using GoalLanes = ChallengeMap<std::vector<GoalDataPtr>>;

class IChallengeGoalSettings {
public:
    virtual ~IChallengeGoalSettings() = default;
    virtual ChallengeGoalType Type() const = 0;
    virtual void SetType(ChallengeGoalType type) = 0;
    virtual const OptionalText& TypeBgColor() const = 0;
    virtual void SetTypeBgColor(OptionalText color) = 0;
    virtual const GoalLanes& GoalsLane() const = 0;
    virtual void SetGoalsLane(GoalLanes lanes) = 0;
};
using GoalSettingsPtr = std::shared_ptr<IChallengeGoalSettings>;

class IChallengeProgressBarReward {
public:
    virtual ~IChallengeProgressBarReward() = default;
    virtual Challenges::RewardSettingType RewardSettingType() const = 0;
    virtual int32_t RequiredPoints() const = 0;
    virtual const std::vector<Reward>& Rewards() const = 0;
    virtual const std::string& Id() const = 0;
    virtual int32_t Tier() const = 0;
};
using MilestoneRewardPtr = std::shared_ptr<const IChallengeProgressBarReward>;
using MilestoneTracks = ChallengeMap<std::vector<MilestoneRewardPtr>>;

// One purchase reminder: the story sequence that may play at a milestone.
class SeasonPassPurchaseReminderPlotPoint {
public:
    // The document's -1: the last milestone, whatever its number.
    static constexpr int32_t LAST_TIER = std::numeric_limits<int32_t>::max();

    SeasonPassPurchaseReminderPlotPoint() : PlotpointName(std::string()) {}
    SeasonPassPurchaseReminderPlotPoint(OptionalText name, int32_t tier)
        : PlotpointName(std::move(name)), Tier(tier) {}

    bool IsPlotpointNameValid() const { return PlotpointName && !PlotpointName->empty(); }
    bool IsValidTier() const { return Tier > 0; }
    bool IsLastTier() const { return Tier == LAST_TIER; }

    OptionalText PlotpointName;
    int32_t Tier = 0;
};

class IChallengePurchaseScreenData {
public:
    virtual ~IChallengePurchaseScreenData() = default;
    virtual const OptionalText& ProductId() const = 0;
    virtual const OptionalText& PromoName() const = 0;
    virtual const OptionalText& BackgroundImageUrl() const = 0;
    virtual const OptionalText& ExclusiveRewardImageUrl() const = 0;
    virtual const OptionalText& Description() const = 0;
    virtual const OptionalText& PurchaseReminderDescription() const = 0;
    virtual const std::vector<SeasonPassPurchaseReminderPlotPoint>& PurchaseReminderPlotpoints() const = 0;
};
using PurchaseScreenPtr = std::shared_ptr<const IChallengePurchaseScreenData>;

class IChallengeDataSettings {
public:
    virtual ~IChallengeDataSettings() = default;
    virtual const std::string& ChallengeID() const = 0;
    virtual bool IsChallengeActive() const = 0;
    virtual const MilestoneTracks& ChallengeProgressBarRewards() const = 0;
    virtual const ChallengeMap<GoalSettingsPtr>& GoalsSettings() const = 0;
};

// One goal of a lane.
class ChallengeGoalDataSettings final : public IChallengeGoalData {
public:
    ChallengeGoalDataSettings() = default;
    ChallengeGoalDataSettings(ChallengeGoals::ChallengeGoalTargetType goalTargetType,
                              UserDataContent targetContentMode, OptionalText id, OptionalText dataNameId,
                              OptionalText description, double targetQuantity,
                              std::vector<double> secondaryValues, std::vector<Reward> rewards);

    ChallengeGoals::ChallengeGoalTargetType GoalTargetType() const override { return _goalTargetType; }
    UserDataContent TargetContentMode() const override { return _targetContentMode; }
    const OptionalText& Id() const override { return _id; }
    // Never filled by the document; kept for the stored form.
    const OptionalText& CardTypeId() const { return _cardTypeId; }
    const OptionalText& DataId() const override { return _dataId; }
    const OptionalText& Description() const override { return _description; }
    double TargetQuantity() const override { return _targetQuantity; }
    const std::vector<double>& SecondaryValues() const override { return _secondaryValues; }
    const std::vector<Reward>& Rewards() const override { return _rewards; }

private:
    ChallengeGoals::ChallengeGoalTargetType _goalTargetType = ChallengeGoals::ChallengeGoalTargetType::None;
    UserDataContent _targetContentMode = UserDataContent::Permanent;
    OptionalText _id;
    OptionalText _cardTypeId;
    OptionalText _dataId;
    OptionalText _description;
    double _targetQuantity = 0;
    std::vector<double> _secondaryValues;
    std::vector<Reward> _rewards;
};

// One milestone of a track. Id is the track type's name and the 0-based
// position ("Free_0"), the key of its flags in the status record; Tier the
// 1-based position.
class ChallengeProgressBarReward final : public IChallengeProgressBarReward {
public:
    ChallengeProgressBarReward() = default;
    ChallengeProgressBarReward(Challenges::RewardSettingType rewardSettingType, int32_t requiredPoints,
                               std::vector<Reward> rewards, std::string id, int32_t tier)
        : _rewardSettingType(rewardSettingType),
          _requiredPoints(requiredPoints),
          _rewards(std::move(rewards)),
          _id(std::move(id)),
          _tier(tier) {}

    Challenges::RewardSettingType RewardSettingType() const override { return _rewardSettingType; }
    int32_t RequiredPoints() const override { return _requiredPoints; }
    const std::vector<Reward>& Rewards() const override { return _rewards; }
    const std::string& Id() const override { return _id; }
    int32_t Tier() const override { return _tier; }

private:
    Challenges::RewardSettingType _rewardSettingType = Challenges::RewardSettingType::Free;
    int32_t _requiredPoints = 0;
    std::vector<Reward> _rewards;
    std::string _id;
    int32_t _tier = 0;
};

// A whole track with its total; nothing builds it from the document yet.
class ChallengeProgressBarSettings {
public:
    ChallengeProgressBarSettings() = default;
    ChallengeProgressBarSettings(Challenges::RewardSettingType type, int32_t totalPoints,
                                 std::vector<ChallengeProgressBarReward> rewards)
        : RewardSettingType(type),
          TotalPoints(totalPoints),
          ChallengeProgressBarRewards(std::move(rewards)) {}

    Challenges::RewardSettingType RewardSettingType = Challenges::RewardSettingType::Free;
    int32_t TotalPoints = 0;
    std::vector<ChallengeProgressBarReward> ChallengeProgressBarRewards;
};

}  // namespace Moorfield::SeasonPass::Scripts::Challenges

namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass {

// One lane type ("Default", "Daily", "Quest") with its lanes.
class DefaultChallengeGoalSettings final : public IChallengeGoalSettings {
public:
    DefaultChallengeGoalSettings() = default;
    DefaultChallengeGoalSettings(ChallengeGoalType type, OptionalText typeBgColor, GoalLanes goalsLane,
                                 OptionalText nextGoalLaneId)
        : _type(type),
          _typeBgColor(std::move(typeBgColor)),
          _goalsLane(std::move(goalsLane)),
          _nextGoalLaneId(std::move(nextGoalLaneId)) {}

    ChallengeGoalType Type() const override { return _type; }
    void SetType(ChallengeGoalType type) override { _type = type; }
    const OptionalText& TypeBgColor() const override { return _typeBgColor; }
    void SetTypeBgColor(OptionalText color) override { _typeBgColor = std::move(color); }
    const GoalLanes& GoalsLane() const override { return _goalsLane; }
    void SetGoalsLane(GoalLanes lanes) override { _goalsLane = std::move(lanes); }
    const OptionalText& NextGoalLaneId() const { return _nextGoalLaneId; }

private:
    ChallengeGoalType _type = ChallengeGoalType::Default;
    OptionalText _typeBgColor;
    GoalLanes _goalsLane;
    OptionalText _nextGoalLaneId;
};

// The premium purchase screen. The empty record (the fallback when the
// document's screen lacks a required key) has every text empty.
class SeasonPassChallengePurchaseScreenSettings final : public IChallengePurchaseScreenData {
public:
    static constexpr const char* DEFAULT_SEASON_PASS_PROMO_NAME = "Sedge Pass";

    SeasonPassChallengePurchaseScreenSettings();
    SeasonPassChallengePurchaseScreenSettings(OptionalText productId, OptionalText promoName,
                                              OptionalText backgroundImageUrl,
                                              OptionalText exclusiveRewardImageUrl, OptionalText description,
                                              OptionalText purchaseReminderDescription,
                                              std::vector<SeasonPassPurchaseReminderPlotPoint> reminders);

    const OptionalText& ProductId() const override { return _productId; }
    const OptionalText& PromoName() const override { return _promoName; }
    const OptionalText& BackgroundImageUrl() const override { return _backgroundImageUrl; }
    const OptionalText& ExclusiveRewardImageUrl() const override { return _exclusiveRewardImageUrl; }
    const OptionalText& Description() const override { return _description; }
    const OptionalText& PurchaseReminderDescription() const override { return _purchaseReminderDescription; }
    const std::vector<SeasonPassPurchaseReminderPlotPoint>& PurchaseReminderPlotpoints() const override {
        return _purchaseReminderPlotpoints;
    }

    // Never filled by the document.
    OptionalText GradientColor1;
    OptionalText GradientColor2;

private:
    OptionalText _productId;
    OptionalText _promoName;
    OptionalText _backgroundImageUrl;
    OptionalText _exclusiveRewardImageUrl;
    OptionalText _description;
    OptionalText _purchaseReminderDescription;
    // Sorted by ascending tier.
    std::vector<SeasonPassPurchaseReminderPlotPoint> _purchaseReminderPlotpoints;
};

class SeasonPassChallengeSettings final : public IChallengeDataSettings {
public:
    // The empty settings: no id, not active, no tracks, lanes or quests, no purchase screen.
    SeasonPassChallengeSettings();
    SeasonPassChallengeSettings(std::string challengeID, bool isChallengeActive,
                                MilestoneTracks challengeProgressBarRewards,
                                ChallengeMap<GoalSettingsPtr> goalSettings,
                                std::vector<std::string> startingQuestIds,
                                PurchaseScreenPtr purchaseScreenData, int64_t challengeStartDate,
                                int64_t challengeEndDate, int32_t dailyResetTimeInMinutes,
                                OptionalText purchaseReminderPlotpoint, OptionalText ftuePlotPoint,
                                OptionalText ftueDialogDescriptionText, OptionalText featuredRewardURL,
                                int32_t featuredRewardTier, OptionalText assetBundleVersion);

    const std::string& ChallengeID() const override { return _challengeID; }
    bool IsChallengeActive() const override { return _isChallengeActive; }
    const MilestoneTracks& ChallengeProgressBarRewards() const override {
        return _challengeProgressBarRewards;
    }
    const ChallengeMap<GoalSettingsPtr>& GoalsSettings() const override { return _goalsSettings; }
    const std::vector<std::string>& StartingQuestIds() const { return _startingQuestIds; }
    // Null in the empty settings.
    const PurchaseScreenPtr& PurchaseScreenData() const { return _purchaseScreenData; }
    int64_t ChallengeStartDate() const { return _challengeStartDate; }
    int64_t ChallengeEndDate() const { return _challengeEndDate; }
    int32_t DailyResetTimeInMinutes() const { return _dailyResetTimeInMinutes; }
    const OptionalText& PurchaseReminderPlotpoint() const { return _purchaseReminderPlotpoint; }
    const OptionalText& FTUEPlotPoint() const { return _ftuePlotPoint; }
    const OptionalText& FTUEDialogDescriptionText() const { return _ftueDialogDescriptionText; }
    const OptionalText& FeaturedRewardURL() const { return _featuredRewardURL; }
    int32_t FeaturedRewardTier() const { return _featuredRewardTier; }
    const OptionalText& AssetBundleVersion() const { return _assetBundleVersion; }

    // A track's milestones; a track the document left out (or gave no
    // milestone) reads as an empty list.
    const std::vector<MilestoneRewardPtr>& TrackRewards(Challenges::RewardSettingType track) const;
    // The Paid milestone paired with the Free milestone at that 0-based
    // position, or null when the Paid track is shorter: that milestone has no
    // Paid reward at all.
    MilestoneRewardPtr PaidRewardPairedWith(size_t freePosition) const;

    // The forced start's dates (milliseconds since the Unix epoch, UTC).
    void OverrideDates(int64_t startDate, int64_t endDate) {
        _challengeStartDate = startDate;
        _challengeEndDate = endDate;
    }

    OptionalText GradientColor1;
    OptionalText GradientColor2;
    OptionalText QuestColor;
    OptionalText DailyColor;
    OptionalText DefaultColor;
    OptionalText MainBGImageURL;
    OptionalText ShortName;
    OptionalText LongName;
    OptionalText GradientOverlayColor;
    float GradientOverlayAlpha = 0;
    OptionalText BackgroundImagePatternUrl;
    float BackgroundImagePatternScale = 0;

private:
    std::string _challengeID;
    bool _isChallengeActive = false;
    MilestoneTracks _challengeProgressBarRewards;
    ChallengeMap<GoalSettingsPtr> _goalsSettings;
    std::vector<std::string> _startingQuestIds;
    PurchaseScreenPtr _purchaseScreenData;
    int64_t _challengeStartDate = 0;
    int64_t _challengeEndDate = 0;
    int32_t _dailyResetTimeInMinutes = 0;
    OptionalText _purchaseReminderPlotpoint;
    OptionalText _ftuePlotPoint;
    OptionalText _ftueDialogDescriptionText;
    OptionalText _featuredRewardURL;
    int32_t _featuredRewardTier = 0;
    OptionalText _assetBundleVersion;
    // What TrackRewards gives for a track that is not there.
    std::vector<MilestoneRewardPtr> _noRewards;
};

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass
