/*
 * Translates reward and card types to their names and back. Each enum has one table that serves
 * both directions through a pair of shared linear searches, so a new member needs a single new
 * row.
 */
#include "rewards/records/RewardTypes.h"

#include <array>
#include <utility>

namespace {

// Keep the size equal to the number of rows. A size too large would add rows of value 0 and an
// empty name, and the text "" would then read as Character.
constexpr std::array<std::pair<RewardType, std::string_view>, 13> kRewardTypes = {{
    {RewardType::None, "None"},
    {RewardType::Character, "Character"},
    {RewardType::Repeater, "Repeater"},
    {RewardType::Costume, "Costume"},
    {RewardType::Business, "Business"},
    {RewardType::Card, "Card"},
    {RewardType::Shard, "Shard"},
    {RewardType::SoftCurrency, "SoftCurrency"},
    {RewardType::HardCurrency, "HardCurrency"},
    {RewardType::IdleCurrency, "IdleCurrency"},
    {RewardType::Avatar, "Avatar"},
    {RewardType::SeasonPassPoints, "SeasonPassPoints"},
    {RewardType::SeasonPassPremium, "SeasonPassPremium"},
}};

constexpr std::array<std::pair<CardType, std::string_view>, 5> kCardTypes = {{
    {CardType::None, "None"},
    {CardType::Character, "Character"},
    {CardType::Repeater, "Repeater"},
    {CardType::Costume, "Costume"},
    {CardType::Business, "Business"},
}};

// The returned view points into a string literal, so it stays valid for the whole run.
template <class E, size_t N>
std::optional<std::string_view> NameOf(const std::array<std::pair<E, std::string_view>, N>& table, E value) {
    for (const auto& [member, name] : table)
        if (member == value)
            return name;
    return std::nullopt;
}

// The text must match in full: "card" or "Card " finds nothing and gives nullopt.
template <class E, size_t N>
std::optional<E> ValueOf(const std::array<std::pair<E, std::string_view>, N>& table, std::string_view text) {
    for (const auto& [member, name] : table)
        if (name == text)
            return member;
    return std::nullopt;
}

}  // namespace

std::optional<std::string_view> RewardTypeName(RewardType value) {
    return NameOf(kRewardTypes, value);
}
std::optional<std::string_view> CardTypeName(CardType value) {
    return NameOf(kCardTypes, value);
}
std::optional<RewardType> RewardTypeFromName(std::string_view name) {
    return ValueOf(kRewardTypes, name);
}
std::optional<CardType> CardTypeFromName(std::string_view name) {
    return ValueOf(kCardTypes, name);
}
