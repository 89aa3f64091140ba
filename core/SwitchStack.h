#pragma once
// Moorfield::Core::SwitchStack: an on/off switch that any number of requesters
// can hold on at once. It is on while at least one requester holds it and goes
// off when the last one lets go; listeners hear only those two transitions.
// Dialogs use it to hide a button while any of several reasons asks for it.
//
// A requester is any object, compared by identity; a null requester is a
// requester of its own. Nobody is held twice.
//
// Threading: main thread only. Only subscribing to and unsubscribing from
// onSwitch is safe from any thread.

#include <functional>
#include <vector>

#include "engine/ConcurrentEvent.h"

namespace Moorfield::Core {

class SwitchStack;

// Called with the stack and its new state (true = on).
using SwitchStackSwitched = std::function<void(SwitchStack& stack, bool on)>;

class SwitchStack {
public:
    // With allowRedundantSwitchOff, a switch-off by a requester that does not
    // hold the stack still announces "off" whenever the stack is empty.
    explicit SwitchStack(bool allowRedundantSwitchOff = false);

    void SwitchOn(const void* requester);
    void SwitchOff(const void* requester);

    bool On() const { return !_stack.empty(); }
    bool Off() const { return _stack.empty(); }

    Engine::OwnedConcurrentEvent<SwitchStack, SwitchStack&, bool> onSwitch;

private:
    std::vector<const void*> _stack;
    bool _allowRedundantSwitchOff;
};

}  // namespace Moorfield::Core
