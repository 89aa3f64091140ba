/*
 * Checks season pass documents member by member, keeps them as JSON text in the table
 * season_passes and picks the one to hand to the game. SetPass, ApplyFile and EnsureDefaults all
 * go through Store, which runs Checked and then writes inside the transaction InTransaction
 * opened. The columns beside the document (id, product, dates) repeat its members so that SQL can
 * search them; the two must change together, as Store and MovePass do. A refusal travels as
 * std::invalid_argument, gathers its place from each Within it passes and undoes the open
 * transaction. Stored turns unreadable text into null.
 */
#include "apps/backend/SeasonPass.h"

#include "apps/backend/DocumentChecks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "apps/backend/Server.h"

namespace Backend::SeasonPass {

using json = nlohmann::ordered_json;

namespace {

using DocumentChecks::OnlyMembers;
using DocumentChecks::Quoted;
using DocumentChecks::Refuse;

// A document: settings, lanes of goals, goals, rewards; a little room above.
constexpr int kMaxStoredDepth = 10;

// The names the game's parser converts, as the game spells them.
constexpr std::array<std::string_view, 3> kTracks = {"Free", "Paid", "Bonus"};
constexpr std::array<std::string_view, 3> kLaneTypes = {"Default", "Daily", "Quest"};
constexpr std::array<std::string_view, 3> kContentModes = {"Permanent", "TimeLimitedEvent", "Both"};
// The array size must match the number of names when one is added or removed, here and in the
// other name tables. Too many names do not compile, but too few leave an empty name at the end,
// and OneOf would then accept an empty text.
constexpr std::array<std::string_view, 12> kRewardTypes = {
    "Character",    "Repeater", "Costume",          "Business",
    "Card",         "Shard",    "SoftCurrency",     "HardCurrency",
    "IdleCurrency", "Avatar",   "SeasonPassPoints", "SeasonPassPremium"};
constexpr std::array<std::string_view, 5> kCardTypes = {"None", "Character", "Repeater", "Costume",
                                                        "Business"};
// What a goal can count: every kind the game watches ("None" and "PurchaseTimeSkip" make no goal).
constexpr std::array<std::string_view, 42> kGoalTargets = {"CollectCards",
                                                           "CollectDynamicIdleCurrency",
                                                           "CollectFromBusiness",
                                                           "CollectFromRepeater",
                                                           "CollectFromRepeaters",
                                                           "CollectIdleCurrency",
                                                           "CollectSoftCurrency",
                                                           "DoTrades",
                                                           "HaveBusinessAtCustomerLevel",
                                                           "HaveBusinessesAtCustomerLevel",
                                                           "HaveCustomers",
                                                           "HaveIdleCurrency",
                                                           "OpenCrates",
                                                           "OwnBusiness",
                                                           "PurchaseAutoCollectForBusiness",
                                                           "PurchaseCustomers",
                                                           "SpendHardCurrency",
                                                           "SpendSoftCurrency",
                                                           "UpgradeBusiness",
                                                           "UpgradeBusinesses",
                                                           "UpgradeBusinessesToLevel",
                                                           "UpgradeCharacter",
                                                           "UpgradeCharacters",
                                                           "UpgradeCharactersToLevel",
                                                           "CompleteGoals",
                                                           "CompleteEpisode",
                                                           "LeaderboardPercentPosition",
                                                           "ClaimEventRewards",
                                                           "CompleteMilestones",
                                                           "PurchaseSoftCurrency",
                                                           "UseTimeSkip",
                                                           "PurchaseCardsFromStore",
                                                           "WatchRewardAds",
                                                           "OpenCrate",
                                                           "ReachMilestone",
                                                           "PurchaseAutoCollectForBusinesses",
                                                           "HaveCostume",
                                                           "UpgradeCostumeToLevel",
                                                           "HaveCharacter",
                                                           "HaveRepeater",
                                                           "UpgradeCharacterToLevel",
                                                           "UpgradeRepeaterToLevel"};
// The kinds that watch one named thing: without a "dataId" they watch nothing.
constexpr std::array<std::string_view, 14> kNamedTargets = {"CollectFromBusiness",
                                                            "CollectFromRepeater",
                                                            "HaveBusinessAtCustomerLevel",
                                                            "OwnBusiness",
                                                            "PurchaseAutoCollectForBusiness",
                                                            "UpgradeBusiness",
                                                            "UpgradeCharacter",
                                                            "OpenCrate",
                                                            "HaveCostume",
                                                            "UpgradeCostumeToLevel",
                                                            "HaveCharacter",
                                                            "HaveRepeater",
                                                            "UpgradeCharacterToLevel",
                                                            "UpgradeRepeaterToLevel"};
// The kinds that read their level from the first secondary value.
constexpr std::array<std::string_view, 3> kLevelTargets = {
    "HaveBusinessesAtCustomerLevel", "UpgradeBusinessesToLevel", "UpgradeCharactersToLevel"};

// Compares whole names, upper and lower case apart, so "free" is not "Free". An empty text matches
// nothing as long as no table holds an empty name; callers rely on this, since Text lets an empty
// value through unless told otherwise.
template <std::size_t N>
bool OneOf(const std::array<std::string_view, N>& names, const std::string& text) {
    for (const std::string_view name : names)
        if (name == text)
            return true;
    return false;
}

// Runs a check and puts `where` in front of its refusal.
template <typename Check>
auto Within(const std::string& where, Check check) {
    // Nested calls build a path from the outside in, for example: "Daily" of "goalSettings": lane
    // "1": goal 0: "id" is missing. Only std::invalid_argument is caught, so a failure of another
    // kind, such as one of the database, passes through with its own type and text.
    try {
        return check();
    } catch (const std::invalid_argument& e) {
        Refuse(where + ": " + e.what());
    }
}

// The reference points into `object`, so it holds only while that document lives and is not
// changed. Callers use this for members of any type and check the type themselves afterwards.
const json& Member(const json& object, const std::string& name) {
    const auto it = object.find(name);
    if (it == object.end())
        Refuse(Quoted(name) + " is missing");
    return *it;
}

// Reads a text member and refuses it when it is missing, of another type or too long. Many callers
// drop the result and call this only for the refusals. The length is counted in bytes, so a letter
// outside ASCII uses up more than one of them.
std::string Text(const json& object, const std::string& name, std::size_t most, bool required = true,
                 bool nonEmpty = false) {
    const auto it = object.find(name);
    if (it == object.end()) {
        // An optional member that is missing comes back as an empty text, the same as one that is
        // present and empty. `nonEmpty` is looked at only for a present member: "promoName" may be
        // left out, but may not be "".
        if (required)
            Refuse(Quoted(name) + " is missing");
        return {};
    }
    if (!it->is_string())
        Refuse(Quoted(name) + " must be a text");
    const std::string& text = it->get_ref<const std::string&>();
    if (text.size() > most)
        Refuse(Quoted(name) + " is longer than " + std::to_string(most) + " bytes");
    if (nonEmpty && text.empty())
        Refuse(Quoted(name) + " is empty");
    return text;
}

// A whole number within bounds; a real number, even one without a fraction, is refused.
std::int64_t Whole(const json& value, const std::string& name, std::int64_t least, std::int64_t most) {
    // The type check comes first because the reads below convert: without it 2.5 would be cut to 2
    // and accepted.
    if (!value.is_number_integer())
        Refuse(Quoted(name) + " must be a whole number");
    // An unsigned number above the signed range would wrap when read signed.
    if ((value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(most)) ||
        value.get<std::int64_t>() < least || value.get<std::int64_t>() > most)
        Refuse(Quoted(name) + " must be from " + std::to_string(least) + " to " + std::to_string(most));
    return value.get<std::int64_t>();
}

// A finite number within bounds (NaN and the infinities are refused).
double Number(const json& value, const std::string& name, double least, double most) {
    if (!value.is_number())
        Refuse(Quoted(name) + " must be a number");
    const double number = value.get<double>();
    // This has to stand before the range check: both comparisons there are false for NaN, which
    // would slip through them.
    if (!std::isfinite(number))
        Refuse(Quoted(name) + " must be a finite number");
    // The bounds are written through the JSON library because it gives the short form, 0.0, where
    // std::to_string would give 0.000000.
    if (number < least || number > most)
        Refuse(Quoted(name) + " must be from " + json(least).dump() + " to " + json(most).dump());
    return number;
}

// Letters, digits, "_" and "-": ids the game keys its saved status by.
bool IsPlainId(const std::string& text) {
    if (text.empty() || text.size() > kMaxIdBytes)
        return false;
    // The characters are compared by range instead of with the C library's letter tests, so the
    // answer does not depend on the locale, and bytes outside ASCII are refused whether char is
    // signed or not.
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
              c == '-'))
            return false;
    return true;
}

std::string PlainId(const json& object, const std::string& name) {
    // Text gives the clearer refusals for a missing, mistyped or overlong id; IsPlainId then
    // refuses the empty text and foreign characters.
    const std::string id = Text(object, name, kMaxIdBytes);
    if (!IsPlainId(id))
        Refuse(Quoted(name) + " must be letters, digits, \"_\" or \"-\"");
    return id;
}

// "RRGGBB" or "RRGGBBAA", with or without "#": what every screen of the pass reads.
void Colour(const json& object, const std::string& name, bool required = true) {
    if (!required && !object.contains(name))
        return;
    const std::string text = Text(object, name, 16);
    // Only the digits after an optional "#" are counted: "#A7C957" has 7 characters, so `from` is
    // 1 and `digits` is 6. An empty text and a lone "#" both give 0 digits and are refused below.
    const std::size_t from = !text.empty() && text[0] == '#' ? 1 : 0;
    const std::size_t digits = text.size() - from;
    bool hex = digits == 6 || digits == 8;
    // The loop runs only when the length fits and stops at the first character that is no hex
    // digit, so `hex` is true at the end only if every digit passed.
    for (std::size_t i = from; hex && i < text.size(); ++i) {
        const char c = text[i];
        hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    }
    if (!hex)
        Refuse(Quoted(name) + " must be a colour \"RRGGBB\" or \"RRGGBBAA\" (with or without \"#\")");
}

// A dotted version of whole numbers ("1.2.10").
bool IsVersion(const std::string& text) {
    // Refusing a dot at the end is also what keeps the look at the next character in the loop
    // inside the text.
    if (text.empty() || text.size() > 32 || text.front() == '.' || text.back() == '.')
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A dot must not be followed by another dot, and anything else must be a digit. "1.2.10"
        // and a plain "7" pass; "1..2" fails at its first dot. Leading zeros are not looked at.
        if (c == '.' ? text[i + 1] == '.' : (c < '0' || c > '9'))
            return false;
    }
    return true;
}

// Checks one reward of a milestone or a goal; both kinds have the same form. The refusals say "it"
// because CheckRewards puts the reward's position in front of them.
void CheckReward(const json& reward) {
    if (!reward.is_object())
        Refuse("it must be an object");
    OnlyMembers(reward, {"rewardType", "contentMode", "dataId", "displayName", "count", "cardType"}, "it");
    if (!OneOf(kRewardTypes, Text(reward, "rewardType", kMaxNameBytes)))
        Refuse("\"rewardType\" is not a reward type the game grants");
    if (!OneOf(kContentModes, Text(reward, "contentMode", kMaxNameBytes)))
        Refuse("\"contentMode\" must be \"Permanent\", \"TimeLimitedEvent\" or \"Both\"");
    // The id must be present and not empty, while the display name on the next line must be
    // present but may be empty. Nothing here looks the id up, so a misspelt one is accepted.
    Text(reward, "dataId", kMaxNameBytes, true, true);
    Text(reward, "displayName", kMaxNameBytes);
    Whole(Member(reward, "count"), "count", 1, kMaxCount);
    // The game skips a reward without a "cardType" only after failing the whole pass: it is needed.
    if (!OneOf(kCardTypes, Text(reward, "cardType", kMaxNameBytes)))
        Refuse("\"cardType\" must be \"None\", \"Character\", \"Repeater\", \"Costume\" or \"Business\"");
}

void CheckRewards(const json& object, const std::string& name, bool nonEmpty) {
    const json& rewards = Member(object, name);
    // The type test stands first so that the size is only taken of a list. A milestone must give
    // something and passes true for `nonEmpty`; a goal passes false and may have an empty list,
    // but not leave the member out.
    if (!rewards.is_array() || rewards.size() > kMaxRewards || (nonEmpty && rewards.empty()))
        Refuse(Quoted(name) + " must be a list of " + (nonEmpty ? "1" : "0") + " to " +
               std::to_string(kMaxRewards) + " rewards");
    for (std::size_t i = 0; i < rewards.size(); ++i)
        Within("reward " + std::to_string(i), [&] { CheckReward(rewards[i]); });
}

// The milestone tracks; returns the number of Free milestones.
std::size_t CheckTracks(const json& tracks) {
    if (!tracks.is_object())
        Refuse("\"challengeProgressBarRewards\" must be an object of tracks");
    for (const auto& item : tracks.items()) {
        const std::string& track = item.key();
        const json& milestones = item.value();
        // The name is tested before it is used as the expected "type" of the milestones. The
        // refusal shows at most 64 bytes of it, because the text is the sender's and could be as
        // long as the document allows.
        if (!OneOf(kTracks, track))
            Refuse("\"challengeProgressBarRewards\" has an unknown track " + Quoted(track.substr(0, 64)) +
                   ": the tracks are \"Free\", \"Paid\" and \"Bonus\"");
        if (!milestones.is_array() || milestones.size() > kMaxMilestones)
            Refuse("the track " + Quoted(track) + " must be a list of at most " +
                   std::to_string(kMaxMilestones) + " milestones");
        for (std::size_t i = 0; i < milestones.size(); ++i) {
            Within("milestone " + std::to_string(i) + " of " + Quoted(track), [&] {
                const json& milestone = milestones[i];
                if (!milestone.is_object())
                    Refuse("it must be an object");
                OnlyMembers(milestone, {"type", "requiredPoints", "rewards"}, "it");
                // The game names a milestone's flags by its type and position: one of another
                // type would share the flags of that track's milestone.
                if (milestone.contains("type") && Text(milestone, "type", kMaxNameBytes) != track)
                    Refuse("\"type\" must be its track's name");
                // Points beyond the milestone before: each after the first needs some.
                Whole(Member(milestone, "requiredPoints"), "requiredPoints", i == 0 ? 0 : 1,
                      kMaxRequiredPoints);
                CheckRewards(milestone, "rewards", true);
                return 0;
            });
        }
    }
    // `tracks` is const, and indexing a const JSON object by a name it does not hold is undefined
    // behaviour, so each lookup here comes after a `contains`. A missing "Free" track counts as 0
    // and is refused like an empty one.
    const std::size_t free = tracks.contains("Free") ? tracks["Free"].size() : 0;
    if (free == 0)
        Refuse("the \"Free\" track needs at least one milestone");
    // The game pairs the i-th Paid milestone with the i-th Free one.
    if (tracks.contains("Paid") && tracks["Paid"].size() > free)
        Refuse("the \"Paid\" track has more milestones than the \"Free\" track it pairs with");
    // This count is the pass's number of tiers: Checked uses it as the upper bound of
    // "featuredRewardTier" and of the tiers in the purchase reminders.
    return free;
}

// Checks one goal and enters its id in `goalIds`. The caller passes the same set for each lane of
// each lane type, so an id must be unique in the whole pass and not just in its lane.
void CheckGoal(const json& goal, std::set<std::string>& goalIds) {
    if (!goal.is_object())
        Refuse("it must be an object");
    OnlyMembers(goal,
                {"rewards", "goalTargetType", "contentMode", "id", "description", "dataId", "targetQuantity",
                 "secondaryValues"},
                "it");
    const std::string target = Text(goal, "goalTargetType", kMaxNameBytes);
    if (!OneOf(kGoalTargets, target))
        Refuse("\"goalTargetType\" is not a goal the game watches");
    if (!OneOf(kContentModes, Text(goal, "contentMode", kMaxNameBytes)))
        Refuse("\"contentMode\" must be \"Permanent\", \"TimeLimitedEvent\" or \"Both\"");
    const std::string id = PlainId(goal, "id");
    // The goal's progress is saved under its id.
    if (!goalIds.insert(id).second)
        Refuse("another goal has the id " + Quoted(id));
    Text(goal, "description", kMaxTextBytes, true, true);
    const std::string dataId = Text(goal, "dataId", kMaxNameBytes);
    // "dataId" must be present for each kind of goal, but may be empty for kinds outside
    // kNamedTargets. "OwnBusiness" with an empty id is refused here, while "OpenCrates" with one
    // passes.
    if (dataId.empty() && OneOf(kNamedTargets, target))
        Refuse("a " + Quoted(target) + " goal needs the \"dataId\" of what it watches");
    // The quantity is read as a real number, unlike the counts of rewards, so 1.5 is allowed;
    // anything below 1 is refused.
    Number(Member(goal, "targetQuantity"), "targetQuantity", 1, kMaxTargetQuantity);
    std::size_t secondary = 0;
    if (const auto values = goal.find("secondaryValues"); values != goal.end()) {
        if (!values->is_array() || values->size() > kMaxSecondaryValues)
            Refuse("\"secondaryValues\" must be a list of at most " + std::to_string(kMaxSecondaryValues) +
                   " numbers");
        // Secondary values may be negative and fractional, within the same size as the target
        // quantity.
        for (const json& value : *values)
            Number(value, "secondaryValues", -kMaxTargetQuantity, kMaxTargetQuantity);
        secondary = values->size();
    }
    // A missing list and an empty one both leave `secondary` at 0, so the level kinds refuse both.
    // Only the presence of a first value is required; whether it makes sense as a level is not
    // tested.
    if (secondary == 0 && OneOf(kLevelTargets, target))
        Refuse("a " + Quoted(target) + " goal needs its level as the first of \"secondaryValues\"");
    CheckRewards(goal, "rewards", false);
}

// The goal lanes; returns the quest lane ids.
std::set<std::string> CheckGoalSettings(const json& settings) {
    if (!settings.is_object())
        Refuse("\"goalSettings\" must be an object of lane types");
    // Both sets outlive the loop over the lane types: `goalIds` keeps goal ids apart across the
    // whole pass, and `quests` is the result that "startingQuestIds" is compared with.
    std::set<std::string> goalIds;
    std::set<std::string> quests;
    for (const auto& item : settings.items()) {
        const std::string& laneType = item.key();
        const json& entry = item.value();
        if (!OneOf(kLaneTypes, laneType))
            Refuse("\"goalSettings\" has an unknown lane type " + Quoted(laneType.substr(0, 64)) +
                   ": the types are \"Default\", \"Daily\" and \"Quest\"");
        Within(Quoted(laneType) + " of \"goalSettings\"", [&] {
            if (!entry.is_object())
                Refuse("it must be an object");
            OnlyMembers(entry, {"type", "typeBgColor", "nextGoalLaneId", "goalsLane"}, "it");
            // The game looks the lanes up by the type's name.
            if (Text(entry, "type", kMaxNameBytes) != laneType)
                Refuse("\"type\" must be the lane type's name");
            Colour(entry, "typeBgColor", false);
            Text(entry, "nextGoalLaneId", kMaxIdBytes, false);
            const json& lanes = Member(entry, "goalsLane");
            if (!lanes.is_object() || lanes.empty() || lanes.size() > kMaxLanes)
                Refuse("\"goalsLane\" must be an object of 1 to " + std::to_string(kMaxLanes) + " lanes");
            // Collected for each lane type anew and filled only for "Daily", so the check for gaps
            // below does nothing for the other types.
            std::set<std::string> daily;
            for (const auto& item : lanes.items()) {
                const std::string& laneId = item.key();
                const json& goals = item.value();
                // The id goes into the message before it has been checked, so it is cut to 64
                // bytes here. The full id is what the checks inside work on.
                Within("lane " + Quoted(laneId.substr(0, 64)), [&] {
                    if (!IsPlainId(laneId))
                        Refuse("its id must be letters, digits, \"_\" or \"-\"");
                    // The default goal repeats from the lane "Default"; one daily lane is
                    // active a day, in turn from "1".
                    if (laneType == "Default" && laneId != "Default")
                        Refuse("the \"Default\" type's one lane is \"Default\"");
                    if (laneType == "Daily")
                        daily.insert(laneId);
                    if (laneType == "Quest")
                        quests.insert(laneId);
                    if (!goals.is_array() || goals.empty() || goals.size() > kMaxGoalsPerLane)
                        Refuse("it must be a list of 1 to " + std::to_string(kMaxGoalsPerLane) + " goals");
                    for (std::size_t i = 0; i < goals.size(); ++i)
                        Within("goal " + std::to_string(i), [&] { CheckGoal(goals[i], goalIds); });
                    return 0;
                });
            }
            // With N distinct ids, finding each of "1" to "N" leaves no room for another. Lanes
            // "1" and "3" give a size of 2, and the missing "2" is refused. An id such as "01"
            // fails too, because the ids are compared as texts.
            for (std::size_t day = 1; day <= daily.size(); ++day)
                if (daily.count(std::to_string(day)) == 0)
                    Refuse("the daily lanes must be \"1\", \"2\", ... without gaps");
            return 0;
        });
    }
    if (!settings.contains("Default"))
        Refuse("\"goalSettings\" needs the \"Default\" lane type: the pass's repeating goal");
    // Empty when there is no "Quest" type, which is allowed; "startingQuestIds" must then be an
    // empty list.
    return quests;
}

// Checks the screen that sells the premium track. `milestones` is the count from CheckTracks, so
// the tracks must have been checked before this is called.
void CheckPurchaseScreen(const json& screen, std::size_t milestones) {
    if (!screen.is_object())
        Refuse("it must be an object");
    OnlyMembers(screen,
                {"productId", "backgroundImageUrl", "exclusiveRewardImageUrl", "description", "promoName",
                 "purchaseReminderDescription", "purchaseReminders"},
                "it");
    // Without its product the game shows a premium it cannot sell.
    PlainId(screen, "productId");
    Text(screen, "backgroundImageUrl", kMaxNameBytes);
    Text(screen, "exclusiveRewardImageUrl", kMaxNameBytes);
    Text(screen, "description", kMaxTextBytes);
    Text(screen, "promoName", kMaxNameBytes, false, true);
    Text(screen, "purchaseReminderDescription", kMaxTextBytes, false);
    if (const auto reminders = screen.find("purchaseReminders"); reminders != screen.end()) {
        if (!reminders->is_array() || reminders->size() > kMaxReminders)
            Refuse("\"purchaseReminders\" must be a list of at most " + std::to_string(kMaxReminders) +
                   " reminders");
        for (std::size_t i = 0; i < reminders->size(); ++i) {
            Within("reminder " + std::to_string(i), [&] {
                const json& reminder = (*reminders)[i];
                if (!reminder.is_object())
                    Refuse("it must be an object");
                OnlyMembers(reminder, {"plotpointName", "tier"}, "it");
                Text(reminder, "plotpointName", kMaxNameBytes, true, true);
                // -1 is the last milestone; the game drops any other entry silently.
                const std::int64_t tier =
                    Whole(Member(reminder, "tier"), "tier", -1, static_cast<std::int64_t>(milestones));
                if (tier == 0)
                    Refuse("\"tier\" must be a milestone from 1, or -1 for the last");
                return 0;
            });
        }
    }
}

// Reads a document back from its column, or gives null when the text is nested too deeply, is not
// JSON or is not an object. Callers must test for null before they use a member.
json Stored(const SqlValue& value) {
    const std::string text = ToText(value);
    // The depth is tested on the raw text, before a tree is built from it. The deepest path of a
    // checked document has 8 levels: document, "goalSettings", lane type, "goalsLane", lane, goal,
    // "rewards", reward.
    if (!JsonDepthWithin(text, kMaxStoredDepth))
        return nullptr;
    // The last argument turns exceptions off: text that does not parse gives a discarded value,
    // which becomes null on the next line.
    json parsed = json::parse(text, nullptr, false);
    return parsed.is_discarded() || !parsed.is_object() ? json(nullptr) : parsed;
}

template <typename Change>
auto InTransaction(Database& writer, Change change) {
    // IMMEDIATE takes SQLite's write lock at the start, so the counts Store reads still hold when
    // it writes. The statement stands outside the try because there is nothing to roll back when
    // it fails. SQLite does not nest transactions, so `change` must not call a function that opens
    // one.
    writer.Execute("BEGIN IMMEDIATE");
    try {
        // The result is kept in a variable until COMMIT has succeeded, so `change` must return a
        // value; callers with nothing to say return 0. A failing COMMIT also ends in the rollback
        // below.
        auto result = change();
        writer.Execute("COMMIT");
        return result;
    } catch (...) {
        writer.Rollback();
        throw;
    }
}

// Stores a checked document; the caller holds the writer and a transaction.
json Store(Database& writer, const json& document) {
    // The check runs before anything is read or written, and the lines below rely on it: they take
    // the id, the product and the dates without testing that they exist or have the right type.
    json checked = Checked(document);
    const std::string id = checked["challengeId"].get<std::string>();
    const std::string productId = checked["purchaseScreenData"]["productId"].get<std::string>();
    // A purchase is found by its product: one product, one pass.
    if (writer
            .QueryInt("SELECT COUNT(*) FROM season_passes WHERE product_id = ? AND challenge_id != ?",
                      {productId, id})
            .value_or(0) != 0)
        Refuse("another season pass sells its premium as \"" + productId + "\"");
    const bool held =
        writer.QueryInt("SELECT COUNT(*) FROM season_passes WHERE challenge_id = ?", {id}).value_or(0) != 0;
    // The limit holds only for a new id: when the table is full, a pass that is already kept can
    // still be replaced.
    if (!held && writer.QueryInt("SELECT COUNT(*) FROM season_passes").value_or(0) >= kMaxPasses)
        Refuse("the server keeps " + std::to_string(kMaxPasses) + " season passes already");
    // Each store gets a number above all present ones, starting at 1 in an empty table, and a
    // replaced pass gets a new one too: with positions 1, 2 and 3, storing the first again makes
    // it 4. CurrentReply uses the position to choose between passes with the same start.
    const std::int64_t position =
        writer.QueryInt("SELECT COALESCE(MAX(position), 0) + 1 FROM season_passes").value_or(1);
    writer.Execute(
        "INSERT INTO season_passes (challenge_id, product_id, start_ms, end_ms, position, document) "
        "VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT(challenge_id) DO UPDATE SET product_id = excluded.product_id, "
        "start_ms = excluded.start_ms, end_ms = excluded.end_ms, position = excluded.position, "
        "document = excluded.document",
        {id, productId, checked["startDate"].get<std::int64_t>(), checked["endDate"].get<std::int64_t>(),
         position, checked.dump()});
    return checked;
}

// The reward that the built-in goals pay: points of the pass, `count` of them. "cardType" is given
// as "None" because CheckReward requires the member for each reward.
json Points(std::int64_t count) {
    return json{{"rewardType", "SeasonPassPoints"},
                {"contentMode", "Permanent"},
                {"dataId", "seasonPassPoints"},
                {"displayName", "Pass Points"},
                {"count", count},
                {"cardType", "None"}};
}

json Reward(const char* rewardType, const char* cardType, const char* dataId, const char* displayName,
            std::int64_t count) {
    return json{{"rewardType", rewardType}, {"contentMode", "Permanent"},
                {"dataId", dataId},         {"displayName", displayName},
                {"count", count},           {"cardType", cardType}};
}

json Goal(const char* id, const char* target, const char* dataId, const char* description, double quantity,
          std::int64_t points) {
    // The list is built with json::array so that a single reward is surely wrapped in a list;
    // CheckRewards refuses a bare object. "secondaryValues" is left out, so this helper does not
    // suit the kinds in kLevelTargets.
    return json{{"rewards", json::array({Points(points)})},
                {"goalTargetType", target},
                {"contentMode", "Permanent"},
                {"id", id},
                {"description", description},
                {"dataId", dataId},
                {"targetQuantity", quantity}};
}

json Milestone(std::int64_t points, json reward) {
    // "type" is left out, which CheckTracks allows: the milestone's track is given by the key it
    // stands under.
    return json{{"requiredPoints", points}, {"rewards", json::array({std::move(reward)})}};
}

// Builds the pass that EnsureDefaults stores. It goes through Checked like any other, so an edit
// that breaks a rule shows as a refusal when the pass is first stored, not when this is compiled.
json DefaultPass(std::int64_t now) {
    const std::int64_t start = now * 1000;
    json free = json::array();
    json paid = json::array();
    for (std::int64_t tier = 1; tier <= 10; ++tier) {
        // The first tier is free of points and the other nine cost 100 each, so the tenth is
        // reached at 900.
        const std::int64_t points = tier == 1 ? 0 : 100;
        free.push_back(Milestone(
            points, tier % 2 == 0 ? Reward("HardCurrency", "None", "zoltCoins", "ZoltCoins", 5 * tier)
                                  : Reward("SoftCurrency", "None", "liquor", "Liquor", 200 * tier)));
        paid.push_back(Milestone(
            points, tier == 10 ? Reward("Card", "Character", "potter", "Potter Clay", 25)
                               : Reward("HardCurrency", "None", "zoltCoins", "ZoltCoins", 15 * tier)));
    }
    // The bonus milestones start at 300 points because their track counts its own steps; it does
    // not have to match the length of the other two.
    const json bonus =
        json::array({Milestone(300, Reward("HardCurrency", "None", "zoltCoins", "ZoltCoins", 50)),
                     Milestone(300, Reward("SoftCurrency", "None", "liquor", "Liquor", 5000))});
    // Writes the type's name into the entry; it has to equal the key the entry is stored under in
    // "goalSettings".
    const auto lane = [](const char* type, json lanes) {
        return json{{"type", type}, {"goalsLane", std::move(lanes)}};
    };
    return json{
        {"challengeId", kDefaultChallengeId},
        {"isChallengeActive", true},
        {"challengeProgressBarRewards",
         {{"Free", std::move(free)}, {"Paid", std::move(paid)}, {"Bonus", bonus}}},
        {"goalSettings",
         {{"Default",
           lane("Default", {{"Default", json::array({Goal("default_collect", "CollectIdleCurrency", "",
                                                          "Collect {0} cash", 100000, 20)})}})},
          {"Daily",
           lane("Daily", {{"1", json::array({Goal("daily_1_collect", "CollectFromBusiness", "Chandlery",
                                                  "Collect from the Chandlery {0} times", 20, 40)})},
                          {"2", json::array({Goal("daily_2_upgrade", "UpgradeBusinesses", "",
                                                  "Upgrade any business {0} times", 5, 40)})},
                          {"3", json::array({Goal("daily_3_customers", "PurchaseCustomers", "",
                                                  "Buy {0} customers", 10, 40)})}})},
          {"Quest",
           lane("Quest",
                {{"fair",
                  json::array(
                      {Goal("fair_chandlery", "OwnBusiness", "Chandlery", "Build the Chandlery", 1, 60),
                       Goal("fair_pottery", "OwnBusiness", "Pottery", "Build the Pottery", 1, 80),
                       Goal("fair_crates", "OpenCrates", "", "Open {0} crates", 3, 100)})}})}}},
        {"startingQuestIds", json::array({"fair"})},
        {"purchaseScreenData",
         {{"productId", kDefaultProductId},
          {"backgroundImageUrl", "SeasonPass/purchase_background"},
          {"exclusiveRewardImageUrl", "SeasonPass/exclusive_reward"},
          {"description",
           "Unlock the premium track: more ZoltCoins at every milestone and Potter Clay at the last"},
          {"promoName", "Sedge Pass"},
          {"purchaseReminderDescription", "The premium rewards you earned are waiting"},
          {"purchaseReminders", json::array({{{"plotpointName", "SeasonPassReminder"}, {"tier", 5}}})}}},
        {"startDate", start},
        {"endDate", start + kDefaultDays * 24 * 60 * 60 * 1000},
        {"ftuePlotpoint", "SeasonPassIntro"},
        {"dailyResetTimeInMinutes", 24 * 60},
        {"gradientColor1", "#2F5D50"},
        {"gradientColor2", "#A7C957"},
        {"questColor", "#6A4C93"},
        {"dailyColor", "#1982C4"},
        {"defaultColor", "#8AC926"},
        {"mainBGImage", "SeasonPass/main_background"},
        {"featuredReward", "SeasonPass/featured_reward"},
        {"featuredRewardTier", 10},
        {"shortName", "Sedge Pass"},
        {"longName", "The Sedge Pass: Harvest Fair"},
        {"gradientOverlayColor", "#FFFFFF"},
        {"gradientOverlayAlpha", 0.2},
        {"backgroundImagePatternUrl", "SeasonPass/pattern"},
        {"backgroundImagePatternScale", 1.0},
        {"ftueDialogDescriptionText",
         "Claim goals, earn points and reach the milestones before the season ends"}};
}

// Gives the first readable pass of the query as {"seasonPass": ...}, or an empty object when there
// is none. `where` becomes part of the statement's text, so it must be a fixed text of this code;
// values from a request belong in `arguments`, which are bound.
json Reply(Database& db, const std::string& where, const std::vector<SqlValue>& arguments) {
    for (const auto& row : db.Query("SELECT document FROM season_passes WHERE " + where, arguments))
        if (json document = Stored(row[0]); document.is_object())
            return json{{"seasonPass", std::move(document)}};
    return json::object();
}

}  // namespace

// Returns the document unchanged when every check passes: no member is added, corrected or
// reordered. The first fault found ends the check, so a refusal names one problem at a time.
// Nothing here touches the database; rules between passes are left to Store.
json Checked(const json& document) {
    if (!document.is_object())
        Refuse("\"seasonPass\" must be an object");
    // The size is that of the compact form, which is also the text Store writes, so spaces and
    // line breaks in the sender's text do not count.
    if (document.dump().size() > kMaxDocumentBytes)
        Refuse("the season pass is larger than " + std::to_string(kMaxDocumentBytes) + " bytes");
    OnlyMembers(document,
                {"isChallengeActive",
                 "challengeId",
                 "challengeProgressBarRewards",
                 "goalSettings",
                 "startingQuestIds",
                 "purchaseScreenData",
                 "startDate",
                 "endDate",
                 "ftuePlotpoint",
                 "dailyResetTimeInMinutes",
                 "gradientColor1",
                 "gradientColor2",
                 "questColor",
                 "dailyColor",
                 "defaultColor",
                 "mainBGImage",
                 "featuredReward",
                 "featuredRewardTier",
                 "assetBundleVersion",
                 "shortName",
                 "longName",
                 "gradientOverlayColor",
                 "gradientOverlayAlpha",
                 "backgroundImagePatternUrl",
                 "backgroundImagePatternScale",
                 "purchaseReminderPlotpoint",
                 "ftueDialogDescriptionText"},
                "the season pass");
    if (!Member(document, "isChallengeActive").is_boolean())
        Refuse("\"isChallengeActive\" must be true or false");
    PlainId(document, "challengeId");
    // The order of the checks matters here: the milestone count is needed for the purchase screen
    // and the featured tier, and the quest lanes for "startingQuestIds".
    const std::size_t milestones = Within("\"challengeProgressBarRewards\"", [&] {
        return CheckTracks(Member(document, "challengeProgressBarRewards"));
    });
    const std::set<std::string> quests = CheckGoalSettings(Member(document, "goalSettings"));
    const json& starting = Member(document, "startingQuestIds");
    if (!starting.is_array() || starting.size() > kMaxLanes)
        Refuse("\"startingQuestIds\" must be a list of quest lane ids");
    std::set<std::string> started;
    for (const json& id : starting) {
        // The type test comes first because reading a number as a text would throw an exception
        // that is not std::invalid_argument and so would not count as a refusal.
        if (!id.is_string() || quests.count(id.get<std::string>()) == 0)
            Refuse("\"startingQuestIds\" names a quest that is no lane of the \"Quest\" type");
        if (!started.insert(id.get<std::string>()).second)
            Refuse("\"startingQuestIds\" names a quest twice");
    }
    Within("\"purchaseScreenData\"", [&] {
        CheckPurchaseScreen(Member(document, "purchaseScreenData"), milestones);
        return 0;
    });
    const std::int64_t start = Whole(Member(document, "startDate"), "startDate", 0, kMaxDateMs);
    const std::int64_t end = Whole(Member(document, "endDate"), "endDate", 0, kMaxDateMs);
    // Equal dates are refused as well: the end itself is not part of the season, so such a pass
    // would never be current.
    if (end <= start)
        Refuse("\"endDate\" must be after \"startDate\"");
    Text(document, "ftuePlotpoint", kMaxNameBytes);
    Whole(Member(document, "dailyResetTimeInMinutes"), "dailyResetTimeInMinutes", 1, kMaxDailyResetMinutes);
    for (const char* name : {"gradientColor1", "gradientColor2", "questColor", "dailyColor", "defaultColor",
                             "gradientOverlayColor"})
        Colour(document, name);
    Text(document, "mainBGImage", kMaxNameBytes);
    Text(document, "featuredReward", kMaxNameBytes);
    // CheckTracks refuses a pass without a Free milestone, so this range holds at least the tier
    // 1.
    Whole(Member(document, "featuredRewardTier"), "featuredRewardTier", 1,
          static_cast<std::int64_t>(milestones));
    // The length limit of 32 bytes is applied by Text first, so an overlong version is refused for
    // its length and not for its form.
    if (document.contains("assetBundleVersion") && !IsVersion(Text(document, "assetBundleVersion", 32)))
        Refuse("\"assetBundleVersion\" must be a dotted version of whole numbers");
    Text(document, "shortName", kMaxNameBytes, true, true);
    Text(document, "longName", kMaxNameBytes, true, true);
    Number(Member(document, "gradientOverlayAlpha"), "gradientOverlayAlpha", 0, 1);
    Text(document, "backgroundImagePatternUrl", kMaxNameBytes);
    Number(Member(document, "backgroundImagePatternScale"), "backgroundImagePatternScale", 0, 1000);
    Text(document, "purchaseReminderPlotpoint", kMaxNameBytes, false);
    Text(document, "ftueDialogDescriptionText", kMaxTextBytes, false);
    return document;
}

void EnsureDefaults(Database& writer, std::int64_t now) {
    // Once: an admin's later change or removal is kept at every start.
    if (writer.Setting("seasonPassSeeded"))
        return;
    // The pass and the mark are written in one transaction. If the pass is refused or a write
    // fails, the mark is not kept either, and the next start tries again.
    InTransaction(writer, [&] {
        Store(writer, DefaultPass(now));
        writer.SetSetting("seasonPassSeeded", "1");
        return 0;
    });
}

json CurrentReply(Database& db, std::int64_t now) {
    // Seconds to milliseconds without overflow: the server's clock is a real date.
    const std::int64_t nowMs = std::clamp<std::int64_t>(now, 0, kMaxDateMs / 1000 + 1) * 1000;
    // The start belongs to the season and the end does not, so of two passes that meet at one
    // moment only the later one is current then. When seasons overlap the latest start wins, and
    // for equal starts the pass stored last.
    return Reply(db, "start_ms <= ? AND ? < end_ms ORDER BY start_ms DESC, position DESC", {nowMs, nowMs});
}

// Looks the id up as it was given, without checking its form: one that is not kept, whatever it
// contains, gives an empty object and not a refusal.
json ByIdReply(Database& db, const std::string& challengeId) {
    if (challengeId.empty())
        return json::object();
    return Reply(db, "challenge_id = ?", {challengeId});
}

json SetPass(Database& writer, const json& body) {
    OnlyMembers(body, {"seasonPass"}, "the body");
    const json& document = Member(body, "seasonPass");
    // The document is checked inside the transaction, by Store, so a refusal rolls back a
    // transaction that has written nothing. The result is the document as stored.
    return InTransaction(writer, [&] { return Store(writer, document); });
}

// Changes only the dates of a kept pass. It follows the same date rules as Checked but does not
// run the rest of the checks again, and the pass keeps its position, unlike one stored anew.
json MovePass(Database& writer, const json& body) {
    OnlyMembers(body, {"challengeId", "startDate", "endDate"}, "the body");
    const std::string id = PlainId(body, "challengeId");
    const std::int64_t start = Whole(Member(body, "startDate"), "startDate", 0, kMaxDateMs);
    const std::int64_t end = Whole(Member(body, "endDate"), "endDate", 0, kMaxDateMs);
    if (end <= start)
        Refuse("\"endDate\" must be after \"startDate\"");
    // Reading the document and writing it back happen in one transaction, so no other writer can
    // change the pass in between and have its change overwritten.
    return InTransaction(writer, [&] {
        const auto rows = writer.Query("SELECT document FROM season_passes WHERE challenge_id = ?", {id});
        if (rows.empty())
            Refuse("no season pass " + Quoted(id) + " is kept");
        json document = Stored(rows[0][0]);
        // Stored gives null for text it cannot read, and assigning a member to null would turn it
        // into a new object with nothing but dates, which would then replace the stored text.
        if (!document.is_object())
            Refuse("the season pass " + Quoted(id) + " does not read");
        document["startDate"] = start;
        document["endDate"] = end;
        // The dates are written twice, to the columns that CurrentReply searches and to the
        // document that the game receives. Changing only one would let a pass be chosen by dates
        // other than those it shows.
        writer.Execute(
            "UPDATE season_passes SET start_ms = ?, end_ms = ?, document = ? WHERE challenge_id = ?",
            {start, end, document.dump(), id});
        return document;
    });
}

void RemovePass(Database& writer, const json& body) {
    OnlyMembers(body, {"challengeId"}, "the body");
    const std::string id = PlainId(body, "challengeId");
    // A single statement is atomic by itself, so no transaction is opened. Removing the built-in
    // pass is lasting, because EnsureDefaults goes by its mark and not by the rows.
    writer.Execute("DELETE FROM season_passes WHERE challenge_id = ?", {id});
    // Must follow the DELETE directly, since it asks about the statement run last; 0 means that no
    // row had the id.
    if (writer.Changes() == 0)
        Refuse("no season pass " + Quoted(id) + " is kept");
}

json List(Database& db) {
    json list = json::array();
    // An unreadable document appears as null in the list, where the replies to the game pass over
    // it, so the list has one entry for each row.
    for (const auto& row : db.Query("SELECT document FROM season_passes ORDER BY start_ms, position"))
        list.push_back(Stored(row[0]));
    return list;
}

std::size_t ApplyFile(Database& writer, const std::string& text) {
    // The file has two levels around each pass, the outer object and its list, hence the depth of
    // a document plus 2.
    const json list = DocumentChecks::FileEntries(text, "the season pass file", "seasonPasses", kMaxFileBytes,
                                                  kMaxStoredDepth + 2, static_cast<std::size_t>(kMaxPasses),
                                                  "season passes");
    const json* entries = &list;
    // All entries share one transaction, so the file is applied as a whole or not at all: a
    // refusal at entry 3 also undoes entries 0 to 2. Passes that the file does not name stay as
    // they are.
    return InTransaction(writer, [&] {
        std::set<std::string> seen;
        for (std::size_t i = 0; i < entries->size(); ++i) {
            Within("season pass file entry " + std::to_string(i), [&] {
                // Each entry is checked against the rows as they stand at that moment, earlier
                // entries included. The limit on passes therefore counts kept and new ones
                // together, and a later entry gets a higher position.
                const json stored = Store(writer, (*entries)[i]);
                // Two entries of one id would leave only the later one, silently.
                if (!seen.insert(stored["challengeId"].get<std::string>()).second)
                    Refuse("an earlier entry has the same \"challengeId\"");
                return 0;
            });
        }
        return entries->size();
    });
}

}  // namespace Backend::SeasonPass
