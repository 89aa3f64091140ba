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

    std::shared_ptr<Links> _links;

    int32_t _upsellDialogSeasonActivate = 0;
    float _timerTrunkIntervalSeconds = 0;

    int32_t upsellDialogSeasonActivate() const { return _upsellDialogSeasonActivate; }
    float timerTrunkIntervalSeconds() const { return _timerTrunkIntervalSeconds; }
};

// Registers the record with the field registry. Idempotent.
void RegisterEventBalanceDataType();
