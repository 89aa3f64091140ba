/*
 * Compares, hashes, prints and stores a reward. Equality and the hash cover the same six fields,
 * which lets a reward key a map. ToJson and FromJson mirror each other, and the small readers
 * above them separate a missing member, which takes a default, from one of the wrong kind, which
 * throws.
 */
#include "rewards/records/Reward.h"

#include <functional>

#include "engine/Format.h"

namespace Features::Crates {

namespace {

// Folds one value into the running hash. The shifted copies of the seed make the result depend on
// the order of calls, so a swapped reward type and card type normally hash apart.
void Mix(size_t& seed, size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

size_t HashText(const std::optional<std::string>& text) {
    return text ? std::hash<std::string>()(*text) : size_t(0x5bd1e995);  // absent hashes apart from ""
}

int32_t ReadInteger(const Engine::Json& json, const char* name, int32_t fallback) {
    if (!Engine::JsonMember(json, name))
        return fallback;
    // The range is tested before the cast: 2147483648 throws here instead of turning into a
    // negative enum value.
    const auto value = Engine::JsonNatural(json, name);
    if (!value || *value < INT32_MIN || *value > INT32_MAX)
        throw Engine::JsonException(std::string("Reward: \"") + name + "\" must be a 32-bit whole number");
    return int32_t(*value);
}

// A missing member gives nullopt, while "" stays a present, empty string; operator== tells the two
// apart.
std::optional<std::string> ReadText(const Engine::Json& json, const char* name) {
    if (!Engine::JsonMember(json, name))
        return std::nullopt;
    const auto value = Engine::JsonString(json, name);
    if (!value)
        throw Engine::JsonException(std::string("Reward: \"") + name + "\" must be a string");
    return value;
}

}  // namespace

Reward::Reward(RewardType rewardType, CardType cardType, UserDataContent contentMode,
               std::optional<std::string> dataId, std::optional<std::string> displayName, double count)
    : _rewardType(rewardType),
      _cardType(cardType),
      _contentMode(contentMode),
      _dataId(std::move(dataId)),
      _displayName(std::move(displayName)),
      _count(count) {}

bool Reward::operator==(const Reward& other) const {
    // Exact equality on purpose: rewards key maps, and no tolerance is wanted.
    return _rewardType == other._rewardType && _cardType == other._cardType &&
           _contentMode == other._contentMode && _dataId == other._dataId &&
           _displayName == other._displayName && _count == other._count;
}

// Hash only what operator== compares. A field added here alone could give equal rewards different
// hashes, and map look-ups would miss.
size_t Reward::GetHashCode() const {
    size_t seed = 0;
    Mix(seed, std::hash<int32_t>()(int32_t(_rewardType)));
    Mix(seed, std::hash<int32_t>()(int32_t(_cardType)));
    Mix(seed, std::hash<int32_t>()(int32_t(_contentMode)));
    Mix(seed, HashText(_dataId));
    Mix(seed, HashText(_displayName));
    // 0.0 and -0.0 are equal, so they must hash alike.
    Mix(seed, _count == 0 ? 0 : std::hash<double>()(_count));
    return seed;
}

std::string Reward::ToString() const {
    // A value outside the enum has no name and prints as its number, so RewardType(42) shows as
    // "42".
    const auto type = RewardTypeName(_rewardType);
    return Engine::Format("{0} {1} x{2} ({3})",
                          type ? std::string(*type) : std::to_string(int32_t(_rewardType)),
                          _dataId.value_or("-"), _count,
                          _contentMode == UserDataContent::Permanent ? "Permanent" : "TimeLimitedEvent");
}

Engine::Json Reward::ToJson() const {
    Engine::Json json = Engine::Json::object();
    json["_rewardType"] = int32_t(_rewardType);
    json["_cardType"] = int32_t(_cardType);
    json["_contentMode"] = int32_t(_contentMode);
    // An absent text is written as JSON null, and ReadText turns it back into nullopt.
    json["_dataId"] = _dataId ? Engine::Json(*_dataId) : Engine::Json();
    json["_displayName"] = _displayName ? Engine::Json(*_displayName) : Engine::Json();
    json["_count"] = Engine::JsonFromDouble(_count);
    return json;
}

Reward Reward::FromJson(const Engine::Json& json) {
    double count = 0;
    if (Engine::JsonMember(json, "_count")) {
        const auto value = Engine::JsonDouble(Engine::JsonMember(json, "_count"));
        if (!value)
            throw Engine::JsonException("Reward: \"_count\" must be a number");
        count = *value;
    }
    // -1 is None in both enums. The casts accept numbers that are no member, so unknown types
    // survive a load and a save unchanged.
    return Reward(RewardType(ReadInteger(json, "_rewardType", -1)),
                  CardType(ReadInteger(json, "_cardType", -1)),
                  UserDataContent(ReadInteger(json, "_contentMode", 0)), ReadText(json, "_dataId"),
                  ReadText(json, "_displayName"), count);
}

}  // namespace Features::Crates
