#pragma once
// Moorfield::Core::SerializedInterface<T>: keeps a reference to an object seen
// through its interface T inside a serialised record. What the record stores is
// a plain engine-object reference (`_target`): just before the record is written
// the wrapped object becomes the target when it is an engine object (else the
// target is empty), and just after the record was read the target becomes the
// wrapped object again when it implements T (else the reference is empty).
//
// SerializedInterfaceBase is the untyped base of every such wrapper.
//
// As a field of a record registered with Engine::Fields it is written
// {"_target": target}, the target being
//   - null when empty;
//   - {"$node": id} for a node or component of the document being written
//     (engine/Documents; a component is named by its node, and reads back as
//     the node's first component that implements T);
//   - {"_guid", "_path", "bundleToCheck"} for an asset, the asset references'
//     own form (assets/AssetReferences.h); it is found when read as part of a
//     bundle asset, in the bundle being read.
// A reference read outside a document, or an asset named outside a bundle
// read, stays empty.
//
// Threading: main thread (engine objects live there).

#include <cstddef>
#include <functional>
#include <memory>
#include <typeinfo>
#include <utility>

#include "core/json/JsonRecord.h"
#include "engine/Bundles.h"
#include "engine/Documents.h"
#include "engine/Object.h"

namespace Moorfield::Core {

// An engine object as a record keeps it: a scene object (a node or component)
// or an asset. Both are held weakly, like every reference to an engine object:
// it reads as empty once the object is destroyed, or once the asset's holders
// (its bundle among them) have let it go. A strong hold would leak every pair
// of assets that name each other.
class EngineObjectReference {
public:
    EngineObjectReference() = default;
    EngineObjectReference(std::nullptr_t) {}
    EngineObjectReference(Engine::Ref<Engine::Object> sceneObject) : _sceneObject(std::move(sceneObject)) {}
    EngineObjectReference(const std::shared_ptr<Engine::Asset>& asset) : _asset(asset) {}

    // The engine object behind `object`, or empty when it is none (or an asset
    // that no shared pointer holds, which cannot be kept).
    template <class T>
    static EngineObjectReference Of(T* object) {
        if (auto* scene = dynamic_cast<Engine::Object*>(object))
            return Engine::Ref<Engine::Object>(scene);
        if (auto* asset = dynamic_cast<Engine::Asset*>(object))
            return EngineObjectReference(asset->weak_from_this());
        return {};
    }

    Engine::Object* sceneObject() const { return _sceneObject.Get(); }
    std::shared_ptr<Engine::Asset> asset() const { return _asset.lock(); }
    explicit operator bool() const { return sceneObject() != nullptr || !_asset.expired(); }

    // The object seen as a U, or null when it is not one (or is gone).
    template <class U>
    U* As() const {
        if (Engine::Object* scene = sceneObject())
            return dynamic_cast<U*>(scene);
        return dynamic_cast<U*>(_asset.lock().get());
    }

private:
    explicit EngineObjectReference(std::weak_ptr<Engine::Asset> asset) : _asset(std::move(asset)) {}

    Engine::Ref<Engine::Object> _sceneObject;
    std::weak_ptr<Engine::Asset> _asset;
};

class SerializedInterfaceBase : public ISerializationCallbackReceiver {
public:
    // The interface a derived wrapper holds.
    virtual const std::type_info& GetInterfaceType() const = 0;

protected:
    SerializedInterfaceBase() = default;
};

template <class T>
class SerializedInterface : public SerializedInterfaceBase {
public:
    SerializedInterface() = default;
    explicit SerializedInterface(T* object)
        : _interface(object), _object(EngineObjectReference::Of(object)), _isEngineObject(bool(_object)) {}

    // The wrapped object; null once a wrapped engine object is gone, so the
    // wrapper never hands out a pointer to a destroyed object.
    T* AsInteface() const { return _isEngineObject && !_object ? nullptr : _interface; }
    const std::type_info& GetInterfaceType() const override { return typeid(T); }
    const EngineObjectReference& target() const { return _target; }
    // What a read puts into the stored field.
    void SetTarget(EngineObjectReference target) { _target = std::move(target); }

    void OnBeforeSerialize() override { _target = _object; }
    void OnAfterDeserialize() override {
        _interface = _target.template As<T>();
        _object = _interface ? _target : EngineObjectReference();
        _isEngineObject = bool(_object);
    }

private:
    EngineObjectReference _target;
    T* _interface = nullptr;
    // The engine object behind `_interface`, when it is one.
    EngineObjectReference _object;
    bool _isEngineObject = false;
};

namespace Detail {
// The stored JSON of a target (see the top of this file).
Engine::Json WriteEngineObject(const EngineObjectReference& target);
// Reads the stored JSON of a target; false, and nothing assigned, when it is no
// target. A document or bundle reference assigns empty at once and the object
// once it is known; a node names the first of its components that `implements`
// accepts, else the node itself.
bool ReadEngineObject(const Engine::Json& json, std::function<bool(Engine::Object&)> implements,
                      std::function<void(EngineObjectReference)> assign);
}  // namespace Detail

}  // namespace Moorfield::Core

namespace Engine::Detail {

template <class T>
struct FieldCodec<Moorfield::Core::SerializedInterface<T>> {
    using Wrapper = Moorfield::Core::SerializedInterface<T>;
    static constexpr FieldKind kind = FieldKind::Reference;
    static std::string element() { return {}; }
    // Runs the write callback on a copy: writing leaves the record as it is.
    static Json Write(const Wrapper& value) {
        Wrapper copy = value;
        copy.OnBeforeSerialize();
        Json out = Json::object();
        out["_target"] = Moorfield::Core::Detail::WriteEngineObject(copy.target());
        return out;
    }
    // As a nested record: an overwrite without "_target" keeps the reference.
    static bool Read(Wrapper& value, const Json& json, bool merge) {
        if (!json.is_object())
            return false;
        auto target = json.find("_target");
        if (target == json.end()) {
            if (!merge)
                Assign(value, {});
            return true;
        }
        return Moorfield::Core::Detail::ReadEngineObject(
            *target, [](Object& object) { return dynamic_cast<T*>(&object) != nullptr; },
            [&value](Moorfield::Core::EngineObjectReference read) { Assign(value, std::move(read)); });
    }

private:
    static void Assign(Wrapper& value, Moorfield::Core::EngineObjectReference target) {
        value.SetTarget(std::move(target));
        value.OnAfterDeserialize();
    }
};

}  // namespace Engine::Detail
