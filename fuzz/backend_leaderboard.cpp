// The backend server's leaderboard post past the form: the input, split at its
// NUL bytes, is the "progress" text of the event summary in the fuzz device's
// saved user graph, then the values of the post's "eventId", "cashPerSecond",
// "lifeTimeCashEarned", "adBonusValue", "adBonusEndTime", "updatedAt" and
// "cachedUid" (a part the input does not reach is left out of the form). A post
// must either be refused with an error code, placing and storing nothing, or
// stored with figures the save holds; the player's board must then answer one
// ranked row with finite, non-negative figures, and nothing otherwise.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/BackendLoopback.h"

namespace {

using FuzzBackend::Loopback;
using json = nlohmann::ordered_json;

const char* const kPostFields[] = {"eventId",        "cashPerSecond", "lifeTimeCashEarned", "adBonusValue",
                                   "adBonusEndTime", "updatedAt",     "cachedUid"};

Loopback& Server() {
    static Loopback& backend = []() -> Loopback& {
        static Loopback made;
        // The default event, open at the fuzz clock.
        const auto moved = Loopback::Object(made.Admin(
            "moveEvent",
            R"({"eventId": "LanternFair", "startDate": "31/12/2025 00:00:00", "endDate": "10/01/2026 00:00:00"})"));
        if (moved.value("ok", false) != true)
            std::abort();
        return made;
    }();
    return backend;
}

bool FiniteAmount(const json& value) {
    return value.is_number() && std::isfinite(value.get<double>()) && value.get<double>() >= 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Loopback& backend = Server();
    // Every input starts from the same player: no save, no session, on no board.
    backend.db().Execute("DELETE FROM saves");
    backend.db().Execute("DELETE FROM sessions");
    backend.db().Execute("DELETE FROM leaderboard_members");
    backend.db().Execute("DELETE FROM leaderboard_buckets");

    std::vector<std::string> parts(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0 && parts.size() < 8)
            parts.emplace_back();
        else
            parts.back() += char(data[i]);
    }
    const std::string session = backend.Load();
    const std::string user = R"({"user": {"~type": "UserData", "~guid": "u", "eventSummaryState": )"
                             R"({"~type": "EventSummaryState", "~guid": "s", "eventID": "LanternFair", )"
                             R"("progress": )" +
                             parts[0] + "}}}";
    const json saved = Loopback::Object(backend.Post(
        "saveUserData",
        Loopback::Full(
            session, {{"user", user}, {"progress", R"({"progress": {}})"}, {"event", R"({"event": {}})"}})));
    // The progress the save holds, when it is a number the server read from it.
    std::optional<double> progress;
    if (saved.value("success", 0) == 1) {
        const json graph = json::parse(user, nullptr, false);
        const json& value = graph["user"]["eventSummaryState"]["progress"];
        if (value.is_number())
            progress = value.get<double>();
    }

    Backend::Wire::Fields fields;
    for (size_t i = 1; i < parts.size(); ++i)
        fields.emplace_back(kPostFields[i - 1], parts[i]);
    auto form = Loopback::Full(session, fields);
    // The identity's own "cachedUid" goes when the input gives one.
    if (parts.size() == 8) {
        for (auto it = form.begin(); it != form.end(); ++it) {
            if (it->first == "cachedUid" && it->second.empty()) {
                form.erase(it);
                break;
            }
        }
    }
    const json posted = Loopback::Object(backend.Post("updateLeaderboardData", form));
    const bool stored = posted.value("success", 0) == 1;
    if (!stored && !(posted.contains("error") && posted["error"].is_string()))
        std::abort();  // a refusal names its reason

    const json board = Loopback::Object(backend.Post("getLatestLeaderboard", Loopback::Full("")));
    if (!stored) {
        if (board.value("error", "") != "NO_LAST_LEADERBOARD")
            std::abort();  // a refused post placed the player
        return 0;
    }
    if (board.value("success", 0) != 1 || !board["bucketData"].is_array() || board["bucketData"].size() != 1)
        std::abort();
    const json& row = board["bucketData"][0];
    if (row["rank"] != 1 || !FiniteAmount(row["lifeTimeCashEarned"]) || !FiniteAmount(row["cashPerSecond"]) ||
        !row["adBonusValue"].is_number_integer())
        std::abort();
    if (progress && row["lifeTimeCashEarned"].get<double>() > *progress)
        std::abort();  // more than the save holds
    return 0;
}
