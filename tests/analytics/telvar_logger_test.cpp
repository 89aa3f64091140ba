// The batching logger against the collector: batches and their signatures, the
// retry waits, rejections, the gates that hold sending back, the cache limit,
// re-signing after the account id changes, and the cache file across loggers.
#include <gtest/gtest.h>

#include <numeric>

#include "TelvarTesting.h"
#include "analytics/telvar/EventCacheFile.h"
#include "engine/Files.h"
#include "engine/testing/LogCapture.h"
#include "support/WebTestDriving.h"

namespace telvar_logger_test {

using Collector::Reply;
using Moorfield::Services::Telvar::ScreenViewEvent;
using Moorfield::Services::Telvar::TelvarLogger;

namespace {

// The second argument is a count, not an end: Range(50, 100) gives 50 to 149.
std::vector<int> Range(int first, int count) {
    std::vector<int> numbers(static_cast<size_t>(count));
    std::iota(numbers.begin(), numbers.end(), first);
    return numbers;
}

// The tests steer the logger through the fixture's own fields, such as online, uid,
// gameInitialized and mustViewTos. Changing one between frames is how a gate is opened or closed
// in the middle of a test.
class TelvarLoggerTest : public Testing::TelvarFixture {};

TEST_F(TelvarLoggerTest, EventsLoggedOfflineGoOutInBatchesOfAHundredOnceOnline) {
    online = false;
    Start();
    // 250 does not divide evenly by the batch size of 100, so the last batch of 50 shows that a
    // partly filled batch goes out too.
    Log(250);
    StepSeconds(60);
    EXPECT_EQ(collector.batchCount(), 0u) << "nothing leaves while offline";
    EXPECT_EQ(logger().cachedEvents().size(), 250u);
    EXPECT_EQ(logger().retryExponent(), 0) << "waiting offline is no failure";

    online = true;
    // The collector can count a batch before the logger has handled the reply. Waiting for
    // isRequestDone as well keeps the cache checks below from running while the last batch is
    // still pending.
    ASSERT_TRUE(StepUntil([&] { return collector.batchCount() == 3 && logger().isRequestDone(); }));
    const auto batches = collector.batches();
    std::vector<size_t> sizes;
    for (const auto& batch : batches) {
        sizes.push_back(batch.events.size());
        EXPECT_TRUE(batch.AllSignaturesValid());
        EXPECT_EQ(batch.form.at("appId"), Testing::kTestAppId);
        EXPECT_EQ(batch.form.at("platform"), "android");
        EXPECT_EQ(batch.form.at("appVersion"), "1.2.3");
    }
    EXPECT_EQ(sizes, (std::vector<size_t>{100, 100, 50}));
    EXPECT_EQ(DeliveredNumbers(), Range(0, 250)) << "in the order they were logged";
    const auto& first = batches[0].events[0];
    EXPECT_EQ(first.at("event"), "action");
    EXPECT_EQ(first.at("appId"), Testing::kTestAppId);
    // The user field travels as a text that itself holds JSON, so it has to be parsed a second
    // time before its level can be read.
    EXPECT_EQ(Engine::ParseJson(first.at("user").get<std::string>()).at("level"), 3);
    EXPECT_TRUE(logger().cachedEvents().empty());
}

TEST_F(TelvarLoggerTest, ServerErrorsPutTheBatchBackAndDoubleTheWaitUpToTheCap) {
    // Seven failures are scripted for eight expected batches. The eighth finds the script used up
    // and is accepted, which ends the series.
    collector.Script({Reply::ServerError, Reply::ServerError, Reply::ServerError, Reply::ServerError,
                      Reply::ServerError, Reply::ServerError, Reply::ServerError});
    Start();
    Log(3);
    std::vector<double> arrivals;
    for (size_t n = 1; n <= 8; ++n) {
        // The raised limit leaves room for the longest waits, 320 seconds each on the driver's
        // clock.
        ASSERT_TRUE(StepUntil([&] { return collector.batchCount() == n; }, 100000)) << "batch " << n;
        arrivals.push_back(driver.realTime());
        // The eighth batch is delivered, so the checks for a failed batch stop at the seventh. The
        // exponent follows the number of failures up to 6: after the sixth and the seventh it is 6
        // both times.
        if (n <= 7) {
            ASSERT_TRUE(StepUntil([&] { return logger().isRequestDone(); }));
            EXPECT_EQ(logger().cachedEvents().size(), 3u) << "the failed batch is back in the cache";
            EXPECT_EQ(logger().retryExponent(), std::min<int>(int(n), 6));
        }
    }
    // The wait is 5 seconds doubled once per exponent step: exponent 1 gives 10, exponent 6 gives
    // 320. The seventh failure leaves the exponent at 6, hence the second 320. With the exponent
    // back at 0, RetryTime is the plain 5 checked below.
    const std::vector<double> expected = {10, 20, 40, 80, 160, 320, 320};
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(arrivals[i + 1] - arrivals[i], expected[i], 1.0) << "wait before attempt " << i + 2;
    ASSERT_TRUE(StepUntil([&] { return logger().isRequestDone(); }));
    EXPECT_EQ(logger().retryExponent(), 0) << "a delivery resets the wait";
    EXPECT_EQ(logger().RetryTime(), 5);
    // Eight batches arrived with the same three events, yet the numbers 0 to 2 appear once: a
    // batch answered with a server error does not count as delivered.
    EXPECT_EQ(DeliveredNumbers(), Range(0, 3));
    for (const auto& batch : collector.batches())
        EXPECT_TRUE(batch.AllSignaturesValid()) << "a retried event keeps a valid signature";
    EXPECT_EQ(collector.batches()[0].events[0].at("signature"),
              collector.batches()[7].events[0].at("signature"))
        << "an unchanged event is not signed again";
}

TEST_F(TelvarLoggerTest, TheServiceRepliesDecideWhatHappensToTheBatch) {
    struct Case {
        Reply reply;
        bool retried;
    };
    // A rejection drops the batch and leaves the wait at 5 seconds, since sending the same events
    // again would not change the answer. A server error puts both events back and raises the
    // exponent to 1, so the wait becomes 10.
    const Case cases[] = {{Reply::AuthFailed, false}, {Reply::Malformed, false}, {Reply::ServerError, true}};
    for (const Case& c : cases) {
        collector.Script({c.reply});
        Start();
        // The collector lives through all the cases and its count keeps growing, so each case
        // measures from the count it starts with.
        const size_t before = collector.batchCount();
        Log(2);
        ASSERT_TRUE(
            StepUntil([&] { return collector.batchCount() == before + 1 && logger().isRequestDone(); }));
        EXPECT_EQ(logger().cachedEvents().size(), c.retried ? 2u : 0u) << int(c.reply);
        EXPECT_EQ(logger().retryExponent(), c.retried ? 1 : 0) << int(c.reply);
        EXPECT_EQ(logger().RetryTime(), c.retried ? 10 : 5) << int(c.reply);
        // Each case needs an empty cache at its start. The file may be removed only after the file
        // work has ended, because a save still running could write it again and the next logger
        // would load the events of this case.
        client->Cleanup();
        TelvarLogger::WaitForFileWork();
        std::filesystem::remove(cachePath());
    }
}

// Three gates are closed at the start and opened one after the other. After each of the first two
// the test steps another 30 seconds, so a logger that ignored one of the remaining gates would
// have sent by then.
TEST_F(TelvarLoggerTest, NothingIsSentBeforeTheGameIsReadyTheTermsAreSeenOrWhileDeferred) {
    gameInitialized = false;
    mustViewTos = true;
    Start();
    client->SetDeferSendingEvents(true);
    Log(5);
    StepSeconds(30);
    EXPECT_EQ(collector.batchCount(), 0u);
    gameInitialized = true;
    StepSeconds(30);
    EXPECT_EQ(collector.batchCount(), 0u) << "the terms are not seen yet";
    mustViewTos = false;
    StepSeconds(30);
    EXPECT_EQ(collector.batchCount(), 0u) << "deferred";
    // Being held back is not a failed attempt. If it raised the exponent, the first batch after
    // the gates open would have to sit out a retry wait.
    EXPECT_EQ(logger().retryExponent(), 0);
    // The id changes after the events were logged but before the last gate opens, so the batch can
    // carry it only if the user field is filled in again at sending time. The signature has to
    // cover the new text as well.
    uid = "player-77";
    client->SetDeferSendingEvents(false);
    ASSERT_TRUE(StepUntil([&] { return collector.batchCount() == 1; }));
    const auto batch = collector.batches()[0];
    EXPECT_TRUE(batch.AllSignaturesValid());
    ASSERT_EQ(batch.events.size(), 5u);
    EXPECT_EQ(Engine::ParseJson(batch.events[0].at("user").get<std::string>()).at("id"), "player-77")
        << "the hook gives events logged before the id was known the id";
}

TEST_F(TelvarLoggerTest, TheCacheLimitDropsTheOldestWhenAnEventIsCached) {
    online = false;
    auto config = MakeConfig();
    config.SetMaxSavedCachedEvents(100);
    Start(std::move(config));
    // With room for 100, logging 150 pushes out the numbers 0 to 49, so the oldest one left is 50.
    Log(150);
    ASSERT_EQ(logger().cachedEvents().size(), 100u);
    EXPECT_EQ(logger().cachedEvents().front()->at("details"), "50");
    SettleFiles();
    online = true;
    ASSERT_TRUE(StepUntil([&] { return collector.batchCount() == 1 && logger().isRequestDone(); }));
    // The 100 events that survived, 50 to 149, fit in a single batch, which is why one batch was
    // enough above.
    EXPECT_EQ(DeliveredNumbers(), Range(50, 100));
}

TEST_F(TelvarLoggerTest, AnEventRetriedAfterTheAccountIdChangedIsSignedAgain) {
    // The one scripted failure sends the batch back to the cache, which gives the test a moment to
    // change the id between two attempts at the same events.
    collector.Script({Reply::ServerError});
    uid = "1";
    Start();
    Log(2);
    ASSERT_TRUE(StepUntil([&] { return collector.batchCount() == 1 && logger().isRequestDone(); }));
    uid = "2";
    // The second attempt comes after the retry wait. By then the user text holds the new id, and
    // because the signature covers that text, the one made for the first attempt no longer fits.
    ASSERT_TRUE(StepUntil([&] { return collector.batchCount() == 2 && logger().isRequestDone(); }));
    const auto batches = collector.batches();
    EXPECT_EQ(Engine::ParseJson(batches[0].events[0].at("user").get<std::string>()).at("id"), "1");
    EXPECT_EQ(Engine::ParseJson(batches[1].events[0].at("user").get<std::string>()).at("id"), "2");
    EXPECT_TRUE(batches[1].AllSignaturesValid()) << "a stale signature would make the service drop the batch";
    EXPECT_NE(batches[0].events[0].at("signature"), batches[1].events[0].at("signature"));
}

TEST_F(TelvarLoggerTest, TheCacheFileCarriesEventsToTheNextLoggerAheadOfNewOnes) {
    // Staying offline keeps the events in the cache, so the first logger has to leave them in the
    // file instead of delivering them.
    online = false;
    Start();
    Log(30);
    SettleFiles();
    client->Cleanup();
    // The first logger's file work must be over before the second one starts, so that this test
    // covers a plain load. The overlap of a save and a load has its own test below.
    TelvarLogger::WaitForFileWork();

    Start();
    Log(5, 100);  // logged while the load runs: they go behind the loaded ones
    // The loaded events join the cache once the load has finished, so a count taken earlier could
    // find just the five new ones.
    SettleFiles();
    ASSERT_EQ(logger().cachedEvents().size(), 35u);
    online = true;
    ASSERT_TRUE(
        StepUntil([&] { return collector.DeliveredEvents().size() == 35 && logger().isRequestDone(); }));
    // The loaded events 0 to 29 come first, then 100 to 104. The gap in the numbers makes a wrong
    // order visible.
    std::vector<int> expected = Range(0, 30);
    for (int n : Range(100, 5))
        expected.push_back(n);
    EXPECT_EQ(DeliveredNumbers(), expected);
    for (const auto& batch : collector.batches())
        EXPECT_TRUE(batch.AllSignaturesValid());
}

TEST_F(TelvarLoggerTest, ALoggerMadeWhileTheOldOnesSaveRunsLoadsTheWholeFileAfterIt) {
    online = false;
    Start();
    // A large cache makes the save take longer, which raises the chance that it is still running
    // when the logger is replaced.
    Log(2000);
    // Run to the frame that queues the save, then replace the logger while the
    // save worker may still be writing.
    ASSERT_TRUE(StepUntil([&] { return logger().savesQueued() > 0; }));
    // Whether the worker is still busy depends on the machine, so this is read for the failure
    // message and not asserted. The result has to be the same either way.
    const bool saveRunning = TelvarLogger::isFileWorkRunning();

    client->Cleanup();
    // There is deliberately no WaitForFileWork between the cleanup and this start. The new
    // logger's load has to wait for the old save by itself, or it would read an older or
    // incomplete file.
    Start();
    SettleFiles();
    ASSERT_EQ(logger().cachedEvents().size(), 2000u) << (saveRunning ? "load after a running save" : "");
    EXPECT_EQ(logger().cachedEvents().back()->at("details"), "1999");
}

TEST_F(TelvarLoggerTest, ARequestWithoutAReplyTimesOutAndTheBatchIsRetried) {
    Testing::LoopbackServer silent;
    const auto gate = silent.NewGate();
    // The handler holds its thread at the gate, so the connection is accepted but no answer comes
    // until the test opens the gate at its end.
    silent.server().Post(".*", [&](const httplib::Request&, httplib::Response& response) {
        gate->Wait();
        response.status = 200;
    });
    // The address has to be in place before the logger sends, or the batch would go to the
    // fixture's collector and be answered at once.
    TelvarLogger::urlOverride = silent.Url("/api/events/");
    Start();
    Log(2);
    // Pending events mean that the batch has left the cache and its request is under way, so the
    // time-out is measured from here.
    ASSERT_TRUE(Testing::StepUntil(
        driver, silent, [&] { return !logger().pendingEvents().empty(); }, 200));
    const double sent = driver.realTime();
    ASSERT_TRUE(Testing::StepUntil(
        driver, silent, [&] { return logger().isRequestDone(); }, 1000));
    EXPECT_NEAR(driver.realTime() - sent, 30, 1) << "the request's time-out";
    EXPECT_EQ(logger().cachedEvents().size(), 2u) << "back in the cache";
    EXPECT_EQ(logger().retryExponent(), 1);
    // Opening the gate after the last check keeps a late reply from being mistaken for the
    // time-out, and lets the waiting handler return.
    gate->Open();
}

TEST_F(TelvarLoggerTest, ScreenViewsNeverEnterTheCache) {
    online = false;
    Start();
    client->SendEvent(ScreenViewEvent("Map", false));
    // The ordinary event proves that the cache works while offline. A cached screen view would
    // make the count two.
    Log(1);
    EXPECT_EQ(logger().cachedEvents().size(), 1u);
}

TEST_F(TelvarLoggerTest, WithoutCredentialsTheLoggerNeverSendsNorTouchesTheFile) {
    CredentialsInfo::SetLoader([] { return std::shared_ptr<CredentialsInfo>(); });
    // The file holds text that is not a cache stream. A load would have to refuse it and a save
    // would replace it, so finding it unchanged after 30 seconds shows that neither happened.
    Engine::Files::WriteAtomic(cachePath(), "left alone");
    Start();
    EXPECT_FALSE(logger().isActive());
    Log(3);
    StepSeconds(30);
    EXPECT_EQ(collector.batchCount(), 0u);
    EXPECT_EQ(logger().cachedEvents().size(), 3u) << "kept in memory";
    EXPECT_EQ(Engine::Files::ReadAll(cachePath()), std::optional<std::string>("left alone"));
}

TEST_F(TelvarLoggerTest, ACacheFileNamingAGameTypeLoadsAsAnEmptyCacheAndIsOverwritten) {
    // A well-formed stream whose root record names a class of the game's own library.
    std::string bytes = Moorfield::Services::Telvar::EventCacheFile::Write({Engine::Json{{"event", "x"}}});
    const std::string listName = "System.Collections.Generic.List`1";
    const size_t at = bytes.find(listName);
    ASSERT_NE(at, std::string::npos);
    std::string gameType = "Moorfield.Game.UserData";
    // The replacement is padded from 23 to 33 characters, the length of the name it replaces. The
    // other bytes keep their places and a stored length still fits, so the load is refused for the
    // type and not for a broken stream.
    gameType.resize(listName.size(), '_');
    bytes.replace(at, listName.size(), gameType);
    Engine::Files::WriteAtomic(cachePath(), bytes);

    // The capture has to exist before the start, because the error is logged during the load.
    Engine::Testing::LogCapture logs;
    online = false;
    Start();
    SettleFiles();
    EXPECT_TRUE(logger().cachedEvents().empty());
    EXPECT_EQ(logs.Count(Engine::LogType::Error), 1u);
    EXPECT_TRUE(logs.Contains(Engine::LogType::Error, "type not allowed"));
    // The refused file must not block later saves: the next event, number 0, is written over it
    // and can be read back as the sole entry.
    Log(1);
    SettleFiles();
    const auto saved =
        Moorfield::Services::Telvar::EventCacheFile::Read(*Engine::Files::ReadAll(cachePath()));
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].at("details"), "0");
}

}  // namespace

namespace {

class TelvarInFlightTest : public Testing::TelvarFixture {
protected:
    // Frames without waiting for transfers: the collector holds the batch.
    // What the collector sees arrives on its own thread in real time, so a
    // wait for it gives each frame a moment (a loaded machine can take a
    // while) before the next one is stepped.
    bool StepWhileHeld(const std::function<bool()>& done, int maxFrames = 80,
                       std::chrono::milliseconds realTimePerFrame = std::chrono::milliseconds(0)) {
        // The condition is checked before each step. With no time per frame the inner wait ends at
        // once and leaves a single check; with 100 milliseconds and 80 frames the collector gets
        // up to 8 seconds of real time.
        for (int i = 0; i < maxFrames; ++i) {
            const auto limit = std::chrono::steady_clock::now() + realTimePerFrame;
            while (!done() && std::chrono::steady_clock::now() < limit)
                std::this_thread::yield();
            if (done())
                return true;
            // A frame is stepped after the file worker is idle, so the logger can pick up a
            // finished save in that frame and the frame count does not depend on disk speed. The
            // 10 seconds keep a stuck worker from hanging the test.
            const auto fileLimit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (TelvarLogger::isFileWorkRunning() && std::chrono::steady_clock::now() < fileLimit)
                std::this_thread::yield();
            driver.Step();
        }
        // The last step has not been checked inside the loop, so its effect would be missed
        // without this call.
        return done();
    }
    // The file must exist, since the result of ReadAll is used directly. Callers also wait for the
    // running save first, so that they read its result and not the state before it.
    std::vector<int> NumbersInFile() {
        std::vector<int> numbers;
        for (const auto& event :
             Moorfield::Services::Telvar::EventCacheFile::Read(*Engine::Files::ReadAll(cachePath())))
            numbers.push_back(std::stoi(event.at("details").get<std::string>()));
        return numbers;
    }
};

}  // namespace

// A game killed while its batch is in flight must find that batch in the file
// on the next start: the file keeps it until the reply, then lets it go.
TEST_F(TelvarInFlightTest, ABatchInFlightStaysInTheFileUntilItsReply) {
    Start();
    SettleFiles();
    // Replies are held before anything is logged, so the batch cannot be answered before the test
    // looks at the file.
    collector.HoldReplies(true);
    Log(3);
    ASSERT_TRUE(
        StepWhileHeld([&] { return collector.heldReplies() == 1; }, 80, std::chrono::milliseconds(100)));
    ASSERT_EQ(logger().pendingEvents().size(), 3u);
    // The save after the batch was taken has finished.
    const uint64_t queued = logger().savesQueued();
    ASSERT_TRUE(StepWhileHeld([&] { return logger().savesQueued() > queued || !logger().isSaving(); }));
    ASSERT_TRUE(StepWhileHeld([&] { return !logger().isSaving() && !TelvarLogger::isFileWorkRunning(); }));
    EXPECT_EQ(NumbersInFile(), Range(0, 3)) << "a kill now would lose the batch";

    // Numbers 3 and 4 stay in the cache while the request is out. The save has to write the
    // pending batch and the cache together, giving 0 to 4.
    Log(2, 3);
    ASSERT_TRUE(StepWhileHeld([&] { return !logger().isSaving() && !TelvarLogger::isFileWorkRunning(); }));
    EXPECT_EQ(NumbersInFile(), Range(0, 5)) << "the batch in flight first, then the cache";

    collector.HoldReplies(false);
    // Two requests are needed here: the held one with three events, then one with the two logged
    // meanwhile.
    ASSERT_TRUE(
        StepUntil([&] { return collector.DeliveredEvents().size() == 5 && logger().isRequestDone(); }));
    SettleFiles();
    EXPECT_TRUE(NumbersInFile().empty()) << "delivered events leave the file";
}

}  // namespace telvar_logger_test
