// The backend server's admin bodies, and the game's requests that read what
// they stored. The input is up to eight lines: "<action> <JSON body>" posts the
// body to /admin/<action> with the admin key; "/<route> <text>" posts the text
// as a form to any route, the way anyone may. Every admin call must answer a
// JSON object whose "ok" says the status (200 or 400), and an unknown path 404.
// Then the fuzz device's load, save and the routes that read the settings and
// the event schedule run: with no fault scripted each must answer a JSON object
// with "success" and "serverTime". The settings, players and event schedule are
// put back between inputs.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/BackendLoopback.h"

namespace {

using FuzzBackend::Loopback;
using json = nlohmann::ordered_json;

Loopback& Server() {
    static Loopback backend;
    return backend;
}

// The event schedule as the first start made it, read before the first input changes it.
const json& FirstSchedule(Loopback& backend) {
    static const json events = Loopback::Object(backend.Admin("events", "{}"))["events"];
    return events;
}

void Restore(Loopback& backend) {
    const char* const calls[][2] = {
        {"clearFaults", "{}"},
        {"maintenance", R"({"on": false})"},
        {"clock", R"({"offsetSeconds": 0})"},
        {"setting", R"({"key": "minimumClientVersion", "value": ""})"},
        {"setting", R"({"key": "assetVersion", "value": "1.0.0.0"})"},
        {"setting", R"({"key": "featureSettings", "value": {}})"},
        {"setting", R"({"key": "connectRewardCredit", "value": {"message": "Thanks for connecting!",
                      "source": "connect", "creditItems": {"zoltCoins": 10}}})"},
        {"services", R"({"services": {}})"},
        {"requests", R"({"reset": true})"},
    };
    for (const auto& [action, body] : calls)
        if (backend.Admin(action, body).status != 200)
            std::abort();
    for (const json& event : FirstSchedule(backend)) {
        const json& teaser = event["teaser"];
        const json dates = {{"eventId", event["eventId"]},
                            {"startDate", event["startDate"]},
                            {"endDate", event["endDate"]},
                            {"teaserStartDate", teaser["startDate"]},
                            {"teaserEndDate", teaser["endDate"]}};
        const json message = {
            {"eventId", event["eventId"]}, {"message", teaser["message"]}, {"season", teaser["season"]}};
        if (backend.Admin("moveEvent", dates.dump()).status != 200 ||
            backend.Admin("setEventTeaser", message.dump()).status != 200)
            std::abort();
    }
    for (const char* sql : {"DELETE FROM saves", "DELETE FROM sessions", "DELETE FROM credits",
                            "DELETE FROM links", "DELETE FROM users WHERE platform_id IS NOT 'fuzz-device'",
                            "UPDATE users SET banned = 0, override_required = 0, season_index = 0, "
                            "deletion_state = 0"})
        backend.db().Execute(sql);
}

// A game reply: with no fault scripted, a JSON object with its outcome and the server's time.
void Check(const FuzzBackend::Reply& reply, bool faulted) {
    if (faulted)
        return;
    const json answer = Loopback::Object(reply);
    if (!answer.contains("success") || !answer["success"].is_number_integer() ||
        !answer.contains("serverTime") || !answer["serverTime"].is_string())
        std::abort();
}

bool IsLetters(std::string_view text) {
    if (text.empty())
        return false;
    for (const char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Loopback& backend = Server();
    (void)FirstSchedule(backend);
    std::string_view input(reinterpret_cast<const char*>(data), size);
    bool faulted = false;
    for (int line = 0; line < 8 && !input.empty(); ++line) {
        const size_t end = input.find('\n');
        const std::string_view text = input.substr(0, end);
        input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
        const size_t space = text.find(' ');
        const std::string head(text.substr(0, space));
        const std::string body(space == std::string_view::npos ? std::string_view() : text.substr(space + 1));
        if (!head.empty() && head[0] == '/') {
            if (head.size() > 1)
                (void)backend.PostRaw(head.substr(1), body);
            continue;
        }
        const FuzzBackend::Reply reply = backend.Admin(head, body);
        if (!IsLetters(head)) {
            if (reply.status != 404)
                std::abort();  // only the admin actions' own paths answer
            continue;
        }
        const json answer = json::parse(reply.body, nullptr, false);
        if (!answer.is_object() || !answer.contains("ok") || !answer["ok"].is_boolean() ||
            reply.status != (answer["ok"].get<bool>() ? 200 : 400))
            std::abort();
        faulted = faulted || (head == "fault" && answer["ok"].get<bool>());
    }

    const std::string session = [&] {
        const FuzzBackend::Reply reply = backend.Post(
            "loadUserData",
            Loopback::Full("", {{"lastUpdatedTimeStampFromDevice", "1"}, {"lastSeasonFromDevice", "3"}}));
        Check(reply, faulted);
        const json answer = json::parse(reply.body, nullptr, false);
        return answer.is_object() && answer.contains("sessionKey") && answer["sessionKey"].is_string()
                   ? answer["sessionKey"].get<std::string>()
                   : std::string();
    }();
    Check(backend.Post(
              "saveUserData",
              Loopback::Full(session, {{"user", R"({"user": {"claimedCreditIDs": ["connectReward", "a"]}})"},
                                       {"progress", R"({"progress": {"season": 1}})"},
                                       {"event", R"({"event": {}})"}})),
          faulted);
    const Backend::Wire::Fields common = {{"platform", "android"}, {"clientVersion", "1.0.0"}};
    for (const char* route : {"getServerMetadata", "getFeatureSettings", "getAssetVersion", "getNews",
                              "getUnixServerTime", "getUserSeason", "getEventData", "getEventTeaser"})
        Check(backend.Post(route, common), faulted);
    for (const char* route : {"getEventMilestoneList", "getLTERewards"}) {
        Backend::Wire::Fields fields = common;
        fields.emplace_back("eventId", "LanternFair");
        Check(backend.Post(route, fields), faulted);
    }
    Check(backend.Post("addGameServicesID", Loopback::Full(session, {}, FuzzBackend::kGameServiceId)),
          faulted);
    Restore(backend);
    return 0;
}
