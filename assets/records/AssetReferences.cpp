#include "assets/records/AssetReferences.h"

namespace Moorfield::Services::AssetManagement {

namespace {
AssetReferenceLoader* installedLoader = nullptr;
}  // namespace

AssetReferenceLoader* AssetReferenceLoader::current() {
    return installedLoader;
}

AssetReferenceLoader* AssetReferenceLoader::Install(AssetReferenceLoader* loader) {
    AssetReferenceLoader* previous = installedLoader;
    installedLoader = loader;
    return previous;
}

void RegisterAssetReferenceTypes() {
    static const bool once = [] {
        Engine::RegisterBuiltInAssetTypes();
        RegisterReferenceType<ResourcesReferenceSprite>("ResourcesReferenceSprite");
        RegisterReferenceType<ResourcesReferenceTexture2D>("ResourcesReferenceTexture2D");
        RegisterReferenceType<ResourcesReferenceAnimationClip>("ResourcesReferenceAnimationClip");
        RegisterReferenceType<ResourcesReferenceAnimatorController>("ResourcesReferenceAnimatorController");
        RegisterReferenceType<ResourcesReferenceMesh>("ResourcesReferenceMesh");
        RegisterReferenceType<ResourcesReferenceBlueprint>("ResourcesReferenceBlueprint");
        RegisterReferenceType<AssetReferenceBlueprint>("AssetReferenceBlueprint");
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
