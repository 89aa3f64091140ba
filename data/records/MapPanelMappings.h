#pragma once
// The key mappings of the map's characters, as the map configuration and an
// event's data hold them: which character each slot of the character panels
// shows, and which slot is the automation traveller's home. Plain names only;
// the map resolves them to characters.
//
// Threading: main thread.

#include <string>
#include <vector>

#include "engine/Documents.h"

// One slot key and the asset name of the character it shows.
class StringMapping : public Engine::Record {
public:
    std::string key;
    std::string value;
};

class MapPanelMappings : public Engine::Record {
public:
    static constexpr const char* EMPTY_DATA_MAPPING = "-none-";

    std::vector<std::string> keys;
    std::string automatedBusinessTravelerKey;
    std::vector<StringMapping> characters;

    // The value of the first mapping of the key (compared byte for byte); empty when none.
    std::string GetValue(const std::string& key) const;
};

// Registers the records above with the field registry. Idempotent.
void RegisterMapPanelMappingTypes();
