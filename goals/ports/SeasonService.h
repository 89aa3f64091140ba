#pragma once
// The season service, as earlier subsystems see it: the season the player is
// in. The service itself comes with the goals subsystem, which installs its
// instance.
//
// Threading: main thread.

#include <memory>

class SeasonData;

class SeasonService {
public:
    virtual ~SeasonService() = default;

    // The running service; null when none is installed.
    static SeasonService* instance();
    static void SetInstance(SeasonService* service);

    // The season data of the player's current season index; null when there is none.
    virtual std::shared_ptr<SeasonData> currentSeasonData() = 0;

    // --- the season finale ---
    // Moves the player on to the next season index and resets the season's
    // state (the ascension the finale ends with). Until the season service
    // implements it, a service does nothing here.
    virtual void ProcessAscension() {}
};
