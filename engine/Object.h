#pragma once
// Engine::Object is the base of everything that lives in a scene (nodes and
// components). Engine::Ref<T> is a weak handle to one: it reads as absent once
// the object has been destroyed, so code can keep a reference across frames and
// ask "is it still there?" the way game code expects.
//
// Threading: main thread only. Ref copies may be carried to other threads but
// only read on the main thread.

#include <memory>
#include <string>

namespace Engine {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Name used by logs and by find-by-name; components report their node's name.
    virtual const std::string& name() const = 0;
    // False once the object's destruction has run (the memory may already be gone).
    bool IsAlive() const { return *alive_; }
    // True between Destroy() and the end of the frame that carries it out.
    bool IsDestroyRequested() const { return destroyRequested_; }

protected:
    void MarkDestroyRequested() { destroyRequested_ = true; }
    void MarkDead() { *alive_ = false; }

private:
    template <class T>
    friend class Ref;
    friend class Runtime;
    std::shared_ptr<bool> alive_;
    bool destroyRequested_ = false;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : object_(object), alive_(object ? static_cast<const Object*>(object)->alive_ : nullptr) {}
    template <class U>
    Ref(const Ref<U>& other) : object_(other.Get()), alive_(other.Get() ? other.alive_ : nullptr) {}

    // The object, or null once it is destroyed (or when the handle was empty).
    T* Get() const { return (alive_ && *alive_) ? object_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

private:
    template <class U>
    friend class Ref;
    T* object_ = nullptr;
    std::shared_ptr<bool> alive_;
};

// Reads "absent or destroyed" for a raw pointer the way a Ref does.
inline bool IsAlive(const Object* object) { return object && object->IsAlive(); }

}  // namespace Engine
