#pragma once
// The time-limited event's content in the game data: the load steps that read
// the event manager and the scheduled event's chain (economy, seasons,
// promotions), preload its milestone settings, take its ad bonus, and, once
// all data has loaded, enter its skin mappings in the repository. Registered
// by the boot's list of data types.
//
// Threading: main thread only.

// Registers the event's content steps with the data load (data/DataKinds.h). Idempotent.
void RegisterEventContentSteps();
