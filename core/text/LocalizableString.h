#pragma once
// The value type of every player-facing text in design data. The stored text
// carries two escapes that design tools can't write directly: a backslash and
// "n" for a line break, and |N| for the format slot {N}. GetLocalized expands
// them; FormatLocalized then fills the slots with the .NET composite format.
//
// A missing text and a missing LocalizableString are different from the empty
// text only where said: GetLocalized gives "" for both, the conversion to an
// optional string keeps "absent".
//
// Threading: main thread (design data is read there); the object is not
// synchronised.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Format.h"
#include "engine/Json.h"

namespace Moorfield::Services::Localization {

class LocalizableString {
public:
    static inline const std::string DEFAULT_VALUE_IF_LOCALIZATION_IS_MISSING = "";
    // The slot escape: a bar, decimal digits, a bar.
    static constexpr std::string_view INSERTS_RE = "\\|(\\d+)\\|";

    LocalizableString() = default;
    explicit LocalizableString(std::optional<std::string> text,
                               std::optional<std::string> guid = std::nullopt)
        : _guid(std::move(guid)), _text(std::move(text)) {}

    const std::optional<std::string>& guid() const { return _guid; }
    const std::optional<std::string>& text() const { return _text; }

    // The display text: escapes expanded; "" when there is no text.
    std::string GetLocalized() const;
    std::string ToString() const { return GetLocalized(); }

    // The display text used as a composite format string. An empty or missing
    // text gives "" without looking at the arguments; a malformed text or a slot
    // past the arguments throws Engine::FormatException.
    std::string FormatLocalized(const std::vector<Engine::FormatArg>& args) const;
    template <class... A>
    std::string FormatLocalized(const A&... args) const {
        return FormatLocalized(std::vector<Engine::FormatArg>{Engine::FormatArg(args)...});
    }
    // The same for a string that may itself be absent.
    static std::string FormatLocalized(const LocalizableString* value,
                                       const std::vector<Engine::FormatArg>& args);

    // The text conversion: GetLocalized, or absent for an absent value.
    static std::optional<std::string> ToOptionalString(const LocalizableString* value);

    void Reset();

    // Both escapes expanded; absent stays absent.
    static std::optional<std::string> TransformSpecialCharacters(const std::optional<std::string>& text);

    // Stored form {"_guid", "_text"}; a missing or null member is absent.
    Engine::Json ToJson() const;
    static LocalizableString FromJson(const Engine::Json& json);

private:
    std::optional<std::string> _guid;
    std::optional<std::string> _text;
};

}  // namespace Moorfield::Services::Localization
