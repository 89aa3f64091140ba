/*
 * Steps a FrameDriver and checks that the virtual clocks keep pace with its frames. The driver
 * runs at 60 frames per second, so expected times are frame counts divided by 60, multiplied by
 * the time scale where scaled time is read. The last test needs no frames: it checks that
 * conversions between Unix seconds, SystemTime and DateTime stop at the ends of the range and are
 * exact inside it.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "engine/Clock.h"
#include "engine/Component.h"
#include "engine/DateTime.h"
#include "engine/Time.h"
#include "engine/testing/FrameDriver.h"

namespace time_test {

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
    // 60 frames of 0.5/60 scaled seconds add up to 0.5, while unscaled time reaches 1.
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
    // 2026-01-01 00:00:00 UTC in Unix seconds.
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(Clock::UtcNow().time_since_epoch()).count(),
              1767225600);
}

// A device clock set outside what SystemTime holds reads as its nearest end,
// never as a wrapped date (year 9000 once read as 1985).
TEST(TimeTest, ADeviceClockOutsideTheRangeIsClampedNotWrapped) {
    const auto unix = [](int32_t year) {
        return DateTime(year, 1, 1, DateTimeKind::Utc).ToUnixTimeSeconds();
    };
    struct Case {
        int64_t seconds;
        int32_t year;
    };
    // The ends match signed 64-bit nanoseconds, which reach about 292 years either side of 1970:
    // into 2262 and back to 1677.
    const Case cases[] = {
        {unix(9000), 2262}, {unix(9999), 2262}, {unix(2263), 2262}, {INT64_MAX, 2262},
        {unix(1000), 1677}, {unix(1), 1677},    {INT64_MIN, 1677},  {unix(2026), 2026},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(DateTime::FromSystemTime(Clock::FromRealtime(c.seconds, 0)).Year(), c.year);
    }
    EXPECT_EQ(Clock::FromRealtime(unix(9000), 0), SystemTime::max());
    // The nanoseconds must not move a clamped value off the end of the range.
    EXPECT_EQ(Clock::FromRealtime(unix(1000), 999'999'999), SystemTime::min());
    const SystemTime exact = Clock::FromRealtime(1767225600, 250'000'000);
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::milliseconds>(exact.time_since_epoch()).count(),
              1767225600250);

    // The other way, a date past SystemTime saturates too.
    EXPECT_EQ(DateTime(9000, 1, 1, DateTimeKind::Utc).ToSystemTime(), SystemTime::max());
    EXPECT_EQ(DateTime(1000, 1, 1, DateTimeKind::Utc).ToSystemTime(), SystemTime::min());
    const DateTime recent(2026, 12, 26, 20, 5, 3, 123, DateTimeKind::Utc);
    EXPECT_EQ(DateTime::FromSystemTime(recent.ToSystemTime()), recent);
    // 100 ms before the epoch, so the count is negative; rounding towards zero to a whole second
    // would land in 1970.
    const DateTime beforeEpoch(1969, 12, 31, 23, 59, 59, 900, DateTimeKind::Utc);
    EXPECT_EQ(DateTime::FromSystemTime(beforeEpoch.ToSystemTime()), beforeEpoch);
}

}  // namespace time_test
