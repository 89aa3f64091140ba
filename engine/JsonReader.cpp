/*
 * Reads JSON text in one forward pass, building no document: the caller asks for a value or steps
 * through a container, and one cursor, at_, moves past what was read. Peek tells the kind of the
 * next value without consuming it; the matching Read, Enter or Skip call then takes it. After
 * EnterObject or EnterArray, NextMember or NextElement is called before each value until it
 * returns false, which also leaves the container. Nesting is tracked by depth_ with two flags per
 * level. Text that breaks the grammar ends in Fail, which throws, and Finish checks that nothing
 * but space is left.
 */
#include "engine/JsonReader.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace Engine {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

}  // namespace

// Keeps only pointers into the text, so the text must outlive the reader and the views it hands
// out.
JsonReader::JsonReader(std::string_view text) : at_(text.data()), end_(text.data() + text.size()) {}

// Throws a bare GiveUp with no message or position. The cursor stays where it was at that moment,
// which can be in the middle of a value, for example just past an opening quote.
void JsonReader::Fail() {
    throw GiveUp{};
}

void JsonReader::SkipSpace() {
    while (at_ != end_ && (*at_ == ' ' || *at_ == '\n' || *at_ == '\r' || *at_ == '\t'))
        ++at_;
}

std::string_view JsonReader::KindName(Kind kind) {
    switch (kind) {
        case Kind::Object:
            return "object";
        case Kind::Array:
            return "array";
        case Kind::String:
            return "string";
        case Kind::Bool:
            return "boolean";
        case Kind::Natural:
            return "natural";
        case Kind::Real:
            return "real";
        case Kind::Null:
            break;
    }
    return "null";
}

// Judges by the first character alone, except for numbers: 't' gives Bool even if the word turns
// out not to be "true", and ReadBool is what refuses it. Leading space is consumed, the value is
// not.
JsonReader::Kind JsonReader::Peek() {
    SkipSpace();
    if (at_ == end_)
        Fail();
    switch (*at_) {
        case '{':
            return Kind::Object;
        case '[':
            return Kind::Array;
        case '"':
            return Kind::String;
        case 't':
        case 'f':
            return Kind::Bool;
        case 'n':
            return Kind::Null;
        default:
            if (*at_ != '-' && !IsDigit(*at_))
                Fail();
            // A whole number and a real can start alike, so the number must be scanned to its end
            // to know its kind. The result is kept under its start position, so a second Peek or
            // the following ReadNumber does not scan it again.
            if (numberAt_ != at_)
                Lex();
            // Natural covers both whole types, Unsigned and Integer; number_.type tells them
            // apart.
            return number_.type == Number::Type::Real ? Kind::Real : Kind::Natural;
    }
}

void JsonReader::ReadNull() {
    SkipSpace();
    // The length is tested first so that memcmp never reads past the end of the text. What follows
    // the word is left to the next call: in "nullx" the 'x' fails there.
    if (end_ - at_ < 4 || std::memcmp(at_, "null", 4) != 0)
        Fail();
    at_ += 4;
}

bool JsonReader::ReadBool() {
    SkipSpace();
    if (end_ - at_ >= 4 && std::memcmp(at_, "true", 4) == 0) {
        at_ += 4;
        return true;
    }
    if (end_ - at_ >= 5 && std::memcmp(at_, "false", 5) == 0) {
        at_ += 5;
        return false;
    }
    Fail();
}

// The grammar is JSON's; the kinds follow the document: a whole number is read
// as an integer while it fits one, and as a real once it does not.
void JsonReader::Lex() {
    const char* p = at_;
    const bool negative = p != end_ && *p == '-';
    if (negative)
        ++p;
    if (p == end_)
        Fail();
    const char* const digits = p;
    // The whole part's value is summed as it is scanned; past 19 digits it may
    // have wrapped, and is worked out again below.
    uint64_t value = 0;
    // A leading zero stands alone. In "01" the number ends after the 0, and the 1 is then refused
    // by whichever call expects a comma, a closing bracket or the end.
    if (*p == '0')
        ++p;
    else if (IsDigit(*p))
        while (p != end_ && IsDigit(*p))
            value = value * 10 + static_cast<uint64_t>(*p++ - '0');
    else
        Fail();
    const char* const digitsEnd = p;
    bool real = false;
    if (p != end_ && *p == '.') {
        ++p;
        if (p == end_ || !IsDigit(*p))
            Fail();
        while (p != end_ && IsDigit(*p))
            ++p;
        real = true;
    }
    if (p != end_ && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p != end_ && (*p == '+' || *p == '-'))
            ++p;
        if (p == end_ || !IsDigit(*p))
            Fail();
        while (p != end_ && IsDigit(*p))
            ++p;
        real = true;
    }
    // Remembers where the number starts and ends without moving at_; ReadNumber does that. The
    // position serves as the key of the cached number_.
    numberAt_ = at_;
    numberEnd_ = p;
    number_ = Number{};
    if (!real) {
        bool fits = digitsEnd - digits <= 19;  // below 10^19: no wrap
        // Twenty digits may or may not fit 64 bits, so the sum is redone with overflow checks.
        // 18446744073709551615 fits; 18446744073709551616 overflows on the last digit and falls
        // through to the real branch. Longer whole parts go there directly.
        if (!fits && digitsEnd - digits == 20) {
            value = 0;
            fits = true;
            for (const char* q = digits; fits && q != digitsEnd; ++q)
                fits = !__builtin_mul_overflow(value, uint64_t{10}, &value) &&
                       !__builtin_add_overflow(value, static_cast<uint64_t>(*q - '0'), &value);
        }
        constexpr uint64_t kMostNegative = uint64_t{1} << 63;
        if (fits && !negative) {
            number_.type = Number::Type::Unsigned;
            number_.unsignedValue = value;
            return;
        }
        // A negative fits down to -2^63. That value is set apart because its magnitude,
        // 9223372036854775808, has no positive int64_t to negate. -9223372036854775809 becomes a
        // real.
        if (fits && value <= kMostNegative) {
            number_.type = Number::Type::Integer;
            number_.integerValue =
                value == kMostNegative ? std::numeric_limits<int64_t>::min() : -static_cast<int64_t>(value);
            return;
        }
    }
    double asReal = 0;
    const auto [end, error] = std::from_chars(at_, p, asReal);
    // A number outside the range of a double, such as 1e999, is refused rather than read as
    // infinity. The cached position is cleared first, so number_ is not taken for a finished
    // result.
    if (error != std::errc() || end != p || !std::isfinite(asReal)) {
        numberAt_ = nullptr;
        Fail();
    }
    number_.type = Number::Type::Real;
    number_.realValue = asReal;
}

JsonReader::Number JsonReader::ReadNumber() {
    SkipSpace();
    // Scans only when Peek has not already done so at this position.
    if (numberAt_ != at_) {
        if (at_ == end_ || (*at_ != '-' && !IsDigit(*at_)))
            Fail();
        Lex();
    }
    // Consumes the number and drops the cache, which holds one number at a time.
    at_ = numberEnd_;
    numberAt_ = nullptr;
    return number_;
}

// The returned view points into the text, or into buffer_ if the string had an escape. In the
// second case the next string with an escape overwrites it, even one that is merely skipped, so
// copy it before reading on.
std::string_view JsonReader::ReadString() {
    SkipSpace();
    if (at_ == end_ || *at_ != '"')
        Fail();
    ++at_;
    std::string_view out;
    ReadStringBody(out);
    return out;
}

namespace {

// The end of the well-formed UTF-8 sequence that starts at `p` (a byte of
// 0x80 or more), or null: the document refuses overlong forms, surrogates and
// anything past U+10FFFF as well.
const char* Utf8SequenceEnd(const char* p, const char* end) {
    // Whether byte i of the sequence exists before the end and lies in the range lo to hi; a
    // sequence cut off by the end of the text fails here.
    const auto byte = [&](ptrdiff_t i, unsigned lo, unsigned hi) {
        if (end - p <= i)
            return false;
        const auto b = static_cast<unsigned char>(p[i]);
        return b >= lo && b <= hi;
    };
    // The second byte's range depends on the lead. After 0xE0 it starts at 0xA0, as lower ones
    // would encode code points below U+0800; after 0xED it stops at 0x9F, since 0xED 0xA0 begins
    // the surrogates; after 0xF4 it stops at 0x8F, since 0xF4 0x90 is U+110000.
    const auto lead = static_cast<unsigned char>(*p);
    if (lead >= 0xC2 && lead <= 0xDF)
        return byte(1, 0x80, 0xBF) ? p + 2 : nullptr;
    if (lead == 0xE0)
        return byte(1, 0xA0, 0xBF) && byte(2, 0x80, 0xBF) ? p + 3 : nullptr;
    if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF)
        return byte(1, 0x80, 0xBF) && byte(2, 0x80, 0xBF) ? p + 3 : nullptr;
    if (lead == 0xED)
        return byte(1, 0x80, 0x9F) && byte(2, 0x80, 0xBF) ? p + 3 : nullptr;
    if (lead == 0xF0)
        return byte(1, 0x90, 0xBF) && byte(2, 0x80, 0xBF) && byte(3, 0x80, 0xBF) ? p + 4 : nullptr;
    if (lead >= 0xF1 && lead <= 0xF3)
        return byte(1, 0x80, 0xBF) && byte(2, 0x80, 0xBF) && byte(3, 0x80, 0xBF) ? p + 4 : nullptr;
    if (lead == 0xF4)
        return byte(1, 0x80, 0x8F) && byte(2, 0x80, 0xBF) && byte(3, 0x80, 0xBF) ? p + 4 : nullptr;
    return nullptr;
}

// How many of the eight bytes at `p` (0 to 8) come before the first one that
// ends or escapes a string or needs a check of its own: a quote, backslash,
// control character or byte of 0x80 or more. Each test is the "has a zero
// byte" bit trick, which may mark a byte after a marked one but never before
// the first, so the lowest mark is exact (the byte order is little-endian on
// every machine the game runs on).
size_t PlainBytes(const char* p) {
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__);
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    constexpr uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
    const uint64_t quote = w ^ (kOnes * '"');
    const uint64_t backslash = w ^ (kOnes * '\\');
    const uint64_t marks =
        (((quote - kOnes) & ~quote) | ((backslash - kOnes) & ~backslash) | ((w - kOnes * 0x20) & ~w) | w) &
        kHighs;
    // A mark is the top bit of its byte, so dividing by 8 gives the byte's index. With a quote at
    // index 3 the lowest mark is bit 31, and 31 / 8 = 3.
    return marks == 0 ? 8 : size_t(__builtin_ctzll(marks)) / 8;
}

}  // namespace

// Past the opening quote. Strings without escapes, the common case, are views
// into the text; the rest are decoded into the buffer. Plain ASCII is passed
// over eight bytes at a time.
void JsonReader::ReadStringBody(std::string_view& out) {
    const char* const start = at_;
    const char* p = at_;
    for (;;) {
        // Runs only while eight whole bytes remain, so the load stays inside the text. The tail,
        // and the byte that stopped the scan, are examined singly below; after a multi-byte
        // character the fast scan resumes.
        while (end_ - p >= 8) {
            const size_t plain = PlainBytes(p);
            p += plain;
            if (plain < 8)
                break;
        }
        if (p == end_)
            Fail();
        const auto c = static_cast<unsigned char>(*p);
        if (c == '"') {
            out = std::string_view(start, size_t(p - start));
            at_ = p + 1;
            return;
        }
        if (c == '\\')
            break;
        if (c < 0x20)
            Fail();
        if (c < 0x80) {
            ++p;
        } else if (!(p = Utf8SequenceEnd(p, end_))) {
            Fail();
        }
    }
    // Here p stands on the first backslash. What precedes it has been checked and is copied as it
    // is; the loop below decodes the rest of the string.
    buffer_.assign(start, p);
    const auto hex4 = [&]() -> uint32_t {
        if (end_ - p < 4)
            Fail();
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = HexValue(p[i]);
            if (digit < 0)
                Fail();
            value = value * 16 + uint32_t(digit);
        }
        p += 4;
        return value;
    };
    for (;;) {
        if (p == end_)
            Fail();
        const auto c = static_cast<unsigned char>(*p);
        if (c == '"') {
            out = buffer_;
            at_ = p + 1;
            return;
        }
        if (c == '\\') {
            if (++p == end_)
                Fail();
            switch (*p++) {
                case '"':
                    buffer_.push_back('"');
                    break;
                case '\\':
                    buffer_.push_back('\\');
                    break;
                case '/':
                    buffer_.push_back('/');
                    break;
                case 'b':
                    buffer_.push_back('\b');
                    break;
                case 'f':
                    buffer_.push_back('\f');
                    break;
                case 'n':
                    buffer_.push_back('\n');
                    break;
                case 'r':
                    buffer_.push_back('\r');
                    break;
                case 't':
                    buffer_.push_back('\t');
                    break;
                case 'u': {
                    uint32_t code = hex4();
                    if (code >= 0xDC00 && code <= 0xDFFF)
                        Fail();  // a low surrogate with no high one before it
                    if (code >= 0xD800 && code <= 0xDBFF) {
                        if (end_ - p < 2 || p[0] != '\\' || p[1] != 'u')
                            Fail();
                        p += 2;
                        const uint32_t low = hex4();
                        if (low < 0xDC00 || low > 0xDFFF)
                            Fail();
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    }
                    AppendUtf8(buffer_, code);
                    break;
                }
                default:
                    Fail();
            }
            continue;
        }
        if (c < 0x20)
            Fail();
        if (c < 0x80) {
            buffer_.push_back(static_cast<char>(c));
            ++p;
            continue;
        }
        const char* next = Utf8SequenceEnd(p, end_);
        if (next == nullptr)
            Fail();
        buffer_.append(p, next);
        p = next;
    }
}

void JsonReader::EnterObject() {
    SkipSpace();
    // Refusing at kMaxDepth keeps the index into first_ and array_ within kMaxDepth, and bounds
    // the recursion of Skip. Level 0 is outside any container.
    if (at_ == end_ || *at_ != '{' || depth_ == kMaxDepth)
        Fail();
    ++at_;
    first_[++depth_] = true;
    array_[depth_] = false;
}

void JsonReader::EnterArray() {
    SkipSpace();
    if (at_ == end_ || *at_ != '[' || depth_ == kMaxDepth)
        Fail();
    ++at_;
    first_[++depth_] = true;
    array_[depth_] = true;
}

// Moves to the next member and leaves the cursor after its colon, so the value must be read or
// skipped before the next call. The key is a view with the same lifetime as ReadString's: copy an
// escaped key before reading a value that may have escapes too.
bool JsonReader::NextMember(std::string_view& key) {
    SkipSpace();
    if (at_ == end_ || depth_ == 0 || array_[depth_])
        Fail();
    // The closing brace is looked for only before a comma. In {"a":1,} the comma is taken first,
    // and the brace then fails the quote test.
    if (*at_ == '}') {
        ++at_;
        --depth_;
        return false;
    }
    if (!first_[depth_]) {
        if (*at_ != ',')
            Fail();
        ++at_;
        SkipSpace();
    }
    first_[depth_] = false;
    if (at_ == end_ || *at_ != '"')
        Fail();
    ++at_;
    ReadStringBody(key);
    SkipSpace();
    if (at_ == end_ || *at_ != ':')
        Fail();
    ++at_;
    return true;
}

bool JsonReader::NextElement() {
    SkipSpace();
    if (at_ == end_ || depth_ == 0 || !array_[depth_])
        Fail();
    if (*at_ == ']') {
        ++at_;
        --depth_;
        return false;
    }
    // Only the comma is consumed here; whether a value follows is not checked. For [1,] this
    // returns true, and the Peek or Read that follows refuses the bracket.
    if (!first_[depth_]) {
        if (*at_ != ',')
            Fail();
        ++at_;
    }
    first_[depth_] = false;
    return true;
}

// Commas outside strings and nested values, plus one; a string's end is the
// first quote after an even run of backslashes.
size_t JsonReader::CountElements() const {
    const char* p = at_;
    while (p != end_ && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t'))
        ++p;
    if (p == end_ || *p == ']')
        return 0;
    // What the count looks at: quotes, brackets, braces and commas.
    static constexpr auto kCounted = [] {
        std::array<bool, 256> counted{};
        for (const unsigned char c : std::string_view("\"[]{},"))
            counted[c] = true;
        return counted;
    }();
    size_t commas = 0;
    int depth = 0;
    while (p != end_) {
        while (p != end_ && !kCounted[static_cast<unsigned char>(*p)])
            ++p;
        if (p == end_)
            break;
        const char c = *p++;
        if (c == '"') {
            const char* const start = p;
            for (;;) {
                const auto* quote = static_cast<const char*>(std::memchr(p, '"', size_t(end_ - p)));
                if (quote == nullptr)
                    return commas + 1;
                const char* back = quote;
                // Stops at the string's start, so a backslash before the opening quote is not
                // counted.
                while (back > start && back[-1] == '\\')
                    --back;
                p = quote + 1;
                if ((quote - back) % 2 == 0)
                    break;
            }
        } else if (c == '[' || c == '{') {
            ++depth;
        } else if (c == ']' || c == '}') {
            // A closing bracket at depth 0 is the array's own and ends the count.
            if (depth-- == 0)
                break;
        } else if (c == ',' && depth == 0) {
            ++commas;
        }
    }
    return commas + 1;
}

// Skips what remains of the innermost open container and leaves it, its closing bracket included.
// The cursor must stand just after the opening bracket or after a complete value; after a key
// whose value is still unread, the step fails for want of a comma.
void JsonReader::SkipRest() {
    if (depth_ == 0)
        Fail();
    std::string_view key;
    if (array_[depth_])
        while (NextElement())
            Skip();
    else
        while (NextMember(key))
            Skip();
}

// Passes over one value, nested ones included, and returns its raw text without surrounding space,
// quotes and escapes untouched. It goes through the ordinary reads, so a skipped value is checked
// as strictly as one that is read.
std::string_view JsonReader::Skip() {
    SkipSpace();
    const char* const start = at_;
    std::string_view key;
    switch (Peek()) {
        case Kind::Null:
            ReadNull();
            break;
        case Kind::Bool:
            ReadBool();
            break;
        case Kind::Natural:
        case Kind::Real:
            ReadNumber();
            break;
        case Kind::String:
            ReadString();
            break;
        case Kind::Object:
            EnterObject();
            while (NextMember(key))
                Skip();
            break;
        case Kind::Array:
            EnterArray();
            while (NextElement())
                Skip();
            break;
    }
    return std::string_view(start, size_t(at_ - start));
}

// Call after the outermost value: trailing space is accepted, while further content or a container
// still open fails.
void JsonReader::Finish() {
    SkipSpace();
    if (at_ != end_ || depth_ != 0)
        Fail();
}

}  // namespace Engine
