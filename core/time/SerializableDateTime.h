#pragma once
// A date-time that design data can store: only its ticks are saved (as
// "_ticks"), so the kind is lost on a store and load, and the conversion back to
// a plain date-time is always of unspecified kind.
//
// Threading: a value type; any thread.

#include <compare>
#include <cstdint>

#include "engine/DateTime.h"
#include "engine/Json.h"

namespace Moorfield::Core {

class SerializableDateTime {
public:
    SerializableDateTime() = default;
    SerializableDateTime(Engine::DateTime dateTime) : _ticks(dateTime.Ticks()), _dateTime(dateTime) {}

    static Engine::DateTime MinValue() { return Engine::DateTime::MinValue(); }
    static Engine::DateTime MaxValue() { return Engine::DateTime::MaxValue(); }
    static Engine::DateTime Today() { return Engine::DateTime::Today(); }
    static Engine::DateTime UtcNow() { return Engine::DateTime::UtcNow(); }
    static Engine::DateTime Now() { return Engine::DateTime::Now(); }

    Engine::DateTime Date() const { return _dateTime.Date(); }
    int32_t Year() const { return _dateTime.Year(); }
    int32_t Month() const { return _dateTime.Month(); }
    int32_t Day() const { return _dateTime.Day(); }
    int32_t Hour() const { return _dateTime.Hour(); }
    int32_t Minute() const { return _dateTime.Minute(); }
    int32_t Second() const { return _dateTime.Second(); }
    int32_t Millisecond() const { return _dateTime.Millisecond(); }
    int64_t Ticks() const { return _dateTime.Ticks(); }
    int32_t DayOfYear() const { return _dateTime.DayOfYear(); }
    Engine::DayOfWeek DayOfWeek() const { return _dateTime.DayOfWeek(); }
    Engine::TimeSpan TimeOfDay() const { return _dateTime.TimeOfDay(); }
    Engine::DateTimeKind Kind() const { return _dateTime.Kind(); }

    // Each throws ArgumentOutOfRangeException as the plain operation does.
    Engine::DateTime Add(Engine::TimeSpan value) const { return _dateTime.Add(value); }
    Engine::DateTime AddYears(int32_t value) const { return _dateTime.AddYears(value); }
    Engine::DateTime AddMonths(int32_t value) const { return _dateTime.AddMonths(value); }
    Engine::DateTime AddDays(double value) const { return _dateTime.AddDays(value); }
    Engine::DateTime AddHours(double value) const { return _dateTime.AddHours(value); }
    Engine::DateTime AddMinutes(double value) const { return _dateTime.AddMinutes(value); }
    Engine::DateTime AddSeconds(double value) const { return _dateTime.AddSeconds(value); }
    Engine::DateTime AddMilliseconds(double value) const { return _dateTime.AddMilliseconds(value); }
    Engine::DateTime AddTicks(int64_t value) const { return _dateTime.AddTicks(value); }

    static int32_t Compare(const SerializableDateTime& a, const SerializableDateTime& b) {
        return a.CompareTo(b);
    }
    int32_t CompareTo(const SerializableDateTime& other) const {
        return _dateTime.CompareTo(other._dateTime);
    }
    int32_t CompareTo(Engine::DateTime other) const { return _dateTime.CompareTo(other); }
    bool Equals(const SerializableDateTime& other) const { return _dateTime.Equals(other._dateTime); }
    bool Equals(Engine::DateTime other) const { return _dateTime.Equals(other); }
    int32_t GetHashCode() const { return _dateTime.GetHashCode(); }

    // A new date-time from the stored ticks, of unspecified kind. Throws
    // ArgumentOutOfRangeException when the stored ticks are out of range.
    operator Engine::DateTime() const { return Engine::DateTime(_ticks); }

    // The engine's serialisation callbacks.
    void OnBeforeSerialize() { _ticks = _dateTime.Ticks(); }
    // Throws ArgumentOutOfRangeException for stored ticks out of range.
    void OnAfterDeserialize() { _dateTime = Engine::DateTime(_ticks); }

    Engine::DateTime operator+(Engine::TimeSpan value) const { return _dateTime + value; }
    friend Engine::TimeSpan operator-(const SerializableDateTime& a, const SerializableDateTime& b) {
        return a._dateTime - b._dateTime;
    }
    friend Engine::TimeSpan operator-(const SerializableDateTime& a, Engine::DateTime b) {
        return a._dateTime - b;
    }
    friend Engine::TimeSpan operator-(Engine::DateTime a, const SerializableDateTime& b) {
        return a - b._dateTime;
    }
    friend bool operator==(const SerializableDateTime& a, const SerializableDateTime& b) {
        return a._dateTime == b._dateTime;
    }
    friend bool operator==(const SerializableDateTime& a, Engine::DateTime b) { return a._dateTime == b; }
    friend std::strong_ordering operator<=>(const SerializableDateTime& a, const SerializableDateTime& b) {
        return a._dateTime <=> b._dateTime;
    }
    friend std::strong_ordering operator<=>(const SerializableDateTime& a, Engine::DateTime b) {
        return a._dateTime <=> b;
    }

    // Stored form: {"_ticks": n}. FromJson throws ArgumentOutOfRangeException
    // for ticks out of range and Engine::JsonException when "_ticks" is not a
    // whole number.
    Engine::Json ToJson() const;
    static SerializableDateTime FromJson(const Engine::Json& json);

private:
    int64_t _ticks = 0;
    Engine::DateTime _dateTime;
};

}  // namespace Moorfield::Core
