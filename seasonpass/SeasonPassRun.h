#pragma once
// What the season-pass service asks of the running pass (SeasonPassController):
// start it with its settings, close it at the season's end, and the two flags
// the finish step waits on. The controller implements it; the service reads
// the implementation installed here (tests install their own).
//
// Threading: main thread.

#include <cstdint>
#include <memory>

#include "engine/Async.h"
#include "engine/Wiring.h"
#include "seasonpass/records/ChallengeSettings.h"

namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features {

enum class SeasonPassFtueStatus : int32_t {
    NOT_SHOWN = 0,
    PREPARING = 1,
    SCHEDULED_TO_BE_SHOWN = 2,
    PLAYING = 3,
    SHOWN = 4,
};

class SeasonPassRun {
public:
    virtual ~SeasonPassRun() = default;

    // Sets up goals, rewards, purchase and the introduction; completes once the pass runs.
    virtual Engine::Async<> Initialize(std::shared_ptr<const SeasonPassChallengeSettings> settings) = 0;
    virtual bool IsInitialized() const = 0;
    // Tears the running pass down; nothing when not initialised.
    virtual void Dispose() = 0;
    // Claims every completed, unclaimed goal (and each counted default-goal completion).
    virtual void ClaimFinishedTasks() = 0;
    virtual SeasonPassFtueStatus FtueStatus() const = 0;
    // Set once the ended season's forced rewards were collected from their dialog.
    virtual bool ForcedRewardsClaimedFromTheDialog() const = 0;

    // The controller of the running pass; null when none is installed.
    static SeasonPassRun* Installed() { return Slot(); }
    static void Install(SeasonPassRun* run) { Slot() = run; }

private:
    static SeasonPassRun*& Slot() { return Engine::Wired<SeasonPassRun*>("seasonpass"); }
};

}  // namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::Features
