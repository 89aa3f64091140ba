#pragma once
// The loot queue's port moved to the economy, which hands it rewards; this
// name stays only until the map screen's and panel's includes are renamed.
#include "economy/ports/LootService.h"
