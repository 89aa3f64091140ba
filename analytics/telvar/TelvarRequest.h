#pragma once
// TelvarRequest: one batch form post to the analytics service. Send (a
// frame-stepped routine) turns the batch map into form values, signs them
// (the batch signature covers every field but itself), posts them, and calls
// back once with the reply text, the reply's status, the batch and the error
// text: on the transfer's end, or when `requestTimeOut` seconds of the UTC
// clock pass without one (status Incomplete, "Request Timed Out").
//
// AuthOrSuccessFailed reads a reply: a JSON object with both "authentication"
// and "success" where either is false is a rejection; any other text, a
// non-object or non-boolean values included, is judged by its status alone.
//
// Threading: main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/web/WebRequestExtensions.h"
#include "engine/Json.h"
#include "engine/Routine.h"

namespace Moorfield::Services::Telvar {

class TelvarRequest {
public:
    using TelvarResponseHandler =
        std::function<void(const std::string& reply, Moorfield::Core::WebRequestStatus status,
                           const Engine::Json& batch, const std::optional<std::string>& error)>;

    TelvarRequest(std::string url, Engine::Json eventData);

    // The secret, time-out and reply inspection come with the call.
    Engine::Routine Send(std::string secret, int timeOutSeconds, bool showEventResponse);

    // The form values of a batch: lists and maps as JSON text, booleans as
    // "1"/"0", anything else as its text; no "signature".
    static Engine::Json FormatData(const Engine::Json& batch);
    static bool AuthOrSuccessFailed(std::string_view reply);

    const std::string& url() const { return _url; }
    bool isDone = true;
    TelvarResponseHandler onResponseCallback;

private:
    std::string _url;
    Engine::Json _eventData;
};

}  // namespace Moorfield::Services::Telvar
