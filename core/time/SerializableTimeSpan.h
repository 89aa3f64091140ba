#pragma once
// A time span that design data can store, as whole days, hours, minutes and
// seconds ("_days", "_hours", "_minutes", "_seconds"). The stored components
// need not be normalised: 90 minutes is a valid form of 1 h 30 min. The working
// value is always a whole number of seconds; a sub-second part is dropped
// towards zero on construction.
//
// Threading: a value type; any thread.

#include <compare>
#include <cstdint>

#include "engine/Json.h"
#include "engine/TimeSpan.h"

namespace Moorfield::Core {

class SerializableTimeSpan {
public:
    SerializableTimeSpan() = default;
    SerializableTimeSpan(Engine::TimeSpan timeSpan);

    static SerializableTimeSpan zero();
    static SerializableTimeSpan minValue();
    static SerializableTimeSpan maxValue();

    int32_t milliseconds() const { return _timeSpan.Milliseconds(); }
    int32_t seconds() const { return _timeSpan.Seconds(); }
    int32_t minutes() const { return _timeSpan.Minutes(); }
    int32_t hours() const { return _timeSpan.Hours(); }
    int32_t days() const { return _timeSpan.Days(); }
    double totalMilliseconds() const { return _timeSpan.TotalMilliseconds(); }
    double totalSeconds() const { return _timeSpan.TotalSeconds(); }
    double totalMinutes() const { return _timeSpan.TotalMinutes(); }
    double totalHours() const { return _timeSpan.TotalHours(); }
    double totalDays() const { return _timeSpan.TotalDays(); }
    int64_t ticks() const { return _timeSpan.Ticks(); }

    Engine::TimeSpan Add(Engine::TimeSpan value) const { return _timeSpan.Add(value); }
    Engine::TimeSpan Subtract(Engine::TimeSpan value) const { return _timeSpan.Subtract(value); }
    Engine::TimeSpan Duration() const { return _timeSpan.Duration(); }
    Engine::TimeSpan Negate() const { return _timeSpan.Negate(); }

    int32_t CompareTo(const SerializableTimeSpan& other) const {
        return _timeSpan.CompareTo(other._timeSpan);
    }
    int32_t CompareTo(Engine::TimeSpan other) const { return _timeSpan.CompareTo(other); }
    bool Equals(const SerializableTimeSpan& other) const { return _timeSpan.Equals(other._timeSpan); }
    bool Equals(Engine::TimeSpan other) const { return _timeSpan.Equals(other); }
    int32_t GetHashCode() const { return _timeSpan.GetHashCode(); }

    // The span rebuilt from the four stored components; throws
    // ArgumentOutOfRangeException when they add up past the span range.
    operator Engine::TimeSpan() const { return Rebuilt(); }
    Engine::TimeSpan operator+() const { return Rebuilt(); }
    Engine::TimeSpan operator-() const { return _timeSpan.Negate(); }

    // The engine's serialisation callbacks: nothing to do before; after, the
    // working value is rebuilt from the components (and may throw as above).
    void OnBeforeSerialize() {}
    void OnAfterDeserialize() { _timeSpan = Rebuilt(); }

    friend Engine::TimeSpan operator+(const SerializableTimeSpan& a, const SerializableTimeSpan& b) {
        return a._timeSpan + b._timeSpan;
    }
    friend Engine::TimeSpan operator+(const SerializableTimeSpan& a, Engine::TimeSpan b) {
        return a._timeSpan + b;
    }
    friend Engine::TimeSpan operator+(Engine::TimeSpan a, const SerializableTimeSpan& b) {
        return a + b._timeSpan;
    }
    friend Engine::TimeSpan operator-(const SerializableTimeSpan& a, const SerializableTimeSpan& b) {
        return a._timeSpan - b._timeSpan;
    }
    friend Engine::TimeSpan operator-(const SerializableTimeSpan& a, Engine::TimeSpan b) {
        return a._timeSpan - b;
    }
    friend Engine::TimeSpan operator-(Engine::TimeSpan a, const SerializableTimeSpan& b) {
        return a - b._timeSpan;
    }
    friend bool operator==(const SerializableTimeSpan& a, const SerializableTimeSpan& b) {
        return a._timeSpan == b._timeSpan;
    }
    friend bool operator==(const SerializableTimeSpan& a, Engine::TimeSpan b) { return a._timeSpan == b; }
    friend std::strong_ordering operator<=>(const SerializableTimeSpan& a, const SerializableTimeSpan& b) {
        return a._timeSpan <=> b._timeSpan;
    }
    friend std::strong_ordering operator<=>(const SerializableTimeSpan& a, Engine::TimeSpan b) {
        return a._timeSpan <=> b;
    }

    // The stored components, as saved.
    int32_t storedDays() const { return _days; }
    int32_t storedHours() const { return _hours; }
    int32_t storedMinutes() const { return _minutes; }
    int32_t storedSeconds() const { return _seconds; }

    // Stored form {"_seconds", "_minutes", "_hours", "_days"}; a missing member
    // reads as 0. FromJson throws Engine::JsonException for a member that is not
    // a 32-bit whole number, ArgumentOutOfRangeException as OnAfterDeserialize.
    Engine::Json ToJson() const;
    static SerializableTimeSpan FromJson(const Engine::Json& json);

private:
    Engine::TimeSpan Rebuilt() const { return Engine::TimeSpan(_days, _hours, _minutes, _seconds); }

    int32_t _seconds = 0;
    int32_t _minutes = 0;
    int32_t _hours = 0;
    int32_t _days = 0;
    Engine::TimeSpan _timeSpan;
};

}  // namespace Moorfield::Core
