// Downloaded content under a writer killed at random moments: a child keeps
// storing new versions of a bundle into the download cache (as a finished
// download does, dropping the older versions after it) and new contents of
// several A/B tests (each stored as a download stores it). After every kill,
// each cached bundle file reads whole and matches its hash, the meta file
// reads whole, the local start loads every test the meta file names, each
// whole (the test being rewritten in its old or its new version), and no file
// of the stop is left behind.
//
// 20 kills in the normal run; MOORFIELD_CRASH_KILLS sets another count.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>

#include "assets/ABTestManager.h"
#include "assets/AssetManager.h"
#include "engine/BundlePacker.h"
#include "engine/Files.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "support/FrameStepping.h"
#include "support/TempFolder.h"

namespace asset_crash_test {

namespace {

using Moorfield::Services::ABTests::ABTestArgs;
using Moorfield::Services::ABTests::ABTestManager;
using Moorfield::Services::AssetManagement::AssetManager;

constexpr int kTests = 6;
constexpr int64_t kExpiry = 4102444800;  // 2100-01-01
constexpr size_t kBigBytes = 64 * 1024;

int KillCount() {
    const char* configured = std::getenv("MOORFIELD_CRASH_KILLS");
    return configured != nullptr && std::atoi(configured) > 0 ? std::atoi(configured) : 20;
}

// A bundle whose two assets both carry the generation, so a mixed or torn one cannot pass.
std::string Generation(const std::string& name, int64_t generation) {
    return Engine::BundlePacker::PackBundle(
        name, {{"Big.txt", "TextAsset", std::string(kBigBytes, char('a' + generation % 26))},
               {"Gen.txt", "TextAsset", std::to_string(generation)}});
}

// The generation a bundle holds; -1 when it is not whole.
int64_t GenerationOf(const std::shared_ptr<Engine::AssetBundle>& bundle) {
    if (!bundle)
        return -1;
    const auto gen = bundle->LoadAsset<Engine::TextAsset>("Gen.txt");
    const auto big = bundle->LoadAsset<Engine::TextAsset>("Big.txt");
    if (!gen || !big)
        return -1;
    const int64_t generation = std::stoll(gen->text);
    return big->text == std::string(kBigBytes, char('a' + generation % 26)) ? generation : -1;
}

std::string TestUrl(int test) {
    return "https://cdn.example/ab/test" + std::to_string(test);
}

[[noreturn]] void DownloadForever(const std::string& dataFolder, int64_t first) {
    Engine::Testing::FrameDriver driver({.dataFolder = dataFolder});
    Engine::BundleCache cache(dataFolder + "/BundleCache/remote");
    Engine::Files::CreateDirectories(ABTestManager::LOCAL_ABTEST_DIR());
    for (int64_t generation = first;; ++generation) {
        const std::string bundle = Generation("shop", generation);
        const std::string hash = Engine::BundleHash(bundle);
        if (!cache.Store("shop", hash, bundle))
            std::_Exit(3);
        cache.ClearOtherVersions("shop", hash);
        const std::string test = Generation("test", generation);
        ABTestManager::StoreDownloaded(ABTestArgs(TestUrl(int(generation % kTests)), kExpiry), test,
                                       Engine::BundlePacker::TextManifest("test", test));
    }
}

}  // namespace

TEST(DownloadedContentCrashTest, NoTornBundleOrMetaFileIsEverUsedAfterAKill) {
    Testing::TempFolder folder;
    const std::string cacheFolder = folder.path + "/BundleCache/remote/shop";
    std::string meta;
    {
        Engine::Testing::FrameDriver driver({.dataFolder = folder.path});
        meta = ABTestManager::META_FILE();
    }
    std::mt19937 random(20261229);
    int64_t next = 0;
    int64_t newestCached = -1;
    const int kills = KillCount();
    for (int kill = 0; kill < kills; ++kill) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            DownloadForever(folder.path, next);
        // Let the writer get going, then kill it after a random number of reads.
        int looks = 1 + int(random() % 400);
        for (int poll = 0; poll < 2000000 && looks > 0; ++poll) {
            if (Engine::Files::ReadAll(meta))
                --looks;
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, WNOHANG), 0) << "the writer ended on its own";
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended on its own";

        Engine::Testing::FrameDriver driver({.dataFolder = folder.path});
        Engine::Testing::LogCapture log;

        // The download cache: every bundle file under its hash is whole.
        Engine::BundleCache cache(folder.path + "/BundleCache/remote");
        int cached = 0;
        int64_t newestNow = -1;
        if (std::filesystem::exists(cacheFolder))
            for (const auto& entry : std::filesystem::directory_iterator(cacheFolder)) {
                const std::string hash = entry.path().filename().string();
                if (!Engine::IsValidBundleHash(hash))
                    continue;  // a temporary file the kill left; never looked up
                const auto bytes = Engine::Files::ReadAll(entry.path().string());
                ASSERT_TRUE(bytes && Engine::BundleHash(*bytes) == hash)
                    << "kill " << kill << ": torn " << hash;
                const int64_t generation = GenerationOf(cache.Load("shop", hash));
                ASSERT_GE(generation, 0) << "kill " << kill;
                newestNow = std::max(newestNow, generation);
                next = std::max(next, generation + 1);
                ++cached;
            }
        // A kill between storing a version and dropping the older ones leaves both;
        // the newest one never goes back and a finished download is never lost.
        EXPECT_GE(newestNow, newestCached) << "kill " << kill << ": the newest version went back";
        if (newestCached >= 0) {
            EXPECT_GE(cached, 1) << "kill " << kill << ": the finished download was dropped";
        }
        newestCached = std::max(newestCached, newestNow);

        // The meta file: whole lines of the tests written, each once.
        const std::vector<ABTestArgs> entries = ABTestManager::ReadMeta();
        std::set<std::string> urls;
        for (const ABTestArgs& e : entries) {
            EXPECT_EQ(e._timeout, kExpiry) << "kill " << kill;
            EXPECT_TRUE(urls.insert(e._url).second) << "kill " << kill << ": " << e._url << " twice";
            bool known = false;
            for (int t = 0; t < kTests; ++t)
                known = known || e._url == TestUrl(t);
            EXPECT_TRUE(known) << "kill " << kill << ": " << e._url;
        }
        EXPECT_FALSE(log.Contains(Engine::LogType::Warning, "Unreadable meta line")) << "kill " << kill;

        // The local start uses every stored test, each whole, and what the stop left is gone.
        AssetManager::Instance().ResetForTests();
        ABTestManager::instance().ResetForTests();
        auto started = ABTestManager::instance().InitializeLocal(nullptr);
        ASSERT_TRUE(Testing::StepUntil(
            driver, [&] { return started.IsDone(); }, 100));
        const auto& loaded = ABTestManager::instance().loadedTests();
        for (const auto& bundle : loaded) {
            const int64_t generation = GenerationOf(bundle);
            ASSERT_GE(generation, 0) << "kill " << kill << ": a torn test was used";
            next = std::max(next, generation + 1);
        }
        EXPECT_EQ(loaded.size(), entries.size()) << "kill " << kill << ": a stored test was left unused";
        std::set<std::string> expected{"ABTests.meta"}, left;
        for (const ABTestArgs& e : entries) {
            const std::string file = e._url.substr(e._url.find_last_of('/') + 1);
            expected.insert({file, file + ".manifest"});
        }
        for (const auto& entry : std::filesystem::directory_iterator(ABTestManager::LOCAL_ABTEST_DIR()))
            left.insert(entry.path().filename().string());
        EXPECT_EQ(left, expected) << "kill " << kill << ": files of the stop were left";
        AssetManager::Instance().ResetForTests();
        ABTestManager::instance().ResetForTests();
    }
}

}  // namespace asset_crash_test
