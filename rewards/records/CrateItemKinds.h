#pragma once
// Moved to data/records/CrateItemKinds.h; this name stays while a file still includes it from here.

#include "characters/records/UnlockCrateItemKinds.h"
#include "data/records/CrateItemKinds.h"
