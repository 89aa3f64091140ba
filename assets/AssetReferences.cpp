/*
 * Registers the engine's built-in asset types and then the ten reference types, each under a
 * string equal to its class name.
 */
#include "assets/AssetReferences.h"

namespace Moorfield::Services::AssetManagement {

void RegisterAssetReferenceTypes() {
    // The registrations are the initialiser of a function static, so the first call runs them and
    // later calls do nothing. Callers need not track whether it has been done. A new reference
    // type is added inside this lambda.
    static const bool once = [] {
        Engine::RegisterBuiltInAssetTypes();
        RegisterReferenceType<ResourcesReferenceSprite>("ResourcesReferenceSprite");
        RegisterReferenceType<ResourcesReferenceMaterial>("ResourcesReferenceMaterial");
        RegisterReferenceType<ResourcesReferenceAudioClip>("ResourcesReferenceAudioClip");
        RegisterReferenceType<ResourcesReferenceTextAsset>("ResourcesReferenceTextAsset");
        RegisterReferenceType<ResourcesReferenceDataAsset>("ResourcesReferenceDataAsset");
        RegisterReferenceType<AssetReferenceAudioClip>("AssetReferenceAudioClip");
        RegisterReferenceType<AssetReferenceDataAsset>("AssetReferenceDataAsset");
        RegisterReferenceType<AssetReferenceSprite>("AssetReferenceSprite");
        RegisterReferenceType<AssetReferenceMaterial>("AssetReferenceMaterial");
        RegisterReferenceType<AssetReferenceTextAsset>("AssetReferenceTextAsset");
        return true;
    }();
    (void)once;
}

}  // namespace Moorfield::Services::AssetManagement
