/*
 * Exercises the save store through the GenericStoreTest fixture, covering category reads, the
 * dirty flag, the type registry, data upgrades, reset and the identity values. Cases that need
 * loaded data plant a root in local->root, then call Register and LoadAndWait in that order, so
 * the store picks up the planted root. The identity cases skip loading and compare what the
 * getters return with what Engine::Prefs or the JSON files on disk hold.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "core/tasks/ThreadUtility.h"
#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Prefs.h"
#include "support/GenericStoreTesting.h"

namespace generic_store_test {

using namespace Moorfield::GenericStore;
using Testing::GenericStoreTest;

namespace {

TEST_F(GenericStoreTest, RootNodeNamesAndCategoryReads) {
    EXPECT_EQ(Store::GetRootNodeNameByCategory(Category::User), "user");
    EXPECT_EQ(Store::GetRootNodeNameByCategory(Category::PermanentProgression), "progress");
    EXPECT_EQ(Store::GetRootNodeNameByCategory(Category::EventProgression), "event");
    auto root = std::make_shared<GSObject>();
    EXPECT_FALSE(store.isDirty());
    // Reading a missing category returns null yet writes an absent value under its node name, so
    // even this read raises the dirty flag.
    EXPECT_EQ(Store::Get(root, Category::User), nullptr);
    ASSERT_TRUE(root->data().ContainsKey("user"));
    EXPECT_TRUE(root->data().TryGetValue("user")->IsAbsent());
    EXPECT_TRUE(store.isDirty()) << "storing the absent value is a change";

    auto user = std::make_shared<User>();
    // A User under "progress" is the wrong type for that category. Get still hands back a
    // UserProgressData, but the root keeps the User, so the returned object is not the one held in
    // the tree.
    root->SetProperty(GSObjectPtr(user), "progress");
    GSObjectPtr progress = Store::Get(root, Category::PermanentProgression);
    ASSERT_TRUE(std::dynamic_pointer_cast<UserProgressData>(progress));
    EXPECT_EQ(root->GetProperty<GSObjectPtr>("progress"), user) << "the stored value stays";

    // 0 and 4 have no node name: the name lookup tests false and Get returns null, even on a root
    // from MakeRoot.
    for (int32_t other : {0, 4}) {
        EXPECT_FALSE(Store::GetRootNodeNameByCategory(Category(other)));
        EXPECT_EQ(Store::Get(MakeRoot(0, 0, 0), Category(other)), nullptr);
    }
    EXPECT_EQ(Store::Get(nullptr, Category::User), nullptr);
}

TEST_F(GenericStoreTest, SetRaisesTheFlagOnlyForAnotherObject) {
    local->root = MakeRoot(1, 0, 0);
    Register();
    LoadAndWait();
    // Saving first gives a clear flag to start from, so whatever raises it later must come from
    // Set.
    SaveAndWait();
    ASSERT_FALSE(store.isDirty());
    auto user = store.Get<std::shared_ptr<User>>("user");
    // Writing back the pointer just read changes nothing, while a newly built User under the same
    // key counts as a change.
    store.Set("user", user);
    EXPECT_FALSE(store.isDirty());
    store.Set("user", std::make_shared<User>());
    EXPECT_TRUE(store.isDirty());
}

TEST_F(GenericStoreTest, InstantiateTypeTriesTheRegistryFirst) {
    int made = 0;
    store.AddInitializationCallback(User::StaticType(), [&made] {
        ++made;
        return std::make_shared<User>();
    });
    EXPECT_TRUE(std::dynamic_pointer_cast<User>(store.InstantiateType<User>()));
    // Going through IGSObjectStore::Current() reaches the same callback, which is why made ends at
    // 2 rather than 1.
    EXPECT_TRUE(
        std::dynamic_pointer_cast<User>(IGSObjectStore::Current().InstantiateType(User::StaticType())))
        << "the store is the records' store";
    EXPECT_EQ(made, 2);
    // One callback per type: a second registration throws instead of replacing the first.
    EXPECT_THROW(store.AddInitializationCallback(User::StaticType(), [] { return nullptr; }),
                 std::invalid_argument);
    // With the callback gone the type is still built, but without it, so made stays at 2.
    // UserProgressData, which this test never registers, is built the same way.
    store.RemoveInitializationCallback(User::StaticType());
    EXPECT_TRUE(std::dynamic_pointer_cast<User>(store.InstantiateType<User>()));
    EXPECT_EQ(made, 2);
    EXPECT_TRUE(std::dynamic_pointer_cast<UserProgressData>(store.InstantiateType<UserProgressData>()));
}

TEST_F(GenericStoreTest, TransformDataRunsThePendingStepsOnce) {
    std::vector<int> ran;
    const std::vector<Store::Action> steps = {[&] { ran.push_back(0); }, [&] { ran.push_back(1); },
                                              [&] { ran.push_back(2); }};
    store.Initialize(&steps);
    // The version is the index of the first step still to run. At 1, step 0 is skipped, steps 1
    // and 2 run in order, and the version ends at 3, the number of steps. A second call then has
    // nothing pending and returns false.
    store.SetDataVersion(1);
    EXPECT_TRUE(store.TransformData());
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
    EXPECT_EQ(store.dataVersion(), 3);
    EXPECT_EQ(Engine::Prefs::GetInt("data_version"), 3);
    EXPECT_FALSE(store.TransformData());
    EXPECT_EQ(ran.size(), 2u);
}

TEST_F(GenericStoreTest, ResetKeepsTheRemoteBlockAndTheRegistry) {
    local->root = MakeRoot(4, 0, 0);
    Register();
    LoadAndWait();
    store.AddInitializationCallback(User::StaticType(), [] { return std::make_shared<User>(); });
    store.SetBlockRemoteDataSave(true);
    ASSERT_TRUE(store.data());
    EXPECT_EQ(store.currentSeasonLocalData(), 4);
    store.Reset();
    EXPECT_FALSE(store.IsInitialized());
    EXPECT_EQ(store.data(), nullptr);
    EXPECT_FALSE(store.isDirty());
    EXPECT_EQ(store.currentSeasonLocalData(), -1);
    EXPECT_TRUE(store.blockRemoteDataSave());
    // A duplicate registration serves as the probe here: it can only throw if the callback added
    // before Reset is still registered.
    EXPECT_THROW(store.AddInitializationCallback(User::StaticType(), [] { return nullptr; }),
                 std::invalid_argument);
}

TEST_F(GenericStoreTest, LastModifiedTimeComesBackInWholeSeconds) {
    EXPECT_EQ(store.LastModifiedTime(Category::User), Engine::DateTime::MinValue())
        << "before the first load";
    auto root = MakeRoot(0, 0, 0);
    // The 890 milliseconds are there to be lost: 05:06:07.890 must come back as 05:06:07.
    // EventProgression is not stamped, so it reads as MinValue even after the load.
    Store::Get(root, Category::User)
        ->data()
        .Set("lastModified", PropertyValue(Engine::DateTime(2026, 3, 4, 5, 6, 7, 890)));
    local->root = root;
    Register();
    LoadAndWait();
    EXPECT_EQ(store.LastModifiedTime(Category::User), Engine::DateTime(2026, 3, 4, 5, 6, 7));
    EXPECT_EQ(store.LastModifiedTime(Category::EventProgression), Engine::DateTime::MinValue());
}

// --- identity values ---------------------------------------------------------------

TEST_F(GenericStoreTest, AFreshDeviceReadsTheDefaults) {
    // These defaults hold only while no values from another case, such as the uid written below,
    // remain in the preferences.
    EXPECT_EQ(store.uid(), "");
    EXPECT_EQ(store.previousUID(), "");
    EXPECT_EQ(store.localDataLastSavedTime(), "");
    EXPECT_EQ(store.gameServicesID(), "");
    EXPECT_EQ(store.userbanned(), Store::UserBanInfo::UnBanned);
    EXPECT_FALSE(store.loadDataUsingGameServiceID());
}

TEST_F(GenericStoreTest, PreferencesAreWrittenUnderTheirKeysAndFlushed) {
    store.SetUid("u-1");
    store.SetPreviousUID("u-0!");
    store.SetLocalDataLastSavedTime("638000000000000000");
    store.SetUserbanned(Store::UserBanInfo::Banned);
    store.SetLoadDataUsingGameServiceID(true);
    EXPECT_EQ(store.uid(), "u-1");
    EXPECT_EQ(store.previousUID(), "u-0!");
    EXPECT_EQ(store.userbanned(), Store::UserBanInfo::Banned);
    EXPECT_TRUE(store.loadDataUsingGameServiceID());
    // The file is read from disk with no explicit save in between, so the setters themselves must
    // have flushed it.
    const Engine::Json prefs =
        Engine::ParseJson(*Engine::Files::ReadAll(Engine::Application::persistentDataPath() + "/prefs.json"));
    EXPECT_EQ(prefs.dump().find("u-1") != std::string::npos, true) << prefs.dump();
    for (const char* key :
         {"uid", "previous_uid", "last_saved_time", "user_banned", "load_using_game_service_id"})
        EXPECT_NE(prefs.dump().find(key), std::string::npos) << key;
    // A stored 2 also reads as true, so the getter must not be narrowed to a comparison with 1.
    Engine::Prefs::SetInt("load_using_game_service_id", 2);
    EXPECT_TRUE(store.loadDataUsingGameServiceID());
}

TEST_F(GenericStoreTest, TheFirstGameServicesIdStaysAndIsStoredEncrypted) {
    store.SetGameServicesID("g-first");
    // The first id wins: a later call is ignored without an error.
    store.SetGameServicesID("g-second");
    EXPECT_EQ(store.gameServicesID(), "g-first");
    // The raw preference must be filled in but must not contain the plain id, so it can't be
    // compared with the getter's result directly.
    const std::string stored = Engine::Prefs::GetString("game_services_id");
    EXPECT_FALSE(stored.empty());
    EXPECT_EQ(stored.find("g-first"), std::string::npos);
}

TEST_F(GenericStoreTest, TheFirstSessionKeyReadCreatesTheFileAndRemembersTheBlank) {
    // This read has side effects, so it has to come first: it creates session.json with an empty
    // key and sets the blank marker. SetSessionKey later rewrites the file but leaves the marker
    // true.
    EXPECT_EQ(store.sessionKey(), "");
    EXPECT_TRUE(store.sessionKeyWasBlank());
    const std::string path = Engine::Application::persistentDataPath() + "/session.json";
    // A fatal check, because the next line dereferences the result of reading this file.
    ASSERT_TRUE(Engine::Files::Exists(path));
    EXPECT_EQ(Engine::ParseJson(*Engine::Files::ReadAll(path))["key"], "");
    store.SetSessionKey("abc");
    EXPECT_EQ(store.sessionKey(), "abc");
    EXPECT_TRUE(store.sessionKeyWasBlank()) << "never cleared";
    EXPECT_EQ(Engine::ParseJson(*Engine::Files::ReadAll(path))["key"], "abc");
}

TEST_F(GenericStoreTest, ReadingTheUidFromAWorkerWaitsForTheMainThread) {
    store.SetUid("u-7");
    std::atomic<bool> done{false};
    std::string read;
    std::thread worker([&] {
        read = store.uid();
        done = true;
    });
    // The main thread has to keep stepping while the worker reads; joining first would leave each
    // waiting for the other. The check is non-fatal so that join is still reached, since
    // destroying a joinable std::thread terminates the process. The plain string is read only
    // after the join, so it needs no lock.
    EXPECT_TRUE(StepUntil([&] { return done.load(); }));
    worker.join();
    EXPECT_EQ(read, "u-7");
}

}  // namespace

}  // namespace generic_store_test
