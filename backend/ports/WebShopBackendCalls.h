#pragma once
// WebShopBackendCalls: the two backend calls the web shop's catalogue and login
// await: the price parity table of an offer source ("getProductOfferList") and
// the player's web-shop access token ("xsollaLogin"). BackendClient implements
// it; tests put a double in its place.
//
// Both take a cancellation token (the empty token stands for the application's
// exit). Cancelling ends the wait with Engine::OperationCanceledException while
// the request runs on and its outcome is dropped.
//
// Threading: main thread; the awaits resume there.

#include <string>

#include "engine/Async.h"
#include "engine/Json.h"

class WebShopBackendCalls {
public:
    virtual ~WebShopBackendCalls() = default;

    // The parity reply of the offer source, a JSON object. Fails at once, sending
    // nothing, for an empty source ("#Backend# Can't fetch the parity table with
    // empty offer source"); a backend error fails it with a std::runtime_error
    // reading "[TYPE] description - server time".
    virtual Engine::Async<Engine::Json> FetchParityTableByOfferSource(std::string offerSource,
                                                                      Engine::CancellationToken token) = 0;
    // The reply's "token". A backend error fails it with
    // BackendServiceCallManager::BackendException; a reply without a text
    // "token" with a std::runtime_error.
    virtual Engine::Async<std::string> GetXsollaAccessToken(Engine::CancellationToken token) = 0;
};
