// The analytics client: its logger list, the player stamp on every event, the
// session clock, and the configuration of each build.
#include <gtest/gtest.h>

#include <stdexcept>

#include "TelvarTesting.h"
#include "analytics/telvar/TelvarClient.h"

namespace telvar_client_test {

using namespace Moorfield::Services::Telvar;

namespace {

// A logger that keeps the data maps it is given and may add a key to them.
class RecordingLogger : public Logger {
public:
    // Only the shared pointer goes into seen, not a copy of the map, so a recorded entry also
    // shows whatever a later logger writes into that map.
    void LogEvent(LoggedEvent& event) override {
        const auto& data = event.GetEventData();
        if (!stamp.empty())
            (*data)[stamp] = true;
        seen.push_back(data);
    }
    // One batch adds one to batches but one entry per event to seen, because each event still goes
    // through LogEvent.
    void LogBatchEvents(std::vector<LoggedEvent>& events) override {
        ++batches;
        for (auto& event : events)
            LogEvent(event);
    }
    std::string stamp;
    std::vector<std::shared_ptr<Engine::Json>> seen;
    int batches = 0;
};
// Differs from its base in type alone, which lets the tests tell a lookup by exact type from one
// that accepts a base or a derived object.
class SecondLogger : public RecordingLogger {};

// The lambda owns a copy of the stats, so the source stays usable after the argument, often a
// temporary, is gone, and each call returns the same values.
std::shared_ptr<ITelvarUserData> Stats(Engine::Json stats) {
    return std::make_shared<TelvarUserStats>([stats] { return stats; });
}

class TelvarClientTest : public ::testing::Test {
protected:
    Engine::Testing::FrameDriver driver;
    Testing::TelvarCredentials credentials;
    TelvarClient client;
};

TEST_F(TelvarClientTest, WithoutSetupEventsAreDroppedAndLoggersCannotBeAdded) {
    EXPECT_FALSE(client.canSendEvents());
    EXPECT_NO_THROW(client.SendEvent(ActionEvent("a", "b")));
    EXPECT_EQ(client.AddLogger<RecordingLogger>(), nullptr);
    EXPECT_NO_THROW(client.RemoveLogger<RecordingLogger>());
    EXPECT_EQ(&Telvar::Instance(), &client) << "a client installs itself";
}

TEST_F(TelvarClientTest, OneLoggerOfATypeAndSetupStartsFromAnEmptyList) {
    TelvarConfig config;
    config.showDebugEvents = true;
    client.Setup(config, Stats({{"id", "p"}, {"level", 1}}));
    ASSERT_NE(client.FindLogger<DebugLogger>(), nullptr);
    RecordingLogger* first = client.AddLogger<RecordingLogger>();
    // A second add of the same type must hand back the logger already registered; a replacement
    // would leave first pointing at an object out of the list.
    EXPECT_EQ(client.AddLogger<RecordingLogger>(), first);
    SecondLogger* second = client.AddLogger<SecondLogger>();
    EXPECT_NE(second, nullptr) << "a registered base does not count as its derived type";
    EXPECT_EQ(client.FindLogger<SecondLogger>(), second);
    client.SendEvent(ActionEvent("a", "b"));
    EXPECT_EQ(first->seen.size(), 1u);

    client.RemoveLogger<SecondLogger>();
    // The repeated removal finds nothing, and it must not fall back to the RecordingLogger,
    // although that is the base of the type asked for.
    client.RemoveLogger<SecondLogger>();
    EXPECT_NE(client.FindLogger<RecordingLogger>(), nullptr);
    // The default configuration brings no debug logger, so a false answer here means the loggers
    // of the first Setup are gone as well.
    client.Setup(TelvarConfig(), Stats({{"id", "p"}, {"level", 1}}));
    EXPECT_FALSE(client.canSendEvents()) << "a second Setup starts from an empty list";
    client.Cleanup();
    EXPECT_FALSE(client.canSendEvents());
    EXPECT_FALSE(client.hasConfig());
}

TEST_F(TelvarClientTest, EveryLoggerSeesTheSameDataMapBuiltOnce) {
    int builds = 0;
    client.Setup(TelvarConfig(), std::make_shared<TelvarUserStats>([&] {
                     ++builds;
                     return Engine::Json{{"id", "p-9"}, {"level", 4}, {"ratio", double(1.5f)}};
                 }));
    auto* first = client.AddLogger<RecordingLogger>();
    auto* second = client.AddLogger<SecondLogger>();
    first->stamp = "seenByFirst";
    ActionEvent event("Buy", "Store", "", "");
    event.AddCurrencyIn("cash", 5, "s", "", "", "", "", 1, 1, "");
    event.AddCurrencyIn("cash", 6, "s", "", "", "", "", 1, 1, "");
    client.SendEvent(event);
    ASSERT_EQ(second->seen.size(), 1u);
    // Compares the shared pointers, not the contents: two equal copies of the map would fail here.
    EXPECT_EQ(first->seen[0], second->seen[0]);
    EXPECT_EQ(builds, 1);
    const Engine::Json& data = *second->seen[0];
    EXPECT_TRUE(data.at("seenByFirst").get<bool>());
    EXPECT_EQ(data.at("event"), "action");
    EXPECT_EQ(data.at("user").at("id"), "p-9");
    EXPECT_DOUBLE_EQ(data.at("user").at("ratio").get<double>(), 1.5);
    EXPECT_EQ(data.at("currencyIn").size(), 2u);
    EXPECT_FALSE(data.contains("currencyOut"));
    EXPECT_FALSE(data.contains("subsource"));
    EXPECT_FALSE(data.contains("details"));

    // The same event stands twice in the batch and counts twice: one entry from the single send
    // plus two from here make 3.
    client.SendBatchEvents({&event, &event});
    EXPECT_EQ(first->batches, 1) << "a batch reaches each logger whole";
    EXPECT_EQ(first->seen.size(), 3u);
}

TEST_F(TelvarClientTest, PlayerDataWithoutIdOrLevelFailsTheSendAndLaterLoggersMissIt) {
    // A null id counts as missing, just like an absent one; the message names the key that lacks a
    // value.
    const struct {
        Engine::Json stats;
        const char* message;
    } cases[] = {
        {{{"level", 1}}, "User stats are missing required key: id"},
        {{{"id", nullptr}, {"level", 1}}, "User stats are missing required key: id"},
        {{{"id", "p"}}, "User stats are missing required key: level"},
    };
    for (const auto& c : cases) {
        // Setup accepts the incomplete stats, since it stands outside the try block; the exception
        // is expected from the send. Running it again each round also gives a fresh logger list,
        // so seen starts empty.
        client.Setup(TelvarConfig(), Stats(c.stats));
        auto* logger = client.AddLogger<RecordingLogger>();
        try {
            client.SendEvent(ActionEvent("a", "b"));
            ADD_FAILURE() << "no failure for " << c.stats.dump();
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_TRUE(logger->seen.empty());
    }
}

TEST_F(TelvarClientTest, ASessionStartsWhenItsBeginIsBuiltAndItsEndReportsTheSeconds) {
    int64_t now = 1000;
    // The lambda reads now by reference, so assigning to now later moves the client's clock.
    client.unixSeconds = [&] { return now; };
    client.Setup(TelvarConfig(), Stats({{"id", "p"}, {"level", 1}}));
    auto* logger = client.AddLogger<RecordingLogger>();
    EXPECT_FALSE(client.isSessionStarted());
    client.SendEvent(SessionBeginEvent());
    EXPECT_EQ(client.sessionStartTime, 1000);
    now = 1042;
    // The duration is the clock at this point minus the stored start: 1042 - 1000 = 42.
    client.SendEvent(SessionEndEvent("", "", "Lost Focus"));
    EXPECT_EQ(logger->seen.back()->at("duration"), 42);
    EXPECT_EQ(logger->seen.back()->at("reason"), "Lost Focus");
}

TEST_F(TelvarClientTest, TheCacheLimitNeverFallsBelowOneBatch) {
    // Pairs of given and stored limit: 99, 100 and 101 sit around the floor of 100, and zero and a
    // negative value are raised to it too.
    const std::pair<int32_t, int32_t> cases[] = {{0, 100},   {50, 100},  {99, 100},
                                                 {100, 100}, {101, 101}, {-5, 100}};
    for (const auto& [given, stored] : cases) {
        TelvarConfig config;
        config.SetMaxSavedCachedEvents(given);
        EXPECT_EQ(config.maxSavedCachedEvents(), stored) << given;
    }
}

TEST_F(TelvarClientTest, EachBuildTakesItsIdsAndSecretFromTheCredentials) {
    struct Case {
        TelvarConfig::BuildFacts facts;
        const char* platform;
        float cut;
        std::string appId;
        std::string secret;
        bool dev;
        bool debug;
    };
    // The facts are filled by position and four of them are flags, so swapping two still compiles
    // and only changes the meaning. The second flag goes with the prod- secret, the fourth with
    // ios. The last case leaves the third and fourth unset and still expects android, but with a
    // cut of 0.
    const Case cases[] = {
        {{false, true, true, false, "2.0"},
         "android",
         0.3f,
         "prod-" + Testing::kTestAppId,
         "prod-" + Testing::kTestSecret,
         false,
         false},
        {{false, false, true, false, "2.0"},
         "android",
         0.3f,
         Testing::kTestAppId,
         Testing::kTestSecret,
         true,
         true},
        {{false, true, false, true, "2.0"},
         "ios",
         0.3f,
         "ios-" + Testing::kTestAppId,
         "prod-" + Testing::kTestSecret,
         false,
         false},
        {{true, false, false, false, "2.0"},
         "android",
         0.0f,
         Testing::kTestAppId,
         Testing::kTestSecret,
         true,
         false},
    };
    for (const Case& c : cases) {
        const TelvarConfig config = TelvarConfig::GenerateConfig(c.facts);
        EXPECT_EQ(config.platform, c.platform);
        EXPECT_FLOAT_EQ(config.platformRevenueCutPercent, c.cut);
        EXPECT_EQ(config.appId, c.appId);
        EXPECT_EQ(config.appSecret, c.secret);
        EXPECT_EQ(config.isDevGame, c.dev);
        EXPECT_EQ(config.showDebugEvents, c.debug);
        EXPECT_EQ(config.showEventResponse, c.debug);
        EXPECT_EQ(config.clientVersion, "2.0");
    }
    const TelvarConfig simulator = TelvarConfig::simulatorConfig();
    EXPECT_EQ(simulator.appSecret, Testing::kTestSecret);
    EXPECT_TRUE(simulator.isDevGame);
}

TEST_F(TelvarClientTest, WithoutCredentialsTheSecretIsEmpty) {
    // The facts below gave prod- values in the test above, so the empty texts can only come from
    // this loader, which finds no credentials.
    CredentialsInfo::SetLoader([] { return std::shared_ptr<CredentialsInfo>(); });
    const TelvarConfig config = TelvarConfig::GenerateConfig({false, true, true, false, "2.0"});
    EXPECT_TRUE(config.appSecret.empty());
    EXPECT_TRUE(config.appId.empty());
    EXPECT_TRUE(TelvarConfig().appSecret.empty());
}

}  // namespace

}  // namespace telvar_client_test
