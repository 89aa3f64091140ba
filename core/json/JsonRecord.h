#pragma once
// How a record becomes JSON and back for the file stores (SerializedFile and
// its kin) and the other serialised records of the core library.
//
// A record type T is a "JSON record" when nlohmann's conversions know it:
// to_json(Engine::Json&, const T&) and from_json(const Engine::Json&, T&) found
// by argument-dependent lookup (or a built-in type such as std::string), on the
// ordered document type of engine/Json.h. MOORFIELD_JSON_RECORD writes
// both for a list of data members: members are written in the listed order, and
// reading leaves every member the text lacks (or holds as null) at the value it
// had, so a record read into a fresh object keeps its defaults there; members
// the record does not list are ignored.
//
// A record that needs to act just before it is written or just after it was
// read derives from ISerializationCallbackReceiver: the macro's to_json calls
// OnBeforeSerialize on a copy and writes the copy, and its from_json calls
// OnAfterDeserialize once the members are read.
//
// Threading: any thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Json.h"

namespace Moorfield::Core {

class ISerializationCallbackReceiver {
public:
    virtual ~ISerializationCallbackReceiver() = default;
    virtual void OnBeforeSerialize() = 0;
    virtual void OnAfterDeserialize() = 0;
};

template <class V>
struct IsJsonRecordList : std::false_type {};
template <class E, class A>
struct IsJsonRecordList<std::vector<E, A>> : std::true_type {};

[[noreturn]] inline void ThrowRecordKind(const char* name, const char* wanted, const Engine::Json& value) {
    throw Engine::JsonException(std::string("the member \"") + name + "\" is read as " + wanted +
                                ", not from " + std::string(Engine::JsonKindName(value)));
}

// One value of a record, read by the facade's rules rather than nlohmann's
// lenient conversions: a boolean only from a boolean, an integer only from a
// natural that fits it, a floating member from any number; anything else is
// an error rather than a quietly truncated or wrapped value.
template <class V>
void ReadRecordValue(const Engine::Json& value, const char* name, V& out) {
    if constexpr (std::is_same_v<V, bool>) {
        if (!value.is_boolean())
            ThrowRecordKind(name, "a boolean", value);
        out = value.get<bool>();
    } else if constexpr (std::is_integral_v<V>) {
        const std::optional<int64_t> natural = Engine::JsonNatural(&value);
        if (!natural || !std::in_range<V>(*natural))
            ThrowRecordKind(name, "a whole number in range", value);
        out = V(*natural);
    } else if constexpr (std::is_floating_point_v<V>) {
        const std::optional<double> number = Engine::JsonNumber(&value);
        if (!number)
            ThrowRecordKind(name, "a number", value);
        out = V(*number);
    } else if constexpr (IsJsonRecordList<V>::value) {
        if (!value.is_array())
            ThrowRecordKind(name, "an array", value);
        V list;
        list.reserve(value.size());
        for (const Engine::Json& element : value)
            ReadRecordValue(element, name, list.emplace_back());
        out = std::move(list);
    } else {
        value.get_to(out);
    }
}

template <class V>
void ReadRecordMember(const Engine::Json& json, const char* name, V& member) {
    if (const Engine::Json* value = Engine::JsonMember(json, name))
        ReadRecordValue(*value, name, member);
}

// The record as it is to be written: a copy that has run OnBeforeSerialize for
// a callback receiver, else the record itself.
template <class T>
decltype(auto) PrepareRecordForWrite(const T& record) {
    if constexpr (std::is_base_of_v<ISerializationCallbackReceiver, T>) {
        T copy = record;
        copy.OnBeforeSerialize();
        return copy;
    } else {
        return (record);
    }
}

template <class T>
void FinishRecordRead(T& record) {
    if constexpr (std::is_base_of_v<ISerializationCallbackReceiver, T>)
        record.OnAfterDeserialize();
}

// The record's JSON value.
template <class T>
Engine::Json RecordToJson(const T& record) {
    return Engine::Json(record);
}

// A new record read from a JSON value; a JSON null is no record.
template <class T>
std::shared_ptr<T> RecordFromJson(const Engine::Json& json) {
    if (json.is_null())
        return nullptr;
    auto record = std::make_shared<T>();
    json.get_to(*record);
    return record;
}

}  // namespace Moorfield::Core

#define MOORFIELD_JSON_RECORD_TO(member) moorfield_json[#member] = moorfield_record.member;
#define MOORFIELD_JSON_RECORD_FROM(member) \
    ::Moorfield::Core::ReadRecordMember(moorfield_json, #member, moorfield_record.member);

// Declares to_json and from_json for Type over the listed members. Use at
// namespace scope, in Type's namespace, after Type.
#define MOORFIELD_JSON_RECORD(Type, ...)                                                           \
    inline void to_json(::Engine::Json& moorfield_json, const Type& moorfield_source) {            \
        const auto& moorfield_record = ::Moorfield::Core::PrepareRecordForWrite(moorfield_source); \
        moorfield_json = ::Engine::Json::object();                                                 \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(MOORFIELD_JSON_RECORD_TO, __VA_ARGS__))           \
    }                                                                                              \
    inline void from_json(const ::Engine::Json& moorfield_json, Type& moorfield_record) {          \
        if (!moorfield_json.is_object())                                                           \
            throw ::Engine::JsonException("a " #Type " is read from a JSON object, not from a " +  \
                                          std::string(::Engine::JsonKindName(moorfield_json)));    \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(MOORFIELD_JSON_RECORD_FROM, __VA_ARGS__))         \
        ::Moorfield::Core::FinishRecordRead(moorfield_record);                                     \
    }
