/*
 * Grants season-pass rewards in two steps, first building crate items with their drawn quantities,
 * then handing over exactly those. Goals have their whole list built before CreditPlayerForGoal
 * gives it, while GiveRewardToPlayer does both steps for one milestone reward and writes its
 * claimed flags in between. Both paths end in Give, which rewards the player and then runs the
 * optional visual effect. A points item leads back here to AddSeasonPassPoints, which changes the
 * status record and raises the points event. Generators, fallbacks and names come from hooks in
 * SeasonPassRewardSources, which may be empty.
 */
#include "seasonpass/SeasonPassRewards.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <limits>

#include "core/Debug.h"
#include "seasonpass/SeasonPassEvents.h"
#include "seasonpass/SeasonPassSources.h"

namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features {

namespace {

using Core::Debug;
using ::Features::Crates::Reward;
using Moorfield::Services::Telvar::TelvarEvent;

std::string TrackName(RewardSettingType track) {
    switch (track) {
        case RewardSettingType::Free:
            return "Free";
        case RewardSettingType::Paid:
            return "Paid";
        case RewardSettingType::Bonus:
            return "Bonus";
    }
    return "";
}

// Writes up to 15 significant digits without trailing zeros: 250.0 becomes "250", 0.5 stays "0.5",
// and 1e15 switches to exponent form, "1e+15".
std::string GeneralNumber(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

std::string ContentTypeName(CrateContentType type) {
    switch (type) {
        case CrateContentType::Character:
            return "Character";
        case CrateContentType::Cash:
            return "Cash";
        case CrateContentType::ZoltCoins:
            return "ZoltCoins";
        case CrateContentType::Liquors:
            return "Liquors";
        case CrateContentType::SeasonPassPoints:
            return "SeasonPassPoints";
        default:
            // A type without a case above still gets a distinct label, its number.
            return std::to_string(int32_t(type));
    }
}

// The whole count, cut toward zero and held within 32 bits.
int32_t WholeAmount(double quantity) {
    // Converting NaN, an infinity or a value beyond int32_t to an integer is undefined in C++, so
    // the first two become 0 here and the last is clamped below.
    if (!std::isfinite(quantity))
        return 0;
    // The bounds are symmetric: 2.9 gives 2, -2.9 gives -2, 3e9 gives 2147483647 and -3e9 gives
    // -2147483647.
    constexpr double kLargest = double(std::numeric_limits<int32_t>::max());
    return int32_t(std::clamp(std::trunc(quantity), -kLargest, kLargest));
}

std::unique_ptr<CrateItemGenerator> NewGenerator() {
    const SeasonPassRewardSources& sources = SeasonPassRewardSources::Get();
    return sources.makeGenerator ? sources.makeGenerator() : CrateItemGenerator::Create();
}

// Passes the quantity twice, as drawn and cut to whole units: 2.5 goes out as 2.5 and as 2. It
// takes the stored quantity instead of asking the item again, so the player gets what was
// generated. The item must not be null.
void Give(const SeasonPassRewarder::Generated& generated, const std::string& subSource) {
    CrateItemDataBase& item = *generated.item;
    item.RewardPlayer(generated.quantity, SeasonPassRewarder::SOURCE, subSource,
                      ContentTypeName(item.GetCrateContentType()), item.GetRewardName(),
                      WholeAmount(generated.quantity), UserDataContent::None);
    if (const auto& effect = SeasonPassRewardSources::Get().rewardEffect)
        effect(item, generated.quantity);
}

}  // namespace

int32_t GetSeasonPassPoints() {
    const auto record = SeasonPassSources::Get().StatusRepo();
    return record ? record->challengePoints() : 0;
}

void AddSeasonPassPoints(int32_t points) {
    const auto record = SeasonPassSources::Get().StatusRepo();
    if (!record)
        return;
    const int32_t old = record->challengePoints();
    // Added in 64 bits so the sum cannot overflow before the clamp: 10 points with -25 added make
    // -15, which is stored as 0, and the event reports (0, 10).
    const int64_t sum = int64_t(old) + int64_t(points);
    const int32_t now = int32_t(std::clamp<int64_t>(sum, 0, std::numeric_limits<int32_t>::max()));
    record->SetChallengePoints(now);
    // Raised after the record is written, so a listener reading the points finds the new total. It
    // is raised even when the total did not change.
    SeasonPassEvents::RaisePointsChanged(now, old);
}

namespace Crates {

// Only the quantity counts; the other arguments are ignored. A quantity of 1.9 adds one point.
void SeasonPassPointCrateItemData::RewardPlayer(double quantity, const std::string&, const std::string&,
                                                const std::string&, const std::string&, int32_t,
                                                UserDataContent) {
    AddSeasonPassPoints(WholeAmount(quantity));
}

}  // namespace Crates

namespace Telvar {

SeasonMilestoneRewardEvent::SeasonMilestoneRewardEvent(const std::string& seasonId, RewardSettingType track,
                                                       int32_t milestoneIndex, const Reward& reward)
    : SeasonMilestoneRewardEvent(
          seasonId, track, milestoneIndex,
          [&] {
              // Currencies take their name from the hook. Without it they leave the switch and use
              // the display name like the other types, or an empty text if there is none.
              const auto& names = SeasonPassRewardSources::Get().currencyName;
              switch (reward.rewardType()) {
                  case ::RewardType::Shard:
                  case ::RewardType::SoftCurrency:
                  case ::RewardType::HardCurrency:
                  case ::RewardType::IdleCurrency:
                      if (names)
                          return names(reward.rewardType());
                      break;
                  default:
                      break;
              }
              return reward.displayName().value_or("");
          }(),
          reward.count()) {}

SeasonMilestoneRewardEvent::SeasonMilestoneRewardEvent(const std::string& seasonId, RewardSettingType track,
                                                       int32_t milestoneIndex, const std::string& itemName,
                                                       double itemAmount)
    : GameTelvarEvent("seasonMilestoneReward") {
    _fields["seasonId"] = TelvarEvent::FormatString(seasonId, VAR_CHAR_SIZE);
    _fields["seasonPassType"] = TelvarEvent::FormatString(TrackName(track), VAR_CHAR_SIZE);
    _fields["milestone"] = milestoneIndex;
    _fields["itemName"] = TelvarEvent::FormatString(itemName, VAR_CHAR_SIZE);
    _fields["amount"] = TelvarEvent::FormatString(GeneralNumber(itemAmount), VAR_CHAR_SIZE);
}

}  // namespace Telvar

std::optional<std::vector<SeasonPassRewarder::Generated>> SeasonPassRewarder::GenerateGoalItems(
    const ChallengeGoals::IChallengeGoal& goal) const {
    const GoalDataPtr& data = goal.GoalData();
    std::vector<Generated> items;
    // A goal without data yields an empty list, not nullopt: having nothing to give is no failure,
    // whereas nullopt means a reward could not be built.
    if (!data)
        return items;
    auto generator = NewGenerator();
    for (const Reward& reward : data->Rewards()) {
        std::shared_ptr<CrateItemDataBase> item = generator->GenerateItem(reward);
        if (!item) {
            Debug::LogError("#SeasonPass# A reward of the goal " + data->Id().value_or("") +
                            " has no item; the goal stays unclaimed.");
            return std::nullopt;
        }
        // Read before the item is moved away, and stored beside it so that CreditPlayerForGoal
        // gives this same amount.
        const double quantity = item->GetRewardItemQuantity();
        items.push_back({std::move(item), quantity, false});
    }
    return items;
}

void SeasonPassRewarder::CreditPlayerForGoal(const std::string& goalId,
                                             const std::vector<Generated>& items) const {
    for (const Generated& generated : items)
        Give(generated, goalId);
}

SeasonPassRewarder::Generated SeasonPassRewarder::GenerateCrateReward(
    const IChallengeProgressBarReward& reward) const {
    Generated generated;
    if (reward.Rewards().empty())
        return generated;
    // A copy, because CheckRewardValidity may rewrite its data id and the caller's reward must
    // stay as it is. Only the first entry is used.
    Reward record = reward.Rewards().front();
    const auto status = SeasonPassSources::Get().StatusRepo();
    const bool claimed = status && status->HasClaimedReward(reward.Id());
    CheckRewardValidity(record);
    std::shared_ptr<CrateItemDataBase> item = NewGenerator()->GenerateItem(record);
    if (!item)
        return generated;
    // A claimed reward follows the flag stored at its claim, since CanReward may answer
    // differently once the player has the item. An unclaimed one becomes a fallback when its item
    // cannot be rewarded permanently.
    generated.isFallback = claimed ? (status && status->HasClaimedFallback(reward.Id()))
                                   : !item->CanReward(UserDataContent::Permanent);
    if (generated.isFallback) {
        if (reward.RewardSettingType() == RewardSettingType::Bonus) {
            Debug::LogError("#SeasonPass# A bonus reward has no fallback: " + reward.Id() +
                            " is shown as it is.");
        } else {
            const auto& fallback = SeasonPassRewardSources::Get().fallbackItem;
            item = fallback ? fallback(reward.RewardSettingType(), item) : nullptr;
            if (!item)
                return Generated();
        }
    }
    // Asked after the swap, so a fallback brings its own quantity and not that of the item it
    // replaced.
    generated.quantity = item->GetRewardItemQuantity();
    // A fallback worth nothing (its generator's amounts unset) is no item: the reward waits.
    if (generated.isFallback && reward.RewardSettingType() != RewardSettingType::Bonus &&
        !(generated.quantity > 0))
        return Generated();
    generated.item = std::move(item);
    return generated;
}

bool SeasonPassRewarder::GiveRewardToPlayer(const IChallengeProgressBarReward& reward) const {
    // Must run before the claimed flags are written: once they are set, GenerateCrateReward goes
    // by the stored fallback flag and no longer asks CanReward.
    const Generated generated = GenerateCrateReward(reward);
    if (!generated.item) {
        Debug::LogError("#SeasonPass# The reward " + reward.Id() +
                        " has no item to give (no fallback for its track?); it stays unclaimed.");
        return false;
    }
    const auto status = SeasonPassSources::Get().StatusRepo();
    if (!status) {
        Debug::LogError("#SeasonPass# No season-pass record: the reward " + reward.Id() + " is not given.");
        return false;
    }
    // Both flags are set before Give, so code that Give triggers already finds the reward claimed.
    status->SetRewardClaimed(reward.Id(), true);
    status->SetFallbackClaimed(reward.Id(), generated.isFallback);
    Give(generated, reward.Id());
    return true;
}

void SeasonPassRewarder::CheckRewardValidity(Reward& reward) {
    switch (reward.cardType()) {
        case ::CardType::Character:
        case ::CardType::Repeater:
        case ::CardType::Costume:
        case ::CardType::Business:
            break;
        default:
            return;
    }
    const auto& lookup = SeasonPassRewardSources::Get().legacyCardType;
    if (!lookup)
        return;
    // A missing or empty answer leaves the reward's own data id in place, so the lookup cannot
    // blank it.
    if (const std::optional<std::string> legacy = lookup(reward.cardType(), reward.dataId().value_or(""));
        legacy && !legacy->empty())
        reward.UpdateDataId(*legacy);
}

void SeasonPassRewarder::SendSeasonMilestoneRewardEvent(const IChallengeProgressBarReward& reward,
                                                        const SeasonPassChallengeSettings* settings,
                                                        int32_t tier) {
    if (reward.Rewards().empty())
        return;
    // Without settings the event is still sent, with an empty season id.
    Moorfield::Services::Telvar::Telvar::Instance().SendEvent(
        Telvar::SeasonMilestoneRewardEvent(settings ? settings->ChallengeID() : std::string(),
                                           reward.RewardSettingType(), tier, reward.Rewards().front()));
}

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features
