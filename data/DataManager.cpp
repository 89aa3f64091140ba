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
#include "data/ports/ContentModeView.h"
#include "data/ports/LoadedPlayerView.h"
#include "data/records/AdBonusData.h"
#include "data/records/ConfigurationReferences.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/DataLists.h"
#include "data/records/FeatureConfigurationData.h"
#include "data/records/MapConfigurationData.h"
#include "data/records/PromoConfigurationData.h"
#include "data/records/PurchaseConfigurationData.h"
#include "data/records/SocialConfigurationData.h"
#include "data/records/StoreConfigurationData.h"
#include "data/records/UILocalizationSettings.h"
#include "data/records/UpgradeableType.h"
#include "economy/records/BusinessData.h"
#include "economy/records/CharacterData.h"
#include "economy/records/Economy.h"
#include "economy/records/RepeaterData.h"
#include "engine/Resources.h"
#include "engine/SystemExceptions.h"
#include "events/records/EventData.h"
#include "goals/records/SeasonData.h"
#include "map/records/MapPanelData.h"
#include "story/records/PlotPointData.h"

using Moorfield::Core::Debug;
using Moorfield::Core::TaskManager;
using Moorfield::Services::AssetManagement::AssetError;
using Moorfield::Services::AssetManagement::AssetManager;
using Moorfield::Services::AssetManagement::AssetReferenceBlueprint;

namespace {

DataManager* installed = nullptr;

// Never destroyed: the instance outlives the reset queue it would take itself
// out of at exit.
std::shared_ptr<DataManager>& Created() {
    static auto* created = new std::shared_ptr<DataManager>();
    return *created;
}

template <class T>
std::string TypeName() {
    Engine::RegisterBuiltInAssetTypes();
    return Engine::Fields::NameOf<T>();
}

void LogMissing(const std::string& assetName, const std::string& skipped) {
    Debug::LogError("DataManager: \"" + assetName + "\" was not found; " + skipped);
}

// Nothing to ask: the generator counts as loaded.
bool GeneratorLoaded(const DataLoadConditions& conditions, const char* generator) {
    return !conditions.generatorLoaded || conditions.generatorLoaded(generator);
}

UserDataContent CurrentMode() {
    const ContentModeView* content = ContentModeView::instance();
    return content != nullptr ? content->contentMode() : UserDataContent::None;
}

// A player-state service runs and holds a loaded player's record.
bool PlayerLoaded() {
    const LoadedPlayerView* player = LoadedPlayerView::instance();
    return player != nullptr && player->hasCurrentUser();
}

const std::string& FileStem(const std::string& path, std::string& out) {
    out = std::string(DataListDetail::FileStem(path));
    return out;
}

}  // namespace

// The load steps: each a routine of its own, run as a task, that counts its end.
struct DataManagerSteps {
    using Self = std::shared_ptr<DataManager>;

    // An asset fetched by name into `field`; the follow-up runs only on an asset that arrived.
    template <class T>
    static Engine::Routine LoadAsset(Self self, std::string assetName, std::shared_ptr<T> DataManager::*field,
                                     std::function<Engine::Routine(Self, std::shared_ptr<T>)> followUp = {}) {
        auto arrived = std::make_shared<std::shared_ptr<T>>();
        Engine::RoutineHandle fetch =
            AssetManager::Instance().GetAssetAsync(assetName, TypeName<T>(),
                                                   [arrived](std::shared_ptr<Engine::Asset> asset) {
                                                       *arrived = std::dynamic_pointer_cast<T>(asset);
                                                   },
                                                   {});
        co_yield fetch;
        if (*arrived != nullptr)
            (*self).*field = *arrived;
        if (followUp) {
            if (*arrived != nullptr) {
                Engine::Routine work = followUp(self, *arrived);
                co_yield std::move(work);
            } else
                LogMissing(assetName, "its follow-up is skipped.");
        }
        self->_currentFilesLoaded++;
    }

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
        self._dialogBlueprintMap.clear();
        std::string key;
        for (const AssetReferenceBlueprint& reference :
             core.dialogConfigurationData().assetReferenceDialogs()) {
            if (reference.path().empty())
                continue;
            FileStem(reference.path(), key);
            if (!self._dialogBlueprintMap.emplace(key, std::make_shared<AssetReferenceBlueprint>(reference))
                     .second)
                Debug::LogError("DataManager: two dialogs are named \"" + key + "\"; the first one is kept.");
        }
    }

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

    // --- lists --------------------------------------------------------------

    template <class Data>
    using PerItem = std::function<void(DataManager&, const std::shared_ptr<Data>&)>;

    template <class Data>
    static void AddLookup(DataManager::ManagedDataList<Data>& managed, const std::shared_ptr<Data>& data,
                          const std::string& listName) {
        const std::string id = data->GetLegacyCardType();
        if (!managed.dataLookups.emplace(id, data).second)
            Debug::LogError("DataManager: two entries of " + listName + " have the id \"" + id +
                            "\"; the first one is kept.");
    }

    // Waits for the list's preload, then takes its entries in order; an entry
    // whose asset could not be loaded is left out and named in the log.
    template <class List, class Data>
    static Engine::Routine PreloadAssetData(Self self, std::shared_ptr<List> list,
                                            DataManager::ManagedDataList<Data> DataManager::*managed,
                                            PerItem<Data> perItem, std::string listName) {
        const Engine::RoutineHandle preload = list->Preload();
        co_yield preload;
        DataManager::ManagedDataList<Data>& target = (*self).*managed;
        for (auto& reference : list->dataReferenceList()) {
            if (!reference.IsAssetLoaded()) {
                Debug::LogError("DataManager: the entry \"" + reference.path() + "\" of " + listName +
                                " could not be loaded; it is left out.");
                continue;
            }
            std::shared_ptr<Data> data = reference.asset();
            target.allData.push_back(data);
            if (perItem)
                perItem(*self, data);
        }
        for (const std::shared_ptr<Data>& data : target.allData)
            AddLookup(target, data, listName);
    }

    template <class List, class Data>
    static Engine::Routine LoadListContent(Self self, std::shared_ptr<List> list,
                                           DataManager::ManagedDataList<Data> DataManager::*managed,
                                           PerItem<Data> perItem, std::string listName) {
        if (list != nullptr) {
            Engine::RoutineHandle preload =
                TaskManager::CreateTask(PreloadAssetData<List, Data>(self, list, managed, perItem, listName))
                    ->Start();
            co_yield preload;
        } else {
            LogMissing(listName, "its entries are not loaded.");
        }
        self->_currentFilesLoaded++;
    }

    template <class List, class Data>
    static Engine::Routine LoadListByName(Self self, std::string listName,
                                          DataManager::ManagedDataList<Data> DataManager::*managed,
                                          PerItem<Data> perItem) {
        auto arrived = std::make_shared<std::shared_ptr<List>>();
        Engine::RoutineHandle fetch =
            AssetManager::Instance().GetAssetAsync(listName, TypeName<List>(),
                                                   [arrived](std::shared_ptr<Engine::Asset> asset) {
                                                       *arrived = std::dynamic_pointer_cast<List>(asset);
                                                   },
                                                   {});
        co_yield fetch;
        Engine::Routine content = LoadListContent<List, Data>(self, *arrived, managed, perItem, listName);
        co_yield std::move(content);
    }

    static void PermanentCharacter(DataManager& self,
                                   const std::shared_ptr<AbstractCharacterData>& character) {
        std::vector<std::shared_ptr<CostumeData>> costumes;
        for (const auto& costume : character->allCostumeData())
            if (costume != nullptr)
                costumes.push_back(costume);
        for (const auto& costume : costumes)
            self._managedCostumeData.allData.push_back(costume);
        for (const auto& costume : costumes) {
            self._costumeSkins.emplace(costume.get(), costume);
            AddLookup(self._managedCostumeData, costume, "the permanent costumes");
        }
        self._characterSkins.emplace(character.get(), character);
    }

    static void EventCharacter(DataManager& self, const std::shared_ptr<AbstractCharacterData>& character) {
        for (const auto& costume : character->allCostumeData())
            if (costume != nullptr) {
                self._managedEventCostumeData.allData.push_back(costume);
                AddLookup(self._managedEventCostumeData, costume, "the event costumes");
            }
    }

    static void PermanentBusiness(DataManager& self, const std::shared_ptr<BusinessData>& business) {
        self._businessSkins.emplace(business.get(), business);
        self._associatedCharacters.emplace(business.get(), business->associatedCharacters());
    }

    static void MarkCollectionMode(DataManager::ManagedDataList<BusinessData>& list, UserDataContent mode) {
        for (const auto& business : list.allData)
            if (business != nullptr)
                business->CollectionMode = mode;
    }

    static Engine::Routine LoadPermanentCharacterDataListAsync(Self self) {
        self->_managedCharacterData = {};
        self->_managedCostumeData = {};
        Engine::Routine load = LoadListByName<CharacterAssetReferenceDataList, AbstractCharacterData>(
            self, "CharacterDataList", &DataManager::_managedCharacterData, PermanentCharacter);
        co_yield std::move(load);
        self->_currentFilesLoaded++;
    }

    static Engine::Routine LoadPermanentBusinessDataListAsync(Self self) {
        self->_managedBusinessData = {};
        Engine::Routine load = LoadListByName<BusinessAssetReferenceDataList, BusinessData>(
            self, "BusinessDataList", &DataManager::_managedBusinessData, PermanentBusiness);
        co_yield std::move(load);
        MarkCollectionMode(self->_managedBusinessData, UserDataContent::Permanent);
        self->_currentFilesLoaded++;
    }

    static Engine::Routine LoadShardDataListAsync(Self self) {
        self->_managedShardData = {};
        Engine::Routine load = LoadListByName<ShardsAssetReferenceDataList, ShardData>(
            self, "ShardDataList", &DataManager::_managedShardData, {});
        co_yield std::move(load);
        self->_currentFilesLoaded++;
    }

    static Engine::Routine LoadPermanentSeasonDataListAsync(Self self) {
        auto arrived = std::make_shared<std::shared_ptr<SeasonAssetReferenceDataList>>();
        Engine::RoutineHandle fetch = AssetManager::Instance().GetAssetAsync(
            "SeasonDataList", TypeName<SeasonAssetReferenceDataList>(),
            [arrived](std::shared_ptr<Engine::Asset> asset) {
                *arrived = std::dynamic_pointer_cast<SeasonAssetReferenceDataList>(asset);
            },
            {});
        co_yield fetch;
        if (*arrived != nullptr)
            self->allPermanentSeasonsData = (*arrived)->dataList();
        else
            LogMissing("SeasonDataList", "the permanent seasons stay empty.");
        self->_currentFilesLoaded++;
    }

    // A registered kind's asset, into its slot; its follow-up runs only on an
    // asset that arrived.
    static Engine::Routine LoadKind(Self self, DataKind kind) {
        auto arrived = std::make_shared<std::shared_ptr<Engine::Asset>>();
        if (kind.source == DataKind::Source::Resources) {
            Engine::RegisterBuiltInAssetTypes();
            auto request = Engine::Resources::LoadAsync(kind.assetName, kind.typeName);
            while (!request->isDone())
                co_yield nullptr;
            *arrived = request->asset;
        } else {
            Engine::RoutineHandle fetch = AssetManager::Instance().GetAssetAsync(
                kind.assetName, kind.typeName,
                [arrived](std::shared_ptr<Engine::Asset> asset) { *arrived = std::move(asset); }, {});
            co_yield fetch;
        }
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
                                          co_return;
                                      });
    }

    // --- event stage ----------------------------------------------------------

    static Engine::Routine LoadEventCharacterDataListAsync(Self self) {
        self->_managedEventCharacterData = {};
        self->_managedEventCostumeData = {};
        std::shared_ptr<CharacterAssetReferenceDataList> list =
            self->eventBalance != nullptr ? self->eventBalance->characters() : nullptr;
        Engine::Routine load = LoadListContent<CharacterAssetReferenceDataList, AbstractCharacterData>(
            self, list, &DataManager::_managedEventCharacterData, EventCharacter,
            "the event's character list");
        co_yield std::move(load);
        self->_currentFilesLoaded++;
    }

    static Engine::Routine LoadEventBusinessDataListAsync(Self self) {
        self->_managedEventBusinessData = {};
        std::shared_ptr<BusinessAssetReferenceDataList> list =
            self->eventBalance != nullptr ? self->eventBalance->businesses() : nullptr;
        Engine::Routine load = LoadListContent<BusinessAssetReferenceDataList, BusinessData>(
            self, list, &DataManager::_managedEventBusinessData, {}, "the event's business list");
        co_yield std::move(load);
        MarkCollectionMode(self->_managedEventBusinessData, UserDataContent::TimeLimitedEvent);
        self->_currentFilesLoaded++;
    }

    static Engine::Routine LoadEventMilestoneSettingsAsync(Self self) {
        if (self->scheduledEventData != nullptr)
            if (auto rewards = self->scheduledEventData->rewards())
                if (const Engine::RoutineHandle preload = rewards->Preload())
                    co_yield preload;
        self->_currentFilesLoaded++;
    }

    static Engine::Routine LoadEventAdBonusDataAsync(Self self) {
        if (self->scheduledEventData != nullptr && self->eventBalance != nullptr)
            if (auto bonus = self->eventBalance->adBonusData()) {
                self->eventAdBonusData = bonus;
                bonus->contentMode = UserDataContent::TimeLimitedEvent;
            }
        self->_currentFilesLoaded++;
        co_return;
    }
};

// --- the instance ---------------------------------------------------------------

DataManager::DataManager() = default;

DataManager::~DataManager() {
    ResetQueue::Dequeue(this);
}

DataManager* DataManager::instance() {
    if (installed != nullptr)
        return installed;
    std::shared_ptr<DataManager>& created = Created();
    if (created == nullptr) {
        created = std::make_shared<DataManager>();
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

std::shared_ptr<DataManager> DataManager::Self() {
    if (auto self = _self.lock())
        return self;
    // An installed repository the caller owns: borrowed, not kept alive.
    return std::shared_ptr<DataManager>(std::shared_ptr<DataManager>(), this);
}

bool DataManager::IsCurrent() const {
    return (installed != nullptr ? installed : Created().get()) == this;
}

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
    if (Created().get() == this)
        dropped = std::exchange(Created(), nullptr);
    if (installed == this)
        installed = nullptr;
}

std::shared_ptr<Engine::Asset> DataManager::Loaded(const std::string& slot) const {
    auto found = _loaded.find(slot);
    return found != _loaded.end() ? found->second : nullptr;
}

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
    return LoadDataRoutine(Self(), std::move(conditions));
}

void DataManager::StartDataStage(std::vector<PlacedStep> steps) {
    for (const DataKind& kind : DataKinds::All())
        steps.push_back({kind.place, [kind](std::shared_ptr<DataManager> self) {
                             return DataManagerSteps::LoadKind(std::move(self), kind);
                         }});
    std::stable_sort(steps.begin(), steps.end(),
                     [](const PlacedStep& a, const PlacedStep& b) { return a.place < b.place; });
    std::vector<Step> ordered;
    ordered.reserve(steps.size());
    for (PlacedStep& placed : steps)
        ordered.push_back(std::move(placed.step));
    StartStage(ordered);
}

void DataManager::StartStage(const std::vector<Step>& steps) {
    std::shared_ptr<DataManager> self = Self();
    _routines.clear();
    for (const Step& step : steps)
        _routines.push_back(TaskManager::CreateTask(step(self))->Start());
}

Engine::Routine DataManager::LoadDataRoutine(std::shared_ptr<DataManager> self,
                                             DataLoadConditions conditions) {
    using S = DataManagerSteps;
    AssetManager& assets = AssetManager::Instance();
    if (self->_loadStarted) {
        Debug::LogError(
            "DataManager: the data load was started again on the same instance; the second start "
            "is refused and loads nothing");
        co_return;
    }
    self->_loadStarted = true;

    while (conditions.abTestsSettled && !conditions.abTestsSettled())
        co_yield nullptr;
    while (!GeneratorLoaded(conditions, "data"))
        co_yield nullptr;
    if (conditions.onBootStateReady)
        conditions.onBootStateReady();

    // Text stage.
    self->StartStage({S::LoadLocalizationSettingsDataAsync});
    self->_loadStage = "Knock Knock...";
    self->_totalFilesLoading = int32_t(self->_routines.size());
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
    bool eventBundlesExpected = false;
    if (conditions.bundlesToLoad)
        for (const std::string& name : conditions.bundlesToLoad())
            for (const char* eventBundle : kEventBundles)
                eventBundlesExpected = eventBundlesExpected || name == eventBundle;
    if (eventBundlesExpected)
        while (!anyEventBundleLoaded())
            co_yield nullptr;
    const bool loadEvent = anyEventBundleLoaded();

    self->permanentEconomy = assets.GetAsset<Economy>("Main.asset", [](const AssetError& e) {
        Debug::LogError("DataManager.LoadDataAndServicesAsync: Failed to load permanent economy. Exception=" +
                        e.message);
    });
    if (loadEvent) {
        self->eventManagerData = assets.GetAssetFromBundle<EventManagerData>(
            "eventcommon", "Assets/AssetBundles/Events/Common/EventManager.asset", [](const AssetError& e) {
                Debug::LogError(
                    "DataManager.LoadDataAndServicesAsync: Failed to load event manager data. Exception=" +
                    e.message);
            });
        self->eventCommonData = assets.GetAssetFromBundle<EventCommonData>(
            "eventcommon", "Assets/AssetBundles/Events/Common/EventCommonSettings.asset",
            [](const AssetError& e) {
                Debug::LogError(
                    "DataManager.LoadDataAndServicesAsync: Failed to load event common data. Exception=" +
                    e.message);
            });
    }
    self->LoadEventChain();

    while (!GeneratorLoaded(conditions, "costumes"))
        co_yield nullptr;
    while (!GeneratorLoaded(conditions, "prefabs"))
        co_yield nullptr;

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
    self->StartDataStage({
        {10, S::LoadCoreConfigurationDataAsync},
        {20,
         [](auto s) {
             return S::LoadAsset<MapConfigurationData>(
                 s, "Assets/AssetBundles/Data/Settings/MapSettings.asset",
                 &DataManager::permanentMapConfigurationData, S::Preloading<MapConfigurationData>());
         }},
        {30, S::LoadPermanentCharacterDataListAsync},
        {40, S::LoadPermanentBusinessDataListAsync},
        {50, S::LoadPermanentSeasonDataListAsync},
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
        {210, S::LoadShardDataListAsync},
    });
    self->_totalFilesLoading = int32_t(self->_routines.size());
    self->_loadStage = self->_uiLocalizationSettings != nullptr
                           ? self->_uiLocalizationSettings->loadingDatas().GetLocalized()
                           : "";
    for (const Engine::RoutineHandle& handle : std::vector<Engine::RoutineHandle>(self->_routines))
        co_yield handle;

    // Event stage.
    if (self->eventManagerData != nullptr) {
        self->_currentFilesLoaded = 0;
        self->StartStage({S::LoadEventCharacterDataListAsync, S::LoadEventBusinessDataListAsync,
                          S::LoadEventMilestoneSettingsAsync, S::LoadEventAdBonusDataAsync});
        self->_totalFilesLoading = int32_t(self->_routines.size()) - 1;
        self->_loadStage = self->_uiLocalizationSettings != nullptr
                               ? self->_uiLocalizationSettings->loadingEvents().GetLocalized()
                               : "";
        for (const Engine::RoutineHandle& handle : std::vector<Engine::RoutineHandle>(self->_routines))
            co_yield handle;
    }

    self->_allDataLoaded = true;
    self->PopulateEventContentMappings();
}

void DataManager::LoadEventChain() {
    if (eventManagerData == nullptr)
        return;
    scheduledEventData = eventManagerData->scheduledEvent();
    if (scheduledEventData == nullptr)
        return;
    eventBalance = scheduledEventData->balance();
    eventSkin = scheduledEventData->skin();
    if (eventBalance == nullptr)
        return;
    if (auto economy = eventBalance->economy()) {
        eventEconomy = economy;
        if (auto rewards = scheduledEventData->rewards())
            rewards->Setup();
    } else {
        Debug::LogError("DataManager.LoadDataAndServicesAsync: Failed to load event economy.");
    }
    if (auto seasons = eventBalance->seasons())
        allEventSeasonsData = seasons->dataList();
    else
        Debug::LogError("DataManager.LoadDataAndServicesAsync: Failed to load event seasons list.");
    if (auto promo = eventBalance->promoConfiguration())
        eventPromoConfigurationData = promo;
    else
        Debug::LogError("DataManager.LoadDataAndServicesAsync: Failed to load event promo configuration.");
    if (auto globalPromo = eventBalance->globalPromoConfiguration())
        eventGlobalPromoConfigurationData = globalPromo;
}

void DataManager::PopulateEventContentMappings() {
    if (scheduledEventData == nullptr)
        return;
    ScheduledEventData& event = *scheduledEventData;
    auto add = [](auto& table, const auto* key, auto value, const char* kind) {
        if (key == nullptr)
            return;
        if (!table.emplace(key, std::move(value)).second)
            Debug::LogError(std::string("DataManager: an event ") + kind +
                            " mapping names data that already has a skin; it is skipped.");
    };
    for (const CharacterMapping& m : EventSkinUtils::GetCharacterMappings(event))
        add(_characterSkins, m.balance.get(), m.skin, "character");
    for (const CostumeMapping& m : EventSkinUtils::GetCostumeMappings(event))
        add(_costumeSkins, m.balance.get(), m.skin, "costume");
    for (const BusinessMapping& m : EventSkinUtils::GetBusinessMappings(event))
        add(_businessSkins, m.balance.get(), m.skin, "business");
    for (const SeasonMapping& m : EventSkinUtils::GetSeasonMappings(event))
        add(_seasonSkins, m.balance.get(), m.skin, "season");
    for (const BusinessAssociatedCharactersMapping& m : EventSkinUtils::GetAssoicatedCharacters(event))
        add(_associatedCharacters, m.business.get(), m.characters, "associated-characters");
}

// --- the services start -------------------------------------------------------------

void DataManager::SetInitialized() {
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
const std::vector<std::shared_ptr<BusinessData>>& DataManager::allBusinessDatas() const {
    return InPermanentWorld() ? allPermanentBusinessesData() : allEventBusinessesData();
}
const std::vector<std::shared_ptr<AbstractCharacterData>>& DataManager::allCharacterDatas() const {
    return InPermanentWorld() ? allPermanentCharactersData() : allEventCharactersData();
}
const std::vector<std::shared_ptr<CostumeData>>& DataManager::allCostumeDatas() const {
    return InPermanentWorld() ? allPermanentCostumesData() : allEventCostumesData();
}
const std::vector<std::shared_ptr<CostumeData>>* DataManager::allCharacterCostumeDatas() const {
    return InPermanentWorld() ? &_allPermanentCharacterCostumesData : nullptr;
}
const std::vector<std::shared_ptr<CostumeData>>* DataManager::allRepeaterCostumeDatas() const {
    return InPermanentWorld() ? &_allPermanentRepeaterCostumesData : nullptr;
}
std::shared_ptr<EventMilestoneSettings> DataManager::eventMilestoneSettings() const {
    if (InPermanentWorld() || scheduledEventData == nullptr)
        return nullptr;
    return scheduledEventData->rewards();
}
const std::vector<std::shared_ptr<SeasonData>>* DataManager::allSeasonDatas() const {
    if (!PlayerLoaded())
        return nullptr;
    return InPermanentWorld() ? &allPermanentSeasonsData : &allEventSeasonsData;
}

// --- look-ups -------------------------------------------------------------------------

std::shared_ptr<Engine::Asset> DataManager::FindByCardType(UpgradeableType type, const std::string& cardType,
                                                           std::optional<UserDataContent> mode) const {
    if (mode == UserDataContent::Both)
        throw Engine::NotImplementedException("GetDataFromCardType does not search both worlds at once");
    const bool eventFirst = mode.value_or(CurrentMode()) == UserDataContent::TimeLimitedEvent;
    auto search = [&](const auto& permanent, const auto& event) -> std::shared_ptr<Engine::Asset> {
        const auto& first = eventFirst ? event : permanent;
        const auto& second = eventFirst ? permanent : event;
        if (auto found = first.dataLookups.find(cardType); found != first.dataLookups.end())
            return found->second;
        if (auto found = second.dataLookups.find(cardType); found != second.dataLookups.end())
            return found->second;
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
    if (mode.has_value())
        throw Engine::NotImplementedException("Unhandled UpgradeableType: " + std::to_string(int32_t(type)));
    Debug::LogError("Unhandled UpgradeableType: " + std::to_string(int32_t(type)));
    return nullptr;
}

std::shared_ptr<IProgressData> DataManager::GetDataFromCardType(const std::string& cardType) const {
    if (auto business = GetDataFromCardType<BusinessData>(UpgradeableType::Business, cardType))
        return business;
    if (auto character = GetDataFromCardType<CharacterData>(UpgradeableType::Character, cardType))
        return character;
    if (auto repeater = GetDataFromCardType<RepeaterData>(UpgradeableType::Repeater, cardType))
        return repeater;
    if (auto costume = GetDataFromCardType<CostumeData>(UpgradeableType::Costume, cardType))
        return costume;
    throw std::runtime_error("Could not find Upgradeable for cardType: " + cardType);
}

UpgradeableType DataManager::GetUpgradeableTypeFromCardType(const std::string& cardType) const {
    if (GetDataFromCardType<BusinessData>(UpgradeableType::Business, cardType))
        return UpgradeableType::Business;
    if (GetDataFromCardType<CharacterData>(UpgradeableType::Character, cardType))
        return UpgradeableType::Character;
    if (GetDataFromCardType<RepeaterData>(UpgradeableType::Repeater, cardType))
        return UpgradeableType::Repeater;
    if (GetDataFromCardType<CostumeData>(UpgradeableType::Costume, cardType))
        return UpgradeableType::Costume;
    throw std::runtime_error("Could not find Upgradeable for cardType: " + cardType);
}

void DataManager::AddBusinessData(const std::shared_ptr<BusinessData>& data, UserDataContent world) {
    const bool event = world == UserDataContent::TimeLimitedEvent;
    ManagedDataList<BusinessData>& list = event ? _managedEventBusinessData : _managedBusinessData;
    list.allData.push_back(data);
    DataManagerSteps::AddLookup(list, data, event ? "the event's business list" : "BusinessDataList");
    data->CollectionMode = event ? UserDataContent::TimeLimitedEvent : UserDataContent::Permanent;
}

void DataManager::AddPermanentCostumeData(const std::shared_ptr<CostumeData>& data) {
    _managedCostumeData.allData.push_back(data);
    DataManagerSteps::AddLookup(_managedCostumeData, data, "the permanent costumes");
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
        for (const auto* list : {eventFirst ? &event : &permanent, eventFirst ? &permanent : &event})
            for (const auto& data : *list)
                if (data != nullptr && data->GetDataName() == dataName)
                    return data;
        return nullptr;
    };
    switch (type) {
        case UpgradeableType::Business:
            return search(allPermanentBusinessesData(), allEventBusinessesData());
        case UpgradeableType::Character:
        case UpgradeableType::Repeater:
            return search(allPermanentCharactersData(), allEventCharactersData());
        case UpgradeableType::Costume:
            return search(allPermanentCostumesData(), allEventCostumesData());
    }
    throw std::invalid_argument("Unhandled UpgradeableType: " + std::to_string(int32_t(type)));
}

namespace {

template <class Skin, class Data, class Table>
std::shared_ptr<Skin> SkinOf(Table& table, const std::shared_ptr<Data>& data) {
    if (data == nullptr)
        return nullptr;
    if (auto found = table.find(data.get()); found != table.end())
        return found->second;
    if (auto self = std::dynamic_pointer_cast<Skin>(data)) {
        table.emplace(data.get(), self);
        return self;
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<ICharacterSkin> DataManager::GetSkin(const std::shared_ptr<AbstractCharacterData>& data) {
    return SkinOf<ICharacterSkin>(_characterSkins, data);
}
std::shared_ptr<ICostumeSkin> DataManager::GetSkin(const std::shared_ptr<CostumeData>& data) {
    return SkinOf<ICostumeSkin>(_costumeSkins, data);
}
std::shared_ptr<IBusinessSkin> DataManager::GetSkin(const std::shared_ptr<AbstractBusinessData>& data) {
    return SkinOf<IBusinessSkin>(_businessSkins, data);
}
std::shared_ptr<ISeasonSkin> DataManager::GetSkin(const std::shared_ptr<SeasonData>& data) {
    return SkinOf<ISeasonSkin>(_seasonSkins, data);
}

const std::vector<std::shared_ptr<CharacterData>>* DataManager::GetAssociatedCharacters(
    const AbstractBusinessData* business) const {
    auto found = _associatedCharacters.find(business);
    return found != _associatedCharacters.end() ? &found->second : nullptr;
}

std::shared_ptr<AssetReferenceBlueprint> DataManager::GetDialogAssetReference(
    const std::string& dialogName) const {
    auto found = _dialogBlueprintMap.find(dialogName);
    return found != _dialogBlueprintMap.end() ? found->second : nullptr;
}

// The map-panel, loading-screen and intro look-ups read the running instance.
const MapPanelMappings* DataManager::GetMapPanelMappings(std::optional<UserDataContent> mode) const {
    const DataManager* data = DataManager::instance();
    if (mode.value_or(CurrentMode()) == UserDataContent::Permanent)
        return data->permanentMapConfigurationData != nullptr
                   ? &data->permanentMapConfigurationData->mapPanelMappings
                   : nullptr;
    return data->scheduledEventData != nullptr ? &data->scheduledEventData->mappings.mapPanelMappings
                                               : nullptr;
}

std::shared_ptr<Engine::Asset> DataManager::GetMainMapPanel(std::optional<UserDataContent> mode) const {
    DataManager* data = DataManager::instance();
    if (mode.value_or(CurrentMode()) != UserDataContent::TimeLimitedEvent)
        return data->permanentMapConfigurationData != nullptr
                   ? data->permanentMapConfigurationData->mainCharacterPanel.asset()
                   : nullptr;
    if (data->eventSkin == nullptr || data->scheduledEventData == nullptr)
        return nullptr;
    return data->eventSkin->GetMainCharacterMapPanel(data->scheduledEventData->mappings.mapPanel);
}

std::shared_ptr<Engine::Asset> DataManager::GetMainRepeaterMapPanel(UserDataContent mode) const {
    DataManager* data = DataManager::instance();
    if (mode == UserDataContent::TimeLimitedEvent || data->permanentMapConfigurationData == nullptr)
        return nullptr;
    return data->permanentMapConfigurationData->mainRepeatersPanel.asset();
}

std::shared_ptr<Engine::Asset> DataManager::GetLoadingScreenBackground() const {
    DataManager* data = DataManager::instance();
    if (data->eventSkin == nullptr || data->scheduledEventData == nullptr)
        return nullptr;
    return data->eventSkin->GetEventLoadingBackground(data->scheduledEventData->mappings.loadingScreen);
}

std::shared_ptr<PlotPointSequenceData> DataManager::GetEventIntroPlotpoint() const {
    DataManager* data = DataManager::instance();
    if (data->eventSkin == nullptr || data->scheduledEventData == nullptr)
        return nullptr;
    const EventSkinMappings& mappings = data->scheduledEventData->mappings;
    const EventSkin::Story story = data->eventSkin->GetStoryAtIndex(mappings.story);
    if (mappings.introPlotpoint < 0 || size_t(mappings.introPlotpoint) >= story.plotpointList.size())
        return nullptr;
    return std::dynamic_pointer_cast<PlotPointSequenceData>(
        story.plotpointList[size_t(mappings.introPlotpoint)]);
}

void DataManager::UnloadDialogAssetReference(const std::string& dialogName) {
    if (auto reference = GetDialogAssetReference(dialogName))
        reference->Unload();
}
