/*
 * Finds which source lists a bundle, downloads and loads bundles through that source, and serves
 * assets out of the table of loaded bundles. Initialisation comes first: it fills the list of
 * sources and fetches their manifests, and without a manifest a source is passed over when a
 * bundle name is looked up. Long work runs as routines started as tasks, grouped by pool key so
 * that a whole kind of work can be stopped. A routine that starts another waits on its handle and
 * then reads a shared Outcome to learn whether to go on. An optional A/B service can replace or
 * patch assets on the way out. AssetManagerDownloads runs a fixed set of downloads as one batch
 * with byte totals.
 */
#include "assets/AssetManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "assets/AssetFetch.h"
#include "core/tasks/TaskManager.h"
#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/RichText.h"

namespace Moorfield::Services::AssetManagement {

using Core::TaskManager;

// Must be set before Initialize runs: an empty provider, or one that returns null, ends
// initialisation with a NullReference report.
std::function<std::shared_ptr<AssetManagerData>()> AssetManager::dataProvider;

namespace {

// The cast to unsigned char is needed because tolower is undefined for negative values, which a
// plain char can hold for bytes above 127.
std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A registered type's name without its namespaces ("Features::Shop" gives "Shop").
std::string ShortTypeName(const std::string& typeName) {
    // Either separator counts, whichever comes last. A name with neither is returned whole.
    const size_t cut = typeName.find_last_of(":.");
    return cut == std::string::npos ? typeName : typeName.substr(cut + 1);
}

// The group key is what the Kill methods later use to stop the task. A routine started without a
// key is not in any of the three groups named in this class, so it ends early only when something
// it waits on was stopped.
Engine::RoutineHandle Start(Engine::Routine routine, const char* group = nullptr) {
    auto task = group ? TaskManager::CreateTask(std::move(routine), group)
                      : TaskManager::CreateTask(std::move(routine));
    return task->Start();
}

// What one awaited operation reported. Shared with its callbacks, which may
// run after the routine that waits is gone. Neither set once the operation
// ended means it was stopped (its task group was killed): the waiting routine
// then ends too, without calling its own callbacks.
struct Outcome {
    // The waiting routines test finished alone, so a failure and a stop end them in the same way;
    // the difference is that a failure has already reached onError.
    bool finished = false;
    bool failed = false;
    bool stopped() const { return !finished && !failed; }
};

// Wraps a caller's error callback so that the waiting routine also learns of the failure. The
// outcome is held by shared pointer, so a late call still writes to live memory, and the flag is
// set before onError runs in case that callback looks at the state or throws.
ErrorCallback Failing(const std::shared_ptr<Outcome>& outcome, ErrorCallback onError) {
    return [outcome, onError = std::move(onError)](const AssetError& e) {
        outcome->failed = true;
        if (onError)
            onError(e);
    };
}

}  // namespace

// The lambda runs once, on the first call, so the loader is installed before anybody can use the
// returned manager. The object is made on the heap and not deleted here, so its destructor does
// not run at exit.
AssetManager& AssetManager::Instance() {
    static AssetManager* instance = [] {
        auto* made = new AssetManager();
        AssetReferenceLoader::Install(made);
        return made;
    }();
    return *instance;
}

// _initialized is set before the manifests arrive, which is why the sources are asked as well.
// With an empty source list all_of gives true, so an initialised manager without sources counts as
// ready.
bool AssetManager::isReady() const {
    if (!_initialized)
        return false;
    return std::all_of(_assetSources.begin(), _assetSources.end(),
                       [](const auto& s) { return s->isReady(); });
}

// The pointer is stored as it is and not owned, so the service has to live as long as the manager
// uses it. A second call throws once a non-null service is in place.
void AssetManager::SetABTestService(IABTestService* service) {
    if (_ABTestService != nullptr)
        throw std::logic_error("[AssetManager] Cannot set ABTestService Twice.");
    _ABTestService = service;
}

// Bundles are unloaded while the table still names them, since the assignment below drops it. The
// assignment replaces the contents and not the object, so pointers got from Instance() stay valid.
void AssetManager::ResetForTests() {
    for (auto& [name, bundle] : _loadedBundles)
        bundle->Unload(true);
    *this = AssetManager();
    // A test may have put a loader of its own in the references' slot.
    AssetReferenceLoader::Install(this);
}

// Compares names exactly, with no lower-casing, so callers pass the name as the table holds it.
// The shared pointer returned keeps the bundle alive even if the table drops it while a routine is
// waiting.
std::shared_ptr<Engine::AssetBundle> AssetManager::FindLoaded(const std::string& name) const {
    for (const auto& [n, b] : _loadedBundles)
        if (n == name)
            return b;
    return nullptr;
}

// Sources are asked in list order, so the first one to list a name wins when several do. A source
// whose manifest has not arrived is skipped. The raw pointer belongs to _assetSources, which
// InitializeRoutine clears; expects a name already in lower case.
AssetSourceBase* AssetManager::SourceFor(const std::string& lowerName) const {
    for (const auto& s : _assetSources)
        if (s->manifest() && s->manifest()->Lists(lowerName))
            return s.get();
    return nullptr;
}

// The set answers look-ups and the vector keeps the order of first arrival. Adding to the vector
// only when the insert was new keeps the two in step: marking a, b, a leaves the order a, b.
void AssetManager::MarkDownloaded(const std::string& name) {
    if (_downloadedBundles.insert(name).second)
        _downloadedOrder.push_back(name);
}

// The cast is unchecked and rests on isOnline() being true for OnlineAssetSource objects alone; a
// new kind of online source would have to derive from that class. An unknown or offline name gives
// an empty string.
std::string AssetManager::GetOnlineAssetVersion(const std::string& sourceName) const {
    for (const auto& s : _assetSources)
        if (s->isOnline() && s->name == sourceName)
            return static_cast<OnlineAssetSource*>(s.get())->version;
    return "";
}

std::string AssetManager::GetOnlineAssetVersion() const {
    for (const auto& s : _assetSources)
        if (s->isOnline())
            return static_cast<OnlineAssetSource*>(s.get())->version;
    return "0.0.0.0";
}

// Only the first source of that name is cleared, and an unknown name does nothing. The manifest
// file goes first, from a path built out of the source's name, then the source clears what it
// keeps itself.
void AssetManager::ClearCache(const std::string& sourceName) {
    for (const auto& s : _assetSources)
        if (s->name == sourceName) {
            Engine::Files::Remove(Engine::Application::persistentDataPath() + "/" + s->name + "Manifest.dat");
            s->ClearCache();
            return;
        }
}

// --- initialisation ----------------------------------------------------------------

Engine::RoutineHandle AssetManager::Initialize(Done onComplete, ErrorCallback onError,
                                               std::string versionOverride, bool remoteLoading) {
    return Start(InitializeRoutine(std::move(onComplete), std::move(onError), std::move(versionOverride),
                                   remoteLoading),
                 INIT_POOL_KEY);
}

// Runs in two stages: the sources are set up here in one go, then LoadManifests is started as a
// task in the same group and waited on. Any failure in the first stage is reported and ends the
// routine without onComplete.
Engine::Routine AssetManager::InitializeRoutine(Done onComplete, ErrorCallback onError,
                                                std::string versionOverride, bool remoteLoading) {
    allowRemoteLoading = remoteLoading;
    auto data = dataProvider ? dataProvider() : nullptr;
    // Tested before anything is cleared, so missing data leaves the bundles and sources of an
    // earlier run in place.
    if (data == nullptr) {
        Report(onError, AssetError::Kind::NullReference,
               "[AssetManager] AssetManagerData file could not be found");
        co_return;
    }
    _data = data;
    // Bundles of an earlier run are unloaded (objects taken from them kept), so
    // a retry after a partial load can load them again.
    for (auto& [name, bundle] : _loadedBundles)
        bundle->Unload(false);
    _loadedBundles.clear();
    _downloadedBundles.clear();
    _downloadedOrder.clear();
    _assetSources.clear();
    // Several checklist entries may point to the same source. Comparing pointers keeps one of
    // each, in checklist order, so a source is not initialised twice in a run; null entries are
    // dropped.
    for (const auto& [generator, source] : data->checklist)
        if (source && std::find(_assetSources.begin(), _assetSources.end(), source) == _assetSources.end())
            _assetSources.push_back(source);
    // From here the look-ups no longer refuse with the not-initialised error, though isReady()
    // still waits for the sources.
    _initialized = true;
    for (const auto& source : _assetSources) {
        // The first source to throw ends the loop, so later ones are left uninitialised. Ending
        // the routine inside a handler is allowed, whereas a co_yield there would not compile.
        try {
            source->Initialize(versionOverride);
        } catch (const AssetSourceException& e) {
            Report(onError, AssetError::Kind::AssetSource, e.what());
            co_return;
        } catch (const std::exception& e) {
            Report(onError, AssetError::Kind::Plain, e.what());
            co_return;
        }
    }
    // Started before the yield: GCC 12 mishandles temporaries inside a co_yield.
    Engine::RoutineHandle handle =
        Start(LoadManifests(std::move(onComplete), std::move(onError)), INIT_POOL_KEY);
    co_yield handle;
}

// Fetches manifests one after another. The first that fails or is stopped ends the routine, so
// onComplete means that the loop got past the last source.
Engine::Routine AssetManager::LoadManifests(Done onComplete, ErrorCallback onError) {
    // A copy that shares ownership: another Initialize may clear _assetSources while this routine
    // waits, which would break the loop and could free the source being loaded.
    const auto sources = _assetSources;
    for (const auto& source : sources) {
        // A source that needs no loading is passed over, so its local bundles are not marked by
        // the callback below.
        if (source->isReady())
            continue;
        auto outcome = std::make_shared<Outcome>();
        AssetSourceBase* s = source.get();
        // Started before the yield: GCC 12 mishandles temporaries inside a co_yield.
        Engine::RoutineHandle handle = Start(s->LoadManifest(
                                                 [this, s, outcome] {
                                                     outcome->finished = true;
                                                     // Bundles already on disk are marked as soon as
                                                     // their manifest is known, so later download
                                                     // requests for them finish at once.
                                                     for (const auto& name : s->GetLocallyAvailableBundles())
                                                         MarkDownloaded(name);
                                                 },
                                                 Failing(outcome, onError)),
                                             INIT_POOL_KEY);
        co_yield handle;
        // Neither a failed nor a stopped manifest sets finished. A failure was already reported
        // through Failing, so nothing is reported here.
        if (!outcome->finished)
            co_return;
    }
    if (onComplete)
        onComplete();
}

// --- downloads ----------------------------------------------------------------------

std::vector<std::string> AssetManager::GetBundlesRequiringDownload(const Filter& filter) const {
    // A source without a manifest adds nothing, so the answer is complete only after
    // initialisation. An empty filter accepts every name. A name listed by two online sources
    // appears twice here; the batch constructor and DownloadAllRoutine each cope with repeats.
    std::vector<std::string> names;
    for (const auto& s : _assetSources)
        if (s->isOnline() && s->manifest())
            for (const auto& n : s->manifest()->GetAllAssetBundles())
                if (!IsBundleDownloaded(n) && (!filter || filter(n)))
                    names.push_back(n);
    return names;
}

// The callback keeps a pointer to this manager, which therefore has to outlive the batch.
std::unique_ptr<AssetManagerDownloads> AssetManager::CreateDownloadHandler(std::vector<std::string> names) {
    return std::make_unique<AssetManagerDownloads>(std::move(names),
                                                   [this](const std::string& n) { MarkDownloaded(n); });
}

Engine::RoutineHandle AssetManager::DownloadBundle(std::string name, Done onFinished, ErrorCallback onError,
                                                   ProgressCallback onProgress) {
    return Start(DownloadBundleRoutine(std::move(name), std::move(onFinished), std::move(onError),
                                       std::move(onProgress)),
                 DOWNLOAD_POOL_KEY);
}

// Lower-cases the name, then has one of three endings: already downloaded, no source, or a wait on
// the source's own download. In the first case onFinished runs without any progress call.
Engine::Routine AssetManager::DownloadBundleRoutine(std::string name, Done onFinished, ErrorCallback onError,
                                                    ProgressCallback onProgress) {
    name = Lower(name);
    if (IsBundleDownloaded(name)) {
        if (onFinished)
            onFinished();
        co_return;
    }
    // Reported as an error and not passed over in silence, because routines that wait on this one
    // stop on anything but onFinished.
    AssetSourceBase* source = SourceFor(name);
    if (source == nullptr) {
        Report(onError, AssetError::Kind::AssetSource,
               "No asset source found that contains bundle " + name + ", so cannot download bundle!");
        co_return;
    }
    // Started before the yield: GCC 12 mishandles temporaries inside a co_yield.
    Engine::RoutineHandle handle = Start(source->DownloadBundle(
                                             name,
                                             [this, onFinished](const std::string& downloaded) {
                                                 // Marked before onFinished runs, so a callback that
                                                 // asks IsBundleDownloaded, or starts a load, sees
                                                 // the new state.
                                                 MarkDownloaded(downloaded);
                                                 if (onFinished)
                                                     onFinished();
                                             },
                                             onError, onProgress),
                                         DOWNLOAD_POOL_KEY);
    co_yield handle;
}

Engine::RoutineHandle AssetManager::DownloadAllAssets(Done onComplete, ErrorCallback onError,
                                                      ProgressCallback onProgress, Filter filter) {
    return Start(DownloadAllRoutine(std::move(onComplete), std::move(onError), std::move(onProgress),
                                    std::move(filter)),
                 DOWNLOAD_POOL_KEY);
}

// Downloads one bundle at a time and adds the progress of the current one to the share already
// done. An empty list goes straight to onComplete.
Engine::Routine AssetManager::DownloadAllRoutine(Done onComplete, ErrorCallback onError,
                                                 ProgressCallback onProgress, Filter filter) {
    const auto names = GetBundlesRequiringDownload(filter);
    // Zero when nothing is needed, but then the loop body, which holds the only divisions by it,
    // does not run.
    const float total = static_cast<float>(names.size());
    int completed = 0;
    for (const auto& name : names) {
        // Looked at again because another caller may have fetched the bundle during an earlier
        // wait. A name skipped here does not raise completed.
        if (IsBundleDownloaded(name))
            continue;
        auto outcome = std::make_shared<Outcome>();
        // Copied for the progress callback, which must keep the value of its own turn. With 4
        // bundles, 1 done and the next at 0.5, it reports 0.25 + 0.125 = 0.375.
        const float done = static_cast<float>(completed);
        // Started before the yield: GCC 12 mishandles temporaries inside a co_yield.
        Engine::RoutineHandle handle = DownloadBundle(
            name, [outcome] { outcome->finished = true; }, Failing(outcome, onError),
            [done, total, onProgress](float f) {
                if (onProgress)
                    onProgress(done / total + f / total);
            });
        co_yield handle;
        // One failure ends the whole run: the remaining names are not tried and onComplete is not
        // called.
        if (!outcome->finished)
            co_return;
        ++completed;
    }
    if (onComplete)
        onComplete();
}

// A plain function, not a routine: the name is looked up during the call, so an unknown bundle is
// reported before the handle is returned.
Engine::RoutineHandle AssetManager::GetBundleDownloadSize(std::string name,
                                                          std::function<void(int64_t)> onComplete,
                                                          ErrorCallback onError) {
    name = Lower(name);
    AssetSourceBase* source = SourceFor(name);
    if (source == nullptr) {
        Report(onError, AssetError::Kind::KeyNotFound,
               "[AssetManager] Bundle name: " + name + " not found in any sources");
        // An empty routine gives the caller a real handle to wait on, so it need not treat the
        // error case apart.
        return Start([]() -> Engine::Routine { co_return; }());
    }
    return Start(source->GetDownloadSize(name, std::move(onComplete), std::move(onError)));
}

Engine::RoutineHandle AssetManager::DownloadBundleFromURL(
    std::string url, std::function<void(std::shared_ptr<Engine::AssetBundle>)> onFinished,
    ErrorCallback onError, ProgressCallback onProgress) {
    // The lambda captures nothing on purpose: the closure is gone once this function returns,
    // while the routine lives on, so captures would dangle. Parameters are copied into the
    // routine's own frame. The other lambda routines below follow the same rule.
    auto routine = [](std::string url, std::function<void(std::shared_ptr<Engine::AssetBundle>)> onFinished,
                      ErrorCallback onError, ProgressCallback onProgress) -> Engine::Routine {
        auto result = std::make_shared<FetchResult>();
        // Default options mean a single GET with a 30 second deadline and the general bundle cap
        // of 256 MiB.
        Engine::Routine fetch = Fetch(url, result, onProgress, FetchOptions());
        co_yield std::move(fetch);
        // Holds the fetch error if there was one; otherwise LoadFromMemory can fill it. One null
        // test below then covers a failed transfer and bytes that are no bundle.
        std::string error = result->error;
        std::shared_ptr<Engine::AssetBundle> bundle;
        if (result->ok)
            bundle = Engine::AssetBundle::LoadFromMemory(result->body, &error);
        if (bundle == nullptr) {
            Report(onError, AssetError::Kind::Web, "OnlineAssetSource] Error: " + error + " at URL: " + url);
            co_return;
        }
        // The bundle is handed to the caller and not put in _loadedBundles, so the look-ups of
        // this class do not find it and UnloadAllBundles does not reach it.
        if (onFinished)
            onFinished(bundle);
    };
    return Start(routine(std::move(url), std::move(onFinished), std::move(onError), std::move(onProgress)));
}

// --- loading ------------------------------------------------------------------------

Engine::RoutineHandle AssetManager::LoadBundle(std::string name, Done onLoadFinished, ErrorCallback onError,
                                               ProgressCallback onProgress) {
    return Start(LoadBundleRoutine(std::move(name), std::move(onLoadFinished), std::move(onError),
                                   std::move(onProgress)),
                 LOAD_POOL_KEY);
}

Engine::Routine AssetManager::LoadBundleRoutine(std::string name, Done onLoadFinished, ErrorCallback onError,
                                                ProgressCallback onProgress) {
    name = Lower(name);
    // Loading twice is harmless: the second request finishes at once without touching the source.
    if (IsBundleLoaded(name)) {
        if (onLoadFinished)
            onLoadFinished();
        co_return;
    }
    AssetSourceBase* source = SourceFor(name);
    if (source == nullptr) {
        // Reported, so a caller waiting on its callbacks never waits for ever.
        Report(onError, AssetError::Kind::AssetSource,
               "No asset source found that contains bundle " + name + ", so cannot load bundle!");
        co_return;
    }
    // Started before the yield: GCC 12 mishandles temporaries inside a co_yield.
    Engine::RoutineHandle handle =
        Start(source->LoadBundle(
                  name,
                  [this, onLoadFinished](std::shared_ptr<Engine::AssetBundle> bundle) {
                      // Two loads of one bundle can be under way together, as the test above
                      // passes until the first ends. The second result is then not added, and its
                      // caller is still told that loading finished. The key is the name the bundle
                      // gives itself.
                      if (!FindLoaded(bundle->name()))
                          _loadedBundles.emplace_back(bundle->name(), bundle);
                      if (onLoadFinished)
                          onLoadFinished();
                  },
                  onError, onProgress),
              LOAD_POOL_KEY);
    co_yield handle;
}

// Shared by the two load-all methods, which differ in the candidates they pass. Bundles load one
// at a time in candidate order, and the first that fails or is stopped ends the run without
// onComplete.
Engine::Routine AssetManager::LoadManyRoutine(std::vector<std::string> candidates, Done onComplete,
                                              ErrorCallback onError, ProgressCallback onProgress,
                                              Filter filter) {
    // Counted in a pass of its own because progress needs the total before the first load. The
    // filter is asked once here and again in the loop, so it should give the same answer both
    // times.
    int totalCount = 0;
    for (const auto& c : candidates)
        if (!IsBundleLoaded(c) && (!filter || filter(c)))
            ++totalCount;
    const float total = static_cast<float>(totalCount);
    int loaded = 0;
    for (const auto& c : candidates) {
        // Tested afresh on each turn, since a bundle may have been loaded during a wait, or
        // earlier in the list under the same name.
        if (IsBundleLoaded(c) || (filter && !filter(c)))
            continue;
        auto outcome = std::make_shared<Outcome>();
        // The share finished before this bundle: with 5 to load and 2 done, a bundle at 0.5
        // reports 0.4 + 0.1 = 0.5.
        const float done = static_cast<float>(loaded);
        // Started before the yield: GCC 12 mishandles temporaries inside a co_yield.
        Engine::RoutineHandle handle = LoadBundle(
            c, [outcome] { outcome->finished = true; }, Failing(outcome, onError),
            [done, total, onProgress](float f) {
                if (onProgress)
                    onProgress(done / total + f / total);
            });
        co_yield handle;
        if (!outcome->finished)
            co_return;
        ++loaded;
    }
    if (onComplete)
        onComplete();
}

Engine::RoutineHandle AssetManager::LoadAllAssetBundles(Done onComplete, ErrorCallback onError,
                                                        ProgressCallback onProgress, Filter filter) {
    // Takes names from every source that has a manifest, online or not. They are gathered before
    // the task starts, so a manifest that arrives later does not add to this run.
    std::vector<std::string> candidates;
    for (const auto& s : _assetSources)
        if (s->manifest())
            for (const auto& n : s->manifest()->GetAllAssetBundles())
                candidates.push_back(n);
    // This outer task has no group, but each LoadBundle it waits on is in the load group; stopping
    // that group leaves the outcome unfinished, and the outer routine ends too.
    return Start(LoadManyRoutine(std::move(candidates), std::move(onComplete), std::move(onError),
                                 std::move(onProgress), std::move(filter)));
}

Engine::RoutineHandle AssetManager::LoadAllDownloadedBundles(Done onComplete, ErrorCallback onError,
                                                             ProgressCallback onProgress, Filter filter) {
    // The order is copied into the routine, so downloads that finish while it runs are not picked
    // up.
    return Start(LoadManyRoutine(_downloadedOrder, std::move(onComplete), std::move(onError),
                                 std::move(onProgress), std::move(filter)),
                 LOAD_POOL_KEY);
}

// A name that is not loaded is ignored. Passing false keeps the objects already taken from the
// bundle, as InitializeRoutine does before a reload.
void AssetManager::UnloadBundleAssets(std::string name, bool removeReferences) {
    name = Lower(name);
    for (auto it = _loadedBundles.begin(); it != _loadedBundles.end(); ++it)
        if (it->first == name) {
            it->second->Unload(removeReferences);
            // Erasing invalidates the iterator, so the method must return here and not go round
            // the loop again.
            _loadedBundles.erase(it);
            return;
        }
}

void AssetManager::UnloadAllBundles() {
    // Walks a copy of the downloaded names, whether loaded or not; UnloadBundleAssets ignores
    // those that are not in the table.
    for (const auto& n : std::vector<std::string>(_downloadedOrder))
        UnloadBundleAssets(n, true);
}

// --- look-ups -----------------------------------------------------------------------

bool AssetManager::HasAsset(const std::string& assetName) const {
    if (assetName.empty() || !_initialized)
        return false;
    for (const auto& [n, b] : _loadedBundles)
        if (b->Contains(assetName))
            return true;
    return false;
}

bool AssetManager::HasAsset(const std::string& bundleName, const std::string& assetName) const {
    if (assetName.empty())
        return false;
    // The bundle name must match the table's spelling exactly; a bundle that is not loaded counts
    // as not having the asset.
    auto b = FindLoaded(bundleName);
    return b != nullptr && b->Contains(assetName);
}

std::vector<std::string> AssetManager::GetAllAssetNames(const std::string& bundleName,
                                                        const ErrorCallback& onError) const {
    auto b = FindLoaded(bundleName);
    if (b == nullptr) {
        Report(
            onError, AssetError::Kind::NullReference,
            "[AssetManager] Attempted to get asset names of a bundle: " + bundleName + " that is not loaded");
        return {};
    }
    return b->GetAllAssetNames();
}

std::shared_ptr<Engine::Asset> AssetManager::Patched(std::shared_ptr<Engine::Asset> asset,
                                                     const std::string& name) {
    // Null passes straight through, so callers may hand over a load result untested. The service
    // gets the object itself and the same pointer is returned.
    if (asset && _ABTestService)
        _ABTestService->ApplyJSONDiff(*asset, name);
    return asset;
}

// Asks the A/B service first, then the loaded bundles in the order they were loaded. Each way of
// finding nothing is reported through onError and gives null.
std::shared_ptr<Engine::Asset> AssetManager::GetAsset(const std::string& assetName,
                                                      const std::string& typeName,
                                                      const ErrorCallback& onError) {
    if (assetName.empty()) {
        Report(onError, AssetError::Kind::KeyNotFound, "[AssetManager] assetName was blank");
        return nullptr;
    }
    const std::string type = typeName.empty() ? "Asset" : typeName;
    // Comes before the initialised test, so a replacement can be served with no bundle loaded. One
    // asked for without a type still goes through Patched; one asked for by type is returned as
    // the service gave it.
    if (_ABTestService)
        if (auto replacement = _ABTestService->LoadFromABTest(assetName, type))
            return typeName.empty() ? Patched(replacement, assetName) : replacement;
    if (!_initialized) {
        Report(onError, AssetError::Kind::Plain, "[AssetManager] Asset Manager Not Initialized");
        return nullptr;
    }
    // A null from LoadAsset moves the search on, so a bundle that cannot give the name as this
    // type does not hide a later one that can.
    for (const auto& [n, b] : _loadedBundles)
        if (auto asset = b->LoadAsset(assetName, type))
            return Patched(asset, assetName);
    Report(onError, AssetError::Kind::KeyNotFound,
           "[AssetManager]" + assetName + " could not be found in any loaded bundles");
    return nullptr;
}

// Like GetAsset but confined to one bundle, with separate messages for a bundle that is not loaded
// and for an asset it cannot give. A replacement from the A/B service wins even when the bundle is
// not loaded.
std::shared_ptr<Engine::Asset> AssetManager::GetAssetFromBundle(const std::string& bundleName,
                                                                const std::string& assetName,
                                                                const std::string& typeName,
                                                                const ErrorCallback& onError) {
    if (assetName.empty()) {
        Report(onError, AssetError::Kind::KeyNotFound, "[AssetManager] assetName was blank");
        return nullptr;
    }
    const std::string type = typeName.empty() ? "Asset" : typeName;
    if (_ABTestService)
        if (auto replacement = _ABTestService->LoadFromABTest(assetName, type))
            return replacement;
    auto bundle = FindLoaded(bundleName);
    if (bundle == nullptr) {
        Report(onError, AssetError::Kind::KeyNotFound,
               "[AssetManager] An attempt to get asset: " + assetName + " from a bundle " + bundleName +
                   " was made while the bundle was not loaded");
        return nullptr;
    }
    if (auto asset = bundle->LoadAsset(assetName, type))
        return Patched(asset, assetName);
    Report(onError, AssetError::Kind::KeyNotFound,
           "[AssetManager] Bundle " + bundleName + " could not find: " + assetName);
    return nullptr;
}

namespace {
// Waits for the A/B service's replacement of an asset; what it gives lands in `slot`.
Engine::RoutineHandle AskForReplacement(IABTestService& service, const std::string& assetName,
                                        const std::string& typeName,
                                        const std::shared_ptr<std::shared_ptr<Engine::Asset>>& slot) {
    // The slot is shared because the service may answer after the waiting routine has gone. It
    // stays null when no replacement is given, which callers read as a sign to turn to the
    // bundles.
    return service.LoadFromABTestAsync(
        assetName, typeName, [slot](std::shared_ptr<Engine::Asset> asset) { *slot = std::move(asset); });
}
}  // namespace

Engine::RoutineHandle AssetManager::GetAssetAsync(
    std::string assetName, std::string typeName,
    std::function<void(std::shared_ptr<Engine::Asset>)> onComplete, ErrorCallback onError) {
    auto routine = [](AssetManager* self, std::string assetName, std::string typeName,
                      std::function<void(std::shared_ptr<Engine::Asset>)> onComplete,
                      ErrorCallback onError) -> Engine::Routine {
        if (assetName.empty()) {
            Report(onError, AssetError::Kind::KeyNotFound, "[AssetManager] assetName was blank");
            co_return;
        }
        const std::string type = typeName.empty() ? "Asset" : typeName;
        // Starts out holding null, so without a service the routine goes directly to the bundle
        // search.
        auto replacement = std::make_shared<std::shared_ptr<Engine::Asset>>();
        if (self->_ABTestService) {
            Engine::RoutineHandle asked =
                AskForReplacement(*self->_ABTestService, assetName, type, replacement);
            co_yield asked;
        }
        // Read only after the wait above, as the service's callback fills the slot during it.
        std::shared_ptr<Engine::Asset> result = *replacement;
        if (result == nullptr) {
            // Held: the table may change while the load is waited on.
            std::shared_ptr<Engine::AssetBundle> holder;
            const Engine::BundleIndexEntry* entry = nullptr;
            // The assignment inside the test leaves entry at the match when the loop breaks. If no
            // bundle has the name, holder stays null, entry is not dereferenced, and the not-found
            // report below follows.
            for (const auto& [n, b] : self->_loadedBundles)
                if ((entry = b->Find(assetName)) != nullptr) {
                    holder = b;
                    break;
                }
            // The bundle's bytes are in memory: the asset is built now, with no
            // frame to wait for (waiting on the request cost a frame per asset).
            if (holder)
                result = holder->LoadAsset(*entry, type);
        }
        if (result == nullptr) {
            Report(onError, AssetError::Kind::KeyNotFound,
                   "[AssetManager]" + assetName + "could not be found in any loaded bundles");
            co_return;
        }
        // Reached by replacements and by bundle assets alike, so either kind is patched here.
        result = self->Patched(result, assetName);
        if (onComplete)
            onComplete(result);
    };
    return Start(
        routine(this, std::move(assetName), std::move(typeName), std::move(onComplete), std::move(onError)));
}

Engine::RoutineHandle AssetManager::GetAssetFromBundleAsync(
    std::string bundleName, std::string assetName, std::string typeName,
    std::function<void(std::shared_ptr<Engine::Asset>)> onComplete, ErrorCallback onError) {
    auto routine = [](AssetManager* self, std::string bundleName, std::string assetName, std::string typeName,
                      std::function<void(std::shared_ptr<Engine::Asset>)> onComplete,
                      ErrorCallback onError) -> Engine::Routine {
        if (assetName.empty()) {
            Report(onError, AssetError::Kind::KeyNotFound, "[AssetManager] assetName was blank");
            co_return;
        }
        const std::string type = typeName.empty() ? "Asset" : typeName;
        auto replacement = std::make_shared<std::shared_ptr<Engine::Asset>>();
        if (self->_ABTestService) {
            Engine::RoutineHandle asked =
                AskForReplacement(*self->_ABTestService, assetName, type, replacement);
            co_yield asked;
        }
        std::shared_ptr<Engine::Asset> result = *replacement;
        if (result == nullptr) {
            // Looked up after the wait on the service, so a bundle loaded or unloaded in the
            // meantime is seen as it is now. The local shared pointer also holds the bundle during
            // the load.
            auto bundle = self->FindLoaded(bundleName);
            if (bundle == nullptr) {
                Report(onError, AssetError::Kind::KeyNotFound,
                       "[AssetManager] An attempt to get asset: " + assetName + " from a bundle " +
                           bundleName + " was made while the bundle was not loaded");
                co_return;
            }
            // Splits two cases that the synchronous version reports alike: a name the bundle lacks
            // is a NullReference here, and a name it has but cannot give as the wanted type is a
            // TypeLoad after the request.
            const Engine::BundleIndexEntry* entry = bundle->Find(assetName);
            if (entry == nullptr) {
                // The bundle holds nothing of that name: no load to wait for.
                Report(onError, AssetError::Kind::NullReference,
                       "[AssetManager] Bundle " + bundleName + " could not find: " + assetName);
                co_return;
            }
            auto request = bundle->LoadAssetAsync(*entry, type);
            co_yield request;
            // The request's result is read only once the wait on it is over.
            result = request->asset;
            if (result == nullptr) {
                Report(onError, AssetError::Kind::TypeLoad,
                       "[AssetManager] An attempt to get asset: " + assetName + " from a bundle " +
                           bundleName + " was made but no asset of the same type " + ShortTypeName(type) +
                           " was found");
                co_return;
            }
        }
        result = self->Patched(result, assetName);
        if (onComplete)
            onComplete(result);
    };
    return Start(routine(this, std::move(bundleName), std::move(assetName), std::move(typeName),
                         std::move(onComplete), std::move(onError)));
}

std::vector<std::shared_ptr<Engine::Asset>> AssetManager::GetAssetWithSubAssetsFromBundle(
    const std::string& bundleName, const std::string& assetName, const std::string& typeName,
    const ErrorCallback& onError) {
    // As in GetAssets and GetAssetsAsync, the A/B service plays no part here: the assets come back
    // just as the bundle gives them.
    auto bundle = FindLoaded(bundleName);
    if (bundle == nullptr) {
        Report(onError, AssetError::Kind::KeyNotFound,
               "[AssetManager] An attempt to get asset: " + assetName + " from a bundle " + bundleName +
                   " was made while the bundle was not loaded");
        return {};
    }
    return bundle->LoadAssetWithSubAssets(assetName, typeName.empty() ? "Asset" : typeName);
}

Engine::RoutineHandle AssetManager::GetAssetsAsync(
    std::string typeName, std::function<void(std::vector<std::shared_ptr<Engine::Asset>>)> onComplete,
    ErrorCallback onError) {
    auto routine = [](AssetManager* self, std::string typeName,
                      std::function<void(std::vector<std::shared_ptr<Engine::Asset>>)> onComplete,
                      ErrorCallback onError) -> Engine::Routine {
        const std::string type = typeName.empty() ? "Asset" : typeName;
        // onError is called twice for this one request, first with the general cause and then with
        // the type asked for, so it must bear repeated calls.
        if (!self->_initialized) {
            Report(onError, AssetError::Kind::Plain, "[AssetManager] Asset Manager Not Initialized");
            Report(onError, AssetError::Kind::KeyNotFound,
                   "[AssetManager] assets of type " + type + " could not be found in any loaded bundles");
            co_return;
        }
        std::vector<std::shared_ptr<Engine::Asset>> found;
        // A copy of the table, each bundle held: it may change between the loads.
        const auto bundles = self->_loadedBundles;
        for (const auto& [name, bundle] : bundles) {
            auto request = bundle->LoadAllAssetsAsync(type);
            co_yield request;
            // Moved out of the request, which is dropped after this turn. Results follow the order
            // of the table, and finding none is no error: onComplete then gets an empty list.
            for (auto& asset : request->allAssets)
                found.push_back(std::move(asset));
        }
        if (onComplete)
            onComplete(std::move(found));
    };
    return Start(routine(this, std::move(typeName), std::move(onComplete), std::move(onError)));
}

std::vector<std::shared_ptr<Engine::Asset>> AssetManager::GetAssets(const std::string& typeName,
                                                                    const ErrorCallback& onError) {
    if (!_initialized) {
        Report(onError, AssetError::Kind::Plain, "[AssetManager] Asset Manager Not Initialized");
        return {};
    }
    std::vector<std::shared_ptr<Engine::Asset>> out;
    // Gathers from every loaded bundle in load order. An asset of one name in two bundles is
    // returned from each, as nothing here compares names.
    for (const auto& [n, b] : _loadedBundles)
        for (auto& a : b->LoadAllAssets(typeName.empty() ? "Asset" : typeName))
            out.push_back(std::move(a));
    return out;
}

// --- download batches -------------------------------------------------------------------

AssetManagerDownloads::AssetManagerDownloads(std::vector<std::string> names,
                                             std::function<void(const std::string&)> onBundleDownloaded)
    : _onBundleDownloaded(std::move(onBundleDownloaded)) {
    // Repeats are dropped and the first position is kept. The name is moved only after the
    // comparison, which still needs it. A size of 0 marks an entry whose size has not been asked
    // for yet.
    for (auto& n : names)
        if (std::none_of(_requiredDownloads.begin(), _requiredDownloads.end(),
                         [&](const auto& e) { return e.first == n; }))
            _requiredDownloads.emplace_back(std::move(n), 0);
}

Engine::RoutineHandle AssetManagerDownloads::GetBytesToDownload(std::function<void(int64_t)> onSizeReceived,
                                                                ErrorCallback onError) {
    return Start(SizeRoutine(std::move(onSizeReceived), std::move(onError)));
}

// Asks for the missing sizes one at a time, stores each in its entry and then reports the sum. If
// one query fails the routine ends, but the sizes already stored stay, so a later call asks only
// for the rest.
Engine::Routine AssetManagerDownloads::SizeRoutine(std::function<void(int64_t)> onSizeReceived,
                                                   ErrorCallback onError) {
    const bool anyUnsized = std::any_of(_requiredDownloads.begin(), _requiredDownloads.end(),
                                        [](const auto& e) { return e.second == 0; });
    if (_gotHeaders || _requiredDownloads.empty() || !anyUnsized) {
        // Once the sizes are known, later calls get the stored total without new queries; an empty
        // batch gets 0. onSizeReceived is called without a test, so it must not be empty.
        onSizeReceived(_gotHeaders ? _totalRequiredDownload : 0);
        co_return;
    }
    // The batch may be destroyed while this routine waits. The watch is a local of the routine, so
    // it can still be asked afterwards, and it must be asked before any member is touched.
    const Engine::LifetimeWatch alive = _lifetime.Watch();
    for (size_t i = 0; i < _requiredDownloads.size(); ++i) {
        if (_requiredDownloads[i].second != 0)
            continue;
        auto outcome = std::make_shared<Outcome>();
        // Shared with the callback for the same reason as the outcome: a late answer must not
        // write into a routine that has ended.
        auto size = std::make_shared<int64_t>(0);
        // Started before the yield: GCC 12 mishandles temporaries inside a co_yield.
        Engine::RoutineHandle handle = AssetManager::Instance().GetBundleDownloadSize(
            _requiredDownloads[i].first,
            [outcome, size](int64_t bytes) {
                outcome->finished = true;
                *size = bytes;
            },
            Failing(outcome, onError));
        co_yield handle;
        // alive guards the member access just below, and the outcome tells whether size holds a
        // real answer.
        if (!alive || !outcome->finished)
            co_return;
        _requiredDownloads[i].second = *size;
    }
    // Lets later calls return at the top, where otherwise the sizes would be added to the total a
    // second time.
    _gotHeaders = true;
    for (const auto& e : _requiredDownloads)
        _totalRequiredDownload += e.second;
    onSizeReceived(_totalRequiredDownload);
}

Engine::RoutineHandle AssetManagerDownloads::DoDownloads(
    std::function<void()> onComplete, ErrorCallback onError, std::function<void(int64_t)> onProgress,
    std::function<Engine::Routine()> waitForDownloadConfirmation, std::function<void()> onFileDownloaded) {
    // In the download group, so that stopping the downloads stops the batch too.
    return Start(DownloadRoutine(std::move(onComplete), std::move(onError), std::move(onProgress),
                                 std::move(waitForDownloadConfirmation), std::move(onFileDownloaded)),
                 AssetManager::DOWNLOAD_POOL_KEY);
}

Engine::Routine AssetManagerDownloads::DownloadRoutine(
    std::function<void()> onComplete, ErrorCallback onError, std::function<void(int64_t)> onProgress,
    std::function<Engine::Routine()> waitForDownloadConfirmation, std::function<void()> onFileDownloaded) {
    _isDownloading = true;
    const Engine::LifetimeWatch alive = _lifetime.Watch();
    // The loop and the callbacks use these copies, so a name stays valid even if the batch is
    // destroyed during a wait.
    std::vector<std::string> names;
    for (const auto& e : _requiredDownloads)
        names.push_back(e.first);
    if (waitForDownloadConfirmation) {
        Engine::Routine confirmation = waitForDownloadConfirmation();
        // Downloading begins when the confirmation routine ends. What follows asks only whether
        // the batch still exists, so a caller that wants to call it off has to destroy the batch
        // or stop the download group.
        co_yield std::move(confirmation);
        if (!alive)
            co_return;
    }
    for (const auto& name : names) {
        // The name came from this same list, so the search finds it and the result is used
        // untested. The iterator is used again after the wait, so entries must not be added or
        // removed while the batch runs.
        auto entry = std::find_if(_requiredDownloads.begin(), _requiredDownloads.end(),
                                  [&](const auto& e) { return e.first == name; });
        // Stays 0 if GetBytesToDownload has not run; the files still download, but the byte
        // progress does not move.
        const int64_t size = entry->second;
        auto outcome = std::make_shared<Outcome>();
        // Started before the yield: GCC 12 mishandles temporaries inside a co_yield.
        Engine::RoutineHandle handle = AssetManager::Instance().DownloadBundle(
            name,
            [this, alive, outcome, name, onFileDownloaded] {
                // Set before the alive test, because the outcome belongs to the routine and not to
                // the batch.
                outcome->finished = true;
                if (!alive)
                    return;
                // Tells the manager through the batch's own callback. DownloadBundle has marked
                // the same name by then on a real download, and marking it again changes nothing.
                if (_onBundleDownloaded)
                    _onBundleDownloaded(name);
                if (onFileDownloaded)
                    onFileDownloaded();
            },
            Failing(outcome, onError),
            [this, alive, size, onProgress](float f) {
                if (!alive)
                    return;
                // Turns a fraction into bytes and adds it to the files already finished: a 1000
                // byte file at 0.25, after 3000 bytes done, reports 3250. A float holds about 24
                // bits, so for files above 16 MiB the figure is approximate.
                _currentDownloadsBytes = static_cast<int64_t>(std::nearbyint(static_cast<float>(size) * f));
                if (onProgress)
                    onProgress(_currentDownloadsBytes + _downloadedBytes);
            });
        co_yield handle;
        // A failed download ends the batch, as does one that was stopped:
        // neither is counted, and onComplete is not called.
        if (!alive || !outcome->finished)
            co_return;
        // The exact size is added here, not the rounded progress figure, so rounding does not
        // build up over the files. The current count is cleared with it, or the next report would
        // count this file twice.
        _downloadedBytes += size;
        _currentDownloadsBytes = 0;
        // A second run then adds nothing for this file: DownloadBundle finishes at once for a
        // downloaded name, and a size of 0 leaves the byte count as it was.
        entry->second = 0;
    }
    // Cleared before onComplete, so the callback sees the batch as idle. No member is touched
    // after the callback, which may therefore destroy the batch.
    _isDownloading = false;
    if (onComplete)
        onComplete();
}

namespace {
// Visits a node before its children, depth first, and ignores null. The child count is read again
// on every turn, so a visitor should not add or remove children while the walk goes on.
template <class F>
void ForEachNode(Engine::Node* node, const F& visit) {
    if (node == nullptr)
        return;
    visit(node);
    for (size_t i = 0; i < node->childCount(); ++i)
        ForEachNode(node->GetChild(i), visit);
}
}  // namespace

void AssetManager::LinkShader(Engine::Material* material) const {
    if (material == nullptr || material->shader == nullptr)
        return;
    // The look-up goes by name. When the engine knows no shader of that name, the material keeps
    // the one it came with.
    if (auto engineShader = Engine::Shader::Find(material->shader->name))
        material->shader = std::move(engineShader);
}

void AssetManager::LinkShaders(Engine::Node* node) const {
    // Takes the address of each renderer's material, so the change is made in place on the
    // renderer and not on a copy.
    ForEachNode(node, [this](Engine::Node* n) {
        for (Engine::Renderer* renderer : n->GetComponents<Engine::Renderer>())
            LinkShader(&renderer->material);
    });
}

void AssetManager::LinkTextShaders(Engine::Node* node) const {
    ForEachNode(node, [this](Engine::Node* n) {
        // A label without a font material gives null, which LinkShader ignores. Labels that share
        // a material relink it more than once, with the same result.
        for (Engine::RichText* label : n->GetComponents<Engine::RichText>())
            LinkShader(label->fontMaterial.get());
    });
}

// Initialize, LoadManifests and the manifest load of each source run under this key, so all of
// them stop. _initialized may stay true afterwards, which is why isReady() also asks the sources.
void AssetManager::KillInitializationTask() {
    TaskManager::StopAllTasksInGroup(INIT_POOL_KEY);
}

// Reaches single downloads, DownloadAllAssets and batches begun with DoDownloads. Size queries and
// DownloadBundleFromURL are started without this key and run on.
void AssetManager::KillDownloadTasks() {
    TaskManager::StopAllTasksInGroup(DOWNLOAD_POOL_KEY);
}

// Bundles that finished loading stay in the table; only the work still under way is stopped.
void AssetManager::KillLoadTasks() {
    TaskManager::StopAllTasksInGroup(LOAD_POOL_KEY);
}

void AssetManager::LinkImageShaders(Engine::Node* node) const {
    ForEachNode(node, [this](Engine::Node* n) {
        // Only images that are active and enabled at this moment are relinked. One that is
        // switched on later keeps its shader until this is called again.
        for (Engine::Image* image : n->GetComponents<Engine::Image>())
            if (image->isActiveAndEnabled())
                LinkShader(image->material.get());
    });
}

}  // namespace Moorfield::Services::AssetManagement
