/*
 * Turns backend item entries into Reward records and then into crate items. ParseReward reads the
 * type, card type and content mode of one entry, and the list and map forms apply it to each entry
 * in order. The ParseCrateData overloads make an item for each reward through a
 * CrateItemGenerator, deal with unlocks that the content mode cannot reward, and cut the rows to
 * the requested count last. Unknown type names are logged and parsing goes on, while a negative
 * count or a reward without an item throws.
 */
#include "rewards/RewardParserUtility.h"

#include <cctype>

#include "core/Debug.h"
#include "economy/records/EconomyEquation.h"
#include "engine/DateTimeErrors.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "player/ports/ContentMode.h"
#include "rewards/records/CrateItemGenerator.h"
#include "rewards/records/WeightedCrateContents.h"

using Features::Crates::Reward;
using Features::Crates::RewardMap;

namespace {

std::string_view Trim(std::string_view text) {
    // std::isspace is undefined for negative values other than EOF, and a plain char may be
    // negative for bytes outside ASCII, hence the cast.
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return text;
}

bool IsDecimalInteger(std::string_view text) {
    if (text.empty())
        return false;
    size_t i = (text[0] == '+' || text[0] == '-') ? 1 : 0;
    // A sign with no digits after it is not a number: "-" is refused, while "+5" and "-5" pass.
    if (i == text.size())
        return false;
    for (; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

// Parses an enumeration the way the platform's parser does: surrounding blanks
// ignored, a member name matched case-sensitively, or a decimal integer taken as
// its value. On failure logs "Error parsing <typeName>: <input> \n <reason>".
template <class E, class FromName>
E ParseEnum(const std::optional<std::string>& text, const char* typeName, FromName fromName) {
    // An absent or empty text gives the same value as a failed parse, but without a log line.
    if (!text || text->empty())
        return E(-1);
    // The first letter is raised in a copy, so "softCurrency" is looked up as "SoftCurrency" while
    // the log line below still shows the text as it came. The copy must outlive trimmed, which is
    // a view into it.
    std::string name = *text;
    name[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
    const std::string_view trimmed = Trim(name);
    std::string reason;
    if (trimmed.empty()) {
        reason = "Must specify valid information for parsing in the string.";
    } else if (IsDecimalInteger(trimmed)) {
        try {
            // A number is taken as it is, without a check that the enumeration has a member of
            // that value. The text is known to be a sign and digits by now, so what can still fail
            // is the range, as with "3000000000".
            return E(Engine::ParseInt32(trimmed));
        } catch (const std::exception&) {
            reason = "Value was either too large or too small for an Int32.";
        }
    } else if (const auto value = fromName(trimmed)) {
        return *value;
    } else {
        reason = "Requested value '" + std::string(trimmed) + "' was not found.";
    }
    Engine::Log(Engine::LogType::Error,
                Engine::Format("Error parsing {0}: {1} \n {2}", typeName, *text, reason));
    return E(-1);
}

// Called before a generator is created. Cut relies on it: a negative count cast to size_t would
// become a huge number and the list would pass uncut.
void RequireCount(int32_t mainItemCount) {
    if (mainItemCount < 0)
        throw Engine::ArgumentOutOfRangeException("mainItemCount must be 0 or positive");
}

// Turns a missing item into an exception that names the reward, so callers can use the result
// without a null test.
std::shared_ptr<CrateItemDataBase> ItemFor(CrateItemGenerator& generator, const Reward& reward) {
    std::shared_ptr<CrateItemDataBase> item = generator.GenerateItem(reward);
    if (!item)
        throw std::runtime_error("[RewardParser] No crate item for the reward " + reward.ToString());
    return item;
}

template <class T>
std::vector<T> Cut(std::vector<T> rows, int32_t mainItemCount) {
    // Rows are dropped from the end. With five rows, a count of 2 keeps the first two, while 0 or
    // 7 keeps all five.
    if (mainItemCount != 0 && size_t(mainItemCount) < rows.size())
        rows.erase(rows.begin() + mainItemCount, rows.end());
    return rows;
}

// Drops the weights and keeps the order; the items are shared with the rows, not copied.
std::vector<std::shared_ptr<CrateItemDataBase>> ItemsOf(const std::vector<WeightedCrateContents>& rows) {
    std::vector<std::shared_ptr<CrateItemDataBase>> items;
    items.reserve(rows.size());
    for (const WeightedCrateContents& row : rows)
        items.push_back(row.item);
    return items;
}

}  // namespace

RewardType RewardParserUtility::ParseRewardType(const std::optional<std::string>& text) {
    return ParseEnum<RewardType>(text, "RewardType", RewardTypeFromName);
}

CardType RewardParserUtility::ParseCardType(const std::optional<std::string>& text) {
    return ParseEnum<CardType>(text, "CardType", CardTypeFromName);
}

UserDataContent RewardParserUtility::ParseContentMode(const std::optional<std::string>& gameType) {
    return gameType && *gameType == "main" ? UserDataContent::Permanent : UserDataContent::TimeLimitedEvent;
}

Reward RewardParserUtility::ParseReward(const ItemResponseData& item) {
    const RewardType rewardType = ParseRewardType(item.rewardType);
    const CardType cardType = ParseCardType(item.cardType);
    const UserDataContent contentMode = ParseContentMode(item.gameType);
    return Reward(rewardType, cardType, contentMode, item.dataId, item.displayName, item.count);
}

std::vector<Reward> RewardParserUtility::ParseRewardList(const std::vector<ItemResponseData>& items) {
    std::vector<Reward> rewards;
    rewards.reserve(items.size());
    for (const ItemResponseData& item : items)
        rewards.push_back(ParseReward(item));
    return rewards;
}

RewardMap RewardParserUtility::ParseRewardList(const ItemResponseMap& items) {
    RewardMap rewards;
    // Key and value go through the same ParseReward, so a reward parsed from an equal entry
    // elsewhere can be found in this map as a key.
    for (const auto& [key, value] : items)
        rewards.Add(ParseReward(key), ParseReward(value));
    return rewards;
}

RewardMap RewardParserUtility::ParseFallbackData(const ItemResponseMap& items, int32_t mainItemCount) {
    (void)mainItemCount;
    return ParseRewardList(items);
}

std::shared_ptr<Features::Crates::ICrateContent> RewardParserUtility::ParseCrateData(
    const std::vector<ItemResponseData>& items, UserDataContent contentMode, const RewardMap* fallbackRewards,
    int32_t mainItemCount) {
    return ParseCrateData(ParseRewardList(items), contentMode, fallbackRewards, mainItemCount);
}

std::shared_ptr<Features::Crates::ICrateContent> RewardParserUtility::ParseCrateData(
    const std::vector<Reward>& rewards, UserDataContent contentMode, const RewardMap* fallbackRewards,
    int32_t mainItemCount) {
    RequireCount(mainItemCount);
    const std::unique_ptr<CrateItemGenerator> generator = CrateItemGenerator::Create();
    std::vector<WeightedCrateContents> rows;
    for (const Reward& reward : rewards) {
        std::shared_ptr<CrateItemDataBase> item = ItemFor(*generator, reward);
        // Both conditions are needed: an item that is not an unlock stays in the crate even when
        // CanReward says no.
        if (!item->CanReward(contentMode) && item->IsUnlock()) {
            // The lookup uses the parsed reward, not the item made from it. The result is a plain
            // pointer that is used only within this pass of the loop.
            const Reward* fallback = fallbackRewards ? fallbackRewards->Find(reward) : nullptr;
            if (!fallback) {
                // Without a fallback for it the unlock is left out; only a map
                // that has entries but none for this reward is worth a log line.
                if (fallbackRewards && !fallbackRewards->empty())
                    Moorfield::Core::Debug::LogErrorFormat(
                        "[RewardParser] No fallback reward for {0}; it is left out of the crate",
                        reward.ToString());
                continue;
            }
            // The fallback's item goes in without a CanReward test of its own.
            item = ItemFor(*generator, *fallback);
        }
        rows.emplace_back(EconomyEquation::Create("Weight", "1"), std::move(item));
    }
    // The cut comes after replacing and leaving out, so an omitted unlock does not use up the
    // count. With three rewards and a count of 2, if the first is left out, the second and third
    // are kept.
    return std::make_shared<Features::Crates::CrateContent>(ItemsOf(Cut(std::move(rows), mainItemCount)));
}

RewardParserUtility::CrateItems RewardParserUtility::ParseCrateData(const RewardMap& rewards,
                                                                    int32_t mainItemCount) {
    RequireCount(mainItemCount);
    const ContentMode* service = ContentMode::instance();
    // There is no default content mode here: without the service the call throws before any item
    // is made.
    if (!service)
        throw std::logic_error("[RewardParser] The player-state service is not running");
    const UserDataContent contentMode = service->contentMode();
    const std::unique_ptr<CrateItemGenerator> generator = CrateItemGenerator::Create();
    std::vector<WeightedCrateContents> rows;
    for (const auto& entry : rewards.entries()) {
        // The item is made from the value of the pair; the key plays no part in this overload.
        std::shared_ptr<CrateItemDataBase> item = ItemFor(*generator, entry.second);
        // An unlock that cannot be rewarded is skipped without a log line.
        if (!item->CanReward(contentMode) && item->IsUnlock())
            continue;
        rows.emplace_back(EconomyEquation::Create("Weight", "1"), std::move(item));
    }
    return ItemsOf(Cut(std::move(rows), mainItemCount));
}
