/*
 * Checks a manager that keeps one record as an encrypted, signed file in a folder under the
 * persistent data path. The player id is the passphrase, and the signing key comes from the
 * constructor. The failures tried here are logged and not thrown, and a load then returns the
 * record made by Maker. Saves in the engine JSON form follow a load, which creates the folder,
 * while the mapper save creates it itself.
 */
#include <gtest/gtest.h>

#include "core/crypto/StringCipher.h"
#include "core/files/GenericEncryptedFileManager.h"
#include "core/files/PlayerID.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "support/TestRecords.h"

namespace encrypted_file_manager_test {

using Engine::LogType;
using Engine::Testing::FrameDriver;
using Engine::Testing::LogCapture;
using Moorfield::Core::Encryption::GenericEncryptedFileManager;
using Moorfield::Services::PlayerID::PlayerID;
using Testing::CacheRecord;

namespace {

using Manager = GenericEncryptedFileManager<CacheRecord>;

// The name differs from the one in Sample, so a fallback record cannot be mistaken for a saved
// one.
std::shared_ptr<CacheRecord> Maker() {
    auto r = std::make_shared<CacheRecord>();
    r->name = "fresh";
    return r;
}

CacheRecord Sample() {
    CacheRecord r;
    r.name = "challenge";
    r.score = 3;
    return r;
}

class EncryptedFileManagerTest : public ::testing::Test {
protected:
    // The player id is the passphrase of the files, so a cached one must not carry over between
    // tests.
    void SetUp() override { PlayerID::ClearCaches(); }
    void TearDown() override { PlayerID::ClearCaches(); }
    // Fits only managers built with the folder name ChallengeSettings; the mapper test uses
    // another folder and spells out its path.
    std::string Folder() const { return Engine::Application::persistentDataPath() + "/ChallengeSettings/"; }

    // As a member it is constructed before SetUp and destroyed after TearDown, so both run while
    // it exists.
    FrameDriver driver;
};

}  // namespace

TEST_F(EncryptedFileManagerTest, SavesUnderThePlayerIdAndTheSigningKeyAndLoadsBack) {
    Manager manager("ChallengeSettings", "SeasonPassChallengeSettings", "signing-key", Maker);
    EXPECT_EQ(manager.directory(), Folder());
    EXPECT_FALSE(manager.IsDataExist());
    // As in the game, a load comes first and makes the folder.
    manager.LoadWithEngineJson();

    manager.SaveWithEngineJson(Sample());
    EXPECT_TRUE(manager.IsDataExist());
    EXPECT_EQ(*manager.LoadWithEngineJson(), Sample());

    // The envelope opens with the player id and the signing key, nothing else.
    const Engine::Json envelope =
        Engine::ParseJson(*Engine::Files::ReadAll(Folder() + "SeasonPassChallengeSettings.json"));
    const std::string data = envelope["data"];
    // The signature covers the encrypted text as stored, not the plain record, so it can be
    // checked before anything is decrypted.
    EXPECT_EQ(envelope["signature"], Moorfield::Core::ComputeEnvelopeHash(data, "signing-key"));
    // The player id alone has to be enough here; the signing key plays no part in the encryption.
    EXPECT_NO_THROW(StringCipher::Decrypt(data, PlayerID::GetPlayerID()));
}

TEST_F(EncryptedFileManagerTest, ADevelopmentBuildWritesAReadableCopyThatDeletionLeaves) {
    Manager manager("ChallengeSettings", "SeasonPassChallengeSettings", "signing-key", Maker);
    manager.LoadWithEngineJson();
    manager.SaveWithEngineJson(Sample());
    const std::string copy = Folder() + "SeasonPassChallengeSettings-debug-decrypted.json";
    // The copy holds the bare record as indented JSON, with no envelope. ReadAll returns an
    // optional, so a missing copy fails this comparison too.
    EXPECT_EQ(Engine::Files::ReadAll(copy),
              Engine::WriteJson(Moorfield::Core::RecordToJson(Sample()), Engine::JsonStyle::Indented));

    manager.DeleteEncryptedFile();
    EXPECT_FALSE(manager.IsDataExist());
    EXPECT_TRUE(Engine::Files::Exists(copy));
}

TEST_F(EncryptedFileManagerTest, TheMapperFormsCreateTheFolderAndRoundTrip) {
    Manager manager("Mapped", "settings", "signing-key", Maker);
    // No load comes first, so this save has to make the folder. Its readable copy is compact JSON,
    // where the engine form writes an indented one.
    manager.SaveWithJsonMapper(Sample());
    EXPECT_EQ(*manager.LoadWithJsonMapper(), Sample());
    EXPECT_EQ(Engine::Files::ReadAll(Engine::Application::persistentDataPath() +
                                     "/Mapped/settings-debug-decrypted.json"),
              Engine::WriteJson(Moorfield::Core::RecordToJson(Sample())));
}

TEST_F(EncryptedFileManagerTest, AMissingFileLoadsAsTheDefaultAndIsWrittenAtOnce) {
    Manager manager("ChallengeSettings", "settings", "signing-key", Maker);
    // The load itself writes the default it returns, so the file exists afterwards without a save.
    EXPECT_EQ(*manager.LoadWithEngineJson(), *Maker());
    EXPECT_TRUE(manager.IsDataExist());
}

TEST_F(EncryptedFileManagerTest, WithoutASigningKeyEveryOperationLogsAndFallsBack) {
    // Opened before the manager is built, because the constructor already logs the first errors.
    LogCapture log;
    // The key is absent, not empty. The constructor logs this instead of throwing, so the later
    // calls run on a manager without a working store.
    Manager manager("ChallengeSettings", "settings", std::nullopt, Maker);
    EXPECT_TRUE(log.Contains(LogType::Error,
                             "There was an error instantiating EncryptedSerializedFile settings:\n "));
    EXPECT_TRUE(log.Contains(LogType::Error, "NullReferenceException"));

    EXPECT_EQ(*manager.LoadWithEngineJson(), *Maker());
    EXPECT_EQ(*manager.LoadWithJsonMapper(), *Maker());
    EXPECT_TRUE(log.Contains(LogType::Error, "There was an error loading the file settings: \n "));
    // A failed save leaves neither the encrypted file nor a readable copy behind, as the checks
    // below confirm.
    manager.SaveWithEngineJson(Sample());
    EXPECT_TRUE(log.Contains(LogType::Error, "There was an error saving the file settings: \n "));
    EXPECT_FALSE(manager.IsDataExist());
    EXPECT_NO_THROW(manager.DeleteEncryptedFile());
    EXPECT_FALSE(Engine::Files::Exists(Folder() + "settings-debug-decrypted.json"));
}

TEST_F(EncryptedFileManagerTest, ATamperedFileLoadsAsTheDefault) {
    Manager manager("ChallengeSettings", "settings", "signing-key", Maker);
    manager.LoadWithEngineJson();
    manager.SaveWithEngineJson(Sample());
    // Well-formed JSON with both members, so parsing succeeds and the load gets as far as
    // comparing signatures.
    Engine::Files::WriteAtomic(Folder() + "settings.json", R"({"data":"AAAA","signature":"AAAA"})");
    LogCapture log;
    EXPECT_EQ(*manager.LoadWithEngineJson(), *Maker());
    EXPECT_TRUE(log.Contains(LogType::Exception, "Invalid signature in encrypted file"));
}

}  // namespace encrypted_file_manager_test
