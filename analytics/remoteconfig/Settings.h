#pragma once
// Services::RemoteConfig::Settings: the base of every remote setting, and the
// mapper that reads one remote key's JSON object onto a setting object.
//
// A setting class lists its fields once, in MapFields, each with the member
// name it is read from and, where it has one, an alias (both case-sensitive).
// Reading follows these rules:
// - the text must be one JSON object, at most kMaxSettingJsonBytes long;
// - a field is filled from its name or its alias, whichever comes later in the
//   document when both are there; members that match no field are skipped;
// - absent members, and members holding JSON null, keep the constructor's value;
// - a member of the wrong kind (a text for a bool, 1.5 for an integer, a number
//   outside the field's range, a list element of the wrong kind) fails the whole
//   setting: the caller gets none and the error is logged. Nested objects and
//   lists nest no deeper than the game's JSON facade allows.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "analytics/remoteconfig/AbTestSettings.h"
#include "engine/Json.h"
#include "engine/Math.h"

namespace Services::RemoteConfig {

inline constexpr size_t kMaxSettingJsonBytes = 256 * 1024;

// A member that cannot fill its field.
class SettingJsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SettingFields;

template <class T>
concept MappedRecord = requires(T& record, SettingFields& fields) {
    record.MapFields(fields);
};

// Reads fields from a JSON object, or writes them into one.
class SettingFields {
public:
    static SettingFields Reader(const Engine::Json& object);
    static SettingFields Writer(Engine::Json& object);

    bool reading() const { return source_ != nullptr; }

    // A field read from `name` (and `alias` when not empty), written under `name`.
    template <class T>
    void operator()(std::string_view name, std::string_view alias, T& field) {
        if (!reading()) {
            (*target_)[std::string(name)] = Write(field);
            return;
        }
        if (const Engine::Json* member = Find(name, alias))
            Read(*member, field, name);
    }

private:
    SettingFields() = default;
    const Engine::Json* Find(std::string_view name, std::string_view alias) const;

    static void Read(const Engine::Json& value, bool& field, std::string_view name);
    static void Read(const Engine::Json& value, int32_t& field, std::string_view name);
    static void Read(const Engine::Json& value, int64_t& field, std::string_view name);
    static void Read(const Engine::Json& value, float& field, std::string_view name);
    static void Read(const Engine::Json& value, double& field, std::string_view name);
    static void Read(const Engine::Json& value, std::string& field, std::string_view name);
    static void Read(const Engine::Json& value, Engine::Vector2& field, std::string_view name);
    static void Read(const Engine::Json& value, AbTestSettings& field, std::string_view name);
    template <MappedRecord T>
    static void Read(const Engine::Json& value, T& field, std::string_view name) {
        if (!value.is_object())
            throw SettingJsonError(std::string(name) + ": an object was expected");
        SettingFields nested = Reader(value);
        field.MapFields(nested);
    }
    template <class T>
    static void Read(const Engine::Json& value, std::optional<T>& field, std::string_view name) {
        T inner{};
        Read(value, inner, name);
        field = std::move(inner);
    }
    template <class T>
    static void Read(const Engine::Json& value, std::vector<T>& field, std::string_view name) {
        if (!value.is_array())
            throw SettingJsonError(std::string(name) + ": a list was expected");
        std::vector<T> out;
        out.reserve(value.size());
        for (const auto& element : value) {
            if (element.is_null())
                throw SettingJsonError(std::string(name) + ": a list holds null");
            T item{};
            Read(element, item, name);
            out.push_back(std::move(item));
        }
        field = std::move(out);
    }

    static Engine::Json Write(bool v) { return v; }
    static Engine::Json Write(int32_t v) { return v; }
    static Engine::Json Write(int64_t v) { return v; }
    static Engine::Json Write(float v) { return double(v); }
    static Engine::Json Write(double v) { return v; }
    static Engine::Json Write(const std::string& v) { return v; }
    static Engine::Json Write(const Engine::Vector2& v);
    static Engine::Json Write(const AbTestSettings& v);
    template <MappedRecord T>
    static Engine::Json Write(const T& record) {
        Engine::Json out = Engine::Json::object();
        SettingFields writer = Writer(out);
        const_cast<T&>(record).MapFields(writer);  // MapFields only reads the fields when writing
        return out;
    }
    template <class T>
    static Engine::Json Write(const std::optional<T>& v) {
        return v ? Write(*v) : Engine::Json();
    }
    template <class T>
    static Engine::Json Write(const std::vector<T>& v) {
        Engine::Json out = Engine::Json::array();
        for (const auto& item : v)
            out.push_back(Write(item));
        return out;
    }

    const Engine::Json* source_ = nullptr;
    // Each member's place in the document and its value.
    std::unordered_map<std::string_view, std::pair<size_t, const Engine::Json*>> positions_;
    Engine::Json* target_ = nullptr;
};

class Settings {
public:
    Settings() = default;
    virtual ~Settings() = default;

    bool IsEnabled() const { return _isEnabled; }
    void SetIsEnabled(bool enabled) { _isEnabled = enabled; }
    const std::optional<::Services::RemoteConfig::AbTestSettings>& AbTestSettings() const {
        return _abTestSettings;
    }

    // Lists the fields; every class calls its base's first.
    virtual void MapFields(SettingFields& fields);

    // A new T filled from the text, or null (logged) when the text is not one
    // JSON object or a member cannot fill its field.
    template <class T>
    requires std::is_base_of_v<Settings, T>
    static std::shared_ptr<T> SettingFromJson(std::string_view text) {
        auto setting = std::make_shared<T>();
        if (!Fill(text, *setting))
            return nullptr;
        return setting;
    }
    // The object as JSON text, under its fields' own names; empty on failure (logged).
    std::string SettingsJson() const;
    // Logs "#RemoteConfig# Json\n" and the JSON.
    void PrintJson() const;

protected:
    bool _isEnabled = false;
    std::optional<::Services::RemoteConfig::AbTestSettings> _abTestSettings;

private:
    static bool Fill(std::string_view text, Settings& setting);
};

}  // namespace Services::RemoteConfig
