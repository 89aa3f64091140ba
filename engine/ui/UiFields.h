#pragma once
// The stored forms of the UI kit's value types in documents: a Vector2 is
// {"x", "y"} and a Vector3 {"x", "y", "z"} (a left-out member keeps its value;
// a non-finite or out-of-range number refuses the value), an enumeration its
// number (a number that names no value of it is refused), Padding
// {"left", "right", "top", "bottom"}. UiEnumCodec needs the count of values.
//
// Threading: as Engine::Fields.

#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/Fields.h"
#include "engine/Math.h"
#include "engine/ui/Layout.h"

namespace Engine::Detail {

inline bool ReadFiniteFloat(const Json& json, const char* key, float& out) {
    auto it = json.find(key);
    if (it == json.end())
        return true;
    if (!it->is_number())
        return false;
    const double d = it->get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 3.4e38)
        return false;
    out = float(d);
    return true;
}

template <>
struct FieldCodec<Vector2> {
    static constexpr FieldKind kind = FieldKind::Json;
    static std::string element() { return {}; }
    static Json Write(const Vector2& v) { return Json{{"x", v.x}, {"y", v.y}}; }
    static bool Read(Vector2& value, const Json& json, bool) {
        if (!json.is_object())
            return false;
        Vector2 read = value;
        if (!ReadFiniteFloat(json, "x", read.x) || !ReadFiniteFloat(json, "y", read.y))
            return false;
        value = read;
        return true;
    }
};

template <>
struct FieldCodec<Vector3> {
    static constexpr FieldKind kind = FieldKind::Json;
    static std::string element() { return {}; }
    static Json Write(const Vector3& v) { return Json{{"x", v.x}, {"y", v.y}, {"z", v.z}}; }
    static bool Read(Vector3& value, const Json& json, bool) {
        if (!json.is_object())
            return false;
        Vector3 read = value;
        if (!ReadFiniteFloat(json, "x", read.x) || !ReadFiniteFloat(json, "y", read.y) ||
            !ReadFiniteFloat(json, "z", read.z))
            return false;
        value = read;
        return true;
    }
};

template <>
struct FieldCodec<Padding> {
    static constexpr FieldKind kind = FieldKind::Json;
    static std::string element() { return {}; }
    static Json Write(const Padding& p) {
        return Json{{"left", p.left}, {"right", p.right}, {"top", p.top}, {"bottom", p.bottom}};
    }
    static bool Read(Padding& value, const Json& json, bool) {
        if (!json.is_object())
            return false;
        Padding read = value;
        for (auto [slot, key] : {std::pair{&read.left, "left"}, std::pair{&read.right, "right"},
                                 std::pair{&read.top, "top"}, std::pair{&read.bottom, "bottom"}}) {
            auto it = json.find(key);
            if (it == json.end())
                continue;
            if (!FieldCodec<int32_t>::Read(*slot, *it, false))
                return false;
        }
        value = read;
        return true;
    }
};

template <class E, int Count>
struct UiEnumCodec {
    static constexpr FieldKind kind = FieldKind::Int;
    static std::string element() { return {}; }
    static Json Write(E value) { return int64_t(value); }
    static bool Read(E& value, const Json& json, bool) {
        if (!json.is_number_integer() ||
            (json.is_number_unsigned() && json.get<uint64_t>() >= uint64_t(Count)))
            return false;
        const int64_t n = json.get<int64_t>();
        if (n < 0 || n >= Count)
            return false;
        value = static_cast<E>(n);
        return true;
    }
};

}  // namespace Engine::Detail

namespace Engine {

// A field of an enumeration with `Count` values, 0 to Count - 1.
template <int Count, class T, class E>
FieldDescription EnumField(std::string name, E T::*member, E defaultValue) {
    using Codec = Detail::UiEnumCodec<E, Count>;
    FieldDescription d;
    d.name = std::move(name);
    d.kind = Codec::kind;
    d.defaultValue = Codec::Write(defaultValue);
    d.elementType = [] { return std::string(); };
    d.write = [member](const Record& r) { return Codec::Write(static_cast<const T&>(r).*member); };
    d.read = [member](Record& r, const Json& json, bool merge) {
        return Codec::Read(static_cast<T&>(r).*member, json, merge);
    };
    return d;
}

}  // namespace Engine
