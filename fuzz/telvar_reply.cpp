// The analytics service's reply from anywhere: judging it must never crash,
// and only a JSON object whose "authentication" and "success" are both
// booleans, one of them false, may count as a rejection.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "analytics/telvar/TelvarRequest.h"
#include "engine/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    const bool rejected = Moorfield::Services::Telvar::TelvarRequest::AuthOrSuccessFailed(reply);
    if (rejected) {
        const auto json = Engine::TryParseJson(reply);
        if (!json || !json->is_object())
            std::abort();
        const auto auth = json->find("authentication");
        const auto success = json->find("success");
        if (auth == json->end() || success == json->end() || !auth->is_boolean() || !success->is_boolean() ||
            (auth->get<bool>() && success->get<bool>()))
            std::abort();
    }
    return 0;
}
