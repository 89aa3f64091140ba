#include "events/EventsSetUp.h"

#include "engine/Wiring.h"
#include "events/EventContent.h"
#include "events/records/EventData.h"

void SetUpEvents() {
    Engine::Wiring::Program().SetUpOnce("events", [] {
        RegisterEventDataTypes();
        RegisterEventContentSteps();
    });
}
