// The days challenge's shell: its parser checks the keys and gives no
// settings, its requester never answers and its task refuses at once.

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/Json.h"
#include "engine/testing/LogCapture.h"
#include "seasonpass/dayschallenge/DaysChallenge.h"

namespace days_challenge_test {

namespace {

using namespace Moorfield::SeasonPass::Scripts::Challenges::DaysChallenge;

TEST(DaysChallenge, TheParserGivesNoSettingsAndSaysSoOnlyWhenAKeyIsMissing) {
    // The first pass uses this document whole; the second erases one key from a copy.
    const Engine::Json whole = Engine::ParseJson(R"({"SeasonPassSettings": {}, "ChallengeActive": true,
        "ChallengeID": "d", "ChallengeProgressBarRewards": {}, "GoalsSettings": {}, "StartingQuestIds": [],
        "ChallengeStartDate": 0, "ChallengeEndDate": 1})");
    for (const bool complete : {true, false}) {
        SCOPED_TRACE(complete ? "every key" : "a key missing");
        // A new capture for each pass keeps one pass's log lines out of the other's check.
        Engine::Testing::LogCapture log;
        Engine::Json document = whole;
        if (!complete)
            document.erase("GoalsSettings");
        DaysChallengeParser parser;
        // The result is null in both passes, so a caller cannot tell a missing key from a complete
        // document by it; the log line is the difference.
        EXPECT_EQ(parser.Parse(document), nullptr);
        EXPECT_EQ(log.Contains(Engine::LogType::Error, "JsonData doesn't contain all required keys"),
                  !complete);
        EXPECT_EQ(parser.ParseSeasonPassSettings(document), nullptr);
    }
}

TEST(DaysChallenge, TheRequesterNeverAnswersAndItsTaskRefuses) {
    DaysChallengeSettingsRequester requester;
    bool called = false;
    // Both callbacks set the same flag, so an answer of either kind, success or failure, would be
    // noticed.
    requester.DoRequest([&](const Engine::Json&) { called = true; },
                        [&](const std::string&) { called = true; });
    EXPECT_FALSE(called);
    // The exception leaves the call itself; no failed task is handed back to wait on.
    EXPECT_THROW(requester.DoRequestTask(), std::logic_error);
    // Default settings can be read without parsing: empty id, not active, no goals.
    const DaysChallengeSettings empty;
    EXPECT_TRUE(empty.ChallengeID().empty());
    EXPECT_FALSE(empty.IsChallengeActive());
    EXPECT_TRUE(empty.GoalsSettings().empty());
}

}  // namespace

}  // namespace days_challenge_test
