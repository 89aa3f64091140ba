/*
 * Fetches the access token from the backend and stores it for the web-shop requests.
 * LoginUserAsync repeats GetAccessToken until it succeeds or fails with something other than the
 * retryable error. The token reaches XsollaApis only after its length check, so a failed attempt
 * leaves the earlier one in place.
 */
#include "webshop/XsollaAuthenticationManager.h"

#include "app/ports/BackendServiceCallManager.h"
#include "backend/ports/WebShopBackendCalls.h"
#include "webshop/XsollaApis.h"

namespace Moorfield::Services::ExternalPayment {

Engine::Async<std::string> XsollaAuthenticationManager::GetAccessToken(Engine::CancellationToken token) {
    std::string jwt = co_await _backend->GetXsollaAccessToken(token);
    if (jwt.size() > Extensions::XsollaApis::kMaxTokenBytes)
        throw std::length_error("#Xsolla# The access token is longer than " +
                                std::to_string(Extensions::XsollaApis::kMaxTokenBytes) + " bytes");
    Extensions::XsollaApis::SetJwt(jwt);
    co_return jwt;
}

Engine::Async<std::string> XsollaAuthenticationManager::LoginUserAsync(bool isExternalPurchaseEnabled,
                                                                       Engine::CancellationToken token) {
    if (!isExternalPurchaseEnabled)
        co_return std::string();
    while (true) {
        bool retry = false;
        try {
            co_return co_await GetAccessToken(token);
        } catch (const BackendServiceCallManager::BackendException& e) {
            if (e.ErrorType != BackendError::BackendErrorTypeKey::RUNTIME_EXCEPTION)
                throw;
            // Only noted here, because co_await is not allowed inside a catch handler; the delay
            // runs after the try block.
            retry = true;
        } catch (const Engine::OperationCanceledException&) {
            // A cancellation while the caller's own token is not cancelled came from elsewhere and
            // counts as a failed login.
            if (token.IsCancellationRequested())
                throw;
            throw XsollaLoginError(std::current_exception());
        } catch (const std::exception&) {
            throw XsollaLoginError(std::current_exception());
        }
        if (retry)
            co_await Engine::Delay(kRetrySeconds, token);
    }
}

}  // namespace Moorfield::Services::ExternalPayment
