// The countdown label on the virtual clock, and the developer's stopwatch.

#include <gtest/gtest.h>

#include <string>

#include "engine/RichText.h"
#include "engine/Time.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "ui/TimeProfiler.h"
#include "ui/ports/TimerDisplay.h"

namespace timer_display_test {

namespace {

using Engine::TimeSpan;

// Counts down to a point of real time that the test sets.
class Countdown : public TimerDisplay {
public:
    // Measured in seconds on the realtimeSinceStartup scale. Left at 0, the countdown is already
    // over.
    double endsAt = 0;

protected:
    TimeSpan GetRemainingTime() override {
        // Uses real time, so a time scale of 0 does not hold it up. The result turns negative once
        // the end has passed.
        return TimeSpan::FromSeconds(endsAt - Engine::Time::realtimeSinceStartup());
    }
    std::string GetRemainingTimeFormatted(TimeSpan remaining) override {
        // Tenths are finer than the one-second refresh, so the tests can see when the label lags
        // behind the clock.
        return std::to_string(int(remaining.TotalSeconds() * 10)) + " tenths";
    }
    std::string GetCompletedMessage() override { return "Done"; }
};

Engine::Testing::FrameDriverOptions Options() {
    Engine::Testing::FrameDriverOptions options;
    // Ten frames make one second, which is the label's refresh interval: Step(9) stops just short
    // of a refresh and one more frame reaches it.
    options.frameSeconds = 0.1;
    return options;
}

struct CountdownScene {
    Engine::Testing::FrameDriver driver{Options()};
    Engine::Node* node = Engine::Node::Create("Countdown");
    Engine::RichText* label = node->AddComponent<Engine::RichText>();
    Countdown* display = nullptr;
    int completions = 0;
    Engine::Subscription listening;

    // Adds the display with `seconds` left; it refreshes at once.
    void Start(double seconds) {
        // The end time and the listener must be in place before the display wakes, because its
        // first refresh may already raise the completion.
        node->SetActive(false);
        display = node->AddComponent<Countdown>();
        display->endsAt = Engine::Time::realtimeSinceStartup() + seconds;
        listening = display->onTimerComplete.Subscribe([this] { ++completions; });
        node->SetActive(true);
    }
};

TEST(TimerDisplayTest, AnEndedCountdownShowsTheCompletedTextAndRaisesAtEveryRefresh) {
    CountdownScene s;
    s.Start(0);
    EXPECT_EQ(s.label->text(), "Done");
    EXPECT_EQ(s.completions, 1);
    EXPECT_TRUE(s.display->isComplete());
    s.driver.Step(9);
    EXPECT_EQ(s.completions, 1);  // not yet a second
    s.driver.Step(1);
    // Completion is raised again at each refresh: once on waking, then after 1 second and after 2.
    EXPECT_EQ(s.completions, 2);
    s.driver.Step(10);
    EXPECT_EQ(s.completions, 3);
}

TEST(TimerDisplayTest, ACountdownShowsItsTimeThenEndsAtTheNextRefresh) {
    CountdownScene s;
    s.Start(0.4);
    EXPECT_EQ(s.label->text(), "4 tenths");
    EXPECT_EQ(s.completions, 0);
    EXPECT_FALSE(s.display->isComplete());
    // The time runs out after four frames, but nothing is redrawn until the refresh at 1 second.
    s.driver.Step(9);
    EXPECT_EQ(s.label->text(), "4 tenths");  // the label waits for its second
    s.driver.Step(1);
    EXPECT_EQ(s.label->text(), "Done");
    EXPECT_EQ(s.completions, 1);
}

TEST(TimerDisplayTest, TheCountdownKeepsRealTimeWhileTheGameIsPaused) {
    CountdownScene s;
    Engine::Time::SetTimeScale(0);
    s.Start(1.5);
    // Twenty frames are 2 seconds. The refresh at 1 second still finds 0.5 left and the one at 2
    // finds it over, hence one completion.
    s.driver.Step(20);
    // The time scale is global, so it goes back to 1 before the checks.
    Engine::Time::SetTimeScale(1);
    EXPECT_EQ(s.label->text(), "Done");
    EXPECT_EQ(s.completions, 1);
}

TEST(TimerDisplayTest, AListenerMayTakeTheDisplayDown) {
    CountdownScene s;
    s.node->SetActive(false);
    s.display = s.node->AddComponent<Countdown>();
    // `endsAt` is still 0, so this listener runs at the first refresh and destroys the node while
    // the display is raising its event.
    s.listening = s.display->onTimerComplete.Subscribe([&] { Engine::Node::Destroy(s.node); });
    s.node->SetActive(true);
    // Runs past the next refresh at 1 second, where a display that was still ticking would show
    // itself.
    s.driver.Step(15);
    EXPECT_EQ(Engine::Node::Find("Countdown"), nullptr);
}

TEST(TimeProfilerTest, EndingOrPrintingWhatWasNeverStartedLogsAnError) {
    Engine::Testing::FrameDriver driver;
    // The profiler's records are static, so each test starts by emptying them.
    TimeProfiler::Clear();
    Engine::Testing::LogCapture log;
    TimeProfiler::EndProfile("load");
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "No records available"));
    TimeProfiler::PrintProfile("boot", true, "ready");
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "Profile boot does not exist"));
}

TEST(TimeProfilerTest, ProfilesNestAndMarksEndOnlyWhenAsked) {
    Engine::Testing::FrameDriver driver;
    TimeProfiler::Clear();
    TimeProfiler::BeginProfile("outer");
    TimeProfiler::BeginProfile("inner");
    TimeProfiler::EndProfile("");
    // Two profiles were begun and each end closes one, so the count falls to 1 and then to 0.
    EXPECT_EQ(TimeProfiler::openProfiles(), 1u);
    TimeProfiler::EndProfile("");
    EXPECT_EQ(TimeProfiler::openProfiles(), 0u);

    TimeProfiler::RecordProfile("boot");
    // The second argument decides whether the record ends: false prints and keeps it, true prints
    // and removes it.
    TimeProfiler::PrintProfile("boot", false, "half way");
    EXPECT_TRUE(TimeProfiler::HasRecord("boot"));
    TimeProfiler::PrintProfile("boot", true, "done");
    EXPECT_FALSE(TimeProfiler::HasRecord("boot"));
}

}  // namespace

}  // namespace timer_display_test
