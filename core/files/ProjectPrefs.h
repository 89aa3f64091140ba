#pragma once
// Project preference files: a typed key-value store kept in one JSON file, for
// settings of the project rather than of the player (those live in
// Engine::Prefs).
//
// - IProjectPrefsImplementation: the store's operations.
// - AbstractProjectPrefs: the store on a file; every change is written at once.
//   A getter of a missing key stores its default first. Reading a key with the
//   getter of another kind is an InvalidCastException.
// - DefaultProjectPrefs: the file "projectprefs.json" in the application's
//   resources folder; ProjectPrefsAtPath: a file of the caller's choosing.
// - ProjectPrefs: a static front over one exchangeable store.
//
// File: {"version": 1, "intData": [{"key", "value"}...], "floatData": [...],
// "boolData": [...], "stringData": [...]}, indented. A file of a newer version,
// or one that cannot be read, is logged and never written over.
//
// Threading: main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "core/Debug.h"
#include "engine/Json.h"

namespace Moorfield::Core {

class IProjectPrefsImplementation {
public:
    virtual ~IProjectPrefsImplementation() = default;
    virtual void SetInt(const std::string& key, int32_t value) = 0;
    virtual int32_t GetInt(const std::string& key, int32_t defaultValue) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual float GetFloat(const std::string& key, float defaultValue) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual std::optional<std::string> GetString(const std::string& key, const std::string& defaultValue) = 0;
    virtual void SetBool(const std::string& key, bool value) = 0;
    virtual bool GetBool(const std::string& key, bool defaultValue) = 0;
    virtual bool HasKey(const std::string& key) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
};

// An untyped preference value; a string entry may hold no string.
using ProjectPrefValue = std::variant<int32_t, float, bool, std::optional<std::string>>;

class ProjectPrefEntry {
public:
    ProjectPrefEntry() = default;
    explicit ProjectPrefEntry(std::string key) : key(std::move(key)) {}
    virtual ~ProjectPrefEntry() = default;

    std::string key;

    virtual ProjectPrefValue val() const = 0;
    virtual ProjectPrefValue GetValue() const { return val(); }
    virtual void SetValue(const ProjectPrefValue& value) = 0;
    const std::string& GetKey() const { return key; }
};

// An entry of one kind. A number or boolean entry given a value of another
// kind fails with InvalidCastException; a string entry stores no string.
template <class V>
class ProjectPrefTypedEntry : public ProjectPrefEntry {
public:
    ProjectPrefTypedEntry() = default;
    ProjectPrefTypedEntry(std::string key, const ProjectPrefValue& v) : ProjectPrefEntry(std::move(key)) {
        SetValue(v);
    }

    V value{};

    ProjectPrefValue val() const override { return value; }
    void SetValue(const ProjectPrefValue& v) override;
};

using ProjectPrefIntEntry = ProjectPrefTypedEntry<int32_t>;
using ProjectPrefFloatEntry = ProjectPrefTypedEntry<float>;
using ProjectPrefBoolEntry = ProjectPrefTypedEntry<bool>;
using ProjectPrefStringEntry = ProjectPrefTypedEntry<std::optional<std::string>>;

class AbstractProjectPrefs : public IProjectPrefsImplementation {
public:
    static constexpr int32_t VERSION = 1;

    int32_t version = VERSION;
    std::vector<ProjectPrefIntEntry> intData;
    std::vector<ProjectPrefFloatEntry> floatData;
    std::vector<ProjectPrefBoolEntry> boolData;
    std::vector<ProjectPrefStringEntry> stringData;

    void SetInt(const std::string& key, int32_t value) override { SetValue(key, value); }
    int32_t GetInt(const std::string& key, int32_t defaultValue) override {
        return Get<int32_t>(key, defaultValue);
    }
    void SetFloat(const std::string& key, float value) override { SetValue(key, value); }
    float GetFloat(const std::string& key, float defaultValue) override {
        return Get<float>(key, defaultValue);
    }
    void SetString(const std::string& key, const std::string& value) override {
        SetValue(key, std::optional<std::string>(value));
    }
    std::optional<std::string> GetString(const std::string& key, const std::string& defaultValue) override {
        return Get<std::optional<std::string>>(key, std::optional<std::string>(defaultValue));
    }
    void SetBool(const std::string& key, bool value) override { SetValue(key, value); }
    bool GetBool(const std::string& key, bool defaultValue) override { return Get<bool>(key, defaultValue); }
    bool HasKey(const std::string& key) override { return _lookup.count(key) != 0; }
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;

    // The full path of the file.
    virtual std::string filePath() const = 0;

protected:
    AbstractProjectPrefs() = default;
    // Reads the file when there is one; derived constructors call it once
    // their path is known.
    void Load();

private:
    template <class V>
    V Get(const std::string& key, const V& defaultValue);
    void SetValue(const std::string& key, const ProjectPrefValue& value);
    void Save();
    void RebuildLookup();

    std::unordered_map<std::string, ProjectPrefEntry*> _lookup;
    bool _isDirty = false;
    // Set when the file could not be read: it is then never written over.
    bool _loadFailed = false;
};

class DefaultProjectPrefs : public AbstractProjectPrefs {
public:
    static constexpr const char* PROJECT_PREFS_FILE_PATH = "projectprefs.json";
    DefaultProjectPrefs() { Load(); }
    std::string filePath() const override;
};

class ProjectPrefsAtPath : public AbstractProjectPrefs {
public:
    explicit ProjectPrefsAtPath(std::string filePath) : _filePath(std::move(filePath)) { Load(); }
    std::string filePath() const override { return _filePath; }

private:
    std::string _filePath;
};

class ProjectPrefs {
public:
    // Replaces the current store.
    static void Initialize(std::shared_ptr<IProjectPrefsImplementation> implementation);
    // Makes a new T and keeps it; a failure is logged and keeps the old store.
    template <class T>
    static void Load() {
        try {
            Initialize(std::make_shared<T>());
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
    }

    // Forwarders to the current store; with no store the getters give their
    // defaults and the setters do nothing.
    static void SetInt(const std::string& key, int32_t value);
    static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0);
    static void SetString(const std::string& key, const std::string& value);
    static std::optional<std::string> GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetBool(const std::string& key, bool value);
    static bool GetBool(const std::string& key, bool defaultValue = false);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

private:
    static IProjectPrefsImplementation* implementation();
};

}  // namespace Moorfield::Core
