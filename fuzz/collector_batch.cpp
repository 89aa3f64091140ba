// The analytics collector's reading of a posted body. The first byte picks
// what the rest is:
//   0  the body as anyone posts it;
//   1  the events text of a batch this target signs as the game does (each
//      event that is an object of texts signed too), so the signature checks
//      see bodies that pass them.
// Any body must read and be described without a throw; a batch this target
// signed must read back as signed, its form and its events as they were sent.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "apps/collector/TelvarCollector.h"

namespace {

constexpr const char* kSecret = "fuzz-collector-secret";

std::string Encode(const std::map<std::string, std::string>& form) {
    std::string body;
    for (const auto& [key, value] : form)
        body +=
            (body.empty() ? "" : "&") + Collector::PhpUrlEncode(key) + "=" + Collector::PhpUrlEncode(value);
    return body;
}

// Signs every event that is an object of texts; whether all of them were.
bool SignEvents(nlohmann::ordered_json& events) {
    bool all = true;
    for (auto& event : events) {
        std::map<std::string, std::string> fields;
        bool text = event.is_object();
        if (text)
            for (const auto& [key, value] : event.items()) {
                text = text && value.is_string();
                if (value.is_string())
                    fields[key] = value.get<std::string>();
            }
        all = all && text;
        if (text)
            event["signature"] = Collector::Signature(fields, kSecret);
    }
    return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] % 2 == 0) {
        const Collector::TakenBatch batch = Collector::ReadBatch(rest, kSecret);
        if (batch.eventSignatureValid.size() != batch.events.size() || batch.bytes != rest.size() ||
            batch.form.count("events") != 0)
            std::abort();
        (void)Collector::DescribeBatch(batch);
        return 0;
    }

    nlohmann::ordered_json events = nlohmann::ordered_json::parse(rest, nullptr, false);
    if (!events.is_array() || Collector::NestsDeeperThan(rest, Collector::kMaxEventsDepth))
        return 0;
    const bool allSigned = SignEvents(events);
    const std::string eventsText = events.dump();
    std::map<std::string, std::string> form = {
        {"events", eventsText}, {"appId", "fuzz"}, {"platform", "android"}, {"appVersion", "1.2.3"}};
    form["signature"] = Collector::Signature(form, kSecret);
    const Collector::TakenBatch batch = Collector::ReadBatch(Encode(form), kSecret);
    form.erase("events");
    if (!batch.batchSignatureValid || batch.form != form || !batch.eventsReadable ||
        batch.events.size() != events.size())
        std::abort();
    // As sent: the text the batch carries (a number too large to hold is written as null).
    const auto sent = nlohmann::ordered_json::parse(eventsText);
    for (size_t i = 0; i < sent.size(); ++i)
        if (batch.events[i] != sent[i])
            std::abort();
    if (allSigned && batch.refused)
        std::abort();  // every signature was made by the rule, yet one does not hold
    if (!allSigned && !batch.refused)
        std::abort();  // an event that is no object of texts cannot be signed
    (void)Collector::DescribeBatch(batch);
    return 0;
}
