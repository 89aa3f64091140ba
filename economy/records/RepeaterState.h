#pragma once
// RepeaterState: the timer record older saves kept inside a character record
// for a character that worked as a repeater. It is read only when such a save
// is migrated.
//
// Threading: main thread.

#include "engine/DateTime.h"
#include "save/records/GSObject.h"
#include "save/records/GSObjectTypes.h"

class RepeaterState : public Moorfield::GenericStore::GSObject {
    MOORFIELD_GSOBJECT(RepeaterState)
public:
    static constexpr const char* START_TIME_UTC_KEY = "startTimeUtc";

    // Stores the minimum date as the start time.
    RepeaterState();

    Engine::DateTime startTimeUtc() {
        return GetProperty<Engine::DateTime>(Engine::DateTime::MinValue(), START_TIME_UTC_KEY);
    }
    void SetStartTimeUtc(Engine::DateTime time) { SetProperty(time, START_TIME_UTC_KEY); }
};
