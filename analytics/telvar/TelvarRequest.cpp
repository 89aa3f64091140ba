/*
 * Turns one batch into signed form fields, posts it and reports the outcome through
 * onResponseCallback. Send steps once per frame, polling the transfer until it ends or the
 * deadline passes, and isDone tells the logger whether another batch may start.
 * AuthOrSuccessFailed is a separate check that the logger applies to the reply text.
 */
#include "analytics/telvar/TelvarRequest.h"

#include "analytics/telvar/TelvarSigning.h"
#include "engine/Clock.h"
#include "engine/Host.h"
#include "engine/WebRequest.h"

namespace Moorfield::Services::Telvar {

TelvarRequest::TelvarRequest(std::string url, Engine::Json eventData)
    : _url(std::move(url)), _eventData(std::move(eventData)) {}

// Leaves out an old signature so that the new one does not cover it. A batch that is not an object
// gives an empty form.
Engine::Json TelvarRequest::FormatData(const Engine::Json& batch) {
    Engine::Json form = Engine::Json::object();
    if (batch.is_object())
        for (const auto& [key, value] : batch.items())
            if (key != "signature")
                form[key] = TelvarValueText(value);
    return form;
}

// True only for a clear rejection: "authentication" true with "success" false counts, but
// "success" false on its own does not, because both booleans must be present.
bool TelvarRequest::AuthOrSuccessFailed(std::string_view reply) {
    if (reply.empty())
        return false;
    const std::optional<Engine::Json> json = Engine::TryParseJson(reply);
    if (!json || !json->is_object())
        return false;
    const auto auth = json->find("authentication");
    const auto success = json->find("success");
    if (auth == json->end() || success == json->end() || !auth->is_boolean() || !success->is_boolean())
        return false;
    return !auth->get<bool>() || !success->get<bool>();
}

Engine::Routine TelvarRequest::Send(std::string secret, int timeOutSeconds, bool showEventResponse) {
    isDone = false;
    Engine::Json form = FormatData(_eventData);
    HMACAuthenticator::SignData(form, secret);
    Engine::WebForm body;
    // Every value is text by now, from FormatData or the signature, so get<std::string> cannot
    // meet another type.
    for (const auto& [key, value] : form.items())
        body.AddField(key, value.get<std::string>());
    const auto deadline = Engine::Clock::UtcNow() + std::chrono::seconds(timeOutSeconds);
    // The transfer runs in real time: on a virtual clock the deadline must not
    // pass before the service had the chance to answer.
    const Engine::BackgroundWork inFlight;
    std::shared_ptr<Engine::WebRequest> request = Engine::WebRequest::Post(_url, body);
    try {
        request->SendWebRequest();
    } catch (const std::exception& e) {
        // A request that cannot start is reported like any failed one, so the logger puts the
        // batch back and waits longer.
        if (onResponseCallback)
            onResponseCallback("", Moorfield::Core::WebRequestStatus::SystemError, _eventData,
                               std::string("could not start the request: ") + e.what());
        isDone = true;
        co_return;
    }
    for (;;) {
        // Completion is tested before the deadline, so a reply that arrived in the same frame as
        // the time-out is still delivered.
        if (request->isDone()) {
            const auto handler = request->downloadHandler();
            const std::string reply = handler ? handler->text() : std::string();
            if (showEventResponse && !request->error())
                (void)Engine::TryParseJson(reply);  // for inspection only
            const auto status = ::WebRequestExtensions::GetResponseCategory(*request);
            const std::optional<std::string> error = request->error();
            // The reply, status and error are copied out before the request is disposed, and
            // isDone is set before the callback so that the callback sees a finished request.
            request->Dispose();
            isDone = true;
            if (onResponseCallback)
                onResponseCallback(reply, status, _eventData, error);
            co_return;
        }
        if (Engine::Clock::UtcNow() > deadline) {
            request->Abort();
            request->Dispose();
            isDone = true;
            if (onResponseCallback)
                onResponseCallback("", Moorfield::Core::WebRequestStatus::Incomplete, _eventData,
                                   std::string("Request Timed Out"));
            co_return;
        }
        co_yield nullptr;
    }
}

}  // namespace Moorfield::Services::Telvar
