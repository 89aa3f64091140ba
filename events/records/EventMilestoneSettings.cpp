#include "events/records/EventMilestoneSettings.h"

#include "engine/Fields.h"

void RegisterEventMilestoneTypes() {
    static const bool once = [] {
        Engine::Fields::Register<EventMilestoneSettings, Engine::Asset>("EventMilestoneSettings", {});
        return true;
    }();
    (void)once;
}
