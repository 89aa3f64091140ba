/*
 * Carries out the loads shared by the typed references without knowing the referenced type:
 * look-ups pass its registered name, and the result goes through CacheIfEmpty or TakeFound, which
 * cast it. A synchronous bundle load runs LoadFromBundles and then CompleteBundleLoad, directly or
 * from the loader's callback. The asynchronous routines share the _isLoading flag, so a second one
 * on the same reference waits for the first. Bundle loads need an installed loader; resource loads
 * do not.
 */
#include "assets/records/AssetReferences.h"

namespace Moorfield::Services::AssetManagement {

namespace {
// Borrowed: nothing here deletes it, so a loader has to be uninstalled before it is destroyed.
AssetReferenceLoader* installedLoader = nullptr;
}  // namespace

AssetReferenceLoader* AssetReferenceLoader::current() {
    return installedLoader;
}

AssetReferenceLoader* AssetReferenceLoader::Install(AssetReferenceLoader* loader) {
    // Returned so that a caller can put it back: with A installed, Install(B) gives A, and a later
    // Install(A) gives B.
    AssetReferenceLoader* previous = installedLoader;
    installedLoader = loader;
    return previous;
}

std::vector<Engine::FieldDescription> ReferenceCore::CoreFields() {
    // AssetReference appends its bundle field to this list.
    return {Engine::Fields::Field("_guid", &ReferenceCore::_guid),
            Engine::Fields::Field("_path", &ReferenceCore::_path)};
}

namespace {

// The installed loader; null (and logged) when none is.
AssetReferenceLoader* LoaderFor(const std::string& path) {
    AssetReferenceLoader* loader = AssetReferenceLoader::current();
    if (loader == nullptr)
        Moorfield::Core::Debug::LogError("AssetReference " + path +
                                         ": no asset loader is installed, nothing is loaded.");
    return loader;
}

ErrorCallback LogError() {
    return [](const AssetError& e) { Moorfield::Core::Debug::LogError(e.message); };
}

ErrorCallback LogException() {
    // Only the message is carried into the new exception; the error's kind is dropped.
    return [](const AssetError& e) { Moorfield::Core::Debug::LogException(std::runtime_error(e.message)); };
}

}  // namespace

void ReferenceCore::LoadFromBundles(std::string& bundleToCheck) {
    // A cached asset makes repeated reads cheap. After a failed load nothing is cached, so the
    // next read searches again.
    if (IsAssetLoaded() || !IsAssetPathAssigned())
        return;
    AssetReferenceLoader* loader = LoaderFor(_path);
    if (loader == nullptr)
        return;
    auto& manager = *loader;
    if (bundleToCheck.empty()) {
        CacheIfEmpty(manager.GetAsset(_path, ReferencedName(), LogError()));
        return;
    }
    if (!manager.IsBundleDownloaded(bundleToCheck)) {
        Moorfield::Core::Debug::LogException(Engine::FileNotFoundException(
            bundleToCheck +
            " could not be found in the downloaded bundles list during AssetReference<T>.Load"));
        // The exception above is logged, not thrown, so the load goes on. With the name empty,
        // CompleteBundleLoad skips the single bundle and searches all loaded ones. AssetReference
        // passes its own field here, so its later loads search that way too.
        bundleToCheck.clear();
        CompleteBundleLoad(bundleToCheck);
        return;
    }
    if (!manager.IsBundleLoaded(bundleToCheck)) {
        // The bundle may arrive after this call has returned; the asset is then cached for a later
        // read.
        manager.LoadBundle(
            bundleToCheck,
            [this, bundle = &bundleToCheck, alive = _life.Watch()] {
                // The name pointer leads into the reference itself, so it may be followed only
                // after this test.
                if (alive)
                    CompleteBundleLoad(*bundle);
            },
            LogError());
        return;
    }
    CompleteBundleLoad(bundleToCheck);
}

void ReferenceCore::CompleteBundleLoad(std::string& bundleToCheck) {
    AssetReferenceLoader* loader = LoaderFor(_path);
    if (loader == nullptr)
        return;
    auto& manager = *loader;
    // Tested again because another load may have filled the cache while the bundle was loading.
    if (!IsAssetLoaded() && !bundleToCheck.empty())
        CacheIfEmpty(manager.GetAssetFromBundle(bundleToCheck, _path, ReferencedName(), LogException()));
    if (!IsAssetLoaded()) {
        Moorfield::Core::Debug::LogError("AssetReference " + _path + " not found in " + bundleToCheck +
                                         ", checking all loaded bundles.");
        // Cleared only after the message has used the name.
        bundleToCheck.clear();
        CacheIfEmpty(manager.GetAsset(_path, ReferencedName(), LogError()));
    }
}

Engine::Routine ReferenceCore::LoadFromBundlesAsync(ReferenceCore* self, std::string* bundleToCheck,
                                                    Engine::LifetimeWatch alive,
                                                    std::function<void()> onLoaded) {
    // The watch is tested before the flag, because self may have been destroyed since the last
    // step.
    while (alive && self->_isLoading)
        co_yield nullptr;
    if (!alive)
        co_return;
    // The load waited for may have cached the asset; the callback still runs, but no second search
    // starts.
    if (self->IsAssetLoaded()) {
        if (onLoaded)
            onLoaded();
        co_return;
    }
    AssetReferenceLoader* loader = LoaderFor(self->_path);
    if (loader == nullptr) {
        if (onLoaded)
            onLoaded();
        co_return;
    }
    // There is no yield between the wait above and this line, so of two waiting routines the first
    // sets the flag before the second can test it.
    self->_isLoading = true;
    auto& manager = *loader;
    // Copied into the routine, since the reference and its field may be gone after a yield.
    const std::string bundle = *bundleToCheck;
    const std::string typeName = self->ReferencedName();
    // The loader may deliver after the reference is destroyed, so the callback carries its own
    // watch.
    auto cache = [self, alive](std::shared_ptr<Engine::Asset> found) {
        if (alive)
            self->CacheIfEmpty(found);
    };
    if (bundle.empty()) {
        Engine::RoutineHandle h = manager.GetAssetAsync(self->_path, typeName, cache, LogException());
        co_yield h;
    } else if (!manager.IsBundleDownloaded(bundle)) {
        Moorfield::Core::Debug::LogException(Engine::FileNotFoundException(
            bundle + " could not be found in the downloaded bundles list during AssetReference<" + typeName +
            ">.Load"));
    } else {
        // Shared: the bundle load may outlive this routine.
        auto loaded = std::make_shared<bool>(manager.IsBundleLoaded(bundle));
        // Only the finish callback sets this to true. If it has not run when the handle is done,
        // the look-up below is skipped, yet the routine still clears the flag and calls back.
        if (!*loaded) {
            Engine::RoutineHandle h = manager.LoadBundle(
                bundle, [loaded] { *loaded = true; }, LogException());
            co_yield h;
        }
        // The loader is asked again: another may have been installed meanwhile.
        AssetReferenceLoader* after = AssetReferenceLoader::current();
        if (alive && *loaded && after != nullptr) {
            Engine::RoutineHandle h =
                after->GetAssetFromBundleAsync(bundle, self->_path, typeName, cache, LogException());
            co_yield h;
        }
    }
    if (!alive)
        co_return;
    // Reached whether or not an asset was found. Clearing comes before the callback, so a load
    // started inside it does not wait for this one.
    self->_isLoading = false;
    if (onLoaded)
        onLoaded();
}

Engine::Routine ReferenceCore::LoadFromResourcesAsync(ReferenceCore* self, Engine::LifetimeWatch alive,
                                                      std::function<void()> onLoaded) {
    while (alive && self->_isLoading)
        co_yield nullptr;
    if (!alive)
        co_return;
    if (!self->IsAssetLoaded()) {
        self->_isLoading = true;
        // Kept in a local across the yield, because the asset is read from it afterwards.
        auto request = Engine::Resources::LoadAsync(self->_path, self->ReferencedName());
        co_yield request;
        if (!alive)
            co_return;
        // TakeFound rather than CacheIfEmpty, so that ResourcesReference also keeps the object it
        // must hand back on unload.
        self->TakeFound(request->asset);
        self->_isLoading = false;
    }
    if (onLoaded)
        onLoaded();
}

void RegisterAssetReferenceTypes() {
    // The initialiser of a local static runs once, which makes repeated calls harmless.
    static const bool once = [] {
        Engine::RegisterBuiltInAssetTypes();
        // Each string is the name the type is registered under; a new typed reference needs its
        // own registration as well as its declaration.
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
