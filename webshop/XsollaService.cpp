/*
 * Runs the web shop's start-up as one coroutine that suspends at each wait, and tears down what it
 * built. Three predicates combine feature flags with the remote setting; start-up asks them to
 * decide whether to go on and what to switch on in the managers it creates. The remote-config
 * handler swaps the shared setting while start-up may still be waiting, then passes the result to
 * the managers that exist by then. Dispose cancels the shared token source, which is how a
 * suspended start-up learns that it must stop.
 */
#include "webshop/XsollaService.h"

#include <exception>
#include <stdexcept>

#include "core/Debug.h"
#include "engine/Format.h"
#include "webshop/XsollaApis.h"

namespace Services::Xsolla {

namespace {

using Moorfield::Core::Debug;
using namespace Moorfield::Services::ExternalPayment;
using Extensions::XsollaApis;

}  // namespace

XsollaService::XsollaService(Dependencies dependencies) : _dependencies(std::move(dependencies)) {
    // The first service made takes the slot; a second one made while it lives leaves it there.
    if (Slot() == nullptr)
        Slot() = this;
}

XsollaService::~XsollaService() {
    // Cancels while the members still exist; the weak references to _alive expire only once the
    // members are destroyed.
    Dispose();
    *_alive = false;
    // A service that never held the slot must not empty it for the one that does.
    if (Slot() == this)
        Slot() = nullptr;
}

// The remote setting can only narrow the flag, never switch the feature on by itself. Flag on with
// an enabled setting that says no gives false; flag on with no setting, or with a disabled one,
// gives true.
bool XsollaService::IsExternalPurchaseEnabled() const {
    const bool flag = _dependencies.feature && _dependencies.feature(kXsollaCheckout);
    if (!_firebaseSettings || !_firebaseSettings->IsEnabled())
        return flag;
    return flag && _firebaseSettings->IsExternalPurchaseEnabled();
}

bool XsollaService::IsXsollaFreeRewardsEnabled() const {
    const bool flag = _dependencies.feature && _dependencies.feature(kXsollaIntegration);
    if (!_firebaseSettings || !_firebaseSettings->IsEnabled())
        return flag;
    return flag && _firebaseSettings->IsFreeRewardsEnabled();
}

bool XsollaService::IsFeatureEnabled() const {
    const bool either = IsExternalPurchaseEnabled() || IsXsollaFreeRewardsEnabled();
    if (!_firebaseSettings || !_firebaseSettings->IsEnabled())
        return either;
    // One feature is enough, unless the setting disables the whole integration. With checkout off
    // and free rewards on, `either` is true, yet DisableXsollaIntegration still turns the result
    // false. The two single predicates do not look at that switch.
    return either && !_firebaseSettings->DisableXsollaIntegration();
}

void XsollaService::Initialize() {
    // _started is never cleared, not even by Dispose, so one service object starts at most once.
    if (_isInitialized || _started)
        return;
    _started = true;
    // Linked to the application's exit, so start-up stops on exit as well as on Dispose.
    _serviceCancellationTokenSource = Engine::CancellationTokenSource::CreateLinkedTokenSource(
        std::vector<Engine::CancellationToken>{Engine::ApplicationExitToken()});
    // Nobody awaits the result; StartUp reports its outcome through _isInitialized and
    // _startUpEnded.
    StartUp(_serviceCancellationTokenSource->Token()).Forget();
}

Engine::Async<void> XsollaService::StartUp(Engine::CancellationToken token) {
    // What the routine needs, held across its waits: the service may be disposed meanwhile.
    const std::weak_ptr<bool> alive = _alive;
    const Dependencies& deps = _dependencies;
    // Reads only the coroutine's own locals, so it can be asked even when the service no longer
    // exists. A service disposed but not destroyed shows through the token.
    const auto gone = [&] { return alive.expired() || token.IsCancellationRequested(); };
    try {
        if (token.IsCancellationRequested())
            throw Engine::OperationCanceledException();
        if (deps.trackingAnswered && !deps.trackingAnswered()) {
            std::function<bool()> answered = deps.trackingAnswered;
            co_await Engine::WaitUntil(answered, token);
        }
        // The remote setting, or its defaults.
        std::shared_ptr<Setting> setting;
        if (deps.findSettingsAsync)
            setting = co_await deps.findSettingsAsync(token);
        if (gone())
            throw Engine::OperationCanceledException();
        // A missing setting becomes a default one here, so the settings pointer is set from this
        // point on until an update replaces it.
        _firebaseSettings = setting ? setting : std::make_shared<Setting>();
        // Subscribed before the waits below, so a setting that changes during them already counts
        // in the IsFeatureEnabled check.
        if (deps.subscribeRemoteConfigUpdated) {
            std::weak_ptr<bool> still = _alive;
            _remoteConfigUpdated =
                deps.subscribeRemoteConfigUpdated([this, still](const std::vector<std::string>& keys) {
                    if (still.lock())
                        OnFirebaseSettingUpdated(keys);
                });
        }
        // A hook that is not supplied counts as true, so it never holds up the start.
        const std::function<bool()> connected = deps.isConnected ? deps.isConnected : [] { return true; };
        const std::function<bool()> fetched =
            deps.hasFetchedFeatureSettings ? deps.hasFetchedFeatureSettings : [] { return true; };
        if (!connected()) {
            std::function<bool()> ready = [connected, fetched] { return connected() && fetched(); };
            co_await Engine::WaitUntil(ready, token);
        }
        // Covers a device that was online from the start but has not fetched the feature flags
        // yet; deciding earlier would read flags that have not arrived.
        if (!fetched())
            co_await Engine::WaitUntil(fetched, token);
        if (gone())
            throw Engine::OperationCanceledException();
        if (!IsFeatureEnabled()) {
            Debug::Log("#Xsolla# the web shop is off: its start-up ends here");
            _isInitialized = false;
            // Dropping the subscription means a later remote change does not reach this service,
            // and the shop stays off for its lifetime.
            _remoteConfigUpdated = Engine::Subscription();
            _startUpEnded = true;
            co_return;
        }
        AddCrashReportFlags();
        // Held in locals until the check below, so assets that finish loading after Dispose are
        // not put back into the members it cleared.
        std::shared_ptr<const Credentials> credentials;
        if (deps.loadCredentials)
            credentials = co_await deps.loadCredentials(token);
        std::shared_ptr<const CoreConfiguration> configuration;
        if (deps.loadCoreConfiguration)
            configuration = co_await deps.loadCoreConfiguration(token);
        if (gone())
            throw Engine::OperationCanceledException();
        _credentials = credentials;
        _coreConfiguration = configuration;
        if (!_credentials)
            throw std::runtime_error(
                "#Xsolla# Credential asset is null. Can't finish the XsollaService initialization.");
        XsollaApis::SetProjectID(_credentials->ProjectID.Get());
        if (deps.shopUrl)
            XsollaApis::SetShortStoreUrl(deps.shopUrl());
        if (deps.dependenciesReady && !deps.dependenciesReady()) {
            // Asks for the connection again, since it may have dropped during the earlier waits
            // and the login comes next.
            std::function<bool()> ready = [connected, readyNow = deps.dependenciesReady] {
                return connected() && readyNow();
            };
            co_await Engine::WaitUntil(ready, token);
        }
        if (gone())
            throw Engine::OperationCanceledException();
        if (!_coreConfiguration)
            throw std::runtime_error("#Xsolla# the configuration asset is missing: no pay-station settings");
        Sdk::WebShop::ClientSettings settings;
        settings.storeUrl = XsollaApis::ShortStoreUrl();
        settings.projectId = XsollaApis::ProjectID();
        if (deps.backend == nullptr)
            throw std::runtime_error("#Xsolla# no backend to log in with");
        _authenticationManager = std::make_unique<XsollaAuthenticationManager>(*deps.backend);
        const std::string accessToken =
            co_await _authenticationManager->LoginUserAsync(IsExternalPurchaseEnabled(), token);
        if (gone())
            throw Engine::OperationCanceledException();
        // Must exist before the store starts: the callback handed to InitializeStoreAsync passes
        // the items to this manager and does nothing without it.
        _freeRewardsManager = std::make_unique<XsollaFreeRewardsManager>(
            _credentials, _coreConfiguration, IsXsollaFreeRewardsEnabled(),
            deps.freeRewards ? deps.freeRewards() : XsollaFreeRewardsManager::Dependencies());
        auto storeDependencies = deps.storeManager ? deps.storeManager() : XsollaStoreManager::Dependencies();
        // The service's own backend is only a fallback; one supplied with the store's dependencies
        // wins.
        if (storeDependencies.backend == nullptr)
            storeDependencies.backend = deps.backend;
        _storeManager = std::make_shared<XsollaStoreManager>(token, _firebaseSettings, _coreConfiguration,
                                                             std::move(storeDependencies));
        {
            // Named: a capturing closure made inside a co_await expression is destroyed twice by GCC 12.
            auto storeManager = _storeManager;
            XsollaStoreManager::FreeRewardsCallback freeRewards = FreeRewardsReader();
            co_await storeManager->InitializeStoreAsync(std::move(freeRewards));
        }
        if (gone())
            throw Engine::OperationCanceledException();
        // None has no counterpart in this mapping and ends up as Error, like any value outside the
        // cases.
        const auto logLevel = [level = _credentials->LogLevel.Get()] {
            switch (level) {
                case XsollaLogLevel::Debug:
                    return Sdk::WebShop::LogLevel::Debug;
                case XsollaLogLevel::Warning:
                    return Sdk::WebShop::LogLevel::Warning;
                case XsollaLogLevel::Error:
                case XsollaLogLevel::None:
                    break;
            }
            return Sdk::WebShop::LogLevel::Error;
        }();
        _purchaseManager = std::make_shared<XsollaPurchaseManager>(
            logLevel, _storeManager, IsExternalPurchaseEnabled(),
            deps.purchaseManager ? deps.purchaseManager() : XsollaPurchaseManager::Dependencies(),
            deps.fulfillments ? deps.fulfillments() : XsollaPurchaseManager::FulfillmentMap());
        {
            // The local copy keeps the manager alive across the wait even if Dispose resets the
            // member meanwhile.
            auto purchaseManager = _purchaseManager;
            co_await purchaseManager->Initialize(settings, accessToken, token);
        }
        if (gone())
            throw Engine::OperationCanceledException();
        // Says that start-up ran to its end, not that purchases work: the purchase manager logs
        // its own failure and keeps its own IsInitialized false.
        _isInitialized = true;
        _startUpEnded = true;
        Debug::Log("#Xsolla# the web shop is up");
    } catch (const Engine::OperationCanceledException&) {
        // Cancellation is a normal end and is not logged. The members may be gone by now, so they
        // are written only while the service lives.
        if (!alive.expired()) {
            _isInitialized = false;
            _startUpEnded = true;
        }
    } catch (const std::exception& e) {
        Debug::LogError(Engine::Format("#Xsolla# Failed to initialize Xsolla. {0}", std::string(e.what())));
        // Managers created before the failure stay in place until Dispose.
        if (!alive.expired()) {
            _isInitialized = false;
            _startUpEnded = true;
        }
    }
}

// Plain functions, not the coroutine's body: closures that hold shared state are
// made outside it.
void XsollaService::SubscribeRemoteConfig() {
    if (!_dependencies.subscribeRemoteConfigUpdated)
        return;
    std::weak_ptr<bool> still = _alive;
    _remoteConfigUpdated =
        _dependencies.subscribeRemoteConfigUpdated([this, still](const std::vector<std::string>& keys) {
            if (still.lock())
                OnFirebaseSettingUpdated(keys);
        });
}

XsollaStoreManager::FreeRewardsCallback XsollaService::FreeRewardsReader() {
    std::weak_ptr<bool> still = _alive;
    // Looks the manager up when called rather than capturing it, so a call after Dispose finds
    // null and is ignored.
    return [this, still](const XsollaStoreItems& items) {
        if (still.lock() && _freeRewardsManager)
            _freeRewardsManager->InitializeFreeRewards(items);
    };
}

void XsollaService::AddCrashReportFlags() {
    // Keeps a failure in crash-report tagging from reaching StartUp's handler, which would end the
    // whole start-up.
    try {
        if (!_dependencies.addCrashReportFlag)
            return;
        std::optional<std::string> variant;
        if (_firebaseSettings && _firebaseSettings->AbTestSettings())
            variant = _firebaseSettings->AbTestSettings()->TestGroup();
        if (IsExternalPurchaseEnabled())
            _dependencies.addCrashReportFlag("XsollaExternalPayment", variant);
        if (IsXsollaFreeRewardsEnabled())
            _dependencies.addCrashReportFlag("XsollaFreeRewards", variant);
    } catch (const std::exception& e) {
        Debug::LogException(e);
    }
}

void XsollaService::OnFirebaseSettingUpdated(const std::vector<std::string>& keys) {
    bool ours = false;
    // One matching key among the changed ones is enough; updates about other settings leave
    // everything as it is.
    for (const auto& key : keys)
        ours = ours || key == Setting::kRemoteConfigKey;
    if (!ours)
        return;
    // May become null, in which case the predicates fall back to the flags alone. It is replaced
    // first because the override below is computed from it.
    _firebaseSettings = _dependencies.findSettings ? _dependencies.findSettings() : nullptr;
    if (_storeManager)
        _storeManager->UpdateFirebaseSetting(_firebaseSettings);
    if (_freeRewardsManager)
        _freeRewardsManager->SetFeatureOverride(IsXsollaFreeRewardsEnabled());
    // Raised last, so listeners that query the managers see the new setting applied.
    _onBonusCurrencyUpdate.Invoke();
}

void XsollaService::Dispose() {
    // Updates are cut off first, so none arrives while the managers are being taken down. Each
    // step tolerates members that are already empty, which lets the destructor repeat a Dispose
    // made earlier.
    _remoteConfigUpdated = Engine::Subscription();
    if (_serviceCancellationTokenSource) {
        _serviceCancellationTokenSource->Cancel();
        _serviceCancellationTokenSource.reset();
    }
    // Disposed explicitly before the reset, because a suspended start-up may hold another
    // reference and the reset alone would not end the manager's work.
    if (_storeManager)
        _storeManager->Dispose();
    if (_purchaseManager)
        _purchaseManager->Dispose();
    _credentials.reset();
    _coreConfiguration.reset();
    _storeManager.reset();
    _freeRewardsManager.reset();
    _authenticationManager.reset();
    _purchaseManager.reset();
    _isInitialized = false;
}

}  // namespace Services::Xsolla
