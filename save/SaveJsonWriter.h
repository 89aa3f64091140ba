#pragma once
// Renders a save tree (JSONParser::RootSerialize) as compact JSON text with the
// save's number rendering: integers in decimal; reals with the runtime's
// round-trip text ("R": 15 digits when they read back exactly, else 17; an
// exponent as "E+20"), with ".0" added when the text has neither "." nor "E",
// so 5.0 stays a real. Everything else as the engine's JSON writer writes it
// (invalid UTF-8 in strings becomes U+FFFD).
//
// Threading: any thread.

#include <string>

#include "engine/Json.h"

namespace Moorfield::GenericStore {

std::string WriteSaveJson(const Engine::Json& tree);

}  // namespace Moorfield::GenericStore
