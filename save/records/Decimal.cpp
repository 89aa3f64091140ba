#include "engine/StringCopyWarnings.h"  // first: GCC 12 reports std::string's own copies here

#include "save/records/Decimal.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <initializer_list>

#include "core/SystemExceptions.h"
#include "engine/Format.h"

namespace Moorfield::GenericStore {

namespace {

__extension__ typedef unsigned __int128 U128;

constexpr U128 kMantissaLimit = U128(1) << 96;  // the first magnitude that does not fit

constexpr auto kPow10 = [] {
    struct Table {
        U128 v[29];
    } table{};
    table.v[0] = 1;
    for (int i = 1; i < 29; ++i)
        table.v[i] = table.v[i - 1] * 10;
    return table;
}();

// The double powers the float conversions scale by: each literal is the double
// nearest to its power, which is what keeps the results the original runtime's.
constexpr double kDoublePow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,
                                   1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19,
                                   1e20, 1e21, 1e22, 1e23, 1e24, 1e25, 1e26, 1e27, 1e28};

constexpr const char* kOverflowMessage = "Value was either too large or too small for a Decimal.";

[[noreturn]] void ThrowOverflow() {
    throw Engine::OverflowException(kOverflowMessage);
}

[[noreturn]] void ThrowFormat() {
    throw Engine::FormatException("Input string was not in a correct format.");
}

U128 MantissaOf(const Decimal& d) {
    return (U128(d.hi()) << 64) | (U128(d.mid()) << 32) | d.lo();
}

Decimal Make(U128 mantissa, bool negative, int scale) {
    return Decimal::FromParts(uint32_t(mantissa), uint32_t(mantissa >> 32), uint32_t(mantissa >> 64),
                              negative, uint8_t(scale));
}

// Decimal digits of a mantissa, most significant first; "0" for zero.
std::string DigitsOf(U128 value) {
    char buffer[40];
    char* end = buffer + sizeof buffer;
    char* p = end;
    do {
        *--p = char('0' + int(value % 10));
        value /= 10;
    } while (value != 0);
    return std::string(p, end);
}

// The float conversions: the binary value is scaled by a power of ten so that
// it has `digits` whole digits (never past 28 decimals), rounded to a whole
// number half to even, and the power is then undone exactly in decimal. The
// scaling runs in double arithmetic on purpose: the results then match the
// save files' original runtime bit for bit, near-ties included.
// `exponent` is the binary exponent e with 2^(e-1) <= |value| < 2^e.
Decimal FromBinary(double magnitude, int exponent, bool negative, int digits) {
    if (exponent > 96)
        ThrowOverflow();  // also not-a-number and the infinities
    if (exponent < -94)
        return Decimal();  // below 1e-28 whatever the rounding

    // Powers of ten the value may have: exponent * log10(2), with log10(2) as
    // 19728 / 2^16; the shift floors, negative exponents included.
    const double upper = kDoublePow10[digits];
    int power = digits - 1 - ((exponent * 19728) >> 16);
    double scaled = magnitude;
    if (power >= 0) {
        power = std::min<int>(power, Decimal::kMaxScale);
        scaled *= kDoublePow10[power];
    } else if (power != -1 || scaled >= upper) {
        scaled /= kDoublePow10[-power];
    } else {
        power = 0;
    }
    if (scaled < upper / 10 && power < Decimal::kMaxScale) {
        scaled *= 10;
        ++power;
    }

    // scaled is below 10^(digits+1) here, so the conversion is defined.
    uint64_t whole = uint64_t(scaled);
    const double fraction = scaled - double(whole);
    if (fraction > 0.5 || (fraction == 0.5 && (whole & 1) != 0))
        ++whole;
    if (whole == 0)
        return Decimal();

    U128 mantissa = whole;
    int scale = 0;
    if (power < 0) {
        mantissa *= kPow10.v[-power];
        if (mantissa >= kMantissaLimit)
            ThrowOverflow();
    } else {
        // Only the digits the scaling added can be trailing zeros to drop.
        int strip = std::min(power, digits - 1);
        scale = power;
        while (strip > 0 && mantissa % 10 == 0) {
            mantissa /= 10;
            --scale;
            --strip;
        }
    }
    return Make(mantissa, negative, scale);
}

bool IsWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Rounds a magnitude to the nearest whole number, ties to even.
U128 RoundToWhole(const Decimal& d) {
    const U128 mantissa = MantissaOf(d);
    if (d.scale() == 0)
        return mantissa;
    const U128 divisor = kPow10.v[d.scale()];
    U128 whole = mantissa / divisor;
    const U128 rest = mantissa % divisor;
    const U128 half = divisor / 2;
    if (rest > half || (rest == half && (whole & 1) != 0))
        ++whole;
    return whole;
}

}  // namespace

Decimal Decimal::FromParts(uint32_t lo, uint32_t mid, uint32_t hi, bool negative, uint8_t scale) {
    if (scale > kMaxScale)
        throw Core::ArgumentOutOfRangeException("Decimal's scale value must be between 0 and 28, inclusive.");
    Decimal d;
    d.lo_ = lo;
    d.mid_ = mid;
    d.hi_ = hi;
    d.negative_ = negative;
    d.scale_ = scale;
    return d;
}

Decimal Decimal::FromInt64(int64_t value) {
    // Negating in unsigned arithmetic keeps INT64_MIN defined.
    const uint64_t magnitude = value < 0 ? 0 - uint64_t(value) : uint64_t(value);
    return Make(magnitude, value < 0, 0);
}

Decimal Decimal::FromUInt64(uint64_t value) {
    return Make(value, false, 0);
}

Decimal Decimal::FromDouble(double value) {
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    const int exponent = int((bits >> 52) & 0x7FF) - 1022;
    return FromBinary(std::fabs(value), exponent, (bits >> 63) != 0, 15);
}

Decimal Decimal::FromSingle(float value) {
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    const int exponent = int((bits >> 23) & 0xFF) - 126;
    return FromBinary(std::fabs(double(value)), exponent, (bits >> 31) != 0, 7);
}

Decimal Decimal::Parse(std::string_view text) {
    // The significant digits (from the first non-zero one) are kept up to a
    // bound past anything 96 bits hold plus the rounding digit; the digits
    // beyond only tell whether the tail is non-zero. `point` is the decimal
    // exponent of the digits: value = 0.d1d2d3... * 10^point.
    constexpr size_t kKept = 40;
    char digits[kKept];
    size_t count = 0;
    bool nonZeroTail = false;
    int64_t point = 0;
    bool negative = false;

    size_t i = 0;
    const size_t n = text.size();
    while (i < n && IsWhite(text[i]))
        ++i;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';

    bool anyDigit = false;
    bool seenNonZero = false;
    bool seenPoint = false;
    for (; i < n; ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            anyDigit = true;
            if (c != '0' || seenNonZero) {
                seenNonZero = true;
                if (count < kKept)
                    digits[count++] = char(c - '0');
                else if (c != '0')
                    nonZeroTail = true;
                if (!seenPoint)
                    ++point;
            } else if (seenPoint) {
                --point;
            }
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else if (c == ',' && anyDigit && !seenPoint) {
            continue;
        } else {
            break;
        }
    }
    if (!anyDigit)
        ThrowFormat();

    // An 'e' without digits after it is not an exponent; it is left to fail
    // as trailing text.
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        bool exponentNegative = false;
        if (j < n && (text[j] == '+' || text[j] == '-'))
            exponentNegative = text[j++] == '-';
        if (j < n && IsDigit(text[j])) {
            // Clamped far past any length of text, so the sum cannot overflow
            // and a clamped exponent still overflows or underflows as it should.
            constexpr int64_t kExponentClamp = int64_t(1) << 50;
            int64_t exponent = 0;
            for (; j < n && IsDigit(text[j]); ++j)
                exponent = std::min(exponent * 10 + (text[j] - '0'), kExponentClamp);
            point += exponentNegative ? -exponent : exponent;
            i = j;
        }
    }
    while (i < n && IsWhite(text[i]))
        ++i;
    if (i != n)
        ThrowFormat();

    if (count == 0) {
        const int64_t scale = std::clamp<int64_t>(-point, 0, kMaxScale);
        return Make(0, negative, int(scale));
    }
    if (point > 29)
        ThrowOverflow();

    // Take digits while the whole part is unfinished or decimals remain (up to
    // 28), as long as the mantissa stays within 96 bits.
    U128 mantissa = 0;
    int64_t e = point;
    size_t next = 0;
    while (e > 0 || (next < count && e > -int64_t(kMaxScale))) {
        const unsigned digit = next < count ? digits[next] : 0;
        const U128 grown = mantissa * 10 + digit;
        if (grown >= kMantissaLimit)
            break;
        mantissa = grown;
        if (next < count)
            ++next;
        --e;
    }
    if (next < count) {
        const unsigned digit = digits[next];
        bool up = digit > 5;
        if (digit == 5) {
            bool tail = nonZeroTail;
            for (size_t k = next + 1; k < count && !tail; ++k)
                tail = digits[k] != 0;
            up = tail || (mantissa & 1) != 0;
        }
        if (up && ++mantissa == kMantissaLimit) {
            // 2^96 itself does not fit: one digit less, rounded (2^96 / 10
            // ends in .6, so up).
            mantissa = kMantissaLimit / 10 + 1;
            ++e;
        }
    }
    if (e > 0)
        ThrowOverflow();
    if (e < -int64_t(kMaxScale))
        return Make(0, negative, kMaxScale);  // rounds to zero
    return Make(mantissa, negative, int(-e));
}

Decimal Decimal::MaxValue() {
    return FromParts(0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, false, 0);
}

Decimal Decimal::MinValue() {
    return FromParts(0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, true, 0);
}

double Decimal::ToDouble() const {
    // The digits with a decimal exponent, read back correctly rounded.
    const std::string text =
        (negative_ ? "-" : "") + DigitsOf(MantissaOf(*this)) + "e-" + std::to_string(scale_);
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

float Decimal::ToSingle() const {
    // Read straight into a float: rounding through a double first could round twice.
    const std::string text =
        (negative_ ? "-" : "") + DigitsOf(MantissaOf(*this)) + "e-" + std::to_string(scale_);
    float value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

int64_t Decimal::ToInt64() const {
    const U128 whole = RoundToWhole(*this);
    const U128 limit = negative_ ? (U128(1) << 63) : (U128(1) << 63) - 1;
    if (whole > limit)
        throw Engine::OverflowException("Value was either too large or too small for an Int64.");
    const uint64_t magnitude = uint64_t(whole);
    return negative_ ? int64_t(0 - magnitude) : int64_t(magnitude);
}

uint64_t Decimal::ToUInt64() const {
    const U128 whole = RoundToWhole(*this);
    if (whole > UINT64_MAX || (negative_ && whole != 0))
        throw Engine::OverflowException("Value was either too large or too small for a UInt64.");
    return uint64_t(whole);
}

std::string Decimal::ToString() const {
    std::string digits = DigitsOf(MantissaOf(*this));
    if (scale_ > 0) {
        if (digits.size() <= scale_)
            digits.insert(0, scale_ + 1 - digits.size(), '0');
        digits.insert(digits.size() - scale_, 1, '.');
    }
    if (negative_ && !IsZero())
        digits.insert(0, 1, '-');
    return digits;
}

int Decimal::Compare(const Decimal& a, const Decimal& b) {
    const bool aZero = a.IsZero();
    const bool bZero = b.IsZero();
    const int aSign = aZero ? 0 : (a.negative_ ? -1 : 1);
    const int bSign = bZero ? 0 : (b.negative_ ? -1 : 1);
    if (aSign != bSign)
        return aSign < bSign ? -1 : 1;
    if (aSign == 0)
        return 0;

    // Same sign: compare magnitudes on the larger scale. The mantissa brought
    // up to it grows one digit at a time and stops once it passes 96 bits,
    // where it is larger than any mantissa, so nothing leaves 128 bits.
    U128 x = MantissaOf(a);
    U128 y = MantissaOf(b);
    int magnitude = 0;
    const bool scaleX = a.scale_ < b.scale_;
    U128& low = scaleX ? x : y;
    for (int k = std::abs(int(a.scale_) - int(b.scale_)); k > 0 && low < kMantissaLimit; --k)
        low *= 10;
    magnitude = x < y ? -1 : (x > y ? 1 : 0);
    return aSign < 0 ? -magnitude : magnitude;
}

size_t Decimal::Hash() const {
    if (IsZero())
        return 0;
    // Trailing zeros stripped, so equal values hash alike whatever their scale.
    U128 mantissa = MantissaOf(*this);
    int scale = scale_;
    while (scale > 0 && mantissa % 10 == 0) {
        mantissa /= 10;
        --scale;
    }
    uint64_t h = 0;
    for (uint64_t part : {uint64_t(mantissa), uint64_t(mantissa >> 64), uint64_t(scale), uint64_t(negative_)})
        h ^= part + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return size_t(h);
}

}  // namespace Moorfield::GenericStore
