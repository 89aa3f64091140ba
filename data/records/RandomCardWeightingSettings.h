#pragma once
// The random-card weighting remote setting: one weighting per rarity, and
// whether the remote value is enabled. Stored under "CardWeightingMaingame"
// (the permanent game) and "CardWeightingEvent" (the event), and built into the
// card-weighting configuration asset as its default.
//
// Threading: main thread.

#include "data/records/CostRecords.h"
#include "data/records/ItemRarity.h"
#include "data/records/RecordFields.h"
#include "engine/Fields.h"

namespace Services::RemoteConfig {

class RandomCardWeightingSettings : public Engine::Record {
#define MOORFIELD_RANDOM_CARD_WEIGHTING_SETTINGS(F, H, P)   \
    P(bool, isEnabled, false)                               \
    H(RandomCardWeighting, _commonRandomCardWeighting, )    \
    H(RandomCardWeighting, _rareRandomCardWeighting, )      \
    H(RandomCardWeighting, _epicRandomCardWeighting, )      \
    H(RandomCardWeighting, _legendaryRandomCardWeighting, ) \
    H(RandomCardWeighting, _costumeRandomCardWeighting, )
    MOORFIELD_RECORD_MEMBERS(MOORFIELD_RANDOM_CARD_WEIGHTING_SETTINGS)

public:
    // The weighting of Common, Rare, Epic, Legendary or Costume; null for any other rarity.
    const RandomCardWeighting* GetRandomCardWeighting(ItemRarity rarity) const {
        switch (rarity) {
            case ItemRarity::Common:
                return &_commonRandomCardWeighting;
            case ItemRarity::Rare:
                return &_rareRandomCardWeighting;
            case ItemRarity::Epic:
                return &_epicRandomCardWeighting;
            case ItemRarity::Legendary:
                return &_legendaryRandomCardWeighting;
            case ItemRarity::Costume:
                return &_costumeRandomCardWeighting;
            default:
                return nullptr;
        }
    }
};

// Registers the setting with the field registry. Idempotent.
void RegisterRandomCardWeightingSettingsType();

}  // namespace Services::RemoteConfig
