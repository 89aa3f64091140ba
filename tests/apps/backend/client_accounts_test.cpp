// The player's account end to end, the game's own services against the real
// server over HTTP: the cloud save with the server's data override armed,
// completed and disarmed; linking a game-services id to this account and to
// another one; and an account deletion followed across restarts of the game
// and of the server.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/backend/ClientFixture.h"
#include "backend/AccountDeletionController.h"
#include "backend/BackendServiceCallStoreWrapper.h"
#include "backend/PlatformSyncService.h"
#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/Prefs.h"
#include "engine/testing/LogCapture.h"
#include "save/JSONParser.h"
#include "sdk/gameservices/GameServicesKit.h"

namespace client_accounts_test {

namespace {

using BackendServerTesting::ClientAgainstServerTest;
using Features::AccountDeletion::AccountDeletionController;
using Features::AccountDeletion::AccountDeletionStatus;
using namespace Moorfield::GenericStore;

// The first number stored under `key` anywhere in a JSON document.
std::optional<std::int64_t> FindNumber(const nlohmann::json& node, const std::string& key) {
    if (node.is_object()) {
        for (const auto& [name, value] : node.items()) {
            if (name == key && value.is_number_integer())
                return value.get<std::int64_t>();
            if (const auto found = FindNumber(value, key))
                return found;
        }
    } else if (node.is_array()) {
        for (const auto& value : node)
            if (const auto found = FindNumber(value, key))
                return found;
    }
    return std::nullopt;
}

// Save text of the three categories, each a graph holding the given amounts.
std::string SaveText(std::int64_t zoltCoins, std::int64_t liquors = 0) {
    auto record = std::make_shared<GSObject>();
    record->SetProperty<int64_t>(zoltCoins, "zoltCoins");
    record->SetProperty<int64_t>(liquors, "liquors");
    JSONParser parser;
    const Engine::Json graph = parser.RootSerialize(*record);
    Engine::Json text = Engine::Json::object();
    for (const char* node : {"user", "progress", "event"})
        text[node] = graph;
    return Engine::WriteJson(text);
}

struct Loaded {
    GSSelectionType selection = GSSelectionType::UNKNOWN;
    LoadMethod method = LoadMethod::GAME_SERVICE;
    GSObjectPtr root;
    GSErrorOpt error;
};

class AccountTest : public ClientAgainstServerTest {
protected:
    AccountTest() { StartClient(); }
    ~AccountTest() override { StopClient(); }
    void StartClient() {
        client = Client();
        remote = std::make_unique<BackendServiceCallStoreWrapper>(client.get());
    }
    void StopClient() {
        remote.reset();
        client.reset();
    }

    Loaded LoadThroughTheGame() {
        std::optional<Loaded> loaded;
        remote->Load([&](GSSelectionType selection, LoadMethod method, GSObjectPtr root, GSErrorOpt error) {
            loaded = Loaded{selection, method, root, error};
        });
        EXPECT_TRUE(StepUntil([&] { return loaded.has_value(); }));
        return loaded.value_or(Loaded{});
    }
    GSErrorOpt SaveThroughTheGame(const std::string& text) {
        std::optional<GSErrorOpt> saved;
        remote->Save(Category::User, text, [&](GSErrorOpt error) { saved = error; });
        EXPECT_TRUE(StepUntil([&] { return saved.has_value(); }));
        return saved.value_or(GSError(GSErrorType::SaveFailed, "no answer"));
    }
    // The amount of the player's cloud save, as another device of the player reads it.
    std::optional<std::int64_t> CloudZoltCoins(const std::string& device) {
        return FindNumber(Load(device)["user"], "zoltCoins");
    }
    static std::optional<std::int64_t> ZoltCoinsOf(const GSObjectPtr& root, const char* node) {
        if (!root)
            return std::nullopt;
        const PropertyValue* value = root->data().TryGetValue(node);
        const auto* category = value ? std::get_if<GSObjectPtr>(value) : nullptr;
        if (!category || !*category)
            return std::nullopt;
        return (*category)->GetProperty<int64_t>(-1, "zoltCoins");
    }

    std::unique_ptr<BackendClient> client;
    std::unique_ptr<BackendServiceCallStoreWrapper> remote;
};

// ---- the cloud save and the data override --------------------------------------------

TEST_F(AccountTest, AnArmedOverrideIsCompletedByTheNextSaveAndThenDisarmed) {
    ASSERT_FALSE(LoadThroughTheGame().error);
    ASSERT_FALSE(SaveThroughTheGame(SaveText(1)));
    Admin("override", {{"platformId", Device()}, {"required", true}});

    // Armed: the load says so and marks what it loaded.
    const Loaded armed = LoadThroughTheGame();
    ASSERT_FALSE(armed.error) << armed.error->message;
    ASSERT_TRUE(armed.root);
    EXPECT_TRUE(armed.root->data().TryGetValue("backendDataOverride"));
    EXPECT_EQ(ZoltCoinsOf(armed.root, "user"), 1);
    EXPECT_TRUE(client->sendServerOverrideOnNextSave());

    // The next save completes the override: stored, and both sides disarmed.
    ASSERT_FALSE(SaveThroughTheGame(SaveText(2)));
    EXPECT_FALSE(client->sendServerOverrideOnNextSave());
    EXPECT_EQ(CloudZoltCoins(Device()), 2);
    const Loaded disarmed = LoadThroughTheGame();
    ASSERT_TRUE(disarmed.root);
    EXPECT_FALSE(disarmed.root->data().TryGetValue("backendDataOverride"));
    EXPECT_FALSE(client->sendServerOverrideOnNextSave());
    ASSERT_FALSE(SaveThroughTheGame(SaveText(3)));
    EXPECT_EQ(CloudZoltCoins(Device()), 3);
}

TEST_F(AccountTest, ASaveTheServerRefusesForAnOverrideIsAFailureAndTheNextOneCompletesIt) {
    Engine::Testing::LogCapture log;
    ASSERT_FALSE(LoadThroughTheGame().error);
    ASSERT_FALSE(SaveThroughTheGame(SaveText(1)));
    // Armed after this run's load: the client does not know of it yet.
    Admin("override", {{"platformId", Device()}, {"required", true}});

    const GSErrorOpt refused = SaveThroughTheGame(SaveText(2));
    ASSERT_TRUE(refused) << "a save the server did not store was reported as saved";
    EXPECT_EQ(refused->type, GSErrorType::SaveFailed);
    EXPECT_TRUE(client->sendServerOverrideOnNextSave());
    EXPECT_EQ(CloudZoltCoins(Device()), 1);

    ASSERT_FALSE(SaveThroughTheGame(SaveText(3)));
    EXPECT_FALSE(client->sendServerOverrideOnNextSave());
    const auto reply = Load(Device());
    EXPECT_EQ(FindNumber(reply["user"], "zoltCoins"), 3);
    EXPECT_FALSE(reply.contains("backendDataOverride"));
}

// ---- account linking -------------------------------------------------------------------

class LinkingTest : public AccountTest {
protected:
    LinkingTest() {
        kit.signedIn = true;
        hooks.playerId = [] { return Device(); };
        hooks.blockSaving = [this](bool blocked) { savingBlocked = blocked; };
        hooks.resetGame = [this] { ++resets; };
        hooks.resetGameWithDelay = [this](float) { ++resets; };
        hooks.setGameGoingToReset = [](bool) {};
        hooks.showDialog = [this](const std::string& key, const std::string&, const std::string& content,
                                  std::function<void()> onClosed) {
            dialogs.push_back(key + ": " + content);
            lastClosed = std::move(onClosed);
        };
    }
    // Another device of another player, with a cloud save, linked to `gameServiceId`.
    std::string OtherPlayerLinkedTo(const std::string& gameServiceId, std::int64_t zoltCoins,
                                    std::int64_t liquors) {
        const std::string other = "other-device";
        const auto session = Load(other).value("sessionKey", "");
        const auto graph = Engine::ParseJson(SaveText(zoltCoins, liquors));
        EXPECT_EQ(Post("saveUserData",
                       Full(other, session, SaveFields(graph["user"], graph["progress"], graph["event"])))
                      .value("success", 0),
                  1);
        EXPECT_EQ(Post("addGameServicesID", Common({{"platformId", other},
                                                    {"adId", ""},
                                                    {"sessionKey", ""},
                                                    {"gameServiceName", "playservices"},
                                                    {"gameServiceId", gameServiceId}}))
                      .value("success", 0),
                  1);
        return Load(other)["user"]["uid"].dump();
    }
    // The uid the server links the id to, as the details route tells it.
    std::string LinkedUid(const std::string& gameServiceId) {
        return Post("getGameServiceDetails", Common({{"platformId", "anyone"},
                                                     {"adId", ""},
                                                     {"sessionKey", ""},
                                                     {"gameServiceName", "playservices"},
                                                     {"gameServiceId", gameServiceId}}))
            .value("gameServiceUID", "");
    }

    Sdk::GameServices::RecordingGameServices kit;
    PlatformSyncService::Hooks hooks;
    bool savingBlocked = false;
    int resets = 0;
    std::vector<std::string> dialogs;
    std::function<void()> lastClosed;
};

TEST_F(LinkingTest, AnIdOfThisAccountIsLinkedThenAdoptedAndLoadsThisAccount) {
    ASSERT_FALSE(LoadThroughTheGame().error);
    ASSERT_FALSE(SaveThroughTheGame(SaveText(40)));
    const std::string uid = store->uid();
    ASSERT_FALSE(uid.empty());
    kit.playerId = "g-same";
    PlatformSyncService sync(*client, kit, hooks);

    // Linked to no account yet: the id is linked to this one, with no dialog.
    bool completed = false;
    sync.RequestGameServicesConnection([&] { completed = true; }, nullptr);
    ASSERT_TRUE(StepUntil([&] { return store->loadDataUsingGameServiceID(); }));
    EXPECT_TRUE(completed);
    EXPECT_TRUE(dialogs.empty());
    EXPECT_EQ(store->gameServicesID(), "g-same");
    EXPECT_EQ(LinkedUid("g-same"), uid);

    // Asked again, the id names this very account: the success dialog, then a reset.
    sync.RequestGameServicesConnection({}, nullptr);
    ASSERT_TRUE(StepUntil([&] { return !dialogs.empty(); }));
    EXPECT_EQ(dialogs, (std::vector<std::string>{"LinkDeviceSuccessDialog: linkDeviceSuccessfulContent"}));
    EXPECT_TRUE(savingBlocked);
    ASSERT_TRUE(lastClosed);
    lastClosed();
    EXPECT_EQ(resets, 1);

    // After the reset the game loads through the id: the same account and its save.
    const Loaded loaded = LoadThroughTheGame();
    ASSERT_FALSE(loaded.error);
    EXPECT_EQ(loaded.method, LoadMethod::GAME_SERVICE);
    EXPECT_EQ(store->uid(), uid);
    EXPECT_EQ(ZoltCoinsOf(loaded.root, "progress"), 40);
}

TEST_F(LinkingTest, KeepingThisDevicesSaveRepointsAnotherAccountsIdHere) {
    ASSERT_FALSE(LoadThroughTheGame().error);
    const std::string uid = store->uid();
    const std::string otherUid = OtherPlayerLinkedTo("g-other", 77, 5);
    ASSERT_NE(otherUid, uid);
    kit.playerId = "g-other";
    std::optional<SaveSummary> shownRemote;
    hooks.preloaderSaveSelection = [&](const SaveSummary& remoteSide, const SaveSummary&,
                                       std::function<void(const std::string&)> choose) {
        shownRemote = remoteSide;
        choose("LOCAL");
        return true;
    };
    PlatformSyncService sync(*client, kit, hooks);
    auto race = std::make_shared<SilentBootRaceHandler>();
    race->isSilentBoot = true;
    race->waitForGameServices = true;
    sync.RequestGameServicesConnection({}, race);
    ASSERT_TRUE(StepUntil([&] { return LinkedUid("g-other") == uid; }));
    ASSERT_TRUE(StepUntil([&] { return store->loadDataUsingGameServiceID(); }));
    ASSERT_TRUE(shownRemote.has_value());
    EXPECT_EQ(shownRemote->zoltCoins, 77);
    EXPECT_EQ(shownRemote->liquor, 5);
    EXPECT_FALSE(race->waitForGameServices);
    EXPECT_EQ(resets, 0);
    EXPECT_TRUE(kit.signedIn);

    // This device's save stays its own and the id now loads it.
    const Loaded loaded = LoadThroughTheGame();
    ASSERT_FALSE(loaded.error);
    EXPECT_EQ(loaded.method, LoadMethod::GAME_SERVICE);
    EXPECT_EQ(store->uid(), uid);
}

TEST_F(LinkingTest, TakingTheOtherAccountsSaveLoadsItAfterTheReset) {
    ASSERT_FALSE(LoadThroughTheGame().error);
    ASSERT_FALSE(SaveThroughTheGame(SaveText(1)));
    const std::string uid = store->uid();
    const std::string otherUid = OtherPlayerLinkedTo("g-other", 77, 5);
    kit.playerId = "g-other";
    hooks.preloaderSaveSelection = [](const SaveSummary&, const SaveSummary&,
                                      std::function<void(const std::string&)> choose) {
        choose("REMOTE");
        return true;
    };
    PlatformSyncService sync(*client, kit, hooks);
    auto race = std::make_shared<SilentBootRaceHandler>();
    race->isSilentBoot = true;
    race->waitForGameServices = true;
    sync.RequestGameServicesConnection({}, race);
    ASSERT_TRUE(StepUntil([&] { return resets == 1; }));
    EXPECT_TRUE(savingBlocked);
    EXPECT_TRUE(store->loadDataUsingGameServiceID());
    EXPECT_FALSE(race->waitForGameServices);
    // Nothing moved on the server: the id stays the other account's.
    EXPECT_EQ(LinkedUid("g-other"), otherUid);

    const Loaded loaded = LoadThroughTheGame();
    ASSERT_FALSE(loaded.error);
    EXPECT_EQ(loaded.method, LoadMethod::GAME_SERVICE);
    EXPECT_EQ(ZoltCoinsOf(loaded.root, "user"), 77);
    EXPECT_EQ(store->uid(), otherUid);
    EXPECT_EQ(store->previousUID(), uid);
}

// ---- account deletion ------------------------------------------------------------------

class DeletionTest : public AccountTest {
protected:
    DeletionTest() {
        hooks.blockSaving = [this](bool blocked) { savingBlocked = blocked; };
        hooks.quitGame = [this] { ++quits; };
        hooks.bootMessage = [this](const std::string& title, const std::string&, const std::string& button,
                                   std::function<void()> onButton) {
            messages.push_back(title);
            lastButton = button;
            lastAction = std::move(onButton);
            return true;
        };
    }
    ~DeletionTest() override { controller.reset(); }
    void StartController() {
        controller = std::make_unique<AccountDeletionController>(*client, hooks,
                                                                 AccountDeletionController::Intervals{7, 10});
        controller->OnStatusUpdated();
    }
    // Runs the game and the server's clock together.
    void Play(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            Run(1);
            now_ += 1;
        }
    }
    // The next start of the game on this device; with `server` the server restarts as well.
    void Restart(bool server) {
        controller.reset();
        StopClient();
        RestartGame();
        if (server)
            ClientAgainstServerTest::Restart();
        StartClient();
    }
    static std::string Stored() {
        return Engine::Prefs::GetString(AccountDeletionController::PREFERENCE_KEY);
    }

    AccountDeletionController::Hooks hooks;
    std::unique_ptr<AccountDeletionController> controller;
    bool savingBlocked = false;
    int quits = 0;
    std::vector<std::string> messages;
    std::string lastButton;
    std::function<void()> lastAction;
};

TEST_F(DeletionTest, ADeletionIsFollowedToItsEndAcrossRestartsOfTheGameAndTheServer) {
    // A first start asks, and a player with no deletion plays on.
    StartController();
    ASSERT_TRUE(StepUntil([&] { return controller->AcceptableToContinue(); }));
    EXPECT_EQ(Stored(), "STATUS_UNKNOWN");
    const Loaded first = LoadThroughTheGame();
    ASSERT_FALSE(first.error);
    const std::string uid = store->uid();
    ASSERT_FALSE(SaveThroughTheGame(SaveText(9)));
    const std::string saveFile = Engine::Application::persistentDataPath() + "/localUserDataStore.json";
    Engine::Files::WriteAtomic(saveFile, "{}");

    // The player asks for the deletion: the device is wiped and the status followed.
    Admin("requests", {{"reset", true}});
    controller->StartDeletionProcess();
    ASSERT_TRUE(StepUntil([&] { return Stored() == "STATUS_IN_PROGRESS"; }));
    EXPECT_TRUE(savingBlocked);
    EXPECT_FALSE(Engine::Files::Exists(saveFile));
    Play(8);
    EXPECT_EQ(Requests("requestAccountDeletionStatus"), 1);
    EXPECT_EQ(Stored(), "STATUS_IN_PROGRESS");

    // The game restarts between two status checks: the status outlived the wipe.
    Restart(false);
    EXPECT_EQ(AccountDeletionController::GetAccountDeletionStatusFromPreferences(),
              AccountDeletionStatus::STATUS_IN_PROGRESS);
    StartController();
    EXPECT_FALSE(controller->AcceptableToContinue());
    Play(8);
    EXPECT_EQ(Requests("requestAccountDeletionStatus"), 2);

    // And the server restarts: the deletion it accepted is still under way there.
    Restart(true);
    StartController();
    Play(8);
    EXPECT_EQ(Stored(), "STATUS_IN_PROGRESS");
    EXPECT_EQ(Requests("requestAccountDeletionStatus"), 1) << "counts start again with the server";

    // A minute after the request the server is done; the next check says so.
    ASSERT_TRUE(StepUntil([&] {
        if (Stored() != "STATUS_DONE")
            now_ += 1;
        return Stored() == "STATUS_DONE";
    }));
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), controller->settings().completedHeader);
    ASSERT_TRUE(lastAction);
    lastAction();
    EXPECT_EQ(Stored(), "STATUS_UNKNOWN");
    EXPECT_EQ(quits, 1);

    // The next start is a new player, on a server that keeps nothing of the old one.
    Restart(true);
    StartController();
    Play(1);
    EXPECT_TRUE(controller->AcceptableToContinue());
    const Loaded fresh = LoadThroughTheGame();
    ASSERT_FALSE(fresh.error);
    EXPECT_EQ(fresh.selection, GSSelectionType::LOCAL);
    EXPECT_NE(store->uid(), uid);
    EXPECT_EQ(ZoltCoinsOf(fresh.root, "user"), std::nullopt);
}

}  // namespace

}  // namespace client_accounts_test
