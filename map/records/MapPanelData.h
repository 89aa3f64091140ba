#pragma once
// The map's panel blueprint lists and character key mappings, as the map
// configuration holds them; the map subsystem fills them in.
//
// Threading: main thread.

#include <string>
#include <vector>

#include "assets/records/AssetReferences.h"
#include "engine/Bundles.h"
#include "engine/Documents.h"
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

// A list of panel blueprints. The map builds its panels from the cache that
// the preload fills: one entry per reference, in order, null where a load
// failed, so an entry's index stays the reference's index.
class MapPanelBlueprintList : public Engine::Asset {
public:
    using BlueprintRef = Moorfield::Services::AssetManagement::AssetReferenceBlueprint;

    std::vector<BlueprintRef> blueprints;
    std::vector<std::shared_ptr<Engine::Blueprint>> cachedBlueprints;

    const std::vector<std::shared_ptr<Engine::Blueprint>>& assetBlueprintsList() const {
        return cachedBlueprints;
    }
    // The cached entry; null past the end of the cache or where the load failed.
    std::shared_ptr<Engine::Blueprint> At(int index) const;

    // Loads every reference in order into a new cache; ends when the last one is in.
    virtual Engine::Routine Preload();
};

// Registers the records above with the field registry. Idempotent.
void RegisterMapPanelTypes();
