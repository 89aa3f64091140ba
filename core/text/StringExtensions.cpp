/*
 * Cuts, reverses and re-cases UTF-8 texts, and turns a path's separators into slashes. The cutting
 * and reversing calls decode the bytes to code points, re-encode them as UTF-16, work on those
 * units and convert back. Title casing stays on code points, because case mapping needs whole
 * characters. The start-side cuts reuse the end-side ones by reversing before and after. The one
 * shared object is a case mapper, built on first use and only read afterwards. Malformed bytes
 * that get decoded become U+FFFD instead of raising an error.
 */
#include "core/text/StringExtensions.h"

#include <locale.h>
#include <wctype.h>
#include <clocale>
#include <cwctype>
#include <filesystem>

#include "engine/DateTimeErrors.h"

namespace Moorfield::Core {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// A byte that cannot begin or complete a sequence yields one U+FFFD, and decoding resumes at the
// very next byte. The bytes E2 82 41 thus give U+FFFD, U+FFFD and "A".
std::u32string DecodeUtf8(const std::string& text) {
    std::u32string out;
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        // The top bits of the lead byte tell how many continuation bytes follow; -1 marks a byte
        // that cannot lead, such as 0x82 or 0xFF.
        int extra = lead < 0x80           ? 0
                    : (lead >> 5) == 0x6  ? 1
                    : (lead >> 4) == 0xE  ? 2
                    : (lead >> 3) == 0x1E ? 3
                                          : -1;
        char32_t cp = extra == 0   ? lead
                      : extra == 1 ? (lead & 0x1F)
                      : extra == 2 ? (lead & 0x0F)
                                   : (lead & 0x07);
        // The whole sequence must fit before its continuation bytes are read, or a text ending in
        // a lead byte would be indexed past its end.
        bool valid = extra >= 0 && i + size_t(extra) < text.size();
        for (int k = 1; valid && k <= extra; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + size_t(k)]);
            if ((next & 0xC0) != 0x80)
                valid = false;
            else
                cp = (cp << 6) | (next & 0x3F);
        }
        if (valid) {
            const char32_t minimum = extra == 1 ? 0x80 : extra == 2 ? 0x800 : extra == 3 ? 0x10000 : 0;
            // Refuses overlong forms, surrogates and values above U+10FFFF. C0 80 decodes to 0,
            // which is below the two-byte minimum of 0x80, so it does not pass as a NUL.
            if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
                valid = false;
        }
        if (!valid) {
            out += kReplacement;
            ++i;
            continue;
        }
        out += cp;
        i += size_t(extra) + 1;
    }
    return out;
}

// Picks the shortest form and does not check the range, so cp must be at most 0x10FFFF. U+20AC
// takes the three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

std::u16string ToUtf16(const std::string& text) {
    std::u16string out;
    for (const char32_t cp : DecodeUtf8(text)) {
        if (cp >= 0x10000) {
            // For U+1F600 the offset is 0xF600: its high bits 0x3D give D83D and its low ten bits
            // 0x200 give DE00.
            out += char16_t(0xD800 + ((cp - 0x10000) >> 10));
            out += char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += char16_t(cp);
        }
    }
    return out;
}

std::string FromUtf16(const std::u16string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        // Two halves are joined only when a high one is directly followed by a low one; a half
        // left alone by a cut or a reversal falls to the next branch.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00));
            // Skips the low half, which would otherwise be written a second time as U+FFFD.
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

bool IsWhiteSpace(char16_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

void TrimEnd(std::u16string& text) {
    while (!text.empty() && IsWhiteSpace(text.back()))
        text.pop_back();
}

std::u16string Reversed(std::u16string text) {
    return std::u16string(text.rbegin(), text.rend());
}

std::u16string TruncateUnits(const std::u16string& value, int32_t maxLength, bool trim) {
    if (value.empty())
        return value;
    // A negative maxLength counts as 0 and gives an empty text; without the clamp the cast would
    // turn -1 into a huge length.
    std::u16string out = value.size() > size_t(std::max(maxLength, 0))
                             ? value.substr(0, size_t(std::max(maxLength, 0)))
                             : value;
    if (trim)
        TrimEnd(out);
    return out;
}

// The dots are paid for out of maxLength: "Hello world" at 8 keeps five units and gives
// "Hello...". Trimming comes before the dots, so the result can be shorter than maxLength: "Hi
// there" at 6 gives "Hi...".
std::u16string TruncateUnitsWithEllipsis(const std::u16string& value, int32_t maxLength, bool trim) {
    if (value.empty())
        return value;
    // Tested before the minimum of 3, so a two-unit text with maxLength 2 is returned whole and
    // does not throw.
    if (maxLength >= 0 && size_t(maxLength) >= value.size()) {
        std::u16string out = value;
        if (trim)
            TrimEnd(out);
        return out;
    }
    if (maxLength < 3)
        throw Engine::ArgumentOutOfRangeException(
            "maxLength must be at least 3 to make room for the ellipsis.");
    std::u16string out = value.substr(0, size_t(maxLength - 3));
    if (trim)
        TrimEnd(out);
    return out + u"...";
}

// Case mapping with the C library's Unicode tables; plain ASCII rules when the
// UTF-8 locale is not installed.
class CaseMapper {
public:
    // newlocale returns 0 when the locale is missing, which is why each user of locale_ tests it
    // first.
    CaseMapper() : locale_(newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0))) {}
    ~CaseMapper() {
        if (locale_)
            freelocale(locale_);
    }
    char32_t Lower(char32_t c) const {
        if (locale_)
            return char32_t(towlower_l(wint_t(c), locale_));
        // The ASCII test also keeps the argument within the range std::tolower accepts; other
        // characters come back unchanged.
        return c < 0x80 ? char32_t(std::tolower(int(c))) : c;
    }
    char32_t Upper(char32_t c) const {
        if (locale_)
            return char32_t(towupper_l(wint_t(c), locale_));
        return c < 0x80 ? char32_t(std::toupper(int(c))) : c;
    }
    bool IsLetter(char32_t c) const {
        if (locale_)
            return iswalpha_l(wint_t(c), locale_) != 0;
        return c < 0x80 && std::isalpha(int(c));
    }
    bool IsDigit(char32_t c) const { return c >= '0' && c <= '9'; }

private:
    locale_t locale_;
};

const CaseMapper& Mapper() {
    // Initialised once, even when several threads make the first call together.
    static const CaseMapper mapper;
    return mapper;
}

}  // namespace

std::string StringExtensions::Truncate(const std::string& value, int32_t maxLength, bool trim) {
    if (value.empty())
        return value;
    // The round trip runs even for a text that fits, so its malformed bytes still come back as
    // U+FFFD.
    return FromUtf16(TruncateUnits(ToUtf16(value), maxLength, trim));
}

std::string StringExtensions::TruncateWithEllipsis(const std::string& value, int32_t maxLength, bool trim) {
    if (value.empty())
        return value;
    return FromUtf16(TruncateUnitsWithEllipsis(ToUtf16(value), maxLength, trim));
}

std::string StringExtensions::TruncateStart(const std::string& value, int32_t maxLength, bool trim) {
    if (value.empty())
        return value;
    // Reversing brings the wanted end to the front, so the cut and the trim act on the original's
    // start; the second reversal restores the order, uncut surrogate pairs included. "Hello world"
    // at 5 passes through "dlrow" and gives "world".
    return FromUtf16(Reversed(TruncateUnits(Reversed(ToUtf16(value)), maxLength, trim)));
}

std::string StringExtensions::TruncateStartWithEllipsis(const std::string& value, int32_t maxLength,
                                                        bool trim) {
    if (value.empty())
        return value;
    // The dots read the same both ways, so those appended to the reversed text end up in front:
    // "Hello world" at 8 gives "...world".
    return FromUtf16(Reversed(TruncateUnitsWithEllipsis(Reversed(ToUtf16(value)), maxLength, trim)));
}

std::string StringExtensions::Reverse(const std::string& value) {
    return FromUtf16(Reversed(ToUtf16(value)));
}

std::string StringExtensions::ToTitleCase(const std::string& value) {
    const CaseMapper& mapper = Mapper();
    std::string out;
    bool inWord = false;
    for (const char32_t original : DecodeUtf8(value)) {
        char32_t c = mapper.Lower(original);
        if (mapper.IsLetter(c)) {
            if (!inWord)
                c = mapper.Upper(c);
            inWord = true;
        } else {
            // A digit starts or continues a word, so "3RD" gives "3rd". An apostrophe continues a
            // word but does not start one, so "DON'T" gives "Don't" and "'tis" gives "'Tis".
            inWord = mapper.IsDigit(c) || ((c == U'\'' || c == U'\u2019') && inWord);
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::string StringExtensions::ForwardSlashedPath(const std::string& path) {
    constexpr char separator = char(std::filesystem::path::preferred_separator);
    // Decided at compile time; where the separator is already "/", a backslash in the path is left
    // as it is.
    if constexpr (separator == '/') {
        return path;
    } else {
        std::string out = path;
        for (char& c : out)
            if (c == separator)
                c = '/';
        return out;
    }
}

}  // namespace Moorfield::Core
