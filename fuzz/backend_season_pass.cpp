// The backend server's admin body of a season pass. Any bytes must be either
// taken or refused with a reason, never crash or hang; a refused body leaves
// the table as it was; a taken pass checks again as itself and is answered by
// its id and, at its start, as the current pass. The database lives in the
// scratch folder; the passes are emptied between inputs.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "apps/backend/Database.h"
#include "apps/backend/SeasonPass.h"
#include "apps/backend/Server.h"
#include "fuzz/ScratchFolder.h"

namespace {

using json = nlohmann::ordered_json;

Backend::Database& Writer() {
    static Backend::Database writer(FuzzScratch::Folder() + "/season_passes.sqlite");
    return writer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Backend::Database& writer = Writer();
    writer.Execute("DELETE FROM season_passes");
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The server reads an admin body bounded like this before handing it on.
    const auto body = Backend::ParseBoundedJson(text, 64);
    if (!body || !body->is_object())
        return 0;
    json stored;
    try {
        stored = Backend::SeasonPass::SetPass(writer, *body);
    } catch (const std::invalid_argument& refusal) {
        if (std::string(refusal.what()).empty())
            std::abort();
        if (writer.QueryInt("SELECT COUNT(*) FROM season_passes").value_or(-1) != 0)
            std::abort();
        return 0;
    }
    const json list = Backend::SeasonPass::List(writer);
    if (!list.is_array() || list.size() != 1 || list[0] != stored)
        std::abort();
    if (Backend::SeasonPass::Checked(list[0]) != stored)
        std::abort();
    const std::string id = stored["challengeId"].get<std::string>();
    if (Backend::SeasonPass::ByIdReply(writer, id)["seasonPass"] != stored)
        std::abort();
    // At its start (in whole seconds, within its window) it is the current pass.
    const std::int64_t start = stored["startDate"].get<std::int64_t>();
    const std::int64_t end = stored["endDate"].get<std::int64_t>();
    const std::int64_t second = (start + 999) / 1000;
    if (second * 1000 < end) {
        const json current = Backend::SeasonPass::CurrentReply(writer, second);
        if (!current.contains("seasonPass") || current["seasonPass"] != stored)
            std::abort();
    }
    return 0;
}
