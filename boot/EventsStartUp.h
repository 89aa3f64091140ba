#pragma once
// Installs what the time-limited event's service reads from the game around
// it and what the player reads of the event: the backend's three event routes
// (through the backend client), the crate items of the milestones' rewards and
// their fallback, the game controller's end of start-up and the season's
// ascension reset, the map's milestone list, and the player's event look-ups
// (the phase's re-evaluation after a world switch, the event's remaining time,
// its rewards to collect, the scheduled event, the milestone index, the timer
// crate's notification and the analytics user properties).
//
// Threading: main thread.

class UserDataService;

namespace EventsStartUp {
void Install(UserDataService& player);
}  // namespace EventsStartUp
