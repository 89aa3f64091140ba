/*
 * Builds a reward record and reads its fields back with a default for damaged values. The id and
 * time stamp together identify a completion, so both are stored exactly as given, while the amount
 * is adjusted.
 */
#include "player/records/OfferwallReward.h"

#include <exception>

#include "core/Debug.h"
#include "player/records/SavedValues.h"

MOORFIELD_GSOBJECT_TYPE(OfferwallReward, Moorfield::GenericStore::GSObject,
                        "OfferwallTapjoy+OfferwallReward");

namespace {

constexpr const char* kOfferwallRewardArea = "OfferwallReward";

}  // namespace

OfferwallReward::OfferwallReward() = default;

OfferwallReward::OfferwallReward(const std::string& id, int32_t amount, int32_t timestamp) {
    SetProperty(id, ID_KEY);
    // A negative amount is stored as 0: -5 becomes 0.
    SetProperty(amount < 0 ? 0 : amount, AMOUNT_KEY);
    SetProperty(timestamp, TIMESTAMP_KEY);
}

// A value that is no text is logged and read as empty; this method does not write the default
// back.
std::string OfferwallReward::id() {
    try {
        return GetProperty<std::string>(std::string(), ID_KEY);
    } catch (const std::exception& e) {
        Moorfield::Core::Debug::LogErrorFormat("[{0}] The saved \"id\" is no text ({1}); it reads as empty.",
                                               kOfferwallRewardArea, e.what());
        return std::string();
    }
}

int32_t OfferwallReward::amount() {
    return PlayerSavedValues::ReadCount(*this, AMOUNT_KEY, 0, kOfferwallRewardArea);
}

int32_t OfferwallReward::timestamp() {
    return PlayerSavedValues::ReadInt(*this, TIMESTAMP_KEY, 0, kOfferwallRewardArea);
}
