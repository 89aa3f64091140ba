#pragma once
// What the A/B test reporting reads and writes of the current player's record
// (UserData::current): the set of joined test names. UserData is a save record,
// so earlier subsystems reach it through these functions, defined beside it.
//
// Threading: main thread only.

#include <string>
#include <unordered_set>
#include <vector>

namespace PlayerAbTestNames {

// Whether a game controller runs with a loaded user record whose userData exists.
bool HasCurrentUserData();
// UserData::current's AbTestNames; null when there is no current player record.
const std::unordered_set<std::string>* CurrentAbTestNames();
// UserData::TryAddNewAbTestName on the current record; false without one.
bool TryAddNewAbTestName(const std::vector<std::string>& names);

}  // namespace PlayerAbTestNames
