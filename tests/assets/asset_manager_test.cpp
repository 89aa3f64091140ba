/*
 * Runs the asset manager end to end against a loopback HTTP server that serves a manifest bundle
 * and two content bundles from the fixture's own maps. The fixture resets the process-wide
 * manager, hooks its static providers to test data and clears those hooks afterwards. Its tests
 * start an operation, step frames until the returned handle is done, then check what the callbacks
 * recorded, the cache folder on disk and the count of requests the server saw. Failures are staged
 * by changing the server's replies or the files on disk between operations. A last test without
 * the fixture reads build generator assets from a bundle in memory.
 */
#include "assets/AssetManager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "assets/AssetFetch.h"
#include "core/tasks/TaskManager.h"
#include "engine/Application.h"
#include "engine/BundlePacker.h"
#include "engine/Files.h"
#include "engine/Prefs.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "support/LoopbackServer.h"
#include "support/TempFolder.h"
#include "support/WebTestDriving.h"

namespace asset_manager_test {

namespace {

using namespace Moorfield::Services::AssetManagement;

// The asset type the test bundles carry. Its slots value tells which copy a look-up returned: 8
// from "shop", 1 from "extra", and 3 from the shipped "shop" of the fallback test.
struct ShopSettings : Engine::Asset {
    int32_t slots = 0;
    std::string headline;
};

// Collects what the callbacks of an operation reported. Completions are counted rather than
// flagged, so a callback that fires twice shows up. The callbacks hold it by reference, so it must
// live until the operation has ended.
struct Calls {
    int completes = 0;
    std::vector<AssetError> errors;
    std::vector<float> progress;
};

// Shared set-up for the manager tests: one online source named "Remote", whose manifest lists
// "shop" and "extra". The maps and hooks below are read while a request is answered, so a test
// changes a reply just by changing the member before the next request.
class AssetManagerTest : public ::testing::Test {
protected:
    // Leaves the manager reset but not initialised, so a test can also check what happens before
    // the first start.
    void SetUp() override {
        Engine::RegisterBuiltInAssetTypes();
        RegisterAssetSourceTypes();
        // The field names given here are the JSON keys used in the packed bundles; a renamed key
        // would no longer fill its member.
        Engine::Fields::Register<ShopSettings, Engine::Asset>(
            "ShopSettings", {Engine::Fields::Field("slots", &ShopSettings::slots),
                             Engine::Fields::Field("headline", &ShopSettings::headline)});
        // The manager is a single instance for the whole process, so what an earlier test loaded
        // has to go first.
        AssetManager::Instance().ResetForTests();
        // The probe reads the member at every call, so a test goes offline by setting it to false.
        // It captures the fixture, which is why TearDown must clear it.
        OnlineAssetSource::isConnectedProbe = [this] { return online; };
        AssetSourceBase::streamingAssetsPath = shipped.path;

        // Two bundles on the server; "shop" and "extra" both hold ShopSettings.
        bundles["shop"] = Engine::BundlePacker::PackBundle(
            "shop", {{"Data/ShopSettings.asset", "ShopSettings", R"({"slots":8,"headline":"Deals"})"},
                     {"Data/Notes.txt", "TextAsset", "hello"}});
        bundles["extra"] = Engine::BundlePacker::PackBundle(
            "extra", {{"Other/ShopSettings.asset", "ShopSettings", R"({"slots":1})"}});
        // The manifest carries the hash of the exact bytes served. A test that replaces a bundle
        // on purpose must repack the manifest as well, or the download no longer matches its hash.
        std::vector<Engine::BundleManifestEntry> entries;
        for (const char* n : {"shop", "extra"}) {
            Engine::BundleManifestEntry e;
            e.name = n;
            e.hash = Engine::BundleHash(bundles[n]);
            entries.push_back(e);
        }
        manifestBytes = Engine::BundlePacker::PackManifest("1.0.0.0", entries);
        // The version is fixed in the route, so a request for any other version is not answered
        // from here. The captured name is a bundle's, or "Remote" for the manifest itself. httplib
        // sends HEAD requests through Get handlers too, hence the checks on the method inside.
        server.server().Get(R"(/AssetBundles/Android/1\.0\.0\.0/Remote/(\w+))",
                            [this](const httplib::Request& req, httplib::Response& res) {
                                // Size queries arrive as HEAD and are not counted, so the counts
                                // stand for bodies asked for.
                                if (req.method == "GET")
                                    ++gets[req.matches[1]];
                                // A hook that returns false lets the normal reply follow; one that
                                // returns true has already filled in the response.
                                if (req.method == "HEAD" && headReply && headReply(req.matches[1], res))
                                    return;
                                Serve(req.matches[1], res);
                            });
        server.server().set_post_routing_handler([](const httplib::Request&, httplib::Response&) {});

        remote = std::make_shared<OnlineAssetSource>();
        remote->name = "Remote";
        remote->devAssetsEndpoint = server.Url("/");
        remote->version = "1.0.0.0";
        auto data = std::make_shared<AssetManagerData>();
        data->checklist = {{"remote", remote}};
        // Every start gets the same data and the same source object, so a version set on the
        // source by a test or by a start is still there at the next one.
        AssetManager::dataProvider = [data] { return data; };
    }
    // The manager is reset while its provider and probe are still in place; the hooks are dropped
    // after it, before the fixture they refer to is gone.
    void TearDown() override {
        AssetManager::Instance().ResetForTests();
        AssetManager::dataProvider = nullptr;
        OnlineAssetSource::isConnectedProbe = nullptr;
    }

    // Answers for one name. The hook for "extra" is asked first, so it also shapes the reply to a
    // HEAD for "extra" unless headReply has taken that over. A name in neither place gets a 404,
    // which the test of a missing URL relies on.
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

    // Waits by stepping frames together with the server instead of blocking. The result must be
    // checked: false means the condition was not met within the limit.
    bool Step(const std::function<bool()>& done) { return Testing::StepUntil(driver, server, done, 4000); }

    // The returned callback keeps a reference to the record, not a copy.
    ErrorCallback Errors(Calls& c) {
        return [&c](const AssetError& e) { c.errors.push_back(e); };
    }

    // Starts the manager with no announced version and waits for the end, whether good or bad; it
    // serves the offline tests too. An ASSERT in here leaves just this helper, not the test, so
    // callers check the completion count themselves.
    void InitializeOnline(Calls& calls) {
        auto h = AssetManager::Instance().Initialize([&] { ++calls.completes; }, Errors(calls), "");
        ASSERT_TRUE(Step([&] { return h.IsDone(); }));
    }

    // The cache path is source, bundle, then hash. The hash comes from the bytes now in the map,
    // so replacing a bundle there also changes the path returned.
    std::string CachePath(const std::string& name) {
        return AssetSourceBase::bundleCachePath() + "/Remote/" + name + "/" +
               Engine::BundleHash(bundles[name]);
    }

    bool online = true;
    // Set between requests, read by the server's threads.
    std::function<void(httplib::Response&)> serveExtra;
    // Answers a size query in place of the bundle's own reply when it returns true.
    std::function<bool(const std::string& name, httplib::Response&)> headReply;
    Testing::LoopbackServer server;
    Engine::Testing::FrameDriver driver{Testing::EighthSecondFrames()};
    Testing::TempFolder shipped;
    std::map<std::string, std::string> bundles;
    std::map<std::string, int> gets;
    // Sent as it stands at the time of the request; a new manifest must be set before the start
    // that should fetch it.
    std::string manifestBytes;
    std::shared_ptr<OnlineAssetSource> remote;
};

// Follows the normal life of online content in order: start, size query, batch download, load,
// look-up. Each stage uses what the one before it left behind.
TEST_F(AssetManagerTest, OnlineStartSavesTheManifestSizesDownloadsAndLoads) {
    auto& manager = AssetManager::Instance();
    Calls init;
    InitializeOnline(init);
    ASSERT_EQ(init.completes, 1);
    // The message after << is evaluated only when the check fails, so indexing the first error is
    // fine with an empty list. The same pattern is used further down.
    ASSERT_TRUE(init.errors.empty()) << init.errors[0].message;
    EXPECT_TRUE(manager.isReady());
    // The saved manifest and the stored version below are what a later offline start falls back
    // on, so both are checked right after the online one.
    EXPECT_EQ(*Engine::Files::ReadAll(Engine::Application::persistentDataPath() + "/RemoteManifest.dat"),
              manifestBytes);
    EXPECT_EQ(Engine::Prefs::GetString("RemoteLastVersionDownloaded"), "1.0.0.0");
    EXPECT_EQ(manager.GetOnlineAssetVersion(), "1.0.0.0");

    auto batch = manager.CreateDownloadHandler(manager.GetBundlesRequiringDownload());
    int64_t size = -1;
    Calls sizing;
    auto h = batch->GetBytesToDownload([&](int64_t s) { size = s; }, Errors(sizing));
    ASSERT_TRUE(Step([&] { return h.IsDone(); }));
    // No sizes were set on the manifest entries, so the total has to match the bytes the server
    // would send for both bundles.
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
    // Progress counts bytes over the whole batch, not per bundle. With bundles of 300 and 200
    // bytes the last report would be 500, not 200.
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
    // Naming the bundle goes past the table order, so the second ShopSettings, hidden from the
    // plain look-up, is still reachable.
    EXPECT_EQ(manager.GetAssetFromBundle<ShopSettings>("extra", "ShopSettings")->slots, 1);
}

// Gathers the errors of several failing look-ups in one record and compares the whole list, so an
// extra, missing or reordered error fails the test as surely as a changed text.
TEST_F(AssetManagerTest, LookUpErrorsCarryTheirTexts) {
    auto& manager = AssetManager::Instance();
    Calls c;
    // Made before the start on purpose: this gives the first message in the list below.
    EXPECT_EQ(manager.GetAsset<ShopSettings>("ShopSettings", Errors(c)), nullptr);
    InitializeOnline(c);
    Calls load;
    // Loading accepts the name in another case but files the bundle under its lower-case name. The
    // loaded check compares exactly, so "shop" is found and "Shop" is not.
    auto h = manager.LoadBundle(
        "Shop", [&] { ++load.completes; }, Errors(load));
    ASSERT_TRUE(Step([&] { return h.IsDone(); }));
    ASSERT_EQ(load.completes, 1);
    EXPECT_TRUE(manager.IsBundleLoaded("shop"));
    EXPECT_FALSE(manager.IsBundleLoaded("Shop"));

    // The next five calls each add one error to the record, in the order of the expected list. The
    // start in between must add none.
    EXPECT_EQ(manager.GetAsset<ShopSettings>("", Errors(c)), nullptr);
    EXPECT_EQ(manager.GetAsset<ShopSettings>("Nothing", Errors(c)), nullptr);
    EXPECT_EQ(manager.GetAssetFromBundle<ShopSettings>("shop", "Nothing", Errors(c)), nullptr);
    EXPECT_EQ(manager.GetAssetFromBundle<ShopSettings>("extra", "ShopSettings", Errors(c)), nullptr);
    EXPECT_TRUE(manager.GetAllAssetNames("extra", Errors(c)).empty());
    std::vector<std::string> messages;
    for (const auto& e : c.errors)
        messages.push_back(e.message);
    // The texts are compared character for character, so changing a message in the manager means
    // changing it here.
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
    // The handle still finishes when no source has the bundle; waiting for it alone does not tell
    // success from failure.
    h = manager.LoadBundle(
        "nowhere", [&] { ++unlisted.completes; }, Errors(unlisted));
    ASSERT_TRUE(Step([&] { return h.IsDone(); }));
    EXPECT_EQ(unlisted.completes, 0);
    ASSERT_EQ(unlisted.errors.size(), 1u);
    EXPECT_EQ(unlisted.errors[0].message,
              "No asset source found that contains bundle nowhere, so cannot load bundle!");
}

// Starts the manager a second time without a reset, which has to drop the loaded bundles by itself
// and leave it able to load them again.
TEST_F(AssetManagerTest, ReinitialisingUnloadsWhatTheLastRunLoaded) {
    auto& manager = AssetManager::Instance();
    Calls c;
    InitializeOnline(c);
    auto h = manager.LoadBundle(
        "shop", [&] { ++c.completes; }, Errors(c));
    ASSERT_TRUE(Step([&] { return h.IsDone(); }));
    // A shared pointer taken before the second start; it keeps the object alive after its bundle
    // is unloaded.
    auto kept = manager.GetAsset<ShopSettings>("ShopSettings");
    InitializeOnline(c);
    EXPECT_FALSE(manager.IsBundleLoaded("shop"));
    EXPECT_EQ(manager.GetAsset<ShopSettings>("ShopSettings"), nullptr);
    EXPECT_EQ(kept->slots, 8);  // objects already taken stay usable
    h = manager.LoadBundle(
        "shop", [&] { ++c.completes; }, Errors(c));
    ASSERT_TRUE(Step([&] { return h.IsDone(); }));
    EXPECT_TRUE(manager.IsBundleLoaded("shop"));
    // Two starts and two loads share this record, so 2 + 2 = 4 completions.
    EXPECT_EQ(c.completes, 4);
}

// Walks the offline start from best to worst case, taking away one thing it can fall back on at a
// time. The steps build on each other: the first, online start is what stores the manifest and
// version the next ones use.
TEST_F(AssetManagerTest, OfflineStartFallsBackToTheSavedManifestOrReportsTheForcedUpdate) {
    Calls first;
    InitializeOnline(first);
    ASSERT_EQ(first.completes, 1);

    online = false;
    Calls offline;
    InitializeOnline(offline);
    EXPECT_EQ(offline.completes, 1);
    EXPECT_TRUE(AssetManager::Instance().isReady());
    // Still the one request of the first start: the offline start did not ask the server for a
    // manifest.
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
    // The empty version leaves the source on its own one, so the address in the expected message
    // carries 1.1.0.0. The manifest file is still on disk here; it is the missing stored version
    // that brings the forced update.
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
    // With this off, the same start goes on to look for the saved manifest and reports the missing
    // file instead, which is why the file is removed first.
    remote->versionChangeForcesUpdate = false;
    Calls none;
    h = AssetManager::Instance().Initialize([&] { ++none.completes; }, Errors(none), "");
    ASSERT_TRUE(Step([&] { return h.IsDone(); }));
    ASSERT_EQ(none.errors.size(), 1u);
    EXPECT_EQ(none.errors[0].kind, AssetError::Kind::FileNotFound);
    // Matches just the joint between the two places named, since the folder before it and the rest
    // of the address after it are not fixed text.
    EXPECT_NE(none.errors[0].message.find("RemoteManifest.dat or http://127.0.0.1"), std::string::npos);
}

// Runs the same two-bundle batch against three kinds of bad reply and expects the same outcome
// from each: one error, no completion, nothing in the cache.
TEST_F(AssetManagerTest, AFailingDownloadStopsTheBatchAndKeepsNothingHalfWritten) {
    // Serve "shop" whole but "extra" in three ways that must all fail.
    struct Case {
        const char* what;
        std::function<void(httplib::Response&)> serve;
    };
    // Holds the stalled reply back. It stays shut for the whole loop, so the download has to fail
    // by itself instead of being rescued by a late reply.
    auto gate = server.NewGate();
    // In the first case the body arrives complete, but one added byte gives it another hash than
    // the manifest's.
    const std::vector<Case> cases = {
        {"altered bytes", [this](httplib::Response& res) { res.set_content(bundles["extra"] + "x", "a/b"); }},
        {"dropped mid-body",
         [this](httplib::Response& res) {
             const std::string body = bundles["extra"];
             // The full length is announced but half is sent. For a body of 400 bytes the first
             // call has offset 0 and writes 200; the second has offset 200, returns false and so
             // ends the connection.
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
        // Every case starts from a fresh manager and an empty cache; a file left by the case
        // before could otherwise decide the result of this one.
        AssetManager::Instance().ResetForTests();
        std::filesystem::remove_all(AssetSourceBase::bundleCachePath());
        Calls init;
        InitializeOnline(init);
        // "extra" comes first so that its failure can be seen to stop "shop", which the server
        // would serve whole.
        auto batch = AssetManager::Instance().CreateDownloadHandler({"extra", "shop"});
        Calls calls;
        auto h = batch->DoDownloads([&] { ++calls.completes; }, Errors(calls), nullptr, nullptr);
        ASSERT_TRUE(Step([&] { return h.IsDone(); })) << c.what;
        EXPECT_EQ(calls.completes, 0) << c.what;
        ASSERT_EQ(calls.errors.size(), 1u) << c.what;
        // rfind with position 0 tests for a prefix. The reason after it differs between the three
        // cases and is left open.
        EXPECT_EQ(calls.errors[0].message.rfind(
                      "OnlineAssetSource] Bundle: extra could not be downloaded. Error: ", 0),
                  0u)
            << calls.errors[0].message;
        // A failed batch goes on reporting that it is downloading, unlike the finished one in the
        // first test, so the error callback is what tells a caller that it ended.
        EXPECT_TRUE(batch->isDownloading()) << c.what;
        EXPECT_FALSE(AssetManager::Instance().IsBundleDownloaded("extra")) << c.what;
        EXPECT_FALSE(AssetManager::Instance().IsBundleDownloaded("shop")) << c.what;  // not attempted
        // Looks for the bundle's whole folder, so a partial or temporary file in it would fail the
        // check too.
        EXPECT_FALSE(std::filesystem::exists(AssetSourceBase::bundleCachePath() + "/Remote/extra")) << c.what;
    }
    // Lets the held reply finish before the server is taken down.
    gate->Open();
}

// A download is held to the size the manifest gives for the bundle, else to
// the size the size query reported: a server that sends more is cut off at
// that size instead of being read whole before the hash check.
TEST_F(AssetManagerTest, ADownloadLongerThanTheManifestOrTheQuerySaidIsCutOff) {
    const std::string junk(1 << 20, 'j');
    // In each case one source of the size is present and the other is not, so the limit can be
    // traced to it.
    struct Case {
        const char* what;
        bool manifestGivesSizes;
        bool query;  // sizes asked before the download
    };
    for (const Case c : {Case{"manifest size", true, false}, Case{"queried size", false, true}}) {
        SCOPED_TRACE(c.what);
        std::vector<Engine::BundleManifestEntry> entries;
        for (const char* n : {"shop", "extra"}) {
            Engine::BundleManifestEntry e;
            e.name = n;
            e.hash = Engine::BundleHash(bundles[n]);
            // Zero stands for a manifest that gives no size, which makes the queried size the
            // limit.
            e.size = c.manifestGivesSizes ? int64_t(bundles[n].size()) : 0;
            entries.push_back(e);
        }
        manifestBytes = Engine::BundlePacker::PackManifest("1.0.0.0", entries);
        // The size query is answered truthfully; the body is the bundle and a megabyte more.
        const std::string extra = bundles["extra"];
        serveExtra = [extra, junk](httplib::Response& res) { res.set_content(extra + junk, "a/b"); };
        // Without this hook the HEAD would reach serveExtra and report the long body's length. The
        // limit would then be as large as the body, and nothing would be cut off.
        headReply = [extra](const std::string& name, httplib::Response& res) {
            if (name != "extra")
                return false;
            res.set_content(extra, "a/b");
            return true;
        };
        AssetManager::Instance().ResetForTests();
        std::filesystem::remove_all(AssetSourceBase::bundleCachePath());
        Calls init;
        InitializeOnline(init);
        ASSERT_EQ(init.completes, 1);
        auto batch = AssetManager::Instance().CreateDownloadHandler({"extra"});
        // Skipped in the manifest case, so no query can supply the size there.
        if (c.query) {
            int64_t size = 0;
            auto sized = batch->GetBytesToDownload([&](int64_t s) { size = s; }, nullptr);
            ASSERT_TRUE(Step([&] { return sized.IsDone(); }));
            ASSERT_EQ(size, int64_t(extra.size()));
        }
        Calls calls;
        auto h = batch->DoDownloads([&] { ++calls.completes; }, Errors(calls), nullptr, nullptr);
        ASSERT_TRUE(Step([&] { return h.IsDone(); }));
        EXPECT_EQ(calls.completes, 0);
        ASSERT_EQ(calls.errors.size(), 1u);
        // The over-long body would fail its hash check as well. Matching the size text shows that
        // the limit stopped it, at the bundle's true length in both cases.
        EXPECT_NE(calls.errors[0].message.find("larger than the " + std::to_string(extra.size()) + " bytes"),
                  std::string::npos)
            << calls.errors[0].message;
        EXPECT_FALSE(std::filesystem::exists(AssetSourceBase::bundleCachePath() + "/Remote/extra"));
    }
}

// The manifest bundle is fetched before anything gives its size: it is held
// to a cap, and the saved manifest serves the start instead.
TEST_F(AssetManagerTest, AnOversizedManifestBundleIsRefusedAndTheSavedOneServes) {
    Calls first;
    InitializeOnline(first);
    ASSERT_EQ(first.completes, 1);
    const std::string saved = manifestBytes;
    // The real manifest with a full cap's worth of bytes behind it, so the total is over the cap
    // by exactly the length of the saved one.
    manifestBytes = saved + std::string(kMaxManifestBundleBytes, 'm');
    Engine::Testing::LogCapture log;
    Calls again;
    InitializeOnline(again);
    // The start still completes without the new manifest; the refusal shows in the log, not as a
    // failed start.
    EXPECT_EQ(again.completes, 1);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "larger than the"));
    // The refused download must not have replaced the good file, or the next offline start would
    // have nothing to use.
    EXPECT_EQ(*Engine::Files::ReadAll(Engine::Application::persistentDataPath() + "/RemoteManifest.dat"),
              saved);
}

// The size query reads "Content-Length" as digits only: "12abc" is no size.
TEST_F(AssetManagerTest, ASizeIsReadFromDigitsOnly) {
    EXPECT_EQ(ParseContentLength("12"), 12);
    EXPECT_EQ(ParseContentLength("0"), 0);
    // The largest 64-bit value is still read. One more, ending in 808 in the list below, gives no
    // value instead of wrapping round.
    EXPECT_EQ(ParseContentLength("9223372036854775807"), INT64_MAX);
    for (const char* text : {"12abc", "", "-1", "+1", " 12", "1 2", "9223372036854775808", "0x10", "1e3"})
        EXPECT_EQ(ParseContentLength(text), std::nullopt) << text;

    Calls init;
    InitializeOnline(init);
    // Returning true for "shop" keeps the normal reply, with its real length, from being written
    // over the bad header.
    headReply = [](const std::string& name, httplib::Response& res) {
        res.set_header("Content-Length", "12abc");
        return name == "shop";
    };
    int64_t size = -1;
    Calls calls;
    auto h = AssetManager::Instance().GetBundleDownloadSize(
        "shop", [&](int64_t s) { size = s; }, Errors(calls));
    ASSERT_TRUE(Step([&] { return h.IsDone(); }));
    EXPECT_TRUE(calls.errors.empty()) << calls.errors[0].message;
    // A length that cannot be read is reported as 0 through the normal callback, without an error.
    // The variable starts at -1, so 0 proves that the callback ran.
    EXPECT_EQ(size, 0);
}

// A cached bundle whose file was damaged on disk is not counted as present:
// the next start downloads it again instead of failing its load once.
TEST_F(AssetManagerTest, ADamagedCachedBundleIsDownloadedAgainOnTheNextStart) {
    auto& manager = AssetManager::Instance();
    Calls c;
    InitializeOnline(c);
    auto h = manager.DownloadBundle(
        "shop", [&] { ++c.completes; }, Errors(c));
    ASSERT_TRUE(Step([&] { return h.IsDone(); }));
    ASSERT_TRUE(manager.IsBundleDownloaded("shop"));
    const std::string cached = *Engine::Files::ReadAll(CachePath("shop"));
    // Cuts three bytes off but keeps the file under its hash name, so the damage shows only when
    // the content is checked, not from the file being there.
    Engine::Files::WriteAtomic(CachePath("shop"), cached.substr(0, cached.size() - 3));

    Calls next;
    InitializeOnline(next);
    ASSERT_EQ(next.completes, 1);
    EXPECT_FALSE(manager.IsBundleDownloaded("shop"));
    // "shop" is listed because its file is damaged, "extra" because it was never downloaded.
    EXPECT_EQ(manager.GetBundlesRequiringDownload(), (std::vector<std::string>{"shop", "extra"}));
    auto batch = manager.CreateDownloadHandler({"shop"});
    Calls downloads;
    h = batch->DoDownloads([&] { ++downloads.completes; }, Errors(downloads), nullptr, nullptr);
    ASSERT_TRUE(Step([&] { return h.IsDone(); }));
    ASSERT_EQ(downloads.completes, 1);
    Calls load;
    h = manager.LoadBundle(
        "shop", [&] { ++load.completes; }, Errors(load));
    ASSERT_TRUE(Step([&] { return h.IsDone(); }));
    EXPECT_EQ(load.completes, 1);
    EXPECT_TRUE(load.errors.empty()) << load.errors[0].message;
    // One fetch before the damage and one to repair it; the load after that reads the cache.
    EXPECT_EQ(gets["shop"], 2);
}

// Stopping the downloads stops a batch that waits on one: it does not go on
// to the next bundle, and its completion never comes.
TEST_F(AssetManagerTest, KillingTheDownloadsStopsTheBatch) {
    auto gate = server.NewGate();
    // A copy: the reply may go out after the test's own members are gone.
    serveExtra = [extra = bundles["extra"], gate](httplib::Response& res) {
        gate->Wait();
        res.set_content(extra, "a/b");
    };
    Calls init;
    InitializeOnline(init);
    auto batch = AssetManager::Instance().CreateDownloadHandler({"extra", "shop"});
    Calls calls;
    auto h = batch->DoDownloads([&] { ++calls.completes; }, Errors(calls), nullptr, nullptr);
    // Waits until the server is holding the request, so the kill lands in the middle of a download
    // and not before it.
    ASSERT_TRUE(Step([&] { return gate->waiting() > 0; }));
    AssetManager::Instance().KillDownloadTasks();
    // Gives a batch that wrongly went on the time to ask for "shop". The gate is still shut, so
    // the held reply cannot influence what happens in these frames.
    for (int i = 0; i < 20; ++i)
        driver.Step();
    gate->Open();
    // A killed batch ends its handle but calls neither callback, so code waiting on the callbacks
    // alone would never hear of it.
    EXPECT_TRUE(h.IsDone());
    EXPECT_EQ(calls.completes, 0);
    EXPECT_TRUE(calls.errors.empty());
    EXPECT_FALSE(AssetManager::Instance().IsBundleDownloaded("extra"));
    EXPECT_FALSE(AssetManager::Instance().IsBundleDownloaded("shop")) << "the batch went on after the kill";
    EXPECT_EQ(gets["shop"], 0);
}

// Loads can be stopped as a group too; a batch load waiting on one ends with it.
TEST_F(AssetManagerTest, KillingTheLoadsStopsABatchLoad) {
    auto& manager = AssetManager::Instance();
    Calls init;
    InitializeOnline(init);
    auto gate = server.NewGate();
    // A copy: the reply may go out after the test's own members are gone.
    serveExtra = [extra = bundles["extra"], gate](httplib::Response& res) {
        gate->Wait();
        res.set_content(extra, "a/b");
    };
    Calls calls;
    // Nothing has been downloaded yet, so loading "extra" has to fetch it first and gets stuck at
    // the gate.
    auto h = manager.LoadAllAssetBundles([&] { ++calls.completes; }, Errors(calls), nullptr,
                                         [](const std::string& n) { return n == "extra" || n == "shop"; });
    // Also stops if the load ends without reaching the gate, so such a failure does not run into
    // the step limit.
    ASSERT_TRUE(Step([&] { return gate->waiting() > 0 || h.IsDone(); }));
    manager.KillLoadTasks();
    for (int i = 0; i < 20; ++i)
        driver.Step();
    gate->Open();
    EXPECT_TRUE(h.IsDone());
    EXPECT_EQ(calls.completes, 0);
    EXPECT_FALSE(manager.IsBundleLoaded("extra"));
}

// Both failing look-ups return nothing, so the error kind is the caller's way to tell an asset of
// another type from one that does not exist.
TEST_F(AssetManagerTest, AnAsyncLookUpOfAnotherTypeReportsTheTypeNotAMissingAsset) {
    auto& manager = AssetManager::Instance();
    Calls c;
    InitializeOnline(c);
    auto h = manager.LoadBundle(
        "shop", [&] { ++c.completes; }, Errors(c));
    ASSERT_TRUE(Step([&] { return h.IsDone(); }));
    struct Case {
        const char* asset;
        const char* type;
        AssetError::Kind kind;
        std::string message;
    };
    const Case cases[] = {
        {"ShopSettings", "TextAsset", AssetError::Kind::TypeLoad,
         "[AssetManager] An attempt to get asset: ShopSettings from a bundle shop was made but no asset of "
         "the "
         "same type TextAsset was found"},
        {"Nothing", "TextAsset", AssetError::Kind::NullReference,
         "[AssetManager] Bundle shop could not find: Nothing"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.asset);
        Calls calls;
        std::shared_ptr<Engine::Asset> got;
        h = manager.GetAssetFromBundleAsync(
            "shop", k.asset, k.type, [&](auto a) { got = a; }, Errors(calls));
        ASSERT_TRUE(Step([&] { return h.IsDone(); }));
        EXPECT_EQ(got, nullptr);
        ASSERT_EQ(calls.errors.size(), 1u);
        EXPECT_EQ(calls.errors[0].kind, k.kind);
        EXPECT_EQ(calls.errors[0].message, k.message);
    }
}

TEST_F(AssetManagerTest, CollectsAssetsOfATypeAndAnAssetWithItsSubAssets) {
    auto& manager = AssetManager::Instance();
    Calls early;
    // Starts with one null entry, so a size of 1 later means the callback was never called; a call
    // with an empty list would leave 0.
    std::vector<std::shared_ptr<Engine::Asset>> found{nullptr};
    auto h = manager.GetAssetsAsync(
        "ShopSettings", [&](auto all) { found = all; }, Errors(early));
    ASSERT_TRUE(Step([&] { return h.IsDone(); }));
    // An early call reports twice: once for the missing start and once for finding nothing.
    ASSERT_EQ(early.errors.size(), 2u);
    EXPECT_EQ(early.errors[0].message, "[AssetManager] Asset Manager Not Initialized");
    EXPECT_EQ(early.errors[1].message,
              "[AssetManager] assets of type ShopSettings could not be found in any loaded bundles");
    EXPECT_EQ(found.size(), 1u) << "no completion before the first Initialize";

    // The folder named after the asset holds its sub-assets. "ShopSettingsOld" only shares the
    // beginning of the name and must not be taken for one.
    bundles["shop"] = Engine::BundlePacker::PackBundle(
        "shop", {{"Data/ShopSettings.asset", "ShopSettings", R"({"slots":8})"},
                 {"Data/ShopSettings/Winter.asset", "ShopSettings", R"({"slots":2})"},
                 {"Data/ShopSettings/Notes.txt", "TextAsset", "n"},
                 {"Data/ShopSettingsOld.asset", "ShopSettings", R"({"slots":5})"}});
    // The new "shop" has a new hash, so the manifest is packed again before the start that fetches
    // it.
    std::vector<Engine::BundleManifestEntry> entries;
    for (const char* n : {"shop", "extra"}) {
        Engine::BundleManifestEntry e;
        e.name = n;
        e.hash = Engine::BundleHash(bundles[n]);
        entries.push_back(e);
    }
    manifestBytes = Engine::BundlePacker::PackManifest("1.0.0.0", entries);
    Calls c;
    InitializeOnline(c);
    for (const char* name : {"shop", "extra"}) {
        h = manager.LoadBundle(name, nullptr, Errors(c));
        ASSERT_TRUE(Step([&] { return h.IsDone(); }));
    }
    h = manager.GetAssetsAsync(
        "ShopSettings", [&](auto all) { found = all; }, Errors(c));
    ASSERT_TRUE(Step([&] { return h.IsDone(); }));
    EXPECT_TRUE(c.errors.empty());
    std::vector<int32_t> slots;
    for (const auto& asset : found)
        slots.push_back(std::static_pointer_cast<ShopSettings>(asset)->slots);
    // Results follow the load order of the bundles and the packing order inside each: 8, 2 and 5
    // from "shop", then 1 from "extra". The text asset is left out by its type.
    EXPECT_EQ(slots, (std::vector<int32_t>{8, 2, 5, 1}));

    const auto parts = manager.GetAssetWithSubAssetsFromBundle<ShopSettings>("shop", "ShopSettings");
    // The asset itself comes first, then "Winter". The text file in the folder is dropped because
    // its type was not asked for.
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0]->slots, 8);
    EXPECT_EQ(parts[1]->slots, 2);
    // Asked for by the base type, the text file counts as well: the asset, "Winter" and "Notes"
    // make 3.
    EXPECT_EQ(manager.GetAssetWithSubAssetsFromBundle<Engine::Asset>("shop", "ShopSettings").size(), 3u);
    Calls missing;
    EXPECT_TRUE(manager.GetAssetWithSubAssetsFromBundle<ShopSettings>("gone", "ShopSettings", Errors(missing))
                    .empty());
    ASSERT_EQ(missing.errors.size(), 1u);
    EXPECT_EQ(
        missing.errors[0].message,
        "[AssetManager] An attempt to get asset: ShopSettings from a bundle gone was made while the bundle "
        "was not loaded");
}

// Puts a shipped source ahead of the online one. Both list "shop", so the test shows which is
// preferred and that shipped bundles need no download.
TEST_F(AssetManagerTest, ShippedBundlesLoadFromTheStreamingFolderAndFromUrls) {
    auto local = std::make_shared<LocalAssetSource>();
    local->name = "Local";
    const std::string folder = shipped.path + "/AssetBundles/Android/Local/";
    Engine::Files::WriteAtomic(folder + "shop", bundles["shop"]);
    Engine::BundleManifestEntry e;
    e.name = "shop";
    e.hash = Engine::BundleHash(bundles["shop"]);
    // The manifest lies beside the bundles in a file named after the source, just as the server
    // offers "Remote" under the source's own name.
    Engine::Files::WriteAtomic(folder + "Local", Engine::BundlePacker::PackManifest("1", {e}));
    auto data = std::make_shared<AssetManagerData>();
    data->checklist = {{"a", local}, {"b", local}, {"c", remote}};
    // Replaces the provider set up by the fixture; it has to happen before the start, which reads
    // it.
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
    // The shipped copy has the same bytes as the server's, so the value alone cannot tell them
    // apart; the request count above does.
    EXPECT_EQ(manager.GetAsset<ShopSettings>("ShopSettings")->slots, 8);

    // The same call takes a file address and a server address, and hands over the bundle itself
    // instead of adding it by name.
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

// Uses one source name for two different copies of "shop", 8 slots on the server and 3 in the
// shipped folder, so the loaded value shows which side was chosen.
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
    // With remote loading on, the server's 8 is used. With it off, the shipped 3 is used at season
    // index 0, but index 3 brings the server's 8 back.
    for (const Case c : {Case{true, 0, 8, true}, Case{false, 0, 3, false}, Case{false, 3, 8, true}}) {
        SCOPED_TRACE(testing::Message() << "remote " << c.remoteLoading << " season " << c.seasonIndex);
        Engine::Prefs::SetInt("SeasonIndex", c.seasonIndex);
        // Counts start again for each case, so an earlier fetch cannot pass for one of this case.
        gets.clear();
        Calls calls;
        auto h = manager.Initialize([&] { ++calls.completes; }, Errors(calls), "", c.remoteLoading);
        ASSERT_TRUE(Step([&] { return h.IsDone(); }));
        ASSERT_EQ(calls.completes, 1);
        ASSERT_TRUE(calls.errors.empty()) << calls.errors[0].message;
        // The shipped copy already counts as downloaded, so this step is needed just when the
        // server side was chosen.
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
        // Both must go before the next case. A copy of "shop" cached in the first case would
        // otherwise spare the third its request, and its count would stay 0.
        manager.UnloadAllBundles();
        manager.ClearCache("Remote");
    }
    // Stored preferences are not part of the manager's own state, so the key is removed here to
    // keep it out of later tests.
    Engine::Prefs::DeleteKey("SeasonIndex");
}

}  // namespace

namespace {

// The build's generator assets read from a bundle under their stored field names.
TEST(BundleGeneratorTest, AFolderGeneratorIsADataAssetWithItsStoredFields) {
    // This test does not use the fixture, so it has to register the types itself before a bundle
    // names them.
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
    // Asked for by the base type, though stored as a folder generator. Its JSON is empty, so the
    // value checked below is the type's own default.
    auto main = bundle->LoadAsset<AssetBundleGeneratorBase>("Main");
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->isEnabled) << "enabled unless the asset says otherwise";
}

}  // namespace

}  // namespace asset_manager_test
