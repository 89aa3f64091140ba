/*
 * Compares, hashes, converts and clamps the variant values of the property bag. Most operations
 * visit the alternative held and choose a branch at compile time, so the order of the type tests
 * matters where one type satisfies several of them. For integer targets, NumericOf first widens a
 * value to a signed, unsigned or floating form, which ToInt64Checked and ToUInt64Checked then test
 * against the target's range. Text is read by the Parse functions. Input that does not fit leaves
 * as an exception, not as a default value.
 */
#include "save/records/PropertyValue.h"

#include <cctype>
#include <cmath>
#include <functional>
#include <iterator>
#include <utility>

#include "core/crypto/TextEncoding.h"
#include "engine/DateTimeErrors.h"
#include "engine/Format.h"
#include "save/records/GSObject.h"

namespace Moorfield::GenericStore {

namespace {

// NaN counts as equal to NaN here, which == alone would deny, so a value holding NaN still equals
// its own copy.
template <class T>
bool SameFloat(T a, T b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

}  // namespace

// Nothing is converted before comparing: an Int32 5 and an Int64 5 differ because their kinds
// differ. PropertyValueHash must follow any change made to equality here.
bool SameValue(const PropertyValue& a, const PropertyValue& b) {
    if (a.index() != b.index())
        return false;
    return std::visit(
        [&](const auto& left) -> bool {
            using V = std::decay_t<decltype(left)>;
            // Cannot throw, since the equal indexes above mean b holds the same alternative.
            const V& right = std::get<V>(b);
            if constexpr (std::is_floating_point_v<V>)
                return SameFloat(left, right);
            else if constexpr (std::is_same_v<V, Engine::DateTime>)
                return left.Ticks() == right.Ticks();
            else if constexpr (std::is_same_v<V, std::monostate>)
                return true;
            else
                return left == right;
        },
        a.variant());
}

// Values that SameValue calls equal must hash alike. The kind is mixed in because equal numbers of
// different kinds are different values.
size_t PropertyValueHash::operator()(const PropertyValue& value) const {
    const size_t kind = value.index() * 0x9E3779B97F4A7C15ull;
    return kind ^ std::visit(
                      [](const auto& v) -> size_t {
                          using V = std::decay_t<decltype(v)>;
                          if constexpr (std::is_same_v<V, std::monostate>)
                              return 0;
                          else if constexpr (std::is_floating_point_v<V>)
                              return std::isnan(v) ? 1 : std::hash<V>()(v);
                          else if constexpr (std::is_same_v<V, Engine::DateTime>)
                              return std::hash<int64_t>()(v.Ticks());
                          else if constexpr (std::is_same_v<V, EnumValue>)
                              return std::hash<const void*>()(v.type) ^ std::hash<int64_t>()(v.value);
                          else
                              return std::hash<V>()(v);
                      },
                      value.variant());
}

// The table is indexed by the variant's position, so its order must follow the alternatives of
// PropertyVariant. The assertion checks only the number of names; reordering the alternatives
// needs the same reordering here.
const char* KindName(const PropertyValue& value) {
    static const char* const names[] = {"absent",   "Boolean",     "Char",   "SByte",   "Byte",
                                        "Int16",    "UInt16",      "Int32",  "UInt32",  "Int64",
                                        "UInt64",   "Single",      "Double", "Decimal", "String",
                                        "DateTime", "enumeration", "record", "list"};
    static_assert(std::size(names) == std::variant_size_v<PropertyVariant>);
    return names[value.index()];
}

namespace Detail {

// typeid on the reference gives the record's dynamic type, so a record of a derived class does not
// match its base class.
bool IsExactly(const GSObject& record, const std::type_info& type) {
    return typeid(record) == type;
}

void ThrowInvalidCast(const PropertyValue& from, const char* to) {
    throw Core::InvalidCastException(std::string("Invalid cast from ") + KindName(from) + " to " + to + ".");
}

void ThrowOverflow(const char* to) {
    throw Engine::OverflowException(std::string("Value was either too large or too small for ") + to + ".");
}

// Gives nothing for kinds without a direct integer or floating form: absent, Decimal, text, dates,
// records and lists. The caller has to handle those separately.
std::optional<Numeric> NumericOf(const PropertyValue& value) {
    return std::visit(
        [](const auto& v) -> std::optional<Numeric> {
            using V = std::decay_t<decltype(v)>;
            // bool and char16_t are integral types too, so both must be tested before the general
            // integral branches.
            if constexpr (std::is_same_v<V, bool>) {
                return Numeric{Numeric::Kind::Signed, v ? 1 : 0, 0, 0, false};
            } else if constexpr (std::is_same_v<V, char16_t>) {
                // Only a character sets the last field, which tells it apart from an unsigned
                // number of the same value.
                return Numeric{Numeric::Kind::Unsigned, 0, uint64_t(v), 0, true};
            } else if constexpr (std::is_floating_point_v<V>) {
                return Numeric{Numeric::Kind::Floating, 0, 0, double(v), false};
            } else if constexpr (std::is_integral_v<V> && std::is_signed_v<V>) {
                return Numeric{Numeric::Kind::Signed, int64_t(v), 0, 0, false};
            } else if constexpr (std::is_integral_v<V>) {
                return Numeric{Numeric::Kind::Unsigned, 0, uint64_t(v), 0, false};
            } else if constexpr (std::is_same_v<V, EnumValue>) {
                return Numeric{Numeric::Kind::Signed, v.value, 0, 0, false};
            } else {
                return std::nullopt;
            }
        },
        value.variant());
}

namespace {

// Rounds half to even, as the runtime's integer conversions of reals do.
double RoundToEven(double d) {
    const double r = std::round(d);
    // std::round sends halves away from zero, 2.5 to 3. Halving first avoids that: 2.5 / 2 = 1.25
    // rounds to 1 and doubles to 2, while 3.5 / 2 = 1.75 rounds to 2 and doubles to 4.
    if (std::fabs(d - std::trunc(d)) == 0.5)
        return 2.0 * std::round(d / 2.0);
    return r;
}

}  // namespace

// Returns n as a 64-bit integer once it lies within min and max, the limits of the narrower
// target; `to` only names that target in the error.
int64_t ToInt64Checked(const Numeric& n, int64_t min, int64_t max, const char* to) {
    switch (n.kind) {
        case Numeric::Kind::Signed:
            if (n.i < min || n.i > max)
                ThrowOverflow(to);
            return n.i;
        case Numeric::Kind::Unsigned:
            // max is compared as unsigned so that values beyond the signed 64-bit range are caught
            // before the cast below.
            if (n.u > uint64_t(max))
                ThrowOverflow(to);
            return int64_t(n.u);
        case Numeric::Kind::Floating: {
            const double r = RoundToEven(n.d);
            // max + 1 is a power of two, exact as a double even for 64 bits.
            const double upper = double(uint64_t(max) / 2 + 1) * 2.0;
            // The range is tested after rounding. With max 127, upper is 128: 127.4 rounds to 127
            // and passes, 127.5 rounds to 128 and throws. For 64 bits, double(max) would itself
            // round up to 2^63, so a test against it with > would let 2^63 through to a cast with
            // undefined behaviour.
            if (std::isnan(r) || r < double(min) || r >= upper)
                ThrowOverflow(to);
            return int64_t(r);
        }
    }
    return 0;
}

uint64_t ToUInt64Checked(const Numeric& n, uint64_t max, const char* to) {
    switch (n.kind) {
        case Numeric::Kind::Signed:
            // The sign is tested first; otherwise -1 would turn into the largest unsigned value in
            // the cast.
            if (n.i < 0 || uint64_t(n.i) > max)
                ThrowOverflow(to);
            return uint64_t(n.i);
        case Numeric::Kind::Unsigned:
            if (n.u > max)
                ThrowOverflow(to);
            return n.u;
        case Numeric::Kind::Floating: {
            const double r = RoundToEven(n.d);
            // Halving before adding 1 keeps the sum from wrapping to 0 when max is the largest
            // 64-bit value; doubling then gives 2^64 exactly. With max 255 the result is 256.
            const double upper = double(max / 2 + 1) * 2.0;
            // A small negative such as -0.4 has already rounded to negative zero, which is not
            // below 0, so it passes and gives 0.
            if (std::isnan(r) || r < 0 || r >= upper)
                ThrowOverflow(to);
            return uint64_t(r);
        }
    }
    return 0;
}

int64_t ParseIntegerText(const std::string& text) {
    return Engine::ParseInt64(text);
}

// Parsed as signed so that "-1" is seen as negative and throws an overflow instead of wrapping.
uint64_t ParseUnsignedText(const std::string& text) {
    const int64_t value = Engine::ParseInt64(text);
    if (value < 0)
        ThrowOverflow("an unsigned integer");
    return uint64_t(value);
}

double ParseRealText(const std::string& text) {
    return Engine::ParseDouble(text);
}

// Ignores case and surrounding white space: " TRUE " reads as true. Numbers such as "1" and empty
// text throw FormatException.
bool ParseBoolText(const std::string& text) {
    size_t begin = 0, end = text.size();
    // The cast matters: std::isspace and std::tolower are undefined for negative values, which
    // bytes above 0x7F become where char is signed.
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    std::string word = text.substr(begin, end - begin);
    for (char& c : word)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (word == "true")
        return true;
    if (word == "false")
        return false;
    throw Engine::FormatException("String was not recognized as a valid Boolean.");
}

char16_t ParseCharText(const std::string& text) {
    // Exactly one UTF-16 code unit: one code point below U+10000.
    const auto bytes = reinterpret_cast<const unsigned char*>(text.data());
    char32_t code = 0;
    size_t length = 0;
    // The text's size must match the length its first byte announces, so "ab" fails every case.
    // The bytes C3 A9 give 3 << 6 | 0x29 = 0xE9.
    if (text.size() == 1 && bytes[0] < 0x80)
        code = bytes[0], length = 1;
    else if (text.size() == 2 && (bytes[0] & 0xE0) == 0xC0)
        code = char32_t(bytes[0] & 0x1F) << 6 | (bytes[1] & 0x3F), length = 2;
    else if (text.size() == 3 && (bytes[0] & 0xF0) == 0xE0)
        code = char32_t(bytes[0] & 0x0F) << 12 | char32_t(bytes[1] & 0x3F) << 6 | (bytes[2] & 0x3F),
        length = 3;
    // Length stays 0 for empty text, for more than one character, and for four-byte sequences,
    // which would need two UTF-16 units.
    if (length == 0 || code > 0xFFFF)
        throw Engine::FormatException("String must be exactly one character long.");
    return char16_t(code);
}

Engine::DateTime ParseDateText(const std::string& text) {
    return Engine::DateTime::Parse(text);
}

// Absent values, records and lists give empty text.
std::string TextOf(const PropertyValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            // As in NumericOf, bool and char16_t come before the arithmetic branch, which would
            // otherwise format them as numbers.
            if constexpr (std::is_same_v<V, bool>) {
                return v ? "True" : "False";
            } else if constexpr (std::is_same_v<V, char16_t>) {
                std::string out;
                Core::TextEncoding::AppendUtf8(out, char32_t(v));
                return out;
            } else if constexpr (std::is_arithmetic_v<V>) {
                return Engine::FormatArg(v).ToString();
            } else if constexpr (std::is_same_v<V, std::string>) {
                return v;
            } else if constexpr (std::is_same_v<V, Decimal>) {
                return v.ToString();
            } else if constexpr (std::is_same_v<V, Engine::DateTime>) {
                return v.ToString();
            } else if constexpr (std::is_same_v<V, EnumValue>) {
                // Without a type, or without a name for the value, the number itself is written:
                // an unnamed 7 gives "7".
                const auto name = v.type ? v.type->EnumName(v.value) : std::nullopt;
                return name ? *name : std::to_string(v.value);
            } else {
                return {};
            }
        },
        value.variant());
}

Decimal DecimalOf(const PropertyValue& value) {
    return std::visit(
        [&](const auto& v) -> Decimal {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, Decimal>)
                return v;
            else if constexpr (std::is_same_v<V, bool>)
                return Decimal::FromInt64(v ? 1 : 0);
            else if constexpr (std::is_same_v<V, float>)
                return Decimal::FromSingle(v);
            else if constexpr (std::is_same_v<V, double>)
                return Decimal::FromDouble(v);
            else if constexpr (std::is_same_v<V, char16_t>)
                ThrowInvalidCast(value, "a decimal");
            else if constexpr (std::is_integral_v<V> && std::is_signed_v<V>)
                return Decimal::FromInt64(v);
            else if constexpr (std::is_integral_v<V>)
                return Decimal::FromUInt64(v);
            else if constexpr (std::is_same_v<V, EnumValue>)
                return Decimal::FromInt64(v.value);
            else if constexpr (std::is_same_v<V, std::string>)
                return Decimal::Parse(v);
            else
                ThrowInvalidCast(value, "a decimal");
        },
        value.variant());
}

// Matches these exact spellings only; "nan" or "+Infinity" gives nothing, which leaves the caller
// to parse the text as an ordinary number or reject it.
std::optional<double> NonFiniteFromText(std::string_view text) {
    if (text == "NaN")
        return std::numeric_limits<double>::quiet_NaN();
    if (text == "Infinity")
        return std::numeric_limits<double>::infinity();
    if (text == "-Infinity")
        return -std::numeric_limits<double>::infinity();
    return std::nullopt;
}

// The enumeration must be registered before this runs. Dictionary types with an enumeration as key
// or value get here while building their name, which can be as early as static initialisation.
const Core::Type& EnumTypeOf(const std::type_info& cppType) {
    const Core::Type* type = Core::TypeRegistry::Find(std::type_index(cppType));
    if (type == nullptr || !type->IsEnum())
        throw std::logic_error(std::string("Enumeration not registered for the property bag: ") +
                               cppType.name());
    return *type;
}

}  // namespace Detail

namespace {

template <class V>
struct ClampRow {
    // lowest, not min: for floating types min is the smallest positive normal number.
    static constexpr V lowest = std::numeric_limits<V>::lowest();
    static constexpr V highest = std::numeric_limits<V>::max();
};

// Works in the value's own type V: bounds are converted to it, and an absent bound becomes the
// limit of V. With bounds 0 and 10, 12 gives 10 and -3 gives 0. NaN fails both comparisons below
// and comes back unchanged.
template <class V>
PropertyValue ClampAs(V value, const PropertyValue& minimum, const PropertyValue& maximum) {
    const V lo = minimum.IsAbsent() ? ClampRow<V>::lowest : ConvertProperty<V>(minimum);
    const V hi = maximum.IsAbsent() ? ClampRow<V>::highest : ConvertProperty<V>(maximum);
    if constexpr (std::is_floating_point_v<V>) {
        // An infinity takes the bound on its side whatever the other bound is.
        if (std::isinf(value))
            return PropertyValue(value > 0 ? hi : lo);
    }
    // Placed after the infinity case, so an infinite value gets its bound even when the bounds are
    // crossed, while a finite value or NaN throws.
    if (lo > hi)
        throw Core::ArgumentException("minimum must not be greater than maximum");
    if (value < lo)
        return PropertyValue(lo);
    if (value > hi)
        return PropertyValue(hi);
    return PropertyValue(value);
}

}  // namespace

// The result keeps the kind of the value, whatever the kinds of the bounds. Kinds that are not
// clamped, such as bool, characters, text and enumerations, come back as they are, and their
// bounds are not even checked.
PropertyValue ClampNumericValue(const PropertyValue& value, const PropertyValue& minimum,
                                const PropertyValue& maximum) {
    return std::visit(
        [&](const auto& v) -> PropertyValue {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, Decimal>) {
                // Decimal is not an arithmetic type to the language and is clamped apart from
                // ClampAs, with its own limits for absent bounds.
                const Decimal lo = minimum.IsAbsent() ? Decimal::MinValue() : Detail::DecimalOf(minimum);
                const Decimal hi = maximum.IsAbsent() ? Decimal::MaxValue() : Detail::DecimalOf(maximum);
                if (lo > hi)
                    throw Core::ArgumentException("minimum must not be greater than maximum");
                return PropertyValue(v < lo ? lo : v > hi ? hi : v);
            } else if constexpr (std::is_arithmetic_v<V> && !std::is_same_v<V, bool> &&
                                 !std::is_same_v<V, char16_t>)
                return ClampAs<V>(v, minimum, maximum);
            else
                return value;
        },
        value.variant());
}

}  // namespace Moorfield::GenericStore
