#pragma once
// A 128-bit decimal as the property bag persists it: a 96-bit unsigned
// mantissa, a sign and a scale 0..28, value = (-1)^sign * mantissa / 10^scale.
// The scale is part of the value's form but not of its value: 1.5 and 1.50 are
// equal, hash alike, and still write as "1.5" and "1.50". A zero may carry the
// sign bit; it compares equal to zero and writes without a sign.
//
// Conversions behave as the save files' original runtime made them, so a value
// reads back the same:
// - FromDouble keeps 15 significant digits of the double (FromSingle 7), is
//   rounded to at most 28 decimals (smaller magnitudes give 0) and drops
//   trailing zeros; 0.1 becomes exactly 0.1, not the binary 0.1000000000000000055...
// - ToDouble/ToSingle give the representable value nearest to the decimal.
// - ToInt64/ToUInt64 round to the nearest integer, ties to even.
// - Parse reads invariant text: white space around, a leading '+' or '-',
//   digits with ',' group separators (anywhere after the first digit of the
//   whole part), an optional '.' and fraction, an optional exponent ("e"/"E",
//   optional sign, digits). Digits beyond what fits (28 decimals, 96 bits) are
//   rounded half to even.
// - ToString writes the general form: no exponent, the scale's trailing
//   zeros kept ("1.50", "-0.001", "0.00").
//
// Errors: Moorfield::Core::ArgumentOutOfRangeException (FromParts with a scale
// past 28), Engine::OverflowException (out of range, not-a-number, infinity),
// Engine::FormatException (text that is not a number).
//
// Threading: a plain value.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Moorfield::GenericStore {

class Decimal {
public:
    static constexpr uint8_t kMaxScale = 28;

    // Zero.
    Decimal() = default;

    // Throws ArgumentOutOfRangeException for a scale past 28.
    static Decimal FromParts(uint32_t lo, uint32_t mid, uint32_t hi, bool negative, uint8_t scale);
    static Decimal FromInt64(int64_t value);
    static Decimal FromUInt64(uint64_t value);
    // Throw OverflowException for not-a-number, the infinities and magnitudes
    // of 2^96 and above.
    static Decimal FromDouble(double value);
    static Decimal FromSingle(float value);
    // Throws FormatException for text that is not a number, OverflowException
    // for a number past the range.
    static Decimal Parse(std::string_view text);

    // +-79228162514264337593543950335.
    static Decimal MaxValue();
    static Decimal MinValue();

    uint32_t lo() const { return lo_; }
    uint32_t mid() const { return mid_; }
    uint32_t hi() const { return hi_; }
    bool negative() const { return negative_; }
    uint8_t scale() const { return scale_; }
    bool IsZero() const { return (lo_ | mid_ | hi_) == 0; }

    double ToDouble() const;
    float ToSingle() const;
    // Throw OverflowException when the rounded value is outside the type.
    int64_t ToInt64() const;
    uint64_t ToUInt64() const;
    std::string ToString() const;

    // Negative, zero or positive as a is below, equal to or above b.
    static int Compare(const Decimal& a, const Decimal& b);
    size_t Hash() const;

    friend bool operator==(const Decimal& a, const Decimal& b) { return Compare(a, b) == 0; }
    friend bool operator!=(const Decimal& a, const Decimal& b) { return Compare(a, b) != 0; }
    friend bool operator<(const Decimal& a, const Decimal& b) { return Compare(a, b) < 0; }
    friend bool operator<=(const Decimal& a, const Decimal& b) { return Compare(a, b) <= 0; }
    friend bool operator>(const Decimal& a, const Decimal& b) { return Compare(a, b) > 0; }
    friend bool operator>=(const Decimal& a, const Decimal& b) { return Compare(a, b) >= 0; }

private:
    uint32_t lo_ = 0;
    uint32_t mid_ = 0;
    uint32_t hi_ = 0;
    bool negative_ = false;
    uint8_t scale_ = 0;
};

}  // namespace Moorfield::GenericStore

template <>
struct std::hash<Moorfield::GenericStore::Decimal> {
    size_t operator()(const Moorfield::GenericStore::Decimal& value) const { return value.Hash(); }
};
