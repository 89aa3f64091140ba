#pragma once
// EventServerCache: the last event window the server announced ("eventServerCache"
// of the player's root record). The event service keeps it equal to the
// announcement and builds the active event window from its two dates.
//
// Threading: main thread.

#include <string>

#include "engine/DateTime.h"
#include "save/records/GSObject.h"

class EventServerCache : public Moorfield::GenericStore::GSObject {
    MOORFIELD_GSOBJECT(EventServerCache)
public:
    static constexpr const char* ID_KEY = "id";
    static constexpr const char* START_DATE_KEY = "startDate";
    static constexpr const char* END_DATE_KEY = "endDate";

    EventServerCache();

    std::string id() { return GetProperty<std::string>(std::string(), ID_KEY); }
    void SetId(const std::string& id) { SetProperty(id, ID_KEY); }
    // UTC; the minimum date when none is announced, or when the saved value
    // is no date (logged).
    Engine::DateTime utcStartDate();
    void SetUtcStartDate(Engine::DateTime date) { SetProperty(date, START_DATE_KEY); }
    Engine::DateTime utcEndDate();
    void SetUtcEndDate(Engine::DateTime date) { SetProperty(date, END_DATE_KEY); }

    void Set(const std::string& id, Engine::DateTime start, Engine::DateTime end);
    void ClearCache();
};
