#pragma once
// One item entry of a backend reply: what a purchase, a milestone or a tier
// grants, before it is parsed into a Reward.
//
// A value: two items are equal when all six fields are (exact texts, exact
// counts), and std::hash hashes the same six, so an item can key a map.
//
// Threading: a value type; any thread.

#include <cstddef>
#include <functional>
#include <string>

#include "engine/Json.h"

class ItemResponseData {
public:
    ItemResponseData() = default;
    ItemResponseData(std::string rewardType, std::string cardType, std::string gameType, std::string dataId,
                     std::string displayName, double count);
    // Reads "rewardType", "cardType", "gameType", "dataId", "displayName" and
    // "count" from one object, each as the text of its value; "count" is then
    // read as an en-US number. Throws Engine::JsonException for a value that is
    // not an object or a key that is missing or null, and Engine::FormatException
    // (or OverflowException) for a count that is not a number.
    explicit ItemResponseData(const Engine::Json& json);

    bool operator==(const ItemResponseData& other) const = default;
    size_t GetHashCode() const;
    // "ItemResponseData: rewardType: {0}, cardType: {1}, gameType: {2}, dataId:
    // {3}, displayName: {4}, count: {5}" with the six fields.
    std::string ToString() const;

    std::string rewardType;
    std::string cardType;
    std::string gameType;
    std::string dataId;
    std::string displayName;
    double count = 0;
};

template <>
struct std::hash<ItemResponseData> {
    size_t operator()(const ItemResponseData& item) const noexcept { return item.GetHashCode(); }
};
