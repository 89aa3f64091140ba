#pragma once
// Engine::Fields: the one description of a record's serialised fields. Design
// data records and components register by type name with a list of fields
// (name, type, default); from it come the JSON read and write of a record, the
// "JSON overwrite" of a record that already exists, and the whitelist of types
// that a document (a bundle asset, a scene, a blueprint) may build.
//
// JSON overwrite: a member that names a field overwrites that field; absent
// members leave their fields as they are; a nested record merges member by
// member; a list is replaced whole; a member that is no declared field is
// ignored and logged. A member of the wrong kind is logged and leaves its field.
// A type registered with RegisterKeepingOtherMembers keeps the members that no
// field names in a map by their stored name instead (a table of texts whose
// names only the modules that show them know); the write puts them back.
//
// Serialised names are the stored names: stored assets and diffs use them as
// they are, misspellings included.
//
// A record can also be read straight from its JSON text (FromJsonText), with
// no document built: each value goes from the text into its field. It reads
// exactly as FromJson over the parsed text; what it leaves to the document
// read (text that is not JSON, a member name given twice, ...) it hands back
// undone, so the caller reads that text the document way.
//
// Threading: registration happens before the frame loop starts (static
// registrars or set-up code); reads, writes and overwrites may run on any
// thread, one record per thread at a time.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/Json.h"
#include "engine/JsonReader.h"
#include "engine/Math.h"

namespace Engine {

// Base of every registered type, so that a document can build one by name.
class Record {
public:
    virtual ~Record() = default;
};

// Json: a raw JSON value kept as it is (a document's node tree). Reference: a
// reference to a node or component of the same document (engine/Documents.h).
// Color: {"r", "g", "b", "a"}, each a number (a left-out channel keeps its value).
enum class FieldKind { Bool, Int, Real, String, Record, List, Json, Reference, Color };

class TypeInfo;

struct FieldDescription {
    std::string name;
    FieldKind kind = FieldKind::Int;
    // The registered type of a Record field, or of the elements of a List of
    // records; empty otherwise. Asked late: a nested type may register after its user.
    std::function<std::string()> elementType;
    Json defaultValue;
    std::function<Json(const Record&)> write;
    // Assigns the value; false when the value has the wrong kind. With
    // `merge`, a nested record keeps the members the value leaves out.
    std::function<bool(Record&, const Json&, bool merge)> read;
    // The same read from a JSON text, the reader standing at the value, which
    // is consumed whatever the outcome. Empty: the value is read as a
    // document and handed to `read`.
    std::function<bool(Record&, JsonReader&, bool merge)> readFrom;
};

// A registered type: its name, its base (for the subclass queries), its own
// fields, and a factory.
class TypeInfo {
public:
    std::string name;
    std::string baseName;  // empty for a root type
    std::type_index type = typeid(void);
    std::vector<FieldDescription> fields;  // declared by this type, not its bases
    std::function<std::unique_ptr<Record>()> create;
    // For a type that keeps the members no field names (empty otherwise):
    // takes one such member by name, false when its value has the wrong kind;
    // adds every member it keeps to a written object.
    std::function<bool(Record&, std::string_view name, const Json& value)> readOtherMember;
    std::function<void(const Record&, Json& out)> writeOtherMembers;
    // The record as this type (the address of its subobject of this type), or
    // null when the record is of another type. Lets a holder that knows the
    // type only by its registered name take a record as that type.
    void* (*downcast)(Record*) = nullptr;
};

namespace Detail {
template <class M>
struct FieldCodec;
std::string TypeNameOf(std::type_index type);
// Work a field read leaves for the document or bundle asset being read (its
// references, filled once every node, or the asset itself, exists). A list read
// that fails drops what its elements left, as those elements are gone.
struct PendingReadMark {
    size_t nodes = 0;
    size_t assets = 0;
};
PendingReadMark PendingReadCount();
void DropPendingReadsFrom(PendingReadMark mark);
// The value the reader stands at, as a document.
Json ReadDocumentValue(JsonReader& in);

// A registered type as reads walk it: its name, the type (null for a name
// nobody registered), the chain from the root type down to it, and its fields
// in declaration order, bases first. Kept until the next registration; a
// holder keeps its own alive.
struct TypeLayout {
    std::string name;
    const TypeInfo* type = nullptr;
    std::vector<const TypeInfo*> chain;
    std::vector<const FieldDescription*> fields;
    // The nearest type of the chain that keeps the members no field names; null for none.
    const TypeInfo* others = nullptr;
};
// The layout of the name a C++ type is registered under; an unknown one, with
// an empty name, when it is not registered.
std::shared_ptr<const TypeLayout> LayoutOf(std::type_index type);
// Counts registrations, so that a cache can tell it holds a stale layout.
uint64_t RegistryGeneration();
// LayoutOf(typeid(M)), kept per thread until the next registration: a record
// field asks for it with every value it reads.
template <class M>
std::shared_ptr<const TypeLayout> LayoutFor() {
    thread_local uint64_t generation = 0;
    thread_local std::shared_ptr<const TypeLayout> layout;
    if (const uint64_t now = RegistryGeneration(); now != generation) {
        layout = LayoutOf(std::type_index(typeid(M)));
        generation = now;
    }
    return layout;
}
// Fields::ApplyDefaults and Overwrite, and the overwrite from a reader, for a layout in hand.
void ApplyDefaults(Record& record, const TypeLayout& layout);
int Overwrite(Record& record, const TypeLayout& layout, const Json& object);
void OverwriteFrom(Record& record, const TypeLayout& layout, JsonReader& in);
}  // namespace Detail

class Fields {
public:
    // Registers a type. Registering a name twice replaces the earlier entry.
    template <class T, class Base = void>
    static void Register(std::string name, std::vector<FieldDescription> fields);

    // The same for a type that keeps every member that no field names in
    // `members` (a map from the stored name to a value of type V, read and
    // written as a field of type V would be).
    template <class T, class Base, class V, class Map>
    static void RegisterKeepingOtherMembers(std::string name, std::vector<FieldDescription> fields,
                                            Map T::*members);

    // Registers an abstract type I (an interface that records of registered
    // types derive from as well as from Base): no fields and no factory, so
    // nothing is built of it by name; types registered with I as their base
    // count as its subclasses. `downcast` gives a record as I (default: the
    // record's own I subobject); a record type may hand out another object
    // of I it owns, which lives as long as the record.
    template <class I, class Base>
    static void RegisterAbstract(std::string name, void* (*downcast)(Record*) = nullptr);

    // One field of T backed by a data member.
    template <class T, class M>
    static FieldDescription Field(std::string name, M T::*member, M defaultValue = M{});

    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index type);
    template <class T>
    static const TypeInfo* Find() {
        return Find(std::type_index(typeid(T)));
    }
    // The name T is registered under, empty when it is not.
    template <class T>
    static std::string NameOf() {
        return Detail::TypeNameOf(typeid(T));
    }

    // Reflection: the fields of a type in declaration order, bases first
    // (GetFields); the same with the fields of nested record types expanded as
    // "outer.inner" (GetFieldsRecursive); one field by name, bases searched too.
    static std::vector<const FieldDescription*> GetFields(std::string_view typeName);
    static std::vector<std::string> GetFieldsRecursive(std::string_view typeName);
    static const FieldDescription* GetField(std::string_view typeName, std::string_view fieldName);
    // Whether `typeName` is `baseName` or derives from it; the registered
    // subclasses of a type (excluding itself), in registration order.
    static bool IsSubclassOf(std::string_view typeName, std::string_view baseName);
    static std::vector<std::string> GetSubclasses(std::string_view baseName);

    // Builds a record of the registered type with its defaults, or null for an
    // unknown name.
    static std::unique_ptr<Record> Create(std::string_view typeName);
    // Builds a record from a JSON object: defaults, then the members as an overwrite.
    static std::unique_ptr<Record> FromJson(std::string_view typeName, const Json& object);
    // The record's fields as a JSON object, bases' fields first.
    static Json ToJson(const Record& record, std::string_view typeName);
    template <class T>
    static Json ToJson(const T& record) {
        return ToJson(record, NameOf<T>());
    }
    // As FromJson(typeName, ParseJson(text)), with no document built. When the
    // text has to be read the document way (see the top), gives null and
    // `handled` false, and nothing of the attempt shows: its log lines are
    // dropped and the reads it left pending undone.
    static std::unique_ptr<Record> FromJsonText(std::string_view typeName, std::string_view text,
                                                bool& handled);
    // The JSON overwrite described at the top. Returns the number of fields changed.
    static int Overwrite(Record& record, std::string_view typeName, const Json& object);
    template <class T>
    static int Overwrite(T& record, const Json& object) {
        return Overwrite(record, NameOf<T>(), object);
    }
    // Sets every field (bases included) to its default.
    static void ApplyDefaults(Record& record, std::string_view typeName);

private:
    template <class T, class Base>
    static TypeInfo Describe(std::string name, std::vector<FieldDescription> fields);
    static void Add(TypeInfo info);
};

// The set of type names one kind of document may build. A document naming any
// other type is refused, so outside content can only make the records the game
// expects of it.
class TypeWhitelist {
public:
    TypeWhitelist() = default;
    TypeWhitelist(std::initializer_list<std::string> names) : names_(names) {}
    void Allow(std::string name) { names_.push_back(std::move(name)); }
    // Allowed when named, or when it derives from a named type.
    bool Allows(std::string_view typeName) const;

private:
    std::vector<std::string> names_;
};

// --- implementation -----------------------------------------------------------

namespace Detail {

template <class M>
struct FieldCodec {
    static_assert(std::is_base_of_v<Record, M>,
                  "a field is a number, bool, string, list or registered record");
    static constexpr FieldKind kind = FieldKind::Record;
    static std::string element() { return TypeNameOf(typeid(M)); }
    static Json Write(const M& value) { return Fields::ToJson(value, element()); }
    static bool Read(M& value, const Json& json, bool merge) {
        if (!json.is_object())
            return false;
        const auto layout = LayoutFor<M>();
        if (!merge)
            Detail::ApplyDefaults(value, *layout);
        Detail::Overwrite(value, *layout, json);
        return true;
    }
    static bool ReadFrom(M& value, JsonReader& in, bool merge) {
        if (in.Peek() != JsonReader::Kind::Object) {
            in.Skip();
            return false;
        }
        const auto layout = LayoutFor<M>();
        if (!merge)
            Detail::ApplyDefaults(value, *layout);
        Detail::OverwriteFrom(value, *layout, in);
        return true;
    }
};

// A codec's read from a text: its own where it has one, else through a document.
template <class Codec, class M>
bool ReadFromText(M& value, JsonReader& in, bool merge) {
    if constexpr (requires { Codec::ReadFrom(value, in, merge); }) {
        return Codec::ReadFrom(value, in, merge);
    } else {
        const Json json = ReadDocumentValue(in);
        return Codec::Read(value, json, merge);
    }
}

template <>
struct FieldCodec<bool> {
    static constexpr FieldKind kind = FieldKind::Bool;
    static std::string element() { return {}; }
    static Json Write(bool value) { return value; }
    static bool Read(bool& value, const Json& json, bool) {
        if (!json.is_boolean())
            return false;
        value = json.get<bool>();
        return true;
    }
    static bool ReadFrom(bool& value, JsonReader& in, bool) {
        if (in.Peek() != JsonReader::Kind::Bool) {
            in.Skip();
            return false;
        }
        value = in.ReadBool();
        return true;
    }
};

template <class I>
struct IntCodec {
    static constexpr FieldKind kind = FieldKind::Int;
    static std::string element() { return {}; }
    static Json Write(I value) { return static_cast<int64_t>(value); }
    // A whole number the type cannot hold is refused (the field keeps its
    // value), never clamped: above INT64_MAX is out of range of every field.
    static bool Read(I& value, const Json& json, bool) {
        if (!json.is_number_integer())
            return false;
        if (json.is_number_unsigned() && json.get<uint64_t>() > uint64_t(INT64_MAX))
            return false;
        const int64_t n = json.get<int64_t>();
        if (n < int64_t(std::numeric_limits<I>::min()) || n > int64_t(std::numeric_limits<I>::max()))
            return false;
        value = static_cast<I>(n);
        return true;
    }
    static bool ReadFrom(I& value, JsonReader& in, bool) {
        if (in.Peek() != JsonReader::Kind::Natural) {
            in.Skip();
            return false;
        }
        const JsonReader::Number number = in.ReadNumber();
        if (number.type == JsonReader::Number::Type::Unsigned && number.unsignedValue > uint64_t(INT64_MAX))
            return false;
        const int64_t n = number.type == JsonReader::Number::Type::Unsigned ? int64_t(number.unsignedValue)
                                                                            : number.integerValue;
        if (n < int64_t(std::numeric_limits<I>::min()) || n > int64_t(std::numeric_limits<I>::max()))
            return false;
        value = static_cast<I>(n);
        return true;
    }
};
template <>
struct FieldCodec<int32_t> : IntCodec<int32_t> {};
template <>
struct FieldCodec<int64_t> : IntCodec<int64_t> {};

template <class F>
struct RealCodec {
    static constexpr FieldKind kind = FieldKind::Real;
    static std::string element() { return {}; }
    static Json Write(F value) { return static_cast<double>(value); }
    // A number that would read as an infinity (1e39 for a float) is refused,
    // as an out-of-range whole number is. Below the largest float plus half
    // its last step the number still rounds to that float.
    static bool InRange(double d) {
        if constexpr (std::is_same_v<F, double>) {
            return std::isfinite(d);
        } else {
            constexpr int halfStep =
                std::numeric_limits<F>::max_exponent - std::numeric_limits<F>::digits - 1;
            return std::fabs(d) < double(std::numeric_limits<F>::max()) + std::ldexp(1.0, halfStep);
        }
    }
    static bool Read(F& value, const Json& json, bool) {
        if (!json.is_number())
            return false;
        const double d = json.get<double>();
        if (!InRange(d))
            return false;
        value = static_cast<F>(d);
        return true;
    }
    static bool ReadFrom(F& value, JsonReader& in, bool) {
        const JsonReader::Kind kind = in.Peek();
        if (kind != JsonReader::Kind::Natural && kind != JsonReader::Kind::Real) {
            in.Skip();
            return false;
        }
        const double d = in.ReadNumber().AsDouble();
        if (!InRange(d))
            return false;
        value = static_cast<F>(d);
        return true;
    }
};
template <>
struct FieldCodec<float> : RealCodec<float> {};
template <>
struct FieldCodec<double> : RealCodec<double> {};

template <>
struct FieldCodec<std::string> {
    static constexpr FieldKind kind = FieldKind::String;
    static std::string element() { return {}; }
    static Json Write(const std::string& value) { return value; }
    static bool Read(std::string& value, const Json& json, bool) {
        if (!json.is_string())
            return false;
        value = json.get<std::string>();
        return true;
    }
    static bool ReadFrom(std::string& value, JsonReader& in, bool) {
        if (in.Peek() != JsonReader::Kind::String) {
            in.Skip();
            return false;
        }
        value = in.ReadString();
        return true;
    }
};

template <>
struct FieldCodec<Color> {
    static constexpr FieldKind kind = FieldKind::Color;
    static std::string element() { return {}; }
    static Json Write(const Color& value) {
        Json out = Json::object();
        out["r"] = value.r;
        out["g"] = value.g;
        out["b"] = value.b;
        out["a"] = value.a;
        return out;
    }
    static bool Read(Color& value, const Json& json, bool) {
        if (!json.is_object())
            return false;
        Color read = value;
        for (auto [channel, name] : {std::pair{&read.r, "r"}, std::pair{&read.g, "g"},
                                     std::pair{&read.b, "b"}, std::pair{&read.a, "a"}}) {
            auto it = json.find(name);
            if (it == json.end())
                continue;
            if (!it->is_number())
                return false;
            *channel = it->get<float>();
        }
        value = read;
        return true;
    }
};

template <>
struct FieldCodec<Json> {
    static constexpr FieldKind kind = FieldKind::Json;
    static std::string element() { return {}; }
    static Json Write(const Json& value) { return value; }
    static bool Read(Json& value, const Json& json, bool) {
        value = json;
        return true;
    }
};

template <class E>
struct FieldCodec<std::vector<E>> {
    static constexpr FieldKind kind = FieldKind::List;
    static std::string element() {
        if constexpr (std::is_base_of_v<Record, E>)
            return TypeNameOf(typeid(E));
        else
            return {};
    }
    static Json Write(const std::vector<E>& value) {
        Json out = Json::array();
        for (const auto& e : value)
            out.push_back(FieldCodec<E>::Write(e));
        return out;
    }
    // A list is replaced whole; one bad element refuses the whole value.
    static bool Read(std::vector<E>& value, const Json& json, bool) {
        if (!json.is_array())
            return false;
        std::vector<E> fresh(json.size());
        const PendingReadMark pending = PendingReadCount();
        for (size_t i = 0; i < json.size(); ++i) {
            if constexpr (std::is_base_of_v<Record, E>)
                Detail::ApplyDefaults(fresh[i], *LayoutFor<E>());
            if (!FieldCodec<E>::Read(fresh[i], json[i], false)) {
                DropPendingReadsFrom(pending);
                return false;
            }
        }
        value = std::move(fresh);
        return true;
    }
    // As Read: every element is made before any is read, as an element's read
    // may leave work that holds on to where the element lives.
    static bool ReadFrom(std::vector<E>& value, JsonReader& in, bool) {
        if (in.Peek() != JsonReader::Kind::Array) {
            in.Skip();
            return false;
        }
        in.EnterArray();
        std::vector<E> fresh(in.CountElements());
        const PendingReadMark pending = PendingReadCount();
        size_t i = 0;
        for (; in.NextElement(); ++i) {
            if (i == fresh.size())
                throw JsonReader::GiveUp{};
            if constexpr (std::is_base_of_v<Record, E>)
                Detail::ApplyDefaults(fresh[i], *LayoutFor<E>());
            if (!ReadFromText<FieldCodec<E>>(fresh[i], in, false)) {
                in.SkipRest();
                DropPendingReadsFrom(pending);
                return false;
            }
        }
        if (i != fresh.size())
            throw JsonReader::GiveUp{};
        value = std::move(fresh);
        return true;
    }
};

}  // namespace Detail

namespace Detail {

// The data member a field stands for, reached from the record. Only the
// reach is made per record type and member type (MemberOf); the field's
// read, write and text read are made once per member type (MakeField), and
// once for the whole program for the plain member types (Fields.cpp).
template <class M>
struct MemberAccess {
    M& (*get)(Record&, const MemberAccess&) = nullptr;
    // The member pointer, kept as its bytes so that the type holding it need
    // not name the record's type.
    alignas(std::max_align_t) unsigned char member[2 * sizeof(void*)] = {};

    M& operator()(Record& record) const { return get(record, *this); }
    const M& operator()(const Record& record) const { return get(const_cast<Record&>(record), *this); }
};

template <class T, class M>
M& MemberOf(Record& record, const MemberAccess<M>& access) {
    M T::*member;
    std::memcpy(&member, access.member, sizeof member);
    return static_cast<T&>(record).*member;
}

template <class M>
FieldDescription MakeField(std::string name, const MemberAccess<M>& access, const M& defaultValue) {
    using Codec = FieldCodec<M>;
    FieldDescription d;
    d.name = std::move(name);
    d.kind = Codec::kind;
    if constexpr (Codec::kind == FieldKind::Record)
        d.defaultValue = Json::object();
    else
        d.defaultValue = Codec::Write(defaultValue);
    d.elementType = [] { return Codec::element(); };
    d.write = [access](const Record& r) { return Codec::Write(access(r)); };
    d.read = [access](Record& r, const Json& json, bool merge) {
        return Codec::Read(access(r), json, merge);
    };
    d.readFrom = [access](Record& r, JsonReader& in, bool merge) {
        return Detail::ReadFromText<Codec>(access(r), in, merge);
    };
    return d;
}

// The plain member types' fields are made once, in Fields.cpp.
extern template FieldDescription MakeField<bool>(std::string, const MemberAccess<bool>&, const bool&);
extern template FieldDescription MakeField<int32_t>(std::string, const MemberAccess<int32_t>&,
                                                    const int32_t&);
extern template FieldDescription MakeField<int64_t>(std::string, const MemberAccess<int64_t>&,
                                                    const int64_t&);
extern template FieldDescription MakeField<float>(std::string, const MemberAccess<float>&, const float&);
extern template FieldDescription MakeField<double>(std::string, const MemberAccess<double>&, const double&);
extern template FieldDescription MakeField<std::string>(std::string, const MemberAccess<std::string>&,
                                                        const std::string&);
extern template FieldDescription MakeField<Color>(std::string, const MemberAccess<Color>&, const Color&);
extern template FieldDescription MakeField<Json>(std::string, const MemberAccess<Json>&, const Json&);
extern template FieldDescription MakeField<std::vector<std::string>>(
    std::string, const MemberAccess<std::vector<std::string>>&, const std::vector<std::string>&);
extern template FieldDescription MakeField<std::vector<int32_t>>(std::string,
                                                                 const MemberAccess<std::vector<int32_t>>&,
                                                                 const std::vector<int32_t>&);
extern template FieldDescription MakeField<std::vector<double>>(std::string,
                                                                const MemberAccess<std::vector<double>>&,
                                                                const std::vector<double>&);

}  // namespace Detail

template <class T, class M>
FieldDescription Fields::Field(std::string name, M T::*member, M defaultValue) {
    Detail::MemberAccess<M> access;
    static_assert(sizeof member <= sizeof access.member);
    std::memcpy(access.member, &member, sizeof member);
    access.get = &Detail::MemberOf<T, M>;
    return Detail::MakeField<M>(std::move(name), access, defaultValue);
}

template <class T, class Base>
TypeInfo Fields::Describe(std::string name, std::vector<FieldDescription> fields) {
    static_assert(std::is_base_of_v<Record, T>);
    static_assert(std::is_default_constructible_v<T>);
    TypeInfo info;
    info.name = std::move(name);
    info.type = typeid(T);
    if constexpr (!std::is_void_v<Base>) {
        static_assert(std::is_base_of_v<Base, T>);
        info.baseName = Detail::TypeNameOf(typeid(Base));
    }
    info.fields = std::move(fields);
    info.create = [] {
        std::unique_ptr<T> record(new T());
        // A component notes which per-frame callbacks its class declares.
        if constexpr (requires { T::NoteDeclaredCallbacks(*record); })
            T::NoteDeclaredCallbacks(*record);
        return std::unique_ptr<Record>(std::move(record));
    };
    info.downcast = [](Record* record) -> void* { return dynamic_cast<T*>(record); };
    return info;
}

template <class T, class Base>
void Fields::Register(std::string name, std::vector<FieldDescription> fields) {
    Add(Describe<T, Base>(std::move(name), std::move(fields)));
}

template <class I, class Base>
void Fields::RegisterAbstract(std::string name, void* (*downcast)(Record*)) {
    static_assert(std::is_polymorphic_v<I>);
    TypeInfo info;
    info.name = std::move(name);
    info.type = typeid(I);
    if constexpr (!std::is_void_v<Base>)
        info.baseName = Detail::TypeNameOf(typeid(Base));
    info.downcast =
        downcast != nullptr ? downcast : [](Record* record) -> void* { return dynamic_cast<I*>(record); };
    Add(std::move(info));
}

template <class T, class Base, class V, class Map>
void Fields::RegisterKeepingOtherMembers(std::string name, std::vector<FieldDescription> fields,
                                         Map T::*members) {
    TypeInfo info = Describe<T, Base>(std::move(name), std::move(fields));
    info.readOtherMember = [members](Record& record, std::string_view key, const Json& json) {
        auto& kept = dynamic_cast<T&>(record).*members;
        // A member already kept merges, as a field's overwrite does; a new one starts from defaults.
        const auto found = kept.find(key);
        V value{};
        if (found != kept.end())
            value = found->second;
        else if constexpr (std::is_base_of_v<Record, V>)
            Detail::ApplyDefaults(value, *Detail::LayoutFor<V>());
        if (!Detail::FieldCodec<V>::Read(value, json, found != kept.end()))
            return false;
        kept.insert_or_assign(std::string(key), std::move(value));
        return true;
    };
    info.writeOtherMembers = [members](const Record& record, Json& out) {
        for (const auto& [key, value] : dynamic_cast<const T&>(record).*members)
            out[key] = Detail::FieldCodec<V>::Write(value);
    };
    Add(std::move(info));
}

}  // namespace Engine
