#pragma once
// The season service, as earlier subsystems see it: the season the player is
// in. The service itself comes with the goals subsystem, which installs its
// instance.
//
// Threading: main thread.

#include <memory>

#include "engine/Event.h"
#include "engine/Wiring.h"

class SeasonData;

class SeasonService {
public:
    virtual ~SeasonService() = default;

    // The running service; null when none is installed.
    static SeasonService* instance();
    static void SetInstance(SeasonService* service);

    // The season data of the player's current season index; null when there is none.
    virtual std::shared_ptr<SeasonData> currentSeasonData() = 0;

    // Moves the player on to the next season: marks the ascension pending and
    // saves, then finishes it (a quit in between finishes it at the next
    // start). Nothing without a season service of the game.
    virtual void RequestAscension() {}
    // Raised when the current season changes (an ascension, a content switch).
    virtual Engine::Subscribable<>& onSeasonChange() {
        return Engine::Wired<Engine::Event<>, struct OnSeasonChangeTable>("goals");
    }
    // The finale's state: a boss fight waits to be fought; the end-season
    // sequence runs (pop-ups and deep links hold off).
    virtual bool bossFightPending() const { return false; }
    virtual void SetBossFightPending(bool) {}
    virtual bool endSeasonSequencePending() const { return false; }
    virtual void SetEndSeasonSequencePending(bool) {}
};
