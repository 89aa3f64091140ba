#pragma once
// Turns the item entries of backend replies into Reward records, and lists of
// rewards into crate contents, replacing unlocks the player already owns by
// their fallback.
//
// Type names may come with their first letter in either case ("softCurrency"
// or "SoftCurrency"); every later letter must match. An unknown name is logged
// and read as None.
//
// Threading: main thread (the crate item generator reads player state).

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/records/UserDataContent.h"
#include "rewards/records/CrateContent.h"
#include "rewards/records/ItemResponseData.h"
#include "rewards/records/Reward.h"
#include "rewards/records/RewardMap.h"

class RewardParserUtility {
public:
    // Pairs of item entries; keys are entries, not values, so two equal-looking
    // entries are still two keys.
    using ItemResponseMap = std::vector<std::pair<ItemResponseData, ItemResponseData>>;
    using CrateItems = std::vector<std::shared_ptr<CrateItemDataBase>>;

    static RewardType ParseRewardType(const std::optional<std::string>& text);
    static CardType ParseCardType(const std::optional<std::string>& text);
    // Exactly "main" is the permanent game; anything else the event.
    static UserDataContent ParseContentMode(const std::optional<std::string>& gameType);

    static Features::Crates::Reward ParseReward(const ItemResponseData& item);
    static std::vector<Features::Crates::Reward> ParseRewardList(const std::vector<ItemResponseData>& items);
    // Keeps the input order; throws std::invalid_argument when two keys parse
    // to equal rewards.
    static Features::Crates::RewardMap ParseRewardList(const ItemResponseMap& items);
    // The map form of ParseRewardList; the count is not used.
    static Features::Crates::RewardMap ParseFallbackData(const ItemResponseMap& items,
                                                         int32_t mainItemCount = 0);

    // One crate item per reward, in order, each with the weight "Weight" = "1".
    // An unlock that cannot be granted in `contentMode` is replaced by the
    // fallback map's value for it; it is left out (and logged) when the map is
    // absent, empty or has no entry for it. Then at most `mainItemCount` items
    // are kept (0 keeps all). Throws when the generator has no item for a reward
    // or no crate item kind for its type, and ArgumentOutOfRangeException for a
    // negative count.
    static std::shared_ptr<Features::Crates::ICrateContent> ParseCrateData(
        const std::vector<ItemResponseData>& items, UserDataContent contentMode,
        const Features::Crates::RewardMap* fallbackRewards, int32_t mainItemCount = 0);
    static std::shared_ptr<Features::Crates::ICrateContent> ParseCrateData(
        const std::vector<Features::Crates::Reward>& rewards, UserDataContent contentMode,
        const Features::Crates::RewardMap* fallbackRewards, int32_t mainItemCount = 0);
    // The values of the map, in order, checked against the player's current
    // content mode, with no fallback; the bare items.
    static CrateItems ParseCrateData(const Features::Crates::RewardMap& rewards, int32_t mainItemCount = 0);
};
