/*
 * Looks a type up in the registry and falls back to its demangled C++ name.
 */
#include "engine/StringCopyWarnings.h"  // first: GCC 12 reports std::string's own copies here

#include "core/types/FullTypeName.h"

#include <typeindex>

#include "core/types/TypeRegistry.h"
#include "engine/Demangle.h"

namespace Moorfield::Core {

std::string FullTypeName(const std::type_info& type) {
    if (const Type* registered = TypeRegistry::Find(std::type_index(type)))
        return registered->FullName();
    std::string name = Engine::DemangledName(type);
    // The separator shrinks to one character, so the search resumes right after the new dot.
    for (size_t at = name.find("::"); at != std::string::npos; at = name.find("::", at + 1))
        name.replace(at, 2, ".");
    return name;
}

}  // namespace Moorfield::Core
