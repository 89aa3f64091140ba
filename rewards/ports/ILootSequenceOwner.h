#pragma once
// The loot owner's port moved to the economy with the loot queue's; this name
// stays only until the map panel's include is renamed.
#include "economy/ports/ILootSequenceOwner.h"
