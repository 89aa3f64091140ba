/*
 * Derives the event's phase from one input record. The constructor evaluates the record once and
 * keeps both it and the result, so a phase does not move on as time passes: a new EventState is
 * needed for a new moment. Evaluate first reduces the dates and flags to a few named conditions,
 * then returns at the first check that decides, which makes the order of the checks part of the
 * rule.
 */
#include "events/records/EventState.h"

const char* EventGameStateName(EventGameState state) {
    switch (state) {
        case EventGameState::Idle:
            return "Idle";
        case EventGameState::Upcoming:
            return "Upcoming";
        case EventGameState::Playable:
            return "Playable";
        case EventGameState::Playing:
            return "Playing";
        case EventGameState::RewardsUnavailable:
            return "RewardsUnavailable";
        case EventGameState::CollectRewards:
            return "CollectRewards";
        case EventGameState::WaitingForLeaderboardRewards:
            return "WaitingForLeaderboardRewards";
        case EventGameState::CollectLeaderboardRewards:
            return "CollectLeaderboardRewards";
        case EventGameState::RetrievingMilestoneList:
            return "RetrievingMilestoneList";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "Unknown";
}

EventState::EventState(const EventStateInput& input) : _input(input), _gameState(Evaluate(input)) {}

EventGameState EventState::Evaluate(const EventStateInput& in) {
    const bool inEventWindow = in.eventStartDate < in.utcNow && in.utcNow < in.eventEndDate;
    const bool inTeaserWindow = in.teaserStartDate < in.utcNow && in.utcNow < in.teaserEndDate;
    // A player who was never bucketed owes no leaderboard step, so the event's own rewards alone
    // settle the cached event.
    const bool leaderboardRewardsPending = in.hasBeenBucketed && !in.hasCollectedLeaderboardRewards;
    const bool allRewardsCollected = in.hasCollectedRewards && !leaderboardRewardsPending;
    const bool noOpenCachedEvent =
        in.cachedEventId.empty() || in.isCachedEventComplete || allRewardsCollected;
    const bool sameEvent = in.currentEventId == in.cachedEventId;

    if (!in.hasEventMilestoneList)
        return EventGameState::RetrievingMilestoneList;
    if (!in.isEventManifestLoaded)
        return EventGameState::Idle;
    if (noOpenCachedEvent) {
        if (in.isCurrentEventComplete)
            return EventGameState::Idle;
        // With everything collected for cached event "A", a current "A" is refused here and can
        // still reach the teaser check, while a current "B" is playable. A season equal to the
        // requirement is enough.
        if (in.playerMainGameSeasonIndex >= in.currentEventMinSeasonRequirement && inEventWindow &&
            !(allRewardsCollected && sameEvent))
            return EventGameState::Playable;
        if (inTeaserWindow && in.playerMainGameSeasonIndex >= in.teaserMinSeasonIndex)
            return EventGameState::Upcoming;
        return EventGameState::Idle;
    }
    // Once the window closes, or another event becomes current, the cached event moves on to the
    // reward checks below.
    if (sameEvent && inEventWindow)
        return EventGameState::Playing;
    if (!in.doCachedEventRewardsExist)
        return EventGameState::RewardsUnavailable;
    if (!in.hasCollectedRewards)
        return EventGameState::CollectRewards;
    if (!leaderboardRewardsPending)
        return EventGameState::Idle;
    return in.hasLeaderboardResults ? EventGameState::CollectLeaderboardRewards
                                    : EventGameState::WaitingForLeaderboardRewards;
}
