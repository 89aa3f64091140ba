#include "events/EventsSetUp.h"

#include "engine/Wiring.h"
#include "events/EventContent.h"
#include "events/records/EventData.h"

void SetUpEvents() {
    static const bool once = [] {
        Engine::Wiring::Installer installing("events");
        RegisterEventDataTypes();
        RegisterEventContentSteps();
        return true;
    }();
    (void)once;
}
