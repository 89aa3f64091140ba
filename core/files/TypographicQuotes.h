#pragma once
// The typographic quotes that editors and keyboards put into texts, turned into
// their plain forms: the right single quotation mark (U+2019) into an
// apostrophe, the left and right double quotation marks (U+201C, U+201D) into a
// plain double quote. Nothing else changes; the left single quotation mark
// (U+2018) stays.
//
// Stored JSON is parsed first and only its string values are cleaned: a plain
// double quote put into the raw text would end a string early, so one player
// name holding a typographic quote would spoil the whole file.
//
// Threading: any thread.

#include <string>
#include <string_view>

#include "engine/Json.h"

namespace Moorfield::Core::TypographicQuotes {

std::string ToPlain(std::string_view text);
// Every string value of the document, at any depth (member names stay as they are).
void ToPlainInStrings(Engine::Json& document);

}  // namespace Moorfield::Core::TypographicQuotes
