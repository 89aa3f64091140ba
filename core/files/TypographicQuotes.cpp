/*
 * Replaces three-byte UTF-8 quotation marks with one-byte ASCII ones, in a whole text or in the
 * string values of parsed JSON. Both routes share PlainFor, whose zero result means "no mark
 * here".
 */
#include "core/files/TypographicQuotes.h"

#include <vector>

namespace Moorfield::Core::TypographicQuotes {

namespace {

// The three marks are E2 80 99, E2 80 9C and E2 80 9D in UTF-8.
char PlainFor(std::string_view text, size_t at) {
    // The length test comes first, so a text ending in a cut-off sequence is never read past its
    // end.
    if (at + 2 >= text.size() || text[at] != '\xE2' || text[at + 1] != '\x80')
        return 0;
    switch (text[at + 2]) {
        case '\x99':
            return '\'';
        case '\x9C':
        case '\x9D':
            return '"';
        default:
            return 0;
    }
}

bool HasAny(std::string_view text) {
    for (size_t at = text.find('\xE2'); at != std::string_view::npos; at = text.find('\xE2', at + 1))
        if (PlainFor(text, at))
            return true;
    return false;
}

}  // namespace

std::string ToPlain(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        if (const char plain = PlainFor(text, at)) {
            out += plain;
            // A mark is three bytes long, so a text of 5 bytes with one mark becomes 3 bytes.
            at += 3;
        } else {
            out += text[at++];
        }
    }
    return out;
}

void ToPlainInStrings(Engine::Json& document) {
    // An explicit stack replaces recursion, so deep nesting cannot exhaust the call stack. The
    // stored pointers stay valid because only string contents change, never a container.
    std::vector<Engine::Json*> pending{&document};
    while (!pending.empty()) {
        Engine::Json& value = *pending.back();
        pending.pop_back();
        if (value.is_string()) {
            auto& text = value.get_ref<Engine::Json::string_t&>();
            if (HasAny(text))
                text = ToPlain(text);
        } else if (value.is_structured()) {
            for (Engine::Json& child : value)
                pending.push_back(&child);
        }
    }
}

}  // namespace Moorfield::Core::TypographicQuotes
