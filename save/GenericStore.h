#pragma once
// GenericStore: the save store. One process-wide object owns the root record of
// the persisted graph ("user", "progress", "event"), the store services that
// read and write it (signed local files, the backend's cloud save), the single
// dirty flag, and the registry through which a load creates records. It also
// keeps the device-bound identity values (preferences) and the session key
// (session file).
//
// A load runs on a thread of its own: every service call, every AfterLoad hook,
// the save-selection dialog and the completion run on the main thread through
// ThreadUtility's blocking RunOnMainThread while the load thread waits. A save
// stamps and serialises the graph on the caller's (main) thread and hands the
// text to one local writer and one remote sender, each running its writes one
// at a time in request order (so an older text never lands after a newer one);
// the completion comes back on the main thread.
//
// The dirty flag is kept per destination: a change raises both; a save lowers
// the flag of each destination it writes and raises it again when that write
// fails; a destination it skips (remote saving blocked) keeps its flag.
//
// Reset ends the store's current generation: every load or save thread that
// waits on a service or the dialog is released and ends without touching the
// store and without calling its completion.
//
// What the store needs of the game above it comes through hooks that the boot
// installs where it sets the store up, and clears at a reset: the question to
// the player which copy to keep, whether saving is blocked, and the clock a
// save stamps its records with. Without them the device's copy is kept, saving
// is never blocked and the device's UTC clock stamps.
//
// Threading: the operations are for the main thread unless noted; the dirty
// flag, blockRemoteDataSave and currentSeasonLocalData may be touched from any
// thread; the identity properties may be used from any thread (their
// preference access is moved to the main thread) except that a worker must not
// use them while the main thread waits for it.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/files/SerializedFile.h"
#include "engine/DateTime.h"
#include "save/IStoreService.h"
#include "save/SessionInfo.h"
#include "save/StoreTypes.h"
#include "save/StoreWork.h"
#include "save/records/GSObject.h"
#include "save/records/GSObjectStoreLink.h"

class User;

namespace Moorfield::GenericStore {

class LocalStoreService;

class GenericStore : public IGSObjectStore {
public:
    enum class UserBanInfo : int32_t { UnBanned = 0, Banned = 1 };

    using LoadCompletion = std::function<void(LoadMethod, GSErrorOpt)>;
    using SaveCompletion = std::function<void(GSErrorOpt)>;
    // Each destination's own outcome: the device's files, the cloud (no error
    // for a destination the save was not asked to write).
    using EachCompletion = std::function<void(GSErrorOpt local, GSErrorOpt remote)>;
    using CreationFunction = std::function<GSObjectPtr()>;
    using Action = std::function<void()>;
    // Whether the game is online; the connectivity tester by default.
    using ConnectivityCheck = std::function<bool()>;

    // The labels of one copy in the question which save to keep.
    struct SelectionLabels {
        std::string season;
        std::string lastSave;
        int32_t zoltCoins = -1;
        int32_t liquor = -1;
        // The cash the copy's player has earned over the whole game; -1 without progress.
        double cashEarned = -1;
        // The copy the question offers first: the one with more progress.
        bool moreProgress = false;
    };
    using SelectionAnswer = std::function<void(GSSelectionType)>;
    // Asks the player which copy to keep (on the main thread; the answer may
    // come in a later frame, from the main thread). Returns false when nobody
    // can be asked.
    using SelectionPrompt = std::function<bool(const SelectionLabels& remote, const SelectionLabels& local,
                                               SelectionAnswer answer)>;
    // Whether saving is blocked now.
    using SavingBlockedCheck = std::function<bool()>;
    // The time a save stamps its records with.
    using SaveClock = std::function<Engine::DateTime()>;

    static constexpr const char* USER_ENTRY_NODE_NAME = "user";
    static constexpr const char* PERMANENT_PROGRESSION_ENTRY_NODE_NAME = "progress";
    static constexpr const char* EVENT_PROGRESSION_ENTRY_NODE_NAME = "event";
    static constexpr StoreServiceType _defaultServiceType = StoreServiceType::Both;

    static constexpr const char* KEY_DATA_VERSION = "data_version";
    static constexpr const char* KEY_LOAD_USING_GAME_SERVICES_ID = "load_using_game_service_id";
    static constexpr const char* KEY_GAME_SERVICES_ID = "game_services_id";
    static constexpr const char* KEY_LAST_SAVED_TIME = "last_saved_time";
    static constexpr const char* KEY_UID = "uid";
    static constexpr const char* KEY_PREVIOUS_UID = "previous_uid";
    static constexpr const char* KEY_USER_BANNED = "user_banned";
    // The stamp (ticks) of this device's last save the cloud confirmed.
    static constexpr const char* KEY_CLOUD_SAVE_TIME = "cloud_save_time";
    static constexpr const char* SESSION_INFO_FILENAME = "session";
    static constexpr const char* PREVIOUS_UID_TELVAR_MARK = "!";

    static constexpr const char* NOT_INITIALIZED_MESSAGE = "Generic Store has not been initialized";
    static constexpr const char* BACKEND_OVERRIDE_KEY = "backendDataOverride";
    static constexpr const char* BACKEND_OVERRIDE_VALUE = "required";
    static constexpr const char* LAST_MODIFIED_KEY = "lastModified";

    // The process-wide store, made on first use.
    static GenericStore& instance();

    // A store of its own (tests make one each); it installs itself as the
    // records' store and puts the one before back when destroyed.
    GenericStore();
    ~GenericStore() override;
    GenericStore(const GenericStore&) = delete;
    GenericStore& operator=(const GenericStore&) = delete;

    // --- core -----------------------------------------------------------------------

    void Initialize(const std::vector<Action>* transformDataActions = nullptr);
    bool IsInitialized() const { return _isInitialized; }
    void Reset();
    void AddStoreService(std::shared_ptr<IStoreService> service);
    // The signed local files: a local service that, when it is the first one,
    // is also where the store looks for files and sets tampered ones aside.
    void AddStoreService(std::shared_ptr<LocalStoreService> files);

    static std::optional<std::string> GetRootNodeNameByCategory(Category category) {
        return RootNodeName(category);
    }
    // The category's record inside the given root; a wrong stored type gives a
    // new record that is not stored.
    static GSObjectPtr Get(const GSObjectPtr& dataSource, Category category);

    template <class T>
    T Get(const std::string& key) {
        return root()->GetProperty<T>(key);
    }
    template <class T>
    T Get(const T& defaultValue, const std::string& key) {
        return root()->GetProperty<T>(defaultValue, key);
    }
    template <class T, class Make>
    requires std::is_invocable_r_v<T, Make&> T Get(Make&& make, const std::string& key) {
        return root()->GetProperty<T>(std::forward<Make>(make), key);
    }
    template <class T>
    void Set(const std::string& key, const T& value) {
        GSObjectPtr data = root();
        if (!isDirty() && !SameValue(data->GetProperty<T>(key), value))
            MarkDirty();
        data->SetProperty(value, key);
    }

    void SetDirty(const GSObject* record) override {
        if (record != nullptr)
            MarkDirty();
    }
    // Whether some destination has changes it has not written.
    bool isDirty() const { return _isLocalDirty || _isRemoteDirty; }
    bool isLocalDirty() const { return _isLocalDirty; }
    bool isRemoteDirty() const { return _isRemoteDirty; }

    GSObjectPtr data() const;
    int32_t currentSeasonLocalData() const { return _currentSeasonLocalData; }
    void SetCurrentSeasonLocalData(int32_t season) { _currentSeasonLocalData = season; }
    bool blockRemoteDataSave() const { return _blockRemoteDataSave; }
    void SetBlockRemoteDataSave(bool block) { _blockRemoteDataSave = block; }
    // Cloud saving is held back because the cloud's copy could not be loaded (no
    // connection, or the load failed): a cloud save made while the device is
    // online then loads it first, at most every kCloudRetrySeconds of the save
    // clock, and cloud saving starts once the cloud holds nothing this device
    // has not seen.
    bool cloudLoadMissed() const { return _cloudLoadMissed; }
    static constexpr double kCloudRetrySeconds = 30;

    int32_t dataVersion() const;
    void SetDataVersion(int32_t version);
    Engine::DateTime LastModifiedTime(Category category) const;

    // Throws std::invalid_argument for a type that is already registered.
    void AddInitializationCallback(const Core::Type& type, CreationFunction create);
    void RemoveInitializationCallback(const Core::Type& type);
    GSObjectPtr InstantiateType(const Core::Type& type) override;
    template <class T>
    GSObjectPtr InstantiateType() {
        return InstantiateType(T::StaticType());
    }
    bool TransformData();

    // How the load asks whether the game is online (tests set their own).
    void SetConnectivityCheck(ConnectivityCheck check) { _connectivityCheck = std::move(check); }

    // --- hooks (any thread; each is read when it is needed) --------------------------

    // How a load the backend left undecided asks the player. Without one, or
    // when it cannot ask, the device's copy is kept and the cloud copy stays as
    // it is.
    void SetSelectionPrompt(SelectionPrompt prompt);
    // While it answers true a save writes nothing; it reports success for the
    // device's files and a failure for the cloud (nothing was sent). Without one
    // saving is never blocked.
    void SetSavingBlocked(SavingBlockedCheck check);
    // Where a save reads the time it stamps; the device's UTC clock without one.
    void SetSaveClock(SaveClock clock);

    // --- load -----------------------------------------------------------------------

    void LoadAsync(LoadCompletion completion, StoreServiceType type = _defaultServiceType);
    // Must not run on the main thread while a service completes later on it.
    void LoadSync(LoadCompletion completion, StoreServiceType type = _defaultServiceType);
    void Load(LoadCompletion completion, StoreServiceType type);

    static void OnDataLoadedFromStorageHandler(const GSObjectPtr& newRoot, const GSObjectPtr& currentRoot);
    static GSObjectPtr CompareData(const GSObjectPtr& first, const GSObjectPtr& second);
    static bool DataContainsOverrideKey(const GSObjectPtr& record);
    static void RemoveBackendOverrideKeys(const GSObjectPtr& root);
    static int32_t GetSeason(const GSObjectPtr& root);
    static std::string GetSeasonLabel(const GSObjectPtr& root);
    static std::string GetLastSaveLabel(const GSObjectPtr& root);
    static std::string GetLastSaveLabel(Engine::DateTime time);
    static int32_t GetZoltCoins(const GSObjectPtr& root);
    static int32_t GetLiquor(const GSObjectPtr& root);
    // The permanent progress's cash earned over the whole game; -1 without one.
    static double GetCashEarned(const GSObjectPtr& root);
    // The time the copy was saved at (its user record's stamp), in ticks.
    static std::optional<int64_t> SavedTicks(const GSObjectPtr& root);
    // Which of two copies has come further: the later season, then more cash
    // earned, then the later save. Positive when `first` has, negative when
    // `second` has, 0 when nothing tells them apart.
    static int CompareProgress(const GSObjectPtr& first, const GSObjectPtr& second);
    static GSSelectionType SelectDataSourceBasedOnErrors(GSSelectionType selection,
                                                         const GSErrorOpt& localError,
                                                         const GSErrorOpt& remoteError);

    std::shared_ptr<User> GetLocalUserData();
    bool AreLocalFilesAvailable();
    // Deletes the local files (the account flows discard the device's data).
    void ClearLocalStoreFiles();
    // What a failed signature does instead: every local file is moved aside.
    void SetAsideTamperedLocalFiles();

    // --- save -----------------------------------------------------------------------

    void SaveAsync(SaveCompletion completion = nullptr, StoreServiceType type = _defaultServiceType);
    // The same save, its completion hearing the device's and the cloud's
    // outcomes apart (the quit tells the player what the cloud got).
    void SaveAsyncEach(EachCompletion completion, StoreServiceType type);
    // Returns once this save's writes are done (and those queued before it).
    // With the remote bit it must not run on the main thread while the remote
    // service completes on the main thread.
    void SaveSync(StoreServiceType type = _defaultServiceType);
    // Blocks until every save queued so far has been written or sent (the
    // program calls it before it exits, as the store itself lives on).
    void WaitForPendingSaves();
    // Blocks until the local writes queued so far are on disk. What a reset on
    // the main thread may wait for: a cloud send needs the main thread to end,
    // and the reset lets it go instead.
    void WaitForPendingLocalSaves();
    // What the local writes of this process gave so far (any thread).
    struct LocalSaveReport {
        int64_t written = 0;
        int64_t failed = 0;
        bool lastFailed = false;
        std::string lastError;  // of the last failed write
    };
    LocalSaveReport localSaveReport() const;
    // How many local writes have been reported so far: a cheap check, for a
    // caller that looks every frame, of whether the report changed.
    int64_t localSavesReported() const { return _localSavesReported.load(std::memory_order_acquire); }
    // The last call before the process ends: waits for every save queued so far
    // and every load thread (a load still waiting for a service is let go), so
    // no work of the store runs while the process exits.
    void FinishWork();
    void Save(SaveCompletion completion, StoreServiceType type, bool synchronous);
    void Save(EachCompletion completion, StoreServiceType type, bool synchronous);
    // The error a cloud save reports while cloud saving is held back.
    static constexpr const char* REMOTE_HELD_BACK_MESSAGE = "Cloud saving is held back: nothing was sent";
    // The error a cloud save reports while the game blocks saving.
    static constexpr const char* REMOTE_BLOCKED_MESSAGE = "Saving is blocked: nothing was sent to the cloud";
    void PrepareSave();

    // --- identity, device preferences and session file ----------------------------

    std::string uid();
    void SetUid(const std::string& value);
    std::string previousUID();
    void SetPreviousUID(const std::string& value);
    // An id that does not decrypt (stored under another pass phrase) is logged and reads as empty.
    std::string gameServicesID();
    // Keeps the first id: a write over a stored id changes nothing.
    void SetGameServicesID(const std::string& value);
    // Read directly: the caller must be on the main thread.
    bool loadDataUsingGameServiceID() const;
    void SetLoadDataUsingGameServiceID(bool value);
    std::string localDataLastSavedTime();
    void SetLocalDataLastSavedTime(const std::string& value);
    // The stamp of this device's last save that the cloud confirmed (decimal
    // ticks; empty when none): while the cloud still holds it, nothing but
    // this device has saved there since.
    std::string cloudSaveTime();
    void SetCloudSaveTime(const std::string& value);
    UserBanInfo userbanned();
    void SetUserbanned(UserBanInfo value);
    std::shared_ptr<SessionInfo> sessionInfo();
    std::string sessionKey();
    void SetSessionKey(const std::string& key);
    bool sessionKeyWasBlank() const { return _sessionKeyWasBlank; }

private:
    struct LoadState;
    struct SaveJob;
    void CompleteAfterQueuedWrites(EachCompletion completion, bool local, bool remote);
    static EachCompletion Combined(SaveCompletion completion);

    template <class A, class B>
    static bool SameValue(const A& a, const B& b) {
        if constexpr (requires { a.get() == b.get(); })
            return a.get() == b.get();
        else
            return a == b;
    }

    void MarkDirty() {
        _isLocalDirty = true;
        _isRemoteDirty = true;
    }
    GSObjectPtr root() const;
    std::shared_ptr<StoreGeneration> generation() const;
    // Sets the root unless the load's generation has ended; false then.
    bool SetRootIfCurrent(const StoreGeneration& generation, GSObjectPtr root);
    bool RunLoadPhase(LoadState& state, bool remote);
    bool SelectData(LoadState& state);
    bool ShowSelectionDialog(LoadState& state);
    // The copy the load takes without asking when the two are not different
    // saves; none when the player must choose.
    std::optional<GSSelectionType> SettledWithoutAsking(const LoadState& state);
    // Loads the cloud's copy again for a save held back since the load (on the
    // remote sender's thread): no error once cloud saving may start, the reason
    // when it stays held back, none in the outer optional when the store was
    // reset meanwhile.
    std::optional<GSErrorOpt> ReconnectCloud(const std::shared_ptr<StoreGeneration>& generation);
    // Whether a cloud save may try the load again now (and notes the try);
    // only while the device is online (main thread).
    bool CloudRetryDue();
    bool CloudReachable();
    void RunSaveJob(const std::shared_ptr<SaveJob>& job, bool remote);
    void FinishSaveJob(const std::shared_ptr<SaveJob>& job);
    GSErrorOpt SaveLocal(SaveJob& job);
    GSErrorOpt SaveRemote(SaveJob& job);
    std::vector<std::shared_ptr<IStoreService>> LocalServices() const;
    // The first local service when it is the signed files (given at set-up); null otherwise.
    std::shared_ptr<LocalStoreService> LocalFileService() const;
    std::vector<std::shared_ptr<IStoreService>> RemoteServices() const;
    std::string ReadPref(const char* key);
    void WritePref(const char* key, const std::string& value);
    // Changes the preference without writing the preferences' file.
    void NotePref(const char* key, const std::string& value);
    SelectionPrompt selectionPrompt() const;
    bool SavingBlocked() const;
    Engine::DateTime SaveTime() const;

    static GenericStore* _instance;

    mutable std::mutex _lock;  // the service lists, the root, the registry and the hooks
    std::vector<Action> _transformDataActions;
    std::vector<std::shared_ptr<IStoreService>> _remoteServices;
    std::vector<std::shared_ptr<IStoreService>> _localServices;
    std::shared_ptr<LocalStoreService> _localFiles;
    std::unique_ptr<Core::SerializedFile<SessionInfo>> _serializedSessionInfoFile;
    std::shared_ptr<SessionInfo> _sessionInfo;
    bool _sessionKeyWasBlank = false;
    std::atomic<bool> _isInitialized{false};
    std::atomic<bool> _isLocalDirty{false};
    std::atomic<bool> _isRemoteDirty{false};
    GSObjectPtr _data;
    std::unordered_map<const Core::Type*, CreationFunction> _initializationCallbacks;
    std::atomic<bool> _blockRemoteDataSave{false};
    std::atomic<bool> _cloudLoadMissed{false};
    std::atomic<bool> _cloudReconnecting{false};      // a load of the cloud's copy is queued or running
    std::optional<Engine::DateTime> _lastCloudRetry;  // under _lock
    std::atomic<int32_t> _currentSeasonLocalData{-1};

    ConnectivityCheck _connectivityCheck;
    SelectionPrompt _selectionPrompt;   // under _lock
    SavingBlockedCheck _savingBlocked;  // under _lock
    SaveClock _saveClock;               // under _lock
    IGSObjectStore* _previousStore = nullptr;

    std::shared_ptr<StoreGeneration> _generation = std::make_shared<StoreGeneration>();  // under _lock

    mutable std::mutex _reportLock;
    LocalSaveReport _localSaveReport;             // under _reportLock
    std::atomic<int64_t> _localSavesReported{0};  // written + failed, raised after the report
    std::optional<std::string> _lastRemoteError;  // of the last cloud send, under _reportLock

    std::mutex _loadThreadsLock;
    std::condition_variable _loadThreadsEnded;
    int _loadThreads = 0;  // under _loadThreadsLock

    // Declared last: destroyed first, so their threads end while the store stands.
    SerialWorker _localWriter;
    SerialWorker _remoteSender;
};

}  // namespace Moorfield::GenericStore
