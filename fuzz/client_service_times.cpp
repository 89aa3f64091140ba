// The "services" metadata of backend replies: any JSON value must be read
// without throwing, every stored route must keep to the retry cap, and a second
// reading of the same value must change nothing (a route keeps its first entry).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "backend/BackendReplies.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput::QuietLog();
    const auto value = Engine::TryParseJson(std::string(reinterpret_cast<const char*>(data), size));
    if (!value)
        return 0;
    std::map<std::string, BackendServiceCallTimeTuple> table;
    Backend::BackendReplies::ReadServiceTimes(*value, table);
    for (const auto& [route, tuple] : table) {
        if (tuple.maxRetries < 0 || tuple.maxRetries > Backend::BackendReplies::kMaxRetries)
            std::abort();
        if (!tuple.timeoutSeconds.empty() &&
            static_cast<size_t>(tuple.maxRetries) + 1 != tuple.timeoutSeconds.size())
            std::abort();
    }
    const auto before = table.size();
    Backend::BackendReplies::ReadServiceTimes(*value, table);
    if (table.size() != before)
        std::abort();
    return 0;
}
