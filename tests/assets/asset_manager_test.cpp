#include "assets/AssetManager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/tasks/TaskManager.h"
#include "engine/Application.h"
#include "engine/BundlePacker.h"
#include "engine/Files.h"
#include "engine/Prefs.h"
#include "engine/testing/FrameDriver.h"
#include "support/LoopbackServer.h"
#include "support/TempFolder.h"
#include "support/WebTestDriving.h"

namespace {

using namespace Moorfield::Services::AssetManagement;

struct ShopSettings : Engine::Asset {
    int32_t slots = 0;
    std::string headline;
};

struct Calls {
    int completes = 0;
    std::vector<AssetError> errors;
    std::vector<float> progress;
};

class AssetManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::RegisterBuiltInAssetTypes();
        RegisterAssetSourceTypes();
        Engine::Fields::Register<ShopSettings, Engine::Asset>(
            "ShopSettings", {Engine::Fields::Field("slots", &ShopSettings::slots),
                             Engine::Fields::Field("headline", &ShopSettings::headline)});
        AssetManager::Instance().ResetForTests();
        OnlineAssetSource::isConnectedProbe = [this] { return online; };
        AssetSourceBase::streamingAssetsPath = shipped.path;

        // Two bundles on the server; "shop" and "extra" both hold ShopSettings.
        bundles["shop"] = Engine::BundlePacker::PackBundle(
            "shop", {{"Data/ShopSettings.asset", "ShopSettings", R"({"slots":8,"headline":"Deals"})"},
                     {"Data/Notes.txt", "TextAsset", "hello"}});
        bundles["extra"] = Engine::BundlePacker::PackBundle(
            "extra", {{"Other/ShopSettings.asset", "ShopSettings", R"({"slots":1})"}});
        std::vector<Engine::BundleManifestEntry> entries;
        for (const char* n : {"shop", "extra"}) {
            Engine::BundleManifestEntry e;
            e.name = n;
            e.hash = Engine::BundleHash(bundles[n]);
            entries.push_back(e);
        }
        manifestBytes = Engine::BundlePacker::PackManifest("1.0.0.0", entries);
        server.server().Get(R"(/AssetBundles/Android/1\.0\.0\.0/Remote/(\w+))",
                            [this](const httplib::Request& req, httplib::Response& res) {
                                if (req.method == "GET")
                                    ++gets[req.matches[1]];
                                Serve(req.matches[1], res);
                            });
        server.server().set_post_routing_handler([](const httplib::Request&, httplib::Response&) {});

        remote = std::make_shared<OnlineAssetSource>();
        remote->name = "Remote";
        remote->devAssetsEndpoint = server.Url("/");
        remote->version = "1.0.0.0";
        auto data = std::make_shared<AssetManagerData>();
        data->checklist = {{"remote", remote}};
        AssetManager::dataProvider = [data] { return data; };
    }
    void TearDown() override {
        AssetManager::Instance().ResetForTests();
        AssetManager::dataProvider = nullptr;
        OnlineAssetSource::isConnectedProbe = nullptr;
    }

    void Serve(const std::string& name, httplib::Response& res) {
        if (serveExtra && name == "extra")
            serveExtra(res);
        else if (name == "Remote")
            res.set_content(manifestBytes, "application/octet-stream");
        else if (bundles.count(name))
            res.set_content(bundles[name], "application/octet-stream");
        else
            res.status = 404;
    }

    bool Step(const std::function<bool()>& done) { return Testing::StepUntil(driver, server, done, 4000); }

    ErrorCallback Errors(Calls& c) {
        return [&c](const AssetError& e) { c.errors.push_back(e); };
    }

    void InitializeOnline(Calls& calls) {
        auto h = AssetManager::Instance().Initialize([&] { ++calls.completes; }, Errors(calls), "");
        ASSERT_TRUE(Step([&] { return h.IsDone(); }));
    }

    std::string CachePath(const std::string& name) {
        return AssetSourceBase::bundleCachePath() + "/Remote/" + name + "/" +
               Engine::BundleHash(bundles[name]);
    }

    bool online = true;
    // Set between requests, read by the server's threads.
    std::function<void(httplib::Response&)> serveExtra;
    Testing::LoopbackServer server;
    Engine::Testing::FrameDriver driver{Testing::EighthSecondFrames()};
    Testing::TempFolder shipped;
    std::map<std::string, std::string> bundles;
    std::map<std::string, int> gets;
    std::string manifestBytes;
    std::shared_ptr<OnlineAssetSource> remote;
};

TEST_F(AssetManagerTest, OnlineStartSavesTheManifestSizesDownloadsAndLoads) {
    auto& manager = AssetManager::Instance();
    Calls init;
    InitializeOnline(init);
    ASSERT_EQ(init.completes, 1);
    ASSERT_TRUE(init.errors.empty()) << init.errors[0].message;
    EXPECT_TRUE(manager.isReady());
    EXPECT_EQ(*Engine::Files::ReadAll(Engine::Application::persistentDataPath() + "/RemoteManifest.dat"),
              manifestBytes);
    EXPECT_EQ(Engine::Prefs::GetString("RemoteLastVersionDownloaded"), "1.0.0.0");
    EXPECT_EQ(manager.GetOnlineAssetVersion(), "1.0.0.0");

    auto batch = manager.CreateDownloadHandler(manager.GetBundlesRequiringDownload());
    int64_t size = -1;
    Calls sizing;
    auto h = batch->GetBytesToDownload([&](int64_t s) { size = s; }, Errors(sizing));
    ASSERT_TRUE(Step([&] { return h.IsDone(); }));
    EXPECT_EQ(size, int64_t(bundles["shop"].size() + bundles["extra"].size()));

    Calls downloads;
    std::vector<int64_t> progress;
    h = batch->DoDownloads([&] { ++downloads.completes; }, Errors(downloads),
                           [&](int64_t b) { progress.push_back(b); }, nullptr);
    ASSERT_TRUE(Step([&] { return h.IsDone(); }));
    EXPECT_EQ(downloads.completes, 1);
    EXPECT_FALSE(batch->isDownloading());
    EXPECT_EQ(batch->GetDownloadedBytes(), size);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), size);
    EXPECT_TRUE(manager.IsBundleDownloaded("shop"));
    EXPECT_TRUE(std::filesystem::exists(CachePath("shop")));

    Calls loads;
    h = manager.LoadAllDownloadedBundles([&] { ++loads.completes; }, Errors(loads));
    ASSERT_TRUE(Step([&] { return h.IsDone(); }));
    EXPECT_EQ(loads.completes, 1);
    EXPECT_EQ(gets["shop"], 1);  // loaded from the cache, not fetched again
    // First bundle in the table wins.
    EXPECT_EQ(manager.GetAsset<ShopSettings>("ShopSettings")->slots, 8);
    EXPECT_EQ(manager.GetAssetFromBundle<ShopSettings>("extra", "ShopSettings")->slots, 1);
}

TEST_F(AssetManagerTest, LookUpErrorsCarryTheirTexts) {
    auto& manager = AssetManager::Instance();
    Calls c;
    EXPECT_EQ(manager.GetAsset<ShopSettings>("ShopSettings", Errors(c)), nullptr);
    InitializeOnline(c);
    Calls load;
    auto h = manager.LoadBundle(
        "Shop", [&] { ++load.completes; }, Errors(load));
    ASSERT_TRUE(Step([&] { return h.IsDone(); }));
    ASSERT_EQ(load.completes, 1);
    EXPECT_TRUE(manager.IsBundleLoaded("shop"));
    EXPECT_FALSE(manager.IsBundleLoaded("Shop"));

    EXPECT_EQ(manager.GetAsset<ShopSettings>("", Errors(c)), nullptr);
    EXPECT_EQ(manager.GetAsset<ShopSettings>("Nothing", Errors(c)), nullptr);
    EXPECT_EQ(manager.GetAssetFromBundle<ShopSettings>("shop", "Nothing", Errors(c)), nullptr);
    EXPECT_EQ(manager.GetAssetFromBundle<ShopSettings>("extra", "ShopSettings", Errors(c)), nullptr);
    EXPECT_TRUE(manager.GetAllAssetNames("extra", Errors(c)).empty());
    std::vector<std::string> messages;
    for (const auto& e : c.errors)
        messages.push_back(e.message);
    EXPECT_EQ(messages,
              (std::vector<std::string>{
                  "[AssetManager] Asset Manager Not Initialized",
                  "[AssetManager] assetName was blank",
                  "[AssetManager]Nothing could not be found in any loaded bundles",
                  "[AssetManager] Bundle shop could not find: Nothing",
                  "[AssetManager] An attempt to get asset: ShopSettings from a bundle extra was made while "
                  "the bundle was not loaded",
                  "[AssetManager] Attempted to get asset names of a bundle: extra that is not loaded",
              }));
    // Look-ups by full path, file name and bare name.
    for (const char* name : {"Data/ShopSettings.asset", "ShopSettings.asset", "shopsettings"})
        EXPECT_NE(manager.GetAsset<ShopSettings>(name), nullptr) << name;
    EXPECT_EQ(manager.GetAsset<Engine::TextAsset>("Notes")->text, "hello");

    // A bundle no source lists reaches the error callback once.
    Calls unlisted;
    h = manager.LoadBundle(
        "nowhere", [&] { ++unlisted.completes; }, Errors(unlisted));
    ASSERT_TRUE(Step([&] { return h.IsDone(); }));
    EXPECT_EQ(unlisted.completes, 0);
    ASSERT_EQ(unlisted.errors.size(), 1u);
    EXPECT_EQ(unlisted.errors[0].message,
              "No asset source found that contains bundle nowhere, so cannot load bundle!");
}

TEST_F(AssetManagerTest, ReinitialisingUnloadsWhatTheLastRunLoaded) {
    auto& manager = AssetManager::Instance();
    Calls c;
    InitializeOnline(c);
    auto h = manager.LoadBundle(
        "shop", [&] { ++c.completes; }, Errors(c));
    ASSERT_TRUE(Step([&] { return h.IsDone(); }));
    auto kept = manager.GetAsset<ShopSettings>("ShopSettings");
    InitializeOnline(c);
    EXPECT_FALSE(manager.IsBundleLoaded("shop"));
    EXPECT_EQ(manager.GetAsset<ShopSettings>("ShopSettings"), nullptr);
    EXPECT_EQ(kept->slots, 8);  // objects already taken stay usable
    h = manager.LoadBundle(
        "shop", [&] { ++c.completes; }, Errors(c));
    ASSERT_TRUE(Step([&] { return h.IsDone(); }));
    EXPECT_TRUE(manager.IsBundleLoaded("shop"));
    EXPECT_EQ(c.completes, 4);
}

TEST_F(AssetManagerTest, OfflineStartFallsBackToTheSavedManifestOrReportsTheForcedUpdate) {
    Calls first;
    InitializeOnline(first);
    ASSERT_EQ(first.completes, 1);

    online = false;
    Calls offline;
    InitializeOnline(offline);
    EXPECT_EQ(offline.completes, 1);
    EXPECT_TRUE(AssetManager::Instance().isReady());
    EXPECT_EQ(gets["Remote"], 1);

    // A newer version announced while offline is stored at once, so the saved
    // manifest of the last download serves the start.
    Calls newer;
    auto h = AssetManager::Instance().Initialize([&] { ++newer.completes; }, Errors(newer), "1.1.0.0");
    ASSERT_TRUE(Step([&] { return h.IsDone(); }));
    EXPECT_EQ(newer.completes, 1);
    EXPECT_EQ(remote->version, "1.1.0.0");

    // Nothing stored, and a serialised version to reach: the forced update.
    Engine::Prefs::DeleteKey("RemoteLastVersionDownloaded");
    remote->version = "1.1.0.0";
    Calls forced;
    h = AssetManager::Instance().Initialize([&] { ++forced.completes; }, Errors(forced), "");
    ASSERT_TRUE(Step([&] { return h.IsDone(); }));
    EXPECT_EQ(forced.completes, 0);
    ASSERT_EQ(forced.errors.size(), 1u);
    EXPECT_EQ(forced.errors[0].kind, AssetError::Kind::AssetSource);
    EXPECT_EQ(forced.errors[0].message,
              "[OnlineAssetSource] A force update was called, and no online assets could be reached at " +
                  server.Url("/AssetBundles/Android/1.1.0.0/Remote/Remote"));

    // Without a saved manifest and without the forced update: the file-not-found error names both places.
    Engine::Files::Remove(Engine::Application::persistentDataPath() + "/RemoteManifest.dat");
    remote->versionChangeForcesUpdate = false;
    Calls none;
    h = AssetManager::Instance().Initialize([&] { ++none.completes; }, Errors(none), "");
    ASSERT_TRUE(Step([&] { return h.IsDone(); }));
    ASSERT_EQ(none.errors.size(), 1u);
    EXPECT_EQ(none.errors[0].kind, AssetError::Kind::FileNotFound);
    EXPECT_NE(none.errors[0].message.find("RemoteManifest.dat or http://127.0.0.1"), std::string::npos);
}

TEST_F(AssetManagerTest, AFailingDownloadStopsTheBatchAndKeepsNothingHalfWritten) {
    // Serve "shop" whole but "extra" in three ways that must all fail.
    struct Case {
        const char* what;
        std::function<void(httplib::Response&)> serve;
    };
    auto gate = server.NewGate();
    const std::vector<Case> cases = {
        {"altered bytes", [this](httplib::Response& res) { res.set_content(bundles["extra"] + "x", "a/b"); }},
        {"dropped mid-body",
         [this](httplib::Response& res) {
             const std::string body = bundles["extra"];
             res.set_content_provider(body.size(), "a/b",
                                      [body](size_t offset, size_t, httplib::DataSink& sink) {
                                          if (offset == 0)
                                              sink.write(body.data(), body.size() / 2);
                                          return offset == 0;  // then the connection drops
                                      });
         }},
        {"stalled", [gate](httplib::Response& res) {
             gate->Wait();
             res.set_content("late", "a/b");
         }}};
    for (const auto& c : cases) {
        serveExtra = c.serve;
        AssetManager::Instance().ResetForTests();
        std::filesystem::remove_all(AssetSourceBase::bundleCachePath());
        Calls init;
        InitializeOnline(init);
        auto batch = AssetManager::Instance().CreateDownloadHandler({"extra", "shop"});
        Calls calls;
        auto h = batch->DoDownloads([&] { ++calls.completes; }, Errors(calls), nullptr, nullptr);
        ASSERT_TRUE(Step([&] { return h.IsDone(); })) << c.what;
        EXPECT_EQ(calls.completes, 0) << c.what;
        ASSERT_EQ(calls.errors.size(), 1u) << c.what;
        EXPECT_EQ(calls.errors[0].message.rfind(
                      "OnlineAssetSource] Bundle: extra could not be downloaded. Error: ", 0),
                  0u)
            << calls.errors[0].message;
        EXPECT_TRUE(batch->isDownloading()) << c.what;
        EXPECT_FALSE(AssetManager::Instance().IsBundleDownloaded("extra")) << c.what;
        EXPECT_FALSE(AssetManager::Instance().IsBundleDownloaded("shop")) << c.what;  // not attempted
        EXPECT_FALSE(std::filesystem::exists(AssetSourceBase::bundleCachePath() + "/Remote/extra")) << c.what;
    }
    gate->Open();
}

TEST_F(AssetManagerTest, ShippedBundlesLoadFromTheStreamingFolderAndFromUrls) {
    auto local = std::make_shared<LocalAssetSource>();
    local->name = "Local";
    const std::string folder = shipped.path + "/AssetBundles/Android/Local/";
    Engine::Files::WriteAtomic(folder + "shop", bundles["shop"]);
    Engine::BundleManifestEntry e;
    e.name = "shop";
    e.hash = Engine::BundleHash(bundles["shop"]);
    Engine::Files::WriteAtomic(folder + "Local", Engine::BundlePacker::PackManifest("1", {e}));
    auto data = std::make_shared<AssetManagerData>();
    data->checklist = {{"a", local}, {"b", local}, {"c", remote}};
    AssetManager::dataProvider = [data] { return data; };
    auto& manager = AssetManager::Instance();
    Calls c;
    InitializeOnline(c);
    ASSERT_EQ(c.completes, 1);
    EXPECT_EQ(manager.sources().size(), 2u);  // one source of two generators listed once
    EXPECT_TRUE(manager.IsBundleDownloaded("shop"));
    EXPECT_EQ(manager.GetBundlesRequiringDownload(), std::vector<std::string>{"extra"});
    auto h = manager.LoadBundle(
        "shop", [&] { ++c.completes; }, Errors(c));
    ASSERT_TRUE(Step([&] { return h.IsDone(); }));
    EXPECT_EQ(gets["shop"], 0);  // the local source listed it first
    EXPECT_EQ(manager.GetAsset<ShopSettings>("ShopSettings")->slots, 8);

    for (const std::string& url :
         {"file://" + folder + "shop", server.Url("/AssetBundles/Android/1.0.0.0/Remote/extra")}) {
        std::shared_ptr<Engine::AssetBundle> got;
        h = manager.DownloadBundleFromURL(
            url, [&](auto b) { got = b; }, Errors(c));
        ASSERT_TRUE(Step([&] { return h.IsDone(); }));
        ASSERT_NE(got, nullptr) << url;
    }
    Calls bad;
    h = manager.DownloadBundleFromURL(server.Url("/AssetBundles/Android/1.0.0.0/Remote/missing"), nullptr,
                                      Errors(bad));
    ASSERT_TRUE(Step([&] { return h.IsDone(); }));
    ASSERT_EQ(bad.errors.size(), 1u);
    EXPECT_EQ(bad.errors[0].message.rfind("OnlineAssetSource] Error: ", 0), 0u);
}

TEST_F(AssetManagerTest, FallbackSourceLoadsFromTheServerOrFromTheShippedFolder) {
    // The same source name on the server and shipped; the shipped "shop" says 3 slots.
    auto fallback = std::make_shared<OnlineLocalFallbackAssetSource>();
    fallback->name = "Remote";
    fallback->devAssetsEndpoint = server.Url("/");
    fallback->version = "1.0.0.0";
    const std::string folder = shipped.path + "/AssetBundles/Android/Remote/";
    const std::string shippedShop = Engine::BundlePacker::PackBundle(
        "shop", {{"Data/ShopSettings.asset", "ShopSettings", R"({"slots":3})"}});
    Engine::Files::WriteAtomic(folder + "shop", shippedShop);
    Engine::BundleManifestEntry e;
    e.name = "shop";
    e.hash = Engine::BundleHash(shippedShop);
    Engine::Files::WriteAtomic(folder + "Remote", Engine::BundlePacker::PackManifest("1.0.0.0", {e}));
    auto data = std::make_shared<AssetManagerData>();
    data->checklist = {{"fallback", fallback}};
    AssetManager::dataProvider = [data] { return data; };
    auto& manager = AssetManager::Instance();

    struct Case {
        bool remoteLoading;
        int seasonIndex;
        int slots;  // what the loaded "shop" holds
        bool fromServer;
    };
    for (const Case c : {Case{true, 0, 8, true}, Case{false, 0, 3, false}, Case{false, 3, 8, true}}) {
        SCOPED_TRACE(testing::Message() << "remote " << c.remoteLoading << " season " << c.seasonIndex);
        Engine::Prefs::SetInt("SeasonIndex", c.seasonIndex);
        gets.clear();
        Calls calls;
        auto h = manager.Initialize([&] { ++calls.completes; }, Errors(calls), "", c.remoteLoading);
        ASSERT_TRUE(Step([&] { return h.IsDone(); }));
        ASSERT_EQ(calls.completes, 1);
        ASSERT_TRUE(calls.errors.empty()) << calls.errors[0].message;
        if (!manager.IsBundleDownloaded("shop")) {
            h = manager.DownloadBundle(
                "shop", [&] { ++calls.completes; }, Errors(calls));
            ASSERT_TRUE(Step([&] { return h.IsDone(); }));
        }
        h = manager.LoadBundle(
            "shop", [&] { ++calls.completes; }, Errors(calls));
        ASSERT_TRUE(Step([&] { return h.IsDone(); }));
        ASSERT_TRUE(calls.errors.empty()) << calls.errors[0].message;
        auto settings = manager.GetAsset<ShopSettings>("ShopSettings");
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->slots, c.slots);
        EXPECT_EQ(gets["shop"] > 0, c.fromServer);
        manager.UnloadAllBundles();
        manager.ClearCache("Remote");
    }
    Engine::Prefs::DeleteKey("SeasonIndex");
}

}  // namespace

namespace {

// The build's generator assets read from a bundle under their stored field names.
TEST(BundleGeneratorTest, AFolderGeneratorIsADataAssetWithItsStoredFields) {
    Moorfield::Services::AssetManagement::RegisterAssetSourceTypes();
    auto bundle = Engine::AssetBundle::LoadFromMemory(Engine::BundlePacker::PackBundle(
        "build",
        {{"Build/Events.asset", "FolderBundleGenerator", R"({"folderPath":"Data/Events","isEnabled":false})"},
         {"Build/Main.asset", "FolderBundleGenerator", R"({})"}}));
    ASSERT_NE(bundle, nullptr);
    using Moorfield::Services::AssetManagement::AssetBundleGeneratorBase;
    using Moorfield::Services::AssetManagement::FolderBundleGenerator;
    auto events = bundle->LoadAsset<FolderBundleGenerator>("Events");
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(events->folderPath, "Data/Events");
    EXPECT_FALSE(events->isEnabled);
    auto main = bundle->LoadAsset<AssetBundleGeneratorBase>("Main");
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isEnabled) << "enabled unless the asset says otherwise";
}

}  // namespace
