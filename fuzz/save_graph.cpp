// Save graphs from local files and cloud saves: the reader and the assignment
// of what it reads must fail cleanly (never crash, hang or leak).

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "engine/Json.h"
#include "save/JSONParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto document = Engine::TryParseJson(std::string(reinterpret_cast<const char*>(data), size));
    if (!document)
        return 0;
    try {
        Moorfield::GenericStore::JSONParser parser;
        (void)parser.RootDeserialize(std::move(*document));
    } catch (const std::exception&) {
    }
    return 0;
}
