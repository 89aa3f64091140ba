// The event's phase rule as a table: every line of the rule, the strict edges
// of both windows, the season edges and the cached-earlier-event cases.

#include "events/records/EventState.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace event_state_test {

namespace {

using Engine::DateTime;
using Engine::DateTimeKind;
using State = EventGameState;

const DateTime kStart(2026, 3, 1, 0, 0, 0, DateTimeKind::Utc);
const DateTime kEnd(2026, 3, 8, 0, 0, 0, DateTimeKind::Utc);
const DateTime kTeaserStart(2026, 2, 25, 0, 0, 0, DateTimeKind::Utc);
// The teaser ends at the very instant the event opens, so Base() has no moment inside both
// windows. With both edges strict, 1 March 00:00 itself lies in neither.
const DateTime kTeaserEnd(2026, 3, 1, 0, 0, 0, DateTimeKind::Utc);
const DateTime kInside(2026, 3, 4, 0, 0, 0, DateTimeKind::Utc);
const DateTime kAfter(2026, 3, 10, 0, 0, 0, DateTimeKind::Utc);
const DateTime kTeasing(2026, 2, 27, 0, 0, 0, DateTimeKind::Utc);

// A player of season 5 inside the open window of event "spring" (minimum
// season 3, teaser from season 2), with no cached event and a milestone list.
EventStateInput Base() {
    // The flags not set here keep the record's own defaults. Rows switch on only what they test,
    // so a changed default would shift many rows at once.
    EventStateInput in;
    in.utcNow = kInside;
    in.isEventManifestLoaded = true;
    in.eventStartDate = kStart;
    in.eventEndDate = kEnd;
    in.teaserStartDate = kTeaserStart;
    in.teaserEndDate = kTeaserEnd;
    in.teaserMinSeasonIndex = 2;
    in.playerMainGameSeasonIndex = 5;
    in.currentEventId = "spring";
    in.currentEventMinSeasonRequirement = 3;
    in.hasEventMilestoneList = true;
    // Needed by the rows that expect CollectRewards. The row with the missing rewards turns off
    // just this flag and gets RewardsUnavailable.
    in.doCachedEventRewardsExist = true;
    return in;
}

// The player entered "spring" (or another event) and has the summary's flags.
void Cached(EventStateInput& in, const std::string& id) {
    // Only the id is written. "spring" equals Base()'s currentEventId and means this event; any
    // other id, such as "winter", means an earlier one.
    in.cachedEventId = id;
}

// One row: an edit applied to a fresh Base() and the state it must give. Rows never see each
// other's edits.
struct Case {
    const char* name;
    std::function<void(EventStateInput&)> change;
    State expected;
};

// A row's position becomes its test name, so a row added in the middle renames those after it. Add
// at the end to keep names stable.
const std::vector<Case> kCases = {
    {"open window, no cached event", [](EventStateInput&) {}, State::Playable},
    {"no milestone list, even without a manifest",
     [](EventStateInput& in) {
         // Both are missing on purpose. A missing manifest alone gives Idle in the next row, so
         // this one proves that the milestone list is checked first.
         in.hasEventMilestoneList = false;
         in.isEventManifestLoaded = false;
     },
     State::RetrievingMilestoneList},
    {"no manifest", [](EventStateInput& in) { in.isEventManifestLoaded = false; }, State::Idle},
    {"the current event is complete", [](EventStateInput& in) { in.isCurrentEventComplete = true; },
     State::Idle},
    {"now exactly at the start is outside", [](EventStateInput& in) { in.utcNow = kStart; }, State::Idle},
    {"now exactly at the end is outside", [](EventStateInput& in) { in.utcNow = kEnd; }, State::Idle},
    {"one tick after the start is inside",
     [](EventStateInput& in) { in.utcNow = DateTime(kStart.Ticks() + 1); }, State::Playable},
    {"after the end", [](EventStateInput& in) { in.utcNow = kAfter; }, State::Idle},
    {"season equal to the minimum may play", [](EventStateInput& in) { in.playerMainGameSeasonIndex = 3; },
     State::Playable},
    {"one season below in the window, outside the teaser",
     [](EventStateInput& in) { in.playerMainGameSeasonIndex = 2; }, State::Idle},
    {"inside the teaser window at the teaser's season",
     [](EventStateInput& in) {
         // 27 February is before the opening, and season 2 equals teaserMinSeasonIndex: the season
         // bound is inclusive, unlike the window's edges.
         in.utcNow = kTeasing;
         in.playerMainGameSeasonIndex = 2;
     },
     State::Upcoming},
    {"inside the teaser window below the teaser's season",
     [](EventStateInput& in) {
         in.utcNow = kTeasing;
         in.playerMainGameSeasonIndex = 1;
     },
     State::Idle},
    {"one season below the event inside the teaser window",
     [](EventStateInput& in) {
         in.utcNow = kTeasing;
         in.teaserEndDate = kEnd;
         in.playerMainGameSeasonIndex = 2;
     },
     State::Upcoming},
    {"now exactly at the teaser's start is outside",
     [](EventStateInput& in) {
         in.utcNow = kTeaserStart;
         in.playerMainGameSeasonIndex = 2;
     },
     State::Idle},
    {"now exactly at the teaser's end is outside",
     [](EventStateInput& in) {
         // Moves the opening from 1 to 8 March, so that now, 1 March, touches only the teaser's
         // edge. Season 5 passes the teaser's minimum, which leaves the strict end as the sole
         // reason for Idle.
         in.eventStartDate = kEnd;
         in.utcNow = kTeaserEnd;
     },
     State::Idle},
    {"no player season", [](EventStateInput& in) { in.playerMainGameSeasonIndex = -1; }, State::Idle},
    {"entered this event, window open", [](EventStateInput& in) { Cached(in, "spring"); }, State::Playing},
    {"entered this event, window closed, rewards not collected",
     [](EventStateInput& in) {
         // The same player gets Playing while the window is open; only the clock differs from the
         // row above.
         Cached(in, "spring");
         in.utcNow = kAfter;
     },
     State::CollectRewards},
    {"entered this event, its rewards missing",
     [](EventStateInput& in) {
         Cached(in, "spring");
         in.utcNow = kAfter;
         in.doCachedEventRewardsExist = false;
     },
     State::RewardsUnavailable},
    {"everything of this event collected: no longer playable",
     [](EventStateInput& in) {
         // The clock is still inside the window, where an entered event would be Playing. The
         // collected flag alone turns it to Idle.
         Cached(in, "spring");
         in.hasCollectedRewards = true;
     },
     State::Idle},
    {"rewards and leaderboard rewards of this event collected",
     [](EventStateInput& in) {
         Cached(in, "spring");
         in.hasCollectedRewards = true;
         in.hasBeenBucketed = true;
         in.hasCollectedLeaderboardRewards = true;
     },
     State::Idle},
    {"rewards collected, bucketed, results not yet there",
     [](EventStateInput& in) {
         // hasLeaderboardResults stays off. The next row differs by that flag only and moves on
         // from waiting to collecting.
         Cached(in, "spring");
         in.utcNow = kAfter;
         in.hasCollectedRewards = true;
         in.hasBeenBucketed = true;
     },
     State::WaitingForLeaderboardRewards},
    {"rewards collected, bucketed, results there",
     [](EventStateInput& in) {
         Cached(in, "spring");
         in.utcNow = kAfter;
         in.hasCollectedRewards = true;
         in.hasBeenBucketed = true;
         in.hasLeaderboardResults = true;
     },
     State::CollectLeaderboardRewards},
    {"an earlier event with uncollected rewards while this one is open",
     [](EventStateInput& in) { Cached(in, "winter"); }, State::CollectRewards},
    {"an earlier event fully collected while this one is open",
     [](EventStateInput& in) {
         // The same flag on "spring" gives Idle. A finished earlier event does not hold back the
         // current one.
         Cached(in, "winter");
         in.hasCollectedRewards = true;
     },
     State::Playable},
    {"an earlier event that is recorded complete",
     [](EventStateInput& in) {
         // hasCollectedRewards stays off, which by itself would give CollectRewards as for
         // "winter" above. The complete mark outranks it.
         Cached(in, "winter");
         in.isCachedEventComplete = true;
     },
     State::Playable},
    {"an earlier event waiting for its leaderboard while this one is open",
     [](EventStateInput& in) {
         // Window and season would allow Playable, but the debt of the earlier event comes first.
         Cached(in, "winter");
         in.hasCollectedRewards = true;
         in.hasBeenBucketed = true;
     },
     State::WaitingForLeaderboardRewards},
    {"the cached leaderboard-rewards flag is not read",
     [](EventStateInput& in) { in.doCachedLeaderboardRewardsExist = true; }, State::Playable},
};

class EventStateRule : public testing::TestWithParam<Case> {};

TEST_P(EventStateRule, GivesItsState) {
    EventStateInput in = Base();
    GetParam().change(in);
    const EventState state(in);
    EXPECT_EQ(state.gameState(), GetParam().expected)
        << GetParam().name << ": got " << EventGameStateName(state.gameState());
    // The state must also hand back the input it was built from; the id stands for the whole
    // record here.
    EXPECT_EQ(state.eventStateInput().currentEventId, in.currentEventId);
}

INSTANTIATE_TEST_SUITE_P(Lines, EventStateRule, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                             // A test name may hold only letters, digits and underscores, so the
                             // row's sentence cannot serve. The index counts from 0: "line2" is
                             // the row without a manifest.
                             return "line" + std::to_string(info.index);
                         });

// Pins three values, so that a state inserted or reordered among them is noticed. The table's
// suite carries the prefix Lines, which keeps it apart from this plain test of the same suite
// name.
TEST(EventStateRule, TheStatesKeepTheirNumbers) {
    EXPECT_EQ(int(State::Idle), 0);
    EXPECT_EQ(int(State::CollectLeaderboardRewards), 7);
    EXPECT_EQ(int(State::RetrievingMilestoneList), 8);
}

}  // namespace

}  // namespace event_state_test
