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
// Threading: main thread (engine objects live there).

#include <typeinfo>

#include "core/json/JsonRecord.h"
#include "engine/Object.h"

namespace Moorfield::Core {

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
    explicit SerializedInterface(T* object) : _interface(object) {}

    T* AsInteface() const { return _interface; }
    const std::type_info& GetInterfaceType() const override { return typeid(T); }
    const Engine::Ref<Engine::Object>& target() const { return _target; }
    // What a read puts into the stored field.
    void SetTarget(Engine::Ref<Engine::Object> target) { _target = std::move(target); }

    void OnBeforeSerialize() override {
        _target = Engine::Ref<Engine::Object>(dynamic_cast<Engine::Object*>(_interface));
    }
    void OnAfterDeserialize() override { _interface = dynamic_cast<T*>(_target.Get()); }

private:
    Engine::Ref<Engine::Object> _target;
    T* _interface = nullptr;
};

}  // namespace Moorfield::Core
