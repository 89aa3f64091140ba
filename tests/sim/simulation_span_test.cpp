/*
 * Pins down the text form of a simulation length, [d.]hh:mm[:ss], through one table of accepted
 * texts with their spans and one of texts that must give no value.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "sim/SimulationSpan.h"

namespace simulation_span_test {

namespace {

using Engine::TimeSpan;
using Moorfield::Simulator::ParseSimulationSpan;

TEST(SimulationSpanTest, ReadsDaysHoursMinutesAndSeconds) {
    // Two parts are hours and minutes, so "1:00" is one hour and not one minute. In "2.03:04:05"
    // the part before the dot is days.
    const std::vector<std::pair<std::string, TimeSpan>> cases = {
        {"30.00:00", TimeSpan(30, 0, 0, 0)},  {"1:00", TimeSpan(1, 0, 0)},
        {"4:00", TimeSpan(4, 0, 0)},          {"00:05:30", TimeSpan(0, 5, 30)},
        {"2.03:04:05", TimeSpan(2, 3, 4, 5)}, {"23:59:59", TimeSpan(23, 59, 59)},
        {"0:00", TimeSpan::Zero()},
    };
    for (const auto& [text, span] : cases) {
        const std::optional<TimeSpan> read = ParseSimulationSpan(text);
        ASSERT_TRUE(read.has_value()) << text;
        EXPECT_EQ(*read, span) << text;
    }
}

// Near misses matter most here: "24:00" and "1:60" are out of range, "1:5" lacks a minute digit,
// and a bare "30" is not taken as days.
TEST(SimulationSpanTest, RefusesEverythingElse) {
    for (const char* text :
         {"",          "abc",           "30",      "30.",   "1.2.03:00", "24:00",      "1:60",
          "1:00:60",   "1:5",           "-1:00",   " 1:00", "1:00 ",     "1:00:00:00", "1:00.5",
          "1:00:05.5", "9999999.00:00", "a.01:00", ":00",   "1:",        "1::00"})
        EXPECT_FALSE(ParseSimulationSpan(text).has_value()) << text;
}

}  // namespace

}  // namespace simulation_span_test
