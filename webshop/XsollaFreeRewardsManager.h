#pragma once
// XsollaFreeRewardsManager: the web shop's free rewards. It finds the free
// packages among the catalogue's virtual-currency packages (an attribute
// value marks a login reward, another the one-time special pack), keeps a
// claim counter per package in the player's save, knows whether anything is
// left to claim, and opens the shop's free-claim page in the browser. The
// grant itself arrives later as a credit ("xsolla_" and the SKU), which the
// reward dialog shows and counts.
//
// Threading: main thread.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/Bundles.h"
#include "engine/Event.h"
#include "webshop/records/PackageSaveData.h"
#include "webshop/records/XsollaAssets.h"
#include "webshop/records/XsollaStoreItems.h"

namespace Moorfield::Services::ExternalPayment {

class XsollaFreeRewardsManager {
public:
    // What the manager reads and writes of the rest of the game; the start-up fills it.
    struct Dependencies {
        // The player's package records as saved, and their store.
        std::function<::Services::Xsolla::PackageSaveDataSet()> readPackages;
        std::function<bool(const ::Services::Xsolla::PackageSaveDataSet&)> savePackages;
        // The player's mark of the older versions' one-time offer, read and cleared.
        std::function<bool()> hasClaimedFreeReward;
        std::function<void()> clearClaimedFreeReward;
        // The save store's user id.
        std::function<std::string()> userId;
        // Asks for a save of both stores.
        std::function<void()> saveBoth;
        // The current time in Unix seconds (UTC).
        std::function<int64_t()> nowUnixSeconds;
        // Loads a picture, not from the disk cache; `done` gets none on a failure.
        std::function<void(const std::string& url,
                           std::function<void(std::shared_ptr<const Engine::Sprite>)> done)>
            requestPicture;
        // Opens a web page in the system's browser.
        std::function<void(const std::string& url)> openUrl;
        // The store page when the credentials name none: the page our server
        // serves under the web shop's root.
        std::function<std::string()> defaultStorePage;
    };

    XsollaFreeRewardsManager(std::shared_ptr<const XsollaCredentials> credentials,
                             std::shared_ptr<const XsollaCoreConfiguration> configuration,
                             bool isFeatureEnabled, Dependencies dependencies);

    // Raised by every all-claimed check with its outcome.
    Engine::Subscribable<bool>& OnAllFreeRewardsClaimed() { return _onAllFreeRewardsClaimed; }

    void SetFeatureOverride(bool enabled) { _isFeatureEnabled = enabled; }
    void InitializeFreeRewards(const XsollaStoreItems& items);

    // The free-reward package of a SKU; none (logged when the SKU is not found) otherwise.
    const XsollaStoreItem* GetVirtualCurrencyPackage(const std::string& sku) const;
    void ClaimSKU(const std::string& sku, bool saveOnClaim);
    const XsollaStoreItem* GetAvailableFreeRewardInfo() const;
    bool HasClaimedSpecialPackage() const;
    bool HasTimeLimitSkuToClaim() const;
    bool HasNoFreeRewardsToClaim() const {
        return HasClaimedAllFreeRewards || virtualCurrencyPackagesMap.empty();
    }
    // Throws std::runtime_error when the store page is not a web page.
    std::string GetFreeClaimUrl() const;
    bool OpenFreeRewardXsollaSite();
    void ClaimFreeReward();
    void RefreshAllTimeLimitSaveData(std::optional<int64_t> nowUnixSeconds = std::nullopt);
    void CheckIfAllFreeRewardsWereClaimed();

    void HandleRequestPictureComplete(std::shared_ptr<const Engine::Sprite> sprite, const std::string& url);
    void HandleRequestPictureError();

    std::map<std::string, std::shared_ptr<const Engine::Sprite>> VirtualCurrencyPackageSprites;
    std::string OneTimePurchaseSpecialPackageSku;
    bool HasClaimedAllFreeRewards = false;
    std::map<std::string, XsollaStoreItem> virtualCurrencyPackagesMap;

    // The player's records as now kept (read once).
    ::Services::Xsolla::PackageSaveDataSet& Packages();
    // The store page (the credentials' production value, else the default
    // page), checked to be a web page; throws std::runtime_error otherwise.
    std::string StoreUrl() const;
    static std::string EncodeQueryValue(const std::string& value);

private:
    bool SavePackages();
    std::string FreeRewardAttributeName() const;
    std::string SpecialAttributeName() const;

    std::shared_ptr<const XsollaCredentials> _credentials;
    std::shared_ptr<const XsollaCoreConfiguration> _coreConfiguration;
    bool _isFeatureEnabled = false;
    Dependencies _dependencies;
    std::optional<::Services::Xsolla::PackageSaveDataSet> _packages;
    Engine::Event<bool> _onAllFreeRewardsClaimed;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Moorfield::Services::ExternalPayment
