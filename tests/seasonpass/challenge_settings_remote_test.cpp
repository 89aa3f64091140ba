// The generic remote path of a challenge type's settings: the request through
// its receiver, the local copy on failure, at most three retries 15 s apart,
// and no retry at all once the backend reports the feature killed.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "seasonpass/SeasonPassChallengeSettingsDataManager.h"
#include "tests/seasonpass/SeasonPassTesting.h"

namespace challenge_settings_remote_test {

namespace {

using namespace Moorfield::SeasonPass::Scripts::Challenges;
using Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::SeasonPassChallengeSettings;
using Moorfield::SeasonPass::Scripts::Challenges::SeasonPass::SeasonPassParser;
using Type = BackendError::BackendErrorTypeKey;

// Answers every request at once: the scripted error, or the document once failures run out.
class ScriptedRequester final : public IBackendRequester {
public:
    // Every call is counted, failed or not, which is how the tests tell retries from silence. The
    // reply arrives before this returns, so error and failures must be set before the manager
    // asks.
    void DoRequest(ReplyAction onReply, ErrorAction onError) override {
        ++calls;
        if (failures > 0) {
            --failures;
            onError(BackendError(error, "scripted"));
        } else {
            onReply(Engine::ParseJson(SeasonPassTesting::Document()));
        }
    }
    // Returns an empty document and leaves calls alone, so a request made this way would not show
    // in the counts.
    Engine::Async<Engine::Json> DoRequestTask(Engine::CancellationToken) override {
        co_return Engine::Json();
    }

    int calls = 0;
    // High enough that each request in these tests fails unless a test lowers it.
    int failures = 1000;
    Type error = Type::WWW;
};

// Joins the shared settings manager to the scripted requester: the receiver parses each reply, and
// its completion goes to OnRequestRemoteDataCompleted, where failure and retry are handled.
class GenericManager final : public ChallengeSettingsDataManager<SeasonPassChallengeSettings> {
public:
    GenericManager(std::function<void()> killed, std::shared_ptr<ScriptedRequester> requester)
        : ChallengeSettingsDataManager(std::move(killed)) {
        remoteJsonDataReceiver = std::make_shared<RemoteJsonDataReceiver<SeasonPassChallengeSettings>>(
            std::make_shared<SeasonPassParser>(), std::move(requester));
        _completed = remoteJsonDataReceiver->SubscribeToAction(
            [this](bool success, std::shared_ptr<SeasonPassChallengeSettings> data,
                   const BackendError& error) {
                OnRequestRemoteDataCompleted(success, std::move(data), error);
            });
    }
    // Stops the running tasks, a waiting retry among them, before dropping the callback.
    void Reset() override {
        StopTasks();
        onFeatureKilled = nullptr;
    }

private:
    // Kept as a member because the callback captures this.
    Engine::Subscription _completed;
};

// The order of the members matters: the manager is declared last, so the requester, driver and log
// capture exist before it and outlive it.
struct Remote {
    std::shared_ptr<ScriptedRequester> requester = std::make_shared<ScriptedRequester>();
    int killed = 0;
    Engine::Testing::FrameDriver driver;
    Engine::Testing::LogCapture logs;
    GenericManager manager{[this] { ++killed; }, requester};
};

}  // namespace

TEST(ChallengeSettingsRemote, FourFailedRequestsLeaveTheLocalCopyAndMakeNoFifth) {
    Remote remote;
    remote.manager.LoadData();
    EXPECT_EQ(remote.requester->calls, 1);
    EXPECT_TRUE(remote.manager.IsLocalDataUsed());
    // Stops 1 s short of the delay; the next 2 s cross it.
    remote.driver.Advance(14);
    EXPECT_EQ(remote.requester->calls, 1);
    remote.driver.Advance(2);
    EXPECT_EQ(remote.requester->calls, 2) << "a retry 15 s later";
    // Room for some twenty delays of 15 s, so the count ends at 4 because the retries are used up,
    // not for lack of time.
    remote.driver.Advance(300);
    EXPECT_EQ(remote.requester->calls, 4) << "the first request and three retries";
    EXPECT_TRUE(remote.manager.IsLocalDataUsed());
    EXPECT_TRUE(remote.logs.Contains(Engine::LogType::Error, "Failed to get remote data"));
    EXPECT_EQ(remote.killed, 0);
}

TEST(ChallengeSettingsRemote, AFeatureKilledReplyStopsWithoutARetry) {
    Remote remote;
    remote.requester->error = Type::FEATURE_KILLED;
    remote.manager.LoadData();
    // Eight retry delays pass without a second request.
    remote.driver.Advance(120);
    EXPECT_EQ(remote.requester->calls, 1);
    EXPECT_EQ(remote.killed, 1);
}

TEST(ChallengeSettingsRemote, ARetryThatSucceedsMakesTheBackendsSettingsCurrent) {
    Remote remote;
    // The first request fails and the retry succeeds. Once it has, the local copy is no longer in
    // use and no further request follows.
    remote.requester->failures = 1;
    remote.manager.LoadData();
    remote.driver.Advance(16);
    EXPECT_EQ(remote.requester->calls, 2);
    ASSERT_NE(remote.manager.GetSettings(), nullptr);
    EXPECT_EQ(remote.manager.GetSettings()->ChallengeID(), "sp");
    EXPECT_FALSE(remote.manager.IsLocalDataUsed());
    remote.driver.Advance(120);
    EXPECT_EQ(remote.requester->calls, 2);
}

TEST(ChallengeSettingsRemote, AnAskedForRequestAllowsOneMoreRetry) {
    Remote remote;
    remote.manager.LoadData();
    remote.driver.Advance(300);
    ASSERT_EQ(remote.requester->calls, 4);
    // With its retries spent, the manager asks again within two frames instead of waiting 15 s.
    // This grants one retry, not a new set of three, so the total ends at 6.
    remote.manager.ResetRetryCounterAndRequestRemoteDataAgain();
    remote.driver.Step(2);
    EXPECT_EQ(remote.requester->calls, 5) << "at once";
    remote.driver.Advance(300);
    EXPECT_EQ(remote.requester->calls, 6) << "then one more retry";
}

TEST(ChallengeSettingsRemote, AResetManagerMakesNoMoreRequests) {
    Remote remote;
    remote.manager.LoadData();
    // The failed first request has a retry waiting at this point, and Reset has to cancel it.
    remote.manager.Reset();
    remote.driver.Advance(120);
    EXPECT_EQ(remote.requester->calls, 1);
}

}  // namespace challenge_settings_remote_test
