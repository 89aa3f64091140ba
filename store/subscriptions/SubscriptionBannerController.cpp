/*
 * Keeps the store's subscription section current with a coroutine that runs between OnScreenEnter
 * and OnScreenExit. Each pass goes through RefreshOnce, which first retries Setup, then decides
 * visibility and hands the answer to ShowPanel. The banner component is drawn from the repeater
 * and store product that Setup left in _repeaterData and _appStoreProduct. An unlock event
 * restarts the same coroutine through ForceBannerUpdate.
 */
#include "store/subscriptions/SubscriptionBannerController.h"

#include <stdexcept>
#include <utility>

#include "core/Debug.h"
#include "data/records/StorePurchaseData.h"
#include "data/records/SubscriptionData.h"
#include "economy/records/RepeaterData.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/Wiring.h"
#include "store/ports/SubscriptionEvents.h"
#include "store/records/PlatformProduct.h"
#include "store/subscriptions/IUnlockableProduct.h"
#include "store/subscriptions/StoreSubscriptionBanner.h"

namespace Moorfield::Subscriptions::Scripts::Screens::StoreScreen {

namespace {

using Moorfield::Core::Debug;
using Moorfield::Services::AssetManagement::LoadedAsset;

void LogException(const std::string& message) {
    Debug::LogException(std::runtime_error(message));
}

}  // namespace

SubscriptionBannerController::Sources& SubscriptionBannerController::sources() {
    return Engine::Wired<Sources>("store");
}

void SubscriptionBannerController::Awake() {
    CheckDataForNull();
    const Engine::Ref<SubscriptionBannerController> self(this);
    // The handler holds an Engine::Ref and tests it before use, so an unlock that arrives when the
    // component is gone does nothing. The returned subscription is kept in a member, which
    // OnDestroy replaces with an empty one.
    _repeaterUnlocked = Services::Event::SubscriptionEvents::onRepeaterUnlocked.Subscribe([self] {
        if (SubscriptionBannerController* controller = self.Get())
            controller->ForceBannerUpdate();
    });
}

void SubscriptionBannerController::OnDestroy() {
    _repeaterUnlocked = {};
}

// Only reports: a missing reference does not stop the component. ShowPanel tests the same three
// references again and skips what is absent.
void SubscriptionBannerController::CheckDataForNull() {
    const auto missing = [this](const char* field) {
        LogException(std::string(kLogTag) + field + " is null for asset: " + node()->name() + ".");
    };
    // The product definition may come from the configured subscription (checked at set-up).
    if (subscriptionPanel.Get() == nullptr)
        missing("subscriptionPanel");
    if (subscriptionBannerContainer.Get() == nullptr)
        missing("subscriptionBannerContainer");
    if (subscriptionStoreBanner.Get() == nullptr)
        missing("subscriptionStoreBanner");
}

void SubscriptionBannerController::Initialize() {
    Setup();
}

// Every failing return leaves _isInitialized false, so the next refresh pass tries again, and a
// lasting configuration error is logged once per pass. After one success the first test returns
// and the stored records stay as they are.
void SubscriptionBannerController::Setup() {
    if (_isInitialized)
        return;
    const Sources& from = sources();
    // Until the boot fills the sources the game sells no subscription: hidden, silently.
    if (!from.ready || !from.configuredSubscriptions || !from.productById)
        return;
    if (!from.ready())
        return;
    const std::vector<std::shared_ptr<::SubscriptionData>> configured = from.configuredSubscriptions();
    if (configured.empty()) {
        LogException(std::string(kLogTag) + "No Subscription Data set in the Store Configuration Data");
        return;
    }
    // An assigned asset wins over the configuration. With no asset and two subscriptions
    // configured, the first supplies the definition and the second is not looked at; a null first
    // entry leaves the definition null and ends in the logged error below.
    std::shared_ptr<StorePurchaseData> definition =
        productStorePurchaseData.IsAssetPathAssigned() ? LoadedAsset(productStorePurchaseData) : nullptr;
    if (definition == nullptr && configured.front() != nullptr)
        definition = configured.front()->RelatedStorePurchaseData();
    if (definition == nullptr) {
        LogException(std::string(kLogTag) + "productStorePurchaseData is null for asset: " + node()->name() +
                     ".");
        return;
    }
    const std::shared_ptr<IUnlockableProduct> product = from.productById(definition->productId());
    if (product != nullptr) {
        // The cast gives null when the character to unlock is not a repeater, which the test below
        // treats as a failed set-up. The store product has no such test, so it may be null after a
        // successful set-up.
        const std::shared_ptr<::SubscriptionData>& data = product->SubscriptionData();
        _repeaterData =
            data != nullptr
                ? std::dynamic_pointer_cast<RepeaterData>(data->AbstractCharacterDataForUnlocking())
                : nullptr;
        _appStoreProduct = product->IAPProduct();
    }
    if (_repeaterData == nullptr) {
        LogException(std::string(kLogTag) + "no subscription repeater for the product " +
                     definition->productId());
        return;
    }
    _isInitialized = true;
}

// Set-up runs before the season test because that test reads the repeater it finds. An unfilled
// seasonIndex or contentMode skips its own test and hides nothing. With an unlock season of 3,
// season 2 hides the section, while season 3 passes.
void SubscriptionBannerController::RefreshOnce() {
    const Sources& from = sources();
    bool show = !from.featureKilled || !from.featureKilled();
    Setup();
    if (!_isInitialized || _repeaterData == nullptr)
        show = false;
    else if (from.seasonIndex && from.seasonIndex() < _repeaterData->unlockSeasonIndex())
        show = false;
    else if (from.contentMode && from.contentMode() != UserDataContent::Permanent)
        show = false;
    ShowPanel(show);
}

Engine::Routine SubscriptionBannerController::UpdateBanners() {
    while (true) {
        RefreshOnce();
        // Zero or less would refresh every frame.
        const int32_t period = periodOfBannerUpdateInSeconds > 0 ? periodOfBannerUpdateInSeconds : 20;
        // The period is read again on every pass, so a changed value counts from the next wait: 45
        // waits 45 seconds, while 0 and -5 both wait 20.
        co_yield Engine::WaitForSecondsRealtime{double(period)};
    }
}

// The running routine is stopped first; entering twice would otherwise leave two loops refreshing
// the same banner.
void SubscriptionBannerController::OnScreenEnter() {
    if (_activeBannerUpdateRoutine)
        StopRoutine(_activeBannerUpdateRoutine);
    _activeBannerUpdateRoutine = StartRoutine(UpdateBanners());
}

void SubscriptionBannerController::OnScreenExit() {
    if (_activeBannerUpdateRoutine)
        StopRoutine(_activeBannerUpdateRoutine);
    _activeBannerUpdateRoutine = {};
}

// Restarting the loop also restarts its wait. With a period of 20 seconds and an unlock 15 seconds
// into it, the next periodic pass comes 20 seconds after the unlock's own refresh, not 5.
void SubscriptionBannerController::ForceBannerUpdate() {
    const Sources& from = sources();
    if (from.storeIsCurrent && from.storeIsCurrent())
        OnScreenEnter();
}

// Panel and container change together or not at all: if either is missing, both keep their state.
// The banner is updated only when shown, after its section has been made active.
void SubscriptionBannerController::ShowPanel(bool show) {
    Engine::Node* container = subscriptionBannerContainer.Get();
    Engine::Node* panel = subscriptionPanel.Get();
    if (container == nullptr || panel == nullptr)
        return;
    panel->SetActive(show);
    container->SetActive(show);
    if (!show)
        return;
    if (StoreSubscriptionBanner* banner = subscriptionStoreBanner.Get())
        banner->UpdateBannerAppearance(IsSubscriptionUnlocked(), _repeaterData, _appStoreProduct);
}

bool SubscriptionBannerController::IsSubscriptionUnlocked() const {
    const Sources& from = sources();
    return _repeaterData != nullptr && from.ownsRepeater && from.ownsRepeater(*_repeaterData);
}

// The defaults 20 and 0.1 repeat the member initialisers in the class, so a change to one belongs
// in both places.
void SubscriptionBannerController::RegisterType() {
    using F = Engine::Fields;
    using D = SubscriptionBannerController;
    F::Register<D, Engine::SerializableComponent>(
        "SubscriptionBannerController",
        {F::Field("productStorePurchaseData", &D::productStorePurchaseData),
         F::Field("subscriptionPanel", &D::subscriptionPanel),
         F::Field("subscriptionBannerContainer", &D::subscriptionBannerContainer),
         F::Field("subscriptionStoreBanner", &D::subscriptionStoreBanner),
         F::Field("periodOfBannerUpdateInSeconds", &D::periodOfBannerUpdateInSeconds, 20),
         F::Field("delayBeforeScrollToBanner", &D::delayBeforeScrollToBanner, 0.1f)});
}

}  // namespace Moorfield::Subscriptions::Scripts::Screens::StoreScreen
