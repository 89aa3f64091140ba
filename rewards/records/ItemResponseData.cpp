/*
 * Builds one item entry from a JSON object or from ready values, then hashes and prints it. The
 * JSON constructor sends each member through ValueText, so numbers, booleans and strings all
 * arrive as text, and count is parsed back from that text.
 */
#include "rewards/records/ItemResponseData.h"

#include "engine/Format.h"

namespace {

// The text of a value: strings as they are, numbers and booleans as .NET writes them.
std::string ValueText(const Engine::Json& json, const char* key) {
    if (!json.is_object())
        throw Engine::JsonException("ItemResponseData: the item entry is not an object");
    const Engine::Json* value = Engine::JsonMember(json, key);
    if (!value)
        throw Engine::JsonException(std::string("ItemResponseData: \"") + key + "\" is missing or null");
    if (const auto text = Engine::JsonString(value))
        return *text;
    // Tried before JsonNumber, so a whole number is written as plain digits, 12 as "12", without
    // the floating-point formatter.
    if (const auto natural = Engine::JsonNatural(value))
        return std::to_string(*natural);
    // "R" is the round-trip format: a count of 0.1 parses back to the same double.
    if (const auto number = Engine::JsonNumber(value))
        return Engine::FormatArg(*number).ToString("R");
    if (const auto flag = Engine::JsonBool(value))
        return *flag ? "True" : "False";
    // Arrays and objects end up here as their JSON text.
    return Engine::WriteJson(*value);
}

}  // namespace

ItemResponseData::ItemResponseData(std::string rewardType, std::string cardType, std::string gameType,
                                   std::string dataId, std::string displayName, double count)
    : rewardType(std::move(rewardType)),
      cardType(std::move(cardType)),
      gameType(std::move(gameType)),
      dataId(std::move(dataId)),
      displayName(std::move(displayName)),
      count(count) {}

// Members initialise in declaration order, so with several bad keys the exception names the first,
// rewardType before cardType.
ItemResponseData::ItemResponseData(const Engine::Json& json)
    : rewardType(ValueText(json, "rewardType")),
      cardType(ValueText(json, "cardType")),
      gameType(ValueText(json, "gameType")),
      dataId(ValueText(json, "dataId")),
      displayName(ValueText(json, "displayName")),
      count(Engine::ParseDouble(ValueText(json, "count"))) {}

size_t ItemResponseData::GetHashCode() const {
    // 0.0 and -0.0 are equal, so they must hash alike.
    const double hashedCount = count == 0 ? 0.0 : count;
    size_t hash = std::hash<double>()(hashedCount);
    // Multiplying by 31 between texts makes position count: swapping cardType and gameType changes
    // the sum.
    for (const std::string* text : {&rewardType, &cardType, &gameType, &dataId, &displayName})
        hash = hash * 31 + std::hash<std::string>()(*text);
    return hash;
}

std::string ItemResponseData::ToString() const {
    return Engine::Format(
        "ItemResponseData: rewardType: {0}, cardType: {1}, gameType: {2}, dataId: {3}, displayName: {4}, "
        "count: {5}",
        rewardType, cardType, gameType, dataId, displayName, count);
}
