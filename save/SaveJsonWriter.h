#pragma once
// Renders a save tree (JSONParser::RootSerialize) as compact JSON text with the
// save's number rendering: integers in decimal; reals with the runtime's
// round-trip text ("R": 15 digits when they read back exactly, else 17; an
// exponent as "E+20"), with ".0" added when the text has neither "." nor "E",
// so 5.0 stays a real. Everything else as the engine's JSON writer writes it
// (invalid UTF-8 in strings becomes U+FFFD). The graph writer
// (JSONParser::RootSerializeToText) renders through the same two helpers, so
// both give the same bytes.
//
// Threading: any thread.

#include <string>
#include <string_view>

#include "engine/Json.h"

namespace Moorfield::GenericStore {

// Throws Engine::JsonException for a tree nested deeper than Engine::kMaxJsonDepth.
std::string WriteSaveJson(const Engine::Json& tree);

// A JSON string literal, escaped as the engine's JSON writer escapes it.
void AppendSaveJsonString(std::string& out, std::string_view text);
// A finite real in the save's rendering; a value that is not finite as null.
void AppendSaveJsonReal(std::string& out, double value);

}  // namespace Moorfield::GenericStore
