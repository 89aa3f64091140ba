// Whole boots in one process: the game's scenes on the virtual clock with the
// backend double, shipped bundles packed by the test, and a player who accepts
// every dialog; one with a newer content version from the backend and a
// loopback content server, and the next start after it, offline.

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <optional>

#include "app/ResetQueue.h"
#include "assets/AssetManager.h"
#include "assets/AssetSources.h"
#include "boot/GameController.h"
#include "boot/GameScenes.h"
#include "boot/Preloader.h"
#include "core/tasks/TaskManager.h"
#include "core/web/ConnectionTester.h"
#include "engine/BundlePacker.h"
#include "engine/Device.h"
#include "engine/Files.h"
#include "engine/SceneManager.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "events/EventService.h"
#include "save/GenericStore.h"
#include "save/LocalStoreService.h"
#include "support/FakeBackendServiceCallManager.h"
#include "support/FakeDataManager.h"
#include "support/FakeRemoteConfigService.h"
#include "support/FakeScreens.h"
#include "support/FakeUserDataService.h"
#include "support/LoopbackServer.h"
#include "support/OfflineConnection.h"
#include "support/TempFolder.h"
#include "support/WebTestDriving.h"

namespace boot_scenario_test {

namespace {

using Moorfield::Services::AssetManagement::AssetManager;
using Moorfield::Services::AssetManagement::AssetSourceBase;
using Moorfield::Services::AssetManagement::OnlineAssetSource;

std::string DataBundle(const std::string& name, const std::string& marker) {
    return Engine::BundlePacker::PackBundle(name, {{"Data/CoreSettings.asset", "TextAsset",
                                                    R"({"tosVersion": 1, "marker": ")" + marker + R"("})"}});
}

// A content server holding version 1.1.0.0 of the source "Remote": its data
// bundle is marked "server 1.1". It stops when it goes.
struct ContentServer {
    ContentServer() {
        std::vector<Engine::BundleManifestEntry> entries;
        for (const char* name : {"data", "materials", "prefabs"}) {
            bundles[name] = std::string(name) == "data"
                                ? DataBundle(name, "server 1.1")
                                : Engine::BundlePacker::PackBundle(
                                      name, {{std::string(name) + "/Note.txt", "TextAsset", name}});
            Engine::BundleManifestEntry entry;
            entry.name = name;
            entry.hash = Engine::BundleHash(bundles[name]);
            entries.push_back(entry);
        }
        manifest = Engine::BundlePacker::PackManifest("1.1.0.0", entries);
        server.server().Get(R"(/AssetBundles/Android/1\.1\.0\.0/Remote/(\w+))",
                            [this](const httplib::Request& req, httplib::Response& res) {
                                const std::string name = req.matches[1];
                                if (req.method == "GET")
                                    ++gets;
                                const auto bundle = bundles.find(name);
                                if (name == "Remote")
                                    res.set_content(manifest, "application/octet-stream");
                                else if (bundle != bundles.end())
                                    res.set_content(bundle->second, "application/octet-stream");
                                else
                                    res.status = 404;
                            });
    }

    std::map<std::string, std::string> bundles;
    std::string manifest;
    std::atomic<int> gets{0};
    Testing::LoopbackServer server;  // last: it stops before what its handler reads goes
};

class BootScenario : public ::testing::Test {
protected:
    BootScenario() {
        Engine::Device::facts().internetReachability = Engine::NetworkReachability::NotReachable;
        Moorfield::GenericStore::LocalStoreService::SetFileSigningKey(
            "TestOnlySigningKey0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHI");
        AssetManager::Instance().ResetForTests();
        AssetSourceBase::streamingAssetsPath = shipped.path;
        Preloader::clientVersion = [] { return std::string("1.0.0"); };
        // The design data is in once the save is: the services start follows.
        data.dataReady = [] {
            GameController* controller = GameController::instance();
            return controller && controller->isGenericStoreLoaded();
        };
        remote.fetched = true;
        ScriptUnreachableBackend();
        WriteResource("Data/Settings/AssetDownloadSettings.json",
                      R"({"bundlesToLoad": ["data", "materials", "prefabs"]})");
        WriteResource(
            "BuildConfig.json",
            R"({"sources": [{"generator": "shipped", "type": "LocalAssetSource", "source": {"m_Name": "Local"}}]})");
        Ship({"data", "materials", "prefabs"}, true);
    }
    ~BootScenario() override {
        // The test ends as the program does: the game quits, and every save in
        // flight is written before the process may exit under it.
        driver->Quit();
        UnregisterGameScenes();
        Moorfield::GenericStore::GenericStore::instance().FinishWork();
        Moorfield::GenericStore::LocalStoreService::SetFileSigningKey("");
        Preloader::clientVersion = nullptr;
        OnlineAssetSource::isConnectedProbe = nullptr;
        AssetManager::Instance().ResetForTests();
        AssetManager::dataProvider = nullptr;
        Moorfield::GenericStore::GenericStore::instance().Reset();
        BaseGameController::SetInstance(nullptr);
    }

    // The backend calls of every boot before the asset version fail as unreachable.
    void ScriptUnreachableBackend() {
        for (const char* route : {"features", "unixTime", "serverMetadata", "seasonIndex"})
            backend.Script(route, Testing::FakeBackendServiceCallManager::Error("unreachable"));
    }

    static Engine::Testing::FrameDriverOptions Frames(const std::string& dataFolder) {
        Engine::Testing::FrameDriverOptions options = Testing::EighthSecondFrames();
        options.dataFolder = dataFolder;
        return options;
    }

    // The game quits as the program does (saving first), and the next start
    // begins with a fresh engine on the same data folder: only what the game
    // wrote there is kept, as across two runs of the program.
    void Restart() {
        driver->Quit();
        Moorfield::GenericStore::GenericStore::instance().WaitForPendingSaves();
        ResetQueue::RunResetSteps();
        Moorfield::Core::TaskManager::Reset();
        Moorfield::GenericStore::GenericStore::instance().Reset();
        AssetManager::Instance().ResetForTests();
        AssetManager::dataProvider = nullptr;
        BaseGameController::SetInstance(nullptr);
        driver.reset();
        driver = std::make_unique<Engine::Testing::FrameDriver>(Frames(dataFolder.path));
        shownDialogs.clear();
        loadings = 0;
        ScriptUnreachableBackend();
    }

    // A boot whose only source is the online source "Remote" of the content
    // server, connected, with the backend naming version 1.1.0.0.
    void BootWithNewerContentOnTheServer() {
        content.emplace();
        WriteResource(
            "BuildConfig.json",
            R"({"sources": [{"generator": "remote", "type": "OnlineAssetSource", "source": {"m_Name": "Remote",
                     "devAssetsEndpoint": ")" +
                content->server.Url("/") + R"(", "version": "1.0.0.0"}}]})");
        OnlineAssetSource::isConnectedProbe = [] { return true; };
        backend.Script("assetVersion", Engine::Json{{"assetVersion", "1.1.0.0"}});
        Boot();
    }

    // The core settings of the loaded data bundle, as text; empty when missing.
    static std::string CoreSettingsText() {
        auto settings = AssetManager::Instance().GetAsset<Engine::TextAsset>("CoreSettings.asset");
        return settings ? settings->text : std::string();
    }

    void WriteResource(const std::string& path, const std::string& text) {
        Engine::Files::WriteAtomic(driver->dataFolder() + "/resources/" + path, text);
    }

    // Packs the named bundles into the shipped source "Local".
    void Ship(const std::vector<std::string>& names, bool withIntro) {
        const std::string folder = shipped.path + "/AssetBundles/Android/Local/";
        std::vector<Engine::BundleManifestEntry> entries;
        std::vector<std::string> all = names;
        if (withIntro)
            all.push_back("intro");
        for (const std::string& name : all) {
            const std::string bytes = name == "data" ? DataBundle(name, "shipped")
                                                     : Engine::BundlePacker::PackBundle(
                                                           name, {{name + "/Note.txt", "TextAsset", name}});
            Engine::Files::WriteAtomic(folder + name, bytes);
            Engine::BundleManifestEntry entry;
            entry.name = name;
            entry.hash = Engine::BundleHash(bytes);
            entries.push_back(entry);
        }
        Engine::Files::WriteAtomic(folder + "Local", Engine::BundlePacker::PackManifest("1.0.0.0", entries));
    }

    void Boot() {
        GameSceneParts parts;
        parts.addDialog = [this](Engine::Node* node) -> BasicDialog* {
            auto* dialog = node->AddComponent<Testing::FakeBasicDialog>();
            dialog->pressOkWhenShown = true;
            dialog->journal = &shownDialogs;
            return dialog;
        };
        parts.onLoading = [this](GameController& controller, Preloader&) {
            ++loadings;
            controller.loadIntroClips = [this] { return clips; };
            controller.introButtonDelays = std::vector<float>(clips.size(), 0.5f);
            controller.introPresenter = [](IntroSequence& intro) {
                // A player who taps next as soon as it shows.
                (void)intro.onNextButtonShown.Subscribe([&intro] { intro.OnNextButtonClicked(); }).Release();
            };
        };
        RegisterGameScenes(parts);
        driver->LoadScene("Loading");
    }

    // Steps until the game runs in Main with the boot finished.
    bool RunToMain(int maxFrames = 4000) {
        return Testing::StepUntil(
            *driver, server,
            [] {
                GameController* controller = GameController::instance();
                return controller && controller->isInitialized && controller->bootstrapDone &&
                       Engine::SceneManager::activeSceneName() == "Main" && !Preloader::instance();
            },
            maxFrames);
    }

    std::vector<std::string> Titles() const {
        std::vector<std::string> titles;
        for (const auto& shown : shownDialogs)
            titles.push_back(shown.title);
        return titles;
    }

    Testing::LoopbackServer server;
    std::optional<ContentServer> content;
    Testing::TempFolder dataFolder;
    std::unique_ptr<Engine::Testing::FrameDriver> driver =
        std::make_unique<Engine::Testing::FrameDriver>(Frames(dataFolder.path));
    Testing::OfflineConnection offline;
    Testing::TempFolder shipped;
    Testing::FakeBackendServiceCallManager backend;
    Testing::FakeDataManager data;
    Testing::FakeUserDataService player;
    Testing::FakeRemoteConfigService remote;
    Engine::Testing::LogCapture log;
    std::vector<Testing::FakeBasicDialog::Shown> shownDialogs;
    std::vector<std::shared_ptr<IntroSequenceData>> clips = {std::make_shared<IntroSequenceData>(),
                                                             std::make_shared<IntroSequenceData>()};
    int loadings = 0;
};

TEST_F(BootScenario, AColdOfflineFirstStartReachesMainThroughTheTermsAndTheIntro) {
    backend.Script("assetVersion", Testing::FakeBackendServiceCallManager::Error("unreachable"));
    Boot();
    ASSERT_TRUE(RunToMain()) << "the boot never reached Main";
    GameController* controller = GameController::instance();
    EXPECT_TRUE(controller->isInitialized);
    EXPECT_TRUE(controller->bootState().assetsLoaded);
    EXPECT_FALSE(controller->introSequenceActive());
    // The scene fills its ban and maintenance notices when it is built; the
    // only dialog shown is the terms.
    EXPECT_EQ(Titles(), (std::vector<std::string>{"BANNED", "MAINTENANCE", "TERMS OF SERVICE"}));
    EXPECT_EQ(controller->queuedStartUpSequences,
              (std::vector<std::string>{"new-season dialog", "intro story scene", "first-start entry",
                                        "welcome back", "ad start"}));
    EXPECT_TRUE(log.Contains(Engine::LogType::Log, "[GameController] intro finished"));
    EXPECT_EQ(loadings, 1);
    // The time-limited event's service runs with the others.
    ASSERT_NE(EventService::main(), nullptr);
    EXPECT_EQ(TimeLimitedEvents::running(), EventService::main());
}

TEST_F(BootScenario, AFailedIntroLoadEndsTheIntroWithoutAReset) {
    Ship({"data", "materials", "prefabs"}, false);  // no "intro" bundle anywhere
    backend.Script("assetVersion", Testing::FakeBackendServiceCallManager::Error("unreachable"));
    Boot();
    ASSERT_TRUE(RunToMain()) << "the boot never reached Main";
    driver->Advance(5);
    EXPECT_FALSE(GameController::instance()->introSequenceActive());
    EXPECT_EQ(loadings, 1);  // no reset: "Loading" ran once
    EXPECT_NE(Engine::SceneManager::activeSceneName(), "Reset");
    EXPECT_TRUE(log.Contains(Engine::LogType::Exception, "the intro could not be loaded"));
}

TEST_F(BootScenario, AnIntroWithoutClipsAndWithoutMusicEndsAndTheFirstStartEntryRuns) {
    clips.clear();
    backend.Script("assetVersion", Testing::FakeBackendServiceCallManager::Error("unreachable"));
    Boot();
    ASSERT_TRUE(RunToMain()) << "the boot never reached Main";
    driver->Advance(5);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "the game music loop is missing"));
    EXPECT_EQ(loadings, 1);
    EXPECT_EQ(GameController::instance()->queuedStartUpSequences.back(), "ad start");
}

TEST_F(BootScenario, ANewerContentVersionFromTheBackendIsDownloadedFromTheContentServer) {
    BootWithNewerContentOnTheServer();
    ASSERT_TRUE(RunToMain(8000)) << "the boot never reached Main";
    EXPECT_EQ(GameController::instance()->bootState().assetVersion, "1.1.0.0");
    EXPECT_GT(content->gets.load(), 3);
    // The download needed the player's permission, given once.
    const auto titles = Titles();
    EXPECT_EQ(std::count(titles.begin(), titles.end(), "DOWNLOAD"), 1);
    EXPECT_NE(CoreSettingsText().find("server 1.1"), std::string::npos) << CoreSettingsText();
}

TEST_F(BootScenario, TheNextStartOfflineUsesTheNewerContentItCached) {
    BootWithNewerContentOnTheServer();
    ASSERT_TRUE(RunToMain(8000)) << "the first boot never reached Main";
    ASSERT_NE(CoreSettingsText().find("server 1.1"), std::string::npos) << CoreSettingsText();

    // The next start: no connection, the backend unreachable, the content server gone.
    Restart();
    content.reset();
    OnlineAssetSource::isConnectedProbe = [] { return false; };
    backend.Script("assetVersion", Testing::FakeBackendServiceCallManager::Error("unreachable"));
    Boot();
    ASSERT_TRUE(RunToMain(8000)) << "the offline boot never reached Main";
    EXPECT_EQ(loadings, 1);
    EXPECT_EQ(GameController::instance()->bootState().assetVersion, "1.1.0.0");
    const auto titles = Titles();
    EXPECT_EQ(std::count(titles.begin(), titles.end(), "DOWNLOAD"), 0);
    EXPECT_EQ(std::count(titles.begin(), titles.end(), "TERMS OF SERVICE"), 0);  // the save was kept
    EXPECT_TRUE(AssetManager::Instance().IsBundleLoaded("data"));
    EXPECT_NE(CoreSettingsText().find("server 1.1"), std::string::npos) << CoreSettingsText();
}

}  // namespace

}  // namespace boot_scenario_test
