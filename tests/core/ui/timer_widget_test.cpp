// The countdown widget on the virtual clock: what it shows, when it expires,
// and that it keeps real time across pauses and while disabled.

#include "core/ui/TimerWidget.h"

#include <gtest/gtest.h>

#include <string>

#include "core/text/FormattingUtilities.h"
#include "engine/Event.h"
#include "engine/RichText.h"
#include "engine/Time.h"
#include "tests/engine/ui/UiTestScene.h"

namespace timer_widget_test {

using namespace Engine;
using Features::Widgets::TimerWidget;

namespace {

// Holds the widget together with the values its hooks read, so that a test can change usingUtc or
// toReset while the timer runs.
struct TimerScreen {
    UiTest::Scene scene;
    RichText* text = nullptr;
    TimerWidget* timer = nullptr;
    int expired = 0;
    Event<bool> clockSwitch;
    bool usingUtc = false;
    TimeSpan toReset = TimeSpan::FromHours(3);

    TimerScreen() {
        // The hooks are filled by position: the finished text, whether UTC is in use, how to
        // subscribe to a clock switch, and the time left to the daily reset. They are static and
        // capture this fixture, so the destructor has to clear them.
        TimerWidget::hooks() = {
            [] { return std::string("Finished"); },
            [this] { return usingUtc; },
            [this](std::function<void(bool)> f) { return clockSwitch.Subscribe(std::move(f)); },
            [this] { return toReset; },
        };
        RectTransform* rect = scene.Rect("Timer", nullptr, {400, 100});
        text = rect->node()->AddComponent<RichText>();
        timer = rect->node()->AddComponent<TimerWidget>();
        timer->_timerText = text;
    }
    ~TimerScreen() { TimerWidget::hooks() = {}; }

    void Setup(TimeSpan span, bool force = false) {
        // Taken just before Setup, so the times given to RunUntil count from the latest call of
        // this helper. They are not added up: RunUntil(240) followed by RunUntil(300) runs one
        // more minute. Calling timer->Setup directly leaves this mark alone.
        setupAt = Time::realtimeSinceStartup();
        timer->Setup(
            span, [this] { ++expired; }, force);
    }
    // Runs frames until `seconds` of real time have passed since Setup.
    void RunUntil(double seconds) {
        // Whole frames are run, so the loop may end up to a frame late, and a target of 0 runs
        // none.
        while (Time::realtimeSinceStartup() < setupAt + seconds)
            scene.driver.Step();
    }
    double setupAt = 0;
};

std::string Medium(TimeSpan span) {
    return FormattingUtilities::GetMediumFormattedFriendlyTime(span);
}

}  // namespace

TEST(TimerWidgetTest, ShowsTheDaysFormAboveOneDayAndTheMediumFormBelow) {
    TimerScreen s;
    const TimeSpan span = TimeSpan::FromDays(1) + TimeSpan::FromSeconds(1);
    s.Setup(span);
    EXPECT_EQ(s.text->text(), FormattingUtilities::GetShortFormattedFriendlyTimeWithDaysAndHours(span));
    s.RunUntil(1.0);
    // At one day left the medium form is already in use; the days form needs more than a day.
    EXPECT_EQ(s.text->text(), Medium(TimeSpan::FromDays(1)));
    s.RunUntil(2.0);
    EXPECT_EQ(s.text->text(), Medium(TimeSpan::FromDays(1) - TimeSpan::FromSeconds(1)));
}

TEST(TimerWidgetTest, ExpiresOnceAtZeroWithTheFinishedText) {
    struct Case {
        const char* name;
        TimeSpan span;
        double wait;
    };
    // A wait of 0 runs no frame, so the zero and negative spans must expire inside Setup itself.
    const Case cases[] = {
        {"zero", TimeSpan::Zero(), 0},
        {"negative", TimeSpan::FromSeconds(-5), 0},
        {"three seconds", TimeSpan::FromSeconds(3), 3.1},
    };
    for (const Case& c : cases) {
        TimerScreen s;
        s.Setup(c.span);
        s.RunUntil(c.wait);
        EXPECT_EQ(s.text->text(), "Finished") << c.name;
        EXPECT_EQ(s.expired, 1) << c.name;
        // Five more seconds make sure that the callback does not fire again on later frames.
        s.scene.driver.Advance(5);
        EXPECT_EQ(s.expired, 1) << c.name;
        EXPECT_TRUE(s.timer->isInitialized()) << c.name;
    }
}

TEST(TimerWidgetTest, KeepsRealTimeWhileDisabledAndWhileTheGameIsPaused) {
    TimerScreen s;
    s.Setup(TimeSpan::FromMinutes(10));
    s.timer->SetEnabled(false);
    s.RunUntil(4 * 60);
    s.timer->SetEnabled(true);
    // No frame has run since the widget was enabled, so enabling refreshes the text at once. The
    // four minutes spent disabled are counted: 10 - 4 = 6.
    EXPECT_EQ(s.text->text(), Medium(TimeSpan::FromMinutes(6)));

    // A time scale of 0 stops game time but not real time, and the countdown follows the latter.
    Time::SetTimeScale(0);
    s.RunUntil(5 * 60);
    EXPECT_EQ(s.text->text(), Medium(TimeSpan::FromMinutes(5)));
    Time::SetTimeScale(1);
    s.RunUntil(10 * 60 - 2);
    EXPECT_EQ(s.text->text(), Medium(TimeSpan::FromSeconds(2)));
    EXPECT_EQ(s.expired, 0);
    s.RunUntil(10 * 60 + 0.1);
    EXPECT_EQ(s.expired, 1);
}

TEST(TimerWidgetTest, ASecondSetupWithoutForceKeepsTheFirst) {
    TimerScreen s;
    s.Setup(TimeSpan::FromMinutes(2));
    int other = 0;
    // Without force this call is ignored as a whole, both its span and its callback. The first
    // countdown goes on: 120 - 3 = 117 seconds.
    s.timer->Setup(TimeSpan::FromSeconds(1), [&] { ++other; });
    s.RunUntil(3);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(s.text->text(), Medium(TimeSpan::FromSeconds(117)));
    // With force the running countdown is replaced, and the helper also restarts the time mark, so
    // 1.5 seconds is past the new end.
    s.Setup(TimeSpan::FromSeconds(1), true);
    s.RunUntil(1.5);
    EXPECT_EQ(s.expired, 1);
}

TEST(TimerWidgetTest, AClockSwitchToUtcCountsToTheDailyReset) {
    TimerScreen s;
    s.Setup(TimeSpan::FromMinutes(30));
    // A switch that does not go to UTC leaves the running countdown as it is.
    s.clockSwitch.Invoke(false);
    s.scene.driver.Step();
    EXPECT_EQ(s.text->text(), Medium(TimeSpan::FromMinutes(30)));
    s.clockSwitch.Invoke(true);
    // The switch replaces the remaining 30 minutes with the time to the reset right inside the
    // event, before another frame runs.
    EXPECT_EQ(s.text->text(), Medium(TimeSpan::FromHours(3)));
    // Unsubscribed after the switch: a later one changes nothing.
    s.toReset = TimeSpan::FromHours(9);
    s.clockSwitch.Invoke(true);
    EXPECT_EQ(s.text->text(), Medium(TimeSpan::FromHours(3)));
}

TEST(TimerWidgetTest, ACallbackMayDestroyTheWidget) {
    TimerScreen s;
    // The callback destroys the very widget that is calling it. The test passes if the frames
    // after the expiry, up to two seconds, run without a crash.
    s.timer->Setup(TimeSpan::FromSeconds(1), [&] { Node::Destroy(s.timer->node()); });
    s.scene.driver.Advance(2);
    SUCCEED();
}

}  // namespace timer_widget_test
