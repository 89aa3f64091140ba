#include "assets/AssetBundleCompatibilityChecker.h"

#include <gtest/gtest.h>

#include "core/tasks/TaskManager.h"
#include "engine/testing/FrameDriver.h"
#include "support/FakeRemoteConfigService.h"

namespace asset_compatibility_test {

namespace {

using Moorfield::Core::AssetBundleCompatibilityChecker;

class CompatibilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        AssetBundleCompatibilityChecker::ResetForTests();
        AssetBundleCompatibilityChecker::isConnectedProbe = [this] { return online; };
    }
    void TearDown() override {
        AssetBundleCompatibilityChecker::ResetForTests();
        AssetBundleCompatibilityChecker::isConnectedProbe = nullptr;
    }
    // Runs the check; the number of frames it took, or -1 when it had not ended after `frames`.
    int Run(const std::string& cached, int frames = 400) {
        auto task = Moorfield::Core::TaskManager::CreateTask(
            AssetBundleCompatibilityChecker::EnforceAssetAndClientCompability(
                cached,
                [this](auto close) {
                    ++prompts;
                    this->close = close;
                },
                Remote()));
        Engine::RoutineHandle h = task->Start();
        for (int i = 0; i <= frames; ++i) {
            if (h.IsDone())
                return i;
            driver.Step();
        }
        return -1;
    }
    // The remote settings as the boot passes them: the service's, read when asked.
    Moorfield::Core::RemoteSettingsReader Remote() {
        return {[this] { return config.HasFetchedConfigs(); },
                [this](const std::string& key) { return config.FindSettings(key); }};
    }
    Engine::Testing::FrameDriver driver;
    Testing::FakeRemoteConfigService config;
    Testing::FakeApplicationVersion app{"1.23.0"};
    bool online = false;
    int prompts = 0;
    std::function<void()> close;
};

TEST_F(CompatibilityTest, KeysJoinThePartsTexts) {
    EXPECT_EQ(AssetBundleCompatibilityChecker::MajorKey("1.23.4.7"), 123);
    EXPECT_EQ(AssetBundleCompatibilityChecker::MinorKey("1.23.4.7"), 1234);
    EXPECT_EQ(AssetBundleCompatibilityChecker::MajorKey("12.3.4"), 123);
    EXPECT_EQ(AssetBundleCompatibilityChecker::MinorKey("1.23"), std::nullopt);
    EXPECT_EQ(AssetBundleCompatibilityChecker::MinorKey("1.x.3"), std::nullopt);
    struct Case {
        const char *asset, *app;
        bool major, minor, compatible;
    };
    for (const Case& c :
         {Case{"1.22.9.0", "1.23.0", false, false, true}, Case{"1.22.9.0", "1.23.0", true, false, false},
          Case{"1.23.4.7", "1.23.5", false, true, false}, Case{"1.23.4.7", "1.23.5", true, false, true},
          Case{"1.23.4.0", "12.3.4", true, true, true}, Case{"bad", "1.23.4", true, false, false}})
        EXPECT_EQ(AssetBundleCompatibilityChecker::AreCompatible(c.asset, c.app, c.major, c.minor),
                  c.compatible)
            << c.asset << " " << c.app;
}

TEST_F(CompatibilityTest, OfflineMismatchWaitsForThePromptOnlineLetsItThrough) {
    config.fetched = true;
    config.settings["AssetCompatibilitySettings"] = Engine::Json::parse(R"({"enforceMajorMatch":true})");
    online = true;
    EXPECT_EQ(Run("1.22.9.0"), 0);
    EXPECT_EQ(prompts, 0);
    online = false;
    EXPECT_EQ(Run("1.22.9.0", 20), -1);
    ASSERT_EQ(prompts, 1);
    close();
    driver.Step(2);
    EXPECT_EQ(Run("", 5), 0);  // nothing to compare
    EXPECT_EQ(prompts, 1);
}

TEST_F(CompatibilityTest, TheWaitForTheSettingIsBounded) {
    // Offline and never fetched: no setting can come, so it ends at once.
    EXPECT_EQ(Run("1.22.9.0"), 0);
    EXPECT_EQ(prompts, 0);
    // Online and never fetched: ends after the bound, both flags false (so no prompt).
    online = true;
    const int frames = Run("1.22.9.0", 1000);
    ASSERT_GT(frames, 0);
    EXPECT_GE(frames / 60.0, AssetBundleCompatibilityChecker::kSettingWaitSeconds - 0.5);
    EXPECT_EQ(prompts, 0);
    // Fetched without the setting, or with one that does not parse: ends at once.
    config.fetched = true;
    EXPECT_EQ(Run("1.22.9.0"), 0);
    config.settings["AssetCompatibilitySettings"] = Engine::Json::parse(R"({"enforceMajorMatch":"yes"})");
    EXPECT_EQ(Run("1.22.9.0"), 0);
    EXPECT_EQ(prompts, 0);
}

}  // namespace

}  // namespace asset_compatibility_test
