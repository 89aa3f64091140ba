#pragma once
// The progress of one content mode, stored under "progress" (the permanent
// game) and "event" (the time-limited event). So far it holds what the save
// store reads; the rest comes with the player-state subsystem.
//
// Threading: main thread (the store's load thread may fill a fresh record).

#include <cstdint>

#include "save/records/GSObject.h"

class UserProgressData : public Moorfield::GenericStore::GSObject {
    MOORFIELD_GSOBJECT(UserProgressData)
public:
    UserProgressData();

    int32_t seasonIndex() { return GetProperty<int32_t>(0, "season"); }
    void SetSeasonIndex(int32_t value) { SetProperty(value, "season"); }

    double liquors() { return GetProperty<double>(0.0, "liquors"); }
    void SetLiquors(double value) { SetProperty(value, "liquors"); }
};
