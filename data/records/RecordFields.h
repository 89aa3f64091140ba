#pragma once
// The helpers the design-data records of the game data build their field
// descriptions with.
//
// A record class lists its serialised fields once, as an X-list of
//   F(Type, _field, property, default)   a private field with a read-only property
//   H(Type, _field, default)             a private field whose property is written by hand
//   P(Type, field, default)              a public field
// (an empty default: the type's default value)
// MOORFIELD_RECORD_MEMBERS expands the list into the members and properties, and
// MOORFIELD_RECORD_DESCRIBE into the field descriptions of Engine::Fields, so
// the stored names, the members and the defaults cannot drift apart. A type
// with a comma in it goes through an alias first.
//
// Boxed<T> holds a record by value behind a pointer, so that a header may name a
// record it cannot include (T only needs to be complete where the owner's
// special members and field descriptions are compiled). Its stored form is the
// record's own.
//
// Enumerations are stored as their integer value (MOORFIELD_ENUM_FIELD); an
// integer that names no member is kept as it is, so that a newer asset still loads.
//
// Threading: as Engine::Fields.

#include <cstdint>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/Fields.h"
#include "engine/Lifetime.h"

namespace Moorfield::Data {

template <class T>
class Boxed {
public:
    Boxed() : _value(std::make_unique<T>()) {}
    Boxed(const Boxed& other) : _value(std::make_unique<T>(*other._value)) {}
    Boxed(Boxed&&) noexcept = default;
    Boxed& operator=(const Boxed& other) {
        if (this != &other)
            *_value = *other._value;
        return *this;
    }
    Boxed& operator=(Boxed&&) noexcept = default;
    ~Boxed() = default;

    T& operator*() { return *_value; }
    const T& operator*() const { return *_value; }
    T* operator->() { return _value.get(); }
    const T* operator->() const { return _value.get(); }
    T& get() { return *_value; }
    const T& get() const { return *_value; }

private:
    std::unique_ptr<T> _value;
};

// A Lifetime that a copy does not share: a copied asset is a new owner, and
// the routines of the original never see the copy.
class OwnLifetime {
public:
    OwnLifetime() = default;
    OwnLifetime(const OwnLifetime&) {}
    OwnLifetime& operator=(const OwnLifetime&) { return *this; }
    Engine::LifetimeWatch Watch() const { return _life.Watch(); }

private:
    Engine::Lifetime _life;
};

template <class E>
struct EnumCodec {
    using Underlying = std::underlying_type_t<E>;
    static constexpr Engine::FieldKind kind = Engine::FieldKind::Int;
    static std::string element() { return {}; }
    static Engine::Json Write(E value) { return static_cast<int64_t>(value); }
    static bool Read(E& value, const Engine::Json& json, bool) {
        if (!json.is_number_integer() ||
            (json.is_number_unsigned() && json.get<uint64_t>() > uint64_t(INT64_MAX)))
            return false;
        const int64_t n = json.get<int64_t>();
        if (n < int64_t(std::numeric_limits<Underlying>::min()) ||
            n > int64_t(std::numeric_limits<Underlying>::max()))
            return false;
        value = static_cast<E>(n);
        return true;
    }
    static bool ReadFrom(E& value, Engine::JsonReader& in, bool) {
        if (in.Peek() != Engine::JsonReader::Kind::Natural) {
            in.Skip();
            return false;
        }
        const Engine::JsonReader::Number number = in.ReadNumber();
        if (number.type == Engine::JsonReader::Number::Type::Unsigned &&
            number.unsignedValue > uint64_t(INT64_MAX))
            return false;
        const int64_t n = number.type == Engine::JsonReader::Number::Type::Unsigned
                              ? int64_t(number.unsignedValue)
                              : number.integerValue;
        if (n < int64_t(std::numeric_limits<Underlying>::min()) ||
            n > int64_t(std::numeric_limits<Underlying>::max()))
            return false;
        value = static_cast<E>(n);
        return true;
    }
};

}  // namespace Moorfield::Data

namespace Engine::Detail {

template <class T>
struct FieldCodec<Moorfield::Data::Boxed<T>> {
    static constexpr FieldKind kind = FieldCodec<T>::kind;
    static std::string element() { return FieldCodec<T>::element(); }
    static Json Write(const Moorfield::Data::Boxed<T>& value) { return FieldCodec<T>::Write(*value); }
    static bool Read(Moorfield::Data::Boxed<T>& value, const Json& json, bool merge) {
        return FieldCodec<T>::Read(*value, json, merge);
    }
    static bool ReadFrom(Moorfield::Data::Boxed<T>& value, JsonReader& in, bool merge) {
        return ReadFromText<FieldCodec<T>>(*value, in, merge);
    }
};

}  // namespace Engine::Detail

// Declares the stored form of an enumeration; at namespace scope, after the enumeration.
#define MOORFIELD_ENUM_FIELD(E)                                \
    namespace Engine::Detail {                                 \
    template <>                                                \
    struct FieldCodec<E> : ::Moorfield::Data::EnumCodec<E> {}; \
    }                                                          \
    static_assert(true, "a semicolon follows MOORFIELD_ENUM_FIELD")

// An empty default leaves the member to its default constructor (and the
// description to the type's default value), so that a header may hold a
// member whose type is complete only in the source file.
#define MOORFIELD_INITIALISER(...) __VA_OPT__(= __VA_ARGS__)
#define MOORFIELD_DEFAULT_ARGUMENT(...) __VA_OPT__(, __VA_ARGS__)

#define MOORFIELD_MEMBER_F(Type, field, property, def) \
public:                                                \
    const Type& property() const {                     \
        return field;                                  \
    }                                                  \
                                                       \
private:                                               \
    Type field MOORFIELD_INITIALISER(def);
#define MOORFIELD_MEMBER_H(Type, field, def) \
private:                                     \
    Type field MOORFIELD_INITIALISER(def);
#define MOORFIELD_MEMBER_P(Type, field, def) \
public:                                      \
    Type field MOORFIELD_INITIALISER(def);

// Inside a class: the members of LIST. Leaves the access at private.
#define MOORFIELD_RECORD_MEMBERS(LIST)                                 \
    LIST(MOORFIELD_MEMBER_F, MOORFIELD_MEMBER_H, MOORFIELD_MEMBER_P)   \
public:                                                                \
    static std::vector<::Engine::FieldDescription> SerialisedFields(); \
                                                                       \
private:

#define MOORFIELD_DESCRIBE_F(Type, field, property, def) \
    ::Engine::Fields::Field<Self, Type>(#field, &Self::field MOORFIELD_DEFAULT_ARGUMENT(def)),
#define MOORFIELD_DESCRIBE_H(Type, field, def) \
    ::Engine::Fields::Field<Self, Type>(#field, &Self::field MOORFIELD_DEFAULT_ARGUMENT(def)),
#define MOORFIELD_DESCRIBE_P(Type, field, def) \
    ::Engine::Fields::Field<Self, Type>(#field, &Self::field MOORFIELD_DEFAULT_ARGUMENT(def)),

// Defines Class::SerialisedFields from LIST (in a source file).
#define MOORFIELD_RECORD_DESCRIBE(Class, LIST)                                           \
    std::vector<::Engine::FieldDescription> Class::SerialisedFields() {                  \
        using Self = Class;                                                              \
        return {LIST(MOORFIELD_DESCRIBE_F, MOORFIELD_DESCRIBE_H, MOORFIELD_DESCRIBE_P)}; \
    }
