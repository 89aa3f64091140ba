#pragma once
// GameSeasonService: which season the player is in. It picks the current
// season of the content's season list by the player's season index, finishes
// a pending ascension (the move to the next season after the finale), starts
// a season afresh when the player was in the last published season and more
// have been published since, and answers the goal-chain lookups.
//
// Ascension is saved so that a quit or a kill at any moment moves the player
// on once or not at all: the finale (or the developer's season completion,
// RequestAscension) sets the progress record's pending flag and saves; the
// next UpdateSeason (at once, or at the next start) resets the player for the
// next season in memory (index, goals, businesses, cash to the new season's
// starting cash; characters, costumes, shards, liquor and ZoltCoins are
// kept), which clears the flag, and saves once. A kill before that save finds
// the flag and the old index on disk and ascends from there.
//
// OnSeasonChange is raised at the end of an UpdateSeason whose season is not
// the one last announced (once for an ascension: its nested update raises it,
// the outer one finds it announced).
//
// The story scenes (the intro) go through the Story collaborator; without
// one nothing plays. An ascension while the finale runs
// (endSeasonSequencePending) plays no intro: the finale queues it after the
// new season's presentation.
//
// Threading: main thread. Listeners may destroy the service: it holds what it
// needs before raising.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/records/UserDataContent.h"
#include "engine/Event.h"
#include "goals/SeasonEconomyView.h"
#include "goals/ports/SeasonService.h"
#include "player/records/GoalState.h"

class GoalTargetData;
class SeasonData;
class UserProgressData;

class GameSeasonService final : public SeasonService {
public:
    struct Collaborators {
        // The season list of the current content mode; empty before the data loads.
        std::function<std::vector<std::shared_ptr<SeasonData>>()> seasons;
        // The current content's progress record; null before the player loads.
        std::function<std::shared_ptr<UserProgressData>()> progress;
        std::function<UserDataContent()> contentMode;
        // The player's reset for the season at the index (goals, businesses,
        // cash, trades; the index set and the pending flag cleared).
        std::function<void(int32_t seasonIndex)> resetOnAscension;
        // Sets the current content's cash balance.
        std::function<void(double cash)> setCash;
        // Saves the player's data (local and remote).
        std::function<void()> save;
        // Shows the opaque black overlay over the screens.
        std::function<void()> showBlackOverlay;
        // Tells the trades, the automation and the map to follow the season
        // the player was reset for (an ascension, a last-season repair).
        std::function<void()> followSeason;
        // Plays the season's intro scene; absent: none plays.
        std::function<void(const SeasonData&, bool fullScreen)> playIntro;
        // Installs the service (and the economy's view of it) while it lives.
        bool install = false;
    };

    explicit GameSeasonService(Collaborators collaborators);
    ~GameSeasonService() override;
    GameSeasonService(const GameSeasonService&) = delete;
    GameSeasonService& operator=(const GameSeasonService&) = delete;

    // --- SeasonService ---
    std::shared_ptr<SeasonData> currentSeasonData() override;
    void RequestAscension() override;
    Engine::Subscribable<>& onSeasonChange() override { return _onSeasonChange; }
    bool bossFightPending() const override { return _bossFightPending; }
    void SetBossFightPending(bool pending) override { _bossFightPending = pending; }
    bool endSeasonSequencePending() const override { return _endSeasonSequencePending; }
    void SetEndSeasonSequencePending(bool pending) override { _endSeasonSequencePending = pending; }

    void UpdateSeason();
    void UpdateActiveSeasonData();
    bool CheckForValidSeason() const;
    // The move to the next season (see the header's comment); a pending
    // ascension is finished by UpdateSeason, which calls this.
    void ProcessAscension();
    void ShowCurrentSeasonIntroPlotPoint(bool isFullScreen);
#if defined(MOORFIELD_DEV)
    // Development builds: ends the current season at once and ascends to the
    // next one (refused without a next season, or while a finale runs). Says
    // what it did.
    std::string ForceCompleteCurrentSeason();
#endif
    bool episodeXXReset() const {
        return _episodeXXReset;
    }

    // Goal-chain lookups on the current season.
    GoalType GetTypeForGoal(const GoalTargetData& goal);
    int32_t GetGoalIndexForChain(const GoalTargetData& goal, GoalType type);
    int32_t GetTotalGoalsForType(GoalType type);
    std::shared_ptr<GoalTargetData> GetGoalTargetData(GoalType type, int32_t index);

    // Raised after the player was reset for a season (an ascension or a
    // last-season repair).
    Engine::Event<> OnResetAfterAscension;

private:
    void RunLastSeasonRepair();
    std::shared_ptr<UserProgressData> Progress() const;

    Collaborators _c;
    std::shared_ptr<SeasonData> _currentSeasonData;
    // The record and index the current season was picked from.
    std::weak_ptr<UserProgressData> _pickedFrom;
    int32_t _pickedIndex = -1;
    // The season OnSeasonChange last announced (compared, never used).
    std::weak_ptr<SeasonData> _announced;
    bool _ascending = false;
    bool _episodeXXReset = false;
    bool _bossFightPending = false;
    bool _endSeasonSequencePending = false;
    SeasonEconomyView _economyView{*this};
    bool _installed = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    Engine::Event<> _onSeasonChange;
};
