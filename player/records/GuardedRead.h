#pragma once
// Reads of the root records' saved values that a broken or edited save cannot
// turn into an error on every later read: a value that does not convert to the
// key's type (or, for a number, is not finite) is logged, replaced by the
// key's default and read as that default. Unlike the small records' reads,
// a negative cash balance is kept (cash may go below 0); ReadNotNegative is
// for the balances that may not (liquor, ZoltCoins), whose negative value is
// damage like a number that is not finite.
//
// Threading: as the records (main thread).

#include <cmath>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/Debug.h"
#include "core/SystemExceptions.h"
#include "engine/Format.h"
#include "save/records/GSObject.h"

namespace PlayerGuardedRead {

// `place`, for a key read every frame, is where the record's bag held it last
// (GSObject::KeyPlace): the read starts there.
template <class T>
T Read(Moorfield::GenericStore::GSObject& record, const T& fallback, const std::string& key,
       std::string_view area, Moorfield::GenericStore::GSObject::KeyPlace* place = nullptr,
       bool notNegative = false) {
    const char* problem = nullptr;
    try {
        T value = place != nullptr ? record.GetProperty<T>(fallback, key, *place)
                                   : record.GetProperty<T>(fallback, key);
        if constexpr (std::is_floating_point_v<T>) {
            if (std::isfinite(value) && !(notNegative && value < 0))
                return value;
            problem = std::isfinite(value) ? "below 0" : "not a finite number";
        } else {
            return value;
        }
    } catch (const Moorfield::Core::InvalidCastException&) {
        problem = "not of its type";
    } catch (const Engine::OverflowException&) {
        problem = "out of range";
    } catch (const Engine::FormatException&) {
        problem = "not in its form";
    }
    Moorfield::Core::Debug::LogErrorFormat("{0} the saved {1} is {2}; it reads as its default",
                                           std::string(area), key, std::string(problem));
    record.SetProperty(fallback, key);
    return fallback;
}

// Read, for a number that may not be below 0.
template <class T>
T ReadNotNegative(Moorfield::GenericStore::GSObject& record, const T& fallback, const std::string& key,
                  std::string_view area) {
    static_assert(std::is_floating_point_v<T>);
    return Read<T>(record, fallback, key, area, nullptr, true);
}

}  // namespace PlayerGuardedRead
