/*
 * Checks the remaining-time text shown for a run, from its duration, the game time played and
 * whether it is still running.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/SimulationStatus.h"

namespace simulation_status_test {

namespace {

using Engine::TimeSpan;
using Moorfield::Simulator::RemainingTimeText;

TEST(SimulationStatusTest, ShowsTheGameTimeLeftWhileTheRunGoesOnAndCompletedOtherwise) {
    struct Case {
        TimeSpan duration, played;
        bool running;
        std::string shown;
    };
    // Days are folded into hours, so 30 days read 720h. Leading zero units are dropped but inner
    // ones stay: 6:00:00 less 0:59:30 gives 5h0m30s, while 45 seconds stand alone. A stopped run
    // reads Completed even with five hours left.
    const std::vector<Case> cases = {
        {TimeSpan(30, 0, 0, 0), TimeSpan::Zero(), true, "720h0m0s"},
        {TimeSpan(6, 0, 0), TimeSpan(0, 59, 30), true, "5h0m30s"},
        {TimeSpan(0, 10, 0), TimeSpan(0, 9, 15), true, "45s"},
        {TimeSpan(6, 0, 0), TimeSpan(6, 0, 0), true, "Completed"},
        {TimeSpan(6, 0, 0), TimeSpan(7, 0, 0), true, "Completed"},  // the last pass went past the end
        {TimeSpan(6, 0, 0), TimeSpan(1, 0, 0), false, "Completed"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RemainingTimeText(c.duration, c.played, c.running), c.shown)
            << c.duration.ToString() << " " << c.played.ToString() << " " << c.running;
}

}  // namespace

}  // namespace simulation_status_test
