/*
 * Stores one event window as an id and two dates, read back with the minimum date as fallback. Set
 * writes the three values together so that they describe the same event.
 */
#include "player/records/EventServerCache.h"

#include "player/records/SavedValues.h"

MOORFIELD_GSOBJECT_TYPE(EventServerCache, Moorfield::GenericStore::GSObject, "EventServerCache");

EventServerCache::EventServerCache() = default;

Engine::DateTime EventServerCache::utcStartDate() {
    return PlayerSavedValues::ReadDate(*this, START_DATE_KEY, Engine::DateTime::MinValue(),
                                       "EventServerCache");
}

Engine::DateTime EventServerCache::utcEndDate() {
    return PlayerSavedValues::ReadDate(*this, END_DATE_KEY, Engine::DateTime::MinValue(), "EventServerCache");
}

void EventServerCache::Set(const std::string& id, Engine::DateTime start, Engine::DateTime end) {
    SetId(id);
    SetUtcStartDate(start);
    SetUtcEndDate(end);
}

// Overwrites the values instead of removing the keys; both dates then equal their read fallback.
void EventServerCache::ClearCache() {
    Set(std::string(), Engine::DateTime::MinValue(), Engine::DateTime::MinValue());
}
