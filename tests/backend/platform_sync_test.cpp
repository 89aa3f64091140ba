#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/BackendClient.h"
#include "backend/PlatformSyncService.h"
#include "backend/ScriptedBackend.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "save/GenericStore.h"
#include "sdk/gameservices/GameServicesKit.h"
#include "support/WebTestDriving.h"

using Sdk::GameServices::RecordingGameServices;

namespace {

class PlatformSyncTest : public ::testing::Test {
protected:
    PlatformSyncTest() {
        BackendClient::UseStore(&store);
        client = std::make_unique<BackendClient>(Testing::ConfigurationAt(scripted.server.Url("/")));
        client->SetSecretForTests(Testing::kFixtureKey);
        kit.signedIn = true;
        kit.playerId = "g-1";
        hooks.playerId = [] { return std::string("device-1"); };
        hooks.blockSaving = [this](bool b) { savingBlocked = b; };
        hooks.resetGame = [this] { ++resets; };
        hooks.showDialog = [this](const std::string& key, const std::string&, const std::string& content,
                                  std::function<void()> onClosed) {
            dialogs.push_back(key + ": " + content);
            lastClosed = std::move(onClosed);
        };
        store.SetUid("42");
    }
    ~PlatformSyncTest() override { BackendClient::UseStore(nullptr); }
    void Answer(std::function<std::string(const std::string&)> reply) {
        scripted.answer = [reply](const std::string& route) {
            return std::pair<int, std::string>(200, reply(route));
        };
    }
    bool StepUntil(const std::function<bool()>& done) {
        return Testing::StepUntil(driver, scripted.server, done);
    }

    Engine::Testing::FrameDriver driver{Testing::EighthSecondFrames()};
    Moorfield::GenericStore::GenericStore store;
    Testing::ScriptedBackend scripted;
    std::unique_ptr<BackendClient> client;
    RecordingGameServices kit;
    PlatformSyncService::Hooks hooks;
    bool savingBlocked = false;
    int resets = 0;
    std::vector<std::string> dialogs;
    std::function<void()> lastClosed;
};

}  // namespace

TEST_F(PlatformSyncTest, AnIdLinkedToNoAccountIsLinkedWithoutADialog) {
    Answer([](const std::string& route) {
        return route == "getGameServiceDetails" ? R"({"success": 0, "error": "INVALID_GAME_SERVICE_ID"})"
                                                : R"({"success": 1})";
    });
    PlatformSyncService sync(*client, kit, hooks);
    bool completed = false;
    sync.RequestGameServicesConnection([&] { completed = true; }, nullptr);
    ASSERT_TRUE(StepUntil(
        [&] { return scripted.Hits("addGameServicesID") == 1 && store.loadDataUsingGameServiceID(); }));
    EXPECT_TRUE(completed);
    EXPECT_TRUE(dialogs.empty());
    EXPECT_TRUE(kit.signedIn);
    EXPECT_EQ(store.gameServicesID(), "g-1");
}

TEST_F(PlatformSyncTest, TheSameAccountAdoptsTheCloudSaveAfterTheSuccessDialog) {
    Answer([](const std::string&) { return R"({"success": 1, "gameServiceUID": "42"})"; });
    PlatformSyncService sync(*client, kit, hooks);
    sync.RequestGameServicesConnection({}, nullptr);
    ASSERT_TRUE(StepUntil([&] { return !dialogs.empty(); }));
    EXPECT_EQ(dialogs[0], "LinkDeviceSuccessDialog: linkDeviceSuccessfulContent");
    EXPECT_TRUE(savingBlocked);
    EXPECT_TRUE(store.loadDataUsingGameServiceID());
    EXPECT_EQ(resets, 0);
    lastClosed();
    EXPECT_EQ(resets, 1);

    // During the silent boot: a reset at once, no dialog.
    dialogs.clear();
    auto race = std::make_shared<SilentBootRaceHandler>();
    sync.RequestGameServicesConnection({}, race);
    ASSERT_TRUE(StepUntil([&] { return resets == 2; }));
    EXPECT_FALSE(race->waitForGameServices);
    EXPECT_TRUE(dialogs.empty());
}

TEST_F(PlatformSyncTest, AnUnreadableDetailsReplyShowsTheErrorAndEndsTheBootWait) {
    Engine::Testing::LogCapture log;
    Answer([](const std::string&) {
        return R"({"success": 1, "gameServiceUID": "7", "gameServiceSeason": 0,
                   "gameServiceLastPlayed": "01/02/2026 03:04:05", "gameServiceZoltcoins": 5})";
    });
    hooks.preloaderSaveSelection = [](const SaveSummary&, const SaveSummary&, auto) { return true; };
    PlatformSyncService sync(*client, kit, hooks);
    auto race = std::make_shared<SilentBootRaceHandler>();
    bool completed = false;
    sync.RequestGameServicesConnection([&] { completed = true; }, race);
    ASSERT_TRUE(StepUntil([&] { return completed; }));
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0],
              "BasicDialog: There was an error retrieving Game Service Details. Please try again.");
    EXPECT_FALSE(race->waitForGameServices);
}

TEST_F(PlatformSyncTest, AnotherIdThanTheStoredOneIsRefusedAndSignedOut) {
    store.SetGameServicesID("g-first");
    PlatformSyncService sync(*client, kit, hooks);
    sync.RequestGameServicesConnection({}, nullptr);
    Testing::StepSettled(driver, scripted.server, 4);
    EXPECT_EQ(scripted.Hits(), 0);
    EXPECT_EQ(dialogs, (std::vector<std::string>{"BasicDialog: gameServicesMismatchContent"}));
    EXPECT_EQ(kit.signOuts, 1);
    EXPECT_EQ(store.gameServicesID(), "g-first");
}

TEST_F(PlatformSyncTest, SigningOutBackToTheDevicesOwnAccountCallsNoBackend) {
    store.SetPreviousUID("12!");
    PlatformSyncService sync(*client, kit, hooks);
    sync.UnlinkGameServicesId();
    Testing::StepSettled(driver, scripted.server, 4);
    EXPECT_EQ(scripted.Hits(), 0);
    EXPECT_EQ(store.uid(), "12");
    EXPECT_EQ(store.previousUID(), "");
    ASSERT_TRUE(lastClosed);
    lastClosed();
    EXPECT_EQ(resets, 1);
    EXPECT_FALSE(savingBlocked);
}

TEST(PlatformSyncSummary, TheRemoteSeasonCountsFromOne) {
    const auto summary = PlatformSyncService::RemoteSummary(Engine::ParseJson(
        R"({"gameServiceSeason": 0, "gameServiceLastPlayed": "01/02/2026 03:04:05", "gameServiceZoltcoins": 5,
            "gameServiceLiquor": 6})"));
    EXPECT_EQ(summary.seasonLabel, "Episode 1");
    EXPECT_EQ(summary.zoltCoins, 5);
    EXPECT_EQ(summary.liquor, 6);
}
