// The step a watched video adds to the ad bonus.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/testing/LogCapture.h"
#include "map/VideoAdButtonUtils.h"

namespace video_ad_bonus_test {

namespace {

// In seconds, the unit of AddSeconds and of the bonus settings.
constexpr double kHour = 3600;

// The rows agree on one rule: the increment is added to the later of the old end and now, and the
// result is held to now plus the cap. With 3 h left, 3 + 2 = 5 h is cut to 4 h; with 1 h left, 1 +
// 2 = 3 h stands.
TEST(VideoAdBonusTest, AVideoExtendsTheBonusUpToTheCapFromNow) {
    const Engine::DateTime now{2026, 6, 1, 12, 0, 0};
    struct Case {
        const char* name;
        Engine::DateTime end;
        double increment, cap;
        Engine::DateTime expected;
    } cases[] = {
        {"3 h left, +2 h, cap 4 h", now.AddSeconds(3 * kHour), 2 * kHour, 4 * kHour,
         now.AddSeconds(4 * kHour)},
        {"1 h left, +2 h, cap 4 h", now.AddSeconds(1 * kHour), 2 * kHour, 4 * kHour,
         now.AddSeconds(3 * kHour)},
        {"no bonus", Engine::DateTime::MinValue(), 2 * kHour, 4 * kHour, now.AddSeconds(2 * kHour)},
        // Ran out but not reset yet: starts afresh, not from the old end.
        {"expired", now.AddSeconds(-5 * kHour), 2 * kHour, 4 * kHour, now.AddSeconds(2 * kHour)},
        {"exactly at the end", now, 2 * kHour, 4 * kHour, now.AddSeconds(2 * kHour)},
        // A cap below the time left never shortens below now + cap.
        {"over the cap", now.AddSeconds(6 * kHour), 2 * kHour, 4 * kHour, now.AddSeconds(4 * kHour)},
        {"zero increment", now.AddSeconds(kHour), 0, 4 * kHour, now.AddSeconds(kHour)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VideoAdButtonUtils::ExtendedBonusEnd(c.end, now, c.increment, c.cap), c.expected);
    }
}

TEST(VideoAdBonusTest, SettingsThatAreNotDurationsLeaveTheBonusAndAreLogged) {
    const Engine::DateTime now{2026, 6, 1, 12, 0, 0};
    const Engine::DateTime end = now.AddSeconds(kHour);
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::nan("");
    // Each pair has one bad value, either not a number, infinite or negative, beside a good one,
    // so both settings have to be checked separately.
    for (auto [increment, cap] :
         {std::pair{nan, 4 * kHour}, std::pair{2 * kHour, nan}, std::pair{-kHour, 4 * kHour},
          std::pair{inf, 4 * kHour}, std::pair{2 * kHour, -inf}}) {
        SCOPED_TRACE(std::to_string(increment) + " " + std::to_string(cap));
        // A new capture for each pair starts the count at zero, so exactly one error per call is
        // required.
        Engine::Testing::LogCapture log;
        EXPECT_EQ(VideoAdButtonUtils::ExtendedBonusEnd(end, now, increment, cap), end);
        EXPECT_EQ(log.Count(Engine::LogType::Error), 1u);
    }
    // A huge but finite setting stays within the calendar.
    const Engine::DateTime far = VideoAdButtonUtils::ExtendedBonusEnd(end, now, 1e300, 1e300);
    // 1e300 seconds is finite and so passes as a duration, but adding it directly would leave the
    // calendar. The result must still be later than the old end and at most 366 days from now.
    EXPECT_GT(far, end);
    EXPECT_LE(far, now.AddSeconds(366 * 24 * kHour));
}

TEST(VideoAdBonusTest, TheRewardStoresTheNewEndAndStartsTheBonus) {
    const Engine::DateTime now{2026, 6, 1, 12, 0, 0};
    Engine::DateTime stored = now.AddSeconds(3 * kHour);
    int activations = 0;
    auto& rules = VideoAdButtonUtils::rules();
    // The rules are shared by the whole process. They are emptied here and again after the call,
    // since the functions set below refer to local variables of this test.
    rules = {};
    rules.adBonusEndTimeUtc = [&] { return stored; };
    rules.setAdBonusEndTimeUtc = [&](Engine::DateTime end) { stored = end; };
    rules.utcNow = [&] { return now; };
    rules.bonusIncrementSeconds = [] { return 2 * kHour; };
    rules.maxBonusTimeSeconds = [] { return 4 * kHour; };
    rules.activateAdBonus = [&] { ++activations; };
    VideoAdButtonUtils::GiveVideoReward();
    rules = {};
    // 3 h left plus 2 h makes 5 h, which the cap cuts to 4 h from now.
    EXPECT_EQ(stored, now.AddSeconds(4 * kHour));
    EXPECT_EQ(activations, 1);
}

}  // namespace

}  // namespace video_ad_bonus_test
