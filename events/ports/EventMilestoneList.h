#pragma once
// The running event's milestone list as the rest of the game reads it (the
// map's reward tracker, the event's dialogs): IEventMilestoneList, whose
// source lists come with it (events/records/EventMilestoneLists.h). The event
// service holds the list in force (events/ports/TimeLimitedEvents.h).
//
// Threading: main thread.

#include "events/records/EventMilestoneLists.h"
