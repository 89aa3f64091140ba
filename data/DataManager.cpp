/*
 * Loads the game's design data in stages and then answers look-ups on it. LoadDataRoutine waits
 * for its conditions, loads the localization settings, runs the Start content steps, then the data
 * stage, then the event stage if there is an event manager, and last the Finish steps. A stage
 * puts its tasks into _routines and waits for them all, while the steps raise _currentFilesLoaded
 * for progress. Permanent and event data are held side by side, and the content mode decides which
 * of them many accessors return.
 */
#include "data/DataManager.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "app/ResetQueue.h"
#include "assets/AssetManager.h"
#include "core/Debug.h"
#include "core/tasks/TaskManager.h"
#include "core/text/FormattingUtilities.h"
#include "data/DataKinds.h"
#include "data/DataListLoading.h"
#include "data/ports/ContentModeView.h"
#include "data/ports/LoadedPlayerView.h"
#include "data/records/AdBonusData.h"
#include "data/records/AdMediationConfigurationData.h"
#include "data/records/ConfigurationReferences.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/DataLists.h"
#include "data/records/DataTexts.h"
#include "data/records/EventSkin.h"
#include "data/records/FeatureConfigurationData.h"
#include "data/records/MapConfigurationData.h"
#include "data/records/PromoConfigurationData.h"
#include "data/records/PurchaseConfigurationData.h"
#include "data/records/SocialConfigurationData.h"
#include "data/records/StoreConfigurationData.h"
#include "data/records/UILocalizationSettings.h"
#include "data/records/UpgradeableType.h"
#include "engine/Resources.h"
#include "engine/SystemExceptions.h"
#include "engine/Wiring.h"

using Moorfield::Core::Debug;
using Moorfield::Core::TaskManager;
using Moorfield::Services::AssetManagement::AssetError;
using Moorfield::Services::AssetManagement::AssetManager;
using Moorfield::Services::AssetManagement::AssetReferenceBlueprint;

using DataListLoading::LogMissing;
using DataListLoading::TypeName;

namespace {

// A repository set by SetInstance, which takes precedence over the created one. It is a plain
// pointer, so its owner must keep it alive until another is set or its own Reset clears it.
DataManager* installed = nullptr;

// Never destroyed: the instance outlives the reset queue it would take itself
// out of at exit.
std::shared_ptr<DataManager>& Created() {
    return Engine::Wired<std::shared_ptr<DataManager>, struct CreatedTable>("data");
}

// Nothing to ask: the generator counts as loaded.
bool GeneratorLoaded(const DataLoadConditions& conditions, const char* generator) {
    return !conditions.generatorLoaded || conditions.generatorLoaded(generator);
}

// Without a content view the mode is None, which is not Permanent, so the accessors that go by
// InPermanentWorld then answer from the event side.
UserDataContent CurrentMode() {
    const ContentModeView* content = ContentModeView::instance();
    return content != nullptr ? content->contentMode() : UserDataContent::None;
}

// A player-state service runs and holds a loaded player's record.
bool PlayerLoaded() {
    const LoadedPlayerView* player = LoadedPlayerView::instance();
    return player != nullptr && player->hasCurrentUser();
}

// The returned reference is the caller's own string, so it stays good as long as that variable
// does and changes with the next call that reuses it.
const std::string& FileStem(const std::string& path, std::string& out) {
    out = std::string(DataListDetail::FileStem(path));
    return out;
}

}  // namespace

void DataListLoading::LogMissing(const std::string& assetName, const std::string& skipped) {
    Debug::LogError("DataManager: \"" + assetName + "\" was not found; " + skipped);
}

// The load steps: each a routine of its own, run as a task, that counts its end.
struct DataManagerSteps {
    using Self = std::shared_ptr<DataManager>;

    // An asset fetched by name into `field`; the follow-up runs only on an asset that arrived.
    template <class T>
    static Engine::Routine LoadAsset(Self self, std::string assetName, std::shared_ptr<T> DataManager::*field,
                                     std::function<Engine::Routine(Self, std::shared_ptr<T>)> followUp = {}) {
        // The callback fills this holder while the coroutine is suspended. Sharing it keeps it
        // alive for whichever of the two ends last. The cast gives null for an asset of another
        // type, which is then treated like one that did not arrive.
        auto arrived = std::make_shared<std::shared_ptr<T>>();
        Engine::RoutineHandle fetch =
            AssetManager::Instance().GetAssetAsync(assetName, TypeName<T>(),
                                                   [arrived](std::shared_ptr<Engine::Asset> asset) {
                                                       *arrived = std::dynamic_pointer_cast<T>(asset);
                                                   },
                                                   {});
        co_yield fetch;
        // A missing asset leaves the field as it was instead of clearing it.
        if (*arrived != nullptr)
            (*self).*field = *arrived;
        if (followUp) {
            if (*arrived != nullptr) {
                // Awaited before the count is raised, so the progress does not include this file
                // until its follow-up has ended.
                Engine::Routine work = followUp(self, *arrived);
                co_yield std::move(work);
            } else
                LogMissing(assetName, "its follow-up is skipped.");
        }
        // Also reached when the asset is missing, so that a failed file does not keep the count
        // below the stage's total.
        self->_currentFilesLoaded++;
    }

    // Differs from LoadAsset in passing an error callback, which logs why the fetch failed. The
    // load goes on after a failure with whatever settings were set before; if there are none, the
    // later stage texts are empty.
    static Engine::Routine LoadLocalizationSettingsDataAsync(Self self) {
        auto arrived = std::make_shared<std::shared_ptr<UILocalizationSettings>>();
        Engine::RoutineHandle fetch = AssetManager::Instance().GetAssetAsync(
            "UILocalizationSettings.asset", TypeName<UILocalizationSettings>(),
            [arrived](std::shared_ptr<Engine::Asset> asset) {
                *arrived = std::dynamic_pointer_cast<UILocalizationSettings>(asset);
            },
            [](const AssetError& error) { Debug::LogException(std::runtime_error(error.message)); });
        co_yield fetch;
        if (*arrived != nullptr)
            self->_uiLocalizationSettings = *arrived;
        self->_currentFilesLoaded++;
    }

    // The follow-up checks IsCurrent because the number formatting is shared: a repository loaded
    // beside the running one must not replace the denominations in use. The dialog map is filled
    // last, once the preload has ended.
    static Engine::Routine LoadCoreConfigurationDataAsync(Self self) {
        return LoadAsset<CoreConfigurationData>(
            self, "CoreSettings.asset", &DataManager::_coreConfigurationData,
            [](Self self, std::shared_ptr<CoreConfigurationData> core) -> Engine::Routine {
                // Numbers show this configuration's denominations from here on, before its preload ends.
                if (self->IsCurrent())
                    FormattingUtilities::SetDenominations(core);
                const Engine::RoutineHandle preload = core->PreloadAssets();
                if (preload)
                    co_yield preload;
                FillDialogMap(*self, *core);
            });
    }

    static void FillDialogMap(DataManager& self, CoreConfigurationData& core) {
        // Emptied first, because emplace below would otherwise keep references from an earlier
        // configuration under the same names.
        self._dialogBlueprintMap.clear();
        std::string key;
        for (const AssetReferenceBlueprint& reference :
             core.dialogConfigurationData().assetReferenceDialogs()) {
            if (reference.path().empty())
                continue;
            FileStem(reference.path(), key);
            // The key is only the file stem, so references in two folders with the same stem
            // collide. The one listed first stays, and GetDialogAssetReference goes on returning
            // it.
            if (!self._dialogBlueprintMap.emplace(key, std::make_shared<AssetReferenceBlueprint>(reference))
                     .second)
                Debug::LogError("DataManager: two dialogs are named \"" + key + "\"; the first one is kept.");
        }
    }

    // For asset types that offer Preload(); PreloadingAssets does the same for those that offer
    // PreloadAssets(). The inner lambda captures nothing, so its routine depends only on its own
    // parameters and not on the life of the lambda object.
    template <class T>
    static std::function<Engine::Routine(Self, std::shared_ptr<T>)> Preloading() {
        return [](Self, std::shared_ptr<T> asset) -> Engine::Routine {
            const Engine::RoutineHandle preload = asset->Preload();
            if (preload)
                co_yield preload;
        };
    }
    template <class T>
    static std::function<Engine::Routine(Self, std::shared_ptr<T>)> PreloadingAssets() {
        return [](Self, std::shared_ptr<T> asset) -> Engine::Routine {
            const Engine::RoutineHandle preload = asset->PreloadAssets();
            if (preload)
                co_yield preload;
        };
    }

    // A registered kind's asset, into its slot; its follow-up runs only on an
    // asset that arrived.
    static Engine::Routine LoadKind(Self self, DataKind kind) {
        // The kind is a by-value parameter, so this frame keeps onLoaded and its captures alive
        // until the routine it returned has ended, even if the kind is unregistered meanwhile.
        auto arrived = std::make_shared<std::shared_ptr<Engine::Asset>>();
        if (kind.source == DataKind::Source::Resources) {
            // The load below asks for the asset by its registry type name, so the built-in types
            // are registered first.
            Engine::RegisterBuiltInAssetTypes();
            auto request = Engine::Resources::LoadAsync(kind.assetName, kind.typeName);
            // Yielding null gives nothing to wait on, so the request is polled again each time the
            // task is stepped.
            while (!request->isDone())
                co_yield nullptr;
            *arrived = request->asset;
        } else {
            Engine::RoutineHandle fetch = AssetManager::Instance().GetAssetAsync(
                kind.assetName, kind.typeName,
                [arrived](std::shared_ptr<Engine::Asset> asset) { *arrived = std::move(asset); }, {});
            co_yield fetch;
        }
        // The slot is written only when an asset arrived; otherwise Loaded goes on returning what
        // the slot held before, or null if it held nothing.
        if (*arrived != nullptr)
            self->_loaded[kind.slot] = *arrived;
        if (kind.onLoaded) {
            if (*arrived != nullptr) {
                Engine::Routine work = kind.onLoaded(*arrived);
                co_yield std::move(work);
            } else
                LogMissing(kind.assetName, "its follow-up is skipped.");
        }
        self->_currentFilesLoaded++;
    }

    static Engine::Routine LoadPermanentAdBonusDataAsync(Self self) {
        return LoadAsset<AdBonusData>(self, "DefaultAdBonus.asset", &DataManager::permanentAdBonusData,
                                      [](Self, std::shared_ptr<AdBonusData> bonus) -> Engine::Routine {
                                          bonus->contentMode = UserDataContent::Permanent;
                                          // There is nothing to wait for, but co_return makes the
                                          // lambda a coroutine, which it must be to yield the
                                          // Routine that LoadAsset awaits.
                                          co_return;
                                      });
    }
};

// --- the instance ---------------------------------------------------------------

DataManager::DataManager() = default;

DataManager::~DataManager() {
    // The reset queue was given a raw pointer, so the object has to leave the queue before it is
    // gone.
    ResetQueue::Dequeue(this);
}

DataManager* DataManager::instance() {
    // An installed repository is returned before the created one is even looked at, so nothing is
    // created while one is installed.
    if (installed != nullptr)
        return installed;
    std::shared_ptr<DataManager>& created = Created();
    if (created == nullptr) {
        created = std::make_shared<DataManager>();
        // Self() needs this link to hand out owning pointers. It is weak, since a strong one would
        // make the object keep itself alive.
        created->_self = created;
        IResettableExtensions::RegisterForReset(created.get());
    }
    return created.get();
}

void DataManager::SetInstance(DataManager* manager) {
    installed = manager;
}

DataManager* DataManager::installedInstance() {
    return installed;
}

// A load holds this pointer through all its waits. For a created repository that keeps the object
// alive even after Reset has dropped it; an installed one gets no such hold, so its owner must
// outlast the load.
std::shared_ptr<DataManager> DataManager::Self() {
    if (auto self = _self.lock())
        return self;
    // An installed repository the caller owns: borrowed, not kept alive.
    return std::shared_ptr<DataManager>(std::shared_ptr<DataManager>(), this);
}

bool DataManager::IsCurrent() const {
    // Looks at Created() directly instead of calling instance(), so that merely asking does not
    // create a repository.
    return (installed != nullptr ? installed : Created().get()) == this;
}

// Clears listeners, task handles and the two initialized flags, then gives up its place as created
// or installed repository. The denominations are taken back only if the formatting still uses this
// repository's, so those of another one stay. _loadStarted is left set, so a later load needs
// another instance.
void DataManager::Reset() {
    // The formatting takes back what this repository gave it: the next start loads its own.
    if (_coreConfigurationData && FormattingUtilities::denominations() == _coreConfigurationData)
        FormattingUtilities::SetDenominations(nullptr);
    _contentChanged = {};
    _routines.clear();
    _isInitialized = false;
    _isLocalizationInitialized = false;
    // Dropping the last hold ends this object once Reset has returned to here.
    std::shared_ptr<DataManager> dropped;
    // The shared slot is emptied before the object can end, so instance() can no longer find a
    // repository whose destructor is running.
    if (Created().get() == this)
        dropped = std::exchange(Created(), nullptr);
    if (installed == this)
        installed = nullptr;
}

std::shared_ptr<Engine::Asset> DataManager::Loaded(const std::string& slot) const {
    auto found = _loaded.find(slot);
    return found != _loaded.end() ? found->second : nullptr;
}

// Null removes the entry instead of storing a null, so an absent slot and a cleared one look the
// same to Loaded.
void DataManager::SetLoaded(const std::string& slot, std::shared_ptr<Engine::Asset> asset) {
    if (asset != nullptr)
        _loaded[slot] = std::move(asset);
    else
        _loaded.erase(slot);
}

const CoreConfigurationData* DataManager::coreConfigurationData() const {
    return _coreConfigurationData.get();
}

void DataManager::SetCoreConfigurationData(std::shared_ptr<CoreConfigurationData> data) {
    // Must come before the assignment, as it compares with the former configuration. If the
    // formatting has no denominations and this repository no configuration, both are null and
    // equal, so the first one set is handed over. If the formatting uses denominations from
    // elsewhere, they differ and stay.
    if (IsCurrent() && FormattingUtilities::denominations() == _coreConfigurationData)
        FormattingUtilities::SetDenominations(data);
    _coreConfigurationData = std::move(data);
}

const UILocalizationSettings* DataManager::uiLocalizationSettings() const {
    return _uiLocalizationSettings.get();
}

void DataManager::SetUiLocalizationSettings(std::shared_ptr<UILocalizationSettings> settings) {
    _uiLocalizationSettings = std::move(settings);
}

// --- start-up ---------------------------------------------------------------------

Engine::Routine DataManager::LoadDataAsync(DataLoadConditions conditions) {
    // Self() is taken here and passed in, so the coroutine's frame holds the pointer for the whole
    // load instead of relying on a bare this.
    return LoadDataRoutine(Self(), std::move(conditions));
}

// Merges the given steps with the registered kinds and content steps and starts them by place: a
// given step at 100, a kind at 90 and a content step at 30 start as 30, 90, 100. The sort is
// stable, so at equal places the given steps come first, then kinds, then content steps.
void DataManager::StartDataStage(std::vector<PlacedStep> steps) {
    // All() returns a temporary list that is gone after this loop, so the step captures its own
    // copy of the kind.
    for (const DataKind& kind : DataKinds::All())
        steps.push_back({kind.place, [kind](std::shared_ptr<DataManager> self) {
                             return DataManagerSteps::LoadKind(std::move(self), kind);
                         }});
    // A step without a load is left out, since calling an empty function would throw.
    for (const DataContentStep& step : DataContentSteps::Of(DataContentStep::Moment::Data))
        if (step.load)
            steps.push_back({step.place, step.load});
    std::stable_sort(steps.begin(), steps.end(),
                     [](const PlacedStep& a, const PlacedStep& b) { return a.place < b.place; });
    std::vector<Step> ordered;
    ordered.reserve(steps.size());
    for (PlacedStep& placed : steps)
        ordered.push_back(std::move(placed.step));
    StartStage(ordered);
}

// Starts the steps in list order without waiting for any of them, so they overlap; the caller
// awaits the handles afterwards. The former stage's handles are dropped first, which makes the
// size of _routines the number of steps in this stage.
void DataManager::StartStage(const std::vector<Step>& steps) {
    std::shared_ptr<DataManager> self = Self();
    _routines.clear();
    for (const Step& step : steps)
        _routines.push_back(TaskManager::CreateTask(step(self))->Start());
}

// Both parameters are taken by value, so the coroutine's frame owns them across its waits,
// whatever the caller does with its own copies.
Engine::Routine DataManager::LoadDataRoutine(std::shared_ptr<DataManager> self,
                                             DataLoadConditions conditions) {
    using S = DataManagerSteps;
    AssetManager& assets = AssetManager::Instance();
    // Nothing is yielded between this test and setting the flag, so a second start cannot slip in
    // between and run the stages twice over the same fields.
    if (self->_loadStarted) {
        Debug::LogError(
            "DataManager: the data load was started again on the same instance; the second start "
            "is refused and loads nothing");
        co_return;
    }
    self->_loadStarted = true;

    // An absent abTestsSettled means there is nothing to wait for, just as GeneratorLoaded treats
    // an absent generator check. Each loop asks again whenever the task is stepped.
    while (conditions.abTestsSettled && !conditions.abTestsSettled())
        co_yield nullptr;
    while (!GeneratorLoaded(conditions, "data"))
        co_yield nullptr;
    // Called after both waits and before the first stage starts, so the callback's work is done
    // before any asset is requested here.
    if (conditions.onBootStateReady)
        conditions.onBootStateReady();

    // Text stage.
    self->StartStage({S::LoadLocalizationSettingsDataAsync});
    self->_loadStage = "Knock Knock...";
    // Read after the start, because StartStage rebuilds _routines.
    self->_totalFilesLoading = int32_t(self->_routines.size());
    // Walks a copy of the handles: the loop is suspended between them, and a Reset in that time
    // clears _routines, which would leave an iterator into it dangling.
    for (const Engine::RoutineHandle& handle : std::vector<Engine::RoutineHandle>(self->_routines))
        co_yield handle;
    self->_isLocalizationInitialized = true;

    // The event side needs one of its bundles; a boot without any of them has no event.
    static const char* const kEventBundles[] = {"eventcommon", "eventbalance", "eventcontent"};
    auto anyEventBundleLoaded = [&assets] {
        for (const char* name : kEventBundles)
            if (assets.IsBundleLoaded(name))
                return true;
        return false;
    };
    // Waiting makes sense only if the boot is going to load an event bundle; otherwise the loop
    // below might never end. A list holding "eventbalance" sets the flag, and the wait ends as
    // soon as any of the three bundles is loaded. A list with none of them skips the wait, and the
    // event then depends on a bundle being loaded already.
    bool eventBundlesExpected = false;
    if (conditions.bundlesToLoad)
        for (const std::string& name : conditions.bundlesToLoad())
            for (const char* eventBundle : kEventBundles)
                eventBundlesExpected = eventBundlesExpected || name == eventBundle;
    if (eventBundlesExpected)
        while (!anyEventBundleLoaded())
            co_yield nullptr;
    const bool loadEvent = anyEventBundleLoaded();

    // Recorded before the Start steps, as they are handed this repository and may ask for it.
    self->_eventBundlesLoaded = loadEvent;
    self->RunContentSteps(int(DataContentStep::Moment::Start));

    while (!GeneratorLoaded(conditions, "costumes"))
        co_yield nullptr;
    while (!GeneratorLoaded(conditions, "prefabs"))
        co_yield nullptr;

    // The skin and character tables keep the first entry under a key, so leftovers would make
    // EnterSkin and AssociateCharacters refuse new entries for the same records.
    self->_characterSkins.clear();
    self->_costumeSkins.clear();
    self->_businessSkins.clear();
    self->_seasonSkins.clear();
    self->_associatedCharacters.clear();
    // The event lists exist, empty, also when there is no event.
    self->_managedEventBusinessData = {};
    self->_managedEventCharacterData = {};
    self->_managedEventCostumeData = {};

    // Data stage. The counter starts at 0 before the steps do, so a step that
    // ends within its start still counts.
    self->_currentFilesLoaded = 0;
    // The place numbers decide the order, not the position in this list, as StartDataStage sorts
    // again after adding the registered entries. They order only the starts: the tasks overlap, so
    // a step cannot count on an earlier one having ended.
    self->StartDataStage({
        {10, S::LoadCoreConfigurationDataAsync},
        {20,
         [](auto s) {
             return S::LoadAsset<MapConfigurationData>(
                 s, "Assets/AssetBundles/Data/Settings/MapSettings.asset",
                 &DataManager::permanentMapConfigurationData, S::Preloading<MapConfigurationData>());
         }},
        {60, S::LoadPermanentAdBonusDataAsync},
        {70,
         [](auto s) {
             return S::LoadAsset<PromoConfigurationData>(s, "PromoSettings.asset",
                                                         &DataManager::permanentPromoConfigurationData,
                                                         S::PreloadingAssets<PromoConfigurationData>());
         }},
        {80,
         [](auto s) {
             return S::LoadAsset<GlobalPromoConfigurationData>(
                 s, "GlobalPromoConfigurationData.asset", &DataManager::permanentGlobalPromoConfigurationData,
                 S::PreloadingAssets<GlobalPromoConfigurationData>());
         }},
        {100,
         [](auto s) {
             // Without a follow-up the step ends as soon as the fetch does, and a missing asset
             // does not go through LogMissing. The same holds for the steps below that pass none.
             return S::LoadAsset<StoreConfigurationData>(s, "StoreSettings.asset",
                                                         &DataManager::storeConfigurationData);
         }},
        {110,
         [](auto s) {
             return S::LoadAsset<PurchaseConfigurationData>(s, "PurchaseSettings.asset",
                                                            &DataManager::purchaseConfigurationData,
                                                            S::PreloadingAssets<PurchaseConfigurationData>());
         }},
        {120,
         [](auto s) {
             return S::LoadAsset<NotificationConfigurationData>(s, "NotificationSettings.asset",
                                                                &DataManager::notificationConfigurationData);
         }},
        {130,
         [](auto s) {
             return S::LoadAsset<BossConfigurationData>(s, "BossSettings.asset",
                                                        &DataManager::bossConfigurationData);
         }},
        {140,
         [](auto s) {
             return S::LoadAsset<AudioConfigurationData>(s, "AudioSettings.asset",
                                                         &DataManager::audioConfigurationData);
         }},
        {150,
         [](auto s) {
             return S::LoadAsset<AdMediationConfigurationData>(s, "AdMediationSettings.asset",
                                                               &DataManager::adMediationConfigurationData);
         }},
        {160,
         [](auto s) {
             return S::LoadAsset<OfferwallConfigurationData>(s, "OfferwallSettings.asset",
                                                             &DataManager::offerwallConfigurationData);
         }},
        {180,
         [](auto s) {
             return S::LoadAsset<ShareConfigurationData>(s, "ShareSettings.asset",
                                                         &DataManager::shareConfigurationData);
         }},
        {190,
         [](auto s) {
             return S::LoadAsset<FacebookFriendsConfigurationData>(
                 s, "FacebookFriendsSettings.asset", &DataManager::facebookFriendsConfigurationData);
         }},
        {200,
         [](auto s) {
             return S::LoadAsset<LeaderboardConfigurationData>(s, "LeaderboardConfigurationData.asset",
                                                               &DataManager::leaderboardConfigurationData);
         }},
    });
    // Counts what was really started, registered entries included: the 15 steps listed above with
    // two kinds and three content steps give 20.
    self->_totalFilesLoading = int32_t(self->_routines.size());
    // The text stage can end without settings, so the stage text falls back to an empty string.
    self->_loadStage = self->_uiLocalizationSettings != nullptr
                           ? self->_uiLocalizationSettings->Get(DataTexts::loadingDatas).GetLocalized()
                           : "";
    // The handles are awaited one after another although the tasks overlap, so the stage lasts as
    // long as its slowest step.
    for (const Engine::RoutineHandle& handle : std::vector<Engine::RoutineHandle>(self->_routines))
        co_yield handle;

    // Event stage.
    if (self->eventManagerData != nullptr) {
        // Set to zero before the event steps start, so the progress of this stage does not include
        // the files of the data stage.
        self->_currentFilesLoaded = 0;
        std::vector<Step> eventSteps;
        for (const DataContentStep& step : DataContentSteps::Of(DataContentStep::Moment::Event))
            eventSteps.push_back(step.load);
        self->StartStage(eventSteps);
        self->_totalFilesLoading = int32_t(self->_routines.size()) - 1;
        self->_loadStage = self->_uiLocalizationSettings != nullptr
                               ? self->_uiLocalizationSettings->Get(DataTexts::loadingEvents).GetLocalized()
                               : "";
        for (const Engine::RoutineHandle& handle : std::vector<Engine::RoutineHandle>(self->_routines))
            co_yield handle;
    }

    // Set before the Finish steps run, so they already find the data marked as loaded.
    self->_allDataLoaded = true;
    self->RunContentSteps(int(DataContentStep::Moment::Finish));
}

// Runs the steps of a moment one after another by place, without waiting between frames, and
// passes over a step that has no run function. The loop walks a copy of the list, so a step may
// register or remove steps without disturbing it.
void DataManager::RunContentSteps(int moment) {
    for (const DataContentStep& step : DataContentSteps::Of(DataContentStep::Moment(moment)))
        if (step.run)
            step.run(*this);
}

// --- the services start -------------------------------------------------------------

void DataManager::SetInitialized() {
    // The flag goes first, so that a listener asking whether the repository is initialized gets
    // the new answer.
    _isInitialized = true;
    onInitialized.Invoke();
}

// --- accessors ----------------------------------------------------------------------

const std::vector<std::shared_ptr<BusinessData>>& DataManager::allPermanentBusinessesData() const {
    return _managedBusinessData.allData;
}
const std::vector<std::shared_ptr<AbstractCharacterData>>& DataManager::allPermanentCharactersData() const {
    return _managedCharacterData.allData;
}
const std::vector<std::shared_ptr<CostumeData>>& DataManager::allPermanentCostumesData() const {
    return _managedCostumeData.allData;
}
const std::vector<std::shared_ptr<ShardData>>& DataManager::allShardDatas() const {
    return _managedShardData.allData;
}
const std::vector<std::shared_ptr<BusinessData>>& DataManager::allEventBusinessesData() const {
    return _managedEventBusinessData.allData;
}
const std::vector<std::shared_ptr<AbstractCharacterData>>& DataManager::allEventCharactersData() const {
    return _managedEventCharacterData.allData;
}
const std::vector<std::shared_ptr<CostumeData>>& DataManager::allEventCostumesData() const {
    return _managedEventCostumeData.allData;
}

UserDataContent DataManager::contentMode() const {
    return CurrentMode();
}

// Only Permanent counts. None and Both are not permanent either, so they lead the accessors below
// to the event side just as TimeLimitedEvent does.
bool DataManager::InPermanentWorld() const {
    return CurrentMode() == UserDataContent::Permanent;
}

std::shared_ptr<Economy> DataManager::economy() const {
    return InPermanentWorld() ? permanentEconomy : eventEconomy;
}
std::shared_ptr<AdBonusData> DataManager::adBonusData() const {
    return InPermanentWorld() ? permanentAdBonusData : eventAdBonusData;
}
std::shared_ptr<PromoConfigurationData> DataManager::promoConfigurationData() const {
    return InPermanentWorld() ? permanentPromoConfigurationData : eventPromoConfigurationData;
}
std::shared_ptr<GlobalPromoConfigurationData> DataManager::globalPromoConfigurationData() const {
    return InPermanentWorld() ? permanentGlobalPromoConfigurationData : eventGlobalPromoConfigurationData;
}
// The world is chosen at the time of the call. A caller that keeps the reference across a change
// of mode goes on reading the former world's list.
const std::vector<std::shared_ptr<BusinessData>>& DataManager::allBusinessDatas() const {
    return InPermanentWorld() ? allPermanentBusinessesData() : allEventBusinessesData();
}
const std::vector<std::shared_ptr<AbstractCharacterData>>& DataManager::allCharacterDatas() const {
    return InPermanentWorld() ? allPermanentCharactersData() : allEventCharactersData();
}
const std::vector<std::shared_ptr<CostumeData>>& DataManager::allCostumeDatas() const {
    return InPermanentWorld() ? allPermanentCostumesData() : allEventCostumesData();
}
// Returns a pointer because there is no such list outside the permanent world: callers must test
// for null, whereas allCostumeDatas has a list for either side.
const std::vector<std::shared_ptr<CostumeData>>* DataManager::allCharacterCostumeDatas() const {
    return InPermanentWorld() ? &_allPermanentCharacterCostumesData : nullptr;
}
const std::vector<std::shared_ptr<CostumeData>>* DataManager::allRepeaterCostumeDatas() const {
    return InPermanentWorld() ? &_allPermanentRepeaterCostumesData : nullptr;
}
// The member is a function that is asked on each call, so the settings are not held here. It may
// be empty, and calling it then would throw, hence the test.
std::shared_ptr<EventMilestoneSettings> DataManager::eventMilestoneSettings() const {
    if (InPermanentWorld() || !_eventMilestoneSettings)
        return nullptr;
    return _eventMilestoneSettings();
}
// The player is checked first, so until a player's record is loaded the answer is null in either
// world. After that it is never null, though the list may be empty.
const std::vector<std::shared_ptr<SeasonData>>* DataManager::allSeasonDatas() const {
    if (!PlayerLoaded())
        return nullptr;
    return InPermanentWorld() ? &allPermanentSeasonsData : &allEventSeasonsData;
}

// --- look-ups -------------------------------------------------------------------------

std::shared_ptr<IProgressData> DataManager::FindByCardType(UpgradeableType type, const std::string& cardType,
                                                           std::optional<UserDataContent> mode) const {
    // An absent mode does not equal Both, so only a caller who names Both is refused.
    if (mode == UserDataContent::Both)
        throw Engine::NotImplementedException("GetDataFromCardType does not search both worlds at once");
    // The mode sets only which world is searched first. In event mode an id found in both worlds
    // gives the event's record, and an id known only to the permanent world still gives the
    // permanent one.
    const bool eventFirst = mode.value_or(CurrentMode()) == UserDataContent::TimeLimitedEvent;
    auto search = [&](const auto& permanent, const auto& event) -> std::shared_ptr<IProgressData> {
        const auto& first = eventFirst ? event : permanent;
        const auto& second = eventFirst ? permanent : event;
        if (auto found = first.progressLookups.find(cardType); found != first.progressLookups.end())
            return found->second;
        if (auto found = second.progressLookups.find(cardType); found != second.progressLookups.end())
            return found->second;
        return nullptr;
    };
    // Repeaters share the character lists, so an id of either type is looked up in the same table
    // and the result may be a record of the other type.
    switch (type) {
        case UpgradeableType::Business:
            return search(_managedBusinessData, _managedEventBusinessData);
        case UpgradeableType::Character:
        case UpgradeableType::Repeater:
            return search(_managedCharacterData, _managedEventCharacterData);
        case UpgradeableType::Costume:
            return search(_managedCostumeData, _managedEventCostumeData);
    }
    // A type outside the cases throws for a caller who named a mode; one who relied on the current
    // mode gets a log entry and null.
    if (mode.has_value())
        throw Engine::NotImplementedException("Unhandled UpgradeableType: " + std::to_string(int32_t(type)));
    Debug::LogError("Unhandled UpgradeableType: " + std::to_string(int32_t(type)));
    return nullptr;
}

void DataManager::LogDuplicateId(const std::string& listName, const std::string& id) {
    Debug::LogError("DataManager: two entries of " + listName + " have the id \"" + id +
                    "\"; the first one is kept.");
}

// Here whatever is not TimeLimitedEvent gives the permanent list, None and Both included. That is
// the reverse of the accessors that go by InPermanentWorld, so the two rules must not be swapped.
// costumeList and characterList follow this one.
DataManager::ManagedDataList<BusinessData>& DataManager::businessList(UserDataContent world) {
    return world == UserDataContent::TimeLimitedEvent ? _managedEventBusinessData : _managedBusinessData;
}
DataManager::ManagedDataList<AbstractCharacterData>& DataManager::characterList(UserDataContent world) {
    return world == UserDataContent::TimeLimitedEvent ? _managedEventCharacterData : _managedCharacterData;
}
DataManager::ManagedDataList<CostumeData>& DataManager::costumeList(UserDataContent world) {
    return world == UserDataContent::TimeLimitedEvent ? _managedEventCostumeData : _managedCostumeData;
}

std::shared_ptr<IProgressData> DataManager::GetDataFromDataName(UpgradeableType type,
                                                                const std::string& dataName) const {
    return GetDataFromDataName(type, dataName, CurrentMode());
}

std::shared_ptr<IProgressData> DataManager::GetDataFromDataName(UpgradeableType type,
                                                                const std::string& dataName,
                                                                UserDataContent mode) const {
    const bool eventFirst = mode == UserDataContent::TimeLimitedEvent;
    auto search = [&](const auto& permanent, const auto& event) -> std::shared_ptr<IProgressData> {
        // Walks the preferred world's entries and then the other's, and the first match wins. This
        // is a linear search by data name, not a look-up by id as in FindByCardType, so its cost
        // grows with the lists.
        for (const auto* list : {eventFirst ? &event : &permanent, eventFirst ? &permanent : &event})
            for (const std::shared_ptr<IProgressData>& data : list->progressData)
                if (data != nullptr && data->GetDataName() == dataName)
                    return data;
        return nullptr;
    };
    switch (type) {
        case UpgradeableType::Business:
            return search(_managedBusinessData, _managedEventBusinessData);
        case UpgradeableType::Character:
        case UpgradeableType::Repeater:
            return search(_managedCharacterData, _managedEventCharacterData);
        case UpgradeableType::Costume:
            return search(_managedCostumeData, _managedEventCostumeData);
    }
    // The mode is known by now in both overloads, so an unhandled type throws here even when the
    // caller gave no mode.
    throw std::invalid_argument("Unhandled UpgradeableType: " + std::to_string(int32_t(type)));
}

namespace {

// Files a skin under its record's address. emplace leaves an existing entry alone, so the first
// skin stays and false tells the caller that this one was refused; a null record gives false as
// well.
template <class Table, class Key, class Skin>
bool Enter(Table& table, const Key* key, std::shared_ptr<Skin> skin) {
    return key != nullptr && table.emplace(key, std::move(skin)).second;
}

// The return type is taken from the table, so one template serves the four skin tables. A null key
// is simply not found, because Enter files none.
template <class Table, class Key>
auto Entered(const Table& table, const Key* key) -> typename Table::mapped_type {
    auto found = table.find(key);
    return found != table.end() ? found->second : nullptr;
}

}  // namespace

bool DataManager::EnterSkin(const AbstractCharacterData* data, std::shared_ptr<ICharacterSkin> skin) {
    return Enter(_characterSkins, data, std::move(skin));
}
bool DataManager::EnterSkin(const CostumeData* data, std::shared_ptr<ICostumeSkin> skin) {
    return Enter(_costumeSkins, data, std::move(skin));
}
bool DataManager::EnterSkin(const AbstractBusinessData* data, std::shared_ptr<IBusinessSkin> skin) {
    return Enter(_businessSkins, data, std::move(skin));
}
bool DataManager::EnterSkin(const SeasonData* data, std::shared_ptr<ISeasonSkin> skin) {
    return Enter(_seasonSkins, data, std::move(skin));
}
std::shared_ptr<ICharacterSkin> DataManager::EnteredSkin(const AbstractCharacterData* data) const {
    return Entered(_characterSkins, data);
}
std::shared_ptr<ICostumeSkin> DataManager::EnteredSkin(const CostumeData* data) const {
    return Entered(_costumeSkins, data);
}
std::shared_ptr<IBusinessSkin> DataManager::EnteredSkin(const AbstractBusinessData* data) const {
    return Entered(_businessSkins, data);
}
std::shared_ptr<ISeasonSkin> DataManager::EnteredSkin(const SeasonData* data) const {
    return Entered(_seasonSkins, data);
}

// Keeps the first list for a business, as with the skins. An empty list is filed too, and
// GetAssociatedCharacters then returns a pointer to an empty list instead of null.
bool DataManager::AssociateCharacters(const AbstractBusinessData* business,
                                      std::vector<std::shared_ptr<CharacterData>> characters) {
    return business != nullptr && _associatedCharacters.emplace(business, std::move(characters)).second;
}

// Replaces both parts at once. An empty function makes eventMilestoneSettings return null, and
// null mappings turn off the event branches of the map-panel and loading-screen look-ups.
void DataManager::SetEventParts(std::function<std::shared_ptr<EventMilestoneSettings>()> milestones,
                                std::shared_ptr<const EventSkinMappings> mappings) {
    _eventMilestoneSettings = std::move(milestones);
    _eventSkinMappings = std::move(mappings);
}

// The pointer leads into the table itself, so it must not be kept across the start of a load,
// which clears the table before the data stage.
const std::vector<std::shared_ptr<CharacterData>>* DataManager::GetAssociatedCharacters(
    const AbstractBusinessData* business) const {
    auto found = _associatedCharacters.find(business);
    return found != _associatedCharacters.end() ? &found->second : nullptr;
}

// The name must be the file stem that FillDialogMap used as the key. Until the core configuration
// step has filled the map, the answer is null.
std::shared_ptr<AssetReferenceBlueprint> DataManager::GetDialogAssetReference(
    const std::string& dialogName) const {
    auto found = _dialogBlueprintMap.find(dialogName);
    return found != _dialogBlueprintMap.end() ? found->second : nullptr;
}

// The map-panel, loading-screen and intro look-ups read the running instance.
const MapPanelMappings* DataManager::GetMapPanelMappings(std::optional<UserDataContent> mode) const {
    const DataManager* data = DataManager::instance();
    // Whatever is not Permanent reads the event's mappings here, while GetMainMapPanel reads the
    // permanent panel for whatever is not TimeLimitedEvent. With mode None the two therefore
    // answer from different worlds.
    if (mode.value_or(CurrentMode()) == UserDataContent::Permanent)
        return data->permanentMapConfigurationData != nullptr
                   ? &data->permanentMapConfigurationData->mapPanelMappings
                   : nullptr;
    return data->_eventSkinMappings != nullptr ? &data->_eventSkinMappings->mapPanelMappings : nullptr;
}

std::shared_ptr<Engine::Asset> DataManager::GetMainMapPanel(std::optional<UserDataContent> mode) const {
    DataManager* data = DataManager::instance();
    if (mode.value_or(CurrentMode()) != UserDataContent::TimeLimitedEvent)
        return data->permanentMapConfigurationData != nullptr
                   ? data->permanentMapConfigurationData->mainCharacterPanel.asset()
                   : nullptr;
    // The event panel needs two parts, the skin and the mapping entry passed to it; with either
    // absent there is no panel and the caller gets null.
    if (data->eventSkin == nullptr || data->_eventSkinMappings == nullptr)
        return nullptr;
    return data->eventSkin->GetMainCharacterMapPanel(data->_eventSkinMappings->mapPanel);
}

std::shared_ptr<Engine::Asset> DataManager::GetMainRepeaterMapPanel(UserDataContent mode) const {
    DataManager* data = DataManager::instance();
    // Event mode always gives null, so callers must expect it as a normal answer and not only as a
    // sign of missing data.
    if (mode == UserDataContent::TimeLimitedEvent || data->permanentMapConfigurationData == nullptr)
        return nullptr;
    return data->permanentMapConfigurationData->mainRepeatersPanel.asset();
}

std::shared_ptr<Engine::Asset> DataManager::GetLoadingScreenBackground() const {
    DataManager* data = DataManager::instance();
    // No mode is asked here: the background is looked up whenever both event parts are present,
    // also while the player is in the permanent world.
    if (data->eventSkin == nullptr || data->_eventSkinMappings == nullptr)
        return nullptr;
    return data->eventSkin->GetEventLoadingBackground(data->_eventSkinMappings->loadingScreen);
}

// An unknown name is ignored. The reference stays in the map after the unload, so the same name
// can still be looked up later.
void DataManager::UnloadDialogAssetReference(const std::string& dialogName) {
    if (auto reference = GetDialogAssetReference(dialogName))
        reference->Unload();
}
