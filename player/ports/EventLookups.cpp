/*
 * Returns the wired table by reference, so callers can fill it in place.
 */
#include "player/ports/EventLookups.h"

#include "engine/Wiring.h"

EventLookups& EventLookups::Installed() {
    return Engine::Wired<EventLookups>("player");
}
