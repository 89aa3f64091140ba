#pragma once
// One item entry of a backend reply: what a purchase, a milestone or a tier
// grants, before it is parsed into a Reward.
//
// Threading: a value type; any thread.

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

    std::string rewardType;
    std::string cardType;
    std::string gameType;
    std::string dataId;
    std::string displayName;
    double count = 0;
};
