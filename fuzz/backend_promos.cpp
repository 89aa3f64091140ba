// The backend server's promo file. Any bytes must be either taken whole or
// refused with a reason, never crash or hang; a refused file leaves the promo
// table as it was; a taken one holds only promos that check again as
// themselves, and the game's two promo replies made from it are JSON objects
// of the form the game reads ("main" and "event", "promos" a list). The
// database lives in the scratch folder; the promos are emptied between inputs.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "apps/backend/Database.h"
#include "apps/backend/Promos.h"
#include "fuzz/ScratchFolder.h"

namespace {

using json = nlohmann::ordered_json;

Backend::Database& Writer() {
    static Backend::Database writer(FuzzScratch::Folder() + "/promos.sqlite");
    return writer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Backend::Database& writer = Writer();
    writer.Execute("DELETE FROM promos");
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::size_t set = 0;
    try {
        set = Backend::Promos::ApplyFile(writer, text);
    } catch (const std::invalid_argument& refusal) {
        if (std::string(refusal.what()).empty())
            std::abort();
        if (writer.QueryInt("SELECT COUNT(*) FROM promos").value_or(-1) != 0)
            std::abort();
        return 0;
    }
    const json list = Backend::Promos::List(writer);
    if (!list.is_array() || list.size() > set)
        std::abort();
    for (const auto& entry : list) {
        const bool global = entry["kind"] == "global";
        if (Backend::Promos::Checked(entry["promo"], global) != entry["promo"])
            std::abort();
    }
    const json global = Backend::Promos::GlobalReply(writer, 1767225600);
    if (!global.is_object() || !global.contains("main") || !global.contains("event"))
        std::abort();
    for (const char* content : {"main", "event"})
        if (!global[content].is_null() && !global[content].is_object())
            std::abort();
    for (const auto& entry : list) {
        const std::string name = entry["list"].get<std::string>();
        if (entry["kind"] != "season")
            continue;
        const bool event = name.rfind("event:", 0) == 0;
        const json season = Backend::Promos::SeasonReply(writer, event ? name.substr(6) : "MainGame",
                                                         event ? "0" : name.substr(7));
        if (!season["promos"].is_array() || season["promos"].empty())
            std::abort();
    }
    return 0;
}
