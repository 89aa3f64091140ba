#pragma once
// SubscriptionData: one store subscription as design data: what it unlocks
// (a repeater, or a character), the product definition it is sold under (its
// store-specific id keys the subscription everywhere in the game), a source
// label, and how often the backend is asked for the repeater's cooldown and
// reward. The store configuration lists them.
//
// Threading: main thread.

#include <cstdint>
#include <memory>
#include <string>

#include "data/records/ConfigurationReferences.h"
#include "data/records/StorePurchaseData.h"

class SubscriptionData : public Engine::Asset {
public:
    static constexpr int32_t kDefaultBackendUpdateIntervalSeconds = 900;

    Moorfield::Services::AssetManagement::AssetReferenceAbstractCharacterData
        abstractCharacterDataForUnlocking;
    Moorfield::Services::AssetManagement::AssetReferenceStorePurchaseData relatedStorePurchaseData;
    std::string productSource;
    int32_t _backendUpdateIntervalSeconds = kDefaultBackendUpdateIntervalSeconds;

    // The referenced assets, loaded; null when the reference is empty or does not load.
    std::shared_ptr<AbstractCharacterData> AbstractCharacterDataForUnlocking() const;
    std::shared_ptr<StorePurchaseData> RelatedStorePurchaseData() const;
    const std::string& ProductSource() const { return productSource; }
    // The polling interval; a value below 1 second reads as the default (logged once per asset).
    int32_t BackendUpdateIntervalSeconds() const;
    // The store-specific id the subscription is known by; empty without a product definition.
    std::string AndroidProductId() const;

    // Logs each missing reference as an exception naming the field and the asset.
    void CheckDataForNull() const;
};
