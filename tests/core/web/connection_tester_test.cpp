/*
 * Drives ConnectionTester, whose state is static and so shared by the tests, against three local
 * sites on a clock that moves an eighth of a second per frame. A test sets the device's
 * reachability and the sites' replies, starts a probe, polling or the watch, and steps frames
 * until the outcome shows. Outcomes come back three ways: the status event fills updates, forced
 * probes call their own callback, and getters expose the current state. Replies are made on the
 * server's threads, so the fixture shares its settings with them through atomics and gates.
 */
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <string>
#include <vector>

#include "core/tasks/TaskManager.h"
#include "core/web/ConnectionTester.h"
#include "engine/Cancellation.h"
#include "engine/Device.h"
#include "engine/Host.h"
#include "engine/Prefs.h"
#include "engine/testing/FrameDriver.h"
#include "support/LoopbackServer.h"
#include "support/WebTestDriving.h"

namespace connection_tester_test {

using namespace Moorfield::Core;
using Engine::NetworkReachability;
using Engine::Testing::FrameDriver;
using Engine::Testing::FrameDriverOptions;
using Testing::LoopbackServer;

namespace {

// Three probe sites on one loopback server; each answers with its own status, or
// holds its replies at a gate.
class ConnectionTesterTest : public ::testing::Test {
protected:
    // The reset comes first because static state would carry over from the test before. The
    // subscription made at the end survives later calls to ResetState: tests that reset again
    // midway still receive updates.
    void SetUp() override {
        ConnectionTester::ResetState();
        for (int i = 0; i < 3; ++i) {
            status[i] = 200;
            gates[i] = server.NewGate();
            server.server().Get("/site" + std::to_string(i),
                                [this, i](const httplib::Request&, httplib::Response& res) {
                                    // Counted before the wait, so a test can see that a held
                                    // request has arrived. The status is read after the wait, so a
                                    // change made before the gate opens still applies.
                                    ++hits[i];
                                    if (held[i])
                                        gates[i]->Wait();
                                    res.status = status[i];
                                });
        }
        ConnectionTester::SetEndpoints({server.Url("/site0"), server.Url("/site1"), server.Url("/site2")});
        subscription =
            ConnectionTester::OnConnectionStatusUpdate.Subscribe([this](bool c) { updates.push_back(c); });
    }
    // The subscription goes first because its callback writes to this fixture's updates; the
    // cancel and the reset then stop work that would run on into the next test.
    void TearDown() override {
        subscription.Reset();
        watch.Cancel();
        ConnectionTester::ResetState();
    }
    // Reachability is set before the watch starts because the watch takes its first reading at
    // once and the next one five seconds later.
    void StartWatch(NetworkReachability reachability) {
        Engine::Device::facts().internetReachability = reachability;
        ConnectionTester::CheckForReachabilityChange(watch.Token());
    }
    bool StepUntil(const std::function<bool()>& done) {
        return Testing::StepUntil(driver, server, done, 4000);
    }
    void StepSettled(int frames) { Testing::StepSettled(driver, server, frames); }
    // The temporary server gives up its port when it is destroyed on return. The address is well
    // formed but has nothing listening, so a probe fails to connect instead of getting a status.
    std::string ClosedPortUrl() {
        LoopbackServer gone;
        return gone.Url("/");
    }

    LoopbackServer server;
    FrameDriver driver{Testing::EighthSecondFrames()};
    std::array<std::atomic<int>, 3> status{};
    std::array<std::atomic<int>, 3> hits{};
    std::array<std::atomic<bool>, 3> held{};
    std::array<std::shared_ptr<LoopbackServer::Gate>, 3> gates;
    std::vector<bool> updates;
    Engine::Subscription subscription;
    Engine::CancellationTokenSource watch;
};

TEST_F(ConnectionTesterTest, StoredSiteIndexIsClamped) {
    // With three sites the valid indexes are 0 to 2: a stored 7 becomes 2, a stored -3 becomes 0,
    // and 1 is kept.
    for (const auto& [stored, expected] : {std::pair{7, 2}, std::pair{-3, 0}, std::pair{1, 1}}) {
        ConnectionTester::ResetState();
        Engine::Prefs::SetInt(ConnectionTester::ENDPOINT_INDEX_PREF, stored);
        EXPECT_EQ(ConnectionTester::endpointIndex(), expected) << "stored " << stored;
    }
}

TEST_F(ConnectionTesterTest, TheGameShipsThreeHttpsSites) {
    for (const auto& url : ConnectionTester::DefaultEndpoints())
        EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
}

TEST_F(ConnectionTesterTest, ProbeResultCombinesReachabilityAndStatus) {
    struct Case {
        NetworkReachability reachability;
        int status;
        bool connected;
    };
    // The third row separates the two inputs: the site answers 200, yet the device reports no
    // network, so the result is not connected. The last two rows have a network but a failing
    // status.
    const std::vector<Case> cases = {
        {NetworkReachability::ReachableViaLocalAreaNetwork, 200, true},
        {NetworkReachability::ReachableViaCarrierDataNetwork, 204, true},
        {NetworkReachability::NotReachable, 200, false},
        {NetworkReachability::ReachableViaLocalAreaNetwork, 404, false},
        {NetworkReachability::ReachableViaLocalAreaNetwork, 500, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        ConnectionTester::ResetState();
        // A failed case stores index 1; without this the next case would start at site 1 while its
        // status is set on site 0.
        Engine::Prefs::DeleteKey(ConnectionTester::ENDPOINT_INDEX_PREF);
        ConnectionTester::SetEndpoints({server.Url("/site0"), server.Url("/site1"), server.Url("/site2")});
        watch.Cancel();
        StepSettled(2);
        Engine::CancellationTokenSource fresh;
        Engine::Device::facts().internetReachability = c.reachability;
        ConnectionTester::CheckForReachabilityChange(fresh.Token());
        status[0] = c.status;
        hits[0] = 0;

        std::vector<bool> answers;
        ConnectionTester::ForceConnectionTest([&](bool connected) { answers.push_back(connected); });
        ASSERT_TRUE(StepUntil([&] { return !answers.empty(); }));
        EXPECT_EQ(answers, std::vector<bool>{c.connected});
        EXPECT_EQ(ConnectionTester::isConnected(), c.connected);
        // The status alone moves the index: a 404 leads to site 1, while a 200 without a network
        // is not connected but stays on site 0.
        const bool probeFailed = c.status < 200 || c.status > 299;
        EXPECT_EQ(ConnectionTester::endpointIndex(), probeFailed ? 1 : 0);
        EXPECT_EQ(Engine::Prefs::GetInt(ConnectionTester::ENDPOINT_INDEX_PREF, 0), probeFailed ? 1 : 0);
        // A failing site gets three attempts within one probe, so a 404 gives three hits but one
        // answer and one step of the index.
        EXPECT_EQ(hits[0], c.status >= 400 ? 3 : 1) << "failing statuses are retried";
        fresh.Cancel();
        StepSettled(2);
    }
}

TEST_F(ConnectionTesterTest, StartUpWithoutNetworkTriesEverySiteOnceFromTheStoredOne) {
    // The walk goes from the stored site to the last and does not return to earlier ones. Stored 1
    // probes sites 1 and 2, giving two false updates, and the index then wraps to 0.
    for (const auto& [stored, probes] : {std::pair{0, 3}, std::pair{1, 2}, std::pair{2, 1}}) {
        SCOPED_TRACE(stored);
        ConnectionTester::ResetState();
        const std::string dead = ClosedPortUrl();
        ConnectionTester::SetEndpoints({dead, dead, dead});
        Engine::Prefs::SetInt(ConnectionTester::ENDPOINT_INDEX_PREF, stored);
        updates.clear();
        Engine::CancellationTokenSource boot;
        ConnectionTester::ConnectionTestOnBoot(boot.Token());
        EXPECT_TRUE(ConnectionTester::isCheckingOnBoot());
        ASSERT_TRUE(StepUntil([] { return !ConnectionTester::isCheckingOnBoot(); }));
        EXPECT_EQ(updates, std::vector<bool>(static_cast<size_t>(probes), false));
        EXPECT_EQ(ConnectionTester::endpointIndex(), 0);
        // The fallback of -1 tells a stored 0 from a missing key.
        EXPECT_EQ(Engine::Prefs::GetInt(ConnectionTester::ENDPOINT_INDEX_PREF, -1), 0);
        EXPECT_FALSE(ConnectionTester::isConnected());
    }
}

TEST_F(ConnectionTesterTest, SitesThatAreNoneAnswerNotConnectedAtOnceWithoutARequest) {
    // A device without a network (the simulator's) has no sites: its start-up
    // test and its forced probes end in the frame they start, and no frame of a
    // virtual clock is held back for them.
    StartWatch(NetworkReachability::ReachableViaLocalAreaNetwork);
    ConnectionTester::SetEndpoints({"", "", ""});
    updates.clear();
    Engine::CancellationTokenSource boot;
    ConnectionTester::ConnectionTestOnBoot(boot.Token());
    EXPECT_FALSE(Engine::BackgroundWork::pending());
    ASSERT_TRUE(StepUntil([] { return !ConnectionTester::isCheckingOnBoot(); }));
    // Each site still raises its own false update. The watch reports a local network, so missing
    // reachability is not what makes them false.
    EXPECT_EQ(updates, std::vector<bool>(3, false));
    std::vector<bool> forced;
    ConnectionTester::ForceConnectionTest([&](bool connected) { forced.push_back(connected); });
    EXPECT_FALSE(Engine::BackgroundWork::pending());
    ASSERT_TRUE(StepUntil([&] { return !forced.empty(); }));
    EXPECT_EQ(forced, std::vector<bool>{false});
    EXPECT_FALSE(ConnectionTester::isConnected());
    EXPECT_EQ(hits[0] + hits[1] + hits[2], 0);
}

TEST_F(ConnectionTesterTest, StartUpStopsAtTheFirstSiteThatAnswers) {
    StartWatch(NetworkReachability::ReachableViaLocalAreaNetwork);
    // Site 0 fails and raises false, site 1 keeps its 200 and raises true, and the walk ends there
    // with the index on site 1.
    status[0] = 503;
    Engine::CancellationTokenSource boot;
    ConnectionTester::ConnectionTestOnBoot(boot.Token());
    ASSERT_TRUE(StepUntil([] { return !ConnectionTester::isCheckingOnBoot(); }));
    EXPECT_EQ(updates, (std::vector<bool>{false, true}));
    EXPECT_TRUE(ConnectionTester::isConnected());
    EXPECT_EQ(ConnectionTester::endpointIndex(), 1);
    EXPECT_EQ(hits[2], 0);
}

TEST_F(ConnectionTesterTest, StartUpTestRunsOnceAndNotAtAllWhenAlreadyConnected) {
    StartWatch(NetworkReachability::ReachableViaLocalAreaNetwork);
    status[0] = 500;
    Engine::CancellationTokenSource boot;
    ConnectionTester::ConnectionTestOnBoot(boot.Token());
    // Comes while the first test still runs and must add nothing; a second walk would put further
    // values into updates.
    ConnectionTester::ConnectionTestOnBoot(boot.Token());
    ASSERT_TRUE(StepUntil([] { return !ConnectionTester::isCheckingOnBoot(); }));
    EXPECT_EQ(updates, (std::vector<bool>{false, true})) << "one start-up test, not two";

    ConnectionTester::ConnectionTestOnBoot(boot.Token());
    StepSettled(10);
    EXPECT_FALSE(ConnectionTester::isCheckingOnBoot());
    EXPECT_EQ(updates.size(), 2u) << "already connected: no probe";
}

TEST_F(ConnectionTesterTest, ASlowMobileConnectionCountsAsOnline) {
    StartWatch(NetworkReachability::ReachableViaCarrierDataNetwork);
    // The held reply makes the probe run out of time. The device is on a carrier network, so the
    // tester calls itself connected all the same and does not go on to site 1, while the event
    // reports the probe's own false.
    held[0] = true;
    Engine::CancellationTokenSource boot;
    ConnectionTester::ConnectionTestOnBoot(boot.Token());
    ASSERT_TRUE(StepUntil([] { return !ConnectionTester::isCheckingOnBoot(); }));
    EXPECT_TRUE(ConnectionTester::isConnected());
    EXPECT_EQ(updates, std::vector<bool>{false}) << "the probe itself failed";
    EXPECT_EQ(hits[1], 0);
}

TEST_F(ConnectionTesterTest, CancellingTheStartUpTestEndsIt) {
    StartWatch(NetworkReachability::ReachableViaLocalAreaNetwork);
    held[0] = true;
    Engine::CancellationTokenSource boot;
    ConnectionTester::ConnectionTestOnBoot(boot.Token());
    // Half a second in, the probe still waits at the gate, far from its time limit, so the cancel
    // is what ends the test.
    StepSettled(4);
    boot.Cancel();
    StepSettled(2);
    EXPECT_FALSE(ConnectionTester::isCheckingOnBoot());
}

TEST_F(ConnectionTesterTest, ForcedProbeCallersQueuedTogetherHearOneProbe) {
    StartWatch(NetworkReachability::ReachableViaLocalAreaNetwork);
    held[0] = true;
    std::vector<std::pair<int, bool>> answers;
    ConnectionTester::ForceConnectionTest([&](bool c) { answers.emplace_back(1, c); });
    ConnectionTester::ForceConnectionTest([&](bool c) { answers.emplace_back(2, c); });
    // Both callers join before the reply is let through. One hit and the order 1, 2 show a single
    // probe answering its queue in turn.
    StepSettled(4);
    gates[0]->Open();
    ASSERT_TRUE(StepUntil([&] { return answers.size() == 2; }));
    StepSettled(4);
    EXPECT_EQ(answers, (std::vector<std::pair<int, bool>>{{1, true}, {2, true}}));
    EXPECT_EQ(hits[0], 1);
    EXPECT_TRUE(updates.empty()) << "forced probes do not raise the status event";

    // held[0] is still true, but a gate stays open once opened, so this probe gets its reply
    // without help.
    ConnectionTester::ForceConnectionTest([&](bool c) { answers.emplace_back(3, c); });
    ASSERT_TRUE(StepUntil([&] { return answers.size() == 3; }));
    EXPECT_EQ(hits[0], 2) << "a later call starts a new probe";
}

TEST_F(ConnectionTesterTest, AProbeAwaitingItsAnswerHoldsAVirtualClockToRealTime) {
    // The answer comes from the transfer's thread in real time; a boot on the
    // virtual clock that waits for it must not run its game-time limits out
    // meanwhile (the host slows its clock while background work is pending).
    StartWatch(NetworkReachability::ReachableViaLocalAreaNetwork);
    held[0] = true;
    EXPECT_FALSE(Engine::BackgroundWork::pending());
    bool answered = false;
    ConnectionTester::ForceConnectionTest([&](bool) { answered = true; });
    ASSERT_TRUE(StepUntil([&] { return hits[0] > 0; }));
    EXPECT_TRUE(Engine::BackgroundWork::pending());
    gates[0]->Open();
    ASSERT_TRUE(StepUntil([&] { return answered; }));
    EXPECT_FALSE(Engine::BackgroundWork::pending());
}

TEST_F(ConnectionTesterTest, CallersOfAForcedProbeStoppedByAResetHearTheNextOne) {
    StartWatch(NetworkReachability::ReachableViaLocalAreaNetwork);
    held[0] = true;
    std::vector<int> answered;
    ConnectionTester::ForceConnectionTest([&](bool) { answered.push_back(1); });
    StepSettled(2);
    // Stops the running probe before it can answer. Its caller stays queued and is answered by the
    // next probe, ahead of the new caller.
    TaskManager::Reset();
    // Cleared so that the next probe is not held; opening the gate then frees the request left
    // over from the stopped one.
    held[0] = false;
    gates[0]->Open();
    ConnectionTester::ForceConnectionTest([&](bool) { answered.push_back(2); });
    ASSERT_TRUE(StepUntil([&] { return answered.size() == 2; }));
    EXPECT_EQ(answered, (std::vector<int>{1, 2}));
}

TEST_F(ConnectionTesterTest, PollingProbesEveryTenSecondsOnce) {
    StartWatch(NetworkReachability::ReachableViaLocalAreaNetwork);
    ConnectionTester::StopConnectionPolling();  // nothing to stop
    ConnectionTester::StartConnectionPolling();
    // A second start while polling changes nothing: two pollers would give six updates in 25
    // seconds, not three.
    ConnectionTester::StartConnectionPolling();
    EXPECT_TRUE(ConnectionTester::isPolling());
    StepSettled(8 * 25);  // 25 s: probes at 0, 10 and 20 s
    EXPECT_EQ(updates, (std::vector<bool>{true, true, true}));

    ConnectionTester::StopConnectionPolling();
    EXPECT_FALSE(ConnectionTester::isPolling());
    StepSettled(8 * 20);
    EXPECT_EQ(updates.size(), 3u);
}

TEST_F(ConnectionTesterTest, ASlowProbeIsFollowedAtOnceByTheNext) {
    StartWatch(NetworkReachability::ReachableViaLocalAreaNetwork);
    // Shorter than the nine seconds the held probe takes, so the next poll is already overdue when
    // that probe fails.
    ConnectionTester::pollSeconds = 2;
    held[0] = true;  // three attempts of 3 s: the probe takes longer than the period
    ConnectionTester::StartConnectionPolling();
    ASSERT_TRUE(StepUntil([&] { return updates.size() == 1; }));
    EXPECT_EQ(hits[1], 0);
    gates[0]->Open();  // the probe is over; its held replies no longer count
    // Three frames are 0.375 seconds, well under the two-second period, so a hit on site 1 cannot
    // follow a fresh wait.
    StepSettled(3);
    EXPECT_EQ(hits[1], 1) << "the next probe, on the next site, starts without waiting";
    ConnectionTester::StopConnectionPolling();
}

TEST_F(ConnectionTesterTest, TheWatchReReadsReachabilityEveryFiveSecondsUntilCancelled) {
    StartWatch(NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_TRUE(ConnectionTester::isCheckingReachability());
    EXPECT_EQ(ConnectionTester::lastReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    Engine::CancellationTokenSource second;
    ConnectionTester::CheckForReachabilityChange(second.Token());  // one watch at a time

    // The change is seen at the next reading: after four seconds the old value stands, and after
    // six the reading at five has replaced it.
    Engine::Device::facts().internetReachability = NetworkReachability::NotReachable;
    StepSettled(8 * 4);
    EXPECT_EQ(ConnectionTester::lastReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
    StepSettled(8 * 2);
    EXPECT_EQ(ConnectionTester::lastReachability(), NetworkReachability::NotReachable);

    watch.Cancel();
    StepSettled(2);
    // The source named second is not cancelled, so this also shows that the second watch did not
    // start.
    EXPECT_FALSE(ConnectionTester::isCheckingReachability());
    Engine::Device::facts().internetReachability = NetworkReachability::ReachableViaCarrierDataNetwork;
    StepSettled(8 * 6);
    EXPECT_EQ(ConnectionTester::lastReachability(), NetworkReachability::NotReachable)
        << "kept its last value";
}

}  // namespace

}  // namespace connection_tester_test
