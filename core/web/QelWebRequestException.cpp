/*
 * Builds exception text from a request's state, or takes the caller's text. The text is copied at
 * construction and later request changes don't alter it, whereas the request is kept as a plain,
 * unowned pointer.
 */
#include "core/web/QelWebRequestException.h"

#include "core/web/QelWebRequest.h"

namespace Moorfield::Core {

QelWebRequestException::QelWebRequestException(QelWebRequest* request)
    : std::runtime_error(TryGetMessage(request)), _failedRequest(request) {}

QelWebRequestException::QelWebRequestException(QelWebRequest* request, const std::string& message)
    : std::runtime_error(message), _failedRequest(request) {}

QelWebRequestException::QelWebRequestException(QelWebRequest* request, const std::string& message,
                                               std::exception_ptr innerException)
    : std::runtime_error(message), _failedRequest(request), _innerException(std::move(innerException)) {}

std::string QelWebRequestException::TryGetMessage(const QelWebRequest* request) {
    if (!request)
        return "";
    // Must come before the error test: a timed-out attempt is ended as a network error, so it
    // would otherwise get the general failure text.
    if (request->didTimeOut())
        return "QelWebRequest timed out at url: " + request->url();
    if (!request->isError())
        return "";
    return "QelWebRequest failed at url: " + request->url() +
           " with response code: " + std::to_string(request->responseCode()) +
           " and error: " + request->error().value_or("");
}

}  // namespace Moorfield::Core
