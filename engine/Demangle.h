#pragma once
// Readable type names for logs ("std::runtime_error", "Game::FooException").

#include <string>
#include <typeinfo>

namespace Engine {

std::string DemangledName(const std::type_info& type);

}  // namespace Engine
