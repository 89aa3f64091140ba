#pragma once
// The app store's programme for offers outside the store (a web-shop link):
// keeps the programme's client connected, reconnecting a bounded number of
// times after a drop (2 attempts 2 s apart, or what the remote setting
// "ExternalPurchaseSetting" says: its absolute values), knows whether the
// programme is available to this player, and, when the web shop's buy button
// starts a purchase, shows the store's notice for the link and hands back
// whether the player went on and the token that reports the outside
// transaction. The store service makes one when its store is up.
//
// Threading: main thread; every callback runs there.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Json.h"
#include "sdk/store/ExternalOffers.h"

namespace Features::Store {

class ExternalBillingClientManager {
public:
    static constexpr const char* kRemoteSettingKey = "ExternalPurchaseSetting";

    struct Dependencies {
        // Makes the programme's client.
        std::function<std::unique_ptr<Sdk::Store::ExternalOffersClient>()> makeClient;
        // The remote setting's JSON; none (or a throw) keeps the limits as they are.
        std::function<std::optional<Engine::Json>(const std::string& key)> remoteSetting;
        // Raised with the keys a remote-config update changed; null: no updates.
        Engine::Subscribable<const std::vector<std::string>&>* remoteUpdated = nullptr;
        // Runs the call after that many milliseconds (the frame loop's clock).
        std::function<void(int32_t milliseconds, std::function<void()> call)> after;
    };

    explicit ExternalBillingClientManager(Dependencies dependencies);
    ~ExternalBillingClientManager();
    ExternalBillingClientManager(const ExternalBillingClientManager&) = delete;
    ExternalBillingClientManager& operator=(const ExternalBillingClientManager&) = delete;

    void InitializeExternalBillingClient();
    bool ShouldDisplayExternalBillingPopup() const;
    // The store's notice for the link; the answer: whether the player went on,
    // and the outside transaction's token (empty when not).
    void DisplayExternalLinkingPopUpAndGetResponse(
        const std::string& urlToDisplay, const std::string& fullUrl,
        std::function<void(bool accepted, std::string token)> answer);
    void Dispose();

    Sdk::Store::ExternalOffersClient* ExternalBillingClient() const { return _client.get(); }
    bool IsBillingProgramAvailable = false;
    int32_t attemptsNumber() const { return _attemptsNumber; }
    int32_t millisecondsDelayBetweenRetries() const { return _millisecondsDelayBetweenRetries; }
    int32_t retryCount() const { return _retryCount; }

private:
    void Connect();
    void OnExternalBillingClientConnected();
    void OnExternalBillingClientDisconnected(int code);
    void TryToReconnect();
    void UpdateIsBillingProgramAvailable();
    void UpdateRemoteConfigParameters();
    void HandleRemoteConfigUpdated(const std::vector<std::string>& keys);

    Dependencies _deps;
    std::unique_ptr<Sdk::Store::ExternalOffersClient> _client;
    int32_t _attemptsNumber = 2;
    int32_t _millisecondsDelayBetweenRetries = 2000;
    int32_t _retryCount = 0;
    bool _disposed = false;
    Engine::Subscription _remoteUpdates;
    // The client's answers and the delayed reconnections reach a manager that still lives.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Features::Store
