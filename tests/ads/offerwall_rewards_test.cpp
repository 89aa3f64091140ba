// The offer wall's rewards on the client: the backend's "tapJoyRewards" read
// bounded (hostile entries left out, the rest still read), a reward queued once
// by id, one already paid (same id and time stamp) only consumed again, the
// claim paying once and consuming only after its save is written, and a kill
// at any point of the claim paying nothing twice across a restart.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/offerwall/OfferwallRewardsReply.h"
#include "ads/offerwall/OfferwallTapjoy.h"
#include "data/records/FeatureConfigurationData.h"
#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"
#include "player/records/UserData.h"
#include "save/JSONParser.h"
#include "tests/support/DataFixtures.h"

namespace offerwall_rewards_test {

namespace {

using Entry = OfferwallRewardsReply::Entry;
using Engine::Json;

// The reader and the service are driven here in turn. A reply passes through
// HandleOfferwallResponse into the queue, MoveRewardsFromQueueToProcess takes it on, and
// ClaimRewardsInProcess grants the coins and leaves a callback in pendingSaves; the ids reach
// consumed only when FinishSaves runs it. Wall replaces the service's sources with lambdas that
// record each call. Those sources and the current player are static, so Wall sets them when built
// and clears them when it goes, and two Walls must not live at once.
Json Reward(const std::string& id, int64_t amount, int64_t timestamp) {
    return Json{{"id", id}, {"currencyAmount", amount}, {"timestamp", timestamp}};
}

// Each row is one reply and the entries that must survive it. A bad entry drops out alone, so the
// rows that pair it with a good b show the read going on past it. The amount is tried on both
// sides of its cap: 100000 is kept and 100001 is dropped. A time stamp may be negative, as the -1
// of the last row shows.
TEST(OfferwallRewardsReplyTest, HostileEntriesAreLeftOutAndTheRestAreRead) {
    struct Case {
        const char* name;
        Json value;
        std::vector<Entry> entries;
    };
    const Case cases[] = {
        {"no value", Json(), {}},
        {"an empty list", Json::array(), {}},
        {"no list", Json{{"id", "a"}}, {}},
        {"a text", Json("a,b"), {}},
        {"two good ones",
         Json::array({Reward("a", 5, 100), Reward("b", 7, 200)}),
         {{"a", 5, 100}, {"b", 7, 200}}},
        {"a null between",
         Json::array({Reward("a", 5, 100), Json(), Reward("b", 7, 200)}),
         {{"a", 5, 100}, {"b", 7, 200}}},
        {"a number entry", Json::array({Json(3), Reward("b", 7, 200)}), {{"b", 7, 200}}},
        {"no amount",
         Json::array({Json{{"id", "a"}, {"timestamp", 1}}, Reward("b", 7, 200)}),
         {{"b", 7, 200}}},
        {"no time stamp", Json::array({Json{{"id", "a"}, {"currencyAmount", 1}}}), {}},
        {"no id", Json::array({Json{{"currencyAmount", 1}, {"timestamp", 1}}}), {}},
        {"an empty id", Json::array({Reward("", 5, 1)}), {}},
        {"an id with a comma", Json::array({Reward("a,b", 5, 1)}), {}},
        {"an id too long", Json::array({Reward(std::string(65, 'x'), 5, 1)}), {}},
        {"a zero amount", Json::array({Reward("a", 0, 1)}), {}},
        {"a negative amount", Json::array({Reward("a", -5, 1)}), {}},
        {"an amount over the cap", Json::array({Reward("a", 100001, 1)}), {}},
        {"an amount beyond 32 bits", Json::array({Reward("a", 1LL << 40, 1)}), {}},
        {"a fractional amount",
         Json::array({Json{{"id", "a"}, {"currencyAmount", 2.5}, {"timestamp", 1}}}),
         {}},
        {"an amount as text",
         Json::array({Json{{"id", "a"}, {"currencyAmount", "5"}, {"timestamp", 1}}}),
         {}},
        {"a time stamp beyond 32 bits", Json::array({Reward("a", 5, 1LL << 33)}), {}},
        {"the cap's amount", Json::array({Reward("a", 100000, -1)}), {{"a", 100000, -1}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OfferwallRewardsReply::Read(c.value), c.entries) << c.name;
}

// The ids run from r0 to r249 and the last one kept is r99, so the first hundred stay in list
// order and the rest are cut without spoiling the read.
TEST(OfferwallRewardsReplyTest, ALongListIsReadUpToItsCap) {
    Json list = Json::array();
    for (int i = 0; i < 250; ++i)
        list.push_back(Reward("r" + std::to_string(i), 1, i));
    const auto entries = OfferwallRewardsReply::Read(list);
    ASSERT_EQ(entries.size(), OfferwallRewardsReply::kMaxEntries);
    EXPECT_EQ(entries.back().id, "r99");
}

// The service on a node, its sources counting what it asked of the game; the
// player's record is the one a restart would read back from the save text.
struct Wall {
    // Declared first, so it is destroyed after the other members; the destructor's body has
    // cleared the sources by then.
    Engine::Testing::FrameDriver driver;
    std::shared_ptr<UserData> player = std::make_shared<UserData>();
    OfferwallTapjoy* service = nullptr;
    std::vector<std::string> consumed;
    std::vector<int32_t> grants;
    // Callbacks of saves that were asked for but not yet reported as written. A test that leaves
    // them here plays a process that died first.
    std::vector<std::function<void()>> pendingSaves;
    int buttonActivations = 0;
    std::function<void(const Json&)> rewardsHandler;

    Wall() {
        // The lambda reads the member at each call, so a test that assigns another record changes
        // the player the service sees without registering a new source.
        UserData::SetCurrentSource([this] { return player; });
        auto& sources = OfferwallTapjoy::sources();
        sources = {};
        sources.configuration = [](OfferwallTapjoy::Configuration&) { return true; };
        // Stores whatever the service passes, an empty function included, which is how a withdrawn
        // handler becomes visible.
        sources.rewardsHandler = [this](std::function<void(const Json&)> handler) {
            rewardsHandler = std::move(handler);
        };
        // The second argument is ignored, so the service gets no answer to this call; only the
        // joined ids are recorded.
        sources.consumeRewards = [this](const std::string& ids, auto) { consumed.push_back(ids); };
        sources.grantZoltCoins = [this](int32_t amount) {
            grants.push_back(amount);
            // The coins go into the same record as the claimed rewards, so one save text carries
            // both or neither.
            player->SetProperty(player->GetProperty<double>(0.0, "zoltCoins") + amount, "zoltCoins");
        };
        sources.save = [this](std::function<void()> saved) { pendingSaves.push_back(std::move(saved)); };
        sources.activateRewardButton = [this] { ++buttonActivations; };
        service = Engine::Node::Create("ServiceManager")->AddComponent<OfferwallTapjoy>();
        // Tests use the service right after construction, so its first frame is run here.
        driver.Step();
    }
    // Both statics hold lambdas that capture this Wall; left in place, a later call would reach a
    // destroyed object.
    ~Wall() {
        OfferwallTapjoy::sources() = {};
        UserData::SetCurrentSource(nullptr);
    }
    void FinishSaves() {
        // The list is moved out before the callbacks run, so a save asked for from inside one
        // waits for the next call instead of changing the list being walked.
        auto saves = std::move(pendingSaves);
        pendingSaves.clear();
        for (auto& saved : saves)
            saved();
    }
    // Ids in queue order; rewards already moved to process are not among them.
    std::vector<std::string> Queued() const {
        std::vector<std::string> ids;
        for (const auto& reward : service->offerwallRewardsInQueue)
            ids.push_back(reward->id());
        return ids;
    }
    double coins() { return player->GetProperty<double>(0.0, "zoltCoins"); }
    // The queue is moved first because the claim works on the rewards in process. The result is
    // the sum paid: 5 + 7 = 12 for a and b, and 0 when nothing is in process.
    int32_t Claim() {
        service->MoveRewardsFromQueueToProcess();
        return service->ClaimRewardsInProcess();
    }
};

// The player's record as the save holds it, and read back after a restart.
std::string SaveText(UserData& player) {
    // Writing and reading both go through the real parser, so the restart test also fails when a
    // claimed reward is lost on the way to the text or back.
    Moorfield::GenericStore::JSONParser parser;
    return parser.RootSerializeToText(player);
}
std::shared_ptr<UserData> Restored(const std::string& text) {
    Moorfield::GenericStore::JSONParser parser;
    auto record = std::dynamic_pointer_cast<UserData>(parser.RootDeserialize(Engine::ParseJson(text)));
    EXPECT_TRUE(record) << text;
    // The failure is already recorded above; an empty record lets the test run on without a null
    // player.
    return record ? record : std::make_shared<UserData>();
}

TEST(OfferwallRewardsTest, TheBackendsHandlerIsTheServicesAndGoesWithIt) {
    auto wall = std::make_unique<Wall>();
    ASSERT_TRUE(wall->rewardsHandler);
    wall->rewardsHandler(Json::array({Reward("a", 5, 1)}));
    EXPECT_EQ(wall->Queued(), std::vector<std::string>{"a"});
    // Only the node is destroyed while Wall and its sources live on, so the empty handler can come
    // only from the service taking it back. The check waits a frame for work that destruction
    // leaves to the frame.
    Engine::Node::Destroy(wall->service->node());
    wall->driver.Step();
    EXPECT_FALSE(wall->rewardsHandler) << "the handler stays registered after the service went";
}

TEST(OfferwallRewardsTest, ARewardIsQueuedOnceByIdAndAPaidOneIsOnlyConsumed) {
    Wall wall;
    wall.player->AddClaimedOfferwallRewards({std::make_shared<OfferwallReward>("paid", 10, 500)});
    // The first a queues with 5. Its copy and the a with 9 are dropped, since that id already
    // waits, whatever the time stamp. The pair paid and 500 matches the claimed record and is
    // consumed, while paid with 501 does not match and queues.
    wall.service->HandleOfferwallResponse(
        Json::array({Reward("a", 5, 1), Reward("a", 5, 1), Reward("a", 9, 2), Reward("paid", 10, 500),
                     Reward("paid", 10, 501)}));
    EXPECT_EQ(wall.Queued(), (std::vector<std::string>{"a", "paid"}))
        << "the same id queues once; a paid id with another time stamp is a new completion";
    EXPECT_EQ(wall.consumed, std::vector<std::string>{"paid"});
    EXPECT_EQ(wall.buttonActivations, 1);
    // The same report again, while they wait in the queue or in process, adds nothing.
    wall.service->MoveRewardsFromQueueToProcess();
    wall.service->HandleOfferwallResponse(Json::array({Reward("a", 5, 1)}));
    EXPECT_TRUE(wall.Queued().empty());
    EXPECT_EQ(wall.service->offerwallRewardsInProcess.size(), 2u);
    // 5 for a and 10 for the new completion of paid; the 9 of the dropped entry is not in the sum.
    EXPECT_EQ(wall.service->TotalRewardsInProcess(), 15);
}

TEST(OfferwallRewardsTest, AClaimPaysOnceAndConsumesOnlyAfterItsSave) {
    Wall wall;
    wall.service->HandleOfferwallResponse(Json::array({Reward("a", 5, 1), Reward("b", 7, 2)}));
    EXPECT_EQ(wall.Claim(), 12);
    EXPECT_EQ(wall.grants, std::vector<int32_t>{12});
    // Grant and record are both in place when Claim returns, though its save is still pending.
    EXPECT_TRUE(wall.player->HasClaimedOfferwallReward("a", 1));
    EXPECT_TRUE(wall.player->HasClaimedOfferwallReward("b", 2));
    EXPECT_TRUE(wall.consumed.empty()) << "the backend heard of the claim before its save was written";
    wall.FinishSaves();
    // All ids of one claim travel as a single text joined by commas; an id that held a comma could
    // not be told apart there, and the reader leaves such ids out.
    EXPECT_EQ(wall.consumed, std::vector<std::string>{"a,b"});
    // A second claim with nothing in process pays nothing.
    EXPECT_EQ(wall.Claim(), 0);
    EXPECT_EQ(wall.grants.size(), 1u);
}

TEST(OfferwallRewardsTest, AKillAtAnyPointOfTheClaimPaysNothingTwice) {
    const Json reply = Json::array({Reward("a", 5, 1), Reward("b", 7, 2)});
    struct Case {
        const char* name;
        // Whether the save of the claim reached the device before the kill.
        bool savedBeforeKill;
        double coinsAfterRestart;
        std::vector<std::string> consumedAfterRestart;
    };
    // Without the claim's save the text holds neither coins nor claims, so the restart pays 12
    // afresh. With it the text holds 12 coins and both claims, so the reply only consumes them and
    // the second claim pays 0. Either way the record ends at 12 and not at 24.
    const Case cases[] = {
        {"killed before the claim's save", false, 12, {"a,b"}},
        {"killed after the save, before the backend was told", true, 12, {"a,b"}},
    };
    for (const Case& c : cases) {
        std::string saved;
        {
            // The inner scope ends this Wall before the next is built, because its destructor
            // clears the static sources the next one sets.
            Wall wall;
            saved = SaveText(*wall.player);
            wall.service->HandleOfferwallResponse(reply);
            wall.Claim();
            if (c.savedBeforeKill)
                saved = SaveText(*wall.player);
            // The process dies here: the pending save never finishes, the backend is never told.
        }
        Wall restarted;
        // The record is swapped in before the reply arrives, so the reply is judged against the
        // restored claims.
        restarted.player = Restored(saved);
        restarted.service->HandleOfferwallResponse(reply);
        restarted.Claim();
        restarted.FinishSaves();
        EXPECT_EQ(restarted.coins(), c.coinsAfterRestart) << c.name;
        EXPECT_EQ(restarted.consumed, c.consumedAfterRestart) << c.name;
        EXPECT_EQ(restarted.player->claimedOfferwallRewards().size(), 2u) << c.name;
    }
}

TEST(OfferwallRewardsTest, TheConfigurationsIntervalsKeepTheirLowerBounds) {
    // The first two intervals ask for 1 and 0.5 and are raised to 5 and 3; the 20 comes through
    // unchanged.
    const auto data = Testing::MakeRecord<OfferwallConfigurationData>(
        Json{{"_intervalToCheckSaleAvailability", 1.0},
             {"_intervalInSecondsOfTapjoyReconnectionTry", 0.5},
             {"_intervalToCheckInternetConnection", 20.0},
             {"_placementName", "wall"},
             {"_androidSDKKey", "key"}});
    const auto configuration = OfferwallTapjoy::ConfigurationFrom(data);
    EXPECT_EQ(configuration.intervalToCheckSaleAvailability, 5.0f);
    EXPECT_EQ(configuration.intervalInSecondsOfTapjoyReconnectionTry, 3.0f);
    EXPECT_EQ(configuration.intervalToCheckInternetConnection, 20.0f);
    EXPECT_EQ(configuration.placementName, "wall");
    EXPECT_EQ(configuration.sdkKey, "key");
}

}  // namespace

}  // namespace offerwall_rewards_test
