#pragma once
// FinaleSequence: the end of a season. Once the season's goals are done the
// player may end it: the season's end-of-season scene plays (when it has
// one), then the boss fight plays, its crate (the last bar filled,
// the first when none was) is given, the season service ascends to the next
// season and, when there is one, its new-season presentation opens.
//
// Every step waits for the one before it; the screens are collaborators
// handed in at set-up (the program's fight dialog, crate dialog and overlay),
// so the sequence runs without a window in its tests.
//
// What survives a quit:
// - during the fight the saved fight state keeps seconds left; the next start
//   calls ResumeBossFight, which plays the fight again from the start with
//   the full duration (a fight is not resumed half-way);
// - the crate's items are given, the pending ascension is set and the
//   progress is saved before the crate dialog shows, so a quit while it shows
//   neither gives the crate again nor loses it; the next start completes the
//   ascension (the season service does that on its first season update) and
//   the fight state is reset with it.
//
// A new season with an intro scene: once its presentation has closed the
// overlay goes opaque black and stays up, and the intro is queued, followed
// by the season's feature tutorials; the overlay and the map panels' HUD come
// back when the intro has ended. While the finale runs the season service
// knows it (endSeasonSequencePending), so the ascension neither announces
// the new season nor plays its intro by itself.
//
// After the last published season there is no current season: the overlay
// is taken down and the map's panels show their HUD again, so no black
// screen is left.
//
// Collaborator callbacks may destroy the screens that raised them; the
// sequence holds what it needs. Destroying the sequence mid-way drops the
// callbacks still waiting (they find it gone).
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "goals/finale/BossFight.h"

class CrateData;
class CrateItemDataBase;
class FinaleBossData;
class GoalProgress;
class SeasonData;
class SeasonService;
class UserProgressData;

class FinaleSequence {
public:
    using CrateItems = std::vector<std::shared_ptr<CrateItemDataBase>>;

    struct Collaborators {
        SeasonService* seasons = nullptr;
        GoalProgress* goals = nullptr;
        // The current progress record (its fight state and pending ascension).
        std::function<std::shared_ptr<UserProgressData>()> progress;
        // Saves the progress now (local store); the remote save after the
        // ascension.
        std::function<void()> save;
        std::function<void()> saveRemote;
        // Deactivates every built business of the current progress.
        std::function<void()> deactivateBusinesses;
        // Opens the fight over the map for the boss (its state initialised);
        // `done` runs once with how it ended, after its dialogs have closed.
        std::function<void(const std::shared_ptr<FinaleBossData>&,
                           std::function<void(const BossFight::Result&)> done)>
            showFight;
        // Draws and gives the crate's items (and counts the crate); the items given.
        std::function<CrateItems(const CrateData&)> rewardCrate;
        // Shows the given items in the finale's crate dialog; `closed` runs
        // once when it has closed (at once when none opens).
        std::function<void(const std::shared_ptr<CrateData>&, const CrateItems&,
                           std::function<void()> closed)>
            showCrate;
        // The opaque black overlay over the map between the finale's screens.
        std::function<void(bool shown)> blackOverlay;
        // Hides (true) or shows (false) the HUD elements of the map's panels.
        std::function<void(bool hide)> hideMapPanelHud;
        // Whether the reveals a crate started have finished; null: always.
        std::function<bool()> canAdvanceToAscension;
        // Opens the new season's presentation; `closed` runs once. Null: none.
        std::function<void(const std::shared_ptr<SeasonData>&, std::function<void()> closed)> showNewSeason;
        // Plays the season's end-of-season scene over the live game and calls
        // `done` once it has ended; false (and no call) when nothing plays.
        std::function<bool(const SeasonData&, std::function<void()> done)> playEndSeasonScene;
        // Queues the new season's intro scene (under it the overlay stays
        // opaque black) and, after it, the season's feature tutorials;
        // `ended` runs once when the intro has ended or could not play.
        // False, and no call, when nothing is queued. Null: no intro.
        std::function<bool(const std::shared_ptr<SeasonData>&, std::function<void()> ended)> queueIntro;
    };

    enum class Step { Idle, Fight, Crate, WaitForAscension, NewSeason, EndSeasonScene };

    explicit FinaleSequence(Collaborators collaborators);
    ~FinaleSequence();
    FinaleSequence(const FinaleSequence&) = delete;
    FinaleSequence& operator=(const FinaleSequence&) = delete;

    // Whether the season's goals are done and no finale runs.
    bool CanEndSeason() const;
    // Starts the finale; false (and nothing changes) unless CanEndSeason.
    bool EndSeason();
    // Starts the finale at the fight, with the full duration; false while one runs.
    bool ResumeBossFight();
    // At start-up: ResumeBossFight when a fight was left (seconds remaining);
    // otherwise nothing.
    bool ResumeIfFightWasLeft();
    // The per-frame work: the wait for the crate's reveals.
    void Tick();

    // The current season's finale boss; null when it has none.
    std::shared_ptr<FinaleBossData> boss() const { return Boss(); }
    Step step() const { return _step; }
    bool bossFightPending() const { return _bossFightPending; }
    bool endSeasonSequencePending() const { return _endSeasonSequencePending; }
    // Whether the new season's intro, queued by the finale, has not ended
    // yet (the overlay stays up until it has).
    bool introPending() const { return _introPending; }
    // Raised once the finale has handed over to the next season (or ended
    // after the last one).
    std::function<void()> onFinished;

private:
    void BossFightSequence();
    void BossFightDone(const BossFight::Result& result);
    void CrateClosed();
    void Ascend();
    void NewSeasonClosed(const std::shared_ptr<SeasonData>& next);
    void IntroEnded();
    void SetPending(bool pending);
    void Finish(bool introQueued = false);
    std::shared_ptr<FinaleBossData> Boss() const;

    Collaborators _c;
    Step _step = Step::Idle;
    bool _bossFightPending = false;
    bool _endSeasonSequencePending = false;
    bool _introPending = false;
    std::shared_ptr<FinaleBossData> _boss;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
