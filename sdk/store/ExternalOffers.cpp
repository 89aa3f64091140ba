/*
 * Answers the game without any store: StartConnection marks the client ready, and the other calls
 * answer BILLING_UNAVAILABLE, all by way of Later.
 */
#include "sdk/store/ExternalOffers.h"

#include <utility>

namespace Sdk::Store {

void LocalExternalOffersClient::Later(std::function<void()> call) {
    // With an empty _defer the call runs at once, before the method that asked for it returns.
    if (_defer)
        _defer(std::move(call));
    else
        call();
}

void LocalExternalOffersClient::StartConnection(std::function<void()> onConnected, std::function<void(int)>) {
    // The call writes _ready through `this`, so it first asks the weak pointer whether the client
    // still exists; _alive dies with it.
    Later([this, alive = std::weak_ptr<bool>(_alive), onConnected = std::move(onConnected)] {
        if (alive.expired())
            return;
        _ready = true;
        if (onConnected)
            onConnected();
    });
}

void LocalExternalOffersClient::IsExternalOfferAvailable(std::function<void(int)> answer) {
    Later([answer = std::move(answer)] {
        if (answer)
            answer(BILLING_UNAVAILABLE);
    });
}

void LocalExternalOffersClient::ShowExternalLinkNotice(const std::string&, ExternalLinkType,
                                                       ExternalLaunchMode, std::function<void(int)> answer) {
    Later([answer = std::move(answer)] {
        if (answer)
            answer(BILLING_UNAVAILABLE);
    });
}

void LocalExternalOffersClient::CreateReportingDetails(std::function<void(int, std::string)> answer) {
    Later([answer = std::move(answer)] {
        if (answer)
            answer(BILLING_UNAVAILABLE, std::string());
    });
}

}  // namespace Sdk::Store
