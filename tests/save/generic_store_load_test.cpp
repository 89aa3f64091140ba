/*
 * Checks how a store settles on one save when the device and the cloud may each hold a copy, and
 * what error, flags and log lines the load leaves behind. A typical test fills the roots of the
 * fake local and remote services, sets the selection the remote reports, registers both, loads,
 * and steps the frame driver until the completion has run. The two copies mostly get different
 * seasons, so the season found in the store afterwards tells which one was taken. Where the remote
 * answers UNDECIDED, a recording prompt keeps the store's answer callback, and the load stays open
 * until the test calls it. Tests that run several cases on the one store of the fixture call Reset
 * before registering again.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Prefs.h"
#include "engine/testing/LogCapture.h"
#include "save/JSONParser.h"
#include "save/LocalStoreService.h"
#include "save/SaveJsonWriter.h"
#include "support/GenericStoreTesting.h"

namespace generic_store_load_test {

using namespace Moorfield::GenericStore;
using Testing::GenericStoreTest;

namespace {

// A save-selection prompt that records what it was asked and keeps the answer
// for the test to pick with.
struct RecordingPrompt {
    // The handler keeps a pointer to this object, so the prompt must neither move nor die while
    // the store can still ask through it.
    void InstallOn(GenericStore& store) {
        store.SetSelectionPrompt([this](const GenericStore::SelectionLabels& remoteLabels,
                                        const GenericStore::SelectionLabels& localLabels,
                                        GenericStore::SelectionAnswer answer) {
            remote = remoteLabels;
            local = localLabels;
            pick = std::move(answer);
            // Counted before the handler returns, so a prompt that refuses with canAsk false still
            // counts as shown once.
            ++shown;
            return canAsk;
        });
    }
    // Handed back to the store as the handler's result: false says the question could not be
    // shown, and the load then goes on without an answer.
    bool canAsk = true;
    // Both label sets stay empty until the store has asked, so tests wait for shown to reach 1
    // before they read them.
    std::optional<GenericStore::SelectionLabels> remote;
    std::optional<GenericStore::SelectionLabels> local;
    // Holds nothing until the prompt has been shown; calling it is what lets the waiting load
    // finish.
    GenericStore::SelectionAnswer pick;
    int shown = 0;
};

// Gives the zero-based season index of the permanent progress. A missing record or one of another
// type gives -100, which matches no season used here and also differs from the -1 of GetSeason, so
// it cannot pass for a real result.
int32_t SeasonOfStore(GenericStore& store) {
    auto progress = std::dynamic_pointer_cast<UserProgressData>(
        GenericStore::Get(store.data(), Category::PermanentProgression));
    return progress ? progress->seasonIndex() : -100;
}

TEST_F(GenericStoreTest, BeforeInitializeTheLoadFailsAtOnce) {
    bool called = false;
    store.LoadAsync([&](LoadMethod method, GSErrorOpt error) {
        called = true;
        EXPECT_EQ(method, LoadMethod::GAME_SERVICE);
        ASSERT_TRUE(error);
        EXPECT_EQ(error->type, GSErrorType::LoadFailed);
        EXPECT_EQ(error->message, "Generic Store has not been initialized");
    });
    // No frame has been stepped since the call, so this holds only if the completion ran inside
    // LoadAsync itself.
    EXPECT_TRUE(called);
}

TEST_F(GenericStoreTest, OfflineTakesTheLocalCopyAndBlocksRemoteSaving) {
    online = false;
    // The arguments are the season index, the liquor and the zolt coins. Seasons 3 and 9 differ so
    // that the season alone names the copy taken.
    local->root = MakeRoot(3, 0, 0);
    remote->root = MakeRoot(9, 0, 0);
    Register();
    const LoadResult result = LoadAndWait();
    EXPECT_FALSE(result.error);
    EXPECT_TRUE(result.onMainThread);
    EXPECT_TRUE(store.blockRemoteDataSave());
    // A remote load that was tried and failed could also end with season 3; only the count shows
    // that the cloud was not asked at all.
    EXPECT_EQ(remote->loads, 0);
    EXPECT_EQ(SeasonOfStore(store), 3);
    EXPECT_EQ(store.currentSeasonLocalData(), 3);
    EXPECT_TRUE(store.isDirty()) << "reading the records raises the flag";
}

TEST_F(GenericStoreTest, OfflineFirstStartReportsTheLocalErrorWithAnEmptyRoot) {
    online = false;
    // The local service hands back an empty root together with its error. The store must pass the
    // error on and still keep that root, so data() is not null although the load failed.
    local->root = std::make_shared<GSObject>();
    local->loadError = GSError(GSErrorType::LoadFailed, "Empty/missing local save files");
    Register();
    const LoadResult result = LoadAndWait();
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->message, "Empty/missing local save files");
    ASSERT_TRUE(store.data());
    EXPECT_EQ(store.data()->data().Count(), 0u);
}

TEST_F(GenericStoreTest, TheBackendsChoiceDecidesWhenBothLoaded) {
    struct Case {
        GSSelectionType selection;
        int32_t season;
    };
    // LOCAL and UNKNOWN both end with the device's season 3; only REMOTE brings the cloud's season
    // 9.
    for (const Case& c : {Case{GSSelectionType::REMOTE, 9}, Case{GSSelectionType::LOCAL, 3},
                          Case{GSSelectionType::UNKNOWN, 3}}) {
        local->root = MakeRoot(3, 0, 0);
        remote->root = MakeRoot(9, 0, 0);
        remote->selection = c.selection;
        // The method the completion receives must be the one the remote reported, so it is set to
        // something other than the GAME_SERVICE of a load that fails before Initialize.
        remote->method = LoadMethod::DEVICE;
        store.Reset();
        Register();
        const LoadResult result = LoadAndWait();
        EXPECT_FALSE(result.error);
        EXPECT_EQ(result.method, LoadMethod::DEVICE);
        EXPECT_EQ(SeasonOfStore(store), c.season) << int(c.selection);
        EXPECT_FALSE(store.blockRemoteDataSave());
    }
}

TEST_F(GenericStoreTest, UndecidedAsksThePlayerAndWaitsForThePick) {
    RecordingPrompt preloader;
    preloader.InstallOn(store);
    // The fractions show that the labels cut off rather than round: 7.9 liquor reads 7 and 12.7
    // coins read 12, where rounding would give 8 and 13.
    local->root = MakeRoot(0, 7.9, 12.7);
    remote->root = MakeRoot(4, 0, 100);
    // The stamp is set without a kind, yet the label is expected to show the same clock time taken
    // as UTC and turned into local time. A stamp without a kind is therefore read as UTC.
    Store::Get(remote->root, Category::User)
        ->data()
        .Set("lastModified", PropertyValue(Engine::DateTime(2026, 1, 2, 3, 4, 5)));
    remote->selection = GSSelectionType::UNDECIDED;
    Register();
    bool done = false;
    store.LoadAsync([&](LoadMethod, GSErrorOpt error) {
        done = true;
        EXPECT_FALSE(error);
    });
    ASSERT_TRUE(StepUntil([&] { return preloader.shown == 1; }));
    // Some frames pass without an answer, to give a completion that does not wait the chance to
    // show itself before the check.
    driver.Step(5);
    EXPECT_FALSE(done) << "the completion waits for the choice";
    // Labels count seasons from one while the data counts from zero: index 0 reads "Season 1" and
    // index 4 reads "Season 5".
    EXPECT_EQ(preloader.local->season, "Season 1");
    EXPECT_EQ(preloader.local->zoltCoins, 12);
    EXPECT_EQ(preloader.local->liquor, 7);
    // The local copy was given no lastModified, and a copy without a stamp gets an empty text
    // instead of a made-up time.
    EXPECT_EQ(preloader.local->lastSave, "");
    EXPECT_EQ(preloader.remote->season, "Season 5");
    EXPECT_EQ(preloader.remote->zoltCoins, 100);
    EXPECT_EQ(preloader.remote->lastSave,
              Engine::DateTime(2026, 1, 2, 3, 4, 5, Engine::DateTimeKind::Utc).ToLocalTime().ToString("G"));
    preloader.pick(GSSelectionType::LOCAL);
    ASSERT_TRUE(StepUntil([&] { return done; }));
    EXPECT_EQ(SeasonOfStore(store), 0);
}

TEST_F(GenericStoreTest, UndecidedAfterABlankSessionKeyMeansLocal) {
    RecordingPrompt preloader;
    preloader.InstallOn(store);
    EXPECT_EQ(store.sessionKey(), "");
    local->root = MakeRoot(2, 0, 0);
    remote->root = MakeRoot(6, 0, 0);
    remote->selection = GSSelectionType::UNDECIDED;
    Register();
    EXPECT_FALSE(LoadAndWait().error);
    EXPECT_EQ(preloader.shown, 0);
    EXPECT_EQ(SeasonOfStore(store), 2);
}

// The player's pick is the copy taken, whichever it is.
TEST_F(GenericStoreTest, ThePickOfThePromptIsTheCopyTaken) {
    for (const auto& [picked, season] :
         {std::pair{GSSelectionType::REMOTE, 4}, std::pair{GSSelectionType::LOCAL, 1}}) {
        SCOPED_TRACE(int(picked));
        RecordingPrompt prompt;
        // Installing again in each pass replaces the handler that points at the prompt of the pass
        // before, which no longer exists.
        prompt.InstallOn(store);
        store.Reset();
        local->root = MakeRoot(1, 0, 0);
        remote->root = MakeRoot(4, 0, 0);
        remote->selection = GSSelectionType::UNDECIDED;
        Register();
        // Shared with the callback by value: if an ASSERT leaves the test while the load is still
        // running, the completion writes to a flag that is still alive.
        auto loaded = std::make_shared<bool>(false);
        store.LoadAsync([loaded](LoadMethod, GSErrorOpt) { *loaded = true; });
        ASSERT_TRUE(StepUntil([&] { return prompt.shown == 1; }));
        // The answer comes from the dialog a few frames later.
        driver.Step(3);
        prompt.pick(picked);
        ASSERT_TRUE(StepUntil([&] { return *loaded; }));
        EXPECT_EQ(SeasonOfStore(store), season);
    }
}

// Nobody to ask (no prompt, or one that cannot show its question): the
// device's copy is kept, and that is logged.
TEST_F(GenericStoreTest, UndecidedWithNobodyToAskKeepsTheLocalCopy) {
    for (const bool installed : {false, true}) {
        SCOPED_TRACE(installed);
        RecordingPrompt prompt;
        prompt.canAsk = false;
        // Clears the handler in both passes, so the first pass really has none and the second
        // differs only by a prompt that returns false.
        store.SetSelectionPrompt(nullptr);
        if (installed)
            prompt.InstallOn(store);
        store.Reset();
        local->root = MakeRoot(2, 0, 0);
        remote->root = MakeRoot(6, 0, 0);
        remote->selection = GSSelectionType::UNDECIDED;
        Register();
        Engine::Testing::LogCapture log;
        EXPECT_FALSE(LoadAndWait().error);
        EXPECT_EQ(prompt.shown, installed ? 1 : 0);
        EXPECT_EQ(SeasonOfStore(store), 2);
        EXPECT_TRUE(log.Contains(Engine::LogType::Error, "the local data is kept"));
    }
    // The last handler points at a prompt that ended with the loop, so the store must let go of
    // it.
    store.SetSelectionPrompt(nullptr);
}

// Neither service is given a root here. Unlike the offline first start, where the local service
// supplied an empty one, the store ends with no root at all and an error of its own.
TEST_F(GenericStoreTest, UndecidedWithNoDataLeavesNoRoot) {
    remote->selection = GSSelectionType::UNDECIDED;
    Register();
    const LoadResult result = LoadAndWait();
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->message, "Could not load or select data.");
    EXPECT_EQ(store.data(), nullptr);
}

TEST_F(GenericStoreTest, ABanIsRememberedAndReportedWithTheLocalCopy) {
    local->root = MakeRoot(1, 0, 0);
    remote->loadError = GSError(GSErrorType::UserBanned, "banned by the backend");
    Register();
    const LoadResult result = LoadAndWait();
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->type, GSErrorType::UserBanned);
    // The type of the remote's error is kept, but its text "banned by the backend" is replaced by
    // this fixed one.
    EXPECT_EQ(result.error->message, "user_banned");
    EXPECT_EQ(store.userbanned(), Store::UserBanInfo::Banned);
    EXPECT_TRUE(store.blockRemoteDataSave());
    // A ban is an error and blocks cloud saving, yet the player's local data is still loaded.
    EXPECT_EQ(SeasonOfStore(store), 1);

    // Offline later: still banned.
    online = false;
    // Offline the remote is not asked, so the ban reported below can only come from what the store
    // remembered, and that memory has to survive Reset.
    store.Reset();
    Register();
    const LoadResult later = LoadAndWait();
    ASSERT_TRUE(later.error);
    EXPECT_EQ(later.error->type, GSErrorType::UserBanned);
}

TEST_F(GenericStoreTest, TheBackendOverrideMarkerIsGoneAfterTheLoad) {
    remote->root = MakeRoot(5, 0, 0);
    // The marker is put in two places, on the root itself and inside the user record, because the
    // load has to remove both.
    remote->root->data().Set("backendDataOverride", PropertyValue(std::string("required")));
    Store::Get(remote->root, Category::User)
        ->data()
        .Set("backendDataOverride", PropertyValue(std::string("required")));
    remote->selection = GSSelectionType::REMOTE;
    Register();
    EXPECT_FALSE(LoadAndWait().error);
    for (const auto& [key, value] : store.data()->data()) {
        // Also the check for the marker on the root: it is a string, so if it were still there
        // this would fail on its key. It must come before the std::get below, which throws when
        // the value is not a record.
        ASSERT_TRUE(value.IsRecord()) << key;
        EXPECT_FALSE(std::get<GSObjectPtr>(value)->data().ContainsKey("backendDataOverride")) << key;
    }
}

TEST_F(GenericStoreTest, CompareDataPrefersTheMarkerThenTheLaterSave) {
    auto older = std::make_shared<UserProgressData>();
    auto newer = std::make_shared<UserProgressData>();
    older->data().Set("lastModified", PropertyValue(Engine::DateTime(2026, 1, 1)));
    newer->data().Set("lastModified", PropertyValue(Engine::DateTime(2026, 1, 2)));
    // Both argument orders are tried, so the result cannot depend on which copy comes first.
    EXPECT_EQ(Store::CompareData(newer, older), newer);
    EXPECT_EQ(Store::CompareData(older, newer), newer);
    EXPECT_EQ(Store::CompareData(older, nullptr), older);
    // With the marker, the record of January 1 beats the one of January 2, so the marker outranks
    // the save time.
    older->data().Set("backendDataOverride", PropertyValue(std::string("required")));
    EXPECT_EQ(Store::CompareData(newer, older), older);
    // The comparison uses the marker up: CompareData changes the record it is given, and a second
    // comparison would go by the save times again.
    EXPECT_FALSE(older->data().ContainsKey("backendDataOverride"));
}

TEST_F(GenericStoreTest, LabelsOfACopyWithoutProgress) {
    auto root = std::make_shared<GSObject>();
    EXPECT_EQ(Store::GetSeasonLabel(root), "");
    // -1 stands for "no figure", since 0 is a valid amount and also the index of the first season.
    EXPECT_EQ(Store::GetLiquor(root), -1);
    EXPECT_EQ(Store::GetZoltCoins(root), -1);
    EXPECT_EQ(Store::GetSeason(root), -1);
    EXPECT_EQ(Store::GetSeasonLabel(MakeRoot(0, 0, 0)), "Season 1");
}

// Puts a save time on the user record, where the store looks for the time of a copy. The root must
// already hold that record, as the roots of MakeRoot do.
void Stamp(const GSObjectPtr& root, const Engine::DateTime& at) {
    GenericStore::Get(root, Category::User)->data().Set("lastModified", PropertyValue(at));
}

// Sets the lifetime cash, the second measure of progress after the season. The root must hold a
// UserProgressData as its permanent progress.
void Earned(const GSObjectPtr& root, double cash) {
    std::dynamic_pointer_cast<UserProgressData>(GenericStore::Get(root, Category::PermanentProgression))
        ->SetLifeTimeCashEarned(cash);
}

// The player is asked only when the two copies are different saves: one save
// held by both, a device copy that continues the cloud's (the cloud still
// holds this device's last confirmed save), or a later cloud copy that is
// this device's own last confirmed save, is taken without a question.
TEST_F(GenericStoreTest, TheChoiceIsAskedOnlyBetweenDifferentSaves) {
    const Engine::DateTime early(2026, 5, 1, 10, 0, 0, Engine::DateTimeKind::Utc);
    const Engine::DateTime late(2026, 5, 1, 10, 0, 1, Engine::DateTimeKind::Utc);
    struct Case {
        const char* name;
        Engine::DateTime localAt, remoteAt;
        std::optional<Engine::DateTime> confirmed;  // the device's last save the cloud confirmed
        bool overrideMarker;
        bool asked;
        // MakeRoot gives the local copy 0 coins, so the default makes the figures of both copies
        // equal and any other value makes them differ under the same stamp.
        double cloudCoins = 0;
        bool cloudTaken = false;
    };
    for (const Case& c : {
             // The columns are the device's time, the cloud's time, the last confirmed time, the
             // marker and whether the player is asked. In the third row the confirmed time equals
             // the cloud's early stamp, so the device has merely moved on and no question is
             // needed. In the fifth row the confirmed time is late and the cloud holds early, so
             // that save came from elsewhere and the player is asked.
             Case{"one save on both", late, late, std::nullopt, false, false},
             Case{"the same stamp, other figures", late, late, std::nullopt, false, true, 5},
             Case{"the device continues the cloud's save", late, early, early, false, false},
             Case{"the cloud holds a save the device never confirmed", late, early, std::nullopt, false,
                  true},
             Case{"the cloud's save is another device's", late, early, late, false, true},
             Case{"the cloud's save is the later", early, late, early, false, true},
             Case{"the cloud's later save is this device's own", early, late, late, false, false, 0, true},
             Case{"the backend says the cloud's copy must win", late, late, std::nullopt, true, true},
         }) {
        SCOPED_TRACE(c.name);
        RecordingPrompt prompt;
        prompt.InstallOn(store);
        store.Reset();
        // The confirmed time is passed as the decimal text of its ticks, the form the store itself
        // keeps after a cloud save.
        store.SetCloudSaveTime(c.confirmed ? std::to_string(c.confirmed->Ticks()) : "");
        local->root = MakeRoot(1, 0, 0);
        remote->root = MakeRoot(1, 0, c.cloudCoins);
        Stamp(local->root, c.localAt);
        Stamp(remote->root, c.remoteAt);
        if (c.overrideMarker)
            remote->root->data().Set("backendDataOverride", PropertyValue(std::string("required")));
        // Any firm answer from the backend would decide by itself; only UNDECIDED brings the store
        // to compare the two copies.
        remote->selection = GSSelectionType::UNDECIDED;
        Register();
        auto loaded = std::make_shared<bool>(false);
        store.LoadAsync([loaded](LoadMethod, GSErrorOpt) { *loaded = true; });
        // Waits for either outcome: a case without a question runs straight to the completion,
        // while one with a question cannot complete before the pick below.
        ASSERT_TRUE(StepUntil([&] { return *loaded || prompt.shown == 1; }));
        EXPECT_EQ(prompt.shown == 1, c.asked);
        // The answer callback exists only if the store asked. LOCAL is picked, so the cases with a
        // question are expected to end with the device's stamp.
        if (prompt.shown == 1)
            prompt.pick(GSSelectionType::LOCAL);
        ASSERT_TRUE(StepUntil([&] { return *loaded; }));
        // Both copies have season 1 here, so the save time, not the season, identifies the copy
        // taken.
        EXPECT_EQ(Store::SavedTicks(store.data()), (c.cloudTaken ? c.remoteAt : c.localAt).Ticks())
            << (c.cloudTaken ? "the cloud's copy is taken" : "the device's copy is taken");
    }
    store.SetSelectionPrompt(nullptr);
    store.SetCloudSaveTime("");
}

// The question names what each copy holds, times to the second, and offers
// first the copy that has come further: the later season, then more cash
// earned, then the later save.
TEST_F(GenericStoreTest, TheCopyWithMoreProgressIsOfferedFirst) {
    const Engine::DateTime early(2026, 5, 1, 10, 0, 0, Engine::DateTimeKind::Utc);
    const Engine::DateTime late(2026, 5, 1, 10, 0, 7, Engine::DateTimeKind::Utc);
    struct Case {
        const char* name;
        int32_t localSeason, remoteSeason;
        double localEarned, remoteEarned;
        Engine::DateTime localAt, remoteAt;
        bool remoteFirst;
    };
    for (const Case& c : {
             // The rows set the weaker measures against the stronger one. Here the cloud's season
             // 1 beats season 0 although the device earned 900 against 10 and saved later. In the
             // second row the seasons tie, and 5000 against 4000 puts the device first despite the
             // cloud's later save. Only in the last row, with season and cash equal, does the save
             // time decide.
             Case{"a later season", 0, 1, 900, 10, late, early, true},
             Case{"more cash earned", 2, 2, 5000, 4000, early, late, false},
             Case{"more cash earned in the cloud", 2, 2, 4000, 5000, late, early, true},
             Case{"the same progress, a later save", 0, 0, 50, 50, early, late, true},
         }) {
        SCOPED_TRACE(c.name);
        RecordingPrompt prompt;
        prompt.InstallOn(store);
        store.Reset();
        local->root = MakeRoot(c.localSeason, 3, 4);
        remote->root = MakeRoot(c.remoteSeason, 5, 6);
        Earned(local->root, c.localEarned);
        Earned(remote->root, c.remoteEarned);
        Stamp(local->root, c.localAt);
        Stamp(remote->root, c.remoteAt);
        remote->selection = GSSelectionType::UNDECIDED;
        Register();
        auto loaded = std::make_shared<bool>(false);
        store.LoadAsync([loaded](LoadMethod, GSErrorOpt) { *loaded = true; });
        ASSERT_TRUE(StepUntil([&] { return prompt.shown == 1; }));
        EXPECT_EQ(prompt.remote->moreProgress, c.remoteFirst);
        // Exactly one copy carries the flag, even when only the save time tells them apart.
        EXPECT_EQ(prompt.local->moreProgress, !c.remoteFirst);
        EXPECT_EQ(prompt.local->cashEarned, c.localEarned);
        EXPECT_EQ(prompt.remote->cashEarned, c.remoteEarned);
        // The two stamps are 10:00:00 and 10:00:07, which a text to the minute would show as the
        // same time.
        EXPECT_EQ(prompt.local->lastSave, c.localAt.ToLocalTime().ToString("M/d/yyyy h:mm:ss tt"));
        EXPECT_EQ(prompt.remote->lastSave, c.remoteAt.ToLocalTime().ToString("M/d/yyyy h:mm:ss tt"));
        EXPECT_NE(prompt.local->lastSave, prompt.remote->lastSave) << "seconds apart reads apart";
        // The load is still waiting for its answer, so the pick lets it finish before this pass's
        // prompt goes out of scope.
        prompt.pick(GSSelectionType::REMOTE);
        ASSERT_TRUE(StepUntil([&] { return *loaded; }));
    }
    store.SetSelectionPrompt(nullptr);
    EXPECT_EQ(Store::GetCashEarned(std::make_shared<GSObject>()), -1) << "no progress, no figure";
}

// With the real local files: a tampered file sets them all aside and the remote copy wins.
TEST_F(GenericStoreTest, TamperedLocalFilesAreSetAsideAndTheRemoteCopyTaken) {
    // The key belongs to the class, not to one service object. It has to be set before the files
    // are written, and it is reset at the end so that it does not carry over into other tests.
    LocalStoreService::SetFileSigningKey("k3y0fTh1sT3stF0rS1gn1ngF1l3sAbcdefghijklmnopqrstuvwxyz0123456789");
    auto files = std::make_shared<LocalStoreService>();
    for (Category category : kAllCategories)
        files->ActivateCategory(category);
    JSONParser parser;
    GSObjectPtr saved = MakeRoot(2, 0, 0);
    // Adds an event record, so that the event category also has something of its own to write.
    saved->SetProperty(GSObjectPtr(std::make_shared<UserProgressData>()), "event");
    // One text of the whole root goes to the save of each category; the service keeps a separate
    // file per category.
    const std::string text = WriteSaveJson(parser.RootSerialize(*saved));
    for (Category category : kAllCategories)
        files->Save(category, text, [](GSErrorOpt error) { EXPECT_FALSE(error); });
    const std::string progressPath = *files->GetLocalFileFullPath(Category::PermanentProgression);
    Engine::Json file = Engine::ParseJson(*Engine::Files::ReadAll(progressPath));
    // Changes season 2 to 8 behind the service's back. The file stays readable JSON, so the load
    // must notice altered content, not a parse error.
    file["progress"]["season"] = 8;
    Engine::Files::WriteAtomic(progressPath, Engine::WriteJson(file));
    // These two get values only so that the end of the test can see them emptied when the files
    // are set aside.
    store.SetSessionKey("s");
    store.SetLocalDataLastSavedTime("1");
    // Read after the edit, so the files set aside must hold exactly what was on disk, the altered
    // season included.
    std::map<Category, std::optional<std::string>> before;
    for (Category category : kAllCategories)
        before[category] = Engine::Files::ReadAll(*files->GetLocalFileFullPath(category));

    remote->root = MakeRoot(9, 0, 0);
    // The real file service takes the place of the fake local one, so the services are added by
    // hand instead of through Register.
    store.AddStoreService(files);
    store.AddStoreService(remote);
    store.Initialize();
    // Initialize does not notice the altered file; the files still count as available until the
    // load checks them.
    EXPECT_TRUE(store.AreLocalFilesAvailable());
    const LoadResult result = LoadAndWait();
    ASSERT_TRUE(result.error);
    // The error comes along with usable data: the completion reports the tampering while the store
    // already holds the cloud's season 9.
    EXPECT_EQ(result.error->type, GSErrorType::SaveTampered);
    EXPECT_EQ(SeasonOfStore(store), 9);
    EXPECT_FALSE(store.AreLocalFilesAvailable());
    for (Category category : kAllCategories) {
        const std::string path = *files->GetLocalFileFullPath(category);
        EXPECT_EQ(Engine::Files::ReadAll(path + ".tampered"), before[category]) << path;
    }
    EXPECT_EQ(store.sessionKey(), "");
    EXPECT_EQ(store.localDataLastSavedTime(), "");
    LocalStoreService::SetFileSigningKey("");
}

TEST_F(GenericStoreTest, GetLocalUserDataReadsTheUserFile) {
    LocalStoreService::SetFileSigningKey("k3y0fTh1sT3stF0rS1gn1ngF1l3sAbcdefghijklmnopqrstuvwxyz0123456789");
    auto files = std::make_shared<LocalStoreService>();
    for (Category category : kAllCategories)
        files->ActivateCategory(category);
    store.AddStoreService(files);
    store.Initialize();
    EXPECT_EQ(store.GetLocalUserData(), nullptr) << "no files";
    JSONParser parser;
    // Only the user file is written and no load is started, so the call below has to read that
    // file by itself.
    files->Save(Category::User, WriteSaveJson(parser.RootSerialize(*MakeRoot(0, 0, 42))), [](GSErrorOpt) {});
    auto user = store.GetLocalUserData();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->userData()->zoltCoins(), 42);
    LocalStoreService::SetFileSigningKey("");
}

}  // namespace

// The game's handling of the loaded save runs on the main thread for the load
// thread; what it throws there must not end the load thread (and the process,
// before any quit save) but be reported, and the store goes on.
TEST_F(GenericStoreTest, AnExceptionWhileTheGameTakesTheLoadedSaveIsReportedAndTheGameGoesOn) {
    local->root = MakeRoot(1, 0, 5);
    online = false;
    Register();
    Engine::Testing::LogCapture logs;
    bool called = false;
    store.LoadAsync(
        [&called](LoadMethod, GSErrorOpt) {
            // Set before the throw, since the callback never returns normally and the test needs a
            // sign that it ran.
            called = true;
            throw std::runtime_error("the game tripped over the loaded save");
        },
        StoreServiceType::Local);
    ASSERT_TRUE(StepUntil([&] { return called; }));
    store.WaitForPendingSaves();
    // Either log type will do, as long as the text of the exception reaches the log.
    EXPECT_TRUE(logs.Contains(Engine::LogType::Exception, "tripped over the loaded save") ||
                logs.Contains(Engine::LogType::Error, "tripped over the loaded save"));
    // A new change gives the save below something to write, which shows that the store still works
    // after the exception.
    store.Get<std::shared_ptr<User>>("user")->userData()->SetZoltCoins(6);
    EXPECT_FALSE(SaveAndWait(StoreServiceType::Local).error);
    store.FinishWork();  // the load thread has ended on its own
}

// The cloud sender runs each save as a job of its own thread: a send that throws
// fails that save and the sender takes the next one.
TEST_F(GenericStoreTest, ACloudSaveThatThrowsFailsAndTheSenderGoesOn) {
    local->root = MakeRoot(1, 0, 5);
    remote->root = MakeRoot(1, 0, 5);
    Register();
    ASSERT_FALSE(LoadAndWait().error);
    // Not derived from std::exception, so a handler for that type alone would let it through and
    // it would end the sender's thread.
    struct NotAStandardException {};
    remote->saveResult = [](Category) -> GSErrorOpt { throw NotAStandardException{}; };
    store.Get<std::shared_ptr<User>>("user")->userData()->SetZoltCoins(6);
    const SaveResult failed = SaveAndWait(StoreServiceType::Remote);
    ASSERT_TRUE(failed.error);
    EXPECT_EQ(failed.error->type, GSErrorType::SaveFailed);
    EXPECT_TRUE(store.isRemoteDirty()) << "the change waits for the next cloud save";
    // No new change is made after this: the save below sends the one kept from the failure, and
    // its success shows that the sender is still running.
    remote->saveResult = nullptr;
    EXPECT_FALSE(SaveAndWait(StoreServiceType::Remote).error);
}

}  // namespace generic_store_load_test
