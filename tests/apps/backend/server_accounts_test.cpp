// The game-services accounts and the cloud save's version on our server over
// real HTTP: an account made by the admin signs in from any device and answers
// the same player id; hostile sign-ins and admin calls are refused and change
// nothing; the secret is never logged; two devices of one account cannot
// overwrite each other's cloud progress (a save based on a replaced version is
// refused, the same save sent again after a lost reply is not); an account's
// deletion drops its version.

#include <string>
#include <vector>

#include "tests/apps/backend/BackendFixture.h"

namespace server_accounts_test {

namespace {

using BackendServerTesting::BackendServerTest;
using nlohmann::json;

constexpr const char* kSecret = "correct horse battery";

class AccountRoutes : public BackendServerTest {
protected:
    std::string MakeAccount(const std::string& name) {
        const json reply = Admin("gameServicesAccount", {{"name", name}, {"secret", kSecret}});
        return reply.value("playerId", std::string());
    }
    json SignIn(const Backend::Wire::Fields& fields) { return Post("gameServicesSignIn", Common(fields)); }
    // A save of the device, through the game-services id when one is given, naming a base version.
    json SaveAt(const std::string& device, const std::string& session, const std::string& gameServiceId,
                int cash, const std::string& baseVersion, const std::string& token) {
        auto fields = SaveFields({{"cash", cash}}, {{"season", 1}}, {{"event", "none"}});
        if (!baseVersion.empty())
            fields.emplace_back("saveVersion", baseVersion);
        if (!token.empty())
            fields.emplace_back("saveToken", token);
        return Post("saveUserData", Full(device, session, fields, gameServiceId));
    }
    // The cash of the save the account's player holds in the cloud.
    int StoredCash(const std::string& device, const std::string& gameServiceId = "") {
        const json reply = Load(device, "", gameServiceId);
        return reply["user"].contains("user") ? reply["user"]["user"].value("cash", -1) : -1;
    }
};

TEST_F(AccountRoutes, AnAccountSignsInFromAnyDeviceAndHostileSignInsAreRefused) {
    const std::string playerId = MakeAccount("ana.moor");
    ASSERT_FALSE(playerId.empty());
    const std::string other = MakeAccount("bo_moor");
    EXPECT_NE(other, playerId) << "each account has its own player id";

    const json good = SignIn({{"accountName", "ana.moor"}, {"accountSecret", kSecret}});
    EXPECT_EQ(good["success"], 1) << good;
    EXPECT_EQ(good["gameServicesPlayerId"], playerId);

    struct Case {
        const char* what;
        Backend::Wire::Fields fields;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"a wrong secret",
         {{"accountName", "ana.moor"}, {"accountSecret", "correct horse batterY"}},
         "WRONG_USER"},
        {"an unknown name", {{"accountName", "nobody"}, {"accountSecret", kSecret}}, "WRONG_USER"},
        {"an empty secret", {{"accountName", "ana.moor"}, {"accountSecret", ""}}, "WRONG_USER"},
        {"a secret past its cap",
         {{"accountName", "ana.moor"}, {"accountSecret", std::string(2000, 'x')}},
         "WRONG_USER"},
        {"a name past its cap",
         {{"accountName", std::string(5000, 'a')}, {"accountSecret", kSecret}},
         "WRONG_USER"},
        {"a name with a quote",
         {{"accountName", "ana.moor' OR '1'='1"}, {"accountSecret", kSecret}},
         "WRONG_USER"},
        {"a name with a NUL",
         {{"accountName", std::string("ana.moor\0x", 10)}, {"accountSecret", kSecret}},
         "WRONG_USER"},
        {"no secret", {{"accountName", "ana.moor"}}, "MISSING_PARAMETERS"},
        {"no name", {{"accountSecret", kSecret}}, "MISSING_PARAMETERS"},
    };
    for (const auto& c : cases) {
        const json reply = SignIn(c.fields);
        EXPECT_EQ(reply["success"], 0) << c.what;
        EXPECT_EQ(reply["error"], c.error) << c.what;
        EXPECT_FALSE(reply.contains("gameServicesPlayerId")) << c.what;
    }
    const json unsigned_ =
        Post("gameServicesSignIn", Common({{"accountName", "ana.moor"}, {"accountSecret", kSecret}}),
             "another key");
    EXPECT_EQ(unsigned_["error"], "INVALID_AUTH");

    // A restart keeps the account.
    Restart();
    EXPECT_EQ(SignIn({{"accountName", "ana.moor"}, {"accountSecret", kSecret}})["gameServicesPlayerId"],
              playerId);
    for (const auto& line : Logs())
        EXPECT_EQ(line.find(kSecret), std::string::npos) << "the secret was logged: " << line;
}

TEST_F(AccountRoutes, TheAdminRefusesBadAccountsAndChangesNothing) {
    MakeAccount("taken");
    struct Case {
        const char* what;
        json body;
    };
    const std::vector<Case> cases = {
        {"a taken name", {{"name", "taken"}, {"secret", "another secret"}}},
        {"a short secret", {{"name", "fresh"}, {"secret", "short"}}},
        {"a secret past its cap", {{"name", "fresh"}, {"secret", std::string(129, 's')}}},
        {"a short name", {{"name", "ab"}, {"secret", kSecret}}},
        {"a name with a space", {{"name", "a b c"}, {"secret", kSecret}}},
        {"a number for a name", {{"name", 12345}, {"secret", kSecret}}},
        {"no secret", {{"name", "fresh"}}},
    };
    for (const auto& c : cases) {
        const auto [status, reply] = AdminCall("gameServicesAccount", c.body);
        EXPECT_EQ(status, 400) << c.what;
        EXPECT_EQ(reply.value("ok", true), false) << c.what;
    }
    EXPECT_EQ(SignIn({{"accountName", "taken"}, {"accountSecret", "another secret"}})["error"], "WRONG_USER")
        << "the taken name kept its own secret";
    EXPECT_EQ(SignIn({{"accountName", "fresh"}, {"accountSecret", kSecret}})["error"], "WRONG_USER");
    httplib::Client client("127.0.0.1", port_);
    const auto keyless = client.Post("/admin/gameServicesAccount",
                                     json{{"name", "x-y-z"}, {"secret", kSecret}}.dump(), "application/json");
    ASSERT_TRUE(keyless);
    EXPECT_EQ(keyless->status, 403);
}

TEST_F(AccountRoutes, TwoDevicesOfOneAccountNeverOverwriteEachOthersProgress) {
    const std::string account = MakeAccount("shared");
    // Device A plays, links the account and saves.
    const json loadA = Load("phone-a");
    const std::string sessionA = loadA["sessionKey"];
    EXPECT_EQ(loadA["saveVersion"], 0);
    EXPECT_EQ(Post("addGameServicesID", Full("phone-a", sessionA, {}, account))["success"], 1);
    json saved = SaveAt("phone-a", sessionA, "", 100, "0", "a-1");
    ASSERT_EQ(saved["success"], 1) << saved;
    EXPECT_EQ(saved["saveVersion"], 1);

    // Device B signs in with the same account: A's progress and version arrive.
    const json loadB = Load("phone-b", "", account);
    EXPECT_EQ(loadB["loadedFrom"], "GAME_SERVICE");
    EXPECT_EQ(loadB["user"]["user"]["cash"], 100);
    EXPECT_EQ(loadB["saveVersion"], 1);
    const std::string sessionB = loadB["sessionKey"];

    // Both play on; A saves first, so B's save, based on version 1, is refused.
    EXPECT_EQ(SaveAt("phone-a", sessionA, "", 150, "1", "a-2")["saveVersion"], 2);
    const json stale = SaveAt("phone-b", sessionB, account, 120, "1", "b-1");
    EXPECT_EQ(stale["success"], 0);
    EXPECT_EQ(stale["error"], "SAVE_VERSION_CONFLICT");
    EXPECT_EQ(StoredCash("phone-a"), 150) << "A's progress stays";

    // B reloads: A's newer progress, and B's next save stands on it.
    const json reload = Load("phone-b", "stamp", account);
    EXPECT_EQ(reload["saveVersion"], 2);
    EXPECT_EQ(reload["dataSource"], "UNDECIDED") << "B holds a save of its own: the client compares";
    EXPECT_EQ(SaveAt("phone-b", reload["sessionKey"], account, 160, "2", "b-2")["saveVersion"], 3);
    EXPECT_EQ(StoredCash("phone-a"), 160);
    // And now A is the stale one.
    EXPECT_EQ(SaveAt("phone-a", sessionA, "", 170, "2", "a-3")["error"], "SAVE_VERSION_CONFLICT");
    EXPECT_EQ(StoredCash("phone-a"), 160);
}

TEST_F(AccountRoutes, ASaveSentAgainIsAnsweredAsStoredAndHostileVersionsAreRefused) {
    const std::string session = Load("phone")["sessionKey"];
    ASSERT_EQ(SaveAt("phone", session, "", 10, "0", "tok-1")["saveVersion"], 1);
    // The reply was lost and the same save goes again: answered as stored, nothing moves.
    const json again = SaveAt("phone", session, "", 10, "0", "tok-1");
    EXPECT_EQ(again["success"], 1) << again;
    EXPECT_EQ(again["saveVersion"], 1);
    // Another save on the old base is a conflict, even from the same device.
    EXPECT_EQ(SaveAt("phone", session, "", 11, "0", "tok-2")["error"], "SAVE_VERSION_CONFLICT");

    const std::vector<std::string> hostile = {
        "-1", "abc", "1e3", " 1", "1 ", "0x1", "99999999999999999999999", "9223372036854775807", "+1", "2"};
    for (const auto& version : hostile) {
        const json reply = SaveAt("phone", session, "", 999, version, "tok-h");
        EXPECT_EQ(reply["error"], "SAVE_VERSION_CONFLICT") << version;
    }
    // A token past its cap or of other characters is kept as none: a replay then cannot match it.
    ASSERT_EQ(SaveAt("phone", session, "", 20, "1", std::string(65, 'x'))["saveVersion"], 2);
    EXPECT_EQ(SaveAt("phone", session, "", 20, "1", std::string(65, 'x'))["error"], "SAVE_VERSION_CONFLICT");
    EXPECT_EQ(StoredCash("phone"), 20);
    // A client that names no version is stored as before.
    EXPECT_EQ(SaveAt("phone", session, "", 30, "", "")["saveVersion"], 3);
    EXPECT_EQ(StoredCash("phone"), 30);
}

TEST_F(AccountRoutes, ADeletedAccountsNextPlayerStartsAtVersionZero) {
    const std::string session = Load("phone")["sessionKey"];
    ASSERT_EQ(SaveAt("phone", session, "", 10, "0", "t1")["saveVersion"], 1);
    EXPECT_EQ(Post("requestAccountDeletion", Full("phone", session))["success"], 1);
    now_ += 3600;
    EXPECT_EQ(Post("requestAccountDeletionStatus", Full("phone", ""))["status"], "STATUS_DONE");
    const json fresh = Load("phone");
    EXPECT_EQ(fresh["saveVersion"], 0);
    EXPECT_FALSE(fresh["user"].contains("user"));
    EXPECT_EQ(SaveAt("phone", fresh["sessionKey"], "", 5, "0", "t2")["saveVersion"], 1);
}

}  // namespace

}  // namespace server_accounts_test
