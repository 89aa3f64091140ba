// The backend's game-services details reply, which the save choice shows as
// the cloud's side: any JSON value must either read as a summary or be
// refused with std::runtime_error; a summary's coins and liquor are the
// reply's numbers exactly, and its season is the one after the reply's.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "backend/PlatformSyncService.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "fuzz/FuzzInput.h"

namespace {

// Whether a member is the whole number `expected`, however the reply wrote it.
bool Is(const Engine::Json& reply, const char* name, int64_t expected) {
    const Engine::Json& value = reply.at(name);
    if (value.is_number_unsigned())
        return expected >= 0 && value.get<uint64_t>() == uint64_t(expected);
    return value.is_number_integer() && value.get<int64_t>() == expected;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput::QuietLog();
    const auto reply = Engine::TryParseJson(std::string(reinterpret_cast<const char*>(data), size));
    if (!reply)
        return 0;
    SaveSummary summary;
    try {
        summary = PlatformSyncService::RemoteSummary(*reply);
    } catch (const std::runtime_error&) {
        return 0;
    }
    if (!Is(*reply, "gameServiceZoltcoins", summary.zoltCoins) ||
        !Is(*reply, "gameServiceLiquor", summary.liquor))
        std::abort();  // a number the summary does not hold was read as another
    const Engine::Json& season = reply->at("gameServiceSeason");
    const int64_t next =
        (season.is_number_unsigned() ? int64_t(season.get<uint64_t>() & INT64_MAX) : season.get<int64_t>()) +
        1;
    if (summary.seasonLabel != "Episode " + std::to_string(next) || summary.lastSaveLabel.empty())
        std::abort();
    return 0;
}
