/*
 * Keeps one row per repeater level in the table repeater_configurations and turns the rows into
 * the JSON reply. EnsureDefault and SetConfiguration write the same three columns but differ on a
 * level already held: the first leaves it alone, the second overwrites it. SetConfiguration passes
 * its members through WholeMember before it writes, then answers with what Configurations reads
 * back over the same connection.
 */
#include "apps/backend/Repeaters.h"

#include <stdexcept>
#include <string>

namespace Backend::Repeaters {

using json = nlohmann::ordered_json;

namespace {

// A required member that must be a whole number from `least` to `most`; booleans,
// fractions, texts and numbers beyond 64 bits are refused before any conversion.
std::int64_t WholeMember(const json& body, const char* name, std::int64_t least, std::int64_t most,
                         const char* unit) {
    const auto it = body.find(name);
    const std::string range = std::to_string(least) + " to " + std::to_string(most) + unit;
    if (it == body.end())
        throw std::invalid_argument(std::string("\"") + name + "\" is missing: a whole number from " + range);
    if (!it->is_number_integer())
        throw std::invalid_argument(std::string("\"") + name + "\" must be a whole number from " + range);
    // The JSON library keeps a number above the signed range as unsigned, and reading it signed
    // would wrap: 9223372036854775808 would come out negative. Comparing it unsigned first settles
    // that case; the cast needs a `most` of zero or more.
    const bool tooLarge =
        it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(most);
    if (tooLarge || it->get<std::int64_t>() < least || it->get<std::int64_t>() > most)
        throw std::invalid_argument(std::string("\"") + name + "\" is out of range: from " + range);
    return it->get<std::int64_t>();
}

}  // namespace

void EnsureDefault(Database& writer) {
    writer.Execute(
        "INSERT INTO repeater_configurations (level, cooldown_seconds, hard_currency) VALUES (?, ?, ?) "
        "ON CONFLICT(level) DO NOTHING",
        {kDefaultLevel, kDefaultCooldownSeconds, kDefaultHardCurrency});
}

json Configurations(Database& db) {
    json rewards = json::array();
    for (const auto& row : db.Query("SELECT level, cooldown_seconds, hard_currency FROM "
                                    "repeater_configurations ORDER BY level LIMIT ?",
                                    {kMaxRows})) {
        const auto* level = std::get_if<std::int64_t>(&row[0]);
        const auto* cooldown = std::get_if<std::int64_t>(&row[1]);
        const auto* currency = std::get_if<std::int64_t>(&row[2]);
        // A row with a column that is not an integer is left out, so one odd row does not cost the
        // reply its other levels.
        if (!level || !cooldown || !currency)
            continue;
        rewards.push_back(json{{"repeaterLevel", *level},
                               {"cooldownSeconds", *cooldown},
                               {"rewards", json{{"hardCurrency", *currency}}}});
    }
    return json{{"hardCurrencyRepeater", json{{"rewardsPerCycle", std::move(rewards)}}}};
}

json SetConfiguration(Database& writer, const json& body) {
    for (const auto& [key, value] : body.items())
        if (key != "level" && key != "cooldownSeconds" && key != "hardCurrency")
            throw std::invalid_argument("\"" + key + "\" is not a member of a repeater configuration");
    const std::int64_t level = WholeMember(body, "level", 1, kMaxLevel, "");
    const std::int64_t cooldown =
        WholeMember(body, "cooldownSeconds", 1, kMaxCooldownSeconds, " seconds (30 days)");
    const std::int64_t currency = WholeMember(body, "hardCurrency", 0, kMaxHardCurrency, "");
    // All three values are read before this statement, so a refused body leaves the table as it
    // was. A level already held keeps its single row, with the new values.
    writer.Execute(
        "INSERT INTO repeater_configurations (level, cooldown_seconds, hard_currency) VALUES (?, ?, ?) "
        "ON CONFLICT(level) DO UPDATE SET cooldown_seconds = excluded.cooldown_seconds, "
        "hard_currency = excluded.hard_currency",
        {level, cooldown, currency});
    return Configurations(writer);
}

}  // namespace Backend::Repeaters
