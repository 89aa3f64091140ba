// The start-up's front to the asset layer: the build configuration it reads
// from the resources, and the content-version checks of the online sources.

#include "assets/BootAssets.h"

#include <gtest/gtest.h>

#include <string>

#include "assets/AssetManager.h"
#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "support/FakeRemoteConfigService.h"

namespace boot_assets_test {

namespace {

using Moorfield::Services::AssetManagement::AssetManager;
using Moorfield::Services::AssetManagement::BootAssets;
using Moorfield::Services::AssetManagement::ContentVersion;
using Moorfield::Services::AssetManagement::OnlineAssetSource;

// The data provider is static and outlives a test, so TearDown clears it. Otherwise a
// configuration installed by one test would still answer in the next.
class BootAssetsTest : public ::testing::Test {
protected:
    void TearDown() override { AssetManager::dataProvider = nullptr; }
    // The file is named after the configuration, because SetConfigName is given only the bare name
    // and the text is looked up in the resources.
    void WriteConfig(const std::string& name, const std::string& text) {
        Engine::Files::WriteAtomic(Engine::Application::resourcesPath() + "/" + name + ".txt", text);
    }
    Engine::Testing::FrameDriver driver;
};

TEST_F(BootAssetsTest, TheBuildConfigurationIsReadWithTheDepthLimit) {
    WriteConfig(
        "Good",
        R"({"sources":[{"generator":"data","type":"LocalAssetSource","source":{"m_Name":"Local"}}]})");
    ASSERT_TRUE(BootAssets::SetConfigName("Good"));
    ASSERT_TRUE(AssetManager::dataProvider);
    ASSERT_EQ(AssetManager::dataProvider()->checklist.size(), 1u);
    EXPECT_EQ(AssetManager::dataProvider()->checklist[0].second->name, "Local");

    // Nested far past the limit: refused with the reason, and nothing replaced.
    const int depth = 200000;
    // 200,000 opening brackets are matched by as many closing ones, so the text is well formed and
    // its depth is the one reason to refuse it.
    WriteConfig("Deep", R"({"sources":)" + std::string(depth, '[') + std::string(depth, ']') + "}");
    Engine::Testing::LogCapture log;
    EXPECT_FALSE(BootAssets::SetConfigName("Deep"));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "nested deeper"));
    // The provider still hands out the source of "Good", so a refused configuration leaves the
    // earlier one in force.
    EXPECT_EQ(AssetManager::dataProvider()->checklist[0].second->name, "Local");
}

TEST(ContentVersionTest, ABuildTakesTheContentVersionsOfItsOwnVersionOnly) {
    Testing::FakeApplicationVersion app{"1.2.3"};
    struct Case {
        const char* version;
        bool valid;
    };
    const Case cases[] = {
        {"1.2.3.45", true},  {"1.2.3.0", true},    {"01.2.3.7", true}, {"1.2.4.0", false},
        {"1.2.3", false},    {"1.2.3.4.5", false}, {"", false},        {"1.2.3.x", false},
        {"1.2..3", false},   {"a.b.c.d", false},   {"1.2.3.", false},  {"1.2.3.-1", false},
        {" 1.2.3.4", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        EXPECT_EQ(OnlineAssetSource::IsValidVersionForClient(c.version), c.valid);
        // An accepted text comes back unchanged, leading zero included. A refused one is replaced
        // by the application version with a content part of 0.
        EXPECT_EQ(OnlineAssetSource::ToValidVersionForClient(c.version), c.valid ? c.version : "1.2.3.0");
    }
    EXPECT_EQ(OnlineAssetSource::VERSION_ZERO.ToString(), "0.0.0.0");
    EXPECT_EQ(OnlineAssetSource::VERSION_ZERO.Compare(ContentVersion::Parse("0.0")), 1)
        << "a missing part ranks below 0";
    // Parts compare as numbers: 10 beats 9, although as text "1.10" would sort before "1.9".
    EXPECT_EQ(ContentVersion::Parse("1.10").Compare(ContentVersion::Parse("1.9")), 1);
}

}  // namespace

}  // namespace boot_assets_test
