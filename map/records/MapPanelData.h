#pragma once
// The map's panel blueprint lists and character key mappings, as the map
// configuration holds them; the map subsystem fills them in.
//
// Threading: main thread.

#include <string>
#include <vector>

#include "engine/Bundles.h"
#include "engine/Routine.h"

// The key mappings of the map's characters.
class MapPanelMappings : public Engine::Record {
public:
    std::vector<std::string> keys;
};

// A list of panel blueprints; its preload loads every blueprint of the list.
class MapPanelBlueprintList : public Engine::Asset {
public:
    virtual Engine::Routine Preload() { co_return; }
};

// Registers the records above with the field registry. Idempotent.
void RegisterMapPanelTypes();
