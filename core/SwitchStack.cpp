/*
 * Holds requesters in a vector without duplicates, so its size counts the holders and tells each
 * call whether to announce a change.
 */
#include "core/SwitchStack.h"

#include <algorithm>

namespace Moorfield::Core {

SwitchStack::SwitchStack(bool allowRedundantSwitchOff) : _allowRedundantSwitchOff(allowRedundantSwitchOff) {}

void SwitchStack::SwitchOn(const void* requester) {
    if (std::find(_stack.begin(), _stack.end(), requester) != _stack.end())
        return;
    _stack.push_back(requester);
    // The push comes first so that On() is already true inside the handlers; with duplicates
    // refused above, size 1 means the first holder just joined.
    if (_stack.size() == 1 && !onSwitch.empty())
        onSwitch.Invoke(*this, true);
}

void SwitchStack::SwitchOff(const void* requester) {
    const auto found = std::find(_stack.begin(), _stack.end(), requester);
    const bool removed = found != _stack.end();
    if (removed)
        _stack.erase(found);
    if (!removed && !_allowRedundantSwitchOff)
        return;
    if (!_stack.empty())
        return;
    if (!onSwitch.empty())
        onSwitch.Invoke(*this, false);
}

}  // namespace Moorfield::Core
