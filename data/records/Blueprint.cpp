/*
 * Forwards to the engine's registration of its built-in asset types.
 */
#include "data/records/Blueprint.h"

#include "engine/Bundles.h"

void RegisterBlueprintTypes() {
    Engine::RegisterBuiltInAssetTypes();
}
