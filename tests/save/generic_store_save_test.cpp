#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/Json.h"
#include "player/ports/ContentMode.h"
#include "player/records/PlayerRecordSources.h"
#include "player/records/UserData.h"
#include "support/GenericStoreTesting.h"

namespace generic_store_save_test {

using namespace Moorfield::GenericStore;
using Testing::GenericStoreTest;

namespace {

class HookRecord : public GSObject {
    MOORFIELD_GSOBJECT(HookRecord)
public:
    HookRecord();
    void AfterLoad() override { ++afterLoads; }
    void BeforeSave() override { ++beforeSaves; }
    int afterLoads = 0;
    int beforeSaves = 0;
};

}  // namespace

MOORFIELD_GSOBJECT_TYPE(HookRecord, Moorfield::GenericStore::GSObject, "Testing.SaveHookRecord");
HookRecord::HookRecord() = default;

namespace {

// The one port a save asks of the player state: the world it stamps as active.
class FakeContentMode final : public ContentMode {
public:
    FakeContentMode() { ContentMode::SetInstance(this); }
    ~FakeContentMode() override { ContentMode::SetInstance(nullptr); }
    UserDataContent contentMode() const override { return content; }
    void SetContentMode(UserDataContent mode) override { content = mode; }
    Engine::Subscribable<UserDataContent, UserDataContent>& onContentChanged() override { return changed; }

    UserDataContent content = UserDataContent::Permanent;
    Engine::Event<UserDataContent, UserDataContent> changed;
};

class GenericStoreSaveTest : public GenericStoreTest {
protected:
    GenericStoreSaveTest() {
        auto root = MakeRoot(1, 2, 3);
        root->SetProperty(GSObjectPtr(std::make_shared<UserProgressData>()), "event");
        local->root = root;
        Register();
        EXPECT_FALSE(LoadAndWait().error);
        user = store.Get<std::shared_ptr<User>>("user");
        // The player record, the clock and the block as the boot hands them to the store.
        UserData::SetCurrentSource([this] { return user->userData(); });
        PlayerRecordSources::Edit().progress = [this](UserDataContent mode) {
            return store.Get<std::shared_ptr<UserProgressData>>(
                mode == UserDataContent::TimeLimitedEvent ? "event" : "progress");
        };
        // The records read the mode the player-state service installs with itself.
        PlayerRecordSources::Edit().contentMode = [this] { return userDataService.contentMode(); };
        store.SetSaveClock([this] { return stamp; });
        store.SetSavingBlocked([this] { return blocked; });
    }
    ~GenericStoreSaveTest() override {
        UserData::SetCurrentSource(nullptr);
        PlayerRecordSources::Edit().progress = nullptr;
        PlayerRecordSources::Edit().contentMode = nullptr;
    }

    std::vector<Category> Categories(Testing::FakeStoreService& service) {
        std::vector<Category> found;
        for (const auto& call : service.Saves())
            found.push_back(call.category);
        return found;
    }

    std::shared_ptr<User> user;
    Engine::DateTime stamp = Engine::DateTime(2026, 3, 4, 5, 6, 7, Engine::DateTimeKind::Utc);
    bool blocked = false;
    FakeContentMode userDataService;
};

TEST_F(GenericStoreSaveTest, ADirtyStoreWritesEveryCategoryThenTheRemoteOffTheMainThread) {
    ASSERT_TRUE(store.isDirty());
    const Engine::DateTime now = stamp;
    auto started = StartSave(StoreServiceType::Both);
    EXPECT_FALSE(store.isDirty()) << "the flag falls once the text is made";
    ASSERT_TRUE(StepUntil([&] { return started->done; }));
    EXPECT_FALSE(started->error);
    EXPECT_TRUE(started->onMainThread);
    EXPECT_EQ(Categories(*local), (std::vector<Category>{Category::User, Category::PermanentProgression,
                                                         Category::EventProgression}));
    ASSERT_EQ(Categories(*remote), (std::vector<Category>{Category::User}));
    EXPECT_NE(remote->Saves()[0].thread, testThread);
    EXPECT_EQ(local->Saves()[0].text, remote->Saves()[0].text) << "one text for every service";

    for (Category category : kAllCategories) {
        const PropertyValue* stamp = Store::Get(store.data(), category)->data().TryGetValue("lastModified");
        ASSERT_NE(stamp, nullptr);
        EXPECT_EQ(std::get<Engine::DateTime>(*stamp), now);
    }
    EXPECT_EQ(user->userData()->lastPermanentProgressActiveTime(), now);
    const Engine::Json text = Engine::ParseJson(local->Saves()[0].text);
    EXPECT_TRUE(text["user"]["lastModified"].contains("~dateTicks"));
    EXPECT_FALSE(store.localDataLastSavedTime().empty());
}

TEST_F(GenericStoreSaveTest, TheSaveStampsTheActiveTimeOfThePlayersContentMode) {
    struct Case {
        UserDataContent mode;
        bool permanent;
        bool event;
    };
    const Engine::DateTime never = Engine::DateTime::MinValue();
    for (const Case& c :
         {Case{UserDataContent::Permanent, true, false}, Case{UserDataContent::TimeLimitedEvent, false, true},
          Case{UserDataContent::Both, false, false}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        const std::shared_ptr<UserData> record = user->userData();
        record->SetLastPermanentProgressActiveTime(never);
        record->SetLastEventProgressActiveTime(never);
        userDataService.content = c.mode;
        const Engine::DateTime now = stamp;
        ASSERT_FALSE(SaveAndWait().error);
        EXPECT_EQ(record->lastPermanentProgressActiveTime(), c.permanent ? now : never);
        EXPECT_EQ(record->lastEventProgressActiveTime(), c.event ? now : never);
    }
}

// A save with nothing new holds the state of the writes queued before it: its
// success means they are stored, and their failure is its failure.
TEST_F(GenericStoreSaveTest, ACleanSaveReportsOnlyOnceTheWritesQueuedBeforeItHaveRun) {
    SaveAndWait();
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "the queued write fails" : "the queued write succeeds");
        user->userData()->SetZoltCoins(fails ? 2 : 1);
        local->saveResult = [fails](Category) -> GSErrorOpt {
            return fails ? GSErrorOpt(GSError(GSErrorType::SaveFailed, "disk full")) : std::nullopt;
        };
        local->holdSaves = true;
        const auto queued = StartSave(StoreServiceType::Local);
        const auto clean = StartSave(StoreServiceType::Local);
        for (int frame = 0; frame < 50; ++frame)
            driver.Step();
        EXPECT_FALSE(clean->done) << "reported while the write that holds its state is still on its way";

        local->StopHoldingSaves();
        ASSERT_TRUE(StepUntil([&] { return queued->done && clean->done; }));
        EXPECT_TRUE(clean->onMainThread);
        EXPECT_EQ(clean->error.has_value(), fails);
        if (fails) {
            EXPECT_EQ(clean->error->message, "disk full");
        }
        local->saveResult = nullptr;
        if (fails) {
            ASSERT_FALSE(SaveAndWait(StoreServiceType::Local).error) << "the kept change is written";
        }
    }
}

// Blocked, a save writes nothing: the device's files report it as the design
// does (no error), while a cloud save says that nothing was sent.
TEST_F(GenericStoreSaveTest, ABlockedStoreReportsAtOnceAndKeepsTheChange) {
    SaveAndWait();
    const size_t before = local->Saves().size();
    const size_t remoteBefore = remote->Saves().size();
    blocked = true;
    store.SetDirty(store.data().get());
    for (const auto& [type, error] :
         {std::pair{StoreServiceType::Local, std::string()},
          std::pair{StoreServiceType::Remote, std::string(Store::REMOTE_BLOCKED_MESSAGE)},
          std::pair{StoreServiceType::Both, std::string(Store::REMOTE_BLOCKED_MESSAGE)}}) {
        SCOPED_TRACE(int(type));
        bool called = false;
        store.SaveAsync(
            [&, expected = error](GSErrorOpt reported) {
                called = true;
                EXPECT_EQ(reported ? reported->message : std::string(), expected);
            },
            type);
        EXPECT_TRUE(called);
    }
    EXPECT_TRUE(store.isDirty()) << "a blocked save keeps the change for later";
    EXPECT_EQ(local->Saves().size(), before);
    EXPECT_EQ(remote->Saves().size(), remoteBefore);

    // The block is asked at each save: lifted, the kept change is written.
    blocked = false;
    EXPECT_FALSE(SaveAndWait(StoreServiceType::Local).error);
    EXPECT_EQ(local->Saves().size(), before + 3);
}

TEST_F(GenericStoreSaveTest, WithoutAClockASaveStampsTheDevicesUtcTime) {
    store.SetSaveClock(nullptr);
    const Engine::DateTime now = Engine::DateTime::UtcNow();
    EXPECT_FALSE(SaveAndWait(StoreServiceType::Local).error);
    const PropertyValue* stamped =
        Store::Get(store.data(), Category::User)->data().TryGetValue("lastModified");
    ASSERT_NE(stamped, nullptr);
    EXPECT_EQ(std::get<Engine::DateTime>(*stamped), now);
}

// A remote save skipped while remote saving is blocked must not swallow the
// change: the local files still get it from the next local save.
TEST_F(GenericStoreSaveTest, ASkippedRemoteSaveKeepsTheChangeForTheLocalFiles) {
    SaveAndWait();
    user->userData()->SetZoltCoins(77);
    store.SetBlockRemoteDataSave(true);
    const size_t remoteBefore = remote->Saves().size(), localBefore = local->Saves().size();
    GSErrorOpt reported;
    store.SaveAsync([&](GSErrorOpt error) { reported = std::move(error); }, StoreServiceType::Remote);
    ASSERT_TRUE(reported) << "nothing was sent: not a success";
    EXPECT_EQ(reported->type, GSErrorType::SaveFailed);
    EXPECT_EQ(remote->Saves().size(), remoteBefore);
    EXPECT_TRUE(store.isLocalDirty());
    EXPECT_TRUE(store.isRemoteDirty());

    EXPECT_FALSE(SaveAndWait(StoreServiceType::Local).error);
    ASSERT_EQ(local->Saves().size(), localBefore + 3);
    EXPECT_NE(local->Saves().back().text.find("77"), std::string::npos);
    EXPECT_FALSE(store.isLocalDirty());
    EXPECT_TRUE(store.isRemoteDirty()) << "the cloud copy still lacks the change";

    // A save for both writes the local files and says the cloud got nothing.
    user->userData()->SetZoltCoins(78);
    const SaveResult both = SaveAndWait(StoreServiceType::Both);
    ASSERT_TRUE(both.error);
    EXPECT_EQ(both.error->message, "Cloud saving is held back: nothing was sent");
    EXPECT_EQ(local->Saves().size(), localBefore + 6);
    EXPECT_EQ(remote->Saves().size(), remoteBefore);
}

TEST_F(GenericStoreSaveTest, ALocalFailureGoesOnWithTheNextCategoryAndKeepsTheOldSaveTime) {
    store.SetLocalDataLastSavedTime("old");
    local->saveResult = [](Category category) -> GSErrorOpt {
        if (category == Category::PermanentProgression)
            return GSError(GSErrorType::SaveFailed, "disk full");
        return std::nullopt;
    };
    remote->saveResult = [](Category) -> GSErrorOpt {
        return GSError(GSErrorType::SaveFailed, "remote down");
    };
    const SaveResult result = SaveAndWait();
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->message, "disk full") << "the local error hides the remote one";
    EXPECT_EQ(Categories(*local).size(), 3u);
    EXPECT_EQ(store.localDataLastSavedTime(), "old");
    EXPECT_TRUE(store.isLocalDirty()) << "a failed write leaves the change to the next save";
    EXPECT_TRUE(store.isRemoteDirty());

    local->saveResult = nullptr;
    remote->saveResult = nullptr;
    EXPECT_FALSE(SaveAndWait(StoreServiceType::Local).error);
    EXPECT_EQ(Categories(*local).size(), 6u) << "written again without a new change";
    EXPECT_NE(store.localDataLastSavedTime(), "old");
    EXPECT_FALSE(store.isLocalDirty());
}

TEST_F(GenericStoreSaveTest, AChangeDuringTheWritesIsSavedNext) {
    auto started = StartSave(StoreServiceType::Local);
    user->userData()->SetZoltCoins(99);
    EXPECT_TRUE(store.isDirty());
    ASSERT_TRUE(StepUntil([&] { return started->done; }));
    SaveAndWait(StoreServiceType::Local);
    const Engine::Json last = Engine::ParseJson(local->Saves().back().text);
    EXPECT_NE(last.dump().find("99"), std::string::npos);
}

TEST_F(GenericStoreSaveTest, SaveSyncReturnsOnceItsLocalWritesAreDone) {
    store.SaveSync(StoreServiceType::Local);
    ASSERT_EQ(local->Saves().size(), 3u);
    for (const auto& call : local->Saves())
        EXPECT_EQ(call.thread, local->Saves()[0].thread) << "one writer";
    EXPECT_TRUE(remote->Saves().empty());
    EXPECT_FALSE(store.isLocalDirty());
    EXPECT_FALSE(store.localDataLastSavedTime().empty());
}

// The quit's save finds nothing new when a save made just before is still being
// written: it must still return only once that write is done.
TEST_F(GenericStoreSaveTest, ACleanSaveSyncWaitsForTheLocalWriteInFlight) {
    local->holdSaves = true;
    auto first = StartSave(StoreServiceType::Local);
    ASSERT_TRUE(StepUntil([&] { return local->HeldSaves() == 1; }));
    ASSERT_FALSE(store.isLocalDirty());
    std::atomic<bool> stop{false};
    std::thread releaser([&] {
        while (!stop) {
            local->ReleaseSaves();
            std::this_thread::yield();
        }
    });
    store.SaveSync(StoreServiceType::Local);
    const size_t writtenAtReturn = local->Saves().size();
    const size_t heldAtReturn = local->HeldSaves();
    stop = true;
    releaser.join();
    EXPECT_EQ(writtenAtReturn, 3u);
    EXPECT_EQ(heldAtReturn, 0u);
}

// A remote send that waits for its answer holds up neither the local writes nor
// a synchronous local save.
TEST_F(GenericStoreSaveTest, ASlowRemoteHoldsUpNoLocalSave) {
    remote->holdSaves = true;
    auto both = StartSave(StoreServiceType::Both);
    ASSERT_TRUE(StepUntil([&] { return remote->HeldSaves() == 1; }));
    user->userData()->SetZoltCoins(5);
    store.SaveSync(StoreServiceType::Local);
    EXPECT_EQ(local->Saves().size(), 6u);
    EXPECT_FALSE(both->done);
    std::thread([this] { remote->ReleaseSaves(); }).join();
    ASSERT_TRUE(StepUntil([&] { return both->done; }));
    EXPECT_FALSE(both->error);
    EXPECT_TRUE(both->onMainThread);
}

TEST_F(GenericStoreTest, EveryRecordHearsAfterLoadOnceAndBeforeSaveOncePerSave) {
    auto hook = std::make_shared<HookRecord>();
    local->root = MakeRoot(0, 0, 0);
    Store::Get(local->root, Category::User)->SetProperty(GSObjectPtr(hook), "hook");
    Register();
    LoadAndWait();
    EXPECT_EQ(hook->afterLoads, 1);
    EXPECT_EQ(hook->beforeSaves, 0);
    SaveAndWait(StoreServiceType::Local);
    EXPECT_EQ(hook->beforeSaves, 1);
}

TEST_F(GenericStoreTest, SavingBeforeInitializeOrBeforeALoadFailsCleanly) {
    GSErrorOpt got;
    store.SaveAsync([&](GSErrorOpt error) { got = error; });
    ASSERT_TRUE(got);
    EXPECT_EQ(got->type, GSErrorType::SaveFailed);
    EXPECT_EQ(got->message, "Generic Store has not been initialized");

    Register();
    const auto record = std::make_shared<User>();
    store.SetDirty(record.get());
    got.reset();
    store.SaveAsync([&](GSErrorOpt error) { got = error; });
    ASSERT_TRUE(got);
    EXPECT_EQ(got->type, GSErrorType::SaveFailed);
}

}  // namespace

namespace {

// A store that started while the cloud could not be reached: loaded again
// offline, cloud saving held back because the cloud's copy was never read.
class CloudMissedTest : public GenericStoreSaveTest {
protected:
    static constexpr double kRetry = Store::kCloudRetrySeconds;
    CloudMissedTest() {
        store.Reset();
        online = false;
        Register();
        EXPECT_FALSE(LoadAndWait().error);
        user = store.Get<std::shared_ptr<User>>("user");
        EXPECT_TRUE(store.blockRemoteDataSave());
        EXPECT_TRUE(store.cloudLoadMissed());
        store.SetCloudSaveTime("");
        user->userData()->SetZoltCoins(9);  // something played since the start
        online = true;                      // the connection is back
    }
    ~CloudMissedTest() override { store.SetCloudSaveTime(""); }
    void Later(double seconds) { stamp = stamp + Engine::TimeSpan::FromSeconds(seconds); }
    // A cloud copy saved at `at` (a user record with its stamp).
    static GSObjectPtr CloudCopy(const Engine::DateTime& at) {
        auto root = MakeRoot(0, 0, 0);
        Store::Get(root, Category::User)->data().Set("lastModified", PropertyValue(at));
        return root;
    }
};

// The cloud's copy is loaded again by a cloud save (the save loop's, or the
// quit's), at most every 30 s of the save clock, until it can be read; then the
// save goes out, and its stamp is the device's confirmed cloud save.
TEST_F(CloudMissedTest, ACloudSaveLoadsTheCloudsCopyAgainAndSendsOnceItCanBeRead) {
    // Offline, nothing is asked of the cloud.
    online = false;
    const int loads = remote->loads;
    const SaveResult offline = SaveAndWait(StoreServiceType::Remote);
    ASSERT_TRUE(offline.error);
    EXPECT_EQ(offline.error->message, Store::REMOTE_HELD_BACK_MESSAGE);
    EXPECT_EQ(remote->loads, loads);
    online = true;
    remote->loadError = GSError(GSErrorType::LoadFailed, "WWW: connection refused");
    SaveResult first = SaveAndWait(StoreServiceType::Remote);
    ASSERT_TRUE(first.error);
    EXPECT_NE(first.error->message.find("connection refused"), std::string::npos) << first.error->message;
    EXPECT_EQ(remote->loads, loads + 1);
    EXPECT_TRUE(remote->Saves().empty());
    EXPECT_TRUE(store.isRemoteDirty()) << "the change is kept for the cloud";

    // Within the 30 s nothing is asked of the cloud.
    Later(10);
    remote->loadError.reset();
    remote->root = std::make_shared<GSObject>();  // a new account: the cloud holds nothing
    SaveResult soon = SaveAndWait(StoreServiceType::Remote);
    ASSERT_TRUE(soon.error);
    EXPECT_EQ(soon.error->message, Store::REMOTE_HELD_BACK_MESSAGE);
    EXPECT_EQ(remote->loads, loads + 1);

    Later(25);
    const Engine::DateTime sentAt = stamp;
    EXPECT_FALSE(SaveAndWait(StoreServiceType::Remote).error);
    EXPECT_EQ(remote->loads, loads + 2);
    ASSERT_EQ(remote->Saves().size(), 1u);
    EXPECT_FALSE(store.blockRemoteDataSave());
    EXPECT_FALSE(store.cloudLoadMissed());
    ASSERT_TRUE(StepUntil([&] { return !store.cloudSaveTime().empty(); }));
    EXPECT_EQ(store.cloudSaveTime(), std::to_string(sentAt.Ticks()));

    // From then on cloud saves go out as for a store that loaded online.
    user->userData()->SetZoltCoins(41);
    Later(1);
    EXPECT_FALSE(SaveAndWait(StoreServiceType::Both).error);
    EXPECT_EQ(remote->Saves().size(), 2u);
    EXPECT_EQ(remote->loads, loads + 2);
}

// A cloud save asked for while the cloud's copy is being loaded again (the
// quit's, say, right after the save loop's) waits for that answer and goes
// out with it, instead of being held back at once.
TEST_F(CloudMissedTest, ACloudSaveDuringTheLoadOfTheCloudsCopyWaitsForItsAnswer) {
    remote->root = std::make_shared<GSObject>();
    remote->holdLoads = true;
    auto first = StartSave(StoreServiceType::Remote);
    ASSERT_TRUE(StepUntil([&] { return remote->HeldLoads() == 1; }));
    user->userData()->SetZoltCoins(321);
    auto second = StartSave(StoreServiceType::Both);
    driver.Step(3);
    EXPECT_FALSE(second->done) << "not held back while the answer is on its way";
    remote->holdLoads = false;
    remote->ReleaseLoads();
    ASSERT_TRUE(StepUntil([&] { return first->done && second->done; }));
    EXPECT_FALSE(first->error);
    EXPECT_FALSE(second->error);
    ASSERT_EQ(remote->Saves().size(), 2u);
    EXPECT_NE(remote->Saves().back().text.find("321"), std::string::npos);
}

// What the cloud holds when it comes back decides: this device's own last
// confirmed save (or nothing) is written over; a save another device made
// meanwhile is kept, asked about no more in this run, and left to the next
// start's choice. A ban read then is remembered.
TEST_F(CloudMissedTest, TheCloudsCopyIsWrittenOverOnlyWhenItIsThisDevicesOwn) {
    const Engine::DateTime mine(2026, 2, 1, 8, 0, 0, Engine::DateTimeKind::Utc);
    const Engine::DateTime theirs(2026, 2, 3, 8, 0, 0, Engine::DateTimeKind::Utc);
    struct Case {
        const char* name;
        GSObjectPtr cloud;
        GSErrorOpt loadError;
        bool sent;
    };
    for (const Case& c : {Case{"the device's own save", CloudCopy(mine), std::nullopt, true},
                          Case{"another device's save", CloudCopy(theirs), std::nullopt, false},
                          Case{"banned", nullptr, GSError(GSErrorType::UserBanned, "USER_BANNED"), false}}) {
        SCOPED_TRACE(c.name);
        store.Reset();
        online = false;
        Register();
        ASSERT_FALSE(LoadAndWait().error);
        online = true;
        user = store.Get<std::shared_ptr<User>>("user");
        user->userData()->SetZoltCoins(double(remote->loads) + 50);
        store.SetCloudSaveTime(std::to_string(mine.Ticks()));
        store.SetUserbanned(Store::UserBanInfo::UnBanned);
        remote->root = c.cloud;
        remote->loadError = c.loadError;
        const int loadsBefore = remote->loads;
        const size_t sentBefore = remote->Saves().size();
        Later(kRetry);
        const SaveResult result = SaveAndWait(StoreServiceType::Remote);
        EXPECT_EQ(!result.error, c.sent) << (result.error ? result.error->message : "");
        EXPECT_EQ(remote->Saves().size(), sentBefore + (c.sent ? 1 : 0));
        EXPECT_EQ(store.blockRemoteDataSave(), !c.sent);
        EXPECT_FALSE(store.cloudLoadMissed()) << "the cloud answered: nothing to try again";
        // Nothing more is asked of the cloud when it was not this device's.
        Later(kRetry);
        user->userData()->SetZoltCoins(double(loadsBefore) + 100);
        SaveAndWait(StoreServiceType::Remote);
        EXPECT_EQ(remote->loads, loadsBefore + 1);
        EXPECT_EQ(store.userbanned() == Store::UserBanInfo::Banned, c.loadError.has_value());
    }
    store.SetUserbanned(Store::UserBanInfo::UnBanned);
}

// A save for both can report each destination apart: the quit tells the
// player what the cloud got, whatever the device's files got.
TEST_F(GenericStoreSaveTest, ASaveForBothReportsEachDestinationApart) {
    struct Case {
        const char* name;
        const char* localFailure;
        bool heldBack;
        std::string local, remote;
    };
    for (const Case& c : {Case{"both written", nullptr, false, "", ""},
                          Case{"the files fail, the cloud gets it", "disk full", false, "disk full", ""},
                          Case{"the cloud held back", nullptr, true, "", Store::REMOTE_HELD_BACK_MESSAGE}}) {
        SCOPED_TRACE(c.name);
        const size_t sent = remote->Saves().size();
        local->saveResult = [failure = c.localFailure](Category) -> GSErrorOpt {
            if (failure)
                return GSError(GSErrorType::SaveFailed, failure);
            return std::nullopt;
        };
        store.SetBlockRemoteDataSave(c.heldBack);
        user->userData()->SetZoltCoins(double(sent) + 1000);
        std::optional<std::pair<std::string, std::string>> heard;
        store.SaveAsyncEach(
            [&](GSErrorOpt localError, GSErrorOpt remoteError) {
                heard = {localError ? localError->message : "", remoteError ? remoteError->message : ""};
            },
            StoreServiceType::Both);
        ASSERT_TRUE(StepUntil([&] { return heard.has_value(); }));
        EXPECT_EQ(heard->first, c.local);
        EXPECT_EQ(heard->second, c.remote);
        EXPECT_EQ(remote->Saves().size(), sent + (c.heldBack ? 0 : 1));
    }
    local->saveResult = nullptr;
    store.SetBlockRemoteDataSave(false);
}

TEST_F(GenericStoreSaveTest, WaitingForPendingSavesReturnsOnceTheQueuedWritesHaveRun) {
    store.SaveAsync(nullptr, StoreServiceType::Both);
    store.WaitForPendingSaves();
    EXPECT_EQ(local->Saves().size(), 3u);
    EXPECT_EQ(remote->Saves().size(), 1u);
}

}  // namespace

}  // namespace generic_store_save_test
