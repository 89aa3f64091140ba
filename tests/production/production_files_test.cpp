// The encrypted file manager compiled as PRODUCTION: it never writes the plain
// readable copy beside its encrypted file.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/files/GenericEncryptedFileManager.h"
#include "core/files/PlayerID.h"
#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/testing/FrameDriver.h"
#include "support/TestRecords.h"

namespace production_files_test {

using Moorfield::Core::Encryption::GenericEncryptedFileManager;
using Testing::CacheRecord;

TEST(ProductionFilesTest, NoReadableCopyIsWrittenBesideTheEncryptedFile) {
    // An assertion that ends the test, because in another flavour the file list below would prove
    // nothing.
    ASSERT_TRUE(PlatformUtility::isProd);
    Engine::Testing::FrameDriver driver;
    Moorfield::Services::PlayerID::PlayerID::ClearCaches();
    GenericEncryptedFileManager<CacheRecord> manager("ChallengeSettings", "settings", "signing-key",
                                                     [] { return std::make_shared<CacheRecord>(); });
    manager.LoadWithEngineJson();
    CacheRecord record;
    record.name = "secret";
    // Both ways of saving are used, since each could leave a copy of its own.
    manager.SaveWithEngineJson(record);
    manager.SaveWithJsonMapper(record);
    // Reading the record back shows that the file left on disk is a usable save and not an empty
    // one.
    EXPECT_EQ(manager.LoadWithJsonMapper()->name, "secret");

    const std::string folder = Engine::Application::persistentDataPath() + "/ChallengeSettings";
    std::vector<std::string> names;
    // The whole folder is listed instead of one expected name being looked up, so a copy under any
    // other name fails the test too.
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"settings.json"});
}

}  // namespace production_files_test
