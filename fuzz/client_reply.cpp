// The backend client's reading of a finished request: any body, on the load,
// save or another route, with or without a transport error, must come out as
// exactly one outcome and never throw; an error outcome always carries a code,
// and only a MAINTENANCE_MODE error turns maintenance on.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "backend/BackendReplies.h"
#include "engine/Log.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput::QuietLog();
    if (size == 0)
        return 0;
    Backend::FinishedRequest request;
    const uint8_t mode = data[0];
    request.route = (mode & 3) == 0 ? "loadUserData" : (mode & 3) == 1 ? "saveUserData" : "getNews";
    request.body.assign(reinterpret_cast<const char*>(data + 1), size - 1);
    if (mode & 4) {
        request.errorText = request.body.substr(0, 32);
        request.httpError = (mode & 8) != 0;
        request.networkError = !request.httpError;
    }
    const auto outcome = Backend::BackendReplies::Complete(request, "loadUserData", "saveUserData");
    using Kind = Backend::CompletionOutcome::Kind;
    using Key = BackendError::BackendErrorTypeKey;
    if (request.errorText && (outcome.kind != Kind::Error || outcome.error.errorType != Key::WWW))
        std::abort();
    if (outcome.maintenance &&
        (outcome.kind != Kind::Error || outcome.error.errorType != Key::MAINTENANCE_MODE))
        std::abort();
    if (outcome.kind == Kind::Reply && !outcome.reply.is_object())
        std::abort();
    if (outcome.kind == Kind::Error && outcome.error.errorDescription.empty())
        std::abort();
    return 0;
}
