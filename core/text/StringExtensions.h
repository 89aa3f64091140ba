#pragma once
// Small text operations. Texts are UTF-8; lengths and positions count UTF-16
// code units, as the game's text rules do (an emoji counts 2). Reverse swaps
// code units, so a surrogate pair is split; a lone half comes out as U+FFFD.
//
// Threading: any thread.

#include <cstdint>
#include <string>

namespace Moorfield::Core {

class StringExtensions {
public:
    // The first maxLength code units; trailing white space removed when trim.
    static std::string Truncate(const std::string& value, int32_t maxLength, bool trim = true);
    // At most maxLength code units, the cut ones replaced by "..."; throws
    // Engine::ArgumentOutOfRangeException for maxLength below 3 when it cuts.
    static std::string TruncateWithEllipsis(const std::string& value, int32_t maxLength, bool trim = true);
    // The last maxLength code units; leading white space removed when trim.
    static std::string TruncateStart(const std::string& value, int32_t maxLength, bool trim = true);
    // "..." and the last maxLength - 3 code units.
    static std::string TruncateStartWithEllipsis(const std::string& value, int32_t maxLength,
                                                 bool trim = true);
    static std::string Reverse(const std::string& value);
    // Lower case, then the first letter of each word upper case (en-US rules;
    // an apostrophe does not end a word).
    static std::string ToTitleCase(const std::string& value);
    // The platform's directory separator replaced by "/".
    static std::string ForwardSlashedPath(const std::string& path);
};

}  // namespace Moorfield::Core
