/*
 * Gives each new record an explicit start time from construction on.
 */
#include "economy/records/RepeaterState.h"

MOORFIELD_GSOBJECT_TYPE(RepeaterState, Moorfield::GenericStore::GSObject, "RepeaterState");

RepeaterState::RepeaterState() {
    SetStartTimeUtc(Engine::DateTime::MinValue());
}
