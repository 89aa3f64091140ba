#pragma once
// The random-card weighting configuration of one world: the built-in settings,
// which a remote setting replaces while it is enabled. The remote
// configuration's settings come from the caller.
//
// Threading: main thread.

#include <functional>
#include <optional>
#include <string>

#include "data/records/RandomCardWeightingSettings.h"
#include "data/records/RecordFields.h"
#include "engine/Bundles.h"

class RandomCardWeightingConfigurationData : public Engine::Asset {
#define MOORFIELD_RANDOM_CARD_WEIGHTING_CONFIGURATION_DATA(F, H, P) \
    H(Services::RemoteConfig::RandomCardWeightingSettings, _randomCardWeightingSettings, )
    MOORFIELD_RECORD_MEMBERS(MOORFIELD_RANDOM_CARD_WEIGHTING_CONFIGURATION_DATA)

public:
    // The remote configuration's setting by key as JSON; none when it has no
    // such setting. May throw. Empty: there is no remote configuration.
    using RemoteSettings = std::function<std::optional<Engine::Json>(const std::string& key)>;

    // The remote setting stored under `key` when the remote configuration has
    // one and it is enabled; else the built-in settings. No key (or an
    // unreadable remote value, logged) gives the built-in settings. A copy: the
    // remote value may change between calls.
    Services::RemoteConfig::RandomCardWeightingSettings GetSettings(const std::optional<std::string>& key,
                                                                    const RemoteSettings& remote) const;
};

// Registers the asset with the field registry. Idempotent.
void RegisterRandomCardWeightingConfigurationType();
