/*
 * Turns the season-pass settings document into milestone tracks and goal lanes. The two document
 * checks log a problem and return false, while the Parse functions throw ChallengeParseError
 * through Fail for data they cannot use, which abandons the whole parse. Milder faults are logged
 * and repaired on the spot: an incomplete or negative reward is left out, and negative points or
 * targets become 0. Goal settings are read from the outside in, ParseGoalSettings calling
 * ParseGoals for its lanes, and both goals and milestones get their rewards from ParseRewards.
 * Scalar values are taken as text first and converted afterwards.
 */
#include "seasonpass/records/ChallengeParser.h"

#include <array>
#include <utility>

#include "core/Debug.h"
#include "core/collections/IDictionaryExtensions.h"
#include "rewards/records/RewardTypes.h"

namespace Moorfield::SeasonPass::Scripts::Challenges {

namespace {

using ChallengeGoals::ChallengeGoalTargetType;
using Engine::Json;

constexpr std::array<std::pair<std::string_view, UserDataContent>, 4> kContentNames{{
    {"None", UserDataContent::None},
    {"Permanent", UserDataContent::Permanent},
    {"TimeLimitedEvent", UserDataContent::TimeLimitedEvent},
    {"Both", UserDataContent::Both},
}};

// Being noreturn, it lets callers dereference an optional right after the test that calls it, and
// lets ContentFromText end without a return value.
[[noreturn]] void Fail(const std::string& why) {
    throw ChallengeParseError(why);
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// A reward or card type by exact name, or by the number of a member.
template <class E>
std::optional<E> TypeFromText(const std::string& text, std::optional<E> (*fromName)(std::string_view),
                              std::optional<std::string_view> (*nameOf)(E)) {
    // The name is tried before the number. A number counts only if nameOf knows a member with that
    // value, so an arbitrary integer never becomes an enum value without a name. The two function
    // pointers let reward types and card types share this rule.
    if (const std::optional<E> named = fromName(text))
        return named;
    const std::optional<int32_t> number = ChallengeValueText::ToInt32(text);
    if (number && nameOf(E(*number)))
        return E(*number);
    return std::nullopt;
}

}  // namespace

void ChallengeParserBase::LogParseFailure(std::string_view why) {
    Core::Debug::LogError("#SeasonPassChallenge# The season-pass settings cannot be read: " +
                          std::string(why));
}

bool ChallengeParserBase::CheckDocumentText(const std::string& text, Json& document) {
    // The size is tested before parsing, so an oversized text costs no parse. A text of exactly
    // kMaxDocumentBytes still passes.
    if (text.size() > kMaxDocumentBytes) {
        LogParseFailure("a text of " + std::to_string(text.size()) + " bytes, more than " +
                        std::to_string(kMaxDocumentBytes));
        return false;
    }
    std::string error;
    std::optional<Json> parsed = Engine::TryParseJson(text, &error);
    if (!parsed) {
        LogParseFailure("the text is no JSON: " + error);
        return false;
    }
    // The caller's document is written only here, after a successful parse; on either failure it
    // keeps what it held before.
    document = std::move(*parsed);
    return true;
}

bool ChallengeParserBase::CheckDocument(const Json& json) {
    // A document built in memory rather than read: its log text must be writable.
    if (Engine::JsonTooDeep(json)) {
        LogParseFailure("the document nests deeper than " + std::to_string(Engine::kMaxJsonDepth) +
                        " levels");
        return false;
    }
    return true;
}

bool ChallengeParserBase::ValidateJsonData(const Json* json, const std::vector<std::string_view>& keys) {
    // Stops at the first key that is not found, so one call reports at most one missing key. A
    // null pointer or a value that is no object fails on the first key, whatever that key is; with
    // an empty key list the result is true even for null.
    for (const std::string_view key : keys) {
        if (json != nullptr && json->is_object() && Core::IDictionaryExtensions::ContainsKeyPath(*json, key))
            continue;
        Core::Debug::LogError("#Challenge# JsonData doesn't contain key: " + std::string(key));
        Core::Debug::LogError("#Challenge# JsonData: " + ChallengeValueText::ForLog(json));
        return false;
    }
    return true;
}

const Json& ChallengeParserBase::Needed(const Json& object, std::string_view key) {
    // A key that is present with the value null is treated like an absent one, so callers get a
    // reference to a real value or an exception. The reference points into the given object and
    // lives as long as that does.
    const Json* value = Engine::JsonMember(object, key);
    if (value == nullptr)
        Fail("the key " + Quoted(key) + " is missing or null");
    return *value;
}

std::string ChallengeParserBase::NeededText(const Json& object, std::string_view key) {
    // Needed throws before a null could get here; the dereference relies on Of giving a text for
    // any value that is present.
    return *ChallengeValueText::Of(&Needed(object, key));
}

OptionalText ChallengeParserBase::TextIfPresent(const Json& object, std::string_view key) {
    // The counterpart of NeededText for optional keys: an absent key gives an empty optional
    // instead of an exception, and the caller picks the default.
    return ChallengeValueText::Of(Engine::JsonMember(object, key));
}

int32_t ChallengeParserBase::NeededInt32(const Json& object, std::string_view key) {
    // Going through the text form means that a JSON number and a string with the same digits meet
    // the same conversion. The text is also kept for the error message, which shows what was
    // found.
    const std::string text = NeededText(object, key);
    const std::optional<int32_t> value = ChallengeValueText::ToInt32(text);
    if (!value)
        Fail(Quoted(key) + " is no 32-bit whole number: " + Quoted(text));
    return *value;
}

int64_t ChallengeParserBase::NeededInt64(const Json& object, std::string_view key) {
    const std::string text = NeededText(object, key);
    const std::optional<int64_t> value = ChallengeValueText::ToInteger(text);
    if (!value)
        Fail(Quoted(key) + " is no 64-bit whole number: " + Quoted(text));
    return *value;
}

double ChallengeParserBase::NeededReal(const Json& object, std::string_view key) {
    const std::string text = NeededText(object, key);
    const std::optional<double> value = ChallengeValueText::ToReal(text);
    if (!value)
        Fail(Quoted(key) + " is no finite number: " + Quoted(text));
    return *value;
}

bool ChallengeParserBase::NeededBoolean(const Json& object, std::string_view key) {
    const std::string text = NeededText(object, key);
    const std::optional<bool> value = ChallengeValueText::ToBoolean(text);
    if (!value)
        Fail(Quoted(key) + " is neither true nor false: " + Quoted(text));
    return *value;
}

// Checks the kind first and the size second, then hands back the same reference, so a loop can run
// straight over the result while the caller's document stays alive. A size of exactly
// kMaxListItems is accepted.
const Json& ChallengeParserBase::AsObject(const Json& value, std::string_view what) {
    if (!value.is_object())
        Fail(std::string(what) + " is no object but " + std::string(Engine::JsonKindName(value)));
    if (value.size() > kMaxListItems)
        Fail(std::string(what) + " has " + std::to_string(value.size()) + " members, more than " +
             std::to_string(kMaxListItems));
    return value;
}

const Json& ChallengeParserBase::AsArray(const Json& value, std::string_view what) {
    if (!value.is_array())
        Fail(std::string(what) + " is no array but " + std::string(Engine::JsonKindName(value)));
    if (value.size() > kMaxListItems)
        Fail(std::string(what) + " has " + std::to_string(value.size()) + " elements, more than " +
             std::to_string(kMaxListItems));
    return value;
}

UserDataContent ChallengeParserBase::ContentFromText(const std::string& text) {
    for (const auto& [name, content] : kContentNames)
        if (name == text)
            return content;
    // A number must equal one of the listed contents. It is compared with the table rather than
    // cast, so an unlisted value ends in the exception below.
    if (const std::optional<int32_t> number = ChallengeValueText::ToInt32(text))
        for (const auto& [name, content] : kContentNames)
            if (int32_t(content) == *number)
                return content;
    Fail("the content mode " + Quoted(text) + " is unknown");
}

std::vector<Reward> ChallengeParserBase::ParseRewards(const Json& json) {
    const Json& rewards = AsArray(json, "a reward list");
    std::vector<Reward> list;
    for (const Json& entry : rewards) {
        // An entry that lacks one of these keys costs only itself: it is logged and skipped, and
        // the rest of the list is still read. The returned list can therefore be shorter than the
        // document's, or empty.
        if (!ValidateJsonData(&entry, {"rewardType", "contentMode", "dataId", "displayName", "count"})) {
            Core::Debug::LogError("invalid data rewardJsonData in rewardsJsonData: " +
                                  ChallengeValueText::ForLog(&rewards));
            continue;
        }
        const std::string typeText = NeededText(entry, "rewardType");
        const std::optional<RewardType> type =
            TypeFromText<RewardType>(typeText, RewardTypeFromName, RewardTypeName);
        if (!type)
            Fail("the reward type " + Quoted(typeText) + " is unknown");
        // The card type is not among the keys checked above, so an entry without it does not get
        // skipped but fails the whole parse, just as an unknown type name does.
        const std::string cardText = NeededText(entry, "cardType");
        const std::optional<CardType> card = TypeFromText<CardType>(cardText, CardTypeFromName, CardTypeName);
        if (!card)
            Fail("the card type " + Quoted(cardText) + " is unknown");
        const UserDataContent content = ContentFromText(NeededText(entry, "contentMode"));
        std::string dataId = NeededText(entry, "dataId");
        std::string displayName = NeededText(entry, "displayName");
        const double count = NeededReal(entry, "count");
        // A count of 0 passes and gives a reward of nothing; -1 drops the entry. The test comes
        // before dataId is moved away, because the log names it.
        if (count < 0) {
            // A reward never takes from the player.
            Core::Debug::LogError("#SeasonPassChallenge# A reward of " + dataId + " with the count " +
                                  std::to_string(count) + " is left out: a count is never negative");
            continue;
        }
        list.emplace_back(*type, *card, content, std::move(dataId), std::move(displayName), count);
    }
    return list;
}

std::vector<std::string> ChallengeParserBase::ParseStartingQuestIds(const Json& json) {
    std::vector<std::string> ids;
    for (const Json& element : AsArray(json, "\"startingQuestIds\"")) {
        // Ids must be JSON strings. Unlike the values read through NeededText, a bare number such
        // as 7 is refused here, and one bad element fails the whole list.
        if (!element.is_string())
            Fail("a starting quest id is no text but " + std::string(Engine::JsonKindName(element)));
        ids.push_back(*ChallengeValueText::Of(&element));
    }
    return ids;
}

MilestoneTracks ChallengeParserBase::ParseChallengeProgressBarRewards(const Json& json) {
    MilestoneTracks tracks;
    for (const auto& [trackName, milestones] : AsObject(json, "\"challengeProgressBarRewards\"").items()) {
        // Counts within one track and starts again at 0 for the next. No entry is skipped in this
        // loop, so the position always matches the index in the document.
        int32_t position = 0;
        for (const Json& entry : AsArray(milestones, "the track " + Quoted(trackName))) {
            std::optional<RewardSettingType> type;
            if (const OptionalText typeText = TextIfPresent(entry, "type"))
                type = RewardSettingTypeFromText(*typeText);
            // The milestone's own type wins; the track name serves when that type is absent or not
            // recognised. An entry without a type in the track "Paid" becomes Paid, while in a
            // track with some other name it fails the parse.
            if (!type)
                type = RewardSettingTypeFromText(trackName);
            if (!type)
                Fail("the milestone " + std::to_string(position) + " of " + Quoted(trackName) +
                     " has no known track type");
            int32_t requiredPoints = NeededInt32(entry, "requiredPoints");
            if (requiredPoints < 0) {
                Core::Debug::LogError("#SeasonPassChallenge# The milestone " + std::to_string(position) +
                                      " of " + Quoted(trackName) + " needs " +
                                      std::to_string(requiredPoints) + " points; 0 is used");
                requiredPoints = 0;
            }
            std::vector<Reward> rewards = ParseRewards(Needed(entry, "rewards"));
            // The id uses the resolved type, not the track name, with the position from 0, while
            // the number passed beside it starts at 1. The third milestone of a Paid track gets
            // the id "Paid_2" and the number 3. Reordering milestones in the document therefore
            // changes their ids.
            const std::string id = std::string(RewardSettingTypeName(*type)) + "_" + std::to_string(position);
            tracks.AddToListInValues(trackName,
                                     std::make_shared<ChallengeProgressBarReward>(
                                         *type, requiredPoints, std::move(rewards), id, position + 1));
            ++position;
        }
    }
    return tracks;
}

ChallengeMap<GoalSettingsPtr> ChallengeParserBase::ParseGoalSettings(const Json& json) {
    ChallengeMap<GoalSettingsPtr> settings;
    for (const auto& [laneTypeName, entry] : AsObject(json, "\"goalSettings\"").items()) {
        // The lane type must be given in the entry itself; unlike the milestones, there is no
        // fallback to the key, which serves as the map key and in the error text.
        const std::string typeText = NeededText(entry, "type");
        const std::optional<ChallengeGoalType> type = ChallengeGoalTypeFromText(typeText);
        if (!type)
            Fail("the lane type " + Quoted(typeText) + " of " + Quoted(laneTypeName) + " is unknown");
        // Colour and next lane are optional and become empty strings when absent, so the settings
        // object receives plain strings in both cases.
        OptionalText typeBgColor = TextIfPresent(entry, "typeBgColor");
        OptionalText nextGoalLaneId = TextIfPresent(entry, "nextGoalLaneId");
        GoalLanes lanes = ParseGoals(Needed(entry, "goalsLane"));
        settings.Set(laneTypeName, std::make_shared<SeasonPass::DefaultChallengeGoalSettings>(
                                       *type, typeBgColor.value_or(std::string()), std::move(lanes),
                                       nextGoalLaneId.value_or(std::string())));
    }
    return settings;
}

GoalLanes ChallengeParserBase::ParseGoals(const Json& json) {
    // Lanes are filled goal by goal, so a lane whose array is empty leaves no key in the result.
    GoalLanes lanes;
    for (const auto& [laneId, goals] : AsObject(json, "\"goalsLane\"").items()) {
        for (const Json& entry : AsArray(goals, "the lane " + Quoted(laneId))) {
            // A missing key is logged here; reading it below fails the parse.
            ValidateJsonData(&entry, {"rewards", "goalTargetType", "contentMode", "id", "description"});
            const std::string targetText = NeededText(entry, "goalTargetType");
            const std::optional<ChallengeGoalTargetType> target =
                ChallengeGoals::ChallengeGoalTargetTypeFromText(targetText);
            if (!target)
                Fail("the goal target type " + Quoted(targetText) + " is unknown");
            const UserDataContent content = ContentFromText(NeededText(entry, "contentMode"));
            // Read before the quantities because the messages below name the goal by it; for the
            // same reason it is moved only when the goal is built at the end.
            std::string id = NeededText(entry, "id");
            std::string dataId = NeededText(entry, "dataId");
            double targetQuantity = NeededReal(entry, "targetQuantity");
            // A negative target is raised to 0 and the goal is kept, unlike a negative reward
            // count, which drops its reward: -5 becomes 0 here.
            if (targetQuantity < 0) {
                Core::Debug::LogError("#SeasonPassChallenge# The goal " + id + " has the target " +
                                      std::to_string(targetQuantity) + "; 0 is used");
                targetQuantity = 0;
            }
            std::string description = NeededText(entry, "description");
            std::vector<double> secondaryValues;
            // Secondary values are optional: when the key is absent or holds something other than
            // an array, the goal gets an empty list and nothing is logged. Once there is an array,
            // each element must be a number, and a null or a word in it fails the parse.
            if (const Json* values = Engine::JsonMember(entry, "secondaryValues");
                values && values->is_array()) {
                // The kind is already known here, so AsArray adds the limit on the number of
                // elements.
                for (const Json& element : AsArray(*values, "\"secondaryValues\" of " + Quoted(id))) {
                    const OptionalText text = ChallengeValueText::Of(&element);
                    const std::optional<double> value =
                        text ? ChallengeValueText::ToReal(*text) : std::nullopt;
                    if (!value)
                        Fail("a secondary value of the goal " + Quoted(id) + " is no finite number");
                    secondaryValues.push_back(*value);
                }
            }
            // The key itself is required, but the list may come back empty, since ParseRewards
            // leaves out entries it cannot use; the goal is kept even then.
            std::vector<Reward> rewards = ParseRewards(Needed(entry, "rewards"));
            lanes.AddToListInValues(
                laneId, std::make_shared<ChallengeGoalDataSettings>(
                            *target, content, std::move(id), std::move(dataId), std::move(description),
                            targetQuantity, std::move(secondaryValues), std::move(rewards)));
        }
    }
    return lanes;
}

}  // namespace Moorfield::SeasonPass::Scripts::Challenges
