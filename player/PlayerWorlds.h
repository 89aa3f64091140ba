#pragma once
// The player's worlds as the parts of the player-state service reach them:
// the root record (UserData::current), the progress record of a content, the
// current world's record, and the content mode the service switches. One
// object, owned by the service and read by each of its parts, so every part
// answers about the same world.
//
// A missing record means no loaded player: every look-up answers null.
//
// Threading: main thread.

#include <memory>

#include "data/records/UserDataContent.h"

class UserData;
class UserProgressData;

class PlayerWorlds {
public:
    UserDataContent mode() const { return mode_; }
    void SetMode(UserDataContent mode) { mode_ = mode; }
    // The content a change lands in: the forced one, else the current mode.
    UserDataContent Target(UserDataContent forceContentType) const {
        return forceContentType != UserDataContent::None ? forceContentType : mode_;
    }

    // The loaded player's root record; null without one.
    std::shared_ptr<UserData> userData() const;
    // The event's record for TimeLimitedEvent, the permanent one for every
    // other value; null when the controller holds none.
    std::shared_ptr<UserProgressData> Progress(UserDataContent content) const;
    // The current world's record (UserData::currentUserDataProgress); null
    // while no world is active.
    std::shared_ptr<UserProgressData> current() const;
    // The current world's record, or the record of the mode when none is active.
    std::shared_ptr<UserProgressData> CurrentOrMode() const;
    // Makes `record` the current world's (nothing without a loaded player).
    void SetCurrent(std::shared_ptr<UserProgressData> record) const;

private:
    UserDataContent mode_ = UserDataContent::None;
};
