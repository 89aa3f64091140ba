#pragma once
// Our own stand-in of an offer-wall provider's SDK: the connection (with the
// app's key, again without one), the user id the provider credits, named
// placements whose content loads and is shown as the wall, and the events the
// game listens to. The wall lists the provider's offers; completing one asks
// the provider to credit it to the game's backend (`creditOffer`, which the
// program points at our server's admin route, as the provider's own server
// would call the backend), and the game learns of it from the backend's replies
// alone, never from the SDK.
//
// Everything answers at once, inside the call, through the events (the real
// provider answers later; the game's code does not tell the two apart). A
// handler may destroy what it holds: the client keeps no reference across an
// event. Scripting for tests and the developer console: fail the next
// connections or content requests, hold content back.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"

namespace OfferwallSdk {

struct Offer {
    std::string id, title;
    int32_t currencyAmount = 0;
};

class Client;

class Placement {
public:
    const std::string& name() const { return name_; }
    // Loads the wall's content: request success and content ready, or request failure.
    void RequestContent();
    bool IsContentAvailable() const { return contentReady_; }
    bool IsContentReady() const { return contentReady_; }
    // Opens the wall (content shown); its content is used up until requested again.
    void ShowContent();

private:
    friend class Client;
    Placement(Client& client, std::string name) : client_(&client), name_(std::move(name)) {}

    Client* client_;
    std::string name_;
    bool contentReady_ = false;
};

class Client {
public:
    Client() = default;
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // Connects with the app's key (an empty key fails); Connect() again with the last one.
    void Connect(const std::string& sdkKey);
    void Connect();
    bool IsConnected() const { return connected_; }
    void SetUserId(const std::string& userId) { userId_ = userId; }
    const std::string& userId() const { return userId_; }
    void SetUserConsent(bool granted) { consent_ = granted; }
    bool userConsent() const { return consent_; }
    // A placement of the name; null while not connected.
    std::shared_ptr<Placement> CreatePlacement(const std::string& name);

    // --- the wall -------------------------------------------------------------
    // The offers the wall lists.
    std::vector<Offer> offers;
    // Credits a completed offer for the user id (the program posts it to the backend).
    std::function<void(const std::string& userId, const Offer& offer)> creditOffer;
    bool wallOpen() const { return wallOpen_; }
    const std::string& openPlacement() const { return openPlacement_; }
    // The player completes an offer on the open wall; false when the wall is
    // closed or lists no such offer.
    bool CompleteOffer(const std::string& offerId);
    // The player closes the wall: content dismissed.
    void CloseWall();

    // --- scripting --------------------------------------------------------------
    int failNextConnections = 0;
    int failNextRequests = 0;
    // Content requests succeed but no content becomes ready.
    bool holdContent = false;

    // --- events -----------------------------------------------------------------
    Engine::Event<> onConnectSuccess;
    Engine::Event<> onConnectFailure;
    Engine::Event<const std::string& /*placement*/> onRequestSuccess;
    Engine::Event<const std::string& /*placement*/, const std::string& /*error*/> onRequestFailure;
    Engine::Event<const std::string& /*placement*/> onContentReady;
    Engine::Event<const std::string& /*placement*/> onContentShow;
    Engine::Event<const std::string& /*placement*/> onContentDismiss;
    Engine::Event<const std::string& /*offerId*/> onOfferCompleted;

private:
    friend class Placement;

    std::string sdkKey_, userId_;
    bool connected_ = false, consent_ = false, wallOpen_ = false;
    std::string openPlacement_;
};

}  // namespace OfferwallSdk
