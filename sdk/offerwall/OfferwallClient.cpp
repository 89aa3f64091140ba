#include "sdk/offerwall/OfferwallClient.h"

#include <algorithm>

namespace OfferwallSdk {

void Placement::RequestContent() {
    Client& client = *client_;
    const std::string name = name_;
    if (!client.connected_ || client.failNextRequests > 0) {
        if (client.failNextRequests > 0)
            --client.failNextRequests;
        client.onRequestFailure.Invoke(name, client.connected_ ? "no fill" : "not connected");
        return;
    }
    contentReady_ = !client.holdContent;
    client.onRequestSuccess.Invoke(name);
    if (!client.holdContent)
        client.onContentReady.Invoke(name);
}

void Placement::ShowContent() {
    if (!contentReady_ || !client_->connected_)
        return;
    contentReady_ = false;
    client_->wallOpen_ = true;
    client_->openPlacement_ = name_;
    client_->onContentShow.Invoke(std::string(name_));
}

void Client::Connect(const std::string& sdkKey) {
    sdkKey_ = sdkKey;
    Connect();
}

void Client::Connect() {
    if (sdkKey_.empty() || failNextConnections > 0) {
        if (failNextConnections > 0)
            --failNextConnections;
        connected_ = false;
        onConnectFailure.Invoke();
        return;
    }
    connected_ = true;
    onConnectSuccess.Invoke();
}

std::shared_ptr<Placement> Client::CreatePlacement(const std::string& name) {
    if (!connected_)
        return nullptr;
    return std::shared_ptr<Placement>(new Placement(*this, name));
}

bool Client::CompleteOffer(const std::string& offerId) {
    if (!wallOpen_)
        return false;
    const auto offer =
        std::find_if(offers.begin(), offers.end(), [&](const Offer& o) { return o.id == offerId; });
    if (offer == offers.end())
        return false;
    const Offer completed = *offer;
    if (creditOffer)
        creditOffer(userId_, completed);
    onOfferCompleted.Invoke(completed.id);
    return true;
}

void Client::CloseWall() {
    if (!wallOpen_)
        return;
    wallOpen_ = false;
    const std::string placement = openPlacement_;
    openPlacement_.clear();
    onContentDismiss.Invoke(placement);
}

}  // namespace OfferwallSdk
