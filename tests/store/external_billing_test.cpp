// The app store's programme for offers outside the store: the bounded
// reconnections and their remote limits, the availability, and the store's
// notice before a web-shop link with the token it hands back.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Json.h"
#include "store/ExternalBillingClientManager.h"

namespace external_billing_test {

namespace {

using Features::Store::ExternalBillingClientManager;

// A client whose answers the test gives: every call waits in a list.
class ScriptedClient final : public Sdk::Store::ExternalOffersClient {
public:
    // Kept outside the client, because the manager owns the client and the test has no other way
    // to reach the callbacks. It is held by reference and must outlive the client.
    struct Journal {
        int connections = 0;
        // Only the callbacks of the latest connection are kept; a reconnection overwrites them.
        std::function<void()> connected;
        std::function<void(int)> disconnected;
        // The answers are lists, so a test can tell a second question from the first and reply to
        // either by its index.
        std::vector<std::function<void(int)>> availability, notices;
        std::vector<std::function<void(int, std::string)>> details;
        bool ready = false;
    };
    explicit ScriptedClient(Journal& journal) : _journal(journal) {}
    void StartConnection(std::function<void()> onConnected,
                         std::function<void(int)> onDisconnected) override {
        ++_journal.connections;
        _journal.connected = std::move(onConnected);
        _journal.disconnected = std::move(onDisconnected);
    }
    bool IsReady() const override { return _journal.ready; }
    void IsExternalOfferAvailable(std::function<void(int)> answer) override {
        _journal.availability.push_back(std::move(answer));
    }
    void ShowExternalLinkNotice(const std::string&, Sdk::Store::ExternalLinkType,
                                Sdk::Store::ExternalLaunchMode, std::function<void(int)> answer) override {
        _journal.notices.push_back(std::move(answer));
    }
    void CreateReportingDetails(std::function<void(int, std::string)> answer) override {
        _journal.details.push_back(std::move(answer));
    }

private:
    Journal& _journal;
};

class ExternalBillingTest : public ::testing::Test {
protected:
    // Builds a manager on the scripted parts and initializes it, which already opens the first
    // connection. What the test puts in setting and throwOnSetting must therefore be in place
    // before this call if it is to count from the start.
    std::unique_ptr<ExternalBillingClientManager> Make() {
        ExternalBillingClientManager::Dependencies deps;
        deps.makeClient = [this] { return std::make_unique<ScriptedClient>(journal); };
        deps.remoteSetting = [this](const std::string& key) -> std::optional<Engine::Json> {
            EXPECT_EQ(key, "ExternalPurchaseSetting");
            if (throwOnSetting)
                throw std::runtime_error("not ready");
            return setting;
        };
        deps.remoteUpdated = &updates;
        // No time passes in these tests: the delay is noted and the call waits until RunWaiting.
        deps.after = [this](int32_t ms, std::function<void()> call) {
            delays.push_back(ms);
            waiting.push_back(std::move(call));
        };
        auto made = std::make_unique<ExternalBillingClientManager>(std::move(deps));
        made->InitializeExternalBillingClient();
        return made;
    }
    // Runs the reconnections that waited.
    void RunWaiting() {
        // The list is moved out before its calls run, so a call that asks for another delay adds
        // to a fresh list and not to the one being walked. Such a call waits for the next
        // RunWaiting.
        auto calls = std::move(waiting);
        waiting.clear();
        for (auto& call : calls)
            call();
    }

    ScriptedClient::Journal journal;
    std::optional<Engine::Json> setting;
    bool throwOnSetting = false;
    Engine::Event<const std::vector<std::string>&> updates;
    std::vector<int32_t> delays;
    std::vector<std::function<void()>> waiting;
};

// Three outcomes are easy to confuse. No setting, or one whose value is not a number, keeps 2
// attempts and 2000 ms; a setting that is present but lacks the keys gives 3 attempts and 2000 ms;
// negative numbers lose their sign, so -3 and -500 become 3 and 500.
TEST_F(ExternalBillingTest, TheRemoteLimitsCountByTheirAbsoluteValueAndAMissingOneKeepsTheDefaults) {
    struct Case {
        const char* label;
        std::optional<Engine::Json> setting;
        bool throws;
        int32_t attempts, delay;
    } cases[] = {
        {"no setting", std::nullopt, false, 2, 2000},
        {"the service is not ready", std::nullopt, true, 2, 2000},
        {"negative values",
         Engine::Json{{"ExternalContentLinkReconnectionAttempts", -3},
                      {"ExternalContentLinkMillisecondsRetryDelay", -500}},
         false, 3, 500},
        {"a setting without the keys: its own defaults", Engine::Json::object(), false, 3, 2000},
        {"not a number", Engine::Json{{"ExternalContentLinkReconnectionAttempts", "many"}}, false, 2, 2000},
    };
    for (const Case& c : cases) {
        setting = c.setting;
        throwOnSetting = c.throws;
        const auto manager = Make();
        EXPECT_EQ(manager->attemptsNumber(), c.attempts) << c.label;
        EXPECT_EQ(manager->millisecondsDelayBetweenRetries(), c.delay) << c.label;
    }
}

TEST_F(ExternalBillingTest, AnUpdateOfItsOwnKeyChangesTheLimitsAndOtherKeysDoNot) {
    const auto manager = Make();
    // Changing the stored setting does nothing by itself. The manager reads it again when an
    // update lists its key, whether alone or among others.
    setting = Engine::Json{{"ExternalContentLinkReconnectionAttempts", 5},
                           {"ExternalContentLinkMillisecondsRetryDelay", 100}};
    updates.Invoke({"SomethingElse"});
    EXPECT_EQ(manager->attemptsNumber(), 2);
    updates.Invoke({"SomethingElse", "ExternalPurchaseSetting"});
    EXPECT_EQ(manager->attemptsNumber(), 5);
    EXPECT_EQ(manager->millisecondsDelayBetweenRetries(), 100);
    manager->Dispose();
    // A value of 9 would show if the manager still listened after Dispose, so the 5 from the
    // earlier update has to remain.
    setting = Engine::Json{{"ExternalContentLinkReconnectionAttempts", 9}};
    updates.Invoke({"ExternalPurchaseSetting"});
    EXPECT_EQ(manager->attemptsNumber(), 5) << "a disposed manager follows no updates";
}

TEST_F(ExternalBillingTest, AClientThatNeverConnectsIsRetriedTheAttemptsPlusOneTimesEachAfterTheDelay) {
    const auto manager = Make();
    ASSERT_EQ(journal.connections, 1);
    // Five drops are more than the limit allows. The first three each queue a reconnection and the
    // last two queue none, which gives four connections with the first one and three noted delays.
    for (int drop = 0; drop < 5; ++drop) {
        journal.disconnected(Sdk::Store::SERVICE_DISCONNECTED);
        RunWaiting();
    }
    EXPECT_EQ(journal.connections, 1 + 3) << "two attempts: reconnected at retry counts 0, 1 and 2";
    EXPECT_EQ(delays, (std::vector<int32_t>{2000, 2000, 2000}));

    // A connection resets the count: a later drop gets every retry again.
    journal.connected();
    EXPECT_EQ(manager->retryCount(), 0);
    for (int drop = 0; drop < 5; ++drop) {
        journal.disconnected(Sdk::Store::SERVICE_DISCONNECTED);
        RunWaiting();
    }
    // One first connection, three retries before the successful connection and three after it:
    // seven.
    EXPECT_EQ(journal.connections, 1 + 3 + 3);
}

TEST_F(ExternalBillingTest, TheNoticeShowsOnlyWhileTheClientIsReadyAndTheProgrammeAvailable) {
    const auto manager = Make();
    EXPECT_FALSE(manager->ShouldDisplayExternalBillingPopup());
    journal.connected();
    ASSERT_EQ(journal.availability.size(), 1u);
    // Connecting makes the manager ask for the availability, and this is the reply. Readiness is
    // asked of the client separately, so the popup stays off until journal.ready is set as well.
    journal.availability[0](Sdk::Store::OK);
    EXPECT_TRUE(manager->IsBillingProgramAvailable);
    EXPECT_FALSE(manager->ShouldDisplayExternalBillingPopup()) << "available, but the client is not ready";
    journal.ready = true;
    EXPECT_TRUE(manager->ShouldDisplayExternalBillingPopup());

    // A second connection asks again, which is why the reply goes to index 1. The client is still
    // ready, so only the new availability turns the popup off.
    journal.connected();
    journal.availability[1](Sdk::Store::BILLING_UNAVAILABLE);
    EXPECT_FALSE(manager->ShouldDisplayExternalBillingPopup());
}

TEST_F(ExternalBillingTest, OnlyAnAcceptedNoticeAnswersWithTheTokenWhateverTheDetailsSay) {
    const auto manager = Make();
    struct Case {
        const char* label;
        int noticeCode;
        bool accepted;
    } cases[] = {
        {"accepted", Sdk::Store::OK, true},
        {"the player cancels", Sdk::Store::USER_CANCELED, false},
        {"an error", Sdk::Store::ERROR, false},
    };
    for (const Case& c : cases) {
        // Cleared for each case so that index 0 is the question this case asked.
        journal.notices.clear();
        journal.details.clear();
        // Empty until the callback runs, which separates an answer still awaited from a refusal.
        std::optional<std::pair<bool, std::string>> answer;
        manager->DisplayExternalLinkingPopUpAndGetResponse(
            "https://shop.example/s", "https://shop.example/full",
            [&](bool accepted, std::string token) { answer = std::make_pair(accepted, token); });
        ASSERT_EQ(journal.notices.size(), 1u) << c.label;
        journal.notices[0](c.noticeCode);
        if (c.accepted) {
            ASSERT_EQ(journal.details.size(), 1u) << c.label;
            EXPECT_FALSE(answer.has_value()) << "the answer waits for the token";
            // The details arrive with an error code and the token is still passed on, because the
            // player's consent alone decides whether the answer is accepted.
            journal.details[0](Sdk::Store::ERROR, "tok-123");
        }
        ASSERT_TRUE(answer.has_value()) << c.label;
        EXPECT_EQ(answer->first, c.accepted) << c.label;
        EXPECT_EQ(answer->second, c.accepted ? "tok-123" : "") << c.label;
    }
}

TEST_F(ExternalBillingTest, AnAnswerAfterTheManagerWentReachesNothing) {
    auto manager = Make();
    // The callbacks are copied and called once the manager is destroyed, as a late reply from the
    // store would be. They must not touch the manager, and the drop must not queue a reconnection.
    auto connected = journal.connected;
    auto disconnected = journal.disconnected;
    manager.reset();
    connected();
    disconnected(Sdk::Store::SERVICE_DISCONNECTED);
    EXPECT_TRUE(waiting.empty());
}

}  // namespace

}  // namespace external_billing_test
