#pragma once
// Guarded reads of the values the player's small records keep. A save may have
// been edited or written by a broken build, so what it holds is not trusted:
// a date that does not convert reads as the record's default, an amount that
// is not a finite, non-negative number reads as the default, and a count is
// kept within [0, the int32 range]. Each such repair is logged once per read
// with the record's name and written back, so the next read finds the default.
//
// Counts saturate: SaturatingAdd never wraps, whatever the saved count was.
//
// Threading: as the records (main thread).

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/DateTime.h"
#include "save/records/GSObject.h"

namespace PlayerSavedValues {

using Record = Moorfield::GenericStore::GSObject;

// The date under the key; a stored value that is no date reads as the fallback.
Engine::DateTime ReadDate(Record& record, const std::string& key, Engine::DateTime fallback,
                          std::string_view area);
// A finite amount of at least 0 (cash, liquor, damage, seconds); anything else
// reads as the fallback.
double ReadAmount(Record& record, const std::string& key, double fallback, std::string_view area);
// A count: a negative value reads as 0, one beyond the int32 range as its
// maximum; a value that is no number reads as the fallback.
int32_t ReadCount(Record& record, const std::string& key, int32_t fallback, std::string_view area);
// An int that may be negative (an index, an id): kept within the int32 range;
// a value that is no number reads as the fallback.
int32_t ReadInt(Record& record, const std::string& key, int32_t fallback, std::string_view area);

// Whether an amount from outside may be taken: finite and not negative.
bool IsValidAmount(double amount);
// count + amount, kept within [0, the int32 maximum].
int32_t SaturatingAdd(int32_t count, int64_t amount);

}  // namespace PlayerSavedValues
