#pragma once
// The map's panel blueprint lists and character key mappings, as the map
// configuration holds them; the map subsystem fills them in.
//
// Threading: main thread.

#include <string>
#include <vector>

#include "engine/Bundles.h"
#include "engine/Routine.h"

// One slot key and the asset name of the character it shows.
class StringMapping : public Engine::Record {
public:
    std::string key;
    std::string value;
};

// The key mappings of the map's characters: which character each slot of the
// character panels shows, and which slot is the automation traveller's home.
class MapPanelMappings : public Engine::Record {
public:
    static constexpr const char* EMPTY_DATA_MAPPING = "-none-";

    std::vector<std::string> keys;
    std::string automatedBusinessTravelerKey;
    std::vector<StringMapping> characters;

    // The value of the first mapping of the key (compared byte for byte); empty when none.
    std::string GetValue(const std::string& key) const;
};

// A list of panel blueprints; its preload loads every blueprint of the list.
class MapPanelBlueprintList : public Engine::Asset {
public:
    virtual Engine::Routine Preload() { co_return; }
};

// Registers the records above with the field registry. Idempotent.
void RegisterMapPanelTypes();
