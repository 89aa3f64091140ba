// The backend server's offer-wall input: the consume report's id list and the
// admin's credit and sale bodies. Any bytes must be read or refused whole, never
// crash or hang; a read list holds only valid ids, no more than the cap; a
// credit taken is stored once and answers its own id; a sale taken answers the
// entrance with its three keys. The database lives in the scratch folder and is
// emptied between inputs.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "apps/backend/Database.h"
#include "apps/backend/Offerwall.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/ScratchFolder.h"

namespace {

using json = nlohmann::ordered_json;

Backend::Database& Writer() {
    static Backend::Database writer(FuzzScratch::Folder() + "/offerwall.sqlite");
    return writer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto parts = FuzzInput::Parts(data, size, 0, 2);
    Backend::Database& writer = Writer();
    writer.Execute("DELETE FROM offerwall_completions");

    if (const auto ids = Backend::Offerwall::ParseConsumedIds(parts[0])) {
        if (ids->size() > Backend::Offerwall::kMaxConsumedIds)
            std::abort();
        for (const std::string& id : *ids)
            if (!Backend::Offerwall::IsValidId(id))
                std::abort();
        if (Backend::Offerwall::Consume(writer, 1, *ids) != 0)
            std::abort();
    }

    const json body = json::parse(parts[1], nullptr, false);
    if (body.is_discarded() || !body.is_object())
        return 0;
    try {
        const json completion = Backend::Offerwall::Complete(writer, 1, body, 1767225600);
        const json rewards = Backend::Offerwall::Rewards(writer, 1);
        if (rewards.size() != 1 || rewards[0]["id"] != completion["id"] || completion["replayed"] != false)
            std::abort();
        if (Backend::Offerwall::Complete(writer, 1, body, 1767229200)["replayed"] != true)
            std::abort();
    } catch (const std::invalid_argument& refusal) {
        if (std::string(refusal.what()).empty() || !Backend::Offerwall::Rewards(writer, 1).empty())
            std::abort();
    }
    try {
        const std::string stored = Backend::Offerwall::SaleSettingFrom(body);
        const json reply = Backend::Offerwall::SaleReply(stored);
        if (!stored.empty() &&
            (!reply.contains("msg") || !reply.contains("dateStart") || !reply.contains("dateEnd")))
            std::abort();
    } catch (const std::invalid_argument& refusal) {
        if (std::string(refusal.what()).empty())
            std::abort();
    }
    return 0;
}
