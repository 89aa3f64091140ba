#pragma once
// The phase of the time-limited event for this player, and the pure rule that
// derives it from one input record: the event and teaser windows, the
// player's season, the scheduled event, and the saved summary of the last
// event the player entered. The event service fills the record
// (EventService::EvaluateState); the rule reads nothing else.
//
// Both windows are open strictly between their dates: now equal to a start or
// an end is outside.
//
// Threading: any thread (a value type).

#include <cstdint>
#include <string>

#include "engine/DateTime.h"

enum class EventGameState : int32_t {
    Idle = 0,
    Upcoming = 1,
    Playable = 2,
    Playing = 3,
    RewardsUnavailable = 4,
    CollectRewards = 5,
    WaitingForLeaderboardRewards = 6,
    CollectLeaderboardRewards = 7,
    RetrievingMilestoneList = 8,
};

const char* EventGameStateName(EventGameState state);

struct EventStateInput {
    Engine::DateTime utcNow;
    bool isEventManifestLoaded = false;
    Engine::DateTime eventStartDate;
    Engine::DateTime eventEndDate;
    Engine::DateTime teaserStartDate;
    Engine::DateTime teaserEndDate;
    int32_t teaserMinSeasonIndex = 0;
    int32_t playerMainGameSeasonIndex = -1;
    std::string currentEventId;
    bool isCurrentEventComplete = false;
    int32_t currentEventMinSeasonRequirement = 0;
    std::string cachedEventId;
    bool doCachedEventRewardsExist = false;
    bool doCachedLeaderboardRewardsExist = false;
    bool isCachedEventComplete = false;
    bool hasCollectedRewards = false;
    bool hasCollectedLeaderboardRewards = false;
    bool hasBeenBucketed = false;
    bool hasEventMilestoneList = false;
    bool hasLeaderboardResults = false;
};

class EventState {
public:
    explicit EventState(const EventStateInput& input);

    EventGameState gameState() const { return _gameState; }
    const EventStateInput& eventStateInput() const { return _input; }

    // The rule, first matching line wins:
    //  1. no milestone list: RetrievingMilestoneList;
    //  2. no manifest: Idle;
    //  3. no open cached event (no cached id, or it is complete, or all its
    //     rewards are collected): Idle when the current event is complete;
    //     Playable when the season is high enough, the event window is open and
    //     the cached event is not this one with everything collected; Upcoming
    //     in the teaser window at the teaser's season or above; else Idle;
    //  4. an open cached event: Playing when it is this event and the window is
    //     open; RewardsUnavailable without its rewards; CollectRewards before
    //     they are collected; Idle without pending leaderboard rewards; else
    //     CollectLeaderboardRewards with results, WaitingForLeaderboardRewards
    //     without.
    static EventGameState Evaluate(const EventStateInput& input);

private:
    EventStateInput _input;
    EventGameState _gameState;
};
