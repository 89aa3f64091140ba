/*
 * Keeps the store's shared state (root record, services, hooks, creation callbacks, current
 * generation) behind one mutex that is not recursive. Hooks, creation callbacks and transform
 * steps are copied under the lock and run after it is released, so they can call back into the
 * store without a deadlock. A load places its root through SetRootIfCurrent; until then data()
 * gives null and root() throws. Reset cancels the generation under that same lock, which is what
 * keeps a late load from putting its root into the store after a reset.
 */
#include "save/GenericStore.h"

#include <stdexcept>

#include "core/Debug.h"
#include "core/tasks/ThreadUtility.h"
#include "engine/Prefs.h"
#include "save/LocalStoreService.h"
#include "save/records/CategoryRecords.h"

namespace Moorfield::GenericStore {

// The object is never deleted, so its destructor does not run at process exit.
GenericStore& GenericStore::instance() {
    static GenericStore* store = new GenericStore();  // lives for the process
    return *store;
}

GenericStore::GenericStore() {
    // The store that was installed before is remembered so that the destructor can put it back.
    _previousStore = IGSObjectStore::Install(this);
}

GenericStore::~GenericStore() {
    // Releases the writers that wait on a service, so they can be joined.
    generation()->Cancel();
    {
        // A load thread still running reads this store until it ends.
        std::unique_lock lock(_loadThreadsLock);
        _loadThreadsEnded.wait(lock, [this] { return _loadThreads == 0; });
    }
    // Only a store that is still the installed one restores its predecessor; otherwise it would
    // push out a store installed after it.
    if (&IGSObjectStore::Current() == this)
        IGSObjectStore::Install(_previousStore);
}

// Replaces the whole list of steps; a null pointer means no steps. The steps do not run here but
// in TransformData.
void GenericStore::Initialize(const std::vector<Action>* transformDataActions) {
    {
        std::lock_guard lock(_lock);
        _transformDataActions = transformDataActions ? *transformDataActions : std::vector<Action>();
    }
    _isInitialized = true;
}

// Drops the root, the services and the transform steps and starts a new generation. Creation
// callbacks and hooks stay, so registering the same type again after a reset still throws unless
// it was removed first.
void GenericStore::Reset() {
    GSObjectPtr dropped;
    {
        std::lock_guard lock(_lock);
        // Every load and save thread of the ending generation is released and
        // ends without touching the store.
        _generation->Cancel();
        _generation = std::make_shared<StoreGeneration>();
        _transformDataActions.clear();
        _remoteServices.clear();
        _localServices.clear();
        _localFiles.reset();
        // Only moved out here and released after the lock is gone, so that code run by the
        // teardown can take the lock itself.
        dropped = std::move(_data);
    }
    _currentSeasonLocalData = -1;
    _cloudLoadMissed = false;
    _cloudReconnecting = false;
    {
        std::lock_guard lock(_lock);
        _lastCloudRetry.reset();
    }
    _isInitialized = false;
    _isLocalDirty = false;
    _isRemoteDirty = false;
    // Records that came to hold each other are freed with the root; what game
    // code still holds stays.
    GSObject::BreakCycles(dropped.get(), 1);
    dropped.reset();
    GSObject::CollectHeldBack();
}

void GenericStore::SetSelectionPrompt(SelectionPrompt prompt) {
    std::lock_guard lock(_lock);
    _selectionPrompt = std::move(prompt);
}

void GenericStore::SetSavingBlocked(SavingBlockedCheck check) {
    std::lock_guard lock(_lock);
    _savingBlocked = std::move(check);
}

void GenericStore::SetSaveClock(SaveClock clock) {
    std::lock_guard lock(_lock);
    _saveClock = std::move(clock);
}

// Each hook is copied out of the lock before it runs: it may call back into the store.
GenericStore::SelectionPrompt GenericStore::selectionPrompt() const {
    std::lock_guard lock(_lock);
    return _selectionPrompt;
}

// Without a check installed the answer is false.
bool GenericStore::SavingBlocked() const {
    SavingBlockedCheck check;
    {
        std::lock_guard lock(_lock);
        check = _savingBlocked;
    }
    return check && check();
}

Engine::DateTime GenericStore::SaveTime() const {
    SaveClock clock;
    {
        std::lock_guard lock(_lock);
        clock = _saveClock;
    }
    return clock ? clock() : Engine::DateTime::UtcNow();
}

std::shared_ptr<StoreGeneration> GenericStore::generation() const {
    std::lock_guard lock(_lock);
    return _generation;
}

// The test and the assignment share one lock with the cancel in Reset: a load either stores its
// root before the reset, which then drops it, or finds its generation cancelled and gets false.
bool GenericStore::SetRootIfCurrent(const StoreGeneration& generation, GSObjectPtr root) {
    std::lock_guard lock(_lock);
    if (generation.cancelled())
        return false;
    _data = std::move(root);
    return true;
}

void GenericStore::AddStoreService(std::shared_ptr<IStoreService> service) {
    if (!service)
        throw std::invalid_argument("AddStoreService: the service is null.");
    std::lock_guard lock(_lock);
    (service->isRemote() ? _remoteServices : _localServices).push_back(std::move(service));
}

// Files the service as local without asking isRemote.
void GenericStore::AddStoreService(std::shared_ptr<LocalStoreService> files) {
    if (!files)
        throw std::invalid_argument("AddStoreService: the service is null.");
    std::lock_guard lock(_lock);
    // Tested before the push, after which the list is never empty. If another local service came
    // first, this one still joins the list but _localFiles stays unset.
    if (_localServices.empty())
        _localFiles = files;
    _localServices.push_back(std::move(files));
}

// Returns a copy of the list, so the caller can go through it without the lock, and its shared
// pointers keep the services alive even if a reset clears the store's own list.
std::vector<std::shared_ptr<IStoreService>> GenericStore::LocalServices() const {
    std::lock_guard lock(_lock);
    return _localServices;
}

std::vector<std::shared_ptr<IStoreService>> GenericStore::RemoteServices() const {
    std::lock_guard lock(_lock);
    return _remoteServices;
}

GSObjectPtr GenericStore::data() const {
    std::lock_guard lock(_lock);
    return _data;
}

// For callers that cannot go on without data. The returned pointer keeps this root alive even if a
// reset drops it meanwhile.
GSObjectPtr GenericStore::root() const {
    GSObjectPtr current = data();
    if (!current)
        throw Core::InvalidOperationException("The save store holds no data: no load has completed.");
    return current;
}

// Gives null for a null source, for a category without a root node name and while no category
// reader is installed.
GSObjectPtr GenericStore::Get(const GSObjectPtr& dataSource, Category category) {
    if (!dataSource)
        return nullptr;
    const auto node = RootNodeName(category);
    if (!node)
        return nullptr;
    const auto& read = CategoryRecordReaders::Get().categoryRecord;
    return read ? read(dataSource, *node, category == Category::User) : nullptr;
}

// A device that has never stored a version reads as 0, which makes TransformData run its steps
// from the first one.
int32_t GenericStore::dataVersion() const {
    return ThreadUtility::RunOnMainThread([] { return Engine::Prefs::GetInt(KEY_DATA_VERSION, 0); });
}

void GenericStore::SetDataVersion(int32_t version) {
    ThreadUtility::RunOnMainThread([version] {
        Engine::Prefs::SetInt(KEY_DATA_VERSION, version);
        Engine::Prefs::Save();
    });
}

// Reads through data(), so it does not throw before a load. A missing record, a missing stamp and
// a stamp that cannot be parsed all give MinValue, which sorts before any real save time.
Engine::DateTime GenericStore::LastModifiedTime(Category category) const {
    const GSObjectPtr record = Get(data(), category);
    if (!record)
        return Engine::DateTime::MinValue();
    const PropertyValue* stored = record->data().TryGetValue(LAST_MODIFIED_KEY);
    if (stored == nullptr)
        return Engine::DateTime::MinValue();
    try {
        // Through the text, as the stored time has always come back: whole seconds.
        return Engine::DateTime::Parse(ConvertProperty<std::string>(*stored));
    } catch (const std::exception& e) {
        Core::Debug::LogErrorFormat("[GenericStore] LastModifiedTime of {0}: {1}", CategoryName(category),
                                    e.what());
        return Engine::DateTime::MinValue();
    }
}

// Types are told apart by the address of their Type object, which must outlive the entry. A second
// registration throws and leaves the first callback in place.
void GenericStore::AddInitializationCallback(const Core::Type& type, CreationFunction create) {
    std::lock_guard lock(_lock);
    if (!_initializationCallbacks.emplace(&type, std::move(create)).second)
        throw std::invalid_argument("An initialization callback is already registered for " +
                                    type.FullName() + ".");
}

void GenericStore::RemoveInitializationCallback(const Core::Type& type) {
    std::lock_guard lock(_lock);
    _initializationCallbacks.erase(&type);
}

// A registered callback takes precedence over the type's default creation.
GSObjectPtr GenericStore::InstantiateType(const Core::Type& type) {
    CreationFunction create;
    {
        std::lock_guard lock(_lock);
        if (const auto found = _initializationCallbacks.find(&type); found != _initializationCallbacks.end())
            create = found->second;
    }
    if (create)
        return create();
    return GSObjectTypes::Create(type);
}

// Runs the steps this device has not had yet and answers whether there were any to run. The stored
// version is the number of steps already done: with version 1 and three steps, steps 1 and 2 run
// (counting from 0) and 3 is stored. Since a step is known by its position alone, new steps belong
// at the end; inserting or removing one shifts those after it.
bool GenericStore::TransformData() {
    const int32_t version = dataVersion();
    std::vector<Action> steps;
    {
        std::lock_guard lock(_lock);
        steps = _transformDataActions;
    }
    const auto count = int32_t(steps.size());
    if (version >= count)
        return false;
    // A negative stored version starts at the first step. An empty step is skipped but still
    // counts, so the positions hold.
    for (int32_t i = std::max(version, 0); i < count; ++i)
        if (steps[size_t(i)])
            steps[size_t(i)]();
    // Stored only after the last step. If a step throws, the version stays as it was and the next
    // call repeats the steps that had already finished, so each must bear running twice.
    SetDataVersion(count);
    return true;
}

}  // namespace Moorfield::GenericStore
