/*
 * Drives the A/B test manager against a loopback web server and real files, from the first check
 * of a test to the bundles that replace or patch assets. A remote start drops expired or changed
 * tests and lists what has to be fetched, DoDownloads fetches, checks and stores it, and a local
 * start loads what is stored and still valid. The fixture's Remote, Download and Local wrap these
 * calls and step frames until their handle is done. The managers are shared instances, so they are
 * reset around each test and wherever a test plays a new program start; the stored files outlive
 * such a reset.
 */
#include "assets/ABTestManager.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <random>
#include <set>

#include "assets/AssetFetch.h"
#include "assets/AssetManager.h"
#include "core/time/TimeUtils.h"
#include "engine/Application.h"
#include "engine/BundlePacker.h"
#include "engine/Files.h"
#include "engine/testing/FrameDriver.h"
#include "support/LoopbackServer.h"
#include "support/WebTestDriving.h"

namespace ab_test_manager_test {

namespace {

using namespace Moorfield::Services::ABTests;
using Moorfield::Services::AssetManagement::AssetError;
using Moorfield::Services::AssetManagement::AssetManager;
constexpr uint64_t kMaxTextManifestBytesForTests =
    Moorfield::Services::AssetManagement::kMaxTextManifestBytes;

// Three independent fields, so that a patch naming one of them shows which values changed and
// which stayed. A field the JSON leaves out keeps the default given here.
struct Tuning : Engine::Asset {
    int32_t a = 0;
    int32_t b = 0;
    std::string label;
};

std::string TestBundle(const std::string& name, std::vector<Engine::PackedAsset> assets) {
    return Engine::BundlePacker::PackBundle(name, std::move(assets));
}

// The server answers from the maps below, which a test changes to publish new content, take a file
// away, falsify a size or hold a body back. Its handlers run on the server's own threads, so code
// that changes a map while requests may come in has to hold the mutex.
class ABTestManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::RegisterBuiltInAssetTypes();
        // Registered by name, since the bundles below name "Tuning" as an asset type and the diffs
        // address its fields as text.
        Engine::Fields::Register<Tuning, Engine::Asset>(
            "Tuning", {Engine::Fields::Field("a", &Tuning::a), Engine::Fields::Field("b", &Tuning::b),
                       Engine::Fields::Field("label", &Tuning::label)});
        AssetManager::Instance().ResetForTests();
        manager().ResetForTests();
        // The probe is static but reads this fixture's flag, so TearDown has to clear it before
        // the fixture goes.
        ABTestManager::isConnectedProbe = [this] { return online; };
        // Read once, so that every expiry in a test is an offset from the same second.
        now = Moorfield::Core::TimeUtils::GetUnixTimeStampInSeconds();
        Publish("testa", TestBundle("testa", {{"Tuning.asset.diff", "TextAsset", R"({"a":5})"}}));
        // The second group is ".manifest" or empty, so the joined key is "testa" or
        // "testa.manifest", just as Publish stores them. The route matches word characters only,
        // which the names published here keep to.
        server.server().Get(R"(/ab/(\w+)(\.manifest)?)", [this](const httplib::Request& req,
                                                                httplib::Response& res) {
            std::lock_guard lock(mutex);
            const std::string key = std::string(req.matches[1]) + std::string(req.matches[2]);
            // The library hands HEAD requests to this handler as well. Only GETs are counted, so a
            // size query does not look like a download.
            if (req.method == "GET")
                ++gets[key];
            // Answers a size query with whatever text the test set, even one that is no number.
            if (req.method == "HEAD" && headLength.count(key)) {
                res.set_header("Content-Length", headLength[key]);
                return;
            }
            if (!files.count(key)) {
                res.status = 404;
                return;
            }
            if (auto held = holdHalfway.find(key); held != holdHalfway.end()) {
                // Half the body, then the rest once the gate opens.
                const std::string body = files[key];
                // Body and gate are captured by value because the provider runs after this handler
                // has returned and released the lock, when the map entries may change.
                auto gate = held->second;
                res.set_content_provider(body.size(), "application/octet-stream",
                                         [body, gate](size_t offset, size_t, httplib::DataSink& sink) {
                                             // The provider is called again with the offset
                                             // reached so far. For a body of 1001 bytes the first
                                             // call sends 500, and the second, at offset 500,
                                             // waits for the gate and sends the other 501.
                                             const size_t half = body.size() / 2;
                                             if (offset == 0)
                                                 return sink.write(body.data(), half);
                                             gate->Wait();
                                             return sink.write(body.data() + offset, body.size() - offset);
                                         });
                return;
            }
            res.set_content(files[key], "application/octet-stream");
        });
    }
    void TearDown() override {
        AssetManager::Instance().ResetForTests();
        manager().ResetForTests();
        ABTestManager::isConnectedProbe = nullptr;
    }

    static ABTestManager& manager() { return ABTestManager::instance(); }
    // Bundle and manifest change under one lock, so the server never offers a new bundle while its
    // manifest is still the old one. Tests that want a mismatch write to the map themselves.
    void Publish(const std::string& name, const std::string& bundle) {
        std::lock_guard lock(mutex);
        files[name] = bundle;
        files[name + ".manifest"] = Engine::BundlePacker::TextManifest(name, bundle);
    }
    std::string Url(const std::string& name) { return server.Url("/ab/" + name); }
    std::string Dir() { return ABTestManager::LOCAL_ABTEST_DIR(); }
    bool Step(const std::function<bool()>& done) { return Testing::StepUntil(driver, server, done, 4000); }

    // What the callbacks reported during one call: how often it completed, and its errors in
    // order.
    struct Run {
        int completes = 0;
        std::vector<AssetError> errors;
    };
    // The callbacks write into a local variable, so the handle has to be done before this returns.
    // The remote start reports completion and errors separately, and a test may see both (offline)
    // or an error alone (no manifest).
    Run Remote(std::vector<ABTestArgs> tests) {
        Run run;
        auto h = manager().InitializeRemote(
            std::move(tests), [&run] { ++run.completes; },
            [&run](const AssetError& e) { run.errors.push_back(e); });
        EXPECT_TRUE(Step([&] { return h.IsDone(); }));
        return run;
    }
    Run Download() {
        Run run;
        auto h = manager().DoDownloads([&run](const AssetError& e) { run.errors.push_back(e); });
        EXPECT_TRUE(Step([&] { return h.IsDone(); }));
        return run;
    }
    // A local start is given no error callback: a stored test that cannot be used shows only as
    // missing from loadedTests.
    Run Local() {
        Run run;
        auto h = manager().InitializeLocal([&run] { ++run.completes; });
        EXPECT_TRUE(Step([&] { return h.IsDone(); }));
        return run;
    }

    bool online = true;
    int64_t now = 0;
    std::mutex mutex;
    std::map<std::string, std::string> files;
    // GETs by key. Reading a missing key with [] adds it with 0, so a check that the map is empty
    // has to come before such a read.
    std::map<std::string, int> gets;
    std::map<std::string, std::string> headLength;  // a size query's "Content-Length", by key
    // A key listed here has its body stopped halfway until the gate is opened.
    std::map<std::string, std::shared_ptr<Testing::LoopbackServer::Gate>> holdHalfway;
    // Declared after the mutex and the maps its handlers use: members are destroyed in reverse
    // order, so the server goes first.
    Testing::LoopbackServer server;
    Engine::Testing::FrameDriver driver{Testing::EighthSecondFrames()};
};

TEST_F(ABTestManagerTest, DownloadsThenVerifiesByHashAndRewritesTheMeta) {
    const ABTestArgs first(Url("testa"), now + 100);
    auto run = Remote({first});
    EXPECT_EQ(run.completes, 1);
    // Nothing is stored yet, so the remote start only lists the test; the bundle comes with the
    // download step.
    EXPECT_EQ(manager().requiredDownloads(), std::vector<ABTestArgs>{first});
    int64_t size = 0;
    auto h = manager().GetBytesToDownload([&](int64_t s) { size = s; }, nullptr);
    ASSERT_TRUE(Step([&] { return h.IsDone(); }));
    EXPECT_EQ(size, int64_t(files["testa"].size()));
    EXPECT_TRUE(Download().errors.empty());
    EXPECT_EQ(manager().loadedTests().size(), 1u);
    EXPECT_EQ(*Engine::Files::ReadAll(Dir() + "/testa"), files["testa"]);
    EXPECT_EQ(*Engine::Files::ReadAll(ABTestManager::META_FILE()), first.Serialized() + "\n");

    // Next start, same content on the server: only the manifest is asked, the
    // stored bundle is loaded, and the meta holds one line with the new expiry.
    const ABTestArgs again(Url("testa"), now + 200);
    run = Remote({again});
    EXPECT_EQ(run.completes, 1);
    EXPECT_TRUE(manager().requiredDownloads().empty());
    EXPECT_EQ(manager().loadedTests().size(), 1u);
    // One bundle request over both starts, although a size query came before it: that was a HEAD
    // and is not counted.
    EXPECT_EQ(gets["testa"], 1);
    EXPECT_EQ(gets["testa.manifest"], 2);
    // The new expiry replaces the old line instead of being added after it.
    EXPECT_EQ(*Engine::Files::ReadAll(ABTestManager::META_FILE()), again.Serialized() + "\n");
}

// The start-up downloads without asking the sizes first: the progress is the
// bytes received, not a share of a size nobody asked.
TEST_F(ABTestManagerTest, DownloadProgressCountsTheBytesReceived) {
    const std::string big = TestBundle(
        "testa", {{"Big.txt", "TextAsset", std::string(256 * 1024, 'b')}, {"Gen.txt", "TextAsset", "1"}});
    Publish("testa", big);
    // The gate starts closed, which gives the test a steady midway state: some bytes have arrived,
    // but fewer than the whole. The download cannot finish before Open is called.
    holdHalfway["testa"] = server.NewGate();
    Remote({ABTestArgs(Url("testa"), now + 100)});
    ASSERT_EQ(manager().requiredDownloads().size(), 1u);
    std::vector<AssetError> errors;
    auto h = manager().DoDownloads([&](const AssetError& e) { errors.push_back(e); });
    EXPECT_TRUE(Step([&] { return manager().GetDownloadedBytes() > 0; }));
    EXPECT_LT(manager().GetDownloadedBytes(), int64_t(big.size()));
    holdHalfway["testa"]->Open();
    ASSERT_TRUE(Step([&] { return h.IsDone(); }));
    EXPECT_TRUE(errors.empty()) << errors[0].message;
    // The total is the bundle's size alone; the manifest's bytes are not part of the progress.
    EXPECT_EQ(manager().GetDownloadedBytes(), int64_t(big.size()));
    EXPECT_EQ(manager().loadedTests().size(), 1u);
}

// A test bundle is held to the size its size query or its manifest gave; the
// manifest text itself to a small cap.
TEST_F(ABTestManagerTest, ADownloadLongerThanItsSizeIsCutOff) {
    // Copies of the published texts, since the cases overwrite the map entries and each has to
    // start from the originals.
    const std::string bundle = files["testa"];
    const std::string manifest = files["testa.manifest"];
    struct Case {
        const char* what;
        std::string body;
        std::string manifestText;
        const char* error;
    };
    // The first case sends 1 MiB more than the manifest states. The second pads a correct manifest
    // with as many spaces as the cap allows, so it passes the cap by its own length.
    const std::vector<Case> cases = {
        {"bundle past its manifest's size", bundle + std::string(1 << 20, 'x'), manifest, "larger than the"},
        {"manifest past the cap", bundle, manifest + std::string(kMaxTextManifestBytesForTests, ' '),
         "larger than the"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // The lock ends with this block. Held through Remote, it would keep the server's
            // handler waiting for the mutex while the test waits for the answer.
            std::lock_guard lock(mutex);
            files["testa"] = c.body;
            files["testa.manifest"] = c.manifestText;
        }
        // Makes each case a fresh start, so the error and the empty list belong to this case
        // alone.
        manager().ResetForTests();
        AssetManager::Instance().ResetForTests();
        Remote({ABTestArgs(Url("testa"), now + 100)});
        const Run run = Download();
        ASSERT_EQ(run.errors.size(), 1u);
        EXPECT_NE(run.errors[0].message.find(c.error), std::string::npos) << run.errors[0].message;
        EXPECT_TRUE(manager().loadedTests().empty());
        // A download that was cut off leaves no bundle under its final name.
        EXPECT_FALSE(Engine::Files::Exists(Dir() + "/testa"));
    }
}

TEST_F(ABTestManagerTest, ASizeQueryReadsDigitsOnly) {
    Remote({ABTestArgs(Url("testa"), now + 100)});
    // Begins with digits on purpose: a lenient parse would report 12.
    headLength["testa"] = "12abc";
    // Starts at -1 so that the 0 expected below proves the callback ran.
    int64_t size = -1;
    auto h = manager().GetBytesToDownload([&](int64_t s) { size = s; }, nullptr);
    ASSERT_TRUE(Step([&] { return h.IsDone(); }));
    EXPECT_EQ(size, 0) << "no size known, so none reported";
    EXPECT_EQ(manager().cachedBytesToDownload(), 0);
}

TEST_F(ABTestManagerTest, AChangedTestIsDeletedAndDownloadedAgain) {
    const ABTestArgs test(Url("testa"), now + 100);
    Remote({test});
    Download();
    // Same name and same arguments as before; only the content differs (a is 6 instead of 5), so
    // the change can be noticed only through the manifest.
    Publish("testa", TestBundle("testa", {{"Tuning.asset.diff", "TextAsset", R"({"a":6})"}}));
    Remote({test});
    EXPECT_EQ(manager().requiredDownloads(), std::vector<ABTestArgs>{test});
    // The old version goes during the check, before the new one is fetched: between Remote and
    // Download neither files nor a meta line exist for this test.
    EXPECT_FALSE(Engine::Files::Exists(Dir() + "/testa"));
    EXPECT_FALSE(Engine::Files::Exists(Dir() + "/testa.manifest"));
    EXPECT_TRUE(ABTestManager::ReadMeta().empty());
    Download();
    EXPECT_EQ(*Engine::Files::ReadAll(Dir() + "/testa"), files["testa"]);
    EXPECT_EQ(gets["testa"], 2);
}

TEST_F(ABTestManagerTest, ExpiredTestsGoAndAnExpiryOfNowCountsAsExpired) {
    Remote({ABTestArgs(Url("testa"), now + 100)});
    Download();
    // The expiry equals the second read in SetUp, the edge of the range: a test is valid only
    // while its expiry lies after the current time. Its loaded bundle, its files and its meta line
    // all go.
    auto run = Remote({ABTestArgs(Url("testa"), now)});
    EXPECT_EQ(run.completes, 1);
    EXPECT_TRUE(manager().loadedTests().empty());
    EXPECT_TRUE(manager().requiredDownloads().empty());
    EXPECT_FALSE(Engine::Files::Exists(Dir() + "/testa"));
    EXPECT_TRUE(ABTestManager::ReadMeta().empty());
}

TEST_F(ABTestManagerTest, OfflineReportsConnectionNotFoundAndCompletes) {
    online = false;
    auto run = Remote({ABTestArgs(Url("testa"), now + 100)});
    ASSERT_EQ(run.errors.size(), 1u);
    EXPECT_EQ(run.errors[0].message, "Connection not found");
    // Being offline still completes and initialises, unlike a manifest that cannot be fetched, so
    // a caller can see an error and a completion for the same start.
    EXPECT_EQ(run.completes, 1);
    EXPECT_TRUE(manager().initialized());
    EXPECT_TRUE(gets.empty());
}

TEST_F(ABTestManagerTest, AnUnreachableManifestStopsTheCheckAndTheLocalStartLoadsWhatIsValid) {
    Remote({ABTestArgs(Url("testa"), now + 100)});
    Download();
    // Plays a program restart: memory is cleared while the stored bundle, its manifest and the
    // meta file stay.
    manager().ResetForTests();
    AssetManager::Instance().ResetForTests();
    {
        std::lock_guard lock(mutex);
        // Only the manifest disappears, so the server answers 404 for it although the bundle is
        // still offered.
        files.erase("testa.manifest");
    }
    auto run = Remote({ABTestArgs(Url("testa"), now + 100)});
    EXPECT_EQ(run.completes, 0);
    ASSERT_EQ(run.errors.size(), 1u);
    EXPECT_EQ(run.errors[0].message, "[ABTestManager] Failed to retrieve remote manifest file");
    // The check did not finish, so the manager stays uninitialised and the local start below can
    // still bring up the stored copy.
    EXPECT_FALSE(manager().initialized());
    EXPECT_EQ(Local().completes, 1);
    EXPECT_EQ(manager().loadedTests().size(), 1u);
}

TEST_F(ABTestManagerTest, UrlsThatAreNoPlainFileNameAreRefusedBeforeAnyWrite) {
    std::filesystem::create_directories(Dir());
    // A bystander file that none of the refused names may overwrite or remove.
    Engine::Files::WriteAtomic(Engine::Application::persistentDataPath() + "/victim.manifest", "keep");
    // Dots and slashes, plain or percent-encoded, a backslash, an empty name, a separator, a line
    // break (the meta keeps one test per line), a file extension and a trailing slash. Each is
    // refused by TestFileName and never becomes a required download.
    for (const std::string& url : {Url(".."), Url("%2e%2e"), Url("a%2Fb"), Url("a\\b"), Url(""), Url("x||y"),
                                   Url("a\nb"), Url("a.bin"), Url("a/")}) {
        EXPECT_FALSE(TestFileName(url).has_value()) << url;
        Remote({ABTestArgs(url, now + 100)});
        EXPECT_TRUE(manager().requiredDownloads().empty()) << url;
    }
    EXPECT_TRUE(Engine::Files::Exists(Engine::Application::persistentDataPath() + "/victim.manifest"));
    EXPECT_TRUE(ABTestManager::ReadMeta().empty());
    // The query part is cut off before the name is judged; letters, digits, hyphen and underscore
    // pass.
    EXPECT_EQ(TestFileName(Url("ok-Name_1?x=1")), "ok-Name_1");
}

TEST_F(ABTestManagerTest, MetaLinesMatchExactlyAndABlankLineHidesNothing) {
    std::filesystem::create_directories(Dir());
    // "abc" expired; "xabc" still valid with its files in place.
    const std::string xabc = TestBundle("xabc", {{"Tuning.asset", "Tuning", R"({"a":1})"}});
    // Stores the test directly, without the server. This writes a meta line too, so the handmade
    // meta below has to come after it.
    ABTestManager::StoreDownloaded(ABTestArgs(Url("xabc"), now + 100), xabc,
                                   Engine::BundlePacker::TextManifest("xabc", xabc));
    // The expired line stands first and a blank line follows, so a reader that stopped at the
    // blank would lose xabc. "abc" is also part of "xabc", so removing lines by partial match
    // would take both.
    Engine::Files::WriteAtomic(ABTestManager::META_FILE(),
                               ABTestArgs(Url("abc"), now - 1).Serialized() + "\n\n" +
                                   ABTestArgs(Url("xabc"), now + 100).Serialized() + "\n");
    EXPECT_EQ(Local().completes, 1);
    EXPECT_EQ(ABTestManager::ReadMeta(), std::vector<ABTestArgs>{ABTestArgs(Url("xabc"), now + 100)});
    EXPECT_EQ(manager().loadedTests().size(), 1u);
}

TEST_F(ABTestManagerTest, AStoredBundleThatNoLongerMatchesItsManifestIsNotUsed) {
    Remote({ABTestArgs(Url("testa"), now + 100)});
    Download();
    manager().ResetForTests();
    AssetManager::Instance().ResetForTests();
    const std::string bytes = *Engine::Files::ReadAll(Dir() + "/testa");
    // Seven bytes short, so the bundle no longer agrees with the manifest stored beside it. The
    // local start still completes, just without this test.
    Engine::Files::WriteAtomic(Dir() + "/testa", bytes.substr(0, bytes.size() - 7));
    EXPECT_EQ(Local().completes, 1);
    EXPECT_TRUE(manager().loadedTests().empty());
}

TEST_F(ABTestManagerTest, OverridesFollowTheFirstBundleThatNamesTheAsset) {
    // Overrides answer only once a start has completed, so this comes before the bundles are
    // added.
    Local();  // initialised, nothing stored
    auto& assets = AssetManager::Instance();
    auto base = std::shared_ptr<Engine::AssetBundle>(Engine::AssetBundle::LoadFromMemory(
        TestBundle("base", {{"Data/X.asset", "Tuning", R"({"a":1,"b":1,"label":"base"})"},
                            {"Data/Y.asset", "Tuning", R"({"a":1,"b":1,"label":"base"})"}})));
    // Patches x and replaces y whole. "nosuch" is no field of Tuning; the patch passes over it and
    // still applies the others.
    auto a = Engine::AssetBundle::LoadFromMemory(
        TestBundle("a", {{"x.asset.diff", "TextAsset", R"({"a":2,"b":2,"nosuch":1})"},
                         {"Y.asset", "Tuning", R"({"label":"a"})"}}));
    // The reverse of the first bundle: x whole and y as a patch. Both lose, because the first
    // bundle has already settled the kind of override for each name.
    auto b =
        Engine::AssetBundle::LoadFromMemory(TestBundle("b", {{"X.asset", "Tuning", R"({"label":"b"})"},
                                                             {"y.asset.diff", "TextAsset", R"({"a":9})"},
                                                             {"z.asset.diff", "TextAsset", R"({"b":3})"}}));
    auto c =
        Engine::AssetBundle::LoadFromMemory(TestBundle("c", {{"x.asset.diff", "TextAsset", R"({"b":4})"}}));
    // The order of these calls is the order of precedence.
    manager().AddBundle(a);
    manager().AddBundle(b);
    manager().AddBundle(c);
    // The look-up goes by file name alone, ignoring folder and case, so "Art/X.ASSET" finds
    // "x.asset.diff". A name that no bundle holds gives INVALID.
    EXPECT_EQ(manager().GetABTestDiffType("Art/X.ASSET"), ABTestManager::DiffType::JSON);
    EXPECT_EQ(manager().GetABTestDiffType("y.asset"), ABTestManager::DiffType::FILE);
    EXPECT_EQ(manager().GetABTestDiffType("w.asset"), ABTestManager::DiffType::INVALID);

    // x is patched by a, then by c (later wins); b's whole x is ignored.
    auto data = std::make_shared<Moorfield::Services::AssetManagement::AssetManagerData>();
    // An empty data object is enough for the asset manager to initialise; the bundles under test
    // are already in memory.
    Moorfield::Services::AssetManagement::AssetManager::dataProvider = [data] { return data; };
    auto h = assets.Initialize(nullptr, nullptr, "");
    ASSERT_TRUE(Step([&] { return h.IsDone(); }));
    // The ordinary asset, patched as the look-ups patch what they find.
    auto x = base->LoadAsset<Tuning>("X.asset");
    // The asset starts as a=1, b=1, label "base". The first patch makes it a=2, b=2, the later one
    // sets b=4, and the label, which neither names, stays.
    EXPECT_TRUE(manager().ApplyJSONDiff(*x, "Data/X.asset"));
    EXPECT_EQ(x->a, 2);
    EXPECT_EQ(x->b, 4);
    EXPECT_EQ(x->label, "base");
    // y: a's whole replacement, returned unpatched by the typed look-up.
    auto y = assets.GetAsset<Tuning>("Data/Y.asset");
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(y->label, "a");
    // A whole replacement takes nothing from the ordinary asset: its JSON names only the label, so
    // a is the type's default 0 and not the base's 1.
    EXPECT_EQ(y->a, 0);
    EXPECT_FALSE(manager().ApplyJSONDiff(*y, "Y.asset"));

    // Before the A/B step completes nothing is replaced or patched.
    manager().ResetForTests();
    // The bundle is present but no start has completed since the reset, so neither a replacement
    // nor a patch is given.
    manager().AddBundle(a);
    EXPECT_EQ(manager().LoadFromABTest("Y.asset", "Tuning"), nullptr);
    EXPECT_FALSE(manager().ApplyJSONDiff(*x, "X.asset"));
}

TEST_F(ABTestManagerTest, AReplacementLoadsOverFramesAndThroughTheAsyncLookUp) {
    auto a = Engine::AssetBundle::LoadFromMemory(TestBundle(
        "a", {{"Y.asset", "Tuning", R"({"label":"a"})"}, {"x.asset.diff", "TextAsset", R"({"a":2})"}}));
    manager().AddBundle(a);
    struct Case {
        const char* name;
        const char* type;
        const char* label;  // null: no replacement
    };
    // The same request as the first case below, asked too early: only the completed start makes
    // the difference.
    const Case beforeSetUp{"Data/Y.asset", "Tuning", nullptr};
    // Only the first has a replacement. The others ask for the wrong type, for an asset that is
    // merely patched, and for a name no bundle holds.
    const Case cases[] = {{"Data/Y.asset", "Tuning", "a"},
                          {"Y.asset", "TextAsset", nullptr},
                          {"X.asset", "Tuning", nullptr},
                          {"W.asset", "Tuning", nullptr}};
    // The callback has to come exactly once even when there is no replacement, or a caller waiting
    // for its answer would wait for ever.
    auto ask = [&](const Case& c) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        std::shared_ptr<Engine::Asset> got;
        auto h = manager().LoadFromABTestAsync(c.name, c.type, [&](std::shared_ptr<Engine::Asset> asset) {
            ++calls;
            got = asset;
        });
        ASSERT_TRUE(Step([&] { return h.IsDone(); }));
        EXPECT_EQ(calls, 1);
        if (c.label == nullptr)
            EXPECT_EQ(got, nullptr);
        else
            EXPECT_EQ(std::dynamic_pointer_cast<Tuning>(got)->label, c.label);
    };
    ask(beforeSetUp);  // nothing answers before the A/B step
    Local();
    // Added again so that the cases do not depend on the local start keeping a bundle added before
    // it.
    manager().AddBundle(a);
    for (const Case& c : cases)
        ask(c);

    // The asynchronous look-up of the asset manager asks it.
    auto data = std::make_shared<Moorfield::Services::AssetManagement::AssetManagerData>();
    AssetManager::dataProvider = [data] { return data; };
    auto h = AssetManager::Instance().Initialize(nullptr, nullptr, "");
    ASSERT_TRUE(Step([&] { return h.IsDone(); }));
    std::shared_ptr<Engine::Asset> got;
    h = AssetManager::Instance().GetAssetAsync(
        "Y.asset", "Tuning", [&](auto asset) { got = asset; }, nullptr);
    ASSERT_TRUE(Step([&] { return h.IsDone(); }));
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(std::static_pointer_cast<Tuning>(got)->label, "a");
    AssetManager::dataProvider = nullptr;
}

// A store stopped after any of its steps: the local start then uses the old
// version or the new one, whole, and leaves no file of the stop behind.
TEST_F(ABTestManagerTest, AStoreStoppedAfterAnyStepLeavesOneWholeVersionAndNoStrayFiles) {
    // The generation is written into the bundle itself, so reading Gen.txt back tells which
    // version was loaded.
    auto version = [](int generation) {
        return TestBundle("testv", {{"Gen.txt", "TextAsset", std::to_string(generation)}});
    };
    const std::string v1 = version(1), v2 = version(2);
    const std::string m1 = Engine::BundlePacker::TextManifest("testv", v1);
    const std::string m2 = Engine::BundlePacker::TextManifest("testv", v2);
    struct Case {
        const char* what;
        std::map<std::string, std::string> files;  // besides the stored first version
        int loaded;                                // the generation the local start uses
    };
    // Each case lays down the files a store leaves when it stops at that step. The new manifest
    // decides: until it is in place the old bundle still matches and a "testv.next" is discarded;
    // once it is there, the old bundle no longer matches, so the local start has to use
    // "testv.next" and move it into place.
    const std::vector<Case> cases = {
        {"a new bundle half written", {{"testv.next.tmp-a1b2c3", v2.substr(0, 9)}}, 1},
        {"the new bundle written beside the old", {{"testv.next", v2}}, 1},
        {"the new manifest half written",
         {{"testv.next", v2}, {"testv.manifest.tmp-zz9911", m2.substr(0, 20)}},
         1},
        {"the new manifest written", {{"testv.next", v2}, {"testv.manifest", m2}}, 2},
        {"the new bundle moved into place", {{"testv", v2}, {"testv.manifest", m2}}, 2},
        {"an old store's torn temporary", {{"testv.tmp-q0w9e8", v2.substr(0, 9)}}, 1},
        {"another test's files without a meta line", {{"orphan", v2}, {"orphan.manifest", m2}}, 1},
    };
    const ABTestArgs test(Url("testv"), now + 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(Dir());
        std::filesystem::create_directories(Dir());
        // Every case starts from a complete first version with its meta line; the case's files are
        // then added or written over it.
        ABTestManager::StoreDownloaded(test, v1, m1);
        for (const auto& [name, bytes] : c.files)
            Engine::Files::WriteAtomic(Dir() + "/" + name, bytes);
        manager().ResetForTests();
        AssetManager::Instance().ResetForTests();
        ASSERT_EQ(Local().completes, 1);
        ASSERT_EQ(manager().loadedTests().size(), 1u);
        EXPECT_EQ(manager().loadedTests()[0]->LoadAsset<Engine::TextAsset>("Gen.txt")->text,
                  std::to_string(c.loaded));
        std::set<std::string> left;
        for (const auto& e : std::filesystem::directory_iterator(Dir()))
            left.insert(e.path().filename().string());
        // Whatever the stop left, only the meta, one bundle and its manifest remain. Temporaries,
        // a leftover "testv.next" and files without a meta line are gone.
        EXPECT_EQ(left, (std::set<std::string>{"ABTests.meta", "testv", "testv.manifest"}));
        EXPECT_EQ(ABTestManager::ReadMeta(), std::vector<ABTestArgs>{test});
    }
}

// A writer storing tests killed at random moments never leaves a stored test
// that is then used torn: the local start loads a whole bundle or none, and
// the meta file always reads.
[[noreturn]] void StoreForever(const std::string& url, int64_t expiry) {
    for (int generation = 0;; ++generation) {
        // The letter in Big.txt follows from the generation in Gen.txt: generation 27 gives 27 %
        // 26 = 1, so 'b'. A bundle mixed from two stores would therefore contradict itself.
        const std::string bundle = TestBundle(
            "testk", {{"Big.txt", "TextAsset", std::string(64 * 1024, char('a' + generation % 26))},
                      {"Gen.txt", "TextAsset", std::to_string(generation)}});
        ABTestManager::StoreDownloaded(ABTestArgs(url, expiry), bundle,
                                       Engine::BundlePacker::TextManifest("testk", bundle));
    }
}

TEST_F(ABTestManagerTest, AKilledStoreNeverLeavesATornTestThatIsUsed) {
    std::filesystem::create_directories(Dir());
    const std::string url = Url("testk");
    // The fixed seed repeats the same poll counts in every run; where in a store the kill lands
    // still depends on timing.
    std::mt19937 rng(1212);
    // MOORFIELD_CRASH_KILLS sets the count, as for the other kill tests; the older
    // MOORFIELD_LONG_CRASH_TESTS still asks for 200.
    const char* configured = std::getenv("MOORFIELD_CRASH_KILLS");
    // A count that is zero, negative or no number is taken as not set. The older variable needs
    // only to exist, whatever its value, and without either there are 12 kills.
    const int kills = configured != nullptr && std::atoi(configured) > 0 ? std::atoi(configured)
                      : std::getenv("MOORFIELD_LONG_CRASH_TESTS")        ? 200
                                                                         : 12;
    for (int kill = 0; kill < kills; ++kill) {
        // The child works on the same folder as the parent. StoreForever never returns, so the
        // child cannot run on into the checks below.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            StoreForever(url, now + 100);
        // Let it run for a random number of meta reads, then kill it wherever it is.
        const int polls = 1 + int(rng() % 200);
        // The reads measure out the delay, between 1 and 200 of them, and also read the meta file
        // while the child is rewriting it.
        for (int i = 0; i < polls; ++i)
            (void)ABTestManager::ReadMeta();
        ::kill(child, SIGKILL);
        // Waits until the child is really gone, so nothing writes to the folder while it is
        // checked.
        waitpid(child, nullptr, 0);

        // Only memory is reset. The files stay from one kill to the next, so each new child starts
        // on what the last one left.
        manager().ResetForTests();
        AssetManager::Instance().ResetForTests();
        EXPECT_EQ(Local().completes, 1);
        // An empty meta is fine, as the first kill may come before any store finished; a line that
        // is there must read back exactly.
        for (const auto& e : ABTestManager::ReadMeta())
            EXPECT_EQ(e, ABTestArgs(url, now + 100)) << "kill " << kill;
        ASSERT_LE(manager().loadedTests().size(), 1u);
        if (!manager().loadedTests().empty()) {
            auto bundle = manager().loadedTests()[0];
            const auto gen = bundle->LoadAsset<Engine::TextAsset>("Gen.txt");
            const auto big = bundle->LoadAsset<Engine::TextAsset>("Big.txt");
            ASSERT_TRUE(gen && big) << "kill " << kill;
            // Rebuilds the long text from the generation read, which shows that both assets come
            // from the same store.
            EXPECT_EQ(big->text, std::string(64 * 1024, char('a' + std::stoi(gen->text) % 26)))
                << "kill " << kill;
        }
    }
}

}  // namespace

}  // namespace ab_test_manager_test
