#pragma once
// Engine::PerRuntime<T>: one T for the running runtime, made on first use and
// dropped when the next runtime starts, for engine services that keep state
// beside the scene (the UI pass, tweens, the pointer input). T is made with
// the runtime (Runtime&) and may subscribe to its phases.
//
// Threading: main thread only.

#include <memory>

#include "engine/Application.h"
#include "engine/Runtime.h"

namespace Engine {

template <class T>
class PerRuntime {
public:
    static T& Get() {
        Slot& slot = TheSlot();
        Runtime& runtime = Runtime::Require();
        if (!slot.value || slot.owner != &runtime)
            slot.value = std::make_unique<T>(runtime), slot.owner = &runtime;
        return *slot.value;
    }
    // The instance of the running runtime, or null when none was made.
    static T* Peek() {
        Slot& slot = TheSlot();
        return slot.value && slot.owner == Runtime::current() ? slot.value.get() : nullptr;
    }

private:
    struct Slot {
        std::unique_ptr<T> value;
        Runtime* owner = nullptr;
    };
    static Slot& TheSlot() {
        static Slot slot;
        static const bool hooked = [] {
            // A runtime made at the address of the last one must not inherit its state.
            Application::AddRuntimeStartHook([] {
                TheSlot().value.reset();
                TheSlot().owner = nullptr;
            });
            return true;
        }();
        (void)hooked;
        return slot;
    }
};

}  // namespace Engine
