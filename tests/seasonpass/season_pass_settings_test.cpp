// The season pass's settings against our own backend server, over HTTP: the
// current pass and one by its id, the encrypted local copy that stands in when
// the server cannot be reached, and a copy that was tampered with or written
// for another key, which reads as the empty settings.

#include "seasonpass/SeasonPassChallengeSettingsDataManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "apps/backend/ClientFixture.h"
#include "engine/Files.h"
#include "engine/testing/LogCapture.h"
#include "seasonpass/SeasonPassServiceSources.h"
#include "seasonpass/records/SeasonPassParser.h"

namespace season_pass_settings_test {

namespace {

using namespace Moorfield::SeasonPass::Scripts::Challenges::SeasonPass;
using Engine::LogType;
using Manager = SeasonPassChallengeSettingsDataManager;
using Engine::Json;

constexpr const char* kDefaultPass = "sedge_pass_1";

// The port over the game's backend client, as the boot wires it.
class ClientCalls final : public SeasonPassBackendCalls {
public:
    void GetSeasonPass(ReplyAction onReply, ErrorAction onError) override {
        client->GetSeasonPass(std::move(onReply), std::move(onError));
    }
    void GetSeasonPassById(const std::string& id, ReplyAction onReply, ErrorAction onError) override {
        client->GetSeasonPassById(id, std::move(onReply), std::move(onError));
    }
    void GetAssetVersion(const std::string& playerId, ReplyAction onReply, ErrorAction onError) override {
        client->GetAssetVersion(playerId, std::move(onReply), std::move(onError));
    }
    BackendClient* client = nullptr;
};

class SeasonPassSettingsTest : public BackendServerTesting::ClientAgainstServerTest {
protected:
    SeasonPassSettingsTest() {
        Reconnect();
        SeasonPassServiceSources& sources = SeasonPassServiceSources::Get();
        sources.backend = &calls_;
        sources.fileSecretKey = [this] { return secret; };
    }
    ~SeasonPassSettingsTest() override { SeasonPassServiceSources::Get() = SeasonPassServiceSources(); }

    // A client of the server as it runs now (a restart moves its port).
    void Reconnect() {
        client_ = Client();
        calls_.client = client_.get();
    }

    template <class T>
    T Await(Engine::Async<T> task) {
        EXPECT_TRUE(StepUntil([&] { return task.IsCompleted(); }));
        if constexpr (std::is_void_v<T>)
            task.Result();
        else
            return task.Result();
    }
    // Loads the current settings once with the server up, so the copy holds them.
    std::string KeepALocalCopy() {
        Manager manager(nullptr);
        Await(manager.LoadDataTask(""));
        EXPECT_NE(manager.GetSettings(), nullptr);
        return manager.GetSettings() != nullptr ? SeasonPassParser::ToJson(*manager.GetSettings()).dump()
                                                : "";
    }

    std::string secret = "season-pass-file-secret";
    Engine::Testing::LogCapture logs;

private:
    std::unique_ptr<BackendClient> client_;
    ClientCalls calls_;
};

}  // namespace

TEST_F(SeasonPassSettingsTest, TheCurrentPassComesFromTheServerAndIsKeptEncrypted) {
    Manager manager(nullptr);
    Await(manager.LoadDataTask(""));
    ASSERT_NE(manager.GetSettings(), nullptr);
    EXPECT_EQ(manager.GetSettings()->ChallengeID(), kDefaultPass);
    EXPECT_TRUE(manager.GetSettings()->IsChallengeActive());
    EXPECT_FALSE(manager.IsLocalDataUsed());
    const std::optional<std::string> file = Engine::Files::ReadAll(manager.LocalCopyPath());
    ASSERT_TRUE(file.has_value()) << manager.LocalCopyPath();
    EXPECT_EQ(file->find(kDefaultPass), std::string::npos) << "the copy is encrypted";
    EXPECT_EQ(Requests("getSeasonPassConfig"), 1);
    EXPECT_EQ(Requests("getSeasonPassByIdConfig"), 0);
}

TEST_F(SeasonPassSettingsTest, APassByItsIdLeavesTheCurrentSettingsAlone) {
    Manager manager(nullptr);
    const auto byId = Await(manager.LoadDataById(kDefaultPass));
    ASSERT_NE(byId, nullptr);
    EXPECT_EQ(byId->ChallengeID(), kDefaultPass);
    EXPECT_EQ(manager.GetSettings(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(manager.LocalCopyPath())) << "a by-id load writes no copy";
    EXPECT_EQ(Await(manager.LoadDataById("no_such_pass")), nullptr) << "an unknown id gives none";
    EXPECT_EQ(Requests("getSeasonPassByIdConfig"), 2);
    EXPECT_EQ(Requests("getSeasonPassConfig"), 0);

    const auto applied = Await(manager.LoadDataByIdAndApply(kDefaultPass));
    ASSERT_NE(applied, nullptr);
    EXPECT_EQ(manager.GetSettings(), applied);
    EXPECT_FALSE(manager.IsLocalDataUsed());

    // An id given to the current-settings load asks by id, and keeps the copy.
    manager.ResetSettings();
    Await(manager.LoadDataTask(kDefaultPass));
    ASSERT_NE(manager.GetSettings(), nullptr);
    EXPECT_EQ(manager.GetSettings()->ChallengeID(), kDefaultPass);
    EXPECT_EQ(Requests("getSeasonPassByIdConfig"), 4);
    EXPECT_EQ(Requests("getSeasonPassConfig"), 0);
    EXPECT_TRUE(std::filesystem::exists(manager.LocalCopyPath()));
}

TEST_F(SeasonPassSettingsTest, WithTheServerDownTheLocalCopyStandsIn) {
    const std::string kept = KeepALocalCopy();
    server().Stop();
    Manager manager(nullptr);  // the next start of the game
    Await(manager.LoadDataTask(""));
    ASSERT_NE(manager.GetSettings(), nullptr);
    EXPECT_TRUE(manager.IsLocalDataUsed());
    EXPECT_EQ(SeasonPassParser::ToJson(*manager.GetSettings()).dump(), kept) << "the copy reads back whole";
    EXPECT_TRUE(logs.Contains(LogType::Error, "Error while requesting season pass settings: "));

    // The same failure by id: LoadDataTask falls back, LoadDataById fails.
    manager.ResetSettings();
    Await(manager.LoadDataTask(kDefaultPass));
    ASSERT_NE(manager.GetSettings(), nullptr);
    EXPECT_EQ(manager.GetSettings()->ChallengeID(), kDefaultPass);
    auto byId = manager.LoadDataById(kDefaultPass);
    EXPECT_TRUE(StepUntil([&] { return byId.IsCompleted(); }));
    EXPECT_TRUE(byId.IsFaulted());
    EXPECT_THROW(byId.Result(), Moorfield::SeasonPass::Scripts::Challenges::BackendRequestFailed);
}

TEST_F(SeasonPassSettingsTest, ATamperedOrForeignCopyReadsAsTheEmptySettings) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> spoil;
        std::string readingSecret;
    };
    const Case cases[] = {
        {"a byte of the data changed",
         [](const std::string& path) {
             std::string text = Engine::Files::ReadAll(path).value_or("");
             const size_t at = text.find("\"data\":\"") + 12;
             ASSERT_LT(at, text.size());
             text[at] = text[at] == 'A' ? 'B' : 'A';
             Engine::Files::WriteAtomic(path, text);
         },
         "season-pass-file-secret"},
        {"not JSON at all", [](const std::string& path) { Engine::Files::WriteAtomic(path, "\x01garbage{"); },
         "season-pass-file-secret"},
        {"signed with another key", [](const std::string&) {}, "another-file-secret"},
        {"no file secret at all", [](const std::string&) {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Reconnect();
        secret = "season-pass-file-secret";
        KeepALocalCopy();
        std::string path;
        {
            Manager probe(nullptr);
            path = probe.LocalCopyPath();
        }
        c.spoil(path);
        server().Stop();
        secret = c.readingSecret;
        Manager manager(nullptr);
        Await(manager.LoadDataTask(""));
        ASSERT_NE(manager.GetSettings(), nullptr);
        EXPECT_TRUE(manager.GetSettings()->ChallengeID().empty());
        EXPECT_FALSE(manager.GetSettings()->IsChallengeActive());
        EXPECT_TRUE(manager.IsLocalDataUsed());
    }
}

// A port that answers with what the test gives it, as a server other than
// ours might answer.
class CannedCalls final : public SeasonPassBackendCalls {
public:
    void GetSeasonPass(ReplyAction onReply, ErrorAction) override { onReply(reply); }
    void GetSeasonPassById(const std::string&, ReplyAction onReply, ErrorAction) override { onReply(reply); }
    void GetAssetVersion(const std::string&, ReplyAction onReply, ErrorAction) override { onReply(Json()); }
    Json reply;
};

// Settings the parser refuses (a server other than ours, a broken reply) never
// replace what the game runs nor the kept copy: the copy stands in, with the
// reason logged.
TEST_F(SeasonPassSettingsTest, HostileSettingsLeaveTheKeptCopyInCharge) {
    // The server's own reply, as the client hands it over, spoiled case by case.
    Json served;
    {
        ClientCalls* live = dynamic_cast<ClientCalls*>(SeasonPassServiceSources::Get().backend);
        ASSERT_NE(live, nullptr);
        bool answered = false;
        live->GetSeasonPass([&](const Json& reply) { served = reply, answered = true; },
                            [&](const BackendError&) { answered = true; });
        ASSERT_TRUE(StepUntil([&] { return answered; }));
        ASSERT_TRUE(served.is_object());
    }
    Json& document = served.contains("seasonPass") ? served["seasonPass"] : served;
    ASSERT_TRUE(document.contains("goalSettings")) << served.dump();
    const std::string kept = KeepALocalCopy();

    struct Case {
        const char* name;
        std::function<void(Json&)> spoil;
    };
    const Case cases[] = {
        {"no goal lanes at all", [](Json& d) { d.erase("goalSettings"); }},
        {"no id", [](Json& d) { d.erase("challengeId"); }},
        {"tracks that are no object", [](Json& d) { d["challengeProgressBarRewards"] = "Free"; }},
        {"a count past any number", [](Json& d) { d["dailyResetTimeInMinutes"] = "1e400"; }},
        {"settings that are a text", [](Json& d) { d = "<html>busy</html>"; }},
    };
    CannedCalls canned;
    SeasonPassBackendCalls* live = SeasonPassServiceSources::Get().backend;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json spoiled = served;
        c.spoil(spoiled.contains("seasonPass") ? spoiled["seasonPass"] : spoiled);
        canned.reply = spoiled;
        SeasonPassServiceSources::Get().backend = &canned;
        logs.Clear();
        Manager manager(nullptr);
        Await(manager.LoadDataTask(""));
        ASSERT_NE(manager.GetSettings(), nullptr) << c.name;
        EXPECT_TRUE(manager.IsLocalDataUsed()) << c.name;
        EXPECT_EQ(SeasonPassParser::ToJson(*manager.GetSettings()).dump(), kept) << c.name;
        EXPECT_TRUE(logs.Contains(LogType::Error, "Error while requesting season pass settings: "));
    }

    // A server that runs no pass now answers without settings: the pass is off, as the server says.
    canned.reply = Json{{"success", 1}};
    SeasonPassServiceSources::Get().backend = &canned;
    Manager manager(nullptr);
    Await(manager.LoadDataTask(""));
    EXPECT_EQ(manager.GetSettings(), nullptr);
    EXPECT_FALSE(manager.IsLocalDataUsed());
    SeasonPassServiceSources::Get().backend = live;
}

TEST_F(SeasonPassSettingsTest, TheFinishedPassDeletesItsCopy) {
    KeepALocalCopy();
    Manager manager(nullptr);
    ASSERT_TRUE(std::filesystem::exists(manager.LocalCopyPath()));
    manager.DeleteLocalData();
    EXPECT_FALSE(std::filesystem::exists(manager.LocalCopyPath()));
    server().Stop();
    Await(manager.LoadDataTask(""));
    ASSERT_NE(manager.GetSettings(), nullptr);
    EXPECT_TRUE(manager.GetSettings()->ChallengeID().empty()) << "no copy: the empty settings";
}

}  // namespace season_pass_settings_test
