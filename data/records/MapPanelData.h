#pragma once
// The map's panel blueprint lists, as the map configuration holds them; the
// map subsystem fills them in. The character key mappings beside them are the
// configuration's own (data/records/MapPanelMappings.h).
//
// Threading: main thread.

#include <string>
#include <vector>

#include "assets/records/AssetReferences.h"
#include "data/records/MapPanelMappings.h"
#include "engine/Bundles.h"
#include "engine/Documents.h"
#include "engine/Routine.h"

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
