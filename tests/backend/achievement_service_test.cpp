/*
 * Runs the achievement service against a recording game-services kit whose replies are scripted in
 * advance. Unlocks wait in a queue that reports one at a time, and frame time drives the retries
 * after a failed load or report. The tests read the kit's recorded calls to see what was sent, in
 * which order and how often.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "backend/AchievementService.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "sdk/gameservices/GameServicesKit.h"

namespace achievement_service_test {

using Sdk::GameServices::RecordingGameServices;

namespace {

class AchievementServiceTest : public ::testing::Test {
protected:
    void Run(double seconds) { driver.Advance(seconds); }
    Engine::Testing::FrameDriver driver;
    RecordingGameServices kit;
};

using Reports = std::vector<std::pair<std::string, double>>;

}  // namespace

TEST_F(AchievementServiceTest, AFailedReportIsRetriedAndTheQueueMovesOnOnlyOnSuccess) {
    Engine::Testing::LogCapture log;
    kit.signedIn = true;
    kit.loadReplies.push_back({});
    // Replies are used up in order: the first report fails, the retry and the next achievement
    // succeed.
    kit.reportReplies = {{false, "busy"}, {true, {}}, {true, {}}};
    AchievementService service(kit, [] { return true; });
    service.Initialize();
    service.UnlockAchievement("season1");
    service.UnlockAchievement("season2");
    // season2 is already queued but not sent, because season1 at the head has not succeeded.
    EXPECT_EQ(kit.reports, (Reports{{"season1", 100}}));
    // After 9 seconds there is no retry; by 10.5 there is, and its success lets season2 follow at
    // once.
    Run(9);
    EXPECT_EQ(kit.reports.size(), 1u);
    Run(1.5);
    EXPECT_EQ(kit.reports, (Reports{{"season1", 100}, {"season1", 100}, {"season2", 100}}));
    EXPECT_TRUE(service.IsAchievementUnlocked("season1"));
    EXPECT_TRUE(service.IsAchievementUnlocked("season2"));
    EXPECT_EQ(service.pendingUnlocks(), 0u);
}

TEST_F(AchievementServiceTest, WhatThePlatformShowsCompleteIsNeverReportedAgain) {
    Engine::Testing::LogCapture log;
    kit.signedIn = true;
    // The first load fails and the second brings the progress: season1 at 100 is complete, season2
    // at 40 is not.
    kit.loadReplies = {{{}, std::string("offline")}, {{{"season1", 100}, {"season2", 40}}, {}}};
    AchievementService service(kit, [] { return true; });
    service.Initialize();
    EXPECT_EQ(kit.loads, 1);
    // A failed load is tried again by itself within 10.5 seconds.
    Run(10.5);
    EXPECT_EQ(kit.loads, 2);
    kit.reportReplies = {{true, {}}};
    service.UnlockAchievement("season1");
    service.UnlockAchievement("season2");
    // season1 is skipped because the platform already has it, so the single scripted reply is
    // enough.
    EXPECT_EQ(kit.reports, (Reports{{"season2", 100}}));
}

// The kit is not signed in here. The unlock is not kept for a later sign-in either: the queue
// stays empty.
TEST_F(AchievementServiceTest, UnlocksWhileSignedOutAreDropped) {
    AchievementService service(kit, [] { return true; });
    service.UnlockAchievement("season1");
    EXPECT_TRUE(kit.reports.empty());
    EXPECT_EQ(service.pendingUnlocks(), 0u);
}

}  // namespace achievement_service_test
