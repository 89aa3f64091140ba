#pragma once
// Utilities::Extensions::NodeExtensions: a component lookup that says what is
// missing. Screens call it at creation for components their layout must carry;
// a missing one is logged (not thrown) so the screen still comes up.
//
// Threading: main thread only.

#include <stdexcept>
#include <string>
#include <string_view>

#include "core/Debug.h"
#include "core/SystemExceptions.h"
#include "core/types/FullTypeName.h"
#include "engine/Node.h"

namespace Utilities::Extensions {

// A node lacks a component it was expected to carry.
class MissingComponentException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class NodeExtensions {
public:
    // Fills `component` with the node's T, or sets it to none and logs the miss
    // as an exception. A missing node is the caller's error (ArgumentNullException).
    template <class T>
    static void GetComponent(const Engine::Node* node, T*& component, std::string_view logName) {
        if (!node)
            throw Moorfield::Core::ArgumentNullException("node");
        component = node->GetComponent<T>();
        if (component)
            return;
        Moorfield::Core::Debug::LogException(MissingComponentException(
            std::string(logName) + " component: [" + Moorfield::Core::FullTypeName<T>() +
            "] couldn't been found on " + node->name() + " node. Please, assign the component on it."));
    }
};

}  // namespace Utilities::Extensions
