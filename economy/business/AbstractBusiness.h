#pragma once
// AbstractBusiness: the persisted runtime record of one business in one
// content mode (whether the player bought it, its design data, its customer
// level and its card-upgrade, or renovation, level). The progress record of
// each content mode owns a list of them; Business is the one concrete kind.
//
// A business is at once a saved property bag, an upgradeable item and an
// economy provider whose "level" formulas read; a change of "level" or
// "purchased" raises PropertyChanged with the key.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/records/CostRecords.h"
#include "data/records/IProgressData.h"
#include "data/records/UpgradePerkType.h"
#include "data/records/UserDataContent.h"
#include "economy/records/IEconomyBindingProvider.h"
#include "engine/Bundles.h"
#include "engine/Event.h"
#include "save/records/GSObject.h"

class AbstractBusinessData;
class BusinessData;

class AbstractBusiness : public Moorfield::GenericStore::GSObject,
                         public IEconomyBindingProvider,
                         public IUpgradeable {
    MOORFIELD_GSOBJECT(AbstractBusiness)
public:
    static constexpr const char* LEVEL_KEY = "level";
    static constexpr const char* PURCHASED_KEY = "purchased";
    static constexpr const char* DATA_NAME_KEY = "dataName";
    static constexpr const char* CARD_UPGRADE_LEVEL_KEY = "cardUpgradeLevel";

    AbstractBusiness();
    ~AbstractBusiness() override;

    // Raised with (this business, key) when "level" or "purchased" changes.
    Engine::OwnedEvent<AbstractBusiness, AbstractBusiness&, const std::string&> PropertyChanged;
    Engine::OwnedEvent<AbstractBusiness, IUpgradeable&> onUpgraded;
    Engine::OwnedEvent<AbstractBusiness, AbstractBusiness&> onPurchased;

    // --- saved keys ---
    // The map reads these for every panel every frame: each key's string is
    // made once, and each record keeps where its bag holds the key.
    bool purchased() {
        static const std::string key(PURCHASED_KEY);
        return GetProperty<bool>(false, key, _purchasedPlace);
    }
    void SetPurchased(bool value) { SetPropertyAndNotify(value, PURCHASED_KEY); }
    int32_t level() {
        static const std::string key(LEVEL_KEY);
        return GetProperty<int32_t>(1, key, _levelPlace);
    }
    void SetLevel(int32_t value) { SetPropertyAndNotify(value, LEVEL_KEY); }
    int32_t cardUpgradeLevel() { return GetProperty<int32_t>(1, CARD_UPGRADE_LEVEL_KEY); }
    // Also raises the current progress record's highest business level to the value.
    void SetCardUpgradeLevel(int32_t value);
    std::string dataName() { return GetProperty<std::string>(std::string(), DATA_NAME_KEY); }
    void SetDataName(const std::string& value) { SetProperty(value, DATA_NAME_KEY); }

    // The bound design data; null until bound.
    const std::shared_ptr<AbstractBusinessData>& abstractBusinessData() const {
        return _abstractBusinessDataCache;
    }
    // The renovation level has reached the number of renovation bonuses.
    bool isFullyUpgraded();

    // --- economy provider ---
    // The string hash of the bound data asset's name.
    int32_t GetEconomyID() override;
    Engine::Subscribable<const std::string&>* economyPropertyChanged() override {
        return &_economyPropertyChanged;
    }

    // --- upgradeable item ---
    const IProgressData* GetDataAsset() const override;
    ItemRarity GetRarity() const override;
    // Cards held for renovating it in the content (the event's record for
    // TimeLimitedEvent, else the permanent one); without a content, the
    // player-data service's current one.
    int32_t GetNumberOfOwnedCards(UserDataContent content);
    int32_t GetNumberOfOwnedCards() override;
    // Payout, then timer reduction, when renovation level `level` gives them.
    std::vector<UpgradePerkType> GetUpgradePerkTypes(int32_t level);
    std::vector<UpgradePerkType> GetUpgradePerkTypes() { return GetUpgradePerkTypes(cardUpgradeLevel()); }
    // The next renovation level gives a perk.
    bool HasUpgradePerks() override;
    // The price of the next renovation (table entry cardUpgradeLevel − 1 of the
    // rarity); nothing when it gives no perk. GetUpgradeCosts: the same as the
    // shared cost record.
    std::optional<UpgradeCosts> GetUpgradeCostsRecord();
    std::shared_ptr<const IUpgradeCost> GetUpgradeCosts() override;
    // The display name and full name of the data's current skin; empty without data.
    std::string GetDisplayName() override;
    std::string GetDescription() override;
    int32_t GetUpgradeLevel() override { return cardUpgradeLevel(); }
    std::shared_ptr<Engine::Sprite> GetCardSprite() override;
    UpgradeableType GetUpgradeableType() const override { return UpgradeableType::Business; }
    Engine::Subscribable<IUpgradeable&>* upgradedEvent() override { return &onUpgraded; }
    // One renovation step; the caller checks affordability.
    void Upgrade(bool isFree) override;
    // Businesses have no premium-currency price: throws Engine::NotImplementedException.
    double GetZoltcoinCost(int32_t requiredCards) override;

    // --- lifecycle ---
    // Binds the design data named by "dataName" and registers with the economy.
    void Initialize() override;
    // Binds the data once; a different data offered later is refused (logged).
    void SetBusinessData(std::shared_ptr<AbstractBusinessData> data);
    static std::shared_ptr<AbstractBusinessData> GetBusinessFromDataManager(const std::string& dataName);
    // The content mode that owns this record becomes, or stops being, current.
    virtual void ActivateBusiness();
    virtual void DeactivateBusiness();
    // Unregisters from the economy (raising the data's onUnbound) when registered.
    void UnregisterBusinessData();
    virtual void UpdateUpgradeMultipliers() {}
    // Buys the business when the current cash covers its buying cost.
    virtual void Purchase();
    // Back to the defaults of a fresh record (then purchased again by default).
    virtual void ResetUserData();
    // Customer level 1; purchase and renovation level stay.
    virtual void ResetOnAscension();

protected:
    // Stores the value under the key and raises PropertyChanged when it changed.
    template <class T>
    void SetPropertyAndNotify(const T& value, const std::string& key) {
        if (GetProperty<T>(key) == value)
            return;
        SetProperty(value, key);
        RaisePropertyChanged(key);
    }
    void RaisePropertyChanged(const std::string& key);

    std::shared_ptr<AbstractBusinessData> _abstractBusinessDataCache;

private:
    KeyPlace _purchasedPlace;
    KeyPlace _levelPlace;
    Engine::Event<const std::string&> _economyPropertyChanged;
    // The economy id and the data name it was hashed from: formulas ask for the
    // id many times a frame, and the bound data (or its name) may change at
    // any time, so the name is compared on every call.
    std::string _economyIdName;
    int32_t _economyId = 0;
    bool _economyIdKnown = false;
    Engine::Subscription _characterAdded;
    Engine::Subscription _costumeAdded;
};
