#pragma once
// Engine::Prefs: per-device preferences, ints, floats and strings by key, kept
// in "prefs.json" in the persistent-data folder. Changes live in memory until
// Save (or the application's quit) writes the file atomically. A key holds one
// type: reading it as another type gives the default. The file is private to
// its owner (mode 0600). A file that cannot be read is renamed to
// "prefs.json.unreadable" (or "...unreadable-N") and logged, and the store
// starts empty; when it cannot even be renamed it is never written over. A file
// nested deeper than kMaxJsonDepth is unreadable too: nothing recursive ever
// walks more than that.
//
// Threading: main thread only.

#include <cstdint>
#include <string>

#include "engine/Json.h"

namespace Engine {

class PrefsStore {
public:
    explicit PrefsStore(std::string path);

    void SetInt(const std::string& key, int32_t value);
    int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
    void SetFloat(const std::string& key, float value);
    float GetFloat(const std::string& key, float defaultValue = 0);
    void SetString(const std::string& key, const std::string& value);
    std::string GetString(const std::string& key, const std::string& defaultValue = "");
    bool HasKey(const std::string& key);
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Writes the file when anything changed; a failure is logged and kept dirty.
    void Save();

private:
    void Load();
    void SetAside(const std::string& reason);
    const Json* Find(const std::string& key, const char* type);
    std::string path_;
    Json values_ = Json::object();
    bool loaded_ = false;
    bool dirty_ = false;
    bool keepFile_ = false;
};

class Prefs {
public:
    static void SetInt(const std::string& key, int32_t value);
    static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0);
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Save();
};

}  // namespace Engine
