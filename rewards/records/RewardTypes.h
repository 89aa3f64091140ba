#pragma once
// The kinds of rewards and of cards, shared by every subsystem that grants
// something. The numeric values are stored in saves and design data.

#include <cstdint>
#include <optional>
#include <string_view>

enum class RewardType : int32_t {
    None = -1,
    Character = 0,
    Repeater = 1,
    Costume = 2,
    Business = 3,
    Card = 4,
    Shard = 5,
    SoftCurrency = 6,
    HardCurrency = 7,
    IdleCurrency = 8,
    Avatar = 9,
    SeasonPassPoints = 10,
    SeasonPassPremium = 11,
};

enum class CardType : int32_t {
    None = -1,
    Character = 0,
    Repeater = 1,
    Costume = 2,
    Business = 3,
};

// The member name of a value, or nullopt for a value that is no member.
std::optional<std::string_view> RewardTypeName(RewardType value);
std::optional<std::string_view> CardTypeName(CardType value);
// The member of that exact (case-sensitive) name.
std::optional<RewardType> RewardTypeFromName(std::string_view name);
std::optional<CardType> CardTypeFromName(std::string_view name);
