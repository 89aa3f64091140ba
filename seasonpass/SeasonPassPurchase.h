#pragma once
// Selling the premium track: which product is for sale (a remote setting, the
// pass's own or the generic one, else an A/B resource, else the purchase
// screen's default product), the product handed to the store, the purchase
// manager that starts a purchase and grants the pass when the store reports
// completion, and the grant of a purchase the store recovers at a later start.
//
// The premium flag is granted in memory; the store saves after its fulfilment
// handler took the purchase and only then confirms it, so a purchase killed at
// any moment comes back at the next start and is granted once.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "data/records/IProduct.h"
#include "engine/Async.h"
#include "engine/Json.h"
#include "engine/Wiring.h"
#include "seasonpass/records/ChallengeSettings.h"

class StorePurchasing;
class PlatformProduct;
class PurchaseError;

namespace SeasonPass::RemoteConfig {

class ISeasonPassPremiumSetting {
public:
    virtual ~ISeasonPassPremiumSetting() = default;
    virtual std::string ProductId() const = 0;
    bool IsProductIdValid() const { return !ProductId().empty(); }
    virtual bool IsSettingEnabled() const = 0;
    // Makes sure the product is in the store's catalogue; calls exactly one of
    // the two callbacks (none for a setting that is not enabled).
    virtual Engine::Async<> AddProductToStore(
        std::optional<std::string> originalReferenceName, std::function<void()> onAdded,
        std::function<void(const std::string& message)> onAddFailed) = 0;
};
using PremiumSettingPtr = std::shared_ptr<ISeasonPassPremiumSetting>;

}  // namespace SeasonPass::RemoteConfig

namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass {

using ::SeasonPass::RemoteConfig::ISeasonPassPremiumSetting;
using ::SeasonPass::RemoteConfig::PremiumSettingPtr;

// What the premium purchase reads of the store and the configuration; the boot fills it.
struct SeasonPassPurchaseSources {
    // The store; null while it is not there.
    std::function<StorePurchasing*()> store;
    // The remote configuration: whether it fetched (or finished starting), and
    // the setting under a key. Empty: no remote settings.
    std::function<bool()> remoteConfigReady;
    std::function<std::optional<Engine::Json>(const std::string& key)> remoteSetting;
    // The A/B test's value of an attribute of a resource; empty: the default.
    std::function<std::string(const std::string& resourceId, const std::string& attribute,
                              const std::string& fallback)>
        abValue;
    // Adds a consumable product of that id to the store's catalogue, sold like
    // the configured product of the original reference name; `done` reports
    // whether the store knows it now. Empty: only products the store already
    // knows can be sold.
    std::function<void(const std::string& productId, const std::optional<std::string>& originalReferenceName,
                       std::function<void(bool)> done)>
        addCatalogueProduct;
    // UserData::permanentSeasonNumber, for the purchase's user level.
    std::function<int32_t()> permanentSeasonNumber;

    static SeasonPassPurchaseSources& Get() { return Engine::Wired<SeasonPassPurchaseSources>("seasonpass"); }
};

// The product the store is asked to buy: always a consumable.
class SeasonPassProduct final : public IProduct {
public:
    explicit SeasonPassProduct(std::string productId) : _productId(std::move(productId)) {}
    StoreProductKind IAPProductType() const override { return StoreProductKind::Consumable; }
    std::string productId() const override { return _productId; }
    std::string legacyProductId() const override { return std::string(); }

private:
    std::string _productId;
};

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass

namespace SeasonPass::RemoteConfig {

// A remote setting {"isEnabled", "abTestSettings", "productId"}, under the
// pass's id or "SeasonPassPremium".
class SeasonPassPremiumSettings final : public ISeasonPassPremiumSetting {
public:
    static constexpr const char* SEASON_PASS_PREMIUM_PARAM_KEY = "SeasonPassPremium";
    // None when the setting is not an object; wrong kinds read as off / empty.
    static std::shared_ptr<SeasonPassPremiumSettings> FromJson(const Engine::Json& json);

    std::string ProductId() const override { return _productId; }
    bool IsSettingEnabled() const override { return _isEnabled; }
    Engine::Async<> AddProductToStore(std::optional<std::string> originalReferenceName,
                                      std::function<void()> onAdded,
                                      std::function<void(const std::string& message)> onAddFailed) override;

private:
    bool _isEnabled = false;
    std::string _productId;
    bool _wasProductAddedToStore = false;
    std::shared_ptr<std::optional<bool>> _answer;
    std::string _failure;
};

}  // namespace SeasonPass::RemoteConfig

namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass {

// The product an A/B test chose ("sku" of the pass's resource, or of the
// generic "SeasonPassPremium"); always enabled.
class SeasonPassPremiumABResource final : public ISeasonPassPremiumSetting {
public:
    SeasonPassPremiumABResource(std::string productId, std::string defaultProductId)
        : DefaultProductId(std::move(defaultProductId)), _productId(std::move(productId)) {}
    std::string ProductId() const override { return _productId; }
    bool IsSettingEnabled() const override { return true; }
    bool IsDefaultProduct() const { return _productId == DefaultProductId; }
    Engine::Async<> AddProductToStore(std::optional<std::string> originalReferenceName,
                                      std::function<void()> onAdded,
                                      std::function<void(const std::string& message)> onAddFailed) override;

    const std::string DefaultProductId;

private:
    std::string _productId;
    bool _isProductAddedToStore = false;
    std::shared_ptr<std::optional<bool>> _answer;
    std::string _failure;
};

class SeasonPassPremiumABResourceData {
public:
    static constexpr const char* GENERIC_RESOURCE_NAME = "SeasonPassPremium";
    static constexpr const char* PRODUCT_ID_ATTRIBUTE = "sku";
    SeasonPassPremiumABResourceData(std::string seasonPassId, std::string defaultProductId)
        : _resourceId(std::move(seasonPassId)), _defaultProductId(std::move(defaultProductId)) {}
    explicit SeasonPassPremiumABResourceData(std::string defaultProductId)
        : SeasonPassPremiumABResourceData(GENERIC_RESOURCE_NAME, std::move(defaultProductId)) {}
    std::shared_ptr<SeasonPassPremiumABResource> GetResource() const;

private:
    std::string _resourceId;
    std::string _defaultProductId;
};

// Which premium product is for sale, with the chosen sources cached as the
// season-pass service keeps them.
class SeasonPassPremiumProducts {
public:
    bool TryToGetSeasonPassRemoteConfigSettings(const SeasonPassChallengeSettings* settings);
    PremiumSettingPtr GetPremiumAbResource(const SeasonPassChallengeSettings* settings);
    // The product id to sell: the source's when one is enabled, else the purchase screen's.
    std::string ProductIdToSell(const SeasonPassChallengeSettings* settings);
    void Clear();

private:
    PremiumSettingPtr _genericPremiumResource;
    PremiumSettingPtr _specificPremiumResource;
};

// Starts the premium purchase and grants the pass when the store reports it done.
class SeasonPassPurchaseManager {
public:
    struct Hooks {
        // The running pass's settings; null while none runs.
        std::function<std::shared_ptr<const SeasonPassChallengeSettings>()> settings;
        std::function<SeasonPassPremiumProducts*()> products;
        // SeasonPassController::ClaimPremiumPass.
        std::function<void()> claimPremiumPass;
    };

    explicit SeasonPassPurchaseManager(Hooks hooks) : _hooks(std::move(hooks)) {}

    void PurchaseSeasonPassPremium(std::shared_ptr<const SeasonPassProduct> product,
                                   std::function<void(bool)> finished);
    // The purchase is complete: premium for the player, the caller told.
    void OnPurchaseFulfilled(const std::string& referenceId, const std::shared_ptr<PlatformProduct>& product,
                             bool usedFulfillmentHandler);
    void OnPurchaseFailed(const std::shared_ptr<PlatformProduct>& product, const PurchaseError& error);
    void Dispose() {}

private:
    Hooks _hooks;
    std::function<void(bool)> _purchaseFinished;
    // Set between a purchase started here and its end: only then is the store told the purchase was shown.
    bool _purchaseStartedHere = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass
