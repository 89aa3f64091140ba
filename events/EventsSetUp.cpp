#include "events/EventsSetUp.h"

#include "engine/Wiring.h"
#include "events/EventContent.h"
#include "events/EventService.h"
#include "events/records/EventData.h"
#include "events/records/EventRewardChoice.h"
#include "events/ui/EventDialogs.h"
#include "events/ui/EventUiSources.h"

void SetUpEvents() {
    Engine::Wiring::Program().SetUpOnce("events", [] {
        RegisterEventDataTypes();
        RegisterEventContentSteps();
        // The milestone lists read the running event's goal through the service's look-up.
        EventMilestoneSources::Installed().goalVariable = EventService::GetEventGoalVariable;
        // The event's screens: their types for the blueprints, and what they read of the game.
        RegisterEventUiTypes();
        EventUiSources::Installed() = EventUiSources::Game();
    });
}
