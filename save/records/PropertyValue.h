#pragma once
// One value of a persisted record's property bag, and the conversions every
// typed read goes through.
//
// A value keeps the kind it was written with: a 32-bit 5 and a 64-bit 5 are
// different values. After a load the bag holds what the save text gives back
// (booleans, whole numbers as 64-bit integers, other numbers as doubles,
// strings, date-times, enumeration values, records, lists, absent), and the
// typed reads convert, so a property reads the same before and after a save.
//
// Records and lists are shared references: equality on them is identity.
//
// Conversion errors: Moorfield::Core::InvalidCastException (kinds that do not
// convert), Engine::OverflowException (out of the target's range),
// Engine::FormatException (text that does not parse).
//
// Threading: plain values; one thread at a time.

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

#include "core/SystemExceptions.h"
#include "core/types/TypeRegistry.h"
#include "engine/DateTime.h"
#include "save/records/Decimal.h"

namespace Moorfield::GenericStore {

class GSObject;
struct PropertyValue;

using PropertyList = std::vector<PropertyValue>;
using GSObjectPtr = std::shared_ptr<GSObject>;
using PropertyListPtr = std::shared_ptr<PropertyList>;

// A value of a registered enumeration: its type and its number.
struct EnumValue {
    const Core::Type* type = nullptr;
    int64_t value = 0;
    bool operator==(const EnumValue&) const = default;
};

using PropertyVariant = std::variant<std::monostate, bool, char16_t, int8_t, uint8_t, int16_t, uint16_t,
                                     int32_t, uint32_t, int64_t, uint64_t, float, double, Decimal,
                                     std::string, Engine::DateTime, EnumValue, GSObjectPtr, PropertyListPtr>;

namespace Detail {
template <class T, class Variant>
struct IsAlternativeOf : std::false_type {};
template <class T, class... Kinds>
struct IsAlternativeOf<T, std::variant<Kinds...>> : std::bool_constant<(std::is_same_v<T, Kinds> || ...)> {};
}  // namespace Detail

struct PropertyValue : PropertyVariant {
    using PropertyVariant::PropertyVariant;
    PropertyValue() = default;
    PropertyValue(const char* text) : PropertyVariant(std::string(text)) {}

    const PropertyVariant& variant() const { return *this; }

    bool IsAbsent() const { return std::holds_alternative<std::monostate>(*this); }
    bool IsRecord() const { return std::holds_alternative<GSObjectPtr>(*this); }
    bool IsList() const { return std::holds_alternative<PropertyListPtr>(*this); }
    // Booleans, characters, numbers, strings, date-times and enumeration values.
    bool IsConvertible() const { return !IsAbsent() && !IsRecord() && !IsList(); }
    // The value kinds of list enumeration: numbers, booleans, characters,
    // date-times, enumeration values (not strings).
    bool IsValueKind() const { return IsConvertible() && !std::holds_alternative<std::string>(*this); }
};

// Same kind and same value; records and lists by identity; NaN equals NaN;
// date-times by their ticks. The equality of list items and of untyped values.
bool SameValue(const PropertyValue& a, const PropertyValue& b);

struct PropertyValueHash {
    size_t operator()(const PropertyValue& value) const;
};
struct PropertyValueEqual {
    bool operator()(const PropertyValue& a, const PropertyValue& b) const { return SameValue(a, b); }
};

// A human-readable name of the value's kind, for error messages.
const char* KindName(const PropertyValue& value);

namespace Detail {

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {
    using Element = T;
};

// The fixed-width integer a C++ integer type is stored as.
template <class T>
using StoredInteger = std::conditional_t<
    std::is_signed_v<T>,
    std::conditional_t<
        sizeof(T) == 1, int8_t,
        std::conditional_t<sizeof(T) == 2, int16_t, std::conditional_t<sizeof(T) == 4, int32_t, int64_t>>>,
    std::conditional_t<sizeof(T) == 1, uint8_t,
                       std::conditional_t<sizeof(T) == 2, uint16_t,
                                          std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>>>;

template <class T>
constexpr bool IsInteger = std::is_integral_v<T> && !std::is_same_v<T, bool> &&
                           !std::is_same_v<T, char16_t> && !std::is_same_v<T, char>;

// Requested types that are never absent: a read of an absent value fails.
template <class T>
constexpr bool IsValueType = std::is_arithmetic_v<T> || std::is_enum_v<T> ||
                             std::is_same_v<T, Engine::DateTime> || std::is_same_v<T, Decimal>;

[[noreturn]] void ThrowInvalidCast(const PropertyValue& from, const char* to);
[[noreturn]] void ThrowOverflow(const char* to);
// Whether the record's own class is `type` (not one derived from it); the
// class is incomplete here.
bool IsExactly(const GSObject& record, const std::type_info& type);

// Number views of a stored value (a bool is 1 or 0, an enumeration its number,
// a character its code). Nullopt: the stored kind is not a number of any kind.
struct Numeric {
    enum class Kind { Signed, Unsigned, Floating } kind;
    int64_t i = 0;
    uint64_t u = 0;
    double d = 0;
    bool isCharacter = false;
};
std::optional<Numeric> NumericOf(const PropertyValue& value);

int64_t ToInt64Checked(const Numeric& n, int64_t min, int64_t max, const char* to);
uint64_t ToUInt64Checked(const Numeric& n, uint64_t max, const char* to);

int64_t ParseIntegerText(const std::string& text);
uint64_t ParseUnsignedText(const std::string& text);
double ParseRealText(const std::string& text);
bool ParseBoolText(const std::string& text);
char16_t ParseCharText(const std::string& text);
Engine::DateTime ParseDateText(const std::string& text);
// The value's text in the culture "en-US", as .NET's ToString writes it.
std::string TextOf(const PropertyValue& value);
// NaN, +infinity or -infinity for exactly "NaN", "Infinity" or "-Infinity";
// nullopt for any other text.
std::optional<double> NonFiniteFromText(std::string_view text);

const Core::Type& EnumTypeOf(const std::type_info& cppType);

// A stored value as a decimal: numbers by value (reals to 15 significant
// digits, 7 for singles), booleans as 1 or 0, enumeration values by number,
// text parsed; out of the decimal range an overflow error.
Decimal DecimalOf(const PropertyValue& value);

// A decimal as a C++ number: integers rounded to the nearest, ties to even
// (out of range: overflow error), reals to the nearest, booleans true when not 0.
template <class T>
T FromDecimal(const Decimal& d) {
    if constexpr (std::is_same_v<T, bool>) {
        return !d.IsZero();
    } else if constexpr (std::is_same_v<T, char16_t>) {
        ThrowInvalidCast(PropertyValue(d), "a character");
    } else if constexpr (std::is_same_v<T, float>) {
        return d.ToSingle();
    } else if constexpr (std::is_floating_point_v<T>) {
        return T(d.ToDouble());
    } else if constexpr (std::is_signed_v<T>) {
        const int64_t whole = d.ToInt64();
        if (whole < int64_t(std::numeric_limits<T>::min()) || whole > int64_t(std::numeric_limits<T>::max()))
            ThrowOverflow(typeid(T).name());
        return T(whole);
    } else {
        const uint64_t whole = d.ToUInt64();
        if (whole > uint64_t(std::numeric_limits<T>::max()))
            ThrowOverflow(typeid(T).name());
        return T(whole);
    }
}

}  // namespace Detail

// The stored form of a C++ value: integers by their width, an enumeration as an
// EnumValue of its registered type, null pointers and empty optionals as absent.
template <class T>
PropertyValue ToPropertyValue(const T& value) {
    if constexpr (std::is_same_v<T, PropertyValue>) {
        return value;
    } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, char16_t> || std::is_same_v<T, float> ||
                         std::is_same_v<T, double> || std::is_same_v<T, std::string> ||
                         std::is_same_v<T, Engine::DateTime> || std::is_same_v<T, Decimal>) {
        return PropertyValue(value);
    } else if constexpr (Detail::IsInteger<T>) {
        return PropertyValue(static_cast<Detail::StoredInteger<T>>(value));
    } else if constexpr (std::is_enum_v<T>) {
        return PropertyValue(EnumValue{&Detail::EnumTypeOf(typeid(T)), int64_t(value)});
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        return value ? PropertyValue(*value) : PropertyValue();
    } else if constexpr (std::is_same_v<T, PropertyListPtr>) {
        return value ? PropertyValue(value) : PropertyValue();
    } else if constexpr (Detail::IsSharedPtr<T>::value) {
        static_assert(std::is_base_of_v<GSObject, typename Detail::IsSharedPtr<T>::Element>,
                      "only records are stored by reference");
        return value ? PropertyValue(GSObjectPtr(value)) : PropertyValue();
    } else {
        static_assert(sizeof(T) == 0, "this type cannot be stored in a property bag");
    }
}

// Converts a stored value to T by the rules of the bag (see the file comment).
// The untyped PropertyValue takes every stored value as it is.
// Plain std::string has no absent value: an absent value reads as "". Use
// std::optional<std::string> where absent and empty differ.
template <class T>
T ConvertProperty(const PropertyValue& value) {
    using namespace Detail;
    if constexpr (std::is_same_v<T, PropertyValue>) {
        return value;
    } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::optional<std::string>>) {
        if (value.IsAbsent())
            return T();
        if (!value.IsConvertible())
            ThrowInvalidCast(value, "a string");
        return T(TextOf(value));
    } else if constexpr (std::is_same_v<T, PropertyListPtr>) {
        if (value.IsAbsent())
            return nullptr;
        if (!value.IsList())
            ThrowInvalidCast(value, "a list");
        return std::get<PropertyListPtr>(value);
    } else if constexpr (IsSharedPtr<T>::value) {
        using Record = typename IsSharedPtr<T>::Element;
        if (value.IsAbsent())
            return nullptr;
        if (value.IsRecord()) {
            const GSObjectPtr& stored = std::get<GSObjectPtr>(value);
            // A record of exactly the class asked for, as most are, needs no search of its bases.
            if constexpr (std::is_polymorphic_v<Record>)
                if (stored != nullptr && IsExactly(*stored, typeid(Record)))
                    return std::static_pointer_cast<Record>(stored);
            if (auto record = std::dynamic_pointer_cast<Record>(stored))
                return record;
        }
        ThrowInvalidCast(value, typeid(Record).name());
    } else if constexpr (std::is_same_v<T, Engine::DateTime>) {
        if (const auto* date = std::get_if<Engine::DateTime>(&value))
            return *date;
        if (const auto* text = std::get_if<std::string>(&value))
            return ParseDateText(*text);
        ThrowInvalidCast(value, "a date-time");
    } else if constexpr (std::is_same_v<T, Decimal>) {
        return DecimalOf(value);
    } else if constexpr (std::is_enum_v<T>) {
        const auto* stored = std::get_if<EnumValue>(&value);
        if (stored == nullptr || stored->type != &EnumTypeOf(typeid(T)))
            ThrowInvalidCast(value, "an enumeration");
        return static_cast<T>(stored->value);
    } else if constexpr (std::is_arithmetic_v<T>) {
        // Stored as the very kind asked for, as most values are: nothing to convert.
        if constexpr (IsAlternativeOf<T, PropertyVariant>::value)
            if (const T* same = std::get_if<T>(&value.variant()))
                return *same;
        if (const auto* text = std::get_if<std::string>(&value)) {
            if constexpr (std::is_same_v<T, bool>)
                return ParseBoolText(*text);
            else if constexpr (std::is_same_v<T, char16_t>)
                return ParseCharText(*text);
            else if constexpr (std::is_floating_point_v<T>)
                return T(ParseRealText(*text));
            else if constexpr (std::is_signed_v<T>)
                return ConvertProperty<T>(PropertyValue(ParseIntegerText(*text)));
            else
                return ConvertProperty<T>(PropertyValue(ParseUnsignedText(*text)));
        }
        if (const auto* decimal = std::get_if<Decimal>(&value))
            return FromDecimal<T>(*decimal);
        const std::optional<Numeric> n = NumericOf(value);
        if (!n)
            ThrowInvalidCast(value, "a number");
        if constexpr (std::is_same_v<T, bool>) {
            if (n->isCharacter)
                ThrowInvalidCast(value, "a boolean");
            return n->kind == Numeric::Kind::Floating ? n->d != 0 : (n->i != 0 || n->u != 0);
        } else if constexpr (std::is_same_v<T, char16_t>) {
            if (n->kind == Numeric::Kind::Floating || std::holds_alternative<bool>(value))
                ThrowInvalidCast(value, "a character");
            return char16_t(ToUInt64Checked(*n, 0xFFFF, "a character"));
        } else if constexpr (std::is_floating_point_v<T>) {
            if (n->isCharacter)
                ThrowInvalidCast(value, "a floating-point number");
            switch (n->kind) {
                case Numeric::Kind::Signed:
                    return T(n->i);
                case Numeric::Kind::Unsigned:
                    return T(n->u);
                case Numeric::Kind::Floating:
                    return T(n->d);
            }
            return T();
        } else if constexpr (std::is_signed_v<T>) {
            return T(ToInt64Checked(*n, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(),
                                    typeid(T).name()));
        } else {
            return T(ToUInt64Checked(*n, std::numeric_limits<T>::max(), typeid(T).name()));
        }
    } else {
        static_assert(sizeof(T) == 0, "this type cannot be read from a property bag");
    }
}

// The equality of T used by SetProperty: numbers by value (NaN equals NaN),
// date-times by ticks, records and lists by identity, untyped values by kind
// and value.
template <class T>
bool PropertyEquals(const T& a, const T& b) {
    if constexpr (std::is_floating_point_v<T>) {
        return a == b || (a != a && b != b);
    } else if constexpr (std::is_same_v<T, PropertyValue>) {
        return SameValue(a, b);
    } else if constexpr (std::is_same_v<T, Engine::DateTime>) {
        return a.Ticks() == b.Ticks();
    } else {
        return a == b;
    }
}

template <class T>
constexpr bool IsConvertibleKind =
    std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, Decimal> ||
    std::is_same_v<T, std::string> || std::is_same_v<T, std::optional<std::string>> ||
    std::is_same_v<T, Engine::DateTime> || std::is_same_v<T, PropertyValue>;

// Whether values of T are of a convertible kind (decided at run time for an
// untyped value and for an optional string).
template <class T>
bool IsConvertibleValue(const T& value) {
    if constexpr (std::is_same_v<T, PropertyValue>)
        return value.IsConvertible();
    else if constexpr (std::is_same_v<T, std::optional<std::string>>)
        return value.has_value();
    else
        return IsConvertibleKind<T>;
}

// Whether a value of T is there: false for null records and lists, an empty
// optional string and an absent untyped value; always true for value types and
// plain strings.
template <class T>
bool IsPresentValue(const T& value) {
    if constexpr (std::is_same_v<T, PropertyValue>)
        return !value.IsAbsent();
    else if constexpr (std::is_same_v<T, std::optional<std::string>>)
        return value.has_value();
    else if constexpr (Detail::IsSharedPtr<T>::value)
        return value != nullptr;
    else
        return true;
}

// Clamps a number between two bounds (absent bounds: the extremes of the
// value's kind); values that are not numbers come back unchanged. Throws
// Core::ArgumentException when the minimum is above the maximum.
PropertyValue ClampNumericValue(const PropertyValue& value, const PropertyValue& minimum,
                                const PropertyValue& maximum);

}  // namespace Moorfield::GenericStore
