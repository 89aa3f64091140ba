/*
 * Finds the loaded player's progress records, asking for the user data afresh on each call instead
 * of holding on to it. CurrentOrMode prefers the record marked as current and falls back to the
 * one for mode_.
 */
#include "player/PlayerWorlds.h"

#include "player/records/PlayerRecordSources.h"
#include "player/records/UserData.h"

std::shared_ptr<UserData> PlayerWorlds::userData() const {
    return UserData::current();
}

// The records' own look-up reports a missing record as a fault; here none
// simply means there is no loaded player.
std::shared_ptr<UserProgressData> PlayerWorlds::Progress(UserDataContent content) const {
    // Any content other than TimeLimitedEvent, None included, is looked up as Permanent.
    return PlayerRecordSources::Progress(content == UserDataContent::TimeLimitedEvent
                                             ? UserDataContent::TimeLimitedEvent
                                             : UserDataContent::Permanent);
}

// Null means either no loaded player or no current record.
std::shared_ptr<UserProgressData> PlayerWorlds::current() const {
    const std::shared_ptr<UserData> data = userData();
    return data ? data->currentUserDataProgress : nullptr;
}

std::shared_ptr<UserProgressData> PlayerWorlds::CurrentOrMode() const {
    if (std::shared_ptr<UserProgressData> record = current())
        return record;
    return Progress(mode_);
}

// Can be const because it changes the shared user data, not this object. Without a loaded player
// the record is dropped.
void PlayerWorlds::SetCurrent(std::shared_ptr<UserProgressData> record) const {
    if (const std::shared_ptr<UserData> data = userData())
        data->currentUserDataProgress = std::move(record);
}
