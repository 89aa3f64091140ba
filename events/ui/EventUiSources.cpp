#include "events/ui/EventUiSources.h"

#include "engine/Wiring.h"

EventUiSources& EventUiSources::Installed() {
    return Engine::Wired<EventUiSources>("events");
}

UserDataContent EventUiSources::CurrentContent() const {
    return contentMode ? contentMode() : UserDataContent::Permanent;
}
