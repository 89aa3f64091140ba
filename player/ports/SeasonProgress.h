#pragma once
// The season index of the player's progress records: what the game data and
// the trades read to pick the season's data.
//
// The player-state service implements it and installs its instance (one
// object for every port of the service).
//
// Threading: main thread.

#include <cstdint>

#include "data/records/UserDataContent.h"
#include "engine/Event.h"

class SeasonProgress {
public:
    virtual ~SeasonProgress() = default;

    // The running service; null when none is installed.
    static SeasonProgress* instance();
    static void SetInstance(SeasonProgress* service);

    // The season index of the current content's progress.
    virtual int32_t currentSeasonIndex() const = 0;
    // The season index of that content's progress (the event's for
    // TimeLimitedEvent, the permanent game's for every other value).
    virtual int32_t GetSeasonIndex(UserDataContent content) const = 0;
    // Raised when an ascension has reset the current world for its new
    // season, before the player data is live again.
    virtual Engine::Subscribable<>& onAscensionStarted() = 0;
};
