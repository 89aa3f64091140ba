/*
 * Registers the built-in asset types first, then two stub types with no fields of their own, once.
 */
#include "ui/Blueprint.h"

void RegisterBlueprintTypes() {
    static const bool once = [] {
        Engine::RegisterBuiltInAssetTypes();
        Engine::Fields::Register<Blueprint, Engine::AssetStub>("Blueprint", {});
        Engine::Fields::Register<AnimatorController, Engine::AssetStub>("AnimatorController", {});
        return true;
    }();
    (void)once;
}
