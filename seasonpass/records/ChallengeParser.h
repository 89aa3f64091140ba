#pragma once
// ChallengeParser<T>: turns a challenge's settings document (the backend's
// reply, or the text of its local copy) into a settings record T. It reads
// what every challenge has (goal lanes, goals, rewards, starting quests,
// milestone tracks, key checks); a derived parser reads the rest.
//
// The document is outside input. A text over kMaxDocumentBytes, a document
// deeper than the JSON reader takes, a list over kMaxListItems, a value text
// over its cap, a needed key missing or null, or a value that does not convert
// all make the parse give none, with one logged error saying why; nothing
// throws out of Parse. Amounts that would take something from the player
// (a negative reward count) are refused, and negative points or targets are
// read as 0, each with a logged error.
//
// The parser keeps no state between calls. Threading: main thread.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/EncryptedSerializedFile.h"
#include "engine/Json.h"
#include "seasonpass/records/ChallengeSettings.h"
#include "seasonpass/records/ChallengeValueText.h"

namespace Moorfield::SeasonPass::Scripts::Challenges {

// The readers every challenge parser shares; they throw ChallengeParseError.
class ChallengeParserBase {
public:
    static constexpr size_t kMaxDocumentBytes = 1024 * 1024;
    static constexpr size_t kMaxListItems = 1024;

    // Whether every key is a member of json (a null member counts). At the
    // first missing key it logs that key and the value's text, and gives false.
    static bool ValidateJsonData(const Engine::Json* json, const std::vector<std::string_view>& keys);

    // Lane-type name -> lane type with its lanes, in document order.
    static ChallengeMap<GoalSettingsPtr> ParseGoalSettings(const Engine::Json& json);
    // Lane id -> its goals in order; a lane without goals is left out.
    static GoalLanes ParseGoals(const Engine::Json& json);
    // An entry without one of its five required keys is skipped (logged).
    static std::vector<Reward> ParseRewards(const Engine::Json& json);
    static std::vector<std::string> ParseStartingQuestIds(const Engine::Json& json);
    // Track name -> its milestones in order; a track without milestones is left out.
    static MilestoneTracks ParseChallengeProgressBarRewards(const Engine::Json& json);

protected:
    // The logged way out of Parse: the error, and none.
    static void LogParseFailure(std::string_view why);
    static bool CheckDocumentText(const std::string& text, Engine::Json& document);
    static bool CheckDocument(const Engine::Json& json);

    // A member that must be there and not null.
    static const Engine::Json& Needed(const Engine::Json& object, std::string_view key);
    static std::string NeededText(const Engine::Json& object, std::string_view key);
    // The member's text when it is there and not null, else none.
    static OptionalText TextIfPresent(const Engine::Json& object, std::string_view key);
    static int32_t NeededInt32(const Engine::Json& object, std::string_view key);
    static int64_t NeededInt64(const Engine::Json& object, std::string_view key);
    static double NeededReal(const Engine::Json& object, std::string_view key);
    static bool NeededBoolean(const Engine::Json& object, std::string_view key);
    // The value as an object / an array within kMaxListItems members.
    static const Engine::Json& AsObject(const Engine::Json& value, std::string_view what);
    static const Engine::Json& AsArray(const Engine::Json& value, std::string_view what);
    static UserDataContent ContentFromText(const std::string& text);
};

template <class T>
class ChallengeParser : public ChallengeParserBase, public Core::ICustomParser<T> {
public:
    // The text of a document; none when it is no JSON or does not read.
    std::shared_ptr<T> Parse(const std::string& text) override {
        Engine::Json document;
        if (!CheckDocumentText(text, document))
            return nullptr;
        return Parse(document);
    }

    // A parsed document; none when it does not read.
    std::shared_ptr<T> Parse(const Engine::Json& json) override {
        if (!CheckDocument(json))
            return nullptr;
        try {
            return ParseChallengeSettings(json);
        } catch (const std::exception& e) {
            LogParseFailure(e.what());
            return nullptr;
        }
    }

    // The record, or none when a required key is missing (logged); throws
    // ChallengeParseError for anything else that does not read.
    virtual std::shared_ptr<T> ParseChallengeSettings(const Engine::Json& json) = 0;
};

}  // namespace Moorfield::SeasonPass::Scripts::Challenges
