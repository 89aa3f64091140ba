#pragma once
// The event's balance data, as far as the configuration look-ups read it: the
// event's own values of settings that the permanent game keeps in its
// configuration assets. The events subsystem fills in the rest.
//
// Threading: main thread.

#include <cstdint>
#include <memory>

#include "engine/Bundles.h"

class Economy;
class SeasonAssetReferenceDataList;
class BusinessAssetReferenceDataList;
class CharacterAssetReferenceDataList;
class PromoConfigurationData;
class GlobalPromoConfigurationData;
class AdBonusData;
class RandomCardWeightingConfigurationData;
namespace Data::Configuration {
class UpgradeCostsConfigurationData;
}

// The event's own data is reached through references in the link block (so
// that this header needs nothing of the asset layer); each accessor loads its
// asset on first use and gives nothing when it cannot be found.
class EventBalanceData : public Engine::Asset {
public:
    struct Links;

    EventBalanceData();
    ~EventBalanceData() override;
    EventBalanceData(const EventBalanceData&) = delete;
    EventBalanceData& operator=(const EventBalanceData&) = delete;

    std::shared_ptr<Economy> economy();
    std::shared_ptr<SeasonAssetReferenceDataList> seasons();
    std::shared_ptr<PromoConfigurationData> promoConfiguration();
    std::shared_ptr<GlobalPromoConfigurationData> globalPromoConfiguration();
    std::shared_ptr<AdBonusData> adBonusData();
    std::shared_ptr<BusinessAssetReferenceDataList> businesses();
    std::shared_ptr<CharacterAssetReferenceDataList> characters();
    // The event's own upgrade cost tables and card weighting; null when the
    // balance carries none (the core configuration then answers).
    std::shared_ptr<Data::Configuration::UpgradeCostsConfigurationData> upgradeCostsConfigurationData();
    std::shared_ptr<RandomCardWeightingConfigurationData> randomCardWeightingConfigurationData();
    // An asset held in place of the linked one (content built in code, tests);
    // null goes back to the link.
    void SetUpgradeCostsConfigurationData(
        std::shared_ptr<Data::Configuration::UpgradeCostsConfigurationData> asset);
    void SetRandomCardWeightingConfigurationData(std::shared_ptr<RandomCardWeightingConfigurationData> asset);

    std::shared_ptr<Links> _links;

    int32_t _upsellDialogSeasonActivate = 0;
    float _timerTrunkIntervalSeconds = 0;

    int32_t upsellDialogSeasonActivate() const { return _upsellDialogSeasonActivate; }
    float timerTrunkIntervalSeconds() const { return _timerTrunkIntervalSeconds; }
};

// Registers the record with the field registry. Idempotent.
void RegisterEventBalanceDataType();
