#include "engine/Fields.h"

#include <deque>
#include <mutex>
#include <unordered_map>

#include "engine/Log.h"

namespace Engine {

namespace {

struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
template <class V>
using ByName = std::unordered_map<std::string, V, NameHash, std::equal_to<>>;

struct Registry {
    std::mutex mutex;
    std::deque<TypeInfo> types;  // registration order; a deque keeps entries in place as types are added
    ByName<size_t> byName;
    std::unordered_map<std::type_index, size_t> byType;
    // Every record read walks its type's chain (fields, subclass checks), so
    // the chain and its fields are kept per name until the next registration.
    struct Flattened {
        std::vector<const TypeInfo*> chain;
        std::vector<const FieldDescription*> fields;
    };
    ByName<Flattened> flattened;
};

Registry& registry() {
    static Registry r;
    return r;
}

const TypeInfo* FindLocked(Registry& r, std::string_view name) {
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : &r.types[it->second];
}

// The chain of types from the root down to `name` with their fields; empty
// for an unknown name. Called with the registry locked.
const Registry::Flattened& FlattenedLocked(Registry& r, std::string_view name) {
    if (auto it = r.flattened.find(name); it != r.flattened.end())
        return it->second;
    static const Registry::Flattened unknown;
    const TypeInfo* t = FindLocked(r, name);
    if (t == nullptr)
        return unknown;  // not kept: names from outside content could grow it without end
    Registry::Flattened flat;
    while (t != nullptr && flat.chain.size() < 64) {
        flat.chain.insert(flat.chain.begin(), t);
        t = t->baseName.empty() ? nullptr : FindLocked(r, t->baseName);
    }
    for (const TypeInfo* type : flat.chain)
        for (const auto& f : type->fields)
            flat.fields.push_back(&f);
    return r.flattened.emplace(std::string(name), std::move(flat)).first->second;
}

}  // namespace

std::string Detail::TypeNameOf(std::type_index type) {
    const TypeInfo* t = Fields::Find(type);
    return t != nullptr ? t->name : std::string();
}

void Fields::Add(TypeInfo info) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.flattened.clear();
    if (auto it = r.byName.find(info.name); it != r.byName.end()) {
        r.byType.erase(r.types[it->second].type);
        r.byType[info.type] = it->second;
        r.types[it->second] = std::move(info);
        return;
    }
    r.byName[info.name] = r.types.size();
    r.byType[info.type] = r.types.size();
    r.types.push_back(std::move(info));
}

// Types are never removed and the deque never moves them, so a pointer handed
// out stays valid; registering a name again replaces that entry in place.
const TypeInfo* Fields::Find(std::string_view name) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return FindLocked(r, name);
}

const TypeInfo* Fields::Find(std::type_index type) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : &r.types[it->second];
}

std::vector<const FieldDescription*> Fields::GetFields(std::string_view typeName) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return FlattenedLocked(r, typeName).fields;
}

namespace {
void CollectRecursive(std::string_view typeName, const std::string& prefix, int depth,
                      std::vector<std::string>& out) {
    for (const FieldDescription* f : Fields::GetFields(typeName)) {
        out.push_back(prefix + f->name);
        if (f->kind == FieldKind::Record && depth < 16)
            CollectRecursive(f->elementType(), prefix + f->name + ".", depth + 1, out);
    }
}
}  // namespace

std::vector<std::string> Fields::GetFieldsRecursive(std::string_view typeName) {
    std::vector<std::string> out;
    CollectRecursive(typeName, "", 0, out);
    return out;
}

const FieldDescription* Fields::GetField(std::string_view typeName, std::string_view fieldName) {
    for (const FieldDescription* f : GetFields(typeName))
        if (f->name == fieldName)
            return f;
    return nullptr;
}

bool Fields::IsSubclassOf(std::string_view typeName, std::string_view baseName) {
    if (typeName == baseName)
        return Find(typeName) != nullptr;
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    for (const TypeInfo* t : FlattenedLocked(r, typeName).chain)
        if (t->name == baseName)
            return true;
    return false;
}

std::vector<std::string> Fields::GetSubclasses(std::string_view baseName) {
    std::vector<std::string> names;
    {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        for (const auto& t : r.types)
            names.push_back(t.name);
    }
    std::vector<std::string> out;
    for (const auto& n : names)
        if (n != baseName && IsSubclassOf(n, baseName))
            out.push_back(n);
    return out;
}

void Fields::ApplyDefaults(Record& record, std::string_view typeName) {
    for (const FieldDescription* f : GetFields(typeName))
        f->read(record, f->defaultValue, false);
}

std::unique_ptr<Record> Fields::Create(std::string_view typeName) {
    const TypeInfo* t = Find(typeName);
    if (t == nullptr)
        return nullptr;
    auto record = t->create();
    ApplyDefaults(*record, typeName);
    return record;
}

std::unique_ptr<Record> Fields::FromJson(std::string_view typeName, const Json& object) {
    auto record = Create(typeName);
    if (record != nullptr)
        Overwrite(*record, typeName, object);
    return record;
}

Json Fields::ToJson(const Record& record, std::string_view typeName) {
    Json out = Json::object();
    for (const FieldDescription* f : GetFields(typeName))
        out[f->name] = f->write(record);
    return out;
}

int Fields::Overwrite(Record& record, std::string_view typeName, const Json& object) {
    if (!object.is_object()) {
        Log(LogType::Warning, "[Fields] Overwrite of " + std::string(typeName) + " with a JSON " +
                                  std::string(JsonKindName(object)) + " instead of an object ignored");
        return 0;
    }
    const auto fields = GetFields(typeName);
    int changed = 0;
    for (const auto& [key, value] : object.items()) {
        const FieldDescription* field = nullptr;
        for (const FieldDescription* f : fields)
            if (f->name == key) {
                field = f;
                break;
            }
        if (field == nullptr) {
            Log(LogType::Warning,
                "[Fields] " + std::string(typeName) + " has no field \"" + key + "\"; ignored");
            continue;
        }
        if (value.is_null())
            continue;  // null reads as absent
        if (field->read(record, value, true))
            ++changed;
        else
            Log(LogType::Warning, "[Fields] " + std::string(typeName) + "." + key + " cannot take a JSON " +
                                      std::string(JsonKindName(value)) + "; kept");
    }
    return changed;
}

namespace {

// Which of a type's fields an object has named so far.
class SeenFields {
public:
    explicit SeenFields(size_t count) {
        if (count > kInline * 64)
            more_.resize((count + 63) / 64);
    }
    // Marks the field; false when it was marked already.
    bool Mark(size_t index) {
        uint64_t& word = more_.empty() ? inline_[index / 64] : more_[index / 64];
        const uint64_t bit = uint64_t{1} << (index % 64);
        if (word & bit)
            return false;
        word |= bit;
        return true;
    }

private:
    static constexpr size_t kInline = 4;
    uint64_t inline_[kInline] = {};
    std::vector<uint64_t> more_;
};

}  // namespace

Json Detail::ReadDocumentValue(JsonReader& in) {
    const std::string_view text = in.Skip();
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception&) {
        throw JsonReader::GiveUp{};
    }
}

// The overwrite above, member by member as the text gives them. A name given
// twice is left to the document read, where the last value is the only one.
void Fields::OverwriteFrom(Record& record, std::string_view typeName, JsonReader& in) {
    const auto fields = GetFields(typeName);
    in.EnterObject();
    SeenFields seen(fields.size());
    std::vector<std::string> unknown;
    std::string_view key;
    while (in.NextMember(key)) {
        size_t index = 0;
        while (index < fields.size() && fields[index]->name != key)
            ++index;
        if (index == fields.size()) {
            for (const std::string& name : unknown)
                if (name == key)
                    throw JsonReader::GiveUp{};
            unknown.emplace_back(key);
            Log(LogType::Warning,
                "[Fields] " + std::string(typeName) + " has no field \"" + std::string(key) + "\"; ignored");
            in.Skip();
            continue;
        }
        if (!seen.Mark(index))
            throw JsonReader::GiveUp{};
        const FieldDescription& field = *fields[index];
        const JsonReader::Kind kind = in.Peek();
        if (kind == JsonReader::Kind::Null) {
            in.ReadNull();  // null reads as absent
            continue;
        }
        bool taken = false;
        if (field.readFrom) {
            taken = field.readFrom(record, in, true);
        } else {
            const Json value = Detail::ReadDocumentValue(in);
            taken = field.read(record, value, true);
        }
        if (!taken)
            Log(LogType::Warning, "[Fields] " + std::string(typeName) + "." + field.name +
                                      " cannot take a JSON " + std::string(JsonReader::KindName(kind)) +
                                      "; kept");
    }
}

// Anything thrown on the way, the reader giving up or a field's read failing,
// leaves the text to the document read, which does all of it again.
std::unique_ptr<Record> Fields::FromJsonText(std::string_view typeName, std::string_view text,
                                             bool& handled) {
    handled = false;
    if (Find(typeName) == nullptr)
        return nullptr;
    LogHold hold;
    const Detail::PendingReadMark pending = Detail::PendingReadCount();
    try {
        JsonReader in(text);
        if (in.Peek() != JsonReader::Kind::Object)
            return nullptr;
        std::unique_ptr<Record> record = Create(typeName);
        if (record == nullptr)
            return nullptr;
        OverwriteFrom(*record, typeName, in);
        in.Finish();
        hold.Release();
        handled = true;
        return record;
    } catch (...) {
        Detail::DropPendingReadsFrom(pending);
        return nullptr;
    }
}

bool TypeWhitelist::Allows(std::string_view typeName) const {
    for (const auto& n : names_)
        if (Fields::IsSubclassOf(typeName, n))
            return true;
    return false;
}

}  // namespace Engine
