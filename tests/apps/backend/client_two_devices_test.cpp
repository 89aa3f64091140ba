// One account on two devices, the game's own services against the real server
// over HTTP: the game-services sign-in to an account our server keeps (a device
// without the account's credentials, or with wrong ones, is refused, and the
// right ones answer the account's player id), and the cloud save's version (a
// save based on a version another device replaced is a failed save that asks
// for the reload, a reload stands on the newer version, and a save whose reply
// was lost does not make the next one a conflict).

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/backend/ClientFixture.h"
#include "backend/AccountGameServices.h"
#include "backend/BackendServiceCallStoreWrapper.h"
#include "engine/Application.h"
#include "engine/Files.h"

namespace client_two_devices_test {

namespace {

using BackendServerTesting::ClientAgainstServerTest;
using namespace Moorfield::GenericStore;

constexpr const char* kSecret = "a long enough secret";

std::string SaveText(int cash) {
    Engine::Json text = Engine::Json::object();
    for (const char* node : {"user", "progress", "event"})
        text[node] = Engine::Json{{"cash", cash}};
    return Engine::WriteJson(text);
}

class TwoDevicesTest : public ClientAgainstServerTest {
protected:
    TwoDevicesTest() {
        client = Client();
        remote = std::make_unique<BackendServiceCallStoreWrapper>(client.get());
        remote->SetStaleSavePrompt([this] { ++stalePrompts; });
    }
    ~TwoDevicesTest() override {
        kit.reset();
        remote.reset();
        client.reset();
    }

    bool LoadThroughTheGame() {
        std::optional<GSErrorOpt> loaded;
        remote->Load([&](GSSelectionType, LoadMethod, GSObjectPtr, GSErrorOpt error) { loaded = error; });
        EXPECT_TRUE(StepUntil([&] { return loaded.has_value(); }));
        return loaded && !*loaded;
    }
    GSErrorOpt SaveThroughTheGame(int cash) {
        std::optional<GSErrorOpt> saved;
        remote->Save(Category::User, SaveText(cash), [&](GSErrorOpt error) { saved = error; });
        EXPECT_TRUE(StepUntil([&] { return saved.has_value(); }));
        return saved.value_or(GSError(GSErrorType::SaveFailed, "no answer"));
    }
    // The other device of the account saves, on the version it names.
    nlohmann::json OtherDeviceSaves(int cash, const std::string& version) {
        const std::string session = Load(Device())["sessionKey"];
        auto fields = SaveFields({{"cash", cash}}, {{"season", 1}}, {{"event", "none"}});
        fields.emplace_back("saveVersion", version);
        fields.emplace_back("saveToken", "other-" + version);
        return Post("saveUserData", Full(Device(), session, fields));
    }
    int CloudCash() {
        const auto reply = Load(Device());
        return reply["user"].contains("user") ? reply["user"]["user"].value("cash", -1) : -1;
    }
    void WriteCredentials(const std::string& text) {
        Engine::Files::WriteAtomic((std::filesystem::path(Engine::Application::persistentDataPath()) /
                                    AccountGameServices::kCredentialsFile)
                                       .string(),
                                   text);
    }
    // The kit's sign-in: its outcome.
    std::optional<std::pair<bool, std::string>> SignIn() {
        kit = std::make_unique<AccountGameServices>(*client);
        std::optional<std::pair<bool, std::string>> outcome;
        kit->Authenticate([&](bool success, const std::optional<std::string>& error) {
            outcome.emplace(success, error.value_or(""));
        });
        EXPECT_TRUE(StepUntil([&] { return outcome.has_value(); }));
        return outcome;
    }

    std::unique_ptr<BackendClient> client;
    std::unique_ptr<BackendServiceCallStoreWrapper> remote;
    std::unique_ptr<AccountGameServices> kit;
    int stalePrompts = 0;
};

TEST_F(TwoDevicesTest, TheSignInAnswersTheAccountsPlayerIdOnlyForItsOwnCredentials) {
    const std::string playerId =
        Admin("gameServicesAccount", {{"name", "ana"}, {"secret", kSecret}}).value("playerId", "");
    ASSERT_FALSE(playerId.empty());
    struct Case {
        const char* what;
        std::optional<std::string> file;  // none: no file
        bool signedIn;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"no credentials", std::nullopt, false, "this device has no game-services account"},
        {"a file that is not JSON", std::string("name=ana"), false,
         "this device has no game-services account"},
        {"no secret", std::string(R"({"name": "ana"})"), false, "this device has no game-services account"},
        {"a number for a secret", std::string(R"({"name": "ana", "secret": 12345678})"), false,
         "this device has no game-services account"},
        {"a file past its cap",
         std::string(R"({"name": "ana", "secret": ")") + std::string(5000, 's') + "\"}", false,
         "this device has no game-services account"},
        {"a wrong secret", std::string(R"({"name": "ana", "secret": "not the secret"})"), false,
         "WRONG_USER"},
        {"another name", std::string(R"({"name": "bo", "secret": "a long enough secret"})"), false,
         "WRONG_USER"},
        {"the account's own", std::string(R"({"name": "ana", "secret": "a long enough secret"})"), true, ""},
    };
    for (const auto& c : cases) {
        const auto path = std::filesystem::path(Engine::Application::persistentDataPath()) /
                          AccountGameServices::kCredentialsFile;
        std::filesystem::remove(path);
        if (c.file)
            WriteCredentials(*c.file);
        const auto outcome = SignIn();
        ASSERT_TRUE(outcome) << c.what;
        EXPECT_EQ(outcome->first, c.signedIn) << c.what;
        EXPECT_EQ(outcome->second, c.error) << c.what;
        EXPECT_EQ(kit->IsSignedIn(), c.signedIn) << c.what;
        EXPECT_EQ(kit->LocalPlayerId(), c.signedIn ? playerId : "") << c.what;
    }
    kit->SignOut();
    EXPECT_FALSE(kit->IsSignedIn());
    EXPECT_EQ(kit->LocalPlayerId(), "");
}

TEST_F(TwoDevicesTest, ASaveOnAReplacedVersionFailsAsksForTheReloadAndTheReloadStandsOnTheNewerOne) {
    ASSERT_TRUE(LoadThroughTheGame());
    EXPECT_EQ(remote->cloudSaveVersion(), 0);
    ASSERT_FALSE(SaveThroughTheGame(10));
    EXPECT_EQ(remote->cloudSaveVersion(), 1);

    // The other device, which loaded version 1 too, saves first.
    ASSERT_EQ(OtherDeviceSaves(50, "1")["saveVersion"], 2);
    const GSErrorOpt refused = SaveThroughTheGame(20);
    ASSERT_TRUE(refused) << "a save the server refused was reported as saved";
    EXPECT_EQ(refused->type, GSErrorType::SaveFailed);
    EXPECT_EQ(stalePrompts, 1);
    EXPECT_EQ(CloudCash(), 50) << "the other device's progress stays";

    // The reload stands on the newer version: the next save is stored.
    ASSERT_TRUE(LoadThroughTheGame());
    EXPECT_EQ(remote->cloudSaveVersion(), 2);
    ASSERT_FALSE(SaveThroughTheGame(60));
    EXPECT_EQ(CloudCash(), 60);
    EXPECT_EQ(stalePrompts, 1);
}

TEST_F(TwoDevicesTest, ASaveWhoseReplyWasLostDoesNotMakeTheNextOneAConflict) {
    ASSERT_TRUE(LoadThroughTheGame());
    ASSERT_FALSE(SaveThroughTheGame(10));
    // The server stores the save and the connection closes before its reply's body.
    Admin("fault", {{"kind", "drop"}, {"route", "saveUserData"}, {"count", 1}});
    const GSErrorOpt lost = SaveThroughTheGame(20);
    EXPECT_TRUE(lost) << "no reply came";
    Admin("clearFaults", nlohmann::json::object());
    const int stored = CloudCash();
    EXPECT_TRUE(stored == 20 || stored == 10) << stored;

    ASSERT_FALSE(SaveThroughTheGame(30)) << "the lost save was this device's own";
    EXPECT_EQ(CloudCash(), 30);
    EXPECT_EQ(stalePrompts, 0);
    // And a version replaced by another device is still refused after it.
    const int version = static_cast<int>(remote->cloudSaveVersion().value_or(-1));
    ASSERT_EQ(OtherDeviceSaves(70, std::to_string(version))["success"], 1);
    EXPECT_TRUE(SaveThroughTheGame(80));
    EXPECT_EQ(stalePrompts, 1);
    EXPECT_EQ(CloudCash(), 70);
}

}  // namespace

}  // namespace client_two_devices_test
