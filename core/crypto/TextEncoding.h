#pragma once
// Conversions between the UTF-8 the game keeps in std::string and the other
// encodings its files and signatures meet.
//
// Threading: any thread.

#include <string>
#include <string_view>

namespace Moorfield::Core {

class TextEncoding {
public:
    // The bytes read as UTF-8: every ill-formed sequence becomes U+FFFD, so the
    // result is always valid UTF-8.
    static std::string SanitizeUtf8(std::string_view bytes);
    // The text's ASCII bytes: every character outside ASCII becomes "?" (one per
    // UTF-16 code unit, so a character outside the Basic Multilingual Plane gives "??").
    static std::string ToAscii(std::string_view utf8);
    // A file's text as UTF-8: a byte-order mark of UTF-8, UTF-16 (LE, BE) or
    // UTF-32 (LE, BE) picks the encoding and is dropped; without one the bytes
    // are UTF-8.
    static std::string DecodeWithByteOrderMark(std::string_view bytes);
    static void AppendUtf8(std::string& out, char32_t codePoint);
};

}  // namespace Moorfield::Core
