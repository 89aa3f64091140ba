#pragma once
// Giving the season pass's rewards: the points the player has gathered, the
// crate item that gives points, the rewarder that turns goal and milestone
// rewards into crate items and hands them over (a milestone reward that can no
// longer be given as it is becomes its track's fallback item), the milestone
// reward analytics event, and the controller's reward manager.
//
// A reward is only marked claimed once its item exists: a reward without an
// item (no fallback configured) stays unclaimed, logged. Saving stays with the
// caller (the controller saves after each claim).
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/ports/Telvar.h"
#include "data/records/CrateItemDataBase.h"
#include "engine/Async.h"
#include "engine/Wiring.h"
#include "rewards/records/CrateItemGenerator.h"
#include "rewards/records/Reward.h"
#include "seasonpass/goals/ChallengeGoalInterfaces.h"
#include "seasonpass/records/ChallengeSettings.h"

namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features {

// The player's season-pass points (the record's challengePoints; 0 without a record).
int32_t GetSeasonPassPoints();
// Adds points (negative takes them away, never below 0; the sum held at the
// 32-bit limit) and raises OnPointsChanged (new, old).
void AddSeasonPassPoints(int32_t points);

// What the rewarder reads of the game; the boot fills it.
struct SeasonPassRewardSources {
    // A new crate item generator; empty: CrateItemGenerator::Create.
    std::function<std::unique_ptr<CrateItemGenerator>()> makeGenerator;
    // The track's fallback item for an item the player can no longer get (the
    // core configuration's generator of that track); null when the track has
    // no generator. Empty: no fallback exists.
    std::function<std::shared_ptr<CrateItemDataBase>(RewardSettingType track,
                                                     const std::shared_ptr<CrateItemDataBase>& item)>
        fallbackItem;
    // The legacy card type of a character, repeater, costume or business
    // found by data name; none when not found or empty. Empty: none.
    std::function<std::optional<std::string>(::CardType type, const std::string& dataId)> legacyCardType;
    // Shows the given quantity of the item flying from the screen's centre; empty: nothing shown.
    std::function<void(const CrateItemDataBase& item, double quantity)> rewardEffect;
    // The UI texts of the currencies for the milestone event ("itemName").
    std::function<std::string(::RewardType type)> currencyName;

    static SeasonPassRewardSources& Get() { return Engine::Wired<SeasonPassRewardSources>("seasonpass"); }
};

namespace Crates {

// The crate item of a "SeasonPassPoints" reward: gives its quantity in points.
class SeasonPassPointCrateItemData final : public CrateItemDataBase {
public:
    explicit SeasonPassPointCrateItemData(double count) : _count(count) {}

    bool CanReward(UserDataContent) const override { return true; }
    bool IsUnlock() const override { return false; }
    CrateContentType GetCrateContentType() const override { return CrateContentType::SeasonPassPoints; }
    std::string GetRewardName() const override { return "Season Pass Points"; }
    static constexpr const char* kRewardId = "SeasonPassPoints";
    ItemRarity GetRarity() const override { return ItemRarity::None; }
    double GetRewardItemQuantity() override { return _count; }
    double GetMaxRewardQuantity() override { return _count; }
    void SetRewardQuantityEquations(double minimum, double) override { _count = minimum; }
    // The quantity cut toward zero to whole points.
    void RewardPlayer(double quantity, const std::string& source, const std::string& subSource,
                      const std::string& itemType, const std::string& itemName, int32_t itemAmount,
                      UserDataContent contentMode) override;

private:
    double _count;
};

}  // namespace Crates

namespace Telvar {

// "seasonMilestoneReward": a milestone's reward given, with its season, track,
// milestone, item name and amount (texts cut to 64 characters).
class SeasonMilestoneRewardEvent final : public Moorfield::Services::Telvar::GameTelvarEvent {
public:
    static constexpr int32_t VAR_CHAR_SIZE = 64;
    SeasonMilestoneRewardEvent(const std::string& seasonId, RewardSettingType track, int32_t milestoneIndex,
                               const ::Features::Crates::Reward& reward);
    SeasonMilestoneRewardEvent(const std::string& seasonId, RewardSettingType track, int32_t milestoneIndex,
                               const std::string& itemName, double itemAmount);
};

}  // namespace Telvar

class SeasonPassRewarder {
public:
    static constexpr const char* SOURCE = "Season Pass";

    // An item with the quantity drawn for it.
    struct Generated {
        std::shared_ptr<CrateItemDataBase> item;
        double quantity = 0;
        bool isFallback = false;
    };

    // The items of every reward of the goal, in order; none when one of them
    // has no item (logged), so nothing of the goal is given.
    std::optional<std::vector<Generated>> GenerateGoalItems(const ChallengeGoals::IChallengeGoal& goal) const;
    // Gives the items of a goal's rewards (GenerateGoalItems' result).
    void CreditPlayerForGoal(const std::string& goalId, const std::vector<Generated>& items) const;
    // The item that claiming the milestone reward gives (a claimed reward as
    // it was handed over); none when there is none.
    Generated GenerateCrateReward(const IChallengeProgressBarReward& reward) const;
    // Marks the reward claimed and gives its item; false (nothing given, the
    // reward left unclaimed, logged) when it has no item.
    bool GiveRewardToPlayer(const IChallengeProgressBarReward& reward) const;
    // A card reward's data name becomes its legacy card type where it has one.
    static void CheckRewardValidity(::Features::Crates::Reward& reward);
    static void SendSeasonMilestoneRewardEvent(const IChallengeProgressBarReward& reward,
                                               const SeasonPassChallengeSettings* settings, int32_t tier);
};

// The controller's reward manager: nothing to set up or tear down.
class SeasonPassRewardManager {
public:
    Engine::Async<> Initialize(std::shared_ptr<const SeasonPassChallengeSettings>) { co_return; }
    void Dispose() {}
};

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features
