/*
 * Checks how typed asset references turn a stored path into an engine asset, both from packed
 * bundles and from the built-in resources folder. The bundle tests start the AssetManager on two
 * shipped bundles and step frames by hand until a load reports back; the resources tests write
 * loose documents to disk and load them by path. Swapping the installed loader shows that bundle
 * references go through that slot. The last test reads through references whose record types were
 * incomplete when the references were declared. The manager, the loader slot and the resources
 * cache outlive a test, so the fixtures clear what they use.
 */
#include "assets/records/AssetReferences.h"

#include <gtest/gtest.h>

#include "assets/AssetManager.h"
#include "core/tasks/TaskManager.h"
#include "engine/Application.h"
#include "engine/BundlePacker.h"
#include "engine/Documents.h"
#include "engine/Files.h"
#include "engine/Image.h"
#include "engine/Renderer.h"
#include "engine/RichText.h"
#include "engine/SceneManager.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "support/ShippedSource.h"
#include "support/TempFolder.h"

// A module below the crew's names its records by name alone: here they are
// only declared, as they would be in that module's header.
struct CrewRole;
struct CrewStranger;
namespace Moorfield::Services::AssetManagement {
// Both macros expand while the record types are incomplete, so what they generate here cannot rely
// on a record's size or bases. Moving the struct definitions above this point would stop the last
// test from proving that.
MOORFIELD_NAMED_REFERENCE(AssetReferenceCrewRole, AssetReference, CrewRole)
MOORFIELD_NAMED_REFERENCE(AssetReferenceCrewStranger, AssetReference, CrewStranger)
}  // namespace Moorfield::Services::AssetManagement

namespace asset_references_test {

namespace {

using namespace Moorfield::Services::AssetManagement;
using Engine::LogType;

// The default of 0 appears in no stored settings that a test measures, so the size tells where an
// object came from: 4 from "crew", 9 from "art", 3 from the resources folder, 11 from the test's
// own loader.
struct CrewSettings : Engine::Asset {
    int32_t size = 0;
};
// Derives from Record and not from Asset, so it can hold references but is not itself something a
// resources load may return.
struct CrewCard : Engine::Record {
    AssetReferenceDataAsset settings;
    ResourcesReferenceTextAsset blurb;
};

class AssetReferencesTest : public ::testing::Test {
protected:
    // Types are registered before anything is loaded, because stored data names its class by
    // string and the registry turns that string into an object. A failed ASSERT in here makes
    // gtest skip the test body, while TearDown still runs.
    void SetUp() override {
        Engine::RegisterBuiltInAssetTypes();
        RegisterAssetSourceTypes();
        RegisterAssetReferenceTypes();
        Engine::Fields::Register<CrewSettings, Engine::Asset>(
            "CrewSettings", {Engine::Fields::Field("size", &CrewSettings::size)});
        Engine::Fields::Register<CrewCard>("CrewCard",
                                           {Engine::Fields::Field("settings", &CrewCard::settings),
                                            Engine::Fields::Field("blurb", &CrewCard::blurb)});
        // The manager is a singleton, so state left by an earlier test in the same process has to
        // go before Initialize runs again.
        AssetManager::Instance().ResetForTests();

        // Two shipped bundles; "crew" holds the settings, "art" a sprite and other settings.
        std::map<std::string, std::string> bundles;
        // The asset is packed under a full path, yet most tests ask for plain "CrewSettings"; the
        // last test asks by full path, so both forms are covered.
        bundles["crew"] = Engine::BundlePacker::PackBundle(
            "crew", {{"Data/CrewSettings.asset", "CrewSettings", R"({"size":4})"}});
        // "ArtOnly" exists in this bundle alone, which lets a test ask for it in "crew" and see
        // the search move on to the other bundles.
        bundles["art"] = Engine::BundlePacker::PackBundle(
            "art", {{"Art/Hat.png", "Sprite", R"({"w":2})"},
                    {"Data/ArtOnly.asset", "CrewSettings", R"({"size":9})"}});
        Testing::ShipLocalSource(shipped.path, bundles);
        // FAIL() inside the callback only leaves the lambda. The checks after it are what stop the
        // set-up.
        auto h = AssetManager::Instance().Initialize([] {}, [](const AssetError& e) { FAIL() << e.message; },
                                                     "", false);
        ASSERT_TRUE(StepUntil([&] { return h.IsDone(); }));
        ASSERT_TRUE(AssetManager::Instance().isReady());
    }
    // Runs before the fixture's members are destroyed, so the driver and the shipped folder still
    // exist while the manager is reset. dataProvider is static and would otherwise carry over into
    // the next test.
    void TearDown() override {
        AssetManager::Instance().ResetForTests();
        AssetManager::dataProvider = nullptr;
        Engine::Resources::UnloadAll();
    }

    // Tests the condition before each step, so one that already holds costs no frame. A condition
    // that never holds is evaluated 201 times with the default limit, 200 in the loop and once for
    // the result, so it must have no side effects.
    bool StepUntil(const std::function<bool()>& done, int frames = 200) {
        for (int i = 0; i < frames && !done(); ++i)
            driver.Step();
        return done();
    }
    // A failed ASSERT returns from this helper only; the calling test goes on and fails later on
    // its own checks.
    void LoadBundle(const std::string& name) {
        auto h = AssetManager::Instance().LoadBundle(
            name, [] {}, [](const AssetError& e) { FAIL() << e.message; });
        ASSERT_TRUE(StepUntil([&] { return h.IsDone(); }));
    }

    Engine::Testing::FrameDriver driver;
    Testing::TempFolder shipped;
};

TEST_F(AssetReferencesTest, SerialisedNamesAreTheStoredOnes) {
    // These keys are the stored format. Renaming a registered field would leave existing data
    // unread, and this test would show it.
    const Engine::Json json = Engine::Json::parse(
        R"({"settings":{"_guid":"g1","_path":"CrewSettings","bundleToCheck":"crew"},"blurb":{"_path":"Texts/blurb"}})");
    auto record = Engine::Fields::FromJson("CrewCard", json);
    // FromJson hands back a base pointer, so the cast also proves that the registered name built
    // the right class.
    auto* card = dynamic_cast<CrewCard*>(record.get());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->settings.guid(), "g1");
    EXPECT_EQ(card->settings.path(), "CrewSettings");
    EXPECT_EQ(card->settings.bundleToCheck, "crew");
    EXPECT_EQ(card->blurb.path(), "Texts/blurb");
    // Compares the whole object, so an extra key written out fails as surely as a missing one.
    EXPECT_EQ(Engine::Fields::ToJson(*card)["settings"],
              Engine::Json::parse(R"({"_guid":"g1","_path":"CrewSettings","bundleToCheck":"crew"})"));
}

TEST_F(AssetReferencesTest, ReadingAnAssetInABundleNotYetLoadedStartsTheLoad) {
    AssetReferenceDataAsset ref("CrewSettings", "crew");
    ASSERT_FALSE(AssetManager::Instance().IsBundleLoaded("crew"));
    // A shipped bundle may finish loading inside the read; a slower one yields nothing yet.
    (void)ref.asset();
    // Waits on the reference and not on the bundle, so the test holds whether the load ended
    // inside the first read or some frames later.
    ASSERT_TRUE(StepUntil([&] { return ref.IsAssetLoaded(); }));
    EXPECT_TRUE(AssetManager::Instance().IsBundleLoaded("crew"));
    auto settings = std::dynamic_pointer_cast<CrewSettings>(ref.asset());
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->size, 4);
    EXPECT_EQ(ref.bundleToCheck, "crew");

    // Unload only forgets: the next read comes from the still-loaded bundle, the same object.
    ref.Unload();
    EXPECT_FALSE(ref.IsAssetLoaded());
    // The local pointer keeps the first object alive, so an equal address here cannot be a new
    // object that happens to reuse the memory.
    EXPECT_EQ(ref.asset(), settings);
}

TEST_F(AssetReferencesTest, SyncLoadFallsBackToEveryLoadedBundle) {
    LoadBundle("crew");
    LoadBundle("art");
    struct Case {
        const char* path;
        const char* bundle;
        const char* log;  // expected message, logged once
        int size;
    };
    // The first two rows succeed directly and expect no message. "ArtOnly" is missing from the
    // loaded "crew", so the reference logs that, searches every loaded bundle and finds size 9 in
    // "art". "nothere" is not a downloaded bundle at all, which gives a different message, but the
    // same wide search still finds size 4 in "crew".
    const Case cases[] = {
        {"CrewSettings", "", nullptr, 4},
        {"CrewSettings", "crew", nullptr, 4},
        {"ArtOnly", "crew", "AssetReference ArtOnly not found in crew, checking all loaded bundles.", 9},
        {"CrewSettings", "nothere",
         "nothere could not be found in the downloaded bundles list during AssetReference<T>.Load", 4},
    };
    for (const auto& c : cases) {
        // A new capture for each row keeps one row's messages out of the next row's count.
        Engine::Testing::LogCapture logs;
        AssetReferenceDataAsset ref(c.path, c.bundle);
        auto settings = std::dynamic_pointer_cast<CrewSettings>(ref.asset());
        ASSERT_NE(settings, nullptr) << c.path << " in " << c.bundle;
        EXPECT_EQ(settings->size, c.size);
        if (c.log) {
            size_t seen = 0;
            // Each comparison adds 0 or 1, so the sum is the number of entries containing the
            // text. It must be exactly one: a repeated warning fails as well as a missing one.
            for (const auto& e : logs.entries())
                seen += e.message.find(c.log) != std::string::npos;
            EXPECT_EQ(seen, 1u) << c.log;
            // The fallback clears the bundle name on the reference itself, so a later load of the
            // same reference does not go back to the bundle that failed.
            EXPECT_EQ(ref.bundleToCheck, "");
        }
        // A second read is served from the cache and logs nothing more.
        logs.Clear();
        EXPECT_EQ(ref.asset(), settings);
        EXPECT_TRUE(logs.entries().empty());
    }
}

TEST_F(AssetReferencesTest, EmptyPathAndWrongTypeGiveNoAsset) {
    LoadBundle("art");
    AssetReferenceDataAsset empty;
    EXPECT_EQ(empty.asset(), nullptr);
    EXPECT_FALSE(empty.IsAssetPathAssigned());
    // The name is right and the bundle is loaded, but the asset is a CrewSettings, so the type
    // alone decides the null result.
    AssetReferenceSprite notASprite("ArtOnly", "art");
    Engine::Testing::LogCapture logs;
    EXPECT_EQ(notASprite.asset(), nullptr);
    // The counterpart to the refusal above: the same reference type and bundle succeed once the
    // stored type matches.
    AssetReferenceSprite hat("Hat", "art");
    ASSERT_NE(hat.asset(), nullptr);
    EXPECT_EQ(hat.asset()->metadata["w"], 2);
}

TEST_F(AssetReferencesTest, TwoAsyncLoadsInOneFrameLoadOnceAndBothCallBack) {
    AssetReferenceDataAsset ref("CrewSettings", "crew");
    std::vector<std::shared_ptr<Engine::Asset>> got;
    // The callback receives the reference as its base type, so it must be cast back before the
    // typed asset() can be called.
    ref.LoadAsync([&](auto& r) { got.push_back(static_cast<AssetReferenceDataAsset&>(r).asset()); });
    ref.LoadAsync([&](auto& r) { got.push_back(static_cast<AssetReferenceDataAsset&>(r).asset()); });
    // Still loading after both requests, so neither callback ran inside LoadAsync. The second
    // request joins the load already under way.
    EXPECT_TRUE(ref.isLoading());
    ASSERT_TRUE(StepUntil([&] { return got.size() == 2; }));
    ASSERT_NE(got[0], nullptr);
    // One shared object for both callbacks; two separate loads could have produced two.
    EXPECT_EQ(got[0], got[1]);
    EXPECT_FALSE(ref.isLoading());

    // Already loaded: the callback comes at once.
    int calls = 0;
    ref.LoadAsync([&](auto&) { ++calls; });
    EXPECT_EQ(calls, 1);
}

TEST_F(AssetReferencesTest, AsyncLoadOfABundleNotDownloadedCallsBackOnceEveryTime) {
    AssetReferenceDataAsset ref("CrewSettings", "nothere");
    Engine::Testing::LogCapture logs;
    int calls = 0;
    // The second round shows that a failure does not leave the reference marked as loading, which
    // would keep a later request waiting on a load that is over.
    for (int round = 0; round < 2; ++round) {
        ref.LoadAsync([&](auto& r) {
            ++calls;
            EXPECT_FALSE(r.IsAssetLoaded());
        });
        ASSERT_TRUE(StepUntil([&] { return calls == round + 1; }));
        EXPECT_FALSE(ref.isLoading());
    }
    // Extra frames give a late duplicate callback time to show itself; the count must stay at 2.
    driver.Step(5);
    EXPECT_EQ(calls, 2);
    // The asynchronous path logs this as an exception and writes <Asset> where the synchronous
    // message has <T>, so the two texts cannot share one constant.
    EXPECT_TRUE(logs.Contains(
        LogType::Exception,
        "nothere could not be found in the downloaded bundles list during AssetReference<Asset>.Load"));
}

TEST_F(AssetReferencesTest, AsyncLoadOfAnAssetMissingFromItsBundleCallsBackEmpty) {
    AssetReferenceDataAsset ref("NoSuchThing", "crew");
    Engine::Testing::LogCapture logs;
    int calls = 0;
    // "crew" is shipped but not loaded yet, so the request first loads the bundle and only then
    // finds the asset missing. The callback still comes.
    ref.LoadAsync([&](auto&) { ++calls; });
    ASSERT_TRUE(StepUntil([&] { return calls == 1; }));
    EXPECT_FALSE(ref.IsAssetLoaded());
    EXPECT_EQ(ref.bundleToCheck, "crew");  // the asynchronous path never clears it
}

TEST_F(AssetReferencesTest, AReferenceDestroyedWhileLoadingIsNotCalledBack) {
    int calls = 0;
    {
        // The inner scope destroys the reference with two callbacks pending. The counter lives
        // outside it, so a stray callback would be counted and not write to a dead variable.
        auto ref = std::make_unique<AssetReferenceDataAsset>("CrewSettings", "crew");
        ref->LoadAsync([&](auto&) { ++calls; });
        ref->LoadAsync([&](auto&) { ++calls; });
    }
    driver.Step(20);
    EXPECT_EQ(calls, 0);
}

// A loader that serves one asset by name, from no bundle in particular.
class OneAssetLoader final : public AssetReferenceLoader {
public:
    bool IsBundleDownloaded(const std::string&) const override { return false; }
    bool IsBundleLoaded(const std::string&) const override { return false; }
    Engine::RoutineHandle LoadBundle(std::string, std::function<void()>, ErrorCallback,
                                     ProgressCallback) override {
        return {};
    }
    std::shared_ptr<Engine::Asset> GetAsset(const std::string& assetName, const std::string&,
                                            const ErrorCallback&) override {
        // Counts synchronous and asynchronous requests alike, since GetAssetAsync below goes
        // through this method.
        ++asks;
        // The type name is ignored: the asset's own name is the whole test, and any other name
        // gives null.
        return assetName == served->name ? served : nullptr;
    }
    std::shared_ptr<Engine::Asset> GetAssetFromBundle(const std::string&, const std::string&,
                                                      const std::string&, const ErrorCallback&) override {
        return nullptr;
    }
    Engine::RoutineHandle GetAssetAsync(std::string assetName, std::string typeName,
                                        std::function<void(std::shared_ptr<Engine::Asset>)> onComplete,
                                        ErrorCallback onError) override {
        // Completes before returning, so the empty handle has nothing left to wait for.
        onComplete(GetAsset(assetName, typeName, onError));
        return {};
    }
    // Never calls its completion callback, so an asynchronous reference used with this loader must
    // leave its bundle name empty or its load would not finish.
    Engine::RoutineHandle GetAssetFromBundleAsync(std::string, std::string, std::string,
                                                  std::function<void(std::shared_ptr<Engine::Asset>)>,
                                                  ErrorCallback) override {
        return {};
    }

    // Built by a lambda that runs as the loader is constructed. The name must be set, because
    // GetAsset matches requests against it.
    std::shared_ptr<CrewSettings> served = [] {
        auto settings = std::make_shared<CrewSettings>();
        settings->name = "Elsewhere";
        settings->size = 11;
        return settings;
    }();
    int asks = 0;
};

TEST_F(AssetReferencesTest, BundleReferencesLoadThroughTheInstalledLoader) {
    EXPECT_EQ(AssetReferenceLoader::current(), &AssetManager::Instance());
    // Loaded so that the manager could serve "CrewSettings". Without this, the null result near
    // the end would say nothing about which loader was asked.
    LoadBundle("crew");
    OneAssetLoader loader;
    // The slot holds a pointer to a local object, so the manager has to be back in place before
    // this loader goes out of use; the reset at the end does that.
    AssetReferenceLoader::Install(&loader);
    AssetReferenceDataAsset sync("Elsewhere");
    EXPECT_EQ(sync.asset(), loader.served);
    AssetReferenceDataAsset async("Elsewhere");
    int calls = 0;
    async.LoadAsync([&](auto& r) {
        ++calls;
        EXPECT_EQ(r.asset(), loader.served);
    });
    ASSERT_TRUE(StepUntil([&] { return calls == 1; }));
    // One request from the synchronous read and one from the asynchronous load. The asset() call
    // inside the callback reads the cached object and adds none.
    EXPECT_EQ(loader.asks, 2);
    // The manager would find this one in its loaded bundle; the installed loader does not.
    AssetReferenceDataAsset shipped("CrewSettings");
    EXPECT_EQ(shipped.asset(), nullptr);
    // A reset puts the manager back in the slot.
    AssetManager::Instance().ResetForTests();
    EXPECT_EQ(AssetReferenceLoader::current(), &AssetManager::Instance());
}

TEST_F(AssetReferencesTest, WithoutALoaderNothingLoadsAndTheLoadStillCallsBack) {
    // Install returns the loader it replaces, which is kept to be put back at the end. If an
    // ASSERT leaves the test early, the reset in TearDown restores the manager instead.
    AssetReferenceLoader* manager = AssetReferenceLoader::Install(nullptr);
    Engine::Testing::LogCapture logs;
    AssetReferenceDataAsset sync("CrewSettings", "crew");
    EXPECT_EQ(sync.asset(), nullptr);
    EXPECT_TRUE(logs.Contains(LogType::Error, "AssetReference CrewSettings: no asset loader is installed"));
    AssetReferenceDataAsset async("CrewSettings", "crew");
    int calls = 0;
    // Even with nothing to ask, the request is answered, so a caller that waits for its callback
    // is not left hanging.
    async.LoadAsync([&](auto& r) {
        ++calls;
        EXPECT_FALSE(r.IsAssetLoaded());
    });
    ASSERT_TRUE(StepUntil([&] { return calls == 1; }));
    EXPECT_FALSE(async.isLoading());
    driver.Step(5);
    EXPECT_EQ(calls, 1);
    AssetReferenceLoader::Install(manager);
}

// --- built-in resources -----------------------------------------------------------------

class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::RegisterBuiltInAssetTypes();
        RegisterAssetReferenceTypes();
        Engine::Fields::Register<CrewSettings, Engine::Asset>(
            "CrewSettings", {Engine::Fields::Field("size", &CrewSettings::size)});
        // Read only after the driver has been constructed as a member, and used by the tests to
        // add files of their own.
        root = Engine::Application::resourcesPath();
        // "$type" names the class to build. Callers leave out the extension, so this file is
        // loaded as "Data/Settings/CrewSettings".
        Engine::Files::WriteAtomic(root + "/Data/Settings/CrewSettings.json",
                                   R"({"$type":"CrewSettings","size":3})");
        Engine::Files::WriteAtomic(root + "/BuildInfo/buildInfo.txt", R"({"$type":"CrewSettings"})");
        Engine::Files::WriteAtomic(root + "/Art/hat.asset", R"({"$type":"Sprite","w":5})");
        // A CrewCard is a record and not an asset, so loading this document has to yield null.
        Engine::Files::WriteAtomic(root + "/Data/Evil.json", R"({"$type":"CrewCard"})");
        // A well-formed document outside the resources folder, so a refusal to load it cannot be
        // put down to bad content.
        Engine::Files::WriteAtomic(driver.dataFolder() + "/outside.json", R"({"$type":"CrewSettings"})");
    }
    // Empties the cache so that the next test reads the files it wrote itself and not objects kept
    // from this one.
    void TearDown() override { Engine::Resources::UnloadAll(); }

    Engine::Testing::FrameDriver driver;
    std::string root;
};

TEST_F(ResourcesTest, LoadsByPathAndType) {
    auto settings = Engine::Resources::Load<CrewSettings>("Data/Settings/CrewSettings");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->size, 3);
    EXPECT_EQ(Engine::Resources::Load<CrewSettings>("Data/Settings/CrewSettings"), settings);
    // The document exists and is already loaded as settings; asking for it as a sprite gives null
    // and not a wrongly cast object.
    EXPECT_EQ(Engine::Resources::Load<Engine::Sprite>("Data/Settings/CrewSettings"), nullptr);
    EXPECT_EQ(Engine::Resources::Load<Engine::Sprite>("Art/hat")->metadata["w"], 5);
    // A ".txt" file is text, whatever it holds.
    EXPECT_EQ(Engine::Resources::Load<Engine::TextAsset>("BuildInfo/buildInfo")->text,
              R"({"$type":"CrewSettings"})");
    EXPECT_EQ(Engine::Resources::Load("Missing/thing"), nullptr);
    // A document may only build assets.
    Engine::Testing::LogCapture logs;
    EXPECT_EQ(Engine::Resources::Load("Data/Evil"), nullptr);

    Engine::Resources::UnloadAsset(settings);
    auto again = Engine::Resources::Load<CrewSettings>("Data/Settings/CrewSettings");
    ASSERT_NE(again, nullptr);
    // The old object is still held by the local pointer, so a different address proves that the
    // document was built again.
    EXPECT_NE(again, settings);
}

TEST_F(ResourcesTest, PathsCannotLeaveTheFolder) {
    // Covers parent steps at the start and in the middle, an absolute path, an empty segment, a
    // "." segment, backslashes, a drive letter and the empty string. Some of these would reach an
    // existing file if tidied up; they are refused for their form, not because nothing is there.
    for (const char* path : {"../outside", "/etc/passwd", "Data/../../outside", "Data//Settings/CrewSettings",
                             "./Data/Settings/CrewSettings", "Data\\Settings\\CrewSettings", "C:/x", ""}) {
        EXPECT_FALSE(Engine::Resources::IsSafePath(path)) << path;
        EXPECT_EQ(Engine::Resources::Load(path), nullptr) << path;
    }
    // The plain spelling of the same path passes, so the check does not simply refuse everything.
    EXPECT_TRUE(Engine::Resources::IsSafePath("Data/Settings/CrewSettings"));
}

TEST_F(ResourcesTest, ReferencesLoadSyncAndAsyncAndUnloadReleases) {
    ResourcesReference<CrewSettings> ref("Data/Settings/CrewSettings");
    auto first = ref.asset();
    ASSERT_NE(first, nullptr);
    // Unlike a bundle reference, whose bundle keeps the object, unloading here lets go of the
    // cached asset. Holding the first pointer makes the later comparison of addresses reliable.
    ref.Unload();
    EXPECT_FALSE(ref.IsAssetLoaded());

    int calls = 0;
    std::shared_ptr<CrewSettings> viaAsync;
    ref.LoadAsync([&](auto& r) {
        ++calls;
        viaAsync = static_cast<ResourcesReference<CrewSettings>&>(r).asset();
    });
    EXPECT_EQ(calls, 0);  // never in the frame it was asked
    for (int i = 0; i < 5 && calls == 0; ++i)
        driver.Step();
    ASSERT_EQ(calls, 1);
    ASSERT_NE(viaAsync, nullptr);
    EXPECT_NE(viaAsync, first);  // unloading released it: built afresh

    ResourcesReferenceSprite missing("Art/none");
    // The counter carries on from 1, so the loop below waits while it is still 1 and the expected
    // total is 2.
    missing.LoadAsync([&](auto& r) {
        ++calls;
        EXPECT_FALSE(r.IsAssetLoaded());
    });
    for (int i = 0; i < 5 && calls == 1; ++i)
        driver.Step();
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(missing.isLoading());
}

// Each kind of asset the design data points at has its typed reference, with
// the stored field names, and loads as its own engine type.
TEST_F(ResourcesTest, EveryAssetKindHasATypedReference) {
    Engine::Files::WriteAtomic(root + "/Art/floor.json", R"({"$type":"Texture2D","w":64})");
    Engine::Files::WriteAtomic(root + "/Art/open.json", R"({"$type":"AnimationClip"})");
    Engine::Files::WriteAtomic(root + "/Art/chest.json", R"({"$type":"AnimatorController"})");
    Engine::Files::WriteAtomic(root + "/Art/cube.json", R"({"$type":"Mesh"})");
    Engine::Files::WriteAtomic(
        root + "/Prefabs/Row.json",
        R"({"$type":"Blueprint","root":{"name":"Row","children":[{"name":"Label"}]}})");
    EXPECT_EQ(ResourcesReferenceTexture2D("Art/floor").asset()->metadata["w"], 64);
    EXPECT_NE(ResourcesReferenceAnimationClip("Art/open").asset(), nullptr);
    EXPECT_NE(ResourcesReferenceAnimatorController("Art/chest").asset(), nullptr);
    EXPECT_NE(ResourcesReferenceMesh("Art/cube").asset(), nullptr);
    EXPECT_EQ(ResourcesReferenceMesh("Art/floor").asset(), nullptr) << "a texture is no mesh";

    ResourcesReferenceBlueprint blueprint("Prefabs/Row");
    ASSERT_NE(blueprint.asset(), nullptr);
    // The row is instantiated without a parent, so an empty scene is loaded first to receive it.
    Engine::SceneManager::Register("empty", [] {});
    driver.LoadScene("empty");
    Engine::Node* row = Engine::Documents::Instantiate(*blueprint.asset(), nullptr);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetChild(0)->name(), "Label");

    // The vectors are compared in order, so this fixes the sequence of the stored fields as well
    // as their names.
    for (const char* type :
         {"ResourcesReferenceTexture2D", "ResourcesReferenceAnimationClip",
          "ResourcesReferenceAnimatorController", "ResourcesReferenceMesh", "ResourcesReferenceBlueprint"})
        EXPECT_EQ(Engine::Fields::GetFieldsRecursive(type), (std::vector<std::string>{"_guid", "_path"}))
            << type;
    // A bundle reference keeps the same two fields first and adds its bundle name after them.
    EXPECT_EQ(Engine::Fields::GetFieldsRecursive("AssetReferenceBlueprint"),
              (std::vector<std::string>{"_guid", "_path", "bundleToCheck"}));
}

// A scene component holds asset references as serialised fields of its document.
class CrewPortrait : public Engine::SerializableComponent {
public:
    ResourcesReferenceSprite portrait;
    // Only read from the document and written back; the test never asks for its asset, so no
    // "costumes" bundle has to exist.
    AssetReferenceBlueprint costume;
};

TEST_F(ResourcesTest, DocumentComponentsHoldAssetReferences) {
    // The registered name, prefix included, is what "$type" in the document must say; the C++
    // class name alone would not match.
    Engine::Fields::Register<CrewPortrait, Engine::SerializableComponent>(
        "Testing.CrewPortrait", {Engine::Fields::Field("portrait", &CrewPortrait::portrait),
                                 Engine::Fields::Field("costume", &CrewPortrait::costume)});
    Engine::SceneManager::Register("empty", [] {});
    driver.LoadScene("empty");
    Engine::Node* node = Engine::Documents::Instantiate(Engine::ParseJson(R"({"name":"Crew","components":[
        {"$type":"Testing.CrewPortrait","fields":{"portrait":{"_guid":"g1","_path":"Art/hat"},
                                                 "costume":{"_path":"Costumes/Chef","bundleToCheck":"costumes"}}}]})"),
                                                        nullptr);
    ASSERT_NE(node, nullptr);
    auto* crew = node->GetComponent<CrewPortrait>();
    // Resolves to the hat sprite that SetUp wrote with a width of 5.
    ASSERT_NE(crew->portrait.asset(), nullptr);
    EXPECT_EQ(crew->portrait.asset()->metadata["w"], 5);
    EXPECT_EQ(crew->costume.bundleToCheck, "costumes");
    const Engine::Json written = Engine::Documents::ToDocument(*node);
    EXPECT_EQ(written["components"][0]["fields"]["costume"]["_path"], "Costumes/Chef");
}

TEST(AssetManagerShadersTest, MaterialsAreBoundAgainToTheEnginesShaderOfTheSameName) {
    Engine::Shader::AddBuiltIn("UI/Greyscale");
    Engine::Testing::FrameDriver driver;
    Engine::SceneManager::Register("empty", [] {});
    driver.LoadScene("empty");
    // Each call makes a separate shader object that shares only its name with the engine's, so
    // comparing pointers tells whether a material was bound again.
    auto fromBundle = [](const std::string& name) {
        auto material = std::make_shared<Engine::Material>();
        material->shader = std::make_shared<Engine::Shader>();
        material->shader->name = name;
        return material;
    };
    Engine::Node* panel = Engine::Node::Create("Panel");
    auto* active = Engine::Node::Create("Card", panel)->AddComponent<Engine::Image>();
    active->material = fromBundle("UI/Greyscale");
    Engine::Node* hidden = Engine::Node::Create("Hidden", panel);
    hidden->SetActive(false);
    auto* inactive = hidden->AddComponent<Engine::Image>();
    inactive->material = fromBundle("UI/Greyscale");
    auto* unknown = Engine::Node::Create("Odd", panel)->AddComponent<Engine::Image>();
    unknown->material = fromBundle("UI/Unknown");
    // Kept so the test can tell an untouched shader from one replaced by null or by another
    // object.
    const auto unknownShader = unknown->material->shader;
    // An image without a material must be passed over and not dereferenced.
    Engine::Node::Create("Plain", panel)->AddComponent<Engine::Image>();  // no material

    AssetManager::Instance().LinkImageShaders(panel);
    EXPECT_EQ(active->material->shader, Engine::Shader::Find("UI/Greyscale"));
    EXPECT_NE(inactive->material->shader, Engine::Shader::Find("UI/Greyscale")) << "only active images";
    EXPECT_EQ(unknown->material->shader, unknownShader) << "kept when the engine has no such shader";

    auto* renderer = hidden->AddComponent<Engine::Renderer>();
    // A renderer holds its material by value, so this copies it; the shader inside is still the
    // separate one made by the helper.
    renderer->material = *fromBundle("UI/Greyscale");
    AssetManager::Instance().LinkShaders(panel);
    EXPECT_EQ(renderer->material.shader, Engine::Shader::Find("UI/Greyscale")) << "inactive renderers too";

    // The labels are created after the two earlier link calls, so only LinkTextShaders can have
    // bound them.
    auto* label = Engine::Node::Create("Title", panel)->AddComponent<Engine::RichText>();
    label->fontMaterial = fromBundle("UI/Greyscale");
    auto* hiddenLabel = hidden->AddComponent<Engine::RichText>();
    hiddenLabel->fontMaterial = fromBundle("UI/Greyscale");
    Engine::Node::Create("Bare", panel)->AddComponent<Engine::RichText>();  // no font material
    AssetManager::Instance().LinkTextShaders(panel);
    EXPECT_EQ(label->fontMaterial->shader, Engine::Shader::Find("UI/Greyscale"));
    EXPECT_EQ(hiddenLabel->fontMaterial->shader, Engine::Shader::Find("UI/Greyscale"))
        << "inactive labels too";
}

}  // namespace

}  // namespace asset_references_test

// The records the named references above take, complete only now. The lead
// is a role whose asset part is not its first base, so taking it as a role
// moves the pointer.
struct CrewRank {
    virtual ~CrewRank() = default;
    // Not a registered field, so it is never loaded. Reading 3 through a lead obtained from a role
    // pointer shows that the cast reached the true start of the object.
    int rank = 3;
};
struct CrewRole : Engine::Asset {
    int32_t shifts = 0;
};
struct CrewLead : CrewRank, CrewRole {
    std::string whistle;
};
// No test registers this type, so a reference to it names a type that the registry cannot match.
struct CrewStranger : Engine::Asset {};

namespace asset_references_test {

namespace {

TEST_F(AssetReferencesTest, AReferenceKnowingItsTypeByNameTakesThatTypeAndItsSubtypesOnly) {
    Engine::Fields::Register<CrewRole, Engine::Asset>("CrewRole",
                                                      {Engine::Fields::Field("shifts", &CrewRole::shifts)});
    // Naming CrewRole as the base gives the registry the link by which a role reference can accept
    // a lead.
    Engine::Fields::Register<CrewLead, CrewRole>("CrewLead",
                                                 {Engine::Fields::Field("whistle", &CrewLead::whistle)});
    std::map<std::string, std::string> bundles;
    // One subtype, one exact match and one unrelated type, all in the same bundle, so only the
    // type separates success from refusal.
    bundles["roles"] = Engine::BundlePacker::PackBundle(
        "roles", {{"Data/Lead.asset", "CrewLead", R"({"shifts":2,"whistle":"two short"})"},
                  {"Data/Cook.asset", "CrewRole", R"({"shifts":5})"},
                  {"Data/Crew.asset", "CrewSettings", R"({"size":4})"}});
    Testing::ShipLocalSource(shipped.path, bundles);
    // The fixture has already started the manager on the first two bundles, so it must be reset
    // and initialised again to see the new one.
    AssetManager::Instance().ResetForTests();
    auto h = AssetManager::Instance().Initialize([] {}, [](const AssetError& e) { FAIL() << e.message; }, "",
                                                 false);
    ASSERT_TRUE(StepUntil([&] { return h.IsDone(); }));
    LoadBundle("roles");

    AssetReferenceCrewRole lead("Data/Lead.asset", "roles");
    const std::shared_ptr<CrewRole> asRole = lead.asset();
    ASSERT_NE(asRole, nullptr);
    // The value was stored as 2. A pointer left at the lead's first base would not read it from
    // the role part.
    EXPECT_EQ(asRole->shifts, 2);
    auto* asLead = dynamic_cast<CrewLead*>(asRole.get());
    ASSERT_NE(asLead, nullptr) << "the pointer is the lead's role part";
    EXPECT_EQ(asLead->whistle, "two short");
    EXPECT_EQ(asLead->rank, 3);

    AssetReferenceCrewRole cook("Data/Cook.asset", "roles");
    ASSERT_NE(cook.asset(), nullptr);
    EXPECT_EQ(cook.asset()->shifts, 5);

    // An asset of another type is not taken, nor one of a type nobody
    // registered (said in the log).
    Engine::Testing::LogCapture logs;
    AssetReferenceCrewRole settings("Data/Crew.asset", "roles");
    EXPECT_EQ(settings.asset(), nullptr);
    AssetReferenceCrewStranger stranger("Data/Crew.asset", "roles");
    EXPECT_EQ(stranger.asset(), nullptr);
    // Asks only for at least one error, so the test does not depend on how often the unregistered
    // type is reported.
    EXPECT_GT(logs.Count(LogType::Error), 0u);
}

}  // namespace

}  // namespace asset_references_test
