#pragma once
// The store subscription's unlockable products: one per configured
// subscription, built by UnlockableSubscriptionProducts from the store
// configuration and found by app-store product id or by what it unlocks.
//
// RepeaterUnlockableSubscriptionProduct keeps the subscription repeater in the
// player's main-game progress while the store's report says the subscription
// runs, applies the backend's cooldown and reward to the repeater's data, and
// remembers how far the collect cycle had run when the repeater is taken
// away, so that the next unlock resumes there:
//   - store data with a report that runs (subscribed, not expired) unlocks;
//   - store data without a receipt, or with a report that has ended, locks
//     (the cycle's elapsed seconds saved);
//   - a receipt whose report does not read changes nothing.
// CharacterUnlockableSubscriptionProduct exists in the data model only: its
// operations throw NotImplementedException.
//
// Threading: main thread.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/records/UserDataContent.h"
#include "engine/Event.h"
#include "store/subscriptions/BackendSubscriptionRepeaterService.h"
#include "store/subscriptions/IUnlockableProduct.h"

class AbstractCharacterData;
class CharacterData;
class Character;
class ContentMode;
class Repeater;
class RepeaterData;
class StoreConfigurationData;
class UserData;

namespace Moorfield::Subscriptions::Scripts {

// What the products need of the game; the boot fills it.
class ProductContext {
public:
    // The player's data; null before it is loaded.
    std::function<std::shared_ptr<UserData>()> user;
    // The content mode and its switches; null in tests that have none.
    std::function<ContentMode*()> content;
    // The backend's configuration polling; null: no polling.
    std::function<Services::BackendSubscriptionRepeaterService*()> backend;
    // The map slot of that repeater hidden (the feature was killed).
    std::function<void(const RepeaterData&)> hideMapSlot;
    // The map slot of that repeater set up again (the repeater joined the progress).
    std::function<void(const RepeaterData&)> refreshMapSlot;
    // Plays the repeater's reveal at once, then calls back.
    std::function<void(const std::shared_ptr<RepeaterData>&, std::function<void()>)> playRevealSequence;
    // Gives the repeater its default costume (its first unlock ever).
    std::function<void(const RepeaterData&)> giveDefaultCostume;
};

// What both kinds of product keep: the design data, the store's product, its
// store-specific id and the report of its receipt.
class UnlockableProductRecord : public IUnlockableProduct {
public:
    const std::shared_ptr<::SubscriptionData>& SubscriptionData() const override { return _subscriptionData; }
    const std::shared_ptr<PlatformProduct>& IAPProduct() const override { return _iapProduct; }
    void SetIAPProduct(std::shared_ptr<PlatformProduct> product) override {
        _iapProduct = std::move(product);
    }
    const std::string& StrippedProductID() const override { return _strippedProductID; }
    void SetStrippedProductID(std::string id) override { _strippedProductID = std::move(id); }
    const std::optional<Sdk::Store::SubscriptionInfo>& SubscriptionReport() const override { return _report; }
    void SetSubscriptionReport(std::optional<Sdk::Store::SubscriptionInfo> report) override {
        _report = std::move(report);
    }

protected:
    explicit UnlockableProductRecord(std::shared_ptr<::SubscriptionData> data)
        : _subscriptionData(std::move(data)) {}

    std::shared_ptr<::SubscriptionData> _subscriptionData;
    std::shared_ptr<PlatformProduct> _iapProduct;
    std::optional<Sdk::Store::SubscriptionInfo> _report;
    std::string _strippedProductID;
};

class RepeaterUnlockableSubscriptionProduct final
    : public UnlockableProductRecord,
      public std::enable_shared_from_this<RepeaterUnlockableSubscriptionProduct> {
public:
    RepeaterUnlockableSubscriptionProduct(std::shared_ptr<::SubscriptionData> data,
                                          std::shared_ptr<ProductContext> context);
    ~RepeaterUnlockableSubscriptionProduct() override;

    // Takes the owned repeater, starts the backend polling, listens to content switches.
    void Start();

    void UnlockWithSequence(bool firstTime, std::function<void()> onSequenceEnd) override;
    void Unlock() override;
    void Lock() override;
    void Buy(const std::string& placePurchasedFrom) override;
    void Initialize() override;
    void UpdateProductData(std::shared_ptr<PlatformProduct> product,
                           std::optional<Sdk::Store::SubscriptionInfo> report,
                           bool reportUnreadable) override;
    void OnDestroy() override;

    void GetUserRepeaterDetails();
    void OnConfigReceived(const Services::RepeaterConfigurations& configuration, bool success);
    bool DataRequiresUpdate(const Services::RepeaterConfigurations& configuration) const;
    void UpdateRepeaterData(const Services::RepeaterConfigurations& configuration);
    bool HasReceivedBackendValues() const { return _backendValuesInitialized; }
    bool ProductDataHasBeenInitialized() const { return _iapProduct != nullptr && _report.has_value(); }
    int32_t UnrealizedCollectProgressSeconds() const;
    void SaveUnrealizedCollectProgress();
    void ClearUnrealizedCollectProgress();
    void HandleContentChanged(UserDataContent newContent, UserDataContent oldContent);
    void PlaySequence(std::function<void()> onSequenceEnd);
    void HideMapSlot();

    const std::shared_ptr<RepeaterData>& repeaterData() const { return _repeaterData; }
    const std::shared_ptr<Repeater>& repeater() const { return _repeater; }
    const Services::RepeaterConfigurations& configurations() const { return _configurations; }
    bool activationSequencePending() const { return _activationSequencePending; }

private:
    // Adds the repeater to the main-game progress, its cycle `carried` seconds in (or ready on a first
    // unlock).
    bool Activate(bool firstTime);
    bool ReportRuns() const;
    UserDataContent CurrentContent() const;

    std::shared_ptr<ProductContext> _context;
    std::shared_ptr<RepeaterData> _repeaterData;
    std::shared_ptr<Repeater> _repeater;
    Services::RepeaterConfigurations _configurations;
    bool _backendValuesInitialized = false;
    bool _isDirty = false;
    bool _activationSequencePending = false;
    std::function<void()> _onSequenceEnd;
    Engine::Subscription _contentChanged;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

class CharacterUnlockableSubscriptionProduct final : public UnlockableProductRecord {
public:
    CharacterUnlockableSubscriptionProduct(std::shared_ptr<::SubscriptionData> data,
                                           std::shared_ptr<CharacterData> character);

    const std::shared_ptr<::SubscriptionData>& GetSubscriptionData() const { return _subscriptionData; }

    void UnlockWithSequence(bool firstTime, std::function<void()> onSequenceEnd) override;
    void Unlock() override;
    void Lock() override;
    void Buy(const std::string& placePurchasedFrom) override;
    void Initialize() override;
    void UpdateProductData(std::shared_ptr<PlatformProduct> product,
                           std::optional<Sdk::Store::SubscriptionInfo> report,
                           bool reportUnreadable) override;
    void OnDestroy() override;
    void RefreshProductStatus();

private:
    std::shared_ptr<CharacterData> _characterData;
};

class UnlockableSubscriptionProducts {
public:
    // Builds one product per configured subscription. Throws std::runtime_error
    // "#UnlockableSubscriptionProducts#  unlockableProduct cannot be null!" for an
    // entry that unlocks neither a repeater nor a character, and for a second
    // entry under the same product id.
    UnlockableSubscriptionProducts(const std::vector<std::shared_ptr<::SubscriptionData>>& subscriptions,
                                   std::shared_ptr<ProductContext> context);

    std::shared_ptr<IUnlockableProduct> GetUnlockableProductByID(const std::string& productId) const;
    std::shared_ptr<IUnlockableProduct> GetUnlockableProductByAbstractCharacterData(
        const AbstractCharacterData& data) const;
    void OnDestroy();

    // By app-store product id, in id order.
    std::map<std::string, std::shared_ptr<IUnlockableProduct>> UnlockableProducts;

private:
    void SetUnlockableProducts(const std::vector<std::shared_ptr<::SubscriptionData>>& subscriptions);
    std::shared_ptr<ProductContext> _context;
};

}  // namespace Moorfield::Subscriptions::Scripts
