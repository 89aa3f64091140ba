// The backend server's cloud save past the form: the three category texts of a
// save ("user", "progress", "event"; the input split at its first two NUL
// bytes), sent by the fuzz device with its session. With the first byte odd,
// each text is the member of its category's object ({"user": <text>}), so most
// inputs get past the shape check to the storing. A save must either be
// refused with an error code, storing nothing, or stored; the next load
// must then be a JSON reply that holds each category's graph as it was sent,
// and the linked account's details, read from the stored graph, must hold
// numbers within their bounds.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/BackendLoopback.h"

namespace {

using FuzzBackend::Loopback;
using json = nlohmann::ordered_json;

const char* const kCategories[] = {"user", "progress", "event"};

Loopback& Server() {
    static Loopback& backend = []() -> Loopback& {
        static Loopback made;
        const std::string session = made.Load();
        const auto link = Loopback::Object(
            made.Post("addGameServicesID", Loopback::Full(session, {}, FuzzBackend::kGameServiceId)));
        if (link.value("success", 0) != 1)
            std::abort();
        return made;
    }();
    return backend;
}

bool InRange(const json& value, std::int64_t low, std::int64_t high) {
    return value.is_number_integer() && value.get<std::int64_t>() >= low && value.get<std::int64_t>() <= high;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    Loopback& backend = Server();
    // Every input starts from the same player: linked, with no save and no session.
    backend.db().Execute("DELETE FROM saves");
    backend.db().Execute("DELETE FROM sessions");
    backend.db().Execute("DELETE FROM credits");

    const bool wrapped = data[0] % 2 == 1;
    std::vector<std::string> texts(1);
    for (size_t i = 1; i < size; ++i) {
        if (data[i] == 0 && texts.size() < 3)
            texts.emplace_back();
        else
            texts.back() += char(data[i]);
    }
    Backend::Wire::Fields fields;
    for (size_t i = 0; i < texts.size(); ++i)
        fields.emplace_back(
            kCategories[i],
            wrapped ? "{\"" + std::string(kCategories[i]) + "\": " + texts[i] + "}" : texts[i]);

    const std::string session = backend.Load();
    const json saved = Loopback::Object(backend.Post("saveUserData", Loopback::Full(session, fields)));
    const bool stored = saved.value("success", 0) == 1;
    if (!stored && !(saved.contains("error") && saved["error"].is_string()))
        std::abort();  // a refusal names its reason

    const json loaded = Loopback::Object(backend.Post(
        "loadUserData",
        Loopback::Full("", {{"lastUpdatedTimeStampFromDevice", "1"}, {"lastSeasonFromDevice", "0"}})));
    if (loaded.value("success", 0) != 1)
        std::abort();
    for (size_t i = 0; i < 3; ++i) {
        const std::string category = kCategories[i];
        const json& holder = loaded[category];
        if (!stored) {
            if (holder.contains(category))
                std::abort();  // a refused save stored something
            continue;
        }
        // As sent, written as the server writes it (a number too large to hold becomes null).
        const json sent = json::parse(json::parse(fields[i].second)[category].dump());
        if (!holder.contains(category) || holder[category] != sent)
            std::abort();
    }

    const json details = Loopback::Object(
        backend.Post("getGameServiceDetails", {{"platform", "android"},
                                               {"clientVersion", "1.0.0"},
                                               {"platformId", FuzzBackend::kDevice},
                                               {"adId", ""},
                                               {"gameServiceName", "playservices"},
                                               {"gameServiceId", FuzzBackend::kGameServiceId}}));
    if (details.value("success", 0) != 1 || !InRange(details["gameServiceSeason"], 0, INT32_MAX) ||
        !InRange(details["gameServiceZoltcoins"], INT32_MIN, INT32_MAX) ||
        !InRange(details["gameServiceLiquor"], INT32_MIN, INT32_MAX))
        std::abort();
    return 0;
}
