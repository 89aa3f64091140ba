// Replies, records and data files from anywhere: the JSON facade, its typed
// reads, the record reads and the difference must never crash, hang or leak,
// and a document that parses must write back to text that parses to itself.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/json/JsonDataExtensions.h"
#include "core/json/JsonRecord.h"
#include "core/json/JsonUtilities.h"
#include "engine/Json.h"

namespace {

struct Sample {
    std::string name;
    int32_t count = 0;
    int64_t total = 0;
    double amount = 0;
    bool flag = false;
    std::vector<int32_t> list;
};
MOORFIELD_JSON_RECORD(Sample, name, count, total, amount, flag, list)

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto document = Engine::TryParseJson(text);
    if (!document)
        return 0;
    const std::string written = Engine::WriteJson(*document);
    const auto again = Engine::TryParseJson(written);
    if (!again || Engine::WriteJson(*again) != written)
        std::abort();

    (void)Engine::JsonTooDeep(*document);
    using Moorfield::Json::JsonDataExtensions;
    std::optional<JsonDataExtensions::Array> array;
    std::optional<JsonDataExtensions::Object> object;
    JsonDataExtensions::TryGetArray(&*document, array);
    JsonDataExtensions::TryGetObject(&*document, object);
    for (const char* key : {"name", "count", "amount", "list"}) {
        int64_t natural = 0;
        double real = 0;
        JsonDataExtensions::TryGetNatural(&*document, natural, key);
        JsonDataExtensions::TryGetReal(&*document, real, key);
        (void)Engine::JsonDouble(Engine::JsonMember(*document, key));
    }
    try {
        (void)Moorfield::Core::RecordFromJson<Sample>(*document);
    } catch (const std::exception&) {
    }
    if (document->is_object()) {
        try {
            (void)Moorfield::Json::JsonUtilities::GetNewOrModifiedKeys(Engine::Json::object(), *document);
            (void)Moorfield::Json::JsonUtilities::GetNewOrModifiedKeys(*document, *document);
        } catch (const Engine::JsonException&) {
        }
    }
    return 0;
}
