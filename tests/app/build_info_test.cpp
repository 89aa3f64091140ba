/*
 * Checks how credentials and build-manifest pairs get from JSON files into the running game. The
 * tests write a resource into a temporary folder, point a static loader at that folder and read
 * the values back through the accessors. CredentialsInfo, LocalStoreService, ManifestInfo and
 * Device facts hold state for the whole process, so each fixture's TearDown clears what its tests
 * set. The MakeCredentialsTest cases run the real build script through the shell and load its
 * output with CredentialsInfo, which ties the script's format to the reader's.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/ManifestInfo.h"
#include "app/records/CredentialsInfo.h"
#include "boot/CredentialsStartUp.h"
#include "engine/Device.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/testing/LogCapture.h"
#include "save/LocalStoreService.h"
#include "support/TempFolder.h"

namespace build_info_test {

namespace {

using Engine::Testing::LogCapture;
using Moorfield::GenericStore::LocalStoreService;

// Test values only: never a shipped credential.
constexpr const char* kTestSigningKey = "TestOnlySigningKey0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHI";
// Both constants are spliced unescaped into JSON text below, so they must stay free of quotes and
// backslashes.
constexpr const char* kTestBackendSecret = "test-backend-secret-stage";

// An ofstream does not create folders, so the parents are made first. An existing file is
// truncated, which lets a loop rewrite the same resource. The temporary stream closes at the end
// of its statement, so the text is complete before a loader or the script opens the file.
void WriteFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path) << text;
}

// UseResources is given the folder alone, so this relative path has to match the one the loader
// looks for.
std::string CredentialsResource(const Testing::TempFolder& folder) {
    return folder.path + "/BuildInfo/credentialsInfo.asset";
}

class CredentialsTest : public ::testing::Test {
protected:
    // The loader still refers to this test's folder and the signing key is static in the store;
    // both would otherwise carry over into later tests.
    void TearDown() override {
        CredentialsInfo::SetLoader(nullptr);
        LocalStoreService::SetFileSigningKey("");
    }
    // gtest builds a new fixture for each test, so no resource is there until a test writes one.
    // The missing-resource test depends on that.
    Testing::TempFolder resources;
};

TEST_F(CredentialsTest, ReadsEveryFieldOfTheResource) {
    WriteFile(CredentialsResource(resources), std::string(R"({"encryptedFileSecretKey": "cache-key",
        "backendKeyStage": ")") + kTestBackendSecret +
                                                  R"(", "telvarApp_android_dev": "app-id",
        "swrveAppIdDev": 42, "singularAPIKey": "attr-key", "fileSigningKey": ")" +
                                                  kTestSigningKey + R"("})");
    CredentialsInfo::UseResources(resources.path);

    CredentialsInfo* credentials = CredentialsInfo::instance();
    ASSERT_NE(credentials, nullptr);
    EXPECT_EQ(credentials->encryptedFileSecretKey, "cache-key");
    EXPECT_EQ(credentials->backendKeyStage, kTestBackendSecret);
    // Left out of the JSON above: an absent field reads as empty text and does not stop the other
    // fields from loading.
    EXPECT_EQ(credentials->backendKeyDev, "");
    EXPECT_EQ(credentials->telvarApp_android_dev, "app-id");
    EXPECT_EQ(credentials->swrveAppIdDev, 42);
    EXPECT_EQ(credentials->singularAPIKey, "attr-key");
    EXPECT_EQ(credentials->fileSigningKey, kTestSigningKey);
    EXPECT_EQ(CredentialsInfo::instance(), credentials);  // kept, not read again
}

TEST_F(CredentialsTest, StartUpHandsTheFileSigningKeyToTheStore) {
    WriteFile(CredentialsResource(resources),
              std::string(R"({"fileSigningKey": ")") + kTestSigningKey + R"("})");
    CredentialsInfo::UseResources(resources.path);
    // Capturing starts before the hand-over, so that whatever it logs is searched below.
    LogCapture log;

    EXPECT_TRUE(HandFileSigningKeyToStore());
    // The hand-over is checked by its effect: the hash made with the handed key must equal the one
    // made after the known key is set directly.
    std::string handed = LocalStoreService::ComputeHash("payload");
    LocalStoreService::SetFileSigningKey(kTestSigningKey);
    EXPECT_EQ(handed, LocalStoreService::ComputeHash("payload"));
    for (const auto& entry : log.entries())
        EXPECT_EQ(entry.message.find(kTestSigningKey), std::string::npos);
}

TEST_F(CredentialsTest, WithoutTheResourceThereIsNoInstanceAndStartUpGoesOn) {
    CredentialsInfo::UseResources(resources.path);
    LogCapture log;
    // A missing resource gives null, not an object with empty fields, so callers have to check the
    // pointer.
    EXPECT_EQ(CredentialsInfo::instance(), nullptr);

    // A working key is set first. The throw below then shows that the failed hand-over removed it,
    // not that the store never had one.
    LocalStoreService::SetFileSigningKey(kTestSigningKey);
    EXPECT_FALSE(HandFileSigningKeyToStore());
    // The old key is gone: nothing is signed with a key the credentials do not give.
    EXPECT_THROW(LocalStoreService::ComputeHash("payload"), std::exception);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "No file-signing key"));
}

TEST_F(CredentialsTest, BrokenResourcesAreLoggedWithoutTheirValues) {
    // hasInstance separates two degrees of damage. Text that is no JSON object gives no instance,
    // while an object with one value of the wrong type still gives an instance, and the log names
    // the bad field.
    struct Case {
        const char* text;
        bool hasInstance;
        const char* logged;
    };
    // The first text breaks off after the comma and cannot be parsed. The second is valid JSON but
    // an array, and ends in the same message.
    const Case cases[] = {
        {R"({"backendKeyProd": "test-secret-in-broken-file", )", false, "not a JSON object"},
        {R"(["test-secret-in-broken-file"])", false, "not a JSON object"},
        {R"({"backendKeyProd": ["test-secret-in-broken-file"], "backendKeyDev": "ok"})", true,
         "backendKeyProd"},
        {R"({"swrveAppId": "test-secret-in-broken-file"})", true, "swrveAppId"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WriteFile(CredentialsResource(resources), c.text);
        // Needed in each round: a loaded instance is kept, so without a new UseResources call the
        // fourth case would see the third one's object.
        CredentialsInfo::UseResources(resources.path);
        LogCapture log;
        CredentialsInfo* credentials = CredentialsInfo::instance();
        EXPECT_EQ(credentials != nullptr, c.hasInstance);
        EXPECT_TRUE(log.Contains(Engine::LogType::Error, c.logged));
        // A message that quoted the bad input would put a secret in the log, so all entries are
        // searched, not just the expected error.
        for (const auto& entry : log.entries())
            EXPECT_EQ(entry.message.find("test-secret-in-broken-file"), std::string::npos);
    }
}

// The build's step that writes the resource from the credentials file.
class MakeCredentialsTest : public ::testing::Test {
protected:
    // The single quotes keep paths with spaces whole, but a path must not contain a single quote
    // itself. The result is the raw value of std::system, so compare it with 0 only. The script's
    // error output is dropped.
    static int Run(const std::string& credentials, const std::string& resource) {
        std::string script = std::string(MOORFIELD_FIXTURES_DIR) + "/../../scripts/make-credentials";
        std::string command = "'" + script + "' '" + credentials + "' '" + resource + "' 2>/dev/null";
        return std::system(command.c_str());
    }
    void TearDown() override { CredentialsInfo::SetLoader(nullptr); }
    Testing::TempFolder folder;
};

TEST_F(MakeCredentialsTest, ACopyOfTheConfiguredFileBecomesTheResource) {
    std::string credentials = folder.path + "/config/game_credentials.json";
    WriteFile(credentials, std::string(R"({"fileSigningKey": ")") + kTestSigningKey + R"("})");
    // Nothing has made res/BuildInfo yet, so the script has to create the folders itself.
    ASSERT_EQ(Run(credentials, folder.path + "/res/BuildInfo/credentialsInfo.asset"), 0);

    CredentialsInfo::UseResources(folder.path + "/res");
    ASSERT_NE(CredentialsInfo::instance(), nullptr);
    EXPECT_EQ(CredentialsInfo::instance()->fileSigningKey, kTestSigningKey);
    // Only group and other bits are tested. Mode 0600 leaves nothing after the mask and passes;
    // 0640 leaves 0040 and fails.
    auto mode = std::filesystem::status(folder.path + "/res/BuildInfo/credentialsInfo.asset").permissions();
    EXPECT_EQ(mode & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
}

TEST_F(MakeCredentialsTest, AMissingFileIsCreatedOnceWithRandomValuesThatLaterBuildsKeep) {
    std::string credentials = folder.path + "/config/moorfield/game_credentials.json";
    ASSERT_EQ(Run(credentials, folder.path + "/a/BuildInfo/credentialsInfo.asset"), 0);
    // The first run had to create the credentials file; this one finds it and must reuse its
    // values.
    ASSERT_EQ(Run(credentials, folder.path + "/b/BuildInfo/credentialsInfo.asset"), 0);

    CredentialsInfo::UseResources(folder.path + "/a");
    ASSERT_NE(CredentialsInfo::instance(), nullptr);
    // Copied, because the next UseResources call replaces the instance the text belongs to.
    std::string first = CredentialsInfo::instance()->fileSigningKey;
    // The same length as kTestSigningKey. Letters and digits alone need no escaping in JSON.
    EXPECT_EQ(first.size(), 63u);
    EXPECT_EQ(first.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"),
              std::string::npos);
    EXPECT_FALSE(CredentialsInfo::instance()->backendKeyDev.empty());
    CredentialsInfo::UseResources(folder.path + "/b");
    EXPECT_EQ(CredentialsInfo::instance()->fileSigningKey, first);

    // Another checkout with its own file gets its own values.
    std::string other = folder.path + "/elsewhere/game_credentials.json";
    ASSERT_EQ(Run(other, folder.path + "/c/BuildInfo/credentialsInfo.asset"), 0);
    CredentialsInfo::UseResources(folder.path + "/c");
    EXPECT_NE(CredentialsInfo::instance()->fileSigningKey, first);
}

TEST_F(MakeCredentialsTest, AFileThatCannotBeCreatedLeavesTheBuildWithoutCredentials) {
    // A regular file stands where a folder is needed, so creation fails even for a user whom
    // permissions would not stop.
    std::string blocker = folder.path + "/blocker";
    WriteFile(blocker, "a file, not a folder");
    std::string resource = folder.path + "/res/BuildInfo/credentialsInfo.asset";
    WriteFile(resource, R"({"fileSigningKey": "left over from an earlier build"})");

    // The script still reports success, so the build goes on, but it must delete the old resource
    // or the build would carry an earlier key.
    EXPECT_EQ(Run(blocker + "/game_credentials.json", resource), 0);
    EXPECT_FALSE(std::filesystem::exists(resource));
    CredentialsInfo::UseResources(folder.path + "/res");
    EXPECT_EQ(CredentialsInfo::instance(), nullptr);
}

// --- build manifest -------------------------------------------------------------

class ManifestTest : public ::testing::Test {
protected:
    void TearDown() override {
        ManifestInfo::Clear();
        Engine::Device::facts().isEditor = false;
    }
    // In the editor ReadFromFile also writes to this path, which the last test reads back.
    std::string ManifestPath() const { return resources.path + "/BuildInfo/buildInfo.json"; }
    Testing::TempFolder resources;
};

TEST_F(ManifestTest, ReadsThePairsAndRaisesLoaded) {
    WriteFile(ManifestPath(), R"({"scmBranch": "main", "scmCommitId": "abc123", "buildNumber": "17",
        "cloudBuildTargetName": "android", "environment": "STAGE", "stageServerIndex": "2", "extra": "x"})");
    int loaded = 0;
    Engine::Subscription subscription = ManifestInfo::onManifestLoaded().Subscribe([&] { ++loaded; });
    // The event is raised inside this call, so the subscription has to exist before it; no frame
    // is stepped before the count is checked.
    ManifestInfo::ReadFromFile(true, resources.path);

    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(ManifestInfoHelper::scmBranch(), "main");
    EXPECT_EQ(ManifestInfoHelper::scmCommit(), "abc123");
    EXPECT_EQ(ManifestInfoHelper::buildNumber(), "17");
    EXPECT_EQ(ManifestInfoHelper::cloudBuildTargetName(), "android");
    EXPECT_EQ(ManifestInfoHelper::environment(), "STAGE");
    EXPECT_EQ(ManifestInfoHelper::stageServerIndex(), 2);
    // Keys without an accessor of their own are kept too, and an absent key gives nullopt, not
    // empty text.
    EXPECT_EQ(ManifestInfo::GetValue("extra"), "x");
    EXPECT_EQ(ManifestInfo::GetValue("missing"), std::nullopt);
}

TEST_F(ManifestTest, StageServerIndexTable) {
    // The whole text has to be a number: "3x" gives 0, not 3. Negative values pass unclamped, so
    // "-1" stays -1. A result of 0 can therefore mean zero, bad text or no value.
    const std::pair<const char*, int32_t> cases[] = {{"2", 2}, {"abc", 0}, {"", 0}, {"3x", 0}, {"-1", -1}};
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        ManifestInfo::SetPair(ManifestInfoHelper::STAGE_SERVER_INDEX, text);
        EXPECT_EQ(ManifestInfoHelper::stageServerIndex(), expected);
    }
    ManifestInfo::Clear();
    EXPECT_EQ(ManifestInfoHelper::stageServerIndex(), 0);
}

TEST_F(ManifestTest, AValueThatIsNotTextEndsTheReadKeepingTheEarlierPairs) {
    // The order in the file matters. scmBranch is stored, the number 17 ends the read, and
    // environment is never reached. No loaded event follows, although one pair is already in
    // place.
    WriteFile(ManifestPath(), R"({"scmBranch": "main", "buildNumber": 17, "environment": "PROD"})");
    int loaded = 0;
    Engine::Subscription subscription = ManifestInfo::onManifestLoaded().Subscribe([&] { ++loaded; });
    LogCapture log;
    ManifestInfo::ReadFromFile(true, resources.path);

    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(ManifestInfoHelper::scmBranch(), "main");
    EXPECT_EQ(ManifestInfoHelper::environment(), std::nullopt);
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1u);
}

TEST_F(ManifestTest, AMissingManifestIsAnErrorOutsideTheEditorAndTheDefaultInIt) {
    LogCapture log;
    ManifestInfo::ReadFromFile(true, resources.path);
    EXPECT_EQ(ManifestInfoHelper::scmBranch(), std::nullopt);
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1u);

    // The same call on the same empty folder now takes the editor's path and falls back to default
    // values.
    Engine::Device::facts().isEditor = true;
    ManifestInfo::ReadFromFile(true, resources.path);
    EXPECT_EQ(ManifestInfoHelper::scmBranch(), "DEV");
    EXPECT_EQ(ManifestInfoHelper::scmCommit(), "N/A");
    EXPECT_EQ(ManifestInfoHelper::stageServerIndex(), 0);
    // The test wrote no manifest, so this file comes from ReadFromFile.
    std::optional<Engine::Json> written = Engine::TryParseJson(*Engine::Files::ReadAll(ManifestPath()));
    ASSERT_TRUE(written);
    EXPECT_EQ(written->begin().key(), "scmBranch");
    // The index is written as text, because a JSON number would end the next read, as 17 does in
    // the test above.
    EXPECT_EQ((*written)["stageServerIndex"], "0");
}

}  // namespace

}  // namespace build_info_test
