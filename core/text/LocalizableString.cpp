/*
 * Expands the escapes in a stored text and uses the result as display text or as a format string.
 * Line breaks are expanded first, then slots, and FormatLocalized passes the outcome to the
 * composite formatter. The stored text itself stays as it was, so ToJson writes the escapes back
 * unexpanded.
 */
#include "core/text/LocalizableString.h"

namespace Moorfield::Services::Localization {

namespace {

// Compares plain characters, so neither the locale nor a negative char affects it, as they could
// with std::isdigit.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string ReplaceLineBreaks(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // The length check keeps a lone backslash at the end of the text as it is.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// |digits| becomes {digits}, left to right, matches not overlapping.
std::string ReplaceInserts(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '|') {
            size_t j = i + 1;
            while (j < text.size() && IsDigit(text[j]))
                ++j;
            // Needs at least one digit and a closing bar. Otherwise only the opening bar is copied
            // and the scan goes on right behind it, so "|x|3|" becomes "|x{3}".
            if (j > i + 1 && j < text.size() && text[j] == '|') {
                out += '{';
                out.append(text, i + 1, j - i - 1);
                out += '}';
                // The closing bar is used up and cannot open another slot: "|1|2|" becomes
                // "{1}2|".
                i = j + 1;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

}  // namespace

std::optional<std::string> LocalizableString::TransformSpecialCharacters(
    const std::optional<std::string>& text) {
    if (!text)
        return std::nullopt;
    return ReplaceInserts(ReplaceLineBreaks(*text));
}

std::string LocalizableString::GetLocalized() const {
    const auto transformed = TransformSpecialCharacters(_text);
    return transformed ? *transformed : DEFAULT_VALUE_IF_LOCALIZATION_IS_MISSING;
}

std::string LocalizableString::FormatLocalized(const std::vector<Engine::FormatArg>& args) const {
    return FormatLocalized(this, args);
}

std::string LocalizableString::FormatLocalized(const LocalizableString* value,
                                               const std::vector<Engine::FormatArg>& args) {
    if (!value)
        return DEFAULT_VALUE_IF_LOCALIZATION_IS_MISSING;
    const std::string localized = value->GetLocalized();
    if (localized.empty())
        return DEFAULT_VALUE_IF_LOCALIZATION_IS_MISSING;
    // Expanding again changes nothing, since the first pass leaves no complete escape behind. A
    // present text always gives a present result, so the dereference holds.
    return Engine::FormatComposite(*TransformSpecialCharacters(localized), args);
}

std::optional<std::string> LocalizableString::ToOptionalString(const LocalizableString* value) {
    if (!value)
        return std::nullopt;
    // Only a null pointer counts as absent; an object without text gives "".
    return value->GetLocalized();
}

void LocalizableString::Reset() {
    _text.reset();
    _guid.reset();
}

Engine::Json LocalizableString::ToJson() const {
    Engine::Json json = Engine::Json::object();
    // Both keys are written even when absent, so a reader can tell an absent text from an empty
    // one.
    json["_guid"] = _guid ? Engine::Json(*_guid) : Engine::Json();
    json["_text"] = _text ? Engine::Json(*_text) : Engine::Json();
    return json;
}

LocalizableString LocalizableString::FromJson(const Engine::Json& json) {
    // The constructor takes the text first, the reverse of the stored order; both have the same
    // type, so the compiler would not notice a swap.
    return LocalizableString(Engine::JsonString(json, "_text"), Engine::JsonString(json, "_guid"));
}

}  // namespace Moorfield::Services::Localization
