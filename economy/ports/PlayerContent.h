#pragma once
// Where the player is, as the businesses, repeaters and trades read it: the
// content mode played, the season index of a content's progress, and whether
// a player's record is loaded.
//
// The player-state service implements it and installs its instance (one
// object for every port of the service).
//
// Threading: main thread.

#include <cstdint>

#include "data/records/UserDataContent.h"

class PlayerContent {
public:
    virtual ~PlayerContent() = default;

    // The running service; null when none is installed.
    static PlayerContent* instance();
    static void SetInstance(PlayerContent* service);

    // The content mode the player is in.
    virtual UserDataContent contentMode() const = 0;
    // The season index of the current content's progress, and of that
    // content's progress (the event's for TimeLimitedEvent, the permanent
    // game's for every other value).
    virtual int32_t currentSeasonIndex() const = 0;
    virtual int32_t GetSeasonIndex(UserDataContent content) const = 0;
    // The loaded player's record: false while there is none.
    virtual bool hasCurrentUser() const = 0;
};
