#pragma once
// The time-limited event's content in the game data: the load steps that read
// the event manager and the scheduled event's chain (economy, seasons,
// promotions), preload its milestone settings, take its ad bonus, and, once
// all data has loaded, enter its skin mappings in the repository. Registered
// by the boot's list of data types.
//
// Threading: main thread only.

class DataManager;

// Registers the event's content steps with the data load (data/DataKinds.h). Idempotent.
void RegisterEventContentSteps();

// Takes the scheduled event's presentation into the game data once the
// skin's bundle is loaded (the event's loading loads it when the player
// enters): the skin, and the skins of the event's characters, costumes,
// businesses and seasons. The boot's data load does the same when the bundle
// was loaded with it. Does nothing without an event, before the bundle is
// loaded, or once the skin is taken.
void TakeEventPresentation(DataManager& data);
