#pragma once
// The name a log line gives a C++ type: the registered full name when the type
// is in the type registry, else its C++ name with "." between the namespace
// parts ("Engine.Image", "Moorfield.Core.EngineTween").
//
// Threading: any thread once type registration is over.

#include <string>
#include <typeinfo>

namespace Moorfield::Core {

std::string FullTypeName(const std::type_info& type);

template <class T>
std::string FullTypeName() {
    return FullTypeName(typeid(T));
}

}  // namespace Moorfield::Core
