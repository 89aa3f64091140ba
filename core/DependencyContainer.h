#pragma once
// Moorfield::Core::DependencyContainer: maps a type (usually an interface) to
// the one object that implements it for a scene, so that components ask the
// container for their collaborators instead of searching for them. A scene
// component implementing IContext builds it.
//
// The container holds plain pointers and owns nothing: the bound objects are
// scene components or objects the context keeps alive. A null pointer may be
// bound and resolves to null.
//
// Threading: main thread only.

#include <any>
#include <typeindex>
#include <unordered_map>

#include "core/SystemExceptions.h"
#include "engine/Demangle.h"

namespace Moorfield::Core {

class DependencyContainer {
public:
    DependencyContainer() = default;

    // Binds `implementation` under T. A second binding for T throws
    // ArgumentException and leaves the first in place.
    template <class T>
    void Bind(T* implementation) {
        const auto [it, added] = _dependencies.try_emplace(std::type_index(typeid(T)), implementation);
        if (!added)
            throw ArgumentException("An item with the same key has already been added. Key: " +
                                    TypeName<T>());
    }

    // The object bound under T; throws KeyNotFoundException when T was never bound.
    template <class T>
    T* Resolve() const {
        const auto it = _dependencies.find(std::type_index(typeid(T)));
        if (it == _dependencies.end())
            throw KeyNotFoundException("The given key '" + TypeName<T>() +
                                       "' was not present in the dictionary.");
        return std::any_cast<T*>(it->second);
    }

private:
    template <class T>
    static std::string TypeName() {
        return Engine::DemangledName(typeid(T));
    }

    std::unordered_map<std::type_index, std::any> _dependencies;
};

}  // namespace Moorfield::Core
