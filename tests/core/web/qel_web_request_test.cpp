/*
 * Runs QelWebRequest against local HTTP servers while a frame driver moves game time an eighth of
 * a second at a time. A test typically scripts a route's replies or holds them at a gate, sends a
 * request with callbacks, then steps frames until isDone. Send leads through attempts with a time
 * limit each, and pauses between them, to one complete callback, or to none after a reset or
 * disposal. Gates let a test fix which event comes first, such as a late reply, a deadline or an
 * abort. The last test uses a server that breaks off its reply.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/tasks/TaskManager.h"
#include "core/web/QelWebRequest.h"
#include "core/web/QelWebRequestException.h"
#include "engine/BoundedDownloadHandler.h"
#include "engine/Clock.h"
#include "engine/Host.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/WebTransfers.h"
#include "support/LoopbackServer.h"
#include "support/PartialReplyServer.h"
#include "support/WebTestDriving.h"

namespace qel_web_request_test {

using namespace Moorfield::Core;
using Engine::Testing::FrameDriver;
using Engine::Testing::FrameDriverOptions;
using Testing::LoopbackServer;
using Testing::PartialReplyServer;

namespace {

// Given to Send as a function and not as a handler, so that each attempt can fill a buffer of its
// own and a retry does not add to the body before it.
std::shared_ptr<Engine::DownloadHandler> Buffer() {
    return std::make_shared<Engine::DownloadHandlerBuffer>();
}

// Written through references held by the callbacks, so it must live for as long as those can run.
// The body is copied inside the complete callback and shows what the caller could read at that
// moment.
struct Calls {
    int completes = 0;
    int retries = 0;
    std::string body;
    bool abortedSeen = false;
};

class QelWebRequestTest : public ::testing::Test {
protected:
    std::string Url(const std::string& path) const { return server.Url(path); }

    // Replies with the given statuses in turn (the last one repeats), counting hits.
    void ServeStatuses(const std::string& path, std::vector<int> statuses) {
        server.server().Get(path, [this, statuses](const httplib::Request&, httplib::Response& res) {
            const int hit = hits++;
            // The index stops at the last entry, so the list needs at least one. With {503, 200},
            // hit 0 gives 503 and later hits give 200. The counter is shared by the fixture's
            // routes, so a test that uses two sees their sum.
            res.status = statuses[std::min<size_t>(static_cast<size_t>(hit), statuses.size() - 1)];
            res.set_content("reply " + std::to_string(hit + 1), "text/plain");
        });
    }
    // Holds every reply at its own gate (gates[n] for hit n), then answers 200 with "hit <n+1>".
    void ServeHeld(const std::string& path, int gateCount) {
        // The gates are made before the route, because handlers read the vector on the server's
        // threads and it must not grow under them. Requests past gateCount find no gate and are
        // answered at once.
        for (int i = 0; i < gateCount; ++i)
            gates.push_back(server.NewGate());
        server.server().Get(path, [this](const httplib::Request&, httplib::Response& res) {
            const int hit = hits++;
            if (hit < static_cast<int>(gates.size()))
                gates[static_cast<size_t>(hit)]->Wait();
            res.set_content("hit " + std::to_string(hit + 1), "text/plain");
        });
    }
    QelWebRequest::Callback Complete(Calls& calls) {
        return [&calls](QelWebRequest& r) {
            ++calls.completes;
            calls.abortedSeen = r.aborted();
            if (auto handler = r.downloadHandler())
                calls.body = handler->text();
        };
    }
    QelWebRequest::Callback Retry(Calls& calls) {
        return [&calls](QelWebRequest&) { ++calls.retries; };
    }
    bool StepUntil(const std::function<bool()>& done) { return Testing::StepUntil(driver, server, done); }
    void StepSettled(int frames) { Testing::StepSettled(driver, server, frames); }

    LoopbackServer server;
    FrameDriver driver{Testing::EighthSecondFrames()};
    std::atomic<int> hits{0};
    std::vector<std::shared_ptr<LoopbackServer::Gate>> gates;
};

TEST_F(QelWebRequestTest, TotalTimeIsCutToWholeSeconds) {
    // The parameters are address, method, retries after the first attempt, pause, and time limit
    // per attempt. Two retries make three attempts of 10 seconds and two pauses of 1, so 32.
    EXPECT_EQ(QelWebRequest({"u", "GET", 2, 1, 10}).totalTime(), std::chrono::seconds(32));
    // The 2.5-second limit enters the sum uncut: two attempts give 5, where two limits of 2 would
    // give 4. A pause counted as 0 or as half a second leads to 5 either way, since 5.5 is cut.
    EXPECT_EQ(QelWebRequest({"u", "GET", 1, 0, 2.5f}).totalTime(), std::chrono::seconds(5));
}

TEST_F(QelWebRequestTest, SingleAttemptOutcomeIsFinal) {
    ServeStatuses("/fail", {500});
    QelWebRequest request({Url("/fail"), "GET", 0, 1, 5});
    Calls calls;
    request.Send(Complete(calls), Retry(calls));
    ASSERT_TRUE(StepUntil([&] { return request.isDone(); }));
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(calls.retries, 0);
    EXPECT_EQ(calls.completes, 1);
    EXPECT_TRUE(request.isHttpError());
    EXPECT_EQ(request.responseCode(), 500);
}

TEST_F(QelWebRequestTest, EveryAttemptFailingRetriesThenReportsTheLast) {
    ServeStatuses("/fail", {500});
    // Two retries after the first attempt give three hits, two retry callbacks and a single
    // complete callback, which sees the third reply.
    QelWebRequest request({Url("/fail"), "GET", 2, 0.5f, 5});
    Calls calls;
    request.Send(Complete(calls), Retry(calls), Buffer);
    ASSERT_TRUE(StepUntil([&] { return request.isDone(); }));
    StepSettled(20);
    EXPECT_EQ(hits, 3);
    EXPECT_EQ(request.numAttempts(), 3);
    EXPECT_EQ(calls.retries, 2);
    EXPECT_EQ(calls.completes, 1);
    EXPECT_TRUE(request.isHttpError());
    EXPECT_TRUE(request.isError());
    // A 500 is a reply that did arrive, so it is an HTTP error and not a network error; isError
    // covers it too.
    EXPECT_FALSE(request.isNetworkError());
    EXPECT_EQ(request.responseCode(), 500);
    EXPECT_EQ(request.error(), "HTTP/1.1 500 Internal Server Error");
    EXPECT_EQ(calls.body, "reply 3");
    EXPECT_EQ(QelWebRequestException::TryGetMessage(&request),
              "QelWebRequest failed at url: " + Url("/fail") +
                  " with response code: 500 and error: HTTP/1.1 500 Internal Server Error");
}

TEST_F(QelWebRequestTest, AFailedAttemptIsRetriedUntilOneSucceeds) {
    ServeStatuses("/flaky", {503, 200});
    // Three retries are allowed, but the 200 on the second hit ends the request, and the earlier
    // 503 leaves no error behind.
    QelWebRequest request({Url("/flaky"), "GET", 3, 0.5f, 5});
    Calls calls;
    request.Send(Complete(calls), Retry(calls), Buffer);
    ASSERT_TRUE(StepUntil([&] { return request.isDone(); }));
    EXPECT_EQ(hits, 2);
    EXPECT_EQ(calls.retries, 1);
    EXPECT_EQ(calls.body, "reply 2");
    EXPECT_FALSE(request.isError());
    EXPECT_EQ(QelWebRequestException::TryGetMessage(&request), "");
}

TEST_F(QelWebRequestTest, PauseBetweenAttemptsIsGameTimeWithAHalfSecondFloor) {
    struct Case {
        float secondsBetweenRetries;
        double expectedPause;
    };
    // Pauses of 0 and 0.2 are raised to 0.5, while 1.5 is kept. These are 4 and 12 whole frames of
    // an eighth of a second, so the measured time can be compared exactly.
    for (const Case c : {Case{0, 0.5}, Case{0.2f, 0.5}, Case{1.5f, 1.5}}) {
        hits = 0;
        const std::string path =
            "/pause" + std::to_string(c.expectedPause) + std::to_string(c.secondsBetweenRetries);
        ServeStatuses(path, {500});
        QelWebRequest request({Url(path), "GET", 1, c.secondsBetweenRetries, 5});
        double retryAt = -1;
        // The retry callback runs when the attempt fails, before the pause, so the time from here
        // until numAttempts reaches 2 is the pause itself.
        request.Send(nullptr, [&](QelWebRequest&) { retryAt = Engine::Time::time(); });
        ASSERT_TRUE(StepUntil([&] { return request.numAttempts() == 2; }));
        EXPECT_DOUBLE_EQ(Engine::Time::time() - retryAt, c.expectedPause)
            << "pause " << c.secondsBetweenRetries;
        ASSERT_TRUE(StepUntil([&] { return request.isDone(); }));
    }
}

// An attempt's answer comes from the transfer's thread in real time: while it
// is watched a virtual clock is held to real time. The pause between attempts
// is game time with nothing to wait for, and holds nothing.
TEST_F(QelWebRequestTest, AnAttemptInFlightHoldsAVirtualClockToRealTimeAndThePauseDoesNot) {
    auto gate = server.NewGate();
    server.server().Get("/held-fail", [this, gate](const httplib::Request&, httplib::Response& res) {
        if (hits++ == 0)
            gate->Wait();
        res.status = 500;
    });
    QelWebRequest request({Url("/held-fail"), "GET", 1, 1.5f, 5});
    // Empty until the retry callback has run, which keeps "not called" apart from "called while
    // nothing was pending".
    std::optional<bool> heldAtRetry;
    EXPECT_FALSE(Engine::BackgroundWork::pending());
    request.Send(nullptr, [&](QelWebRequest&) { heldAtRetry = Engine::BackgroundWork::pending(); });
    ASSERT_TRUE(StepUntil([&] { return gate->waiting() == 1; }));
    EXPECT_TRUE(Engine::BackgroundWork::pending()) << "the first attempt is in flight";
    gate->Open();
    ASSERT_TRUE(StepUntil([&] { return heldAtRetry.has_value(); }));
    EXPECT_FALSE(*heldAtRetry) << "the failed attempt is over";
    // Half a second into the pause of one and a half.
    StepSettled(4);
    EXPECT_EQ(request.numAttempts(), 1);
    EXPECT_FALSE(Engine::BackgroundWork::pending()) << "the pause is game time";
    ASSERT_TRUE(StepUntil([&] { return request.numAttempts() == 2; }));
    // The second reply is not held, but its result is taken up on a later frame, so the attempt
    // still counts as in flight on the frame that started it.
    EXPECT_TRUE(Engine::BackgroundWork::pending()) << "the second attempt is in flight";
    ASSERT_TRUE(StepUntil([&] { return request.isDone(); }));
    EXPECT_FALSE(Engine::BackgroundWork::pending());
    EXPECT_EQ(hits, 2);
    EXPECT_TRUE(request.isHttpError());
}

// A send stopped while its attempt is in flight lets go of the clock.
TEST_F(QelWebRequestTest, AnAttemptStoppedInFlightNoLongerHoldsAVirtualClock) {
    ServeHeld("/held", 1);
    {
        QelWebRequest request({Url("/held"), "GET", 0, 0.5f, 5});
        request.Send();
        ASSERT_TRUE(StepUntil([&] { return gates[0]->waiting() == 1; }));
        EXPECT_TRUE(Engine::BackgroundWork::pending());
        request.Abort();
        // Read without stepping a frame: Abort must let go of the clock before it returns.
        EXPECT_FALSE(Engine::BackgroundWork::pending()) << "aborted";
        QelWebRequest destroyed({Url("/held"), "GET", 0, 0.5f, 5});
        // The route has one gate, taken by the first request, so the server does not hold this
        // one. No frame runs between Send and the end of the block, so it is the destructor that
        // ends the attempt.
        destroyed.Send();
        EXPECT_TRUE(Engine::BackgroundWork::pending());
    }
    EXPECT_FALSE(Engine::BackgroundWork::pending()) << "destroyed";
    gates[0]->Open();
}

TEST_F(QelWebRequestTest, AttemptDeadlineIsWholeSecondsWithAOneSecondFloor) {
    struct Case {
        float timeoutSeconds;
        std::chrono::seconds expected;
    };
    int n = 0;
    // The limit loses its fraction and is raised to at least 1: 0 and 0.3 give one second, 2.9
    // gives two.
    for (const Case c : {Case{0, std::chrono::seconds(1)}, Case{0.3f, std::chrono::seconds(1)},
                         Case{2.9f, std::chrono::seconds(2)}}) {
        auto gate = server.NewGate();
        const std::string path = "/held" + std::to_string(n++);
        // The gate is captured by value, so the shared pointer keeps it alive for a handler that
        // outlasts this round.
        server.server().Get(path, [gate](const httplib::Request&, httplib::Response& res) {
            gate->Wait();
            res.set_content("late", "text/plain");
        });
        QelWebRequest request({Url(path), "GET", 0, 0.5f, c.timeoutSeconds});
        const Engine::SystemTime sentAt = Engine::Clock::UtcNow();
        Calls calls;
        request.Send(Complete(calls));
        ASSERT_TRUE(StepUntil([&] { return request.isDone(); }));
        EXPECT_EQ(Engine::Clock::UtcNow() - sentAt, c.expected) << "timeout " << c.timeoutSeconds;
        EXPECT_TRUE(request.didTimeOut());
        EXPECT_TRUE(request.isNetworkError());
        EXPECT_EQ(request.error().value_or("").rfind(Engine::kTimedOutError, 0), 0u)
            << request.error().value_or("");
        EXPECT_EQ(request.responseCode(), -1);
        EXPECT_EQ(calls.completes, 1);
        EXPECT_EQ(QelWebRequestException::TryGetMessage(&request),
                  "QelWebRequest timed out at url: " + Url(path));
        gate->Open();
    }
}

// The device clock may be set back or forward while an attempt runs: the
// deadline counts real elapsed seconds, so neither waits for ever nor ends early.
TEST_F(QelWebRequestTest, AttemptDeadlineIgnoresTheWallClockBeingSetDuringTheAttempt) {
    struct Case {
        const char* name;
        std::chrono::hours jump;
        int maxRetries;
    };
    int n = 0;
    for (const Case c : {Case{"back", std::chrono::hours(-2), 0}, Case{"forward", std::chrono::hours(48), 0},
                         Case{"back, with a retry", std::chrono::hours(-2), 1}}) {
        auto gate = server.NewGate();
        const std::string path = "/jump" + std::to_string(n++);
        server.server().Get(path, [gate](const httplib::Request&, httplib::Response& res) {
            gate->Wait();
            res.set_content("late", "text/plain");
        });
        QelWebRequest request({Url(path), "GET", c.maxRetries, 0.5f, 2});
        Calls calls;
        // Measured as time since start-up, because the wall clock is about to be moved by hours.
        const double sentAt = Engine::Time::realtimeSinceStartup();
        request.Send(Complete(calls));
        driver.Step();
        driver.clock().SetNow(Engine::Clock::UtcNow() + c.jump);
        ASSERT_TRUE(Testing::StepUntil(
            driver, server, [&] { return request.isDone(); }, 200))
            << c.name;
        // Each attempt takes its full two seconds and each retry adds a pause of half a second: 2
        // without a retry, 4.5 with one. The tolerance of 0.2 leaves room for one frame of 0.125.
        const double expected = 2.0 * (c.maxRetries + 1) + 0.5 * c.maxRetries;
        EXPECT_NEAR(Engine::Time::realtimeSinceStartup() - sentAt, expected, 0.2) << c.name;
        EXPECT_TRUE(request.didTimeOut()) << c.name;
        EXPECT_EQ(calls.completes, 1) << c.name;
        gate->Open();
    }
}

TEST_F(QelWebRequestTest, ALateFirstAttemptWinsOverTheRetryInFlight) {
    ServeHeld("/slow", 2);
    // The one-second limit runs out while the first reply is held, which leads to the retry. The
    // timed-out transfer is kept open, so its reply can still win.
    QelWebRequest request({Url("/slow"), "GET", 2, 0.5f, 1});
    Calls calls;
    request.Send(Complete(calls), Retry(calls), Buffer);
    ASSERT_TRUE(StepUntil([&] { return request.numAttempts() == 2 && gates[1]->waiting() == 1; }));
    EXPECT_EQ(calls.retries, 1);

    gates[0]->Open();
    ASSERT_TRUE(StepUntil([&] { return request.isDone(); }));
    EXPECT_EQ(calls.completes, 1);
    EXPECT_EQ(calls.body, "hit 1");
    EXPECT_EQ(request.responseCode(), 200);
    // The outcome is that of the winning attempt, so the time-out that caused the retry no longer
    // shows.
    EXPECT_FALSE(request.didTimeOut());
    EXPECT_EQ(hits, 2) << "no third attempt";
    // The second attempt was aborted: its transfer is gone although the server still holds it.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The transfer ends on its own thread in real time, and stepping frames would not hurry it;
    // the steady clock bounds the wait at five seconds.
    while (Engine::Testing::UnfinishedWebTransfers() > 0 && std::chrono::steady_clock::now() < limit)
        std::this_thread::yield();
    EXPECT_EQ(Engine::Testing::UnfinishedWebTransfers(), 0u);
}

TEST_F(QelWebRequestTest, AReplyPastTheDeadlineCountsIfItArrivedBeforeTheCheck) {
    for (const bool replyBeforeCheck : {true, false}) {
        // Each round uses gate 0 and hit 0, so the vector and the counter start again, and a new
        // path keeps the first round's route out of the second.
        gates.clear();
        hits = 0;
        const std::string path = replyBeforeCheck ? "/edge-in-time" : "/edge-late";
        ServeHeld(path, 1);
        QelWebRequest request({Url(path), "GET", 0, 0.5f, 1});
        request.Send(nullptr, Buffer);
        StepSettled(7);  // 0.875 s: the next frame reaches the one-second deadline
        ASSERT_FALSE(request.isDone());
        // Opened here, the reply is in before the eighth frame, at exactly one second, examines
        // the attempt, and it counts because replies are looked at before the deadline. Otherwise
        // that frame finds no reply and times out with -1.
        if (replyBeforeCheck)
            gates[0]->Open();
        StepSettled(1);
        ASSERT_TRUE(request.isDone());
        EXPECT_EQ(request.didTimeOut(), !replyBeforeCheck);
        EXPECT_EQ(request.responseCode(), replyBeforeCheck ? 200 : -1);
        gates[0]->Open();
    }
}

TEST_F(QelWebRequestTest, AbortWhileSendingCompletesOnce) {
    ServeHeld("/held", 1);
    QelWebRequest request({Url("/held"), "GET", 2, 0.5f, 5});
    Calls calls;
    bool attemptReadable = false;
    request.Send([&](QelWebRequest& r) {
        ++calls.completes;
        calls.abortedSeen = r.aborted();
        attemptReadable = r.currentAttempt() != nullptr;
    });
    StepSettled(3);
    EXPECT_TRUE(request.Abort());
    // Abort runs the complete callback before it returns. The attempt is still readable inside
    // that callback, though it is gone later.
    EXPECT_EQ(calls.completes, 1);
    EXPECT_TRUE(calls.abortedSeen);
    EXPECT_TRUE(attemptReadable);
    EXPECT_TRUE(request.isDone());
    EXPECT_FALSE(request.Abort());
    gates[0]->Open();
    // Seven and a half seconds outlast the pause and the five-second limit, so neither the
    // released reply nor a retry may bring a second callback.
    StepSettled(60);
    EXPECT_EQ(calls.completes, 1);
    EXPECT_EQ(request.currentAttempt(), nullptr);
    EXPECT_EQ(request.responseCode(), -1);
}

TEST_F(QelWebRequestTest, AbortBeforeAnySendMarksDoneWithoutCallback) {
    QelWebRequest request({Url("/none"), "GET", 1, 0.5f, 5});
    EXPECT_TRUE(request.isActive());
    // Callbacks arrive with Send, so there is none to run yet and the abort just changes the
    // state. A second abort returns false because the request is already done.
    EXPECT_TRUE(request.Abort());
    EXPECT_TRUE(request.isDone());
    EXPECT_TRUE(request.aborted());
    EXPECT_FALSE(request.Abort());
}

TEST_F(QelWebRequestTest, HeadersReachEveryAttemptAndLaterChangesReachLaterOnes) {
    std::vector<std::string> seen;
    std::mutex seenMutex;
    server.server().Get("/h", [&](const httplib::Request& req, httplib::Response& res) {
        // Handlers run on the server's threads, so the list is guarded. The value is added before
        // the size is read: the first request sees size 1 and gets 500, the next gets 200.
        std::lock_guard lock(seenMutex);
        seen.push_back(req.get_header_value("X-Try"));
        res.status = seen.size() == 1 ? 500 : 200;
    });
    QelWebRequest request({Url("/h"), "GET", 1, 0.5f, 5});
    request.SetRequestHeader("X-Try", "0");
    request.SetRequestHeader("X-Try", "1");
    EXPECT_EQ(request.GetRequestHeader("X-Try"), "1");
    EXPECT_EQ(request.GetRequestHeaders().Count(), 1u);
    request.SetRequestHeader("X-Gone", "x");
    request.RemoveRequestHeader("X-Gone");
    request.RemoveRequestHeader("X-Never");
    EXPECT_FALSE(request.GetRequestHeader("X-Gone").has_value());

    // The retry callback runs before the second attempt is sent, so that attempt carries 2, while
    // the first carried the 1 that had replaced 0.
    request.Send(nullptr, [](QelWebRequest& r) { r.SetRequestHeader("X-Try", "2"); });
    ASSERT_TRUE(StepUntil([&] { return request.isDone(); }));
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "2"}));
    request.ClearRequestHeaders();
    EXPECT_EQ(request.GetRequestHeaders().Count(), 0u);
}

TEST_F(QelWebRequestTest, SendingAFinishedRequestAgainStartsFresh) {
    // The first send uses up both 500 replies with its one retry; the second send then meets the
    // 200 on the third hit.
    ServeStatuses("/again", {500, 500, 200});
    QelWebRequest request({Url("/again"), "GET", 1, 0.5f, 5});
    Calls calls;
    request.Send(Complete(calls), Buffer);
    ASSERT_TRUE(StepUntil([&] { return request.isDone(); }));
    EXPECT_TRUE(request.isHttpError());
    EXPECT_EQ(request.numAttempts(), 2);

    request.Send(Complete(calls), Buffer);
    // Send clears the old outcome and starts an attempt before it returns, so the count reads 1
    // and does not go on from 2.
    EXPECT_FALSE(request.isDone());
    EXPECT_EQ(request.numAttempts(), 1);
    ASSERT_TRUE(StepUntil([&] { return request.isDone(); }));
    EXPECT_EQ(calls.completes, 2);
    EXPECT_EQ(request.numAttempts(), 1);
    EXPECT_EQ(request.responseCode(), 200);
    EXPECT_EQ(calls.body, "reply 3");
}

TEST_F(QelWebRequestTest, ASendWhileSendingIsRefusedAndLeavesTheFirstAlone) {
    ServeHeld("/held", 1);
    QelWebRequest request({Url("/held"), "GET", 0, 0.5f, 5});
    Calls first;
    Calls second;
    request.Send(Complete(first), Buffer);
    Engine::Testing::LogCapture log;
    // The refusal is reported through the log and a task that is already done, not by a throw to
    // the caller. The second callback is dropped and the running attempt goes on.
    const auto refused = request.Send(Complete(second), Buffer);
    EXPECT_TRUE(refused.IsDone());
    EXPECT_TRUE(log.Contains(
        Engine::LogType::Exception,
        "[QelWebRequest] Cannot send an alreading sending request. Wait until 'isActive' is false"));

    gates[0]->Open();
    ASSERT_TRUE(StepUntil([&] { return request.isDone(); }));
    EXPECT_EQ(first.completes, 1);
    EXPECT_EQ(first.body, "hit 1");
    EXPECT_EQ(second.completes, 0);
    EXPECT_EQ(hits, 1);
}

TEST_F(QelWebRequestTest, NegativeRetriesFinishAtOnceWithoutAnAttempt) {
    ServeStatuses("/never", {200});
    // There is one attempt more than there are retries, so -1 gives none. The complete callback
    // runs inside Send, before any frame, with no attempt to read.
    QelWebRequest request({Url("/never"), "GET", -1, 0.5f, 5});
    Calls calls;
    request.Send(Complete(calls));
    EXPECT_EQ(calls.completes, 1);
    EXPECT_TRUE(request.isDone());
    EXPECT_EQ(request.currentAttempt(), nullptr);
    EXPECT_EQ(request.responseCode(), -1);
    StepSettled(5);
    EXPECT_EQ(hits, 0);
}

TEST_F(QelWebRequestTest, FormsArePostedAndPut) {
    std::string posted;
    std::string put;
    std::string file;
    server.server().Post("/form",
                         [&](const httplib::Request& req, httplib::Response&) { posted = req.body; });
    server.server().Put("/form", [&](const httplib::Request& req, httplib::Response&) { put = req.body; });
    server.server().Post("/multi", [&](const httplib::Request& req, httplib::Response&) {
        file = req.get_file_value("save").content;
    });
    Engine::WebForm form;
    // Form fields are URL-encoded, which turns the space into a plus sign, for PUT as for POST.
    form.AddField("user", "a b");
    QelWebRequest post({Url("/form"), "POST", 0, 0.5f, 5}, form);
    QelWebRequest putRequest({Url("/form"), "PUT", 0, 0.5f, 5}, form);
    QelWebRequest multi(
        {Url("/multi"), "POST", 0, 0.5f, 5},
        std::vector<Engine::MultipartFormSection>{{"save", {'{', '}'}, "save.json", "application/json"}});
    post.Send();
    putRequest.Send();
    multi.Send();
    ASSERT_TRUE(StepUntil([&] { return post.isDone() && putRequest.isDone() && multi.isDone(); }));
    EXPECT_EQ(posted, "user=a+b");
    EXPECT_EQ(put, "user=a+b");
    EXPECT_EQ(file, "{}");
}

TEST_F(QelWebRequestTest, APendingResponseSendsTheRestAtOnceAndTheFirstReadyOneWins) {
    ServeStatuses("/pending", {200});
    server.server().Get("/job", [this](const httplib::Request&, httplib::Response& res) {
        const int hit = hits++;
        res.set_content(hit == 0 ? "pending" : "ready " + std::to_string(hit + 1), "text/plain");
    });
    QelWebRequest request({Url("/job"), "GET", 2, 0.5f, 5});
    Calls calls;
    // The handler may be null, so it is checked before its text is read.
    const auto isPending = [](const Engine::WebRequest& attempt) {
        return attempt.downloadHandler() && attempt.downloadHandler()->text() == "pending";
    };
    // A pending reply is not treated as a failure: the attempts that are left go out without the
    // pause and without the retry callback.
    request.Send(Complete(calls), Retry(calls), isPending, Buffer);
    ASSERT_TRUE(StepUntil([&] { return request.isDone(); }));
    EXPECT_EQ(calls.retries, 0);
    EXPECT_EQ(calls.completes, 1);
    // Still true after a ready reply has won, so it records that a pending one was seen and not
    // the final state.
    EXPECT_TRUE(request.isPending());
    EXPECT_EQ(calls.body, "ready 2");
}

TEST_F(QelWebRequestTest, CallbacksMayDestroyTheRequest) {
    ServeStatuses("/fail", {500});
    auto inComplete = std::make_unique<QelWebRequest>(QelWebRequestParams{Url("/fail"), "GET", 0, 0.5f, 5});
    auto inRetry = std::make_unique<QelWebRequest>(QelWebRequestParams{Url("/fail"), "GET", 2, 0.5f, 5});
    int completes = 0;
    // The request is destroyed while it runs its own callback, so it must not touch its members
    // once the callback returns.
    inComplete->Send([&](QelWebRequest&) {
        ++completes;
        inComplete.reset();
    });
    inRetry->Send([&](QelWebRequest&) { ++completes; }, [&](QelWebRequest&) { inRetry.reset(); });
    ASSERT_TRUE(StepUntil([&] { return !inComplete && !inRetry; }));
    // Two and a half seconds cover both pauses of inRetry, so attempts that went on after its
    // destruction would reach its complete callback and raise the count to 2.
    StepSettled(20);
    EXPECT_EQ(completes, 1);
}

TEST_F(QelWebRequestTest, CallbacksMayDisposeOrDestroyTheRequestMidSend) {
    ServeStatuses("/fail", {500});
    ServeStatuses("/ok", {200});
    QelWebRequest disposedInRetry({Url("/fail"), "GET", 2, 0.5f, 5});
    auto destroyedInPendingTest =
        std::make_unique<QelWebRequest>(QelWebRequestParams{Url("/ok"), "GET", 2, 0.5f, 5});
    int completes = 0;
    // Dispose in the retry callback ends the send quietly: no complete callback follows and isDone
    // stays false.
    disposedInRetry.Send([&](QelWebRequest&) { ++completes; }, [](QelWebRequest& r) { r.Dispose(); });
    destroyedInPendingTest->Send([&](QelWebRequest&) { ++completes; }, nullptr,
                                 [&](const Engine::WebRequest&) {
                                     // The request is gone before the pending test returns, so the
                                     // sending code has to drop the answer without looking at the
                                     // request again.
                                     destroyedInPendingTest.reset();
                                     return false;
                                 });
    ASSERT_TRUE(StepUntil([&] { return !destroyedInPendingTest && hits >= 2; }));
    StepSettled(20);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(disposedInRetry.currentAttempt(), nullptr);
    EXPECT_FALSE(disposedInRetry.isDone());
}

TEST_F(QelWebRequestTest, AGameResetStopsTheSendWithoutCallback) {
    ServeHeld("/held", 1);
    QelWebRequest request({Url("/held"), "GET", 1, 0.5f, 5});
    Calls calls;
    request.Send(Complete(calls));
    StepSettled(2);
    // Unlike Abort, the reset leaves isDone false and runs no callback, even after the held reply
    // is let through.
    TaskManager::Reset();
    gates[0]->Open();
    StepSettled(60);
    EXPECT_EQ(calls.completes, 0);
    EXPECT_FALSE(request.isDone());
    // After the reset the request can be sent again.
    request.Send(Complete(calls));
    // The new request is the second hit, past the one gate, so it is answered at once.
    ASSERT_TRUE(StepUntil([&] { return request.isDone(); }));
    EXPECT_EQ(calls.completes, 1);
}

TEST_F(QelWebRequestTest, ADisposedRequestIsNotSentAgain) {
    ServeStatuses("/ok", {200});
    QelWebRequest request({Url("/ok"), "GET", 0, 0.5f, 5});
    request.Send();
    ASSERT_TRUE(StepUntil([&] { return request.isDone(); }));
    request.Dispose();
    EXPECT_EQ(request.currentAttempt(), nullptr);
    Engine::Testing::LogCapture log;
    Calls calls;
    // Refused through the log: the callback does not run and no request reaches the server, so
    // hits stays at 1.
    request.Send(Complete(calls));
    StepSettled(5);
    EXPECT_EQ(calls.completes, 0);
    EXPECT_EQ(hits, 1);
    EXPECT_TRUE(log.Contains(Engine::LogType::Exception, "[QelWebRequest] Cannot send a disposed request"));
}

TEST_F(QelWebRequestTest, ExceptionsCarryTheRequestAndAMessage) {
    QelWebRequest request({Url("/x"), "GET", 0, 0.5f, 5});
    // The exception keeps a pointer to the request and not a copy, so the request must live for as
    // long as failedRequest is used.
    const QelWebRequestException fromRequest(&request);
    EXPECT_EQ(fromRequest.failedRequest(), &request);
    EXPECT_STREQ(fromRequest.what(), "");
    const QelWebRequestException withMessage(&request,
                                             "[ABTestManager] Failed to retrieve remote manifest file");
    EXPECT_STREQ(withMessage.what(), "[ABTestManager] Failed to retrieve remote manifest file");
    EXPECT_EQ(withMessage.failedRequest(), &request);
}

TEST_F(QelWebRequestTest, ContentLengthOfTheRequestUrl) {
    server.server().Get("/size", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(77, 'z'), "text/plain");
    });
    QelWebRequest request({Url("/size"), "GET", 0, 0.5f, 5});
    std::optional<int64_t> length;
    // Works without a Send. The optional tells a length of 0 from a callback that has not run.
    request.GetContentLength([&](int64_t l) { length = l; });
    ASSERT_TRUE(StepUntil([&] { return length.has_value(); }));
    EXPECT_EQ(length, 77);
}

}  // namespace

namespace {

using SmallBuffer = Engine::BoundedDownloadHandler;

}  // namespace

// A reply that never arrives in full is not the reply: a server that promises
// 1,000 bytes and sends a complete-looking JSON object first must not have that
// object taken for its answer. Whatever cut the reply short, the request ends
// as a network error that names the cause, with no body.
TEST(QelWebRequestPartialReplyTest, AReplyCutShortEndsWithNoBodyAndItsCause) {
    struct Case {
        const char* name;
        PartialReplyServer::Then then;
        int maxRetries;
        size_t handlerLimit;  // 0: an ordinary buffer
        const char* errorStart;
        bool timedOut;
    };
    // In the last row the handler's limit of 4 bytes is below the 14 bytes that are sent, so the
    // size is the cause reported although the server closes the connection too.
    const Case cases[] = {
        {"stalls mid-body", PartialReplyServer::Then::Stall, 0, 0, Engine::kTimedOutError, true},
        {"stalls mid-body on every attempt", PartialReplyServer::Then::Stall, 1, 0, Engine::kTimedOutError,
         true},
        {"closed mid-body", PartialReplyServer::Then::Close, 0, 0, Engine::kConnectionClosedError, false},
        {"closed mid-body on every attempt", PartialReplyServer::Then::Close, 2, 0,
         Engine::kConnectionClosedError, false},
        {"larger than the handler holds", PartialReplyServer::Then::Close, 0, 4, Engine::kReplyTooLargeError,
         false},
    };
    const std::string bodyStart = R"({"success": 1})";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PartialReplyServer server(bodyStart, 1000, c.then);
        FrameDriver driver{Testing::EighthSecondFrames()};
        QelWebRequest request({server.Url("/saveUserData"), "GET", c.maxRetries, 0.5f, 1});
        int completes = 0;
        // A start value that cannot pass the check below, so a callback that did not read the body
        // is noticed.
        std::string bodySeen = "unread";
        std::optional<std::string> errorSeen;
        const size_t limit = c.handlerLimit;
        request.Send(
            [&](QelWebRequest& done) {
                ++completes;
                errorSeen = done.error();
                bodySeen = done.downloadHandler() ? done.downloadHandler()->text() : "";
            },
            [limit]() -> std::shared_ptr<Engine::DownloadHandler> {
                if (limit > 0)
                    return std::make_shared<SmallBuffer>(limit);
                return std::make_shared<Engine::DownloadHandlerBuffer>();
            });
        // Each frame waits until every transfer has ended or holds its stalled
        // reply start, so the deadline is always what ends a stalled attempt.
        for (int frame = 0; frame < 400 && !request.isDone(); ++frame) {
            const auto settleLimit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            // Waits while more transfers are open than the server holds, or while the 14 bytes of
            // a held reply have not been read. Without this a frame could reach the deadline
            // before the partial body arrived, and the case would not test one.
            while (std::chrono::steady_clock::now() < settleLimit &&
                   (Engine::Testing::UnfinishedWebTransfers() > static_cast<size_t>(server.held()) ||
                    (server.held() > 0 && request.currentAttempt() && !request.currentAttempt()->isDone() &&
                     request.downloadedBytes() < bodyStart.size())))
                std::this_thread::yield();
            driver.Step();
        }
        ASSERT_TRUE(request.isDone());
        EXPECT_EQ(completes, 1);
        // A reply cut short is a failed attempt and is retried like others: two retries give three
        // requests but one complete callback.
        EXPECT_EQ(server.requests(), c.maxRetries + 1);
        EXPECT_EQ(request.didTimeOut(), c.timedOut);
        EXPECT_TRUE(request.isNetworkError());
        EXPECT_FALSE(request.isHttpError());
        ASSERT_TRUE(errorSeen.has_value());
        EXPECT_EQ(errorSeen->rfind(c.errorStart, 0), 0u) << *errorSeen;
        EXPECT_EQ(bodySeen, "") << "a partial body was handed on as the reply";
        // Lets go of replies still held before the server is destroyed at the end of the case.
        server.Release();
    }
}

}  // namespace qel_web_request_test
