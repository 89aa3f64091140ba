#include <gtest/gtest.h>

#include <chrono>

#include "engine/Clock.h"
#include "engine/Component.h"
#include "engine/Time.h"
#include "engine/testing/FrameDriver.h"

using namespace Engine;
using Engine::Testing::FrameDriver;

TEST(TimeTest, SixtySecondsOfVirtualTime) {
    FrameDriver driver;
    const auto start = Clock::UtcNow();
    driver.Advance(60.0);
    EXPECT_EQ(Time::frameCount(), 3600);
    EXPECT_NEAR(Time::time(), 60.0, 1e-6);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 60.0, 1e-6);
    EXPECT_NEAR(Time::deltaTime(), 1.0 / 60.0, 1e-12);
    EXPECT_NEAR(std::chrono::duration<double>(Clock::UtcNow() - start).count(), 60.0, 1e-3);
}

TEST(TimeTest, TimeScaleScalesOnlyScaledTime) {
    FrameDriver driver;
    Time::SetTimeScale(0.5);
    driver.Step(60);
    EXPECT_NEAR(Time::time(), 0.5, 1e-9);
    EXPECT_NEAR(Time::unscaledTime(), 1.0, 1e-9);
    EXPECT_NEAR(Time::deltaTime(), 0.5 / 60, 1e-12);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 1.0 / 60, 1e-12);
    Time::SetTimeScale(0);
    driver.Step();
    EXPECT_EQ(Time::deltaTime(), 0);
}

TEST(TimeTest, TestClockStartsAtAFixedDate) {
    FrameDriver driver;
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(Clock::UtcNow().time_since_epoch()).count(),
              1767225600);
}
