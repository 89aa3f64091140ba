// The event service over the real backend client and a loopback backend: the
// announced window, the teaser and the milestone list arrive through the
// signed routes in the backend's own forms, and a failed milestone request
// falls back on the design list.

#include "events/EventService.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "backend/BackendClient.h"
#include "backend/ScriptedBackend.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"
#include "events/ports/EventBackend.h"
#include "events/records/EventRewardChoice.h"
#include "player/records/EventServerCache.h"
#include "player/records/PlayerRecordSources.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"
#include "save/GenericStore.h"
#include "support/FakeCrateItemGenerator.h"
#include "support/WebTestDriving.h"

namespace event_backend_test {

namespace {

using Engine::DateTime;
using Engine::DateTimeKind;

// The three routes through the client, as the boot hands them to the service.
class ClientRoutes final : public EventBackend {
public:
    // Keeps a reference and does not own the client, so the client must outlive the routes. The
    // fixture declares client before routes, which destroys them in the right order.
    explicit ClientRoutes(BackendClient& client) : client_(client) {}
    void GetEventData(const std::string& playerId, ReplyAction onReply, ErrorAction onError) override {
        client_.GetEventData(playerId, std::move(onReply), std::move(onError));
    }
    void GetEventTeaserData(const std::string& playerId, ReplyAction onReply, ErrorAction onError) override {
        client_.GetEventTeaserData(playerId, std::move(onReply), std::move(onError));
    }
    void GetEventMilestoneList(const std::string& eventId, MilestoneAction onReply,
                               ErrorAction onError) override {
        client_.GetEventMilestoneList(eventId, std::move(onReply), std::move(onError));
    }

private:
    BackendClient& client_;
};

// Builds a real client aimed at the scripted server and an EventService on a node, then lets the
// tests step frames until replies land. The records, the milestone sources and the client's store
// are shared by the whole program, so the constructor replaces them and the destructor puts the
// records and sources back and clears the store.
class EventBackendTest : public testing::Test {
protected:
    EventBackendTest() {
        BackendClient::UseStore(&store);
        client = std::make_unique<BackendClient>(Testing::ConfigurationAt(scripted.server.Url("/")));
        client->SetSecretForTests(Testing::kFixtureKey);
        routes = std::make_unique<ClientRoutes>(*client);
        // Gives the permanent progress whatever content is asked for. Its season 5 is above the
        // minimum of 3 set below, so the season does not keep the event from being playable.
        PlayerRecordSources::Edit().progress = [this](UserDataContent) { return permanent; };
        permanent->SetSeasonIndex(5);
        // Turns a reward entry of the reply into an item and carries its count over as the
        // quantity, which lets a test follow one number from the JSON to the reward.
        EventMilestoneSources::Installed().itemFromResponse = [](const ItemResponseData& entry) {
            auto item = std::make_shared<Testing::FakeCrateItem>();
            item->quantity = entry.count;
            return std::shared_ptr<CrateItemDataBase>(item);
        };
        // Looks the answer up when a request comes in, so a test can still change milestonesAnswer
        // after the fixture is built.
        scripted.answer = [this](const std::string& route) { return Answer(route); };

        node = Engine::Node::Create("ServiceManager");
        service = node->AddComponent<EventService>();
        EventService::Sources s;
        // A fixed clock inside the window that the server announces, 1 to 8 March 2026, and after
        // the teaser's end on 1 March.
        s.utcNow = []() -> std::optional<DateTime> {
            return DateTime(2026, 3, 4, 0, 0, 0, DateTimeKind::Utc);
        };
        s.userData = [this] { return user; };
        s.scheduledEventId = [] { return std::optional<std::string>("spring"); };
        s.minimumRequiredSeason = [] { return 3; };
        s.frontEndMilestoneList = [this] { return frontEnd; };
        s.playerId = [] { return std::string("player-1"); };
        // The sources, the backend and the state listener are all in place before Initialize, so
        // whatever it reads or asks for is answered by the test.
        service->SetSources(std::move(s));
        service->SetBackend(routes.get());
        controller = service->onChangeState().Subscribe([](EventGameState, EventGameState) {});
        service->Initialize();
    }
    ~EventBackendTest() override {
        // The extra frame after Destroy runs while the client, the routes and the records still
        // exist, since members are destroyed after this body. The shared sources are put back
        // after that frame.
        Engine::Node::Destroy(node);
        driver.Step();
        BackendClient::UseStore(nullptr);
        PlayerRecordSources::Install(savedRecords);
        EventMilestoneSources::Installed() = savedMilestones;
    }

    // Dates are written day first: 08/03/2026 is 8 March, as the end time checked in the first
    // test shows. Thresholds come as strings and are read as numbers. Any other route, and the
    // milestone route once milestonesAnswer is false, gets a 500.
    std::pair<int, std::string> Answer(const std::string& route) {
        if (route == "getEventDataRoute")
            return {200,
                    R"({"success": 1, "eventUrls": {"eventId": "spring", "startDate": "01/03/2026 00:00:00",
                     "expireDate": "08/03/2026 00:00:00"}})"};
        if (route == "getEventTeaserRoute")
            return {200, R"({"success": 1, "msg": "Soon!", "season": 2, "dateStart": "01/02/2026 00:00:00",
                     "dateEnd": "01/03/2026 00:00:00"})"};
        if (route == "getEventMilestoneList" && milestonesAnswer)
            return {200, R"({"success": 1, "eventMilestones": [
                {"threshold": "100", "isFeatured": true, "plotpointId": null, "fallback": null,
                 "reward": {"rewardType": "SoftCurrency", "cardType": "None", "gameType": "main",
                            "dataId": "liquor", "displayName": "Liquor", "count": 5}},
                {"threshold": "250", "isFeatured": false, "plotpointId": "finale", "fallback": null,
                 "reward": {"rewardType": "HardCurrency", "cardType": "None", "gameType": "main",
                            "dataId": "zoltCoins", "displayName": "ZoltCoins", "count": 2}}]})"};
        return {500, R"({"success": 0})"};
    }

    // These copies are taken by the member initialisers, which run before the constructor's body,
    // so they hold the sources as they were before the fixture edits them.
    PlayerRecordSources savedRecords = PlayerRecordSources::Get();
    EventMilestoneSources savedMilestones = EventMilestoneSources::Installed();
    Engine::Testing::FrameDriver driver{Testing::EighthSecondFrames()};
    Moorfield::GenericStore::GenericStore store;
    Testing::ScriptedBackend scripted;
    std::unique_ptr<BackendClient> client;
    std::unique_ptr<ClientRoutes> routes;
    std::shared_ptr<UserData> user = std::make_shared<UserData>();
    std::shared_ptr<UserProgressData> permanent = std::make_shared<UserProgressData>();
    std::shared_ptr<EventMilestoneList> frontEnd = std::make_shared<EventMilestoneList>();
    bool milestonesAnswer = true;
    Engine::Node* node = nullptr;
    EventService* service = nullptr;
    Engine::Subscription controller;
};

TEST_F(EventBackendTest, TheWindowTheTeaserAndTheListArriveInTheBackendsForms) {
    // The teaser is awaited before OnGameInitialized is called, so it has to come from what
    // Initialize started.
    ASSERT_TRUE(Testing::StepUntil(driver, scripted.server,
                                   [&] { return service->activeTeaserMessage() == "Soon!"; }));
    EXPECT_EQ(service->activeTeaser()->seasonIndex, 2);

    service->OnGameInitialized();
    ASSERT_TRUE(Testing::StepUntil(driver, scripted.server,
                                   [&] { return user->eventServerCache()->id() == "spring"; }));
    EXPECT_EQ(service->activeEventManifest()->utcEndTime, DateTime(2026, 3, 8, 0, 0, 0, DateTimeKind::Utc));

    service->FetchEventMilestoneLists("spring");
    ASSERT_TRUE(
        Testing::StepUntil(driver, scripted.server, [&] { return service->milestoneList() != nullptr; }));
    EXPECT_EQ(service->milestoneList()->requiredAmounts(), (std::vector<double>{100, 250}));
    ASSERT_NE(service->rewards(), nullptr);
    // The second milestone is the one with count 2. Its quantity of 2 shows that the reply passed
    // through itemFromResponse and that the order of the list was kept.
    ASSERT_TRUE((*service->rewards())[1].generatedReward);
    EXPECT_EQ((*service->rewards())[1].generatedReward->quantity, 2);
    // Gives the service three more settled frames to work out its state from the window and the
    // list before the state is read.
    Testing::StepSettled(driver, scripted.server, 3);
    EXPECT_EQ(service->currentState(), EventGameState::Playable);
}

TEST_F(EventBackendTest, AFailedListRequestFallsBackOnTheDesignList) {
    milestonesAnswer = false;
    service->FetchEventMilestoneLists("spring");
    ASSERT_TRUE(
        Testing::StepUntil(driver, scripted.server, [&] { return service->milestoneList() != nullptr; }));
    // Compares pointers: the service hands out the very list that the design source returned, not
    // one with equal contents. The single hit below shows that the request had not been repeated
    // by the time the fallback was in place.
    EXPECT_EQ(service->milestoneList(), frontEnd);
    EXPECT_EQ(scripted.Hits("getEventMilestoneList"), 1);
}

}  // namespace

}  // namespace event_backend_test
