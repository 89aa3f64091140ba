/*
 * Registers the events subsystem's data types, content steps and screen types through the
 * program's wiring, under the single key "events".
 */
#include "events/EventsSetUp.h"

#include "engine/Wiring.h"
#include "events/EventContent.h"
#include "events/records/EventData.h"
#include "events/ui/EventDialogs.h"

void SetUpEvents() {
    Engine::Wiring::Program().SetUpOnce("events", [] {
        RegisterEventDataTypes();
        RegisterEventContentSteps();
        // The event's screens, for their blueprints.
        RegisterEventUiTypes();
    });
}
