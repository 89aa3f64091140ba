#pragma once
// The one record in which the game passes anything the player is granted: a
// character, a card, a shard, an amount of currency, season-pass points.
//
// A value: copied, compared field by field (exact strings, where absent and
// empty differ; exact doubles), hashed over the same six fields so that it can
// key a map.
//
// Threading: a value type; any thread.

#include <cstddef>
#include <optional>
#include <string>

#include "data/records/UserDataContent.h"
#include "engine/Json.h"
#include "rewards/records/RewardTypes.h"

namespace Features::Crates {

class Reward {
public:
    Reward() = default;
    Reward(RewardType rewardType, CardType cardType, UserDataContent contentMode,
           std::optional<std::string> dataId, std::optional<std::string> displayName, double count);

    RewardType rewardType() const { return _rewardType; }
    CardType cardType() const { return _cardType; }
    UserDataContent contentMode() const { return _contentMode; }
    const std::optional<std::string>& dataId() const { return _dataId; }
    const std::optional<std::string>& displayName() const { return _displayName; }
    double count() const { return _count; }

    void UpdateDataId(std::optional<std::string> dataId) { _dataId = std::move(dataId); }

    bool Equals(const Reward& other) const { return *this == other; }
    bool operator==(const Reward& other) const;
    size_t GetHashCode() const;

    // A short description for logs: "Character hero_1 x1 (Permanent)".
    std::string ToString() const;

    // Stored form: "_rewardType", "_cardType", "_contentMode" (integers),
    // "_dataId", "_displayName", "_count". FromJson reads a missing member as its
    // default and throws Engine::JsonException for a member of the wrong kind.
    Engine::Json ToJson() const;
    static Reward FromJson(const Engine::Json& json);

private:
    RewardType _rewardType = RewardType::None;
    CardType _cardType = CardType::None;
    UserDataContent _contentMode = UserDataContent::Permanent;
    std::optional<std::string> _dataId;
    std::optional<std::string> _displayName;
    double _count = 0;
};

}  // namespace Features::Crates

template <>
struct std::hash<Features::Crates::Reward> {
    size_t operator()(const Features::Crates::Reward& reward) const noexcept { return reward.GetHashCode(); }
};
