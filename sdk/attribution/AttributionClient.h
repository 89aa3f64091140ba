/*
 * Separates the calls a game makes for attribution from the client that receives them. Callers
 * fetch the installed client through DefaultInstance and use the abstract class; the local client
 * overrides each call by storing its arguments in public fields. Calls that set a state overwrite
 * the earlier value, while tokens, purchases, revenue and events are appended in call order.
 */
#pragma once
// The attribution SDK as the game calls it: data sharing, the customer id,
// start-up with the game's key and secret, the push token, purchases, ad
// revenue and custom events; and LocalAttribution, the stand-in that keeps
// every call.
//
// Threading: main thread only.

#include <optional>
#include <string>
#include <vector>

#include "engine/Json.h"

namespace Sdk::Attribution {

struct AdRevenue {
    std::string adPlatform;
    std::string currency;
    double revenue = 0;
    std::string adUnitId;
    std::string networkName;
    std::string placementName;
};

struct Purchase {
    std::string productId;
    std::string transactionId;
    double price = 0;
    std::string currency;
};

struct CustomEvent {
    std::string name;
    // Empty for an event sent by name alone, which keeps it distinct from one sent with an empty
    // JSON value.
    std::optional<Engine::Json> arguments;
};

class AttributionClient {
public:
    virtual ~AttributionClient() = default;

    static AttributionClient* DefaultInstance();
    static void SetDefaultInstance(AttributionClient* client);

    virtual void LimitDataSharing(bool limit) = 0;
    virtual void SetCustomUserId(const std::string& id) = 0;
    virtual void UnsetCustomUserId() = 0;
    virtual void Initialize(const std::string& apiKey, const std::string& apiSecret) = 0;
    virtual void SetDeviceToken(const std::string& token) = 0;
    virtual void InAppPurchase(const Purchase& purchase, const std::optional<Engine::Json>& attributes,
                               bool restored) = 0;
    virtual void AdRevenue(const AdRevenue& revenue) = 0;
    virtual void Event(const std::string& name) = 0;
    virtual void Event(const std::string& name, const Engine::Json& arguments) = 0;
};

class LocalAttribution final : public AttributionClient {
public:
    // Empty until the first call, so a test can tell "never asked" from an explicit false.
    std::optional<bool> limitDataSharing;
    std::optional<std::string> customUserId;
    int initializations = 0;
    std::string apiKey, apiSecret;
    std::vector<std::string> deviceTokens;
    std::vector<Purchase> purchases;
    // The word struct is needed: in this class the method AdRevenue hides the type of the same
    // name.
    std::vector<struct AdRevenue> adRevenue;
    std::vector<CustomEvent> events;

    void LimitDataSharing(bool limit) override { limitDataSharing = limit; }
    void SetCustomUserId(const std::string& id) override { customUserId = id; }
    void UnsetCustomUserId() override { customUserId.reset(); }
    void Initialize(const std::string& key, const std::string& secret) override {
        // Repeated calls are counted, but the last key and secret win: two calls leave a count of
        // 2 and the second pair.
        ++initializations;
        apiKey = key;
        apiSecret = secret;
    }
    void SetDeviceToken(const std::string& token) override { deviceTokens.push_back(token); }
    // Keeps the purchase alone; the attributes and the restored flag are not recorded.
    void InAppPurchase(const Purchase& purchase, const std::optional<Engine::Json>&, bool) override {
        purchases.push_back(purchase);
    }
    void AdRevenue(const struct AdRevenue& revenue) override { adRevenue.push_back(revenue); }
    void Event(const std::string& name) override { events.push_back({name, std::nullopt}); }
    void Event(const std::string& name, const Engine::Json& arguments) override {
        events.push_back({name, arguments});
    }
};

}  // namespace Sdk::Attribution
