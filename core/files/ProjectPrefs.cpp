/*
 * Keeps typed preferences in four lists, one per value type, and mirrors them in one JSON file. A
 * single lookup maps each key to a pointer into those lists, so it has to be rebuilt whenever a
 * list grows or shrinks. Changes go through SetValue or the delete methods, which mark the data
 * dirty and save the whole file at once. The static ProjectPrefs functions forward to one shared
 * implementation, made on first use unless Initialize supplied one.
 */
#include "core/files/ProjectPrefs.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>

#include "core/SystemExceptions.h"
#include "core/json/JsonRecord.h"
#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/Wiring.h"

namespace Moorfield::Core {

namespace {

constexpr const char* kInvalidCast = "Specified cast is not valid.";

// A float written as its shortest text, so 0.1f is stored as 0.1. JSON has no
// non-finite numbers (they would be written as null and read back as 0), so
// those are kept as the texts "NaN", "Infinity" and "-Infinity".
Engine::Json FloatJson(float value) {
    if (!std::isfinite(value))
        return Engine::JsonFromDouble(value);
    // Widening 0.1f straight to double would give 0.10000000149011612; going through the text
    // "0.1" gives the double nearest to 0.1. to_chars adds no terminator, so result.ptr marks the
    // end of the text.
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return Engine::Json(std::stod(std::string(text, result.ptr)));
}

template <class E>
Engine::Json EntriesJson(const std::vector<E>& entries) {
    // Made as an array from the start, so that a list without entries is written as [] and passes
    // the is_array check in ReadEntries.
    Engine::Json list = Engine::Json::array();
    for (const E& e : entries) {
        Engine::Json item = Engine::Json::object();
        item["key"] = e.key;
        if constexpr (std::is_same_v<E, ProjectPrefFloatEntry>)
            item["value"] = FloatJson(e.value);
        else if constexpr (std::is_same_v<E, ProjectPrefStringEntry>)
            item["value"] = e.value ? Engine::Json(*e.value) : Engine::Json();
        else
            item["value"] = e.value;
        list.push_back(std::move(item));
    }
    return list;
}

template <class E>
void ReadEntries(const Engine::Json& file, const char* member, std::vector<E>& entries) {
    const Engine::Json* list = Engine::JsonMember(file, member);
    // A file without this list is accepted, and the entries stay as they were.
    if (!list)
        return;
    if (!list->is_array())
        throw Engine::JsonException(std::string(member) + " is not a list");
    // Entries are gathered here and moved over only at the end, so a bad item leaves this list
    // untouched. Lists read by earlier calls keep their new content.
    std::vector<E> read;
    for (const Engine::Json& item : *list) {
        E entry;
        ReadRecordMember(item, "key", entry.key);
        if constexpr (std::is_same_v<E, ProjectPrefStringEntry>) {
            if (const Engine::Json* v = Engine::JsonMember(item, "value"))
                entry.value = v->get<std::string>();
        } else if constexpr (std::is_same_v<E, ProjectPrefFloatEntry>) {
            if (const Engine::Json* v = Engine::JsonMember(item, "value")) {
                const std::optional<double> number = Engine::JsonDouble(v);
                // A value that is present but not a number fails the whole load; a missing value
                // leaves the new entry's initial one.
                if (!number)
                    throw Engine::JsonException("the float preference \"" + entry.key + "\" is no number");
                entry.value = float(*number);
            }
        } else {
            ReadRecordMember(item, "value", entry.value);
        }
        read.push_back(std::move(entry));
    }
    entries = std::move(read);
}

}  // namespace

template <class V>
void ProjectPrefTypedEntry<V>::SetValue(const ProjectPrefValue& v) {
    // A string entry takes a value of another type as an absent string. The other entries throw
    // and keep what they had.
    if constexpr (std::is_same_v<V, std::optional<std::string>>) {
        const auto* text = std::get_if<std::optional<std::string>>(&v);
        value = text ? *text : std::nullopt;
    } else {
        const V* typed = std::get_if<V>(&v);
        if (!typed)
            throw InvalidCastException(kInvalidCast);
        value = *typed;
    }
}

// The template's body is in this source file, so the four value types are instantiated here for
// code elsewhere to link against.
template class ProjectPrefTypedEntry<int32_t>;
template class ProjectPrefTypedEntry<float>;
template class ProjectPrefTypedEntry<bool>;
template class ProjectPrefTypedEntry<std::optional<std::string>>;

template <class V>
V AbstractProjectPrefs::Get(const std::string& key, const V& defaultValue) {
    const auto found = _lookup.find(key);
    if (found == _lookup.end()) {
        // Reading an unknown key is also a write: the default is stored under the key and the file
        // saved, so later reads find it. An absent string as default makes SetValue throw instead.
        SetValue(key, defaultValue);
        return defaultValue;
    }
    const ProjectPrefValue value = found->second->val();
    // Types are matched exactly and not converted: a key stored as the int 3 throws when it is
    // read as a float.
    const V* typed = std::get_if<V>(&value);
    if (!typed)
        throw InvalidCastException(kInvalidCast);
    return *typed;
}

// The typed getters in the header use these; without them an optimised build
// inlines nothing here and the game library lacks the symbols.
template int32_t AbstractProjectPrefs::Get<int32_t>(const std::string&, const int32_t&);
template float AbstractProjectPrefs::Get<float>(const std::string&, const float&);
template bool AbstractProjectPrefs::Get<bool>(const std::string&, const bool&);
template std::optional<std::string> AbstractProjectPrefs::Get<std::optional<std::string>>(
    const std::string&, const std::optional<std::string>&);

void AbstractProjectPrefs::SetValue(const std::string& key, const ProjectPrefValue& value) {
    const auto found = _lookup.find(key);
    if (found != _lookup.end()) {
        // The comparison covers the type as well as the value, so int 1 and float 1 differ.
        // Setting an equal value skips the file write; NaN is unequal to itself and is therefore
        // written each time.
        if (found->second->val() == value)
            return;
        // A key keeps the type it was first stored with. For int, float and bool entries a value
        // of another type throws here, before the data is marked dirty or saved.
        found->second->SetValue(value);
    } else {
        // The type held by the variant chooses the list that a new key joins.
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, int32_t>)
                    intData.emplace_back(key, value);
                if constexpr (std::is_same_v<V, float>)
                    floatData.emplace_back(key, value);
                if constexpr (std::is_same_v<V, bool>)
                    boolData.emplace_back(key, value);
                if constexpr (std::is_same_v<V, std::optional<std::string>>) {
                    // Only new keys are refused an absent string. An existing string entry can be
                    // set to one, and EntriesJson then writes it as null.
                    if (!v)
                        throw NotImplementedException("A preference cannot store an absent string");
                    stringData.emplace_back(key, value);
                }
            },
            value);
        // Adding to a vector can move all its entries to new memory, which would leave the lookup
        // with dangling pointers.
        RebuildLookup();
    }
    _isDirty = true;
    Save();
}

void AbstractProjectPrefs::DeleteKey(const std::string& key) {
    if (!HasKey(key)) {
        DEBUG_LOG_WARNING_FORMAT("Could not delete key {0} since it does not exist in {1}.", key, filePath());
        return;
    }
    // The lookup does not tell which list holds the key, so it is removed from all four.
    const auto unlist = [&key](auto& list) {
        std::erase_if(list, [&key](const auto& e) { return e.key == key; });
    };
    unlist(intData);
    unlist(floatData);
    unlist(boolData);
    unlist(stringData);
    // Erasing shifts the later entries of a list, so pointers to them would now name the wrong
    // entry or none.
    RebuildLookup();
    _isDirty = true;
    Save();
}

void AbstractProjectPrefs::DeleteAll() {
    intData.clear();
    floatData.clear();
    boolData.clear();
    stringData.clear();
    // The pointers must go together with the entries they point to.
    _lookup.clear();
    _isDirty = true;
    Save();
}

void AbstractProjectPrefs::Save() {
    if (!_isDirty)
        return;
    const std::string path = filePath();
    // After a failed load, memory may hold only part of the file, and saving would overwrite the
    // rest. Changes then last only as long as this object, and the data stays dirty.
    if (_loadFailed) {
        Debug::LogError("[ProjectPrefs] Not saved: " + path + " could not be read, so it is left as it is");
        return;
    }
    try {
        Engine::Json file = Engine::Json::object();
        file["version"] = version;
        file["intData"] = EntriesJson(intData);
        file["floatData"] = EntriesJson(floatData);
        file["boolData"] = EntriesJson(boolData);
        file["stringData"] = EntriesJson(stringData);
        const std::filesystem::path parent = std::filesystem::path(path).parent_path();
        // A bare file name has no parent, and so no directory to create.
        if (!parent.empty())
            Engine::Files::CreateDirectories(parent.string());
        Engine::Files::WriteAtomic(path, Engine::WriteJson(file, Engine::JsonStyle::Indented));
        // Cleared only once the write has succeeded. After an error the flag stays set, so the
        // next Save tries again with everything changed so far.
        _isDirty = false;
    } catch (const std::exception& e) {
        Debug::LogException(e);
    }
}

void AbstractProjectPrefs::Load() {
    try {
        const std::string path = filePath();
        // A file that does not exist yet is no failure: _loadFailed stays as it is, and the first
        // change creates the file.
        if (Engine::Files::Exists(path)) {
            const std::optional<std::string> text = Engine::Files::ReadAll(path);
            if (!text)
                throw IOException("Could not read " + path);
            const Engine::Json file = Engine::ParseJson(*text);
            if (!file.is_object())
                throw Engine::JsonException(path + " does not hold a JSON object");
            ReadRecordMember(file, "version", version);
            ReadEntries(file, "intData", intData);
            ReadEntries(file, "floatData", floatData);
            ReadEntries(file, "boolData", boolData);
            ReadEntries(file, "stringData", stringData);
            // A file with a higher version counts as a failed load, so Save will not replace it
            // with one written in this version's form.
            if (version > VERSION)
                throw InvalidOperationException(
                    Engine::FormatComposite("{0} version {1} is higher than current supported version {2}",
                                            {path, version, VERSION}));
        }
        _lookup.clear();
        // Keys must be unique across all four lists, not just within one: "speed" in both intData
        // and floatData fails the load. The stored pointers hold until a list next changes.
        const auto add = [this](auto& list) {
            for (auto& e : list)
                if (!_lookup.emplace(e.key, &e).second)
                    throw ArgumentException("An item with the same key has already been added. Key: " +
                                            e.key);
        };
        add(intData);
        add(floatData);
        add(boolData);
        add(stringData);
        _isDirty = false;
    } catch (const std::exception& e) {
        // Errors end here and do not reach the caller; this flag is what later stops Save from
        // touching the file.
        _loadFailed = true;
        Debug::LogException(e);
    }
}

void AbstractProjectPrefs::RebuildLookup() {
    // emplace keeps the first entry for a key, so for a key held in two lists the order int,
    // float, bool, string decides which one is found.
    _lookup.clear();
    for (auto& e : intData)
        _lookup.emplace(e.key, &e);
    for (auto& e : floatData)
        _lookup.emplace(e.key, &e);
    for (auto& e : boolData)
        _lookup.emplace(e.key, &e);
    for (auto& e : stringData)
        _lookup.emplace(e.key, &e);
}

std::string DefaultProjectPrefs::filePath() const {
    return Engine::Application::resourcesPath() + "/" + PROJECT_PREFS_FILE_PATH;
}

namespace {

std::shared_ptr<IProjectPrefsImplementation>& Current() {
    return Engine::Wired<std::shared_ptr<IProjectPrefsImplementation>, struct CurrentTable>("core");
}

bool& Tried() {
    return Engine::Wired<bool, struct TriedTable>("core");
}

}  // namespace

void ProjectPrefs::Initialize(std::shared_ptr<IProjectPrefsImplementation> implementation) {
    Current() = std::move(implementation);
    // Set even when the given pointer is null. No default is then built, setters do nothing and
    // getters return the caller's default.
    Tried() = true;
}

IProjectPrefsImplementation* ProjectPrefs::implementation() {
    if (!Current() && !Tried()) {
        // Set before the attempt, so a constructor that throws is logged once and not run again on
        // every later call.
        Tried() = true;
        try {
            Current() = std::make_shared<DefaultProjectPrefs>();
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
    }
    return Current().get();
}

void ProjectPrefs::SetInt(const std::string& key, int32_t value) {
    if (auto* p = implementation())
        p->SetInt(key, value);
}
int32_t ProjectPrefs::GetInt(const std::string& key, int32_t defaultValue) {
    auto* p = implementation();
    // Without an implementation the default is returned but not stored, unlike a miss in
    // AbstractProjectPrefs::Get.
    return p ? p->GetInt(key, defaultValue) : defaultValue;
}
void ProjectPrefs::SetFloat(const std::string& key, float value) {
    if (auto* p = implementation())
        p->SetFloat(key, value);
}
float ProjectPrefs::GetFloat(const std::string& key, float defaultValue) {
    auto* p = implementation();
    return p ? p->GetFloat(key, defaultValue) : defaultValue;
}
void ProjectPrefs::SetString(const std::string& key, const std::string& value) {
    if (auto* p = implementation())
        p->SetString(key, value);
}
std::optional<std::string> ProjectPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    auto* p = implementation();
    // The default is wrapped by hand because both branches must yield the same optional type.
    return p ? p->GetString(key, defaultValue) : std::optional<std::string>(defaultValue);
}
void ProjectPrefs::SetBool(const std::string& key, bool value) {
    if (auto* p = implementation())
        p->SetBool(key, value);
}
bool ProjectPrefs::GetBool(const std::string& key, bool defaultValue) {
    auto* p = implementation();
    return p ? p->GetBool(key, defaultValue) : defaultValue;
}
bool ProjectPrefs::HasKey(const std::string& key) {
    auto* p = implementation();
    // Without an implementation no key exists.
    return p && p->HasKey(key);
}
void ProjectPrefs::DeleteKey(const std::string& key) {
    if (auto* p = implementation())
        p->DeleteKey(key);
}
void ProjectPrefs::DeleteAll() {
    if (auto* p = implementation())
        p->DeleteAll();
}

}  // namespace Moorfield::Core
