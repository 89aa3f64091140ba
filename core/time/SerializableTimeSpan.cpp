/*
 * Builds, saves and loads a time span kept as four components plus a working value derived from
 * them. Both the constructor and FromJson fill the components first and derive the working value
 * last.
 */
#include "core/time/SerializableTimeSpan.h"

#include <string>

namespace Moorfield::Core {

namespace {

int32_t ReadComponent(const Engine::Json& json, const char* name) {
    if (!Engine::JsonMember(json, name))
        return 0;
    const auto value = Engine::JsonNatural(json, name);
    // Checked in the wider type, before the cast below could change the value.
    if (!value || *value < INT32_MIN || *value > INT32_MAX)
        throw Engine::JsonException(std::string("\"") + name +
                                    "\" of a time span must be a 32-bit whole number");
    return int32_t(*value);
}

}  // namespace

SerializableTimeSpan::SerializableTimeSpan(Engine::TimeSpan timeSpan)
    : _seconds(timeSpan.Seconds()),
      _minutes(timeSpan.Minutes()),
      _hours(timeSpan.Hours()),
      _days(timeSpan.Days()) {
    // Rebuilt from the components rather than copied, so the working value loses the sub-second
    // part too: 2.7 s becomes 2 s.
    _timeSpan = Rebuilt();
}

SerializableTimeSpan SerializableTimeSpan::zero() {
    return SerializableTimeSpan(Engine::TimeSpan::Zero());
}
SerializableTimeSpan SerializableTimeSpan::minValue() {
    return SerializableTimeSpan(Engine::TimeSpan::MinValue());
}
SerializableTimeSpan SerializableTimeSpan::maxValue() {
    return SerializableTimeSpan(Engine::TimeSpan::MaxValue());
}

Engine::Json SerializableTimeSpan::ToJson() const {
    // Writes the components as stored, so a loaded 90 minutes is saved as 90 again, not as 1 h 30
    // min.
    return Engine::Json{{"_seconds", _seconds}, {"_minutes", _minutes}, {"_hours", _hours}, {"_days", _days}};
}

SerializableTimeSpan SerializableTimeSpan::FromJson(const Engine::Json& json) {
    SerializableTimeSpan value;
    value._seconds = ReadComponent(json, "_seconds");
    value._minutes = ReadComponent(json, "_minutes");
    value._hours = ReadComponent(json, "_hours");
    value._days = ReadComponent(json, "_days");
    value.OnAfterDeserialize();
    return value;
}

}  // namespace Moorfield::Core
