#pragma once
// Engine::Object is the base of everything that lives in a scene (nodes and
// components). Engine::Ref<T> is a weak handle to one: it reads as absent once
// the object has been destroyed, so code can keep a reference across frames and
// ask "is it still there?" the way game code expects.
//
// A raw Object* (or Node*, Component*) is a live object or null: whoever may
// outlive an object keeps a Ref and hands on ref.Get(), which is null once the
// object is gone. Nothing can tell whether a raw pointer still points at a live
// object, so no function tries to.
//
// In DEV builds (MOORFIELD_ENGINE_CHECKS) dereferencing a Ref whose object is
// gone stops the program with a message instead of reading freed memory.
//
// Threading: main thread only. Ref copies may be carried to other threads but
// only read on the main thread.

#include <memory>
#include <string>
#include <typeinfo>

#include "engine/Lifetime.h"

namespace Engine {

class Object {
public:
    Object() = default;
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Name used by logs and by find-by-name; components report their node's name.
    virtual const std::string& name() const = 0;
    // False once the object's destruction has run (until the memory goes).
    bool IsAlive() const { return lifetime_.IsAlive(); }
    // True between Destroy() and the end of the frame that carries it out.
    bool IsDestroyRequested() const { return destroyRequested_; }

protected:
    void MarkDestroyRequested() { destroyRequested_ = true; }
    void MarkDead() { lifetime_.End(); }

private:
    template <class T>
    friend class Ref;
    friend class Runtime;
    Lifetime lifetime_;
    bool destroyRequested_ = false;
};

namespace Detail {
// Stops the program: a Ref to a destroyed object was dereferenced.
[[noreturn]] void DeadRefDereferenced(const std::type_info& type);
}  // namespace Detail

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object)
        : object_(object),
          alive_(object ? static_cast<const Object*>(object)->lifetime_.Watch() : LifetimeWatch()) {}
    template <class U>
    Ref(const Ref<U>& other) : object_(other.Get()), alive_(other.Get() ? other.alive_ : LifetimeWatch()) {}

    // The object, or null once it is destroyed (or when the handle was empty).
    T* Get() const { return alive_ ? object_ : nullptr; }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    template <class U>
    friend class Ref;
    T* Checked() const {
#if MOORFIELD_ENGINE_CHECKS
        if (object_ && !alive_)
            Detail::DeadRefDereferenced(typeid(T));
#endif
        return Get();
    }
    T* object_ = nullptr;
    LifetimeWatch alive_;
};

}  // namespace Engine
