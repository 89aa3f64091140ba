/*
 * Moves settings between JSON text and setting objects, in both directions, through one list of
 * fields per class. Fill parses the text and hands a reader to the virtual MapFields, which looks
 * up and converts each field; SettingsJson passes a writer through the same list and collects the
 * values instead. A value of the wrong kind throws SettingJsonError during conversion, and Fill
 * turns that into a logged false.
 */
#include "analytics/remoteconfig/Settings.h"

#include <cmath>
#include <exception>
#include <limits>

#include "core/Debug.h"
#include "engine/Demangle.h"

namespace Services::RemoteConfig {

using Moorfield::Core::Debug;

// Setting source_ is what makes operator() read rather than write. The position counted here lets
// Find choose between a name and its alias when both are present.
SettingFields SettingFields::Reader(const Engine::Json& object) {
    SettingFields fields;
    fields.source_ = &object;
    size_t index = 0;
    for (auto it = object.begin(); it != object.end(); ++it, ++index) {
        // Keys live as long as the object, so views of them stay valid.
        const std::string& key = it.key();
        fields.positions_[std::string_view(key)] = {index, &it.value()};
    }
    return fields;
}

SettingFields SettingFields::Writer(Engine::Json& object) {
    SettingFields fields;
    fields.target_ = &object;
    return fields;
}

// Picks the later member first and looks at null only afterwards. If "_isEnabled": true sits at
// position 0 and "isEnabled": null at position 1, the alias wins, its null counts as absent and
// the field keeps its value; there is no falling back to the true.
const Engine::Json* SettingFields::Find(std::string_view name, std::string_view alias) const {
    const std::pair<size_t, const Engine::Json*>* chosen = nullptr;
    for (std::string_view candidate : {name, alias}) {
        if (candidate.empty())
            continue;
        auto it = positions_.find(candidate);
        if (it != positions_.end() && (!chosen || it->second.first > chosen->first))
            chosen = &it->second;
    }
    if (!chosen || chosen->second->is_null())
        return nullptr;
    return chosen->second;
}

namespace {

[[noreturn]] void Wrong(std::string_view name, const char* expected) {
    throw SettingJsonError(std::string(name) + ": " + expected + " was expected");
}

// A whole number within [lo, hi]: integers, or reals without a fraction.
template <class T>
T ReadWhole(const Engine::Json& value, std::string_view name) {
    constexpr auto lo = std::numeric_limits<T>::min();
    constexpr auto hi = std::numeric_limits<T>::max();
    // Compared as uint64_t, so values of 2^63 and above are refused instead of turning negative.
    // For int32_t, 2147483647 passes and 2147483648 throws.
    if (value.is_number_unsigned()) {
        const uint64_t v = value.get<uint64_t>();
        if (v > uint64_t(hi))
            Wrong(name, "a number in range");
        return T(v);
    }
    if (value.is_number_integer()) {
        const int64_t v = value.get<int64_t>();
        if (v < int64_t(lo) || v > int64_t(hi))
            Wrong(name, "a number in range");
        return T(v);
    }
    // The largest int64_t has no exact double and rounds up to 2^63, so testing v > double(hi)
    // would let 2^63 reach the cast; hence the bound made from lo. 3.0 is read as 3, 1.5 is
    // refused.
    if (value.is_number_float()) {
        const double v = value.get<double>();
        // -lo (2^31 or 2^63) is the first whole double past the range; the check keeps the cast defined.
        if (!std::isfinite(v) || std::trunc(v) != v || v < double(lo) || v >= -double(lo))
            Wrong(name, "a whole number in range");
        return T(v);
    }
    Wrong(name, "a number");
}

}  // namespace

void SettingFields::Read(const Engine::Json& value, bool& field, std::string_view name) {
    if (!value.is_boolean())
        Wrong(name, "true or false");
    field = value.get<bool>();
}

void SettingFields::Read(const Engine::Json& value, int32_t& field, std::string_view name) {
    field = ReadWhole<int32_t>(value, name);
}

void SettingFields::Read(const Engine::Json& value, int64_t& field, std::string_view name) {
    field = ReadWhole<int64_t>(value, name);
}

void SettingFields::Read(const Engine::Json& value, float& field, std::string_view name) {
    if (!value.is_number())
        Wrong(name, "a number");
    const double v = value.get<double>();
    // Checked as a double, because converting a value beyond the range of a float is undefined.
    // 1e39 throws; 0.1 passes and is rounded.
    if (!std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<float>::max()))
        Wrong(name, "a number in the range of a float");
    field = float(v);
}

void SettingFields::Read(const Engine::Json& value, double& field, std::string_view name) {
    if (!value.is_number())
        Wrong(name, "a number");
    // A number too large for a double parses as infinity, which JSON cannot write back.
    if (!std::isfinite(value.get<double>()))
        Wrong(name, "a finite number");
    field = value.get<double>();
}

void SettingFields::Read(const Engine::Json& value, std::string& field, std::string_view name) {
    if (!value.is_string())
        Wrong(name, "a text");
    field = value.get<std::string>();
}

void SettingFields::Read(const Engine::Json& value, Engine::Vector2& field, std::string_view name) {
    if (!value.is_object())
        Wrong(name, "an object with x and y");
    // Filled as a copy, so a bad y cannot leave a new x behind. Reading {"x": 2} onto (1, 5) gives
    // (2, 5).
    Engine::Vector2 out = field;
    SettingFields nested = Reader(value);
    nested("x", "", out.x);
    nested("y", "", out.y);
    field = out;
}

void SettingFields::Read(const Engine::Json& value, AbTestSettings& field, std::string_view name) {
    if (!value.is_object())
        Wrong(name, "an object");
    std::string testName = field.TestName();
    std::string testGroup = field.TestGroup();
    SettingFields nested = Reader(value);
    nested("testName", "_testName", testName);
    nested("testGroup", "_testGroup", testGroup);
    field = AbTestSettings(std::move(testName), std::move(testGroup));
}

Engine::Json SettingFields::Write(const Engine::Vector2& v) {
    return Engine::Json{{"x", double(v.x)}, {"y", double(v.y)}};
}

Engine::Json SettingFields::Write(const AbTestSettings& v) {
    return Engine::Json{{"testName", v.TestName()}, {"testGroup", v.TestGroup()}};
}

// The first name is the one written, and either is accepted when reading, so {"isEnabled": true}
// comes back out as "_isEnabled". An empty _abTestSettings is written as null, which reads back as
// absent.
void Settings::MapFields(SettingFields& fields) {
    fields("_isEnabled", "isEnabled", _isEnabled);
    fields("_abTestSettings", "abTestSettings", _abTestSettings);
}

// Fields are filled in list order, so a failure leaves the earlier ones changed. SettingFromJson
// therefore drops the whole object on false.
bool Settings::Fill(std::string_view text, Settings& setting) {
    // Tested before parsing: 262144 bytes pass, while 262145 are refused and only the first 256
    // are logged.
    if (text.size() > kMaxSettingJsonBytes) {
        Debug::LogErrorFormat(
            "#RemoteConfig# Failed to parse json: {0}\n{1}", text.substr(0, 256),
            "the setting is larger than " + std::to_string(kMaxSettingJsonBytes) + " bytes");
        return false;
    }
    try {
        std::string error;
        std::optional<Engine::Json> json = Engine::TryParseJson(text, &error);
        if (!json || !json->is_object()) {
            Debug::LogError("#RemoteConfig# Failed to parse json: " + std::string(text));
            return false;
        }
        SettingFields reader = SettingFields::Reader(*json);
        setting.MapFields(reader);
        return true;
    } catch (const std::exception& e) {
        Debug::LogErrorFormat("#RemoteConfig# Failed to parse json: {0}\n{1}", text, e.what());
        return false;
    }
}

std::string Settings::SettingsJson() const {
    try {
        Engine::Json out = Engine::Json::object();
        SettingFields writer = SettingFields::Writer(out);
        // This holds only while each MapFields override merely hands its fields to the mapper; one
        // that assigned to a field would change a const object here.
        const_cast<Settings*>(this)->MapFields(writer);  // writing reads the fields only
        return Engine::WriteJson(out);
    } catch (const std::exception& e) {
        // Settings is polymorphic, so typeid names the derived setting class, not the base.
        Debug::LogErrorFormat("#RemoteConfig# Failed to create json for {0}\n{1}",
                              Engine::DemangledName(typeid(*this)), e.what());
        return {};
    }
}

void Settings::PrintJson() const {
    Debug::Log("#RemoteConfig# Json\n" + SettingsJson());
}

}  // namespace Services::RemoteConfig
