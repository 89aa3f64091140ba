/*
 * Checks how a player id is made: the device id, or a generated id kept in the prefs when the
 * device reports none, goes through a salted MD5. Tests that need device facts or prefs build a
 * FrameDriver, and two drivers opened on one folder stand for two runs of the same install. The id
 * code also holds results for the whole process, so ClearCaches has to come between two such runs,
 * or the second would only get back the first one's cached answer. The advertising id follows its
 * own path: a replaceable request handler, a callback and a cached reply.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/crypto/Crypto.h"
#include "core/files/PlayerID.h"
#include "engine/Device.h"
#include "engine/Prefs.h"
#include "engine/testing/FrameDriver.h"
#include "support/TempFolder.h"

namespace player_id_test {

using Engine::Testing::FrameDriver;
using Engine::Testing::FrameDriverOptions;
using Moorfield::Services::PlayerID::PlayerID;

namespace {

// The caches are static and outlive a test, so they are cleared on both sides to keep the tests
// independent of their order.
class PlayerIdTest : public ::testing::Test {
protected:
    void SetUp() override { PlayerID::ClearCaches(); }
    void TearDown() override {
        PlayerID::ClearCaches();
        // The handler set by the advertising id test captures that test's locals by reference, so
        // it must not stay installed after they are gone.
        PlayerID::SetAdvertisingIdRequest(nullptr);
    }
};

// An MD5 digest is 16 bytes, so its hex text has 32 digits. Upper-case digits are rejected.
bool IsPlayerIdShaped(const std::string& id) {
    return id.size() == 32 && std::all_of(id.begin(), id.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

bool IsUuidText(const std::string& text) {
    if (text.size() != 36)
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        // Fails in both directions: a dash at a digit's place, or a digit at a dash's place. With
        // 'a' at index 8, dash is true and the comparison false, so they differ.
        if (dash != (c == '-') || (!dash && !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))))
            return false;
    }
    // Index 14 opens the third group and holds the UUID version, where 4 means randomly generated.
    return text[14] == '4';
}

}  // namespace

TEST_F(PlayerIdTest, IsTheSaltedMd5OfTheDeviceIdReadOnce) {
    FrameDriver driver;
    Engine::Device::facts().deviceUniqueIdentifier = "abc";
    const std::string id = PlayerID::GetPlayerID();
    EXPECT_TRUE(IsPlayerIdShaped(id)) << id;
    EXPECT_EQ(id, Moorfield::Core::Crypto::ToHex(
                      Moorfield::Core::Crypto::Md5(Moorfield::Core::Crypto::AsBytes("abc~qrtmzw"))));
    EXPECT_EQ(id, PlayerID::GetMd5Hash("abc"));

    // The first call has cached the id, so a later change of the device fact must not reach it.
    Engine::Device::facts().deviceUniqueIdentifier = "something else";
    EXPECT_EQ(PlayerID::GetPlayerID(), id);
    EXPECT_FALSE(Engine::Prefs::HasKey(PlayerID::DEVICE_ID_PREF_KEY));
}

TEST_F(PlayerIdTest, DeviceIdsAreNotCaseFolded) {
    EXPECT_NE(PlayerID::GetMd5Hash("abc"), PlayerID::GetMd5Hash("ABC"));
    EXPECT_NE(PlayerID::GetMd5Hash(""), PlayerID::GetMd5Hash("abc"));
}

TEST_F(PlayerIdTest, WithoutADeviceIdEachInstallGetsItsOwnLastingId) {
    Testing::TempFolder installFolder;
    std::string first;
    {
        FrameDriver install(FrameDriverOptions{installFolder.path});
        // A precondition: with a device id present, the fallback below would not be exercised.
        ASSERT_TRUE(Engine::Device::facts().deviceUniqueIdentifier.empty());
        first = PlayerID::GetPlayerID();
        EXPECT_TRUE(IsPlayerIdShaped(first));
        // Not the id every device without an id would share.
        EXPECT_NE(first, PlayerID::GetMd5Hash(""));
        const std::string kept = Engine::Prefs::GetString("player_device_id");
        EXPECT_TRUE(IsUuidText(kept)) << kept;
        // The prefs hold the input of the hash, not the player id itself.
        EXPECT_EQ(first, PlayerID::GetMd5Hash(kept));
    }
    {
        // The same install started again: a fresh process reads the kept id.
        PlayerID::ClearCaches();
        FrameDriver restarted(FrameDriverOptions{installFolder.path});
        EXPECT_EQ(PlayerID::GetPlayerID(), first);
    }
    PlayerID::ClearCaches();
    FrameDriver otherInstall;
    EXPECT_NE(PlayerID::GetPlayerID(), first);
}

TEST_F(PlayerIdTest, TheAdvertisingIdIsAskedForOnceAndKeptWhateverTheAnswer) {
    EXPECT_FALSE(PlayerID::GetAdvertisingID());
    std::vector<bool> results;
    const auto record = [&](bool cached) { results.push_back(cached); };

    // No platform support: refused at once.
    PlayerID::CacheAdvertisingID(record);
    EXPECT_EQ(results, std::vector<bool>{false});

    int asked = 0;
    PlayerID::AdvertisingIdAnswer pending;
    // The handler stores the answer callback instead of calling it, so the test decides when the
    // platform replies.
    PlayerID::SetAdvertisingIdRequest([&](PlayerID::AdvertisingIdAnswer answer) {
        ++asked;
        pending = std::move(answer);
        return true;
    });
    PlayerID::CacheAdvertisingID(record);
    EXPECT_EQ(results.size(), 1u);  // waits for the platform
    pending("", false, "tracking is limited");
    // True means that a reply is now held, not that an id was given: this reply is empty and
    // carries an error text.
    EXPECT_EQ(results, (std::vector<bool>{false, true}));
    EXPECT_EQ(PlayerID::GetAdvertisingID(), std::optional<std::string>(""));

    PlayerID::CacheAdvertisingID(record);
    EXPECT_EQ(results, (std::vector<bool>{false, true, true}));
    EXPECT_EQ(asked, 1);
}

TEST_F(PlayerIdTest, AnIdKeptUnderTheEarlierKeyMovesToTheNewKeyOnce) {
    Testing::TempFolder installFolder;
    {
        FrameDriver earlierBuild(FrameDriverOptions{installFolder.path});
        Engine::Prefs::SetString("player_install_id", "0123456789abcdef0123456789abcdef");
        Engine::Prefs::Save();
    }
    const std::string expected = PlayerID::GetMd5Hash("0123456789abcdef0123456789abcdef");
    {
        // No ClearCaches is needed here, as GetPlayerID has not run yet in this test.
        FrameDriver upgraded(FrameDriverOptions{installFolder.path});
        EXPECT_EQ(PlayerID::GetPlayerID(), expected);
        EXPECT_EQ(Engine::Prefs::GetString("player_device_id"), "0123456789abcdef0123456789abcdef");
        EXPECT_FALSE(Engine::Prefs::HasKey("player_install_id"));
    }
    // Saved at once: the next start reads the new key (no quit ran above).
    PlayerID::ClearCaches();
    FrameDriver next(FrameDriverOptions{installFolder.path});
    // Read before GetPlayerID, so the value can only come from the saved prefs and not from a
    // second move.
    EXPECT_EQ(Engine::Prefs::GetString("player_device_id"), "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(PlayerID::GetPlayerID(), expected);
}

}  // namespace player_id_test
