#pragma once
// Asset references: what design data holds in place of a loaded asset. A
// reference names its asset by path and loads it when `asset` is first read or
// when LoadAsync is asked for. AssetReference finds it in the asset manager's
// bundles (in one named bundle, or in every loaded one); ResourcesReference in
// the program's built-in resources (Engine::Resources).
//
// The serialised form is "_guid", "_path" and, for bundle references,
// "bundleToCheck": the names that stored design data uses.
//
// A reference is design data and knows no asset service: bundle references
// load through the AssetReferenceLoader installed in its slot, which the asset
// manager fills when it is made. With no loader installed a bundle reference
// finds nothing (logged) and still calls back.
//
// Every asynchronous load calls its callback exactly once, also when the asset
// cannot be found (nothing is cached then), and always clears the loading flag,
// so that a list waiting for all of its references always ends. A load still
// running when its reference is destroyed stops without calling back.
//
// Threading: main thread only.

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "assets/records/AssetError.h"
#include "core/Debug.h"
#include "core/tasks/TaskManager.h"
#include "engine/Animator.h"
#include "engine/Bundles.h"
#include "engine/Documents.h"
#include "engine/Fields.h"
#include "engine/Lifetime.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "engine/SystemExceptions.h"
#include "engine/Texture2D.h"

namespace Moorfield::Services::AssetManagement {

// What bundle references need of the asset layer: which bundles are on the
// device and loaded, loading one, and finding an asset by name in one bundle
// or in every loaded one. Each call reports as the asset manager's calls of the
// same names do.
class AssetReferenceLoader {
public:
    virtual ~AssetReferenceLoader() = default;

    virtual bool IsBundleDownloaded(const std::string& name) const = 0;
    virtual bool IsBundleLoaded(const std::string& name) const = 0;
    virtual Engine::RoutineHandle LoadBundle(std::string name, std::function<void()> onLoadFinished,
                                             ErrorCallback onError, ProgressCallback onProgress = {}) = 0;
    // typeName "" is the untyped form.
    virtual std::shared_ptr<Engine::Asset> GetAsset(const std::string& assetName, const std::string& typeName,
                                                    const ErrorCallback& onError = {}) = 0;
    virtual std::shared_ptr<Engine::Asset> GetAssetFromBundle(const std::string& bundleName,
                                                              const std::string& assetName,
                                                              const std::string& typeName,
                                                              const ErrorCallback& onError = {}) = 0;
    virtual Engine::RoutineHandle GetAssetAsync(
        std::string assetName, std::string typeName,
        std::function<void(std::shared_ptr<Engine::Asset>)> onComplete, ErrorCallback onError) = 0;
    virtual Engine::RoutineHandle GetAssetFromBundleAsync(
        std::string bundleName, std::string assetName, std::string typeName,
        std::function<void(std::shared_ptr<Engine::Asset>)> onComplete, ErrorCallback onError) = 0;

    // The installed loader; null when none is.
    static AssetReferenceLoader* current();
    // Installs a loader (null: none); returns the one before.
    static AssetReferenceLoader* Install(AssetReferenceLoader* loader);
};

// A Lifetime that a copy does not share: a copied reference is a new owner.
class ReferenceLife {
public:
    ReferenceLife() = default;
    ReferenceLife(const ReferenceLife&) {}
    ReferenceLife& operator=(const ReferenceLife&) { return *this; }
    Engine::LifetimeWatch Watch() const { return _life.Watch(); }

private:
    Engine::Lifetime _life;
};

// A referenced type that a module below its own names: the reference knows it
// by its registered name alone, so the type may stay incomplete where the
// reference is held (MOORFIELD_NAMED_REFERENCE specialises this).
template <class T>
struct ReferencedTypeName {};
template <class T>
concept NamedReferencedType = requires {
    ReferencedTypeName<T>::value;
};

template <class T>
class WeakReference : public Engine::Record {
public:
    using Callback = std::function<void(WeakReference<T>&)>;
    using Referenced = T;

    WeakReference() = default;
    WeakReference(std::string path, std::string guid = {}) : _guid(std::move(guid)), _path(std::move(path)) {}

    std::shared_ptr<T> asset() {
        Load();
        return IsAssetLoaded() ? _cachedAsset : nullptr;
    }
    bool isLoading() const { return _isLoading; }
    bool IsAssetLoaded() const { return _cachedAsset != nullptr; }
    bool IsAssetPathAssigned() const { return !_path.empty(); }
    const std::string& guid() const { return _guid; }
    const std::string& path() const { return _path; }

    // Runs the asynchronous load as a task of the default group.
    void LoadAsync(Callback onLoaded) {
        Engine::Routine routine = LoadAsyncRoutine(std::move(onLoaded));
        auto task = Moorfield::Core::TaskManager::CreateTask(std::move(routine));
        task->Start();
    }

    virtual void Load() = 0;
    virtual Engine::Routine LoadAsyncRoutine(Callback onLoaded) = 0;
    virtual void Unload() {
        if (IsAssetLoaded())
            _cachedAsset = nullptr;
    }

protected:
    static std::vector<Engine::FieldDescription> BaseFields() {
        return {Engine::Fields::Field("_guid", &WeakReference::_guid),
                Engine::Fields::Field("_path", &WeakReference::_path)};
    }
    // The registered name of T, as messages name it.
    static std::string TypeName() {
        if constexpr (NamedReferencedType<T>) {
            return ReferencedTypeName<T>::value;
        } else {
            Engine::RegisterBuiltInAssetTypes();
            return Engine::Fields::NameOf<T>();
        }
    }
    // `found` as a T; null when it is of another type. A type known by name
    // is taken through its registration (null, and logged, when its module
    // has not registered it).
    static std::shared_ptr<T> AsReferenced(const std::shared_ptr<Engine::Asset>& found) {
        if constexpr (NamedReferencedType<T>) {
            if (found == nullptr)
                return nullptr;
            const Engine::TypeInfo* type =
                Engine::Fields::Find(std::string_view(ReferencedTypeName<T>::value));
            if (type == nullptr || type->downcast == nullptr) {
                Moorfield::Core::Debug::LogError(std::string("AssetReference: the type ") +
                                                 ReferencedTypeName<T>::value + " is not registered.");
                return nullptr;
            }
            void* subobject = type->downcast(found.get());
            return subobject == nullptr ? nullptr : std::shared_ptr<T>(found, static_cast<T*>(subobject));
        } else {
            return std::dynamic_pointer_cast<T>(found);
        }
    }
    // Caches `found` when it is a T and nothing was cached meanwhile.
    void CacheIfEmpty(const std::shared_ptr<Engine::Asset>& found) {
        if (_cachedAsset == nullptr)
            _cachedAsset = AsReferenced(found);
    }

    bool _isLoading = false;
    std::string _guid;
    std::string _path;
    std::shared_ptr<T> _cachedAsset;
    ReferenceLife _life;
};

template <class T>
class AssetReference : public WeakReference<T> {
    using Base = WeakReference<T>;

public:
    using typename Base::Callback;

    AssetReference() = default;
    AssetReference(std::string path, std::string bundle = {}, std::string guid = {})
        : Base(std::move(path), std::move(guid)), bundleToCheck(std::move(bundle)) {}

    // The bundle that holds the asset; empty searches every loaded bundle.
    // Cleared after any failure to find the asset through it.
    std::string bundleToCheck;

    void Load() override {
        if (this->IsAssetLoaded() || !this->IsAssetPathAssigned())
            return;
        AssetReferenceLoader* loader = Loader();
        if (loader == nullptr)
            return;
        auto& manager = *loader;
        if (bundleToCheck.empty()) {
            this->CacheIfEmpty(manager.GetAsset(this->_path, Base::TypeName(), LogError()));
            return;
        }
        if (!manager.IsBundleDownloaded(bundleToCheck)) {
            Moorfield::Core::Debug::LogException(Engine::FileNotFoundException(
                bundleToCheck +
                " could not be found in the downloaded bundles list during AssetReference<T>.Load"));
            bundleToCheck.clear();
            CompleteLoad();
            return;
        }
        if (!manager.IsBundleLoaded(bundleToCheck)) {
            manager.LoadBundle(
                bundleToCheck,
                [this, alive = this->_life.Watch()] {
                    if (alive)
                        CompleteLoad();
                },
                LogError());
            return;
        }
        CompleteLoad();
    }

    Engine::Routine LoadAsyncRoutine(Callback onLoaded) override {
        return Run(this, this->_life.Watch(), std::move(onLoaded));
    }

    static std::vector<Engine::FieldDescription> SerialisedFields() {
        auto fields = Base::BaseFields();
        fields.push_back(Engine::Fields::Field("bundleToCheck", &AssetReference::bundleToCheck));
        return fields;
    }

private:
    // The installed loader; null (and logged) when none is.
    AssetReferenceLoader* Loader() const {
        AssetReferenceLoader* loader = AssetReferenceLoader::current();
        if (loader == nullptr)
            Moorfield::Core::Debug::LogError("AssetReference " + this->_path +
                                             ": no asset loader is installed, nothing is loaded.");
        return loader;
    }
    static Moorfield::Services::AssetManagement::ErrorCallback LogError() {
        return [](const AssetError& e) { Moorfield::Core::Debug::LogError(e.message); };
    }
    static Moorfield::Services::AssetManagement::ErrorCallback LogException() {
        return
            [](const AssetError& e) { Moorfield::Core::Debug::LogException(std::runtime_error(e.message)); };
    }

    void CompleteLoad() {
        AssetReferenceLoader* loader = Loader();
        if (loader == nullptr)
            return;
        auto& manager = *loader;
        if (!this->IsAssetLoaded() && !bundleToCheck.empty())
            this->CacheIfEmpty(
                manager.GetAssetFromBundle(bundleToCheck, this->_path, Base::TypeName(), LogException()));
        if (!this->IsAssetLoaded()) {
            Moorfield::Core::Debug::LogError("AssetReference " + this->_path + " not found in " +
                                             bundleToCheck + ", checking all loaded bundles.");
            bundleToCheck.clear();
            this->CacheIfEmpty(manager.GetAsset(this->_path, Base::TypeName(), LogError()));
        }
    }

    // A static routine with a watch, so that a reference destroyed while it
    // waits is never touched again.
    static Engine::Routine Run(AssetReference* self, Engine::LifetimeWatch alive, Callback onLoaded) {
        while (alive && self->_isLoading)
            co_yield nullptr;
        if (!alive)
            co_return;
        if (self->IsAssetLoaded()) {
            if (onLoaded)
                onLoaded(*self);
            co_return;
        }
        AssetReferenceLoader* loader = self->Loader();
        if (loader == nullptr) {
            if (onLoaded)
                onLoaded(*self);
            co_return;
        }
        self->_isLoading = true;
        auto& manager = *loader;
        const std::string bundle = self->bundleToCheck;
        auto cache = [self, alive](std::shared_ptr<Engine::Asset> found) {
            if (alive)
                self->CacheIfEmpty(found);
        };
        if (bundle.empty()) {
            Engine::RoutineHandle h =
                manager.GetAssetAsync(self->_path, Base::TypeName(), cache, LogException());
            co_yield h;
        } else if (!manager.IsBundleDownloaded(bundle)) {
            Moorfield::Core::Debug::LogException(Engine::FileNotFoundException(
                bundle + " could not be found in the downloaded bundles list during AssetReference<" +
                Base::TypeName() + ">.Load"));
        } else {
            // Shared: the bundle load may outlive this routine.
            auto loaded = std::make_shared<bool>(manager.IsBundleLoaded(bundle));
            if (!*loaded) {
                Engine::RoutineHandle h = manager.LoadBundle(
                    bundle, [loaded] { *loaded = true; }, LogException());
                co_yield h;
            }
            // The loader is asked again: another may have been installed meanwhile.
            AssetReferenceLoader* after = AssetReferenceLoader::current();
            if (alive && *loaded && after != nullptr) {
                Engine::RoutineHandle h = after->GetAssetFromBundleAsync(
                    bundle, self->_path, Base::TypeName(), cache, LogException());
                co_yield h;
            }
        }
        if (!alive)
            co_return;
        self->_isLoading = false;
        if (onLoaded)
            onLoaded(*self);
    }
};

template <class T>
class ResourcesReference : public WeakReference<T> {
    using Base = WeakReference<T>;

public:
    using Base::Base;
    using typename Base::Callback;

    void Load() override {
        if (this->IsAssetLoaded())
            return;
        Keep(Engine::Resources::Load(this->_path, Base::TypeName()));
    }

    Engine::Routine LoadAsyncRoutine(Callback onLoaded) override {
        return Run(this, this->_life.Watch(), std::move(onLoaded));
    }

    void Unload() override {
        if (this->IsAssetLoaded()) {
            if constexpr (NamedReferencedType<T>) {
                if (_loaded != nullptr)
                    Engine::Resources::UnloadAsset(_loaded);
            } else {
                Engine::Resources::UnloadAsset(this->_cachedAsset);
            }
        }
        _loaded = nullptr;
        Base::Unload();
    }

    static std::vector<Engine::FieldDescription> SerialisedFields() { return Base::BaseFields(); }

private:
    // The asset as the resources handed it over, for the unload: a type known
    // by name alone cannot be turned back into an asset pointer.
    std::shared_ptr<Engine::Asset> _loaded;

    // Caches what the resources found and keeps it as they handed it over.
    void Keep(const std::shared_ptr<Engine::Asset>& found) {
        const bool wasLoaded = this->IsAssetLoaded();
        this->CacheIfEmpty(found);
        if (!wasLoaded && this->IsAssetLoaded())
            _loaded = found;
    }

    static Engine::Routine Run(ResourcesReference* self, Engine::LifetimeWatch alive, Callback onLoaded) {
        while (alive && self->_isLoading)
            co_yield nullptr;
        if (!alive)
            co_return;
        if (!self->IsAssetLoaded()) {
            self->_isLoading = true;
            auto request = Engine::Resources::LoadAsync(self->_path, Base::TypeName());
            co_yield request;
            if (!alive)
                co_return;
            self->Keep(request->asset);
            self->_isLoading = false;
        }
        if (onLoaded)
            onLoaded(*self);
    }
};

// The typed references. Each registers under its own name with the fields above.
#define MOORFIELD_REFERENCE(Name, Base, Type) \
    class Name : public Base<Type> {          \
    public:                                   \
        using Base<Type>::Base;               \
        Name() = default;                     \
    };
MOORFIELD_REFERENCE(ResourcesReferenceSprite, ResourcesReference, Engine::Sprite)
MOORFIELD_REFERENCE(ResourcesReferenceTexture2D, ResourcesReference, Engine::Texture2D)
MOORFIELD_REFERENCE(ResourcesReferenceAnimationClip, ResourcesReference, Engine::AnimationClip)
MOORFIELD_REFERENCE(ResourcesReferenceAnimatorController, ResourcesReference, Engine::AnimatorController)
MOORFIELD_REFERENCE(ResourcesReferenceMesh, ResourcesReference, Engine::Mesh)
MOORFIELD_REFERENCE(ResourcesReferenceBlueprint, ResourcesReference, Engine::Blueprint)
MOORFIELD_REFERENCE(AssetReferenceBlueprint, AssetReference, Engine::Blueprint)
MOORFIELD_REFERENCE(ResourcesReferenceMaterial, ResourcesReference, Engine::Material)
MOORFIELD_REFERENCE(ResourcesReferenceAudioClip, ResourcesReference, Engine::AudioClip)
MOORFIELD_REFERENCE(ResourcesReferenceTextAsset, ResourcesReference, Engine::TextAsset)
MOORFIELD_REFERENCE(ResourcesReferenceDataAsset, ResourcesReference, Engine::Asset)
MOORFIELD_REFERENCE(AssetReferenceAudioClip, AssetReference, Engine::AudioClip)
MOORFIELD_REFERENCE(AssetReferenceDataAsset, AssetReference, Engine::Asset)
MOORFIELD_REFERENCE(AssetReferenceSprite, AssetReference, Engine::Sprite)
MOORFIELD_REFERENCE(AssetReferenceMaterial, AssetReference, Engine::Material)
MOORFIELD_REFERENCE(AssetReferenceTextAsset, AssetReference, Engine::TextAsset)
#undef MOORFIELD_REFERENCE

// A typed reference to a record of a module above the one that declares the
// reference: the record's class need only be declared, and the reference finds
// it by the name its module registers it under.
#define MOORFIELD_NAMED_REFERENCE(Name, Base, Type) \
    template <>                                     \
    struct ReferencedTypeName<Type> {               \
        static constexpr const char* value = #Type; \
    };                                              \
    class Name : public Base<Type> {                \
    public:                                         \
        using Base<Type>::Base;                     \
        Name() = default;                           \
    };

// Registers the typed references with the field registry. Idempotent.
void RegisterAssetReferenceTypes();

// Registers a further typed reference (other subsystems' data assets).
template <class R>
void RegisterReferenceType(std::string name) {
    Engine::Fields::Register<R>(std::move(name), R::SerialisedFields());
}

}  // namespace Moorfield::Services::AssetManagement
