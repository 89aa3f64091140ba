#include "engine/Prefs.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Runtime.h"

namespace Engine {

// On disk each key maps to {"int": n}, {"float": x} or {"string": s}, so a
// float that happens to be whole keeps its type across a restart.
PrefsStore::PrefsStore(std::string path) : path_(std::move(path)) {}

void PrefsStore::Load() {
    if (loaded_)
        return;
    loaded_ = true;
    auto text = Files::ReadAll(path_);
    if (!text) {
        if (Files::Exists(path_))
            SetAside("it cannot be read");
        return;
    }
    std::string error;
    std::optional<Json> parsed = TryParseJson(*text, &error);
    if (!parsed)
        return SetAside(error);
    if (!parsed->is_object())
        return SetAside("it does not hold an object");
    values_ = std::move(*parsed);
}

// The file holds the per-install id (and so every pass phrase made from it):
// one that cannot be read is kept under another name for recovery, never
// overwritten by the next save.
void PrefsStore::SetAside(const std::string& reason) {
    std::string aside = path_ + ".unreadable";
    std::error_code ec;
    for (int n = 1; std::filesystem::exists(aside, ec); ++n)
        aside = path_ + ".unreadable-" + std::to_string(n);
    std::filesystem::rename(path_, aside, ec);
    if (ec) {
        keepFile_ = true;
        Log(LogType::Error, "[Prefs] " + path_ + " is unreadable (" + reason +
                                "); it could not be moved aside (" + ec.message() +
                                ") and will not be written");
        return;
    }
    Log(LogType::Error,
        "[Prefs] " + path_ + " is unreadable (" + reason + "); kept as " + aside + ", starting empty");
}

void PrefsStore::SetInt(const std::string& key, int32_t value) {
    Load();
    values_[key] = {{"int", value}};
    dirty_ = true;
}

const Json* PrefsStore::Find(const std::string& key, const char* type) {
    Load();
    auto it = values_.find(key);
    if (it == values_.end() || !it->is_object())
        return nullptr;
    auto value = it->find(type);
    return value == it->end() ? nullptr : &*value;
}

int32_t PrefsStore::GetInt(const std::string& key, int32_t defaultValue) {
    const std::optional<int64_t> wide = JsonNatural(Find(key, "int"));
    return !wide || *wide < INT32_MIN || *wide > INT32_MAX ? defaultValue : int32_t(*wide);
}

void PrefsStore::SetFloat(const std::string& key, float value) {
    Load();
    values_[key] = {{"float", value}};
    dirty_ = true;
}

float PrefsStore::GetFloat(const std::string& key, float defaultValue) {
    // The file is outside input: a number past a float's range is no float.
    const std::optional<double> wide = JsonNumber(Find(key, "float"));
    if (!wide || !(std::fabs(*wide) <= double(std::numeric_limits<float>::max())))
        return defaultValue;
    return float(*wide);
}

void PrefsStore::SetString(const std::string& key, const std::string& value) {
    Load();
    values_[key] = {{"string", value}};
    dirty_ = true;
}

std::string PrefsStore::GetString(const std::string& key, const std::string& defaultValue) {
    const auto* value = Find(key, "string");
    return value && value->is_string() ? value->get<std::string>() : defaultValue;
}

bool PrefsStore::HasKey(const std::string& key) {
    Load();
    return values_.contains(key);
}

void PrefsStore::DeleteKey(const std::string& key) {
    Load();
    if (values_.erase(key) > 0)
        dirty_ = true;
}

void PrefsStore::DeleteAll() {
    Load();
    values_ = Json::object();
    dirty_ = true;
}

void PrefsStore::Save() {
    if (!dirty_)
        return;
    if (keepFile_) {
        Log(LogType::Error, "[Prefs] could not save: " + path_ + " is unreadable and is kept as it is");
        return;
    }
    try {
        // A string that is not UTF-8 is written as U+FFFD rather than failing
        // every later save.
        Files::WriteAtomic(path_, values_.dump(1, ' ', false, Json::error_handler_t::replace), true);
        dirty_ = false;
    } catch (const std::exception& e) {
        Log(LogType::Error, std::string("[Prefs] could not save: ") + e.what());
    }
}

void Prefs::SetInt(const std::string& key, int32_t value) {
    Runtime::Require().prefs().SetInt(key, value);
}
int32_t Prefs::GetInt(const std::string& key, int32_t d) {
    return Runtime::Require().prefs().GetInt(key, d);
}
void Prefs::SetFloat(const std::string& key, float value) {
    Runtime::Require().prefs().SetFloat(key, value);
}
float Prefs::GetFloat(const std::string& key, float d) {
    return Runtime::Require().prefs().GetFloat(key, d);
}
void Prefs::SetString(const std::string& key, const std::string& value) {
    Runtime::Require().prefs().SetString(key, value);
}
std::string Prefs::GetString(const std::string& key, const std::string& d) {
    return Runtime::Require().prefs().GetString(key, d);
}
bool Prefs::HasKey(const std::string& key) {
    return Runtime::Require().prefs().HasKey(key);
}
void Prefs::DeleteKey(const std::string& key) {
    Runtime::Require().prefs().DeleteKey(key);
}
void Prefs::DeleteAll() {
    Runtime::Require().prefs().DeleteAll();
}
void Prefs::Save() {
    Runtime::Require().prefs().Save();
}

}  // namespace Engine
