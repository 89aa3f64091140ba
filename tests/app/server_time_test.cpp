/*
 * Runs two time-driven services on a clock that moves by stepped frames. The first takes unix
 * seconds from scripted backend replies, switches its server clock on or off by whether the reply
 * is usable, and carries the time forward between replies; the tests check its change event, time
 * away and conversions. It is a shared instance, so the fixture puts its state back before each
 * test. The second runs queued sequences one by one, each ended by its own callback or by a
 * timeout.
 */
#include <gtest/gtest.h>

#include "app/SequenceService.h"
#include "app/UnixTimerService.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"
#include "support/FakeBackendServiceCallManager.h"
#include "support/FakeBugSnag.h"

namespace server_time_test {

namespace {

using Engine::DateTime;
using Engine::TimeSpan;
using Engine::Testing::FrameDriver;

class ServerTimeTest : public ::testing::Test {
protected:
    // The state is reset before subscribing, so that switching off a clock left on by an earlier
    // test does not land in changes. The default DateTime stands for no stored suspension time.
    void SetUp() override {
        service = UnixTimerService::instance();
        service->SetIsUsingUtc(false);
        service->SetLastKnownUnixTimeBeforeGameSuspended(DateTime());
        sub =
            service->OnTimeServiceChanged.Subscribe([this](const void*, bool on) { changes.push_back(on); });
    }
    Testing::FakeBackendServiceCallManager backend;
    // Each frame is half a second, so four steps make two seconds.
    FrameDriver driver{Engine::Testing::FrameDriverOptions{"", 0.5, Engine::Testing::DefaultTestTime()}};
    UnixTimerService* service = nullptr;
    std::vector<bool> changes;
    // Declared after changes, which its handler writes to, and so destroyed before it.
    Engine::Subscription sub;
};

TEST_F(ServerTimeTest, UtcNowIsTheReplyPlusElapsedRealTimeAndTheEventFiresOnlyOnChange) {
    backend.Script("unixTime", Engine::Json{{"unixTime", 1'700'000'000}});
    // The same time as text instead of a number. Were it not accepted, the second Initialize would
    // switch the clock off and add a false to changes.
    backend.Script("unixTime", Engine::Json{{"unixTime", "1700000000"}});
    service->Initialize();
    EXPECT_TRUE(service->isUsingUtc());
    driver.Step(4);  // two seconds of real time
    service->Update();
    // 1'700'000'000 from the reply plus 4 frames of 0.5 seconds.
    EXPECT_EQ(service->UTCNow(), DateTime::FromUnixTimeSeconds(1'700'000'002));
    service->Initialize();
    // The clock was already on at the second Initialize, so no second event is fired.
    EXPECT_EQ(changes, std::vector<bool>{true});
}

TEST_F(ServerTimeTest, UnixTimeAfter2038Parses) {
    // This is 2^31, one more than a signed 32-bit integer can hold.
    backend.Script("unixTime", Engine::Json{{"unixTime", 2147483648LL}});
    service->Initialize();
    EXPECT_TRUE(service->isUsingUtc());
    EXPECT_EQ(service->UTCNow(), DateTime(2038, 1, 19, 3, 14, 8));
    EXPECT_EQ(service->fetchedUnixTimeStamp(), 2147483648LL);
    // A fraction is not a usable unix time: the reply turns the running clock off, and that change
    // is reported.
    backend.Script("unixTime", Engine::Json{{"unixTime", "12.5"}});
    service->Initialize();
    EXPECT_FALSE(service->isUsingUtc());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

// A reply at the last second of the calendar once threw out of the next
// Update, a second later; the running clock now stops at the end.
TEST_F(ServerTimeTest, AServerTimeAtTheCalendarsEndRunsNoFurther) {
    backend.Script("unixTime", Engine::Json{{"unixTime", 253402300799LL}});  // 31/12/9999 23:59:59
    service->Initialize();
    ASSERT_TRUE(service->isUsingUtc());
    driver.Step(4);  // two seconds of real time
    service->Update();
    // Two more seconds would pass the last representable time, so the clock stands at the maximum.
    // The kind is checked on its own below, since ticks do not carry it.
    EXPECT_EQ(service->UTCNow().Ticks(), DateTime::MaxValue().Ticks());
    EXPECT_EQ(service->UTCNow().Kind(), Engine::DateTimeKind::Utc);
}

TEST_F(ServerTimeTest, TimeAwayOutcomes) {
    std::vector<TimeSpan> spans;
    auto record = [&](TimeSpan span) { spans.push_back(span); };
    // Off: switched on, zero.
    backend.Script("unixTime", Engine::Json{{"unixTime", 1'000'000}});
    service->TimeAway(record);
    EXPECT_TRUE(service->isUsingUtc());
    // On but nothing stored: zero, not two thousand years.
    backend.Script("unixTime", Engine::Json{{"unixTime", 1'000'100}});
    service->TimeAway(record);
    // On with a stored suspension time.
    service->SaveTimeOnPause();
    // The stored time is 1'000'100 from the previous reply, as no frame has been stepped since.
    // 1'000'700 less that is the 600 seconds expected below.
    backend.Script("unixTime", Engine::Json{{"unixTime", 1'000'700}});
    service->TimeAway(record);
    // A backend error switches it off.
    backend.Script("unixTime", Testing::FakeBackendServiceCallManager::Error("down"));
    service->TimeAway(record);
    EXPECT_FALSE(service->isUsingUtc());
    // Four calls, four spans: the callback is run on failure too, with zero, so a caller waiting
    // for it is not left hanging.
    EXPECT_EQ(spans, (std::vector<TimeSpan>{TimeSpan::Zero(), TimeSpan::Zero(), TimeSpan::FromSeconds(600),
                                            TimeSpan::Zero()}));
}

TEST_F(ServerTimeTest, ConvertTimeTable) {
    const DateTime utc(2026, 6, 1, 12, 0, 0, Engine::DateTimeKind::Utc);
    const DateTime local(2026, 6, 1, 12, 0, 0, Engine::DateTimeKind::Local);
    const DateTime plain(2026, 6, 1, 12, 0, 0);
    // Times marked Utc or Local end up in the kind now in use. An unmarked time stays unmarked
    // unless the second argument says otherwise.
    for (bool inUse : {true, false}) {
        service->SetIsUsingUtc(inUse);
        EXPECT_EQ(UnixTimerService::ConvertTime(utc).Kind(),
                  inUse ? Engine::DateTimeKind::Utc : Engine::DateTimeKind::Local);
        EXPECT_EQ(UnixTimerService::ConvertTime(local).Kind(),
                  inUse ? Engine::DateTimeKind::Utc : Engine::DateTimeKind::Local);
        EXPECT_EQ(UnixTimerService::ConvertTime(plain).Kind(), Engine::DateTimeKind::Unspecified);
        // The second argument tells which clock the unmarked time was taken from. It is converted
        // when that differs from the one in use: false while UTC is in use gives Utc, true while
        // it is off gives Local. When the two agree, as two lines further down, nothing changes.
        EXPECT_EQ(UnixTimerService::ConvertTime(plain, !inUse).Kind(),
                  inUse ? Engine::DateTimeKind::Utc : Engine::DateTimeKind::Local);
        EXPECT_EQ(UnixTimerService::ConvertTime(plain, inUse).Kind(), Engine::DateTimeKind::Unspecified);
        // The default value, used for "no time", must come through untouched.
        EXPECT_EQ(UnixTimerService::ConvertTime(DateTime()), DateTime());
    }
    service->SetIsUsingUtc(false);
}

TEST_F(ServerTimeTest, SafeNowForcedAndUnforcedWhileTheServerClockIsOff) {
    // Comparing two separate readings for equality needs a clock that does not move between them.
    // Forced gives UTC even with the server clock off; unforced gives the device's local time.
    EXPECT_EQ(UnixTimerService::SafeNow(true), DateTime::UtcNow());
    EXPECT_EQ(UnixTimerService::SafeNow(true).Kind(), Engine::DateTimeKind::Utc);
    EXPECT_EQ(UnixTimerService::SafeNow(false), DateTime::Now());
}

// ---- the sequence queue ----------------------------------------------------

TEST(SequenceServiceTest, OneAtATimeInQueueOrderAndATimedOutSequenceLetsTheNextRun) {
    FrameDriver driver{Engine::Testing::FrameDriverOptions{"", 1.0, Engine::Testing::DefaultTestTime()}};
    Testing::FakeBugSnag bugsnag;
    auto* sequences = Engine::Node::Create("Loading")->AddComponent<SequenceService>();
    sequences->Initialize();
    std::vector<std::string> started;
    // The end callbacks are kept outside the sequences so the test can choose when, and how late,
    // each one is called.
    std::function<void()> endFirst, endSecond;
    sequences->QueueSequence([&](std::function<void()> end) {
        started.push_back("stuck");
        endFirst = end;
    });
    sequences->QueueSequence([&](std::function<void()> end) {
        started.push_back("second");
        endSecond = end;
    });
    driver.Step(2);
    EXPECT_EQ(started, std::vector<std::string>{"stuck"});
    EXPECT_TRUE(sequences->isSequenceActive());
    // 239 seconds in all, and the stuck sequence is still given its time. The 3 steps that follow,
    // to 242, take it over the limit, so the next one starts.
    driver.Step(237);
    EXPECT_EQ(started, std::vector<std::string>{"stuck"});
    driver.Step(3);
    EXPECT_EQ(started, (std::vector<std::string>{"stuck", "second"}));
    EXPECT_EQ(bugsnag.notified,
              std::vector<std::string>{"Sequence Service has timeout the current running sequence"});
    // The stuck one's late completion does not end the second.
    endFirst();
    EXPECT_TRUE(sequences->isSequenceActive());
    driver.Step(10);
    endSecond();
    // Far longer than the limit: a sequence that has ended properly must not be timed out
    // afterwards, so the count of notices stays at one.
    driver.Step(300);
    EXPECT_FALSE(sequences->isSequenceActive());
    EXPECT_EQ(bugsnag.notified.size(), 1u);
}

}  // namespace

}  // namespace server_time_test
