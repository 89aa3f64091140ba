#pragma once
// XsollaAuthenticationManager: the player's web-shop access token. The game
// never logs the player in at the shop: our backend issues the token for the
// player's account ("xsollaLogin"), and it becomes the bearer token of every
// web-shop request (XsollaApis::Jwt) and the payment SDK's token.
//
// LoginUserAsync asks until the backend gives a token: a RUNTIME_EXCEPTION
// (3004) answer is asked again after kRetrySeconds of game time, without a
// limit (the caller's token ends it); any other backend error passes on as
// BackendServiceCallManager::BackendException; any other failure as
// XsollaLoginError with the cause inside. A cancellation by the caller's token
// passes on as a cancellation.
//
// Threading: main thread; awaits resume there.

#include <exception>
#include <stdexcept>
#include <string>

#include "engine/Async.h"

class WebShopBackendCalls;

namespace Moorfield::Services::ExternalPayment {

// "#Xsolla# Failed to login the user.", with the failure that caused it.
class XsollaLoginError : public std::runtime_error {
public:
    explicit XsollaLoginError(std::exception_ptr cause)
        : std::runtime_error("#Xsolla# Failed to login the user."), Cause(std::move(cause)) {}
    std::exception_ptr Cause;
};

class XsollaAuthenticationManager {
public:
    static constexpr double kRetrySeconds = 5;

    // The backend must outlive every login in flight.
    explicit XsollaAuthenticationManager(WebShopBackendCalls& backend) : _backend(&backend) {}

    // The token, or empty without asking when web-shop purchases are off.
    Engine::Async<std::string> LoginUserAsync(bool isExternalPurchaseEnabled,
                                              Engine::CancellationToken token);
    // One request; on success the token is also XsollaApis::Jwt. Failures pass unchanged.
    Engine::Async<std::string> GetAccessToken(Engine::CancellationToken token);

private:
    WebShopBackendCalls* _backend;
};

}  // namespace Moorfield::Services::ExternalPayment
