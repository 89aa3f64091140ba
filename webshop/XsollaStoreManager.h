#pragma once
// XsollaStoreManager: the web shop's catalogue for the rest of the game (the
// XsollaCatalogue it implements): the virtual-currency packages and the
// virtual items keyed by SKU, the price parity table, the localized price
// texts and the bonus currency a web-shop purchase adds on top of an offer.
//
// The web-shop start-up makes one after its login, starts InitializeStoreAsync
// once, hands it each new remote setting and disposes it. Initialisation reads
// the packages, then the items (each with one retry, under the connection
// wait), then the parity table; a list that keeps failing leaves its map
// empty, and any failure but a cancellation is logged and ends it normally.
//
// Prices are written in a culture of PriceCultures(): the device's own when its
// region pays in the price's currency, else one of a region that does (the
// device's language first, then English when there are several, in the
// device's number format with the code's first two letters before the symbol:
// "CA$ "), cached per currency code. Bonus amounts are whole, from 0 to
// kMaxBonusAmount: a calculator result outside (NaN, negative, huge) is logged
// and gives no bonus.
//
// The state in-flight work touches is shared with that work, so destroying or
// disposing the manager mid-initialisation is safe; both cancel the manager's
// token, which ends the work in flight as cancelled (the backend given to the
// constructor is not touched after that).
//
// Threading: main thread; awaits resume there.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/records/UserDataContent.h"
#include "data/records/UserDataCurrency.h"
#include "engine/Async.h"
#include "webshop/BonusCurrencyCalculators.h"
#include "webshop/ExternalPaymentFirebaseSetting.h"
#include "webshop/XsollaCatalogue.h"
#include "webshop/XsollaParityTable.h"
#include "webshop/records/PriceCultures.h"
#include "webshop/records/XsollaAssets.h"
#include "webshop/records/XsollaStoreItems.h"

class WebShopBackendCalls;

namespace Moorfield::Services::ExternalPayment {

class XsollaStoreManager final : public XsollaCatalogue {
public:
    static constexpr double kRetryPauseSeconds = 5;
    // The largest bonus one purchase can add.
    static constexpr double kMaxBonusAmount = 1000000000;

    using ListFetch = std::function<Engine::Async<XsollaStoreItems>(Engine::CancellationToken)>;
    using FreeRewardsCallback = std::function<void(const XsollaStoreItems&)>;

    // What the manager reads of the rest of the game; the start-up fills it.
    struct Dependencies {
        // The two lists (empty: the REST client's).
        ListFetch fetchVirtualCurrencyPackages;
        ListFetch fetchAllVirtualItems;
        // Where the parity table comes from; must outlive the initialisation.
        WebShopBackendCalls* backend = nullptr;
        // Whether the device is online, polled once per frame before an attempt (empty: online).
        std::function<bool()> isConnected;
        // The content mode a liquor or cash bonus is granted in (empty: Permanent).
        std::function<UserDataContent()> currentContentMode;
        // A currency's icon and display name (empty: none, the currency's member name).
        std::function<std::shared_ptr<Engine::Sprite>(UserDataCurrency)> currencySprite;
        std::function<std::string(UserDataCurrency)> currencyDisplayName;
        // The device's culture as at start-up (none: DevicePriceCulture()).
        std::optional<PriceCulture> referenceCulture;
        // The calculators (empty: AllBonusCurrencyCalculators()).
        std::vector<std::shared_ptr<const IBonusCurrencyCalculator>> calculators;
    };

    XsollaStoreManager(Engine::CancellationToken token,
                       std::shared_ptr<const ExternalPaymentFirebaseSetting> setting,
                       std::shared_ptr<const XsollaCoreConfiguration> coreConfiguration,
                       Dependencies dependencies);
    ~XsollaStoreManager() override;
    XsollaStoreManager(const XsollaStoreManager&) = delete;
    XsollaStoreManager& operator=(const XsollaStoreManager&) = delete;

    Engine::Async<void> InitializeStoreAsync(FreeRewardsCallback freeRewards);

    // ---- XsollaCatalogue --------------------------------------------------------
    std::vector<std::string> GetAllProductIDs() const override;
    std::optional<XsollaProductPayload> GetPayload(const std::string& sku) const override;
    // Also none (logged) for a price whose amount does not read as a number.
    std::optional<std::string> GetPrice(const std::string& sku) const override;
    double GetUsdPrice(const std::string& productId) const override;
    std::string GetXsollaProductID(const std::string& productId) const override;
    BonusCurrency GetBonusCurrency(ExternalPaymentAvailableFeature feature, double priceInUsd,
                                   const IBonusCurrencyCalculatorExtraArgs* extraArgs) const override;

    // ---- the rest ---------------------------------------------------------------
    // The whole bonus; throws for a calculator's refusal or an amount out of range.
    double CalculateBonusCurrency(ExternalPaymentAvailableFeature feature, double baseAmount,
                                  double priceInUsd,
                                  const IBonusCurrencyCalculatorExtraArgs* extraArgs) const;
    std::string FormatBonusCurrency(double amount) const;
    std::optional<Features::Crates::Reward> GetBonusCurrencyReward(ExternalPaymentAvailableFeature feature,
                                                                   double amount) const;
    std::string GetLocalizedPrice(const std::string& currencyCode, float price) const;
    // Item id → SKU of the virtual items; the first item of an id keeps it.
    XsollaParityTable::ItemIdToSku GetItemIDToSKUMap() const;
    void UpdateFirebaseSetting(std::shared_ptr<const ExternalPaymentFirebaseSetting> setting);
    XsollaParityTable& ParityTable();
    const XsollaParityTable& ParityTable() const;
    void SetParityTable(XsollaParityTable table);
    // Whether both lists have been read (possibly empty).
    bool IsInitialized() const;
    void Dispose();

    // One item map: the list order and an index by SKU.
    struct Catalogue {
        std::vector<XsollaStoreItem> items;
        std::unordered_map<std::string, size_t> bySku;
        const XsollaStoreItem* Find(const std::string& sku) const;
    };
    // Runs the operation until one attempt succeeds, at most totalRetries + 1
    // times, waiting for the connection before each and pausing
    // kRetryPauseSeconds after each failure; none once it gives up.
    static Engine::Async<std::optional<Catalogue>> RetryOnFail(
        int32_t totalRetries, std::function<Engine::Async<Catalogue>()> operation,
        std::function<bool()> isConnected, Engine::CancellationToken token);

private:
    struct State;
    static Engine::Async<void> Initialize(std::shared_ptr<State> state, FreeRewardsCallback freeRewards);
    static Engine::Async<Catalogue> FetchCatalogue(ListFetch fetch, Engine::CancellationToken token,
                                                   FreeRewardsCallback callback);
    const ExternalPaymentFirebaseSetting& ActiveSetting() const;

    std::shared_ptr<State> _state;
    std::shared_ptr<const ExternalPaymentFirebaseSetting> _firebaseSetting;
    std::shared_ptr<const XsollaCoreConfiguration> _coreConfiguration;
    ExternalPaymentFirebaseSetting _defaultSetting;
    std::map<ExternalPaymentAvailableFeature, std::shared_ptr<const IBonusCurrencyCalculator>>
        _bonusCurrencyCalculators;
    mutable std::unordered_map<std::string, PriceCulture> _currencyCultureCache;
};

}  // namespace Moorfield::Services::ExternalPayment
