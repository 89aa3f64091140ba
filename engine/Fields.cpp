#include "engine/Fields.h"

#include <atomic>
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

using Detail::TypeLayout;
using Layout = std::shared_ptr<const TypeLayout>;

struct Registry {
    std::mutex mutex;
    std::deque<TypeInfo> types;  // registration order; a deque keeps entries in place as types are added
    ByName<size_t> byName;
    std::unordered_map<std::type_index, size_t> byType;
    // Every record read walks its type's chain (fields, subclass checks), so
    // the chain and its fields are kept per name until the next registration.
    ByName<Layout> layouts;
    std::atomic<uint64_t> generation{1};
};

Registry& registry() {
    static Registry r;
    return r;
}

const TypeInfo* FindLocked(Registry& r, std::string_view name) {
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : &r.types[it->second];
}

// The chain of types from the root down to `name` with their fields; no type,
// no chain and no fields for an unknown name. Called with the registry locked.
Layout LayoutLocked(Registry& r, std::string_view name) {
    if (auto it = r.layouts.find(name); it != r.layouts.end())
        return it->second;
    auto layout = std::make_shared<TypeLayout>();
    layout->name = std::string(name);
    const TypeInfo* t = FindLocked(r, name);
    if (t == nullptr)
        return layout;  // not kept: names from outside content could grow the table without end
    layout->type = t;
    while (t != nullptr && layout->chain.size() < 64) {
        layout->chain.insert(layout->chain.begin(), t);
        t = t->baseName.empty() ? nullptr : FindLocked(r, t->baseName);
    }
    for (const TypeInfo* type : layout->chain) {
        for (const auto& f : type->fields)
            layout->fields.push_back(&f);
        if (type->readOtherMember)
            layout->others = type;
    }
    return r.layouts.emplace(std::string(name), std::move(layout)).first->second;
}

// The registry's layout, kept per thread as well until the next registration:
// a bundle asks for its asset's type several times per asset it builds, and
// the lock and the copied name cost more than the read of a small record.
Layout LayoutNamed(std::string_view name) {
    struct Kept {
        uint64_t generation = 0;
        ByName<Layout> layouts;
    };
    thread_local Kept kept;
    // Read before the registry: a registration in between only empties the table once more.
    const uint64_t now = Detail::RegistryGeneration();
    if (kept.generation != now) {
        kept.layouts.clear();
        kept.generation = now;
    }
    if (auto it = kept.layouts.find(name); it != kept.layouts.end())
        return it->second;
    Layout layout;
    {
        Registry& r = registry();
        std::lock_guard lock(r.mutex);
        layout = LayoutLocked(r, name);
    }
    if (layout->type != nullptr)  // unknown names are not kept, as in the registry
        kept.layouts.emplace(std::string(name), layout);
    return layout;
}

// The first field of that name, bases' fields first; null when there is none.
const FieldDescription* FieldNamed(const TypeLayout& layout, std::string_view name, size_t& index) {
    for (index = 0; index < layout.fields.size(); ++index)
        if (layout.fields[index]->name == name)
            return layout.fields[index];
    return nullptr;
}

}  // namespace

// Kept per thread until the next registration: every typed asset load asks.
std::string Detail::TypeNameOf(std::type_index type) {
    struct Kept {
        uint64_t generation = 0;
        std::unordered_map<std::type_index, std::string> names;
    };
    thread_local Kept kept;
    const uint64_t now = RegistryGeneration();
    if (kept.generation != now) {
        kept.names.clear();
        kept.generation = now;
    }
    if (auto it = kept.names.find(type); it != kept.names.end())
        return it->second;
    const TypeInfo* t = Fields::Find(type);
    if (t == nullptr)
        return std::string();
    return kept.names.emplace(type, t->name).first->second;
}

std::shared_ptr<const TypeLayout> Detail::LayoutOf(std::type_index type) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.byType.find(type);
    return LayoutLocked(
        r, it == r.byType.end() ? std::string_view() : std::string_view(r.types[it->second].name));
}

uint64_t Detail::RegistryGeneration() {
    return registry().generation.load(std::memory_order_acquire);
}

void Fields::Add(TypeInfo info) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.layouts.clear();
    r.generation.fetch_add(1, std::memory_order_acq_rel);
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
    return LayoutNamed(typeName)->fields;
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
    const Layout layout = LayoutNamed(typeName);
    if (typeName == baseName)
        return layout->type != nullptr;
    for (const TypeInfo* t : layout->chain)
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

void Detail::ApplyDefaults(Record& record, const TypeLayout& layout) {
    for (const FieldDescription* f : layout.fields)
        f->read(record, f->defaultValue, false);
}

void Fields::ApplyDefaults(Record& record, std::string_view typeName) {
    Detail::ApplyDefaults(record, *LayoutNamed(typeName));
}

namespace {

// Which fields of a data asset's layout a newly made record already holds at
// their defaults, so that making one need not read those defaults again (a
// default is read from its JSON, which for a small record costs more than
// reading the record's own text). Found once per layout and thread: two
// records are made and, field by field in the order the defaults are read,
// each field is written out before and after its default is read; equal for
// both records, the read is passed over from then on. References and raw JSON
// values may stand for more than they write (a link, a compiled formula) and
// are always read. The trial's log lines and queued work are dropped. Only
// assets are tried: other records (components) may do more when made than a
// trial should.
const std::vector<bool>& FreshAtDefault(const TypeLayout& layout) {
    struct Kept {
        uint64_t generation = 0;
        std::unordered_map<const TypeLayout*, std::vector<bool>> plans;
    };
    thread_local Kept kept;
    const uint64_t now = Detail::RegistryGeneration();
    if (kept.generation != now) {
        kept.plans.clear();
        kept.generation = now;
    }
    auto [found, added] = kept.plans.try_emplace(&layout);
    std::vector<bool>& fresh = found->second;
    if (!added)
        return fresh;
    fresh.assign(layout.fields.size(), false);
    bool asset = false;
    for (const TypeInfo* type : layout.chain)
        asset = asset || type->name == "Asset";
    if (!asset)
        return fresh;
    LogHold hold;  // never released
    const Detail::PendingReadMark pending = Detail::PendingReadCount();
    try {
        const std::unique_ptr<Record> first = layout.type->create(), second = layout.type->create();
        for (size_t i = 0; i < layout.fields.size(); ++i) {
            const FieldDescription& f = *layout.fields[i];
            const bool plain = f.kind != FieldKind::Json && f.kind != FieldKind::Reference;
            bool same = plain;
            for (Record* record : {first.get(), second.get()}) {
                const Json before = same ? f.write(*record) : Json();
                f.read(*record, f.defaultValue, false);
                same = same && f.write(*record) == before;
            }
            fresh[i] = same;
        }
    } catch (...) {
        fresh.assign(layout.fields.size(), false);
    }
    Detail::DropPendingReadsFrom(pending);
    return fresh;
}

std::unique_ptr<Record> CreateOf(const TypeLayout& layout) {
    // An abstract type (Fields::RegisterAbstract) has no factory: nothing is built of it.
    if (layout.type == nullptr || !layout.type->create)
        return nullptr;
    const std::vector<bool>& fresh = FreshAtDefault(layout);
    auto record = layout.type->create();
    for (size_t i = 0; i < layout.fields.size(); ++i)
        if (!fresh[i])
            layout.fields[i]->read(*record, layout.fields[i]->defaultValue, false);
    return record;
}

}  // namespace

std::unique_ptr<Record> Fields::Create(std::string_view typeName) {
    return CreateOf(*LayoutNamed(typeName));
}

std::unique_ptr<Record> Fields::FromJson(std::string_view typeName, const Json& object) {
    const Layout layout = LayoutNamed(typeName);
    auto record = CreateOf(*layout);
    if (record != nullptr)
        Detail::Overwrite(*record, *layout, object);
    return record;
}

Json Fields::ToJson(const Record& record, std::string_view typeName) {
    const Layout layout = LayoutNamed(typeName);
    Json out = Json::object();
    for (const FieldDescription* f : layout->fields)
        out[f->name] = f->write(record);
    if (layout->others != nullptr)
        layout->others->writeOtherMembers(record, out);
    return out;
}

int Fields::Overwrite(Record& record, std::string_view typeName, const Json& object) {
    return Detail::Overwrite(record, *LayoutNamed(typeName), object);
}

int Detail::Overwrite(Record& record, const TypeLayout& layout, const Json& object) {
    const std::string& typeName = layout.name;
    if (!object.is_object()) {
        Log(LogType::Warning, "[Fields] Overwrite of " + typeName + " with a JSON " +
                                  std::string(JsonKindName(object)) + " instead of an object ignored");
        return 0;
    }
    int changed = 0;
    size_t index = 0;
    for (const auto& [key, value] : object.items()) {
        const FieldDescription* field = FieldNamed(layout, key, index);
        if (field == nullptr && layout.others != nullptr) {
            if (value.is_null())
                continue;  // null reads as absent
            if (layout.others->readOtherMember(record, key, value))
                ++changed;
            else
                Log(LogType::Warning, "[Fields] " + typeName + "." + key + " cannot take a JSON " +
                                          std::string(JsonKindName(value)) + "; kept");
            continue;
        }
        if (field == nullptr) {
            Log(LogType::Warning, "[Fields] " + typeName + " has no field \"" + key + "\"; ignored");
            continue;
        }
        if (value.is_null())
            continue;  // null reads as absent
        if (field->read(record, value, true))
            ++changed;
        else
            Log(LogType::Warning, "[Fields] " + typeName + "." + key + " cannot take a JSON " +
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
void Detail::OverwriteFrom(Record& record, const TypeLayout& layout, JsonReader& in) {
    const std::string& typeName = layout.name;
    in.EnterObject();
    SeenFields seen(layout.fields.size());
    std::vector<std::string> unknown;
    std::string_view key;
    size_t index = 0;
    while (in.NextMember(key)) {
        const FieldDescription* found = FieldNamed(layout, key, index);
        if (found == nullptr && layout.others != nullptr) {
            // Kept by name; a name given twice keeps its last value, as the document read does.
            const std::string name(key);
            const JsonReader::Kind kind = in.Peek();
            if (kind == JsonReader::Kind::Null) {
                in.ReadNull();  // null reads as absent
                continue;
            }
            if (!layout.others->readOtherMember(record, name, Detail::ReadDocumentValue(in)))
                Log(LogType::Warning, "[Fields] " + typeName + "." + name + " cannot take a JSON " +
                                          std::string(JsonReader::KindName(kind)) + "; kept");
            continue;
        }
        if (found == nullptr) {
            for (const std::string& name : unknown)
                if (name == key)
                    throw JsonReader::GiveUp{};
            unknown.emplace_back(key);
            Log(LogType::Warning,
                "[Fields] " + typeName + " has no field \"" + std::string(key) + "\"; ignored");
            in.Skip();
            continue;
        }
        if (!seen.Mark(index))
            throw JsonReader::GiveUp{};
        const FieldDescription& field = *found;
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
            Log(LogType::Warning, "[Fields] " + typeName + "." + field.name + " cannot take a JSON " +
                                      std::string(JsonReader::KindName(kind)) + "; kept");
    }
}

// Anything thrown on the way, the reader giving up or a field's read failing,
// leaves the text to the document read, which does all of it again.
std::unique_ptr<Record> Fields::FromJsonText(std::string_view typeName, std::string_view text,
                                             bool& handled) {
    handled = false;
    const Layout layout = LayoutNamed(typeName);
    if (layout->type == nullptr)
        return nullptr;
    LogHold hold;
    const Detail::PendingReadMark pending = Detail::PendingReadCount();
    try {
        JsonReader in(text);
        if (in.Peek() != JsonReader::Kind::Object)
            return nullptr;
        std::unique_ptr<Record> record = CreateOf(*layout);
        Detail::OverwriteFrom(*record, *layout, in);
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

namespace Detail {
template FieldDescription MakeField<bool>(std::string, const MemberAccess<bool>&, const bool&);
template FieldDescription MakeField<int32_t>(std::string, const MemberAccess<int32_t>&, const int32_t&);
template FieldDescription MakeField<int64_t>(std::string, const MemberAccess<int64_t>&, const int64_t&);
template FieldDescription MakeField<float>(std::string, const MemberAccess<float>&, const float&);
template FieldDescription MakeField<double>(std::string, const MemberAccess<double>&, const double&);
template FieldDescription MakeField<std::string>(std::string, const MemberAccess<std::string>&,
                                                 const std::string&);
template FieldDescription MakeField<Color>(std::string, const MemberAccess<Color>&, const Color&);
template FieldDescription MakeField<Json>(std::string, const MemberAccess<Json>&, const Json&);
template FieldDescription MakeField<std::vector<std::string>>(std::string,
                                                              const MemberAccess<std::vector<std::string>>&,
                                                              const std::vector<std::string>&);
template FieldDescription MakeField<std::vector<int32_t>>(std::string,
                                                          const MemberAccess<std::vector<int32_t>>&,
                                                          const std::vector<int32_t>&);
template FieldDescription MakeField<std::vector<double>>(std::string,
                                                         const MemberAccess<std::vector<double>>&,
                                                         const std::vector<double>&);
}  // namespace Detail

}  // namespace Engine
