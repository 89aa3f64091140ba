#pragma once
// Moorfield::Core::ComponentExtensions::CopyTo: puts a copy of a component's
// settings on another node (the tutorial overlay copies a lifted element's
// layout settings onto its placeholder).
//
// C++ has no reflection, so a component that can be copied says how: it has a
// member `void CopyFieldsFrom(const T& source)` that copies every field of its
// own (public and private) and every settable property, and leaves alone what
// belongs to the node (its name, its place in the scene). A component without
// one does not compile here.
//
// Threading: main thread only.

#include "engine/Node.h"

namespace Moorfield::Core {

template <class T>
concept FieldCopyable = requires(T& destination, const T& source) {
    destination.CopyFieldsFrom(source);
};

class ComponentExtensions {
public:
    // The target's T, now holding the source's settings: a new T when alwaysAdd
    // is set or the target has none, else the target's existing T. None when the
    // source or the target is missing.
    template <FieldCopyable T>
    static T* CopyTo(const T* source, Engine::Node* target, bool alwaysAdd) {
        if (!source || !target)
            return nullptr;
        T* destination = alwaysAdd ? nullptr : target->GetComponent<T>();
        if (!destination)
            destination = target->AddComponent<T>();
        if (destination != source)
            destination->CopyFieldsFrom(*source);
        return destination;
    }
};

}  // namespace Moorfield::Core
