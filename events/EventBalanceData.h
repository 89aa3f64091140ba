#pragma once
// The event's balance data, as far as the configuration look-ups read it: the
// event's own values of settings that the permanent game keeps in its
// configuration assets. The events subsystem fills in the rest.
//
// Threading: main thread.

#include <cstdint>

#include "engine/Bundles.h"

class EventBalanceData : public Engine::Asset {
public:
    int32_t _upsellDialogSeasonActivate = 0;
    float _timerTrunkIntervalSeconds = 0;

    int32_t upsellDialogSeasonActivate() const { return _upsellDialogSeasonActivate; }
    float timerTrunkIntervalSeconds() const { return _timerTrunkIntervalSeconds; }
};

// Registers the record with the field registry. Idempotent.
void RegisterEventBalanceDataType();
