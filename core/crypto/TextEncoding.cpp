/*
 * Decodes bytes to code points one at a time and writes each back through AppendUtf8 or as ASCII.
 * Malformed input is never an error: the decoders put U+FFFD in its place and go on.
 * DecodeWithByteOrderMark only chooses a decoder; UTF-8 and unmarked bytes are copied without
 * validation, so a caller that needs valid UTF-8 must also run SanitizeUtf8.
 */
#include "core/crypto/TextEncoding.h"

#include <cstdint>
#include <functional>

namespace Moorfield::Core {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one UTF-8 sequence at `i`; returns the code point (U+FFFD when the
// sequence is ill-formed) and advances `i` past the bytes consumed.
char32_t NextCodePoint(std::string_view s, size_t& i) {
    const uint8_t lead = uint8_t(s[i]);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    int length = 0;
    char32_t cp = 0;
    // The smallest code point that needs this length. It exposes overlong forms: C0 80 decodes to
    // 0, below 0x80, and is rejected.
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07, minimum = 0x10000;
    } else {
        // A stray continuation byte or an impossible lead takes one byte, so the callers' loops
        // always advance.
        ++i;
        return kReplacement;
    }
    size_t j = i + 1;
    for (int k = 1; k < length; ++k, ++j) {
        if (j >= s.size() || (uint8_t(s[j]) & 0xC0) != 0x80) {
            // Stops at the offending byte without consuming it, as it may start a character of its
            // own: E2 82 41 gives U+FFFD and then "A".
            i = j;
            return kReplacement;
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = cp << 6 | (uint8_t(s[j]) & 0x3F);
    }
    i = j;
    // The whole sequence is already consumed, so a surrogate such as ED A0 80 gives one U+FFFD,
    // not three.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return kReplacement;
    return cp;
}

std::string DecodeUtf16(std::string_view bytes, bool bigEndian) {
    std::string out;
    const auto unit = [&](size_t i) -> char16_t {
        const uint8_t a = uint8_t(bytes[i]), b = uint8_t(bytes[i + 1]);
        return bigEndian ? char16_t(a << 8 | b) : char16_t(b << 8 | a);
    };
    size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        const char16_t u = unit(i);
        // The i + 3 bound makes sure both bytes of a second unit exist. D83D DE00 gives 0x10000 +
        // (0x3D << 10) + 0x200 = 0x1F600.
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
            const char16_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                TextEncoding::AppendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (low - 0xDC00));
                // Together with the loop's own step this passes all four bytes of the pair.
                i += 2;
                continue;
            }
        }
        // A surrogate without its partner is replaced alone; the unit after it is then read in its
        // own right.
        TextEncoding::AppendUtf8(out, u >= 0xD800 && u <= 0xDFFF ? kReplacement : u);
    }
    if (i < bytes.size())
        TextEncoding::AppendUtf8(out, kReplacement);
    return out;
}

std::string DecodeUtf32(std::string_view bytes, bool bigEndian) {
    std::string out;
    size_t i = 0;
    for (; i + 3 < bytes.size(); i += 4) {
        char32_t cp = 0;
        for (int k = 0; k < 4; ++k) {
            // Takes the most significant byte first in either order, so 41 00 00 00 in little
            // endian gives 0x41.
            const uint8_t b = uint8_t(bytes[i + (bigEndian ? k : 3 - k)]);
            cp = cp << 8 | b;
        }
        TextEncoding::AppendUtf8(out, cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF) ? kReplacement : cp);
    }
    // One to three leftover bytes give a single U+FFFD.
    if (i < bytes.size())
        TextEncoding::AppendUtf8(out, kReplacement);
    return out;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

}  // namespace

// Does not check its argument: callers must pass no surrogate and nothing above 0x10FFFF, as the
// decoders here ensure. 0x20AC takes the three-byte branch and gives E2 82 AC.
void TextEncoding::AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | cp >> 6);
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | cp >> 12);
        out += char(0x80 | (cp >> 6 & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | cp >> 18);
        out += char(0x80 | (cp >> 12 & 0x3F));
        out += char(0x80 | (cp >> 6 & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

std::string TextEncoding::SanitizeUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();)
        AppendUtf8(out, NextCodePoint(bytes, i));
    return out;
}

// An ill-formed sequence arrives as U+FFFD and so gives one "?".
std::string TextEncoding::ToAscii(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const char32_t cp = NextCodePoint(utf8, i);
        if (cp < 0x80)
            out += char(cp);
        else
            out += cp >= 0x10000 ? "??" : "?";
    }
    return out;
}

std::string TextEncoding::DecodeWithByteOrderMark(std::string_view bytes) {
    // UTF-32 LE must be tested before UTF-16 LE: its mark begins with the latter's.
    if (StartsWith(bytes, std::string_view("\xFF\xFE\x00\x00", 4)))
        return DecodeUtf32(bytes.substr(4), false);
    // The explicit length matters: built from the bare literal, the view would end at the first
    // zero byte, and an empty prefix matches every file.
    if (StartsWith(bytes, std::string_view("\x00\x00\xFE\xFF", 4)))
        return DecodeUtf32(bytes.substr(4), true);
    if (StartsWith(bytes, "\xEF\xBB\xBF"))
        return std::string(bytes.substr(3));
    if (StartsWith(bytes, "\xFF\xFE"))
        return DecodeUtf16(bytes.substr(2), false);
    if (StartsWith(bytes, "\xFE\xFF"))
        return DecodeUtf16(bytes.substr(2), true);
    return std::string(bytes);
}

}  // namespace Moorfield::Core
