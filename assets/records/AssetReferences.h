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

// What every reference holds and does whatever type it refers to: the
// stored names, the loading flag, and the loads from the asset manager's
// bundles or from the built-in resources (AssetReferences.cpp). The typed
// references add only the cast of what is found.
class ReferenceCore : public Engine::Record {
public:
    ReferenceCore() = default;
    ReferenceCore(std::string path, std::string guid) : _guid(std::move(guid)), _path(std::move(path)) {}

    bool isLoading() const { return _isLoading; }
    virtual bool IsAssetLoaded() const = 0;
    bool IsAssetPathAssigned() const { return !_path.empty(); }
    const std::string& guid() const { return _guid; }
    const std::string& path() const { return _path; }

protected:
    // Caches `found` when it is of the referenced type and nothing was cached meanwhile.
    virtual void CacheIfEmpty(const std::shared_ptr<Engine::Asset>& found) = 0;
    // What a load found, as the reference keeps it (the cache by default).
    virtual void TakeFound(const std::shared_ptr<Engine::Asset>& found) { CacheIfEmpty(found); }
    // The registered name of the referenced type, as messages name it.
    virtual std::string ReferencedName() const = 0;

    static std::vector<Engine::FieldDescription> CoreFields();

    // A bundle reference's load: from `bundleToCheck`, or from every loaded
    // bundle when it is empty; the name is cleared after a failure through it.
    void LoadFromBundles(std::string& bundleToCheck);
    // The same, asynchronously. A static routine with a watch, so that a
    // reference destroyed while it waits is never touched again.
    static Engine::Routine LoadFromBundlesAsync(ReferenceCore* self, std::string* bundleToCheck,
                                                Engine::LifetimeWatch alive, std::function<void()> onLoaded);
    // A resources reference's asynchronous load.
    static Engine::Routine LoadFromResourcesAsync(ReferenceCore* self, Engine::LifetimeWatch alive,
                                                  std::function<void()> onLoaded);

    bool _isLoading = false;
    std::string _guid;
    std::string _path;
    ReferenceLife _life;

private:
    void CompleteBundleLoad(std::string& bundleToCheck);
};

template <class T>
class WeakReference : public ReferenceCore {
public:
    using Callback = std::function<void(WeakReference<T>&)>;
    using Referenced = T;

    WeakReference() = default;
    WeakReference(std::string path, std::string guid = {})
        : ReferenceCore(std::move(path), std::move(guid)) {}

    std::shared_ptr<T> asset() {
        Load();
        return IsAssetLoaded() ? _cachedAsset : nullptr;
    }
    bool IsAssetLoaded() const override { return _cachedAsset != nullptr; }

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
    static std::vector<Engine::FieldDescription> BaseFields() { return CoreFields(); }
    // The registered name of T, as messages name it.
    static std::string TypeName() {
        if constexpr (NamedReferencedType<T>) {
            return ReferencedTypeName<T>::value;
        } else {
            Engine::RegisterBuiltInAssetTypes();
            return Engine::Fields::NameOf<T>();
        }
    }
    std::string ReferencedName() const override { return TypeName(); }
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
    void CacheIfEmpty(const std::shared_ptr<Engine::Asset>& found) override {
        if (_cachedAsset == nullptr)
            _cachedAsset = AsReferenced(found);
    }
    // The callback as the shared loads call it: with this reference.
    std::function<void()> Bind(Callback onLoaded) {
        if (!onLoaded)
            return nullptr;
        return [this, onLoaded = std::move(onLoaded)] { onLoaded(*this); };
    }

    std::shared_ptr<T> _cachedAsset;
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

    void Load() override { this->LoadFromBundles(bundleToCheck); }

    Engine::Routine LoadAsyncRoutine(Callback onLoaded) override {
        return ReferenceCore::LoadFromBundlesAsync(this, &bundleToCheck, this->_life.Watch(),
                                                   this->Bind(std::move(onLoaded)));
    }

    static std::vector<Engine::FieldDescription> SerialisedFields() {
        auto fields = Base::BaseFields();
        fields.push_back(Engine::Fields::Field("bundleToCheck", &AssetReference::bundleToCheck));
        return fields;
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
        TakeFound(Engine::Resources::Load(this->_path, Base::TypeName()));
    }

    Engine::Routine LoadAsyncRoutine(Callback onLoaded) override {
        return ReferenceCore::LoadFromResourcesAsync(this, this->_life.Watch(),
                                                     this->Bind(std::move(onLoaded)));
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

protected:
    // Caches what the resources found and keeps it as they handed it over.
    void TakeFound(const std::shared_ptr<Engine::Asset>& found) override {
        const bool wasLoaded = this->IsAssetLoaded();
        this->CacheIfEmpty(found);
        if (!wasLoaded && this->IsAssetLoaded())
            _loaded = found;
    }

private:
    // The asset as the resources handed it over, for the unload: a type known
    // by name alone cannot be turned back into an asset pointer.
    std::shared_ptr<Engine::Asset> _loaded;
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
