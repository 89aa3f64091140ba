/*
 * Exercises coroutine tasks whose waits are resumed by the frame loop. A task runs at once up to
 * its first unfinished wait, then continues when a FrameDriver steps or advances the frames, so
 * the tests start tasks, move the frames and read the outcome from the task. Cancellation reaches
 * a waiting task as an OperationCanceledException thrown at its wait, whether it comes from a
 * token source, a destroyed node or the application quitting. Flags and strings that a coroutine
 * refers to are declared so that they outlive it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/Async.h"
#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"

namespace async_test {

using namespace Engine;
using Engine::Testing::FrameDriver;

namespace {

// Returns the frame number at which the wait resumed, so a test can step far past that point and
// still see exactly when it happened.
Async<int64_t> FrameAfterNextFrame(CancellationToken token = {}) {
    co_await NextFrame(token);
    co_return Time::frameCount();
}

Async<int64_t> FrameAfterDelay(double seconds, bool unscaled) {
    co_await Delay(seconds, {}, unscaled);
    co_return Time::frameCount();
}

// The driver's frames last 1/60 s, so the unscaled second ends on frame 60. At half speed the
// scaled second takes two real ones and ends on frame 120. One step and then 130 more reach frame
// 131, past both.
TEST(AsyncTest, WaitsResumeOnTheFrameLoop) {
    FrameDriver driver;
    Time::SetTimeScale(0.5);
    auto next = FrameAfterNextFrame();
    auto scaled = FrameAfterDelay(1.0, false);  // 1 s of game time = 2 s real at half speed
    auto unscaled = FrameAfterDelay(1.0, true);
    EXPECT_FALSE(next.IsCompleted());
    driver.Step();
    EXPECT_EQ(next.Result(), 1);
    driver.Step(130);
    EXPECT_EQ(unscaled.Result(), 60);
    EXPECT_EQ(scaled.Result(), 120);
}

TEST(AsyncTest, WaitUntilChecksAtOnceThenEveryFrame) {
    FrameDriver driver;
    bool ready = true;
    // The lambda captures nothing and takes the flag as a parameter, because a coroutine keeps its
    // parameters in its own frame but not the closure it was called on.
    auto immediate = [](bool& ready) -> Async<int64_t> {
        co_await WaitUntil([&] { return ready; });
        co_return Time::frameCount();
    };
    auto now = immediate(ready);
    EXPECT_TRUE(now.IsCompleted()) << "no wait when the condition already holds";
    ready = false;
    auto later = immediate(ready);
    driver.Step(3);
    EXPECT_FALSE(later.IsCompleted());
    // Frames 1 to 3 found the condition false. It is set between steps, so the check on frame 4 is
    // the first to see it.
    ready = true;
    driver.Step();
    EXPECT_EQ(later.Result(), 4);
}

TEST(AsyncTest, FailuresReachTheAwaiterAndResult) {
    FrameDriver driver;
    auto failing = []() -> Async<int> {
        co_await NextFrame();
        throw std::runtime_error("no reply");
    };
    // Takes the inner task by value, so the waiting coroutine's own frame holds it until it has
    // finished.
    auto awaiting = [](Async<int> inner) -> Async<std::string> {
        try {
            co_await inner;
        } catch (const std::runtime_error& e) {
            co_return std::string("caught ") + e.what();
        }
        co_return "nothing";
    };
    auto outer = awaiting(failing());
    driver.Step();
    EXPECT_EQ(outer.Result(), "caught no reply");
    auto direct = failing();
    driver.Step();
    EXPECT_TRUE(direct.IsFaulted());
    EXPECT_THROW(direct.Result(), std::runtime_error);
    auto running = failing();
    // Asking early throws instead of blocking. The logic_error is unrelated to the runtime_error
    // thrown by the task, so the two cases cannot be confused.
    EXPECT_THROW(running.Result(), std::logic_error) << "Result of a running task";
    driver.Step();
    (void)running.IsFaulted();
    EXPECT_THROW(running.Result(), std::runtime_error);
}

TEST(AsyncTest, CancellingATokenEndsTheWaitWithOperationCanceled) {
    FrameDriver driver;
    CancellationTokenSource source;
    auto task = FrameAfterNextFrame(source.Token());
    source.Cancel();
    driver.Step();
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_THROW(task.Result(), OperationCanceledException);
    // No step follows here: with a token that is already cancelled the task ends inside the call.
    auto already = FrameAfterNextFrame(source.Token());
    EXPECT_TRUE(already.IsCanceled()) << "an already cancelled token ends the wait at once";
}

TEST(AsyncTest, LinkedTokensCancelWithAnyParent) {
    CancellationTokenSource a, b;
    auto linked = CancellationTokenSource::CreateLinkedTokenSource(a.Token(), b.Token());
    int calls = 0;
    // The registration is kept in a variable because dropping it removes the callback. The count
    // stays at 1 after both parents cancel, so the linked source fires once.
    auto registration = linked->Token().Register([&] { ++calls; });
    EXPECT_FALSE(linked->IsCancellationRequested());
    b.Cancel();
    EXPECT_TRUE(linked->IsCancellationRequested());
    a.Cancel();
    EXPECT_EQ(calls, 1);
    CancellationTokenSource c;
    auto later = CancellationTokenSource::CreateLinkedTokenSource({c.Token(), a.Token()});
    EXPECT_TRUE(later->IsCancellationRequested()) << "a cancelled parent cancels at once";
    EXPECT_FALSE(CancellationToken::None().CanBeCanceled());
    EXPECT_NO_THROW(CancellationToken::None().ThrowIfCancellationRequested());
}

TEST(AsyncTest, RegistrationsCanBeDisposedAndRunAtOnceWhenLate) {
    CancellationTokenSource source;
    int calls = 0;
    {
        // The inner scope ends the registration before the cancel, so the count stays 0. The later
        // one registers after the cancel and is called during Register itself.
        auto registration = source.Token().Register([&] { ++calls; });
    }
    source.Cancel();
    EXPECT_EQ(calls, 0);
    auto late = source.Token().Register([&] { ++calls; });
    EXPECT_EQ(calls, 1);
}

// An empty component, needed to have something on the node to take a destroy token from.
struct Host : Component {};

// The loop has no exit of its own, so the guard's destructor runs only when the coroutine is
// unwound or its frame destroyed. The flag is held by reference and must outlive the task.
Async<void> WaitForever(CancellationToken token, bool& unwound) {
    struct Guard {
        bool* flag;
        ~Guard() { *flag = true; }
    } guard{&unwound};
    for (;;)
        co_await NextFrame(token);
}

TEST(AsyncTest, ATaskBoundToANodeIsCancelledWhenTheNodeIsDestroyed) {
    FrameDriver driver;
    Host* host = Node::Create("owner")->AddComponent<Host>();
    bool unwound = false;
    auto task = WaitForever(GetCancellationTokenOnDestroy(host), unwound);
    driver.Step(3);
    EXPECT_FALSE(task.IsCompleted());
    Node::Destroy(host->node());
    driver.Step(2);
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_TRUE(unwound) << "the coroutine frame is gone";
}

TEST(AsyncTest, ATaskBoundToApplicationExitIsCancelledWhenTheApplicationQuits) {
    bool unwound = false;
    bool noTokenUnwound = false;
    // The task and both flags are declared outside the driver's scope, so they can still be read
    // and written while the driver goes away.
    Async<void> task;
    {
        FrameDriver driver;
        task = WaitForever(ApplicationExitToken(), unwound);
        // Forgotten, with no token at all: the quit still ends it.
        WaitForever({}, noTokenUnwound).Forget();
        driver.Step(2);
        driver.Quit();
        EXPECT_TRUE(task.IsCanceled());
    }
    EXPECT_TRUE(unwound);
    EXPECT_TRUE(noTokenUnwound);
}

TEST(AsyncTest, TasksCancelledAtQuitStillSeeTheScene) {
    FrameDriver driver;
    Node* node = Node::Create("scene-node");
    std::string seen;
    auto body = [&]() -> Async<void> {
        try {
            co_await Delay(100, ApplicationExitToken());
        } catch (const OperationCanceledException&) {
            // Reads the node while handling the cancellation, which works because quitting cancels
            // tasks before the scene is taken down. Since the exception is caught here, the task
            // counts as completed and not as cancelled.
            seen = node->name();
        }
    };
    auto task = body();
    driver.Quit();
    EXPECT_EQ(seen, "scene-node");
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

TEST(AsyncTest, WhenAllAndWhenAny) {
    FrameDriver driver;
    auto after = [](double seconds, int value) -> Async<int> {
        co_await Delay(seconds);
        co_return value;
    };
    std::vector<Async<int>> all;
    all.push_back(after(0.5, 1));
    all.push_back(after(0.1, 2));
    auto both = WhenAll(std::move(all));
    std::vector<Async<int>> race;
    race.push_back(after(0.5, 1));
    race.push_back(after(0.1, 2));
    auto first = WhenAny(race);
    // At 0.2 s only the 0.1 s task is done, so WhenAny gives its index, 1, and not its value, 2.
    // At 0.6 s both are done, and WhenAll lists the values in the order passed in, not the order
    // of finishing.
    driver.Advance(0.2);
    EXPECT_EQ(first.Result(), 1u);
    EXPECT_FALSE(both.IsCompleted());
    driver.Advance(0.4);
    EXPECT_EQ(both.Result(), (std::vector<int>{1, 2}));
    // With nothing to wait for there can be no winner, so the call itself throws and no task is
    // returned.
    EXPECT_THROW((void)WhenAny(std::vector<Async<int>>{}), std::invalid_argument);

    auto failing = []() -> Async<void> {
        co_await NextFrame();
        throw std::runtime_error("one failed");
    };
    std::vector<Async<void>> mixed;
    mixed.push_back(failing());
    mixed.push_back(CompletedTask());
    auto joined = WhenAll(std::move(mixed));
    driver.Step();
    EXPECT_THROW(joined.Result(), std::runtime_error);
}

TEST(AsyncTest, ForgottenTasksLogTheirFailuresButNotCancellations) {
    Testing::LogCapture log;
    FrameDriver driver;
    auto failing = [](CancellationToken token) -> Async<void> {
        co_await NextFrame(token);
        throw std::runtime_error("lost purchase");
    };
    failing({}).Forget();
    CancellationTokenSource source;
    failing(source.Token()).Forget();
    // Cancelled before the step, the second task ends at its wait and does not reach its throw.
    // The single logged exception therefore belongs to the first.
    source.Cancel();
    driver.Step();
    EXPECT_EQ(log.Count(LogType::Exception), 1u);
    EXPECT_TRUE(log.Contains(LogType::Exception, "std::runtime_error: lost purchase"));
}

TEST(AsyncTest, SwitchToMainThreadResumesAWorkerTaskOnTheMainThread) {
    FrameDriver driver;
    const auto mainId = std::this_thread::get_id();
    std::atomic<bool> done{false};
    std::thread::id before, after;
    auto body = [&]() -> Async<void> {
        before = std::this_thread::get_id();
        co_await SwitchToMainThread();
        after = std::this_thread::get_id();
        done = true;
    };
    Async<void> task;
    // The body starts on the worker and stops at the switch. Joining first means the thread ids
    // and the task are read here only after the worker has finished writing them.
    std::thread worker([&] { task = body(); });
    worker.join();
    EXPECT_FALSE(done);
    driver.Step();
    EXPECT_TRUE(done);
    EXPECT_NE(before, mainId);
    EXPECT_EQ(after, mainId);
    auto onMain = body();
    EXPECT_TRUE(onMain.IsCompleted()) << "already on the main thread: no switch";
}

}  // namespace

}  // namespace async_test
