#pragma once
// Moorfield::Core::QelWebRequestException: the error value for a failed
// QelWebRequest, for callers that want one; its message says what went wrong.
//
// Threading: main thread (it reads the request).

#include <exception>
#include <stdexcept>
#include <string>

namespace Moorfield::Core {

class QelWebRequest;

class QelWebRequestException : public std::runtime_error {
public:
    explicit QelWebRequestException(QelWebRequest* request);
    QelWebRequestException(QelWebRequest* request, const std::string& message);
    QelWebRequestException(QelWebRequest* request, const std::string& message,
                           std::exception_ptr innerException);

    // "QelWebRequest timed out at url: <url>" after a time-out; "" when the
    // request has no error; else "QelWebRequest failed at url: <url> with
    // response code: <code> and error: <error>".
    static std::string TryGetMessage(const QelWebRequest* request);

    QelWebRequest* failedRequest() const { return _failedRequest; }
    void SetFailedRequest(QelWebRequest* request) { _failedRequest = request; }
    const std::exception_ptr& innerException() const { return _innerException; }

private:
    QelWebRequest* _failedRequest = nullptr;
    std::exception_ptr _innerException;
};

}  // namespace Moorfield::Core
