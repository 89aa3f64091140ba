#pragma once
// XsollaService: the entry of everything the game does with the web shop. It
// decides whether the web shop is on (the backend's feature flags and the
// remote setting "ExternalPurchaseSetting"), loads its credentials and
// configuration, and creates and starts, in order, the authentication
// manager (the access token), the free-rewards manager, the store manager
// (catalogue and parity table) and the purchase manager, whose start recovers
// the purchases left unfinished. The rest of the web shop reaches those
// managers through it.
//
// The boot creates it, fills its Dependencies, and starts it once per boot
// after the player answered the tracking question; the boot's teardown
// disposes it.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Async.h"
#include "engine/Cancellation.h"
#include "engine/Event.h"
#include "engine/Wiring.h"
#include "sdk/webshop/WebShopClient.h"
#include "webshop/ExternalPaymentFirebaseSetting.h"
#include "webshop/XsollaAuthenticationManager.h"
#include "webshop/XsollaFreeRewardsManager.h"
#include "webshop/XsollaPurchaseManager.h"
#include "webshop/XsollaStoreManager.h"
#include "webshop/records/XsollaAssets.h"

class WebShopBackendCalls;

namespace Services::Xsolla {

class XsollaService {
public:
    using Setting = Moorfield::Services::ExternalPayment::ExternalPaymentFirebaseSetting;
    using Credentials = Moorfield::Services::ExternalPayment::XsollaCredentials;
    using CoreConfiguration = Moorfield::Services::ExternalPayment::XsollaCoreConfiguration;

    // The analytics source of everything granted through the web shop.
    static constexpr const char* XSOLLA_CREDIT_SOURCE = "xsolla";
    // The backend's feature flags of the web shop.
    static constexpr int32_t kXsollaIntegration = 10, kXsollaCheckout = 11;

    struct Dependencies {
        // Whether the player has answered the tracking question (the start waits for it).
        std::function<bool()> trackingAnswered;
        // The remote setting once the remote configuration is fetched (none when
        // absent), the setting now, and its updates (the changed keys).
        std::function<Engine::Async<std::shared_ptr<Setting>>(Engine::CancellationToken)> findSettingsAsync;
        std::function<std::shared_ptr<Setting>()> findSettings;
        std::function<Engine::Subscription(std::function<void(const std::vector<std::string>&)>)>
            subscribeRemoteConfigUpdated;
        std::function<bool()> isConnected;
        std::function<bool()> hasFetchedFeatureSettings;
        std::function<bool(int32_t feature)> feature;
        std::function<void(const std::string& flag, std::optional<std::string> variant)> addCrashReportFlag;
        // The two assets of the bundle "externalpayment" (none when missing).
        std::function<Engine::Async<std::shared_ptr<const Credentials>>(Engine::CancellationToken)>
            loadCredentials;
        std::function<Engine::Async<std::shared_ptr<const CoreConfiguration>>(Engine::CancellationToken)>
            loadCoreConfiguration;
        // The game controller with its user record and the player's data exist.
        std::function<bool()> dependenciesReady;
        // The web shop's root as the server announces it (its pay pages and API).
        std::function<std::string()> shopUrl;
        WebShopBackendCalls* backend = nullptr;
        // What each manager reads of the game.
        std::function<Moorfield::Services::ExternalPayment::XsollaStoreManager::Dependencies()> storeManager;
        std::function<Moorfield::Services::ExternalPayment::XsollaFreeRewardsManager::Dependencies()>
            freeRewards;
        std::function<Moorfield::Services::ExternalPayment::XsollaPurchaseManager::Dependencies()>
            purchaseManager;
        std::function<Moorfield::Services::ExternalPayment::XsollaPurchaseManager::FulfillmentMap()>
            fulfillments;
    };

    explicit XsollaService(Dependencies dependencies);
    ~XsollaService();
    XsollaService(const XsollaService&) = delete;
    XsollaService& operator=(const XsollaService&) = delete;

    // The running service; none before the boot made one.
    static XsollaService* Instance() { return Slot(); }

    // Starts the start-up once; returns at once.
    void Initialize();
    bool isInitialized() const { return _isInitialized; }
    // Whether the start-up has ended, either way.
    bool startUpEnded() const { return _startUpEnded; }

    bool IsExternalPurchaseEnabled() const;
    bool IsXsollaFreeRewardsEnabled() const;
    bool IsFeatureEnabled() const;

    Engine::Subscribable<>& OnBonusCurrencyUpdate() { return _onBonusCurrencyUpdate; }

    const std::shared_ptr<const Credentials>& credentials() const { return _credentials; }
    const std::shared_ptr<const CoreConfiguration>& coreConfiguration() const { return _coreConfiguration; }
    const std::shared_ptr<Setting>& firebaseSettings() const { return _firebaseSettings; }
    Moorfield::Services::ExternalPayment::XsollaStoreManager* StoreManager() const {
        return _storeManager.get();
    }
    Moorfield::Services::ExternalPayment::XsollaFreeRewardsManager* FreeRewardsManager() const {
        return _freeRewardsManager.get();
    }
    Moorfield::Services::ExternalPayment::XsollaAuthenticationManager* AuthenticationManager() const {
        return _authenticationManager.get();
    }
    const std::shared_ptr<Moorfield::Services::ExternalPayment::XsollaPurchaseManager>& PurchaseManager()
        const {
        return _purchaseManager;
    }

    // Cancels the start-up and lets go of the managers.
    void Dispose();

    static XsollaService*& Slot() { return Engine::Wired<XsollaService*>("webshop"); }

private:
    Engine::Async<void> StartUp(Engine::CancellationToken token);
    void OnFirebaseSettingUpdated(const std::vector<std::string>& keys);
    void SubscribeRemoteConfig();
    Moorfield::Services::ExternalPayment::XsollaStoreManager::FreeRewardsCallback FreeRewardsReader();
    void AddCrashReportFlags();

    Dependencies _dependencies;
    Engine::Event<> _onBonusCurrencyUpdate;
    bool _isInitialized = false;
    bool _started = false;
    bool _startUpEnded = false;
    std::shared_ptr<const Credentials> _credentials;
    std::shared_ptr<const CoreConfiguration> _coreConfiguration;
    std::shared_ptr<Setting> _firebaseSettings;
    std::unique_ptr<Moorfield::Services::ExternalPayment::XsollaAuthenticationManager> _authenticationManager;
    std::unique_ptr<Moorfield::Services::ExternalPayment::XsollaFreeRewardsManager> _freeRewardsManager;
    std::shared_ptr<Moorfield::Services::ExternalPayment::XsollaStoreManager> _storeManager;
    std::shared_ptr<Moorfield::Services::ExternalPayment::XsollaPurchaseManager> _purchaseManager;
    std::unique_ptr<Engine::CancellationTokenSource> _serviceCancellationTokenSource;
    Engine::Subscription _remoteConfigUpdated;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Services::Xsolla
