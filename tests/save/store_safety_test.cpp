// The save store must never lose the player's progress: a missing file offline,
// a service that answers late or never, overlapping saves, failed writes, other
// signing keys, unreadable identity values, cycles and very deep graphs.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <chrono>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <limits>
#include <thread>

#include "core/crypto/StringCipher.h"
#include "core/files/PlayerID.h"
#include "engine/Application.h"
#include "engine/Device.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/testing/FileFaults.h"
#include "engine/testing/LogCapture.h"
#include "save/JSONParser.h"
#include "save/LocalStoreService.h"
#include "save/SaveJsonWriter.h"
#include "save/records/GSObjectDictionary.h"
#include "support/FakeGSObjectStore.h"
#include "support/GenericStoreTesting.h"

namespace store_safety_test {

using namespace Moorfield::GenericStore;
using Engine::LogType;
using Engine::Testing::LogCapture;
using Testing::GenericStoreTest;

namespace {

// The fixture installs this key before each file test; the tampering test signs with it and then
// reads under a different one.
constexpr const char* kKey = "k3y0fTh1sT3stF0rS1gn1ngF1l3sAbcdefghijklmnopqrstuvwxyz0123456789";

// A record that counts how many of its kind are alive.
class LiveRecord : public GSObject {
    MOORFIELD_GSOBJECT(LiveRecord)
public:
    // Counts every record built through the default constructor, whether a test makes it or the
    // parser does.
    LiveRecord();
    ~LiveRecord() override { --alive; }
    // The counter is static and outlives single tests, so tests compare it with the value they
    // read at their start and not with zero.
    static inline std::atomic<int> alive{0};
};

}  // namespace

MOORFIELD_GSOBJECT_TYPE(LiveRecord, Moorfield::GenericStore::GSObject, "Testing.LiveRecord");
LiveRecord::LiveRecord() {
    ++alive;
}

namespace {

// Base for the tests that go through real signed files on disk. The signing key is static state of
// the service, so it is set on entry and replaced on exit, and a test's own key does not reach the
// next test.
class StoreFilesTest : public GenericStoreTest {
protected:
    StoreFilesTest() {
        LocalStoreService::SetFileSigningKey(kKey);
        files = MakeFiles();
    }
    ~StoreFilesTest() override { LocalStoreService::SetFileSigningKey(""); }

    // Each call builds a new service with every category activated, so reading through it shows
    // what is on disk and not what `files` may still hold in memory.
    static std::shared_ptr<LocalStoreService> MakeFiles() {
        auto service = std::make_shared<LocalStoreService>();
        for (Category category : kAllCategories)
            service->ActivateCategory(category);
        return service;
    }

    // Writes every category of the root to the local files.
    void WriteFiles(const GSObjectPtr& root) {
        // The text is made once from the whole root, and each category's save gets that same text.
        // The message after EXPECT_FALSE is evaluated only when the check fails, so
        // `error->message` is not read on an empty error.
        const std::string text = JSONParser().RootSerializeToText(*root);
        for (Category category : kAllCategories)
            files->Save(category, text, [](GSErrorOpt error) { EXPECT_FALSE(error) << error->message; });
    }

    // What a fresh local service reads from the files now.
    GSObjectPtr ReadFiles(GSErrorOpt* error = nullptr) {
        // The lambda fills locals by reference and the result is returned straight after Load, so
        // this works only because the local service calls its completion before Load returns. A
        // caller that passes no `error` gets no sign of a failed read.
        GSObjectPtr read;
        MakeFiles()->Load([&](GSSelectionType, LoadMethod, GSObjectPtr root, GSErrorOpt e) {
            read = std::move(root);
            if (error)
                *error = std::move(e);
        });
        return read;
    }

    // Gives -1 when there is no user record, which differs from every balance these tests store,
    // so a lost user cannot pass for a real amount.
    static double CoinsIn(const GSObjectPtr& root) {
        auto user = std::dynamic_pointer_cast<User>(Store::Get(root, Category::User));
        return user ? user->userData()->zoltCoins() : -1;
    }

    std::shared_ptr<LocalStoreService> files;
};

// Offline, one missing file must not turn the load into a new game that the
// next save then writes over the player's files.
TEST_F(StoreFilesTest, OfflineAMissingEventFileKeepsTheOtherCategories) {
    // As the checks in these tests show, the arguments are the season index, the liquors balance
    // and the zolt coins: here season 4, 10 liquors and 77 coins.
    GSObjectPtr saved = MakeRoot(4, 10, 77);
    saved->SetProperty(GSObjectPtr(std::make_shared<UserProgressData>()), "event");
    WriteFiles(saved);
    Engine::Files::Remove(*files->GetLocalFileFullPath(Category::EventProgression));

    online = false;
    store.AddStoreService(files);
    store.AddStoreService(remote);
    store.Initialize();
    const LoadResult result = LoadAndWait();
    // Both must hold at once: the load reports LoadFailed, and the user and progress records that
    // could be read are still in the store.
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->type, GSErrorType::LoadFailed);
    EXPECT_EQ(CoinsIn(store.data()), 77);
    auto progress =
        std::dynamic_pointer_cast<UserProgressData>(Store::Get(store.data(), Category::PermanentProgression));
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->seasonIndex(), 4);

    // This save is the dangerous moment: had the load fallen back to a new game, the user file
    // would now be overwritten and the 77 coins gone.
    SaveAndWait(StoreServiceType::Local);
    EXPECT_EQ(CoinsIn(ReadFiles()), 77) << "the save kept the player's coins";
}

// Two saves back to back against a slow disk: the files end with the newer text.
TEST_F(StoreFilesTest, OverlappingSavesLeaveTheNewerTextInEveryFile) {
    // A local service whose writes are acknowledged only when the test says so.
    class SlowFiles final : public IStoreService {
    public:
        explicit SlowFiles(std::shared_ptr<LocalStoreService> inner) : inner_(std::move(inner)) {}
        bool isRemote() const override { return false; }
        void Load(LoadCompletion completion) override { inner_->Load(std::move(completion)); }
        void Save(Category category, const std::string& data, SaveCompletion completion) override {
            // The inner service writes at once; only the acknowledgement is held back. The store
            // therefore sees a save in progress although the bytes are already in the file.
            inner_->Save(category, data, [this, completion = std::move(completion)](GSErrorOpt error) {
                std::lock_guard lock(mutex_);
                held_.push_back([completion, error] { completion(error); });
            });
        }
        size_t Held() {
            std::lock_guard lock(mutex_);
            return held_.size();
        }
        // Releases the oldest held acknowledgement first, and does nothing when there is none. The
        // completion runs after the lock is dropped because it may lead straight to the next Save,
        // which takes the same non-recursive mutex to add its own entry.
        void ReleaseOne() {
            std::function<void()> next;
            {
                std::lock_guard lock(mutex_);
                if (held_.empty())
                    return;
                next = std::move(held_.front());
                held_.erase(held_.begin());
            }
            next();
        }

    private:
        std::shared_ptr<LocalStoreService> inner_;
        std::mutex mutex_;
        std::vector<std::function<void()>> held_;
    };

    GSObjectPtr saved = MakeRoot(1, 1, 1);
    saved->SetProperty(GSObjectPtr(std::make_shared<UserProgressData>()), "event");
    WriteFiles(saved);
    auto slow = std::make_shared<SlowFiles>(files);
    store.AddStoreService(slow);
    store.Initialize();
    online = false;
    LoadAndWait();
    auto user = store.Get<std::shared_ptr<User>>("user");

    user->userData()->SetZoltCoins(100);
    auto first = StartSave(StoreServiceType::Local);
    // One held acknowledgement proves that the first save is part-way through when the balance
    // changes to 200 and the second save starts.
    ASSERT_TRUE(StepUntil([&] { return slow->Held() == 1; }));
    user->userData()->SetZoltCoins(200);
    auto second = StartSave(StoreServiceType::Local);
    // Acknowledgements come from another thread while this one keeps stepping the store. The loop
    // ends only after six releases over the two saves, so that number has to match the writes they
    // make; with fewer, the join below would not return.
    std::thread releaser([&] {
        for (int released = 0; released < 6;) {
            // An empty queue is normal here: the next write may not have been issued yet, so the
            // thread yields and looks again without counting a release.
            if (slow->Held() == 0) {
                std::this_thread::yield();
                continue;
            }
            slow->ReleaseOne();
            ++released;
        }
    });
    ASSERT_TRUE(StepUntil([&] { return first->done && second->done; }));
    releaser.join();
    EXPECT_FALSE(first->error);
    EXPECT_FALSE(second->error);
    GSErrorOpt error;
    const GSObjectPtr read = ReadFiles(&error);
    EXPECT_FALSE(error);
    // A mix of the two saves, or the older one finishing last, would show up as 100 or as a read
    // error.
    EXPECT_EQ(CoinsIn(read), 200);
}

// A service that never answers must not hold the store for ever: Reset
// releases the waiting threads, and the store then loads and saves normally.
TEST_F(GenericStoreTest, ResetReleasesThreadsWaitingOnAServiceThatNeverAnswers) {
    local->root = MakeRoot(1, 0, 0);
    remote->root = MakeRoot(2, 0, 0);
    Register();
    ASSERT_FALSE(LoadAndWait().error);

    // From here a save and then a load are both stuck on the remote service, so the reset has two
    // kinds of waiting to release.
    remote->holdSaves = true;
    auto save = StartSave(StoreServiceType::Both);
    ASSERT_TRUE(StepUntil([&] { return remote->HeldSaves() == 1; }));

    remote->holdLoads = true;
    // The token shows when the load is over without its callback being called. After
    // `token.reset()` the completion holds the only strong reference, so `watch` expires exactly
    // when the last copy of that completion is destroyed.
    auto token = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = token;
    bool loadCompleted = false;
    store.LoadAsync([token, &loadCompleted](LoadMethod, GSErrorOpt) { loadCompleted = true; });
    token.reset();
    // The reset must hit a load that is really waiting on the service, not one that has yet to
    // start.
    ASSERT_TRUE(StepUntil([&] { return remote->HeldLoads() == 1; }));

    store.Reset();
    ASSERT_TRUE(StepUntil([&] { return watch.expired(); })) << "the load thread ended";
    // Answers that come after the reset change nothing.
    remote->ReleaseLoads();
    remote->ReleaseSaves();
    // A few steps give the late answers a chance to reach the main thread; without them the checks
    // below could pass simply because nothing had run yet.
    driver.Step(5);
    EXPECT_FALSE(loadCompleted);
    EXPECT_FALSE(save->done);
    EXPECT_FALSE(store.data());

    // The services are registered and loaded again after the reset, and the save goes to both
    // sides, so a sender still stuck on the old held save would show here.
    remote->holdLoads = remote->holdSaves = false;
    Register();
    ASSERT_FALSE(LoadAndWait().error);
    EXPECT_FALSE(SaveAndWait(StoreServiceType::Both).error) << "the remote sender was released";
}

TEST_F(GenericStoreTest, ALoadStillRunningWhenTheGameQuitsEndsQuietly) {
    local->root = MakeRoot(1, 0, 0);
    remote->root = MakeRoot(2, 0, 0);
    remote->holdLoads = true;
    Register();
    auto token = std::make_shared<int>(0);
    // As in the reset test, the weak pointer tells when the completion, and with it the load's
    // work, has been let go.
    const std::weak_ptr<int> watch = token;
    store.LoadAsync([token](LoadMethod, GSErrorOpt) {});
    token.reset();
    ASSERT_TRUE(StepUntil([&] { return remote->HeldLoads() == 1; }));
    driver.Quit();
    // The answer comes after the quit: the load thread finds no main thread to
    // hand back to and ends (it used to end the process).
    remote->ReleaseLoads();
    // The driver has quit, so stepping it can no longer drive the wait. The test polls against a
    // ten-second wall-clock limit, so a stuck thread fails the test and does not hang it.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!watch.expired() && std::chrono::steady_clock::now() < limit)
        std::this_thread::yield();
    EXPECT_TRUE(watch.expired()) << "the load thread ended";
}

TEST_F(GenericStoreTest, ALateRemoteAnswerFromAnotherThreadIsTaken) {
    local->root = MakeRoot(1, 0, 0);
    remote->root = MakeRoot(6, 0, 0);
    // The two roots differ in season, 1 locally and 6 remotely, and the remote is told to select
    // its own, so the final 6 can only come from the late answer.
    remote->selection = GSSelectionType::REMOTE;
    remote->holdLoads = true;
    Register();
    auto done = std::make_shared<bool>(false);
    store.LoadAsync([done](LoadMethod, GSErrorOpt error) {
        EXPECT_FALSE(error);
        *done = true;
    });
    ASSERT_TRUE(StepUntil([&] { return remote->HeldLoads() == 1; }));
    // Thirty steps without an answer must not make the load give up or settle for the local data.
    driver.Step(30);
    EXPECT_FALSE(*done) << "the load waits for the answer";
    // The join guarantees that the answer was delivered from the other thread before stepping
    // resumes; the completion still has to arrive through the stepped main thread.
    std::thread([this] { remote->ReleaseLoads(); }).join();
    ASSERT_TRUE(StepUntil([&] { return *done; }));
    auto progress =
        std::dynamic_pointer_cast<UserProgressData>(Store::Get(store.data(), Category::PermanentProgression));
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->seasonIndex(), 6);
}

TEST_F(StoreFilesTest, AFailedWriteLeavesThePreviousSignedFile) {
    GSObjectPtr saved = MakeRoot(1, 1, 5);
    saved->SetProperty(GSObjectPtr(std::make_shared<UserProgressData>()), "event");
    WriteFiles(saved);
    const GSObjectPtr changed = MakeRoot(1, 1, 9);
    GSErrorOpt got;
    {
        // The write fault lasts only for this block, so the reads below run against a normal disk.
        // `got` is checked right after it, which relies on the save completing before the block
        // ends.
        Engine::Testing::FailWrites full(40);
        files->Save(Category::User, JSONParser().RootSerializeToText(*changed),
                    [&](GSErrorOpt e) { got = e; });
    }
    ASSERT_TRUE(got);
    EXPECT_EQ(got->type, GSErrorType::SaveFailed);
    GSErrorOpt error;
    // The old balance of 5 and no error together mean that the file was neither replaced by the 9
    // nor left with a signature that does not match.
    EXPECT_EQ(CoinsIn(ReadFiles(&error)), 5);
    EXPECT_FALSE(error);
    // The failed write must also clean up after itself, so no name containing the temporary marker
    // may remain.
    for (const auto& entry : std::filesystem::directory_iterator(Engine::Application::persistentDataPath()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
}

// A limit on the size of a file (or a disk that fills) that the user file fits
// in and the progress file does not: the save fails part-way, and the files
// must still hold one whole save, the older one, stamped with its own time.
TEST_F(StoreFilesTest, ASaveCutShortPartWayLeavesTheWholeOlderSave) {
    GSObjectPtr saved = MakeRoot(1, 1, 5);
    saved->SetProperty(GSObjectPtr(std::make_shared<UserProgressData>()), "event");
    WriteFiles(saved);
    store.AddStoreService(files);
    store.Initialize();
    online = false;
    LoadAndWait();
    Engine::DateTime clock(2026, 5, 6, 7, 8, 9, Engine::DateTimeKind::Utc);
    // The lambda captures `clock` by reference, so assigning to `clock` later moves the time of
    // the following save without setting the clock again.
    store.SetSaveClock([&clock] { return clock; });
    auto user = store.Get<std::shared_ptr<User>>("user");
    user->userData()->SetZoltCoins(6);
    ASSERT_FALSE(SaveAndWait(StoreServiceType::Local).error);
    const Engine::DateTime firstSave = clock;
    EXPECT_EQ(store.localDataLastSavedTime(), std::to_string(firstSave.Ticks())) << "the save's own time";

    user->userData()->SetZoltCoins(9);
    // 20000 lines of 26 characters make at least 520,000 bytes, far above the 64 KiB of headroom
    // granted below, so the progress file cannot fit while the slightly changed user file can.
    store.Get<std::shared_ptr<UserProgressData>>("progress")
        ->SetListProperty<std::string>("log", std::vector<std::string>(20000, "a line of the progress log"));
    clock = Engine::DateTime(2026, 5, 7, 7, 8, 9, Engine::DateTimeKind::Utc);
    // The size is taken after the first save, so the limit follows the real user file and does not
    // depend on a guessed number.
    const auto userFileSize = std::filesystem::file_size(*files->GetLocalFileFullPath(Category::User));
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    // By default, writing past the limit raises SIGXFSZ and ends the process. With the signal
    // ignored the write returns an error instead, which is the case under test. It must be ignored
    // before the limit is lowered.
    const auto previousSignal = signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered; the hard limit stays, so an ordinary process may raise the
    // soft one again afterwards.
    rlimit limited = previous;
    limited.rlim_cur = rlim_t(userFileSize + 64 * 1024);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const SaveResult cut = SaveAndWait(StoreServiceType::Local);
    // Both settings hold for the whole process, so they are put back before any check can leave
    // the test. The limit goes first, while the signal is still ignored.
    setrlimit(RLIMIT_FSIZE, &previous);
    signal(SIGXFSZ, previousSignal);
    ASSERT_TRUE(cut.error) << "the progress file did not fit";

    GSErrorOpt error;
    const GSObjectPtr read = ReadFiles(&error);
    EXPECT_FALSE(error) << error->message;
    EXPECT_EQ(CoinsIn(read), 6) << "the user file of the failed save was kept out";
    // Equal stamps in both records show that they belong to one save. A new user file beside an
    // old progress file would carry two different days.
    for (Category category : {Category::User, Category::PermanentProgression}) {
        const PropertyValue* stamp = Store::Get(read, category)->data().TryGetValue("lastModified");
        ASSERT_NE(stamp, nullptr);
        EXPECT_EQ(std::get<Engine::DateTime>(*stamp).Ticks(), firstSave.Ticks()) << CategoryName(category);
    }
    EXPECT_FALSE(Store::Get(read, Category::PermanentProgression)->data().ContainsKey("log"));
    // Neither prepared `.next` files nor the commit file may stay behind, since a later start
    // could otherwise find traces of the abandoned save.
    for (const auto& entry : std::filesystem::directory_iterator(Engine::Application::persistentDataPath()))
        EXPECT_NE(entry.path().extension(), ".next") << entry.path();
    EXPECT_FALSE(std::filesystem::exists(*files->CommitFilePath()));

    // Once there is room again the next save writes the change, all of it.
    EXPECT_FALSE(SaveAndWait(StoreServiceType::Local).error);
    // The failed save left the changes in the store, so saving again without touching the data
    // writes both the 9 coins and the long log.
    const GSObjectPtr again = ReadFiles();
    EXPECT_EQ(CoinsIn(again), 9);
    EXPECT_TRUE(Store::Get(again, Category::PermanentProgression)->data().ContainsKey("log"));
}

TEST_F(StoreFilesTest, AFileSignedUnderAnotherKeyIsTampered) {
    GSObjectPtr saved = MakeRoot(1, 1, 5);
    saved->SetProperty(GSObjectPtr(std::make_shared<UserProgressData>()), "event");
    WriteFiles(saved);
    // The key is swapped after writing, so the files are intact and only the key used to check
    // them differs.
    LocalStoreService::SetFileSigningKey("An0th3rK3yF0rS1gn1ngF1l3sAbcdefghijklmnopqrstuvwxyz01234567890");
    GSErrorOpt error;
    const GSObjectPtr read = ReadFiles(&error);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->type, GSErrorType::SaveTampered);
    // A rejected file still yields a root object, but the user record is left out of it, so
    // unverified data does not reach the caller.
    EXPECT_FALSE(read->data().ContainsKey("user"));
}

// A write cut short by a kill leaves its temporary file; opening the store
// removes it.
TEST_F(StoreFilesTest, OpeningTheStoreRemovesStaleTemporaryFiles) {
    const std::string user = *files->GetLocalFileFullPath(Category::User);
    Engine::Files::WriteAtomic(user + ".tmp-AbC123", "half a save");
    // The second file starts with the same user path but lacks the temporary marker, so it shows
    // that the clean-up does not remove everything beside the save.
    Engine::Files::WriteAtomic(user + ".backup", "not ours");
    // The returned service is dropped at once; creating it and activating its categories is enough
    // to trigger the clean-up.
    MakeFiles();
    EXPECT_FALSE(Engine::Files::Exists(user + ".tmp-AbC123"));
    EXPECT_TRUE(Engine::Files::Exists(user + ".backup"));
}

TEST_F(StoreFilesTest, NonFiniteRealsRoundTripWithAValidSignature) {
    using Credits = GSObjectDictionary<std::string, double>;
    // JSON has no number for NaN or the infinities, so these values need a form of their own that
    // survives both writing and signing. The test puts them in a plain property, a list and a
    // dictionary.
    GSObjectPtr saved = MakeRoot(1, std::numeric_limits<double>::quiet_NaN(), 1);
    auto user = std::dynamic_pointer_cast<User>(Store::Get(saved, Category::User));
    user->SetProperty(std::numeric_limits<double>::infinity(), "best");
    user->SetListProperty<double>("history", {1.5, -std::numeric_limits<double>::infinity(), 2});
    auto credits = std::make_shared<Credits>();
    credits->Add("a", std::numeric_limits<double>::quiet_NaN());
    credits->Add("b", 2);
    user->SetProperty(std::shared_ptr<Credits>(credits), "credits");
    saved->SetProperty(GSObjectPtr(std::make_shared<UserProgressData>()), "event");
    WriteFiles(saved);

    GSErrorOpt error;
    const GSObjectPtr read = ReadFiles(&error);
    ASSERT_FALSE(error) << error->message;
    auto readUser = std::dynamic_pointer_cast<User>(Store::Get(read, Category::User));
    EXPECT_TRUE(std::isinf(readUser->GetProperty<double>("best")));
    const std::vector<double> history = readUser->GetListProperty<double>("history");
    // The size comes before the indexed read: if a non-finite element were dropped, the list would
    // have two entries and -infinity would not be at index 1.
    ASSERT_EQ(history.size(), 3u);
    EXPECT_EQ(history[1], -std::numeric_limits<double>::infinity());
    auto readCredits = readUser->GetProperty<std::shared_ptr<Credits>>("credits");
    ASSERT_TRUE(readCredits);
    EXPECT_TRUE(std::isnan(readCredits->Item("a")));
    EXPECT_EQ(readCredits->Item("b"), 2.0) << "no value moved onto another key";
    auto progress =
        std::dynamic_pointer_cast<UserProgressData>(Store::Get(read, Category::PermanentProgression));
    // The stored value itself: the player's own reads repair a non-finite balance.
    EXPECT_TRUE(std::isnan(progress->GetProperty<double>("liquors")));
}

TEST_F(GenericStoreTest, TheSessionFileIsPrivateAndItsKeyNeverLogged) {
    // Capturing starts before the key is set, so messages from storing it and from reading it back
    // are both examined.
    LogCapture log;
    store.SetSessionKey("s3cr3t-session");
    const std::string path = Engine::Application::persistentDataPath() + "/session.json";
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask drops the file-type bits of `st_mode`; what remains must be read and write for the
    // owner and nothing for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(store.sessionKey(), "s3cr3t-session");
    for (const auto& entry : log.entries())
        EXPECT_EQ(entry.message.find("s3cr3t"), std::string::npos);
}

TEST_F(GenericStoreTest, AGameServicesIdThatDoesNotDecryptReadsAsEmpty) {
    // Everything fixed: this install's player id, and the salt and iv of the
    // text another install wrote. A wrong pass phrase passes the padding check
    // now and then, so a random salt would make the outcome a matter of luck.
    Moorfield::Services::PlayerID::PlayerID::ClearCaches();
    // The identifier is set after the caches are cleared, so the player id is worked out from it
    // and not taken from an earlier test. The clear at the end keeps this id from leaking into
    // later tests.
    Engine::Device::facts().deviceUniqueIdentifier = "this-install";
    const Moorfield::Core::Bytes salt(32, 0x5A), iv(32, 0xA5);
    const std::string foreign = StringCipher::Encrypt("old-id", "another install", salt, iv);
    // Checks the premise first: with these fixed inputs decryption really throws, so the empty
    // result below comes from the error path.
    ASSERT_ANY_THROW(StringCipher::Decrypt(foreign, Moorfield::Services::PlayerID::PlayerID::GetPlayerID()));
    Engine::Prefs::SetString(Store::KEY_GAME_SERVICES_ID, foreign);
    LogCapture log;
    EXPECT_EQ(store.gameServicesID(), "");
    EXPECT_EQ(log.Count(LogType::Error), 1u);
    // An unreadable value must not block the setting for good: writing a new id replaces it and
    // reads back normally.
    store.SetGameServicesID("new-id");
    EXPECT_EQ(store.gameServicesID(), "new-id");
    Moorfield::Services::PlayerID::PlayerID::ClearCaches();
}

// --- cycles and depth ---------------------------------------------------------------

TEST(SaveGraphCycles, ADroppedLoadedGraphFreesItsCycles) {
    const int before = LiveRecord::alive;
    {
        // a holds b and itself; b holds a in a list.
        const std::string type = LiveRecord::StaticType().AssemblyQualifiedName();
        const std::string text = "{\"~type\":\"" + type +
                                 "\",\"~guid\":\"a\",\"self\":{\"~refGuid\":\"a\"},"
                                 "\"b\":{\"~type\":\"" +
                                 type + "\",\"~guid\":\"b\",\"back\":[{\"~refGuid\":\"a\"}]}}";
        GSObjectPtr root = JSONParser().RootDeserialize(Engine::ParseJson(text));
        ASSERT_TRUE(root);
        EXPECT_EQ(LiveRecord::alive, before + 2);
    }
    // Each record is held by a reference from inside the graph, so plain reference counting would
    // never bring them to zero; dropping the root has to break the cycles.
    EXPECT_EQ(LiveRecord::alive, before);
}

TEST(SaveGraphCycles, RecordsStillHeldOutsideSurviveTheDrop) {
    const int before = LiveRecord::alive;
    std::shared_ptr<LiveRecord> kept;
    {
        const std::string type = LiveRecord::StaticType().AssemblyQualifiedName();
        const std::string text = "{\"~type\":\"" + type + "\",\"~guid\":\"a\",\"child\":{\"~type\":\"" +
                                 type + "\",\"~guid\":\"b\",\"parent\":{\"~refGuid\":\"a\"},\"coins\":7}}";
        GSObjectPtr root = JSONParser().RootDeserialize(Engine::ParseJson(text));
        // The root `a` goes out of scope, but `kept` is its child `b`, whose `parent` leads back
        // to `a`. Breaking the links at that point would damage a record still in use.
        kept = root->GetProperty<std::shared_ptr<LiveRecord>>("child");
    }
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->GetProperty<int32_t>("coins"), 7);
    EXPECT_TRUE(kept->GetProperty<std::shared_ptr<LiveRecord>>("parent"))
        << "what the kept record reaches stays";
    kept.reset();
    // Letting go of `kept` leaves `a` and `b` holding each other, which frees neither. The
    // explicit collection looks again at what was held back earlier and releases the pair.
    GSObject::CollectHeldBack();
    EXPECT_EQ(LiveRecord::alive, before) << "once let go, the pair is freed";
}

TEST_F(GenericStoreTest, ResetFreesCyclesOfTheRoot) {
    const int before = LiveRecord::alive;
    local->root = MakeRoot(0, 0, 0);
    Register();
    LoadAndWait();
    {
        auto a = std::make_shared<LiveRecord>();
        auto b = std::make_shared<LiveRecord>();
        a->SetProperty(GSObjectPtr(b), "b");
        b->SetProperty(GSObjectPtr(a), "a");
        store.Get<std::shared_ptr<User>>("user")->SetProperty(GSObjectPtr(a), "pair");
    }
    // The fake service's own reference to its root is dropped first, so that it cannot keep the
    // pair alive when the store lets go.
    local->root.reset();
    // The local pointers are gone by now, so the two records live only through the user record and
    // their own cycle.
    EXPECT_EQ(LiveRecord::alive, before + 2);
    store.Reset();
    EXPECT_EQ(LiveRecord::alive, before);
}

TEST(SaveGraphDepth, ReadersRefuseDocumentsNestedTooDeeply) {
    // Builds arrays inside one another: `nested(3)` gives `[[[]]]`, three levels deep.
    const auto nested = [](int depth) {
        return std::string(size_t(depth), '[') + std::string(size_t(depth), ']');
    };
    // The limit is inclusive: exactly the maximum depth parses, and one level more is refused.
    EXPECT_NO_THROW(Engine::ParseJson(nested(Engine::kMaxJsonDepth)));
    EXPECT_THROW(Engine::ParseJson(nested(Engine::kMaxJsonDepth + 1)), Engine::JsonException);
    EXPECT_THROW(Engine::ParseJson(nested(20000)), Engine::JsonException);
    EXPECT_FALSE(Engine::TryParseJson(nested(20000)));
    // Brackets inside strings are text, not nesting, also after an escaped
    // quote; after an escaped backslash the string has ended.
    EXPECT_NO_THROW(Engine::ParseJson("[\"" + nested(2000) + "\"]"));
    // The escaped quote does not close the string, so the 2000 brackets after it are still text
    // and the real depth is one.
    EXPECT_NO_THROW(Engine::ParseJson("[\"a\\\"" + nested(2000) + "\"]"));
    // Here the backslash is itself escaped, so the quote closes the string. The outer array adds
    // one level to the nested ones, which makes the maximum plus one.
    EXPECT_THROW(Engine::ParseJson("[\"a\\\\\"," + nested(Engine::kMaxJsonDepth) + "]"),
                 Engine::JsonException);

    // A document built in code rather than parsed meets the same limit.
    Engine::Json deep = Engine::Json::array();
    // Starting from one empty array and wrapping it limit + 5 times gives limit + 6 levels, before
    // counting the record around it.
    for (int i = 0; i < Engine::kMaxJsonDepth + 5; ++i)
        deep = Engine::Json::array({std::move(deep)});
    const std::string type = GSObject::StaticType().AssemblyQualifiedName();
    Engine::Json record = {{"~type", type}, {"~guid", "g"}, {"list", deep}};
    EXPECT_THROW(JSONParser().RootDeserialize(record), Engine::JsonException);
    EXPECT_THROW(LocalStoreService::GenerateUserHash(record), Engine::JsonException);
}

TEST(SaveGraphDepth, WalksOfALongChainNeedNoDeepStack) {
    // A flat document can describe a chain of any length through references.
    constexpr int kLength = 100000;
    // The vector keeps its own reference to every record, so the records stay alive independently
    // of the links between them.
    std::vector<std::shared_ptr<GSObject>> chain(kLength);
    for (auto& record : chain)
        record = std::make_shared<GSObject>();
    for (int i = 0; i + 1 < kLength; ++i)
        chain[size_t(i)]->data().Set("next", PropertyValue(GSObjectPtr(chain[size_t(i) + 1])));
    // Visits each of the 100000 records once; a walk that called itself per link would need as
    // many stack frames.
    EXPECT_EQ(chain.front()->GetAllGSObjects().size(), size_t(kLength));
    // Its text would nest a record per link: refused, never written.
    EXPECT_THROW(JSONParser().RootSerializeToText(*chain.front()), SaveGraphTooDeepException);
    GSObject::BreakCycles(chain.front().get(), 0);
    // `i` runs from 99999 down to 1 and clears `chain[i - 1]`, so links are cut from the tail:
    // record 99998 first, record 0 last. As the vector still owns every record, no clear can set
    // off a chain of nested destructors.
    for (size_t i = chain.size(); i-- > 1;)
        chain[i - 1]->data().Clear();  // frees the chain front to back
}

TEST_F(StoreFilesTest, AGraphTooDeepToWriteFailsTheSaveAndKeepsTheFiles) {
    GSObjectPtr saved = MakeRoot(1, 1, 5);
    saved->SetProperty(GSObjectPtr(std::make_shared<UserProgressData>()), "event");
    WriteFiles(saved);
    store.AddStoreService(files);
    store.Initialize();
    online = false;
    LoadAndWait();

    auto user = store.Get<std::shared_ptr<User>>("user");
    GSObjectPtr link = user;
    // Adds as many nested records as the limit allows levels, all below a user record that already
    // sits below the root, so the text would pass the limit.
    for (int i = 0; i < Engine::kMaxJsonDepth; ++i) {
        auto next = std::make_shared<GSObject>();
        link->SetProperty(GSObjectPtr(next), "deeper");
        link = next;
    }
    const SaveResult result = SaveAndWait(StoreServiceType::Local);
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->type, GSErrorType::SaveFailed);
    // The failure must leave the local data marked as unsaved; otherwise the change would be
    // forgotten without ever reaching a file.
    EXPECT_TRUE(store.isLocalDirty()) << "the change waits for a save that can write it";
    GSErrorOpt error;
    EXPECT_EQ(CoinsIn(ReadFiles(&error)), 5);
    EXPECT_FALSE(error);
}

// --- what a save reads may build -------------------------------------------------

struct DesignAsset {};

TEST(JSONParserTypes, ATypeThatIsNoRecordReadsAsAbsentAndBuildsNothing) {
    // A function-local static registers the type once per process, even if the test is repeated.
    static const Moorfield::Core::Type& asset = Moorfield::Core::TypeRegistry::RegisterClass(
        typeid(DesignAsset), "Testing.DesignAsset", nullptr, false);
    Testing::FakeGSObjectStore store;
    int made = 0;
    // Counts each request to build an object and then passes it on to the normal creation, so the
    // parser behaves as usual while being watched.
    store.factory = [&](const Moorfield::Core::Type& type) {
        ++made;
        return GSObjectTypes::Create(type);
    };
    const std::string record = GSObject::StaticType().AssemblyQualifiedName();
    const std::string text = "{\"~type\":\"" + record + "\",\"~guid\":\"g\",\"asset\":{\"~type\":\"" +
                             asset.AssemblyQualifiedName() + "\",\"~guid\":\"h\",\"name\":\"x\"}}";
    GSObjectPtr root = JSONParser().RootDeserialize(Engine::ParseJson(text));
    ASSERT_TRUE(root);
    // The text names two types, the outer record and the asset; a count of 1 shows that the asset
    // was turned away before the factory was asked.
    EXPECT_EQ(made, 1) << "only the record itself";
    // The key stays in the record with an absent value, so a reader can tell a refused value from
    // a property that was never written.
    ASSERT_TRUE(root->data().ContainsKey("asset"));
    EXPECT_TRUE(root->data().at("asset").IsAbsent());
}

}  // namespace

}  // namespace store_safety_test
