#pragma once
// The app store's programme for offers outside the store, as the game calls
// it: a client that connects (and may drop), says whether the programme is
// available to this player, shows the store's own notice before the game
// opens an outside link, and issues the token with which the game later
// reports the outside transaction. Answers carry the store's response codes.
//
// LocalExternalOffersClient is this machine's: the desktop has no such
// programme, so it connects and answers that the programme is unavailable.
//
// Threading: main thread; callbacks run on it, after the call returns.

#include <functional>
#include <memory>
#include <string>

namespace Sdk::Store {

// The store's response codes the game tells apart; others pass through as numbers.
enum BillingResponseCode : int {
    OK = 0,
    USER_CANCELED = 1,
    SERVICE_UNAVAILABLE = 2,
    BILLING_UNAVAILABLE = 3,
    DEVELOPER_ERROR = 5,
    ERROR = 6,
    SERVICE_DISCONNECTED = -1,
};

enum class ExternalLinkType { LINK_TO_DIGITAL_CONTENT_OFFER = 1, LINK_TO_APP_DOWNLOAD = 2 };
// With CALLER_WILL_LAUNCH_LINK the store only shows its notice; the game opens the link.
enum class ExternalLaunchMode { LAUNCH_IN_EXTERNAL_BROWSER_OR_APP = 1, CALLER_WILL_LAUNCH_LINK = 2 };

class ExternalOffersClient {
public:
    virtual ~ExternalOffersClient() = default;
    virtual void StartConnection(std::function<void()> onConnected,
                                 std::function<void(int code)> onDisconnected) = 0;
    virtual bool IsReady() const = 0;
    virtual void IsExternalOfferAvailable(std::function<void(int code)> answer) = 0;
    virtual void ShowExternalLinkNotice(const std::string& url, ExternalLinkType type,
                                        ExternalLaunchMode mode, std::function<void(int code)> answer) = 0;
    virtual void CreateReportingDetails(
        std::function<void(int code, std::string externalTransactionToken)> answer) = 0;
};

// Calls back in a later frame: the game hands in how (its frame loop).
using Defer = std::function<void(std::function<void()>)>;

class LocalExternalOffersClient final : public ExternalOffersClient {
public:
    explicit LocalExternalOffersClient(Defer defer) : _defer(std::move(defer)) {}
    void StartConnection(std::function<void()> onConnected, std::function<void(int)> onDisconnected) override;
    bool IsReady() const override { return _ready; }
    void IsExternalOfferAvailable(std::function<void(int)> answer) override;
    void ShowExternalLinkNotice(const std::string& url, ExternalLinkType type, ExternalLaunchMode mode,
                                std::function<void(int)> answer) override;
    void CreateReportingDetails(std::function<void(int, std::string)> answer) override;

private:
    void Later(std::function<void()> call);
    Defer _defer;
    bool _ready = false;
    // A deferred answer of a client that went is dropped.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Sdk::Store
