#pragma once
// The random-card weighting configuration of one world: the built-in settings,
// which a remote setting replaces while it is enabled.
//
// Threading: main thread.

#include <optional>
#include <string>

#include "analytics/records/RandomCardWeightingSettings.h"
#include "data/records/RecordFields.h"
#include "engine/Bundles.h"

class RandomCardWeightingConfigurationData : public Engine::Asset {
#define MOORFIELD_RANDOM_CARD_WEIGHTING_CONFIGURATION_DATA(F, H, P) \
    H(Services::RemoteConfig::RandomCardWeightingSettings, _randomCardWeightingSettings, )
    MOORFIELD_RECORD_MEMBERS(MOORFIELD_RANDOM_CARD_WEIGHTING_CONFIGURATION_DATA)

public:
    // The remote setting stored under `key` when the remote configuration has
    // one and it is enabled; else the built-in settings. No key (or an
    // unreadable remote value) gives the built-in settings. A copy: the remote
    // value may change between calls.
    Services::RemoteConfig::RandomCardWeightingSettings GetSettings(
        const std::optional<std::string>& key) const;
};

// Registers the asset with the field registry. Idempotent.
void RegisterRandomCardWeightingConfigurationType();
