#pragma once
// DataManager: the process-wide repository of the game's design data. Created on
// first use of instance() and registered for reset; it owns every configuration
// asset and data list the game reads after start-up: the permanent world's
// businesses, characters, costumes, shards, seasons and economy, the
// time-limited event's counterparts, the skin tables, and the feature
// configurations. The kinds the higher modules register (data/DataKinds.h)
// are read into slots by name, and those modules read them back typed; the
// lists and assets held here under their own types are loaded by the content
// steps those modules register (same header), through the adders below.
//
// The start-up runs LoadDataAsync (a fixed order of waits and parallel stages
// with a progress count for the loading bar); what it waits for of the boot is
// handed in (DataLoadConditions), so the repository knows nothing of the
// preloader. The boot's services start (boot/ServicesStart.h) then brings the
// player's event progress in line with the loaded event, watches the content
// switches (held here until a reset) and marks the data initialised
// (onInitialized). The
// accessors and look-ups below answer from what was loaded, by content mode:
// accessors give the event variant whenever the mode is not Permanent; the
// look-ups by card type and data name search the event world first only in
// TimeLimitedEvent.
//
// Every load step is a frame-stepped task that keeps the object alive while it
// runs, so a reset that drops the instance never leaves a step writing into
// freed memory; a dropped instance keeps what it loaded.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "app/ports/IResettable.h"
#include "data/records/IProgressData.h"
#include "data/records/Skins.h"
#include "data/records/UserDataContent.h"
#include "engine/Bundles.h"
#include "engine/Event.h"
#include "engine/Routine.h"

class CoreConfigurationData;
class UILocalizationSettings;
class StoreConfigurationData;
class PurchaseConfigurationData;
class NotificationConfigurationData;
class BossConfigurationData;
class AudioConfigurationData;
class OfferwallConfigurationData;
class ShareConfigurationData;
class FacebookFriendsConfigurationData;
class LeaderboardConfigurationData;
class AdMediationConfigurationData;
class MapConfigurationData;
class PromoConfigurationData;
class GlobalPromoConfigurationData;
class AdBonusData;
class Economy;
class BusinessData;
class AbstractBusinessData;
class MapPanelMappings;
class PlotPointSequenceData;
class AbstractCharacterData;
class CharacterData;
class CostumeData;
class ShardData;
class SeasonData;
class EventManagerData;
class EventCommonData;
class ScheduledEventData;
class EventBalanceData;
class EventSkin;
class EventSkinMappings;
class EventMilestoneSettings;
class BusinessAssetReferenceDataList;
class CharacterAssetReferenceDataList;
class ShardsAssetReferenceDataList;
enum class UpgradeableType : int32_t;
namespace Moorfield::Services::AssetManagement {
class AssetReferenceBlueprint;
}

// What the data load waits for, and the one thing it tells, as it goes. The
// boot fills it from its preloader. Each part may be left empty: a load
// without any waits for nothing (A/B content settled, every generator's
// bundles loaded, no event bundle expected).
struct DataLoadConditions {
    // The A/B test content is settled (applied, or skipped).
    std::function<bool()> abTestsSettled;
    // Every boot bundle of the generator (named by a part of the bundle name) is loaded.
    std::function<bool(const std::string& generator)> generatorLoaded;
    // The names of the bundles the boot loads.
    std::function<std::vector<std::string>()> bundlesToLoad;
    // Runs once the A/B content is settled and the "data" bundles are loaded,
    // before the first stage starts.
    std::function<void()> onBootStateReady;
};

class DataManager : public IResettable {
public:
    // One world's list of one kind of data: the assets in load order, and the
    // same assets by unique id (their legacy card type). For the kinds that
    // are progress data the look-ups read the same entries through
    // progressData and progressLookups.
    template <class T>
    struct ManagedDataList {
        std::vector<std::shared_ptr<T>> allData;
        std::unordered_map<std::string, std::shared_ptr<T>> dataLookups;
        std::vector<std::shared_ptr<IProgressData>> progressData;
        std::unordered_map<std::string, std::shared_ptr<IProgressData>> progressLookups;

        // Appends an entry (not yet found by its id).
        void Add(const std::shared_ptr<T>& data) {
            allData.push_back(data);
            if constexpr (std::is_convertible_v<T*, IProgressData*>)
                progressData.push_back(data);
        }
        // Finds the entry by its id; a second entry with the same id is logged
        // (naming listName) and the first one is kept.
        void AddLookup(const std::shared_ptr<T>& data, const std::string& listName) {
            const std::string id = data->GetLegacyCardType();
            if (!dataLookups.emplace(id, data).second) {
                LogDuplicateId(listName, id);
                return;
            }
            if constexpr (std::is_convertible_v<T*, IProgressData*>)
                progressLookups.emplace(id, data);
        }
    };

    DataManager();
    ~DataManager() override;
    DataManager(const DataManager&) = delete;
    DataManager& operator=(const DataManager&) = delete;

    // The process-wide instance, created (and registered for reset) on first use.
    static DataManager* instance();
    // Installs a repository in place of the created one (tests; null removes
    // it). The caller keeps ownership.
    static void SetInstance(DataManager* manager);
    // The repository installed with SetInstance; null when none is.
    static DataManager* installedInstance();

    // --- start-up ---------------------------------------------------------

    // The data load; run once per game start as a routine of the preloader's object.
    virtual Engine::Routine LoadDataAsync(DataLoadConditions conditions = {});

    // Keeps the services start's watch of the content switches (it preloads
    // the current season on every switch) until the next reset.
    void HoldContentWatch(Engine::Subscription watch) { _contentChanged = std::move(watch); }
    // The end of the services start: isInitialized becomes true and
    // onInitialized is raised.
    void SetInitialized();
    // A hold that keeps this instance alive while work on it runs (one that
    // owns nothing for a repository installed with SetInstance).
    std::shared_ptr<DataManager> shared() { return Self(); }

    // Raised once, right after isInitialized becomes true.
    Engine::OwnedEvent<DataManager> onInitialized;

    bool allDataLoaded() const { return _allDataLoaded; }
    // True at the end of the services start, after all design data has loaded.
    bool isInitialized() const { return _isInitialized; }
    bool isLocalizationInitialized() const { return _isLocalizationInitialized; }
    const std::string& loadStage() const { return _loadStage; }
    int32_t totalFilesLoading() const { return _totalFilesLoading; }
    int32_t currentFilesLoaded() const { return _currentFilesLoaded; }

    void Reset() override;

    // --- filled by the modules' content steps (data/DataKinds.h) -------------

    // A world's list (TimeLimitedEvent: the event's; every other world: the
    // permanent one).
    ManagedDataList<BusinessData>& businessList(UserDataContent world);
    ManagedDataList<AbstractCharacterData>& characterList(UserDataContent world);
    ManagedDataList<CostumeData>& costumeList(UserDataContent world);
    ManagedDataList<ShardData>& shardList() { return _managedShardData; }
    // Counts a finished file of the current stage.
    void CountFileLoaded() { ++_currentFilesLoaded; }
    // Whether one of the event bundles was loaded when the data stage began
    // (the event's chain is read only then).
    bool eventBundlesLoaded() const { return _eventBundlesLoaded; }
    // Enters a skin for a data asset unless one is entered for it already; false then.
    bool EnterSkin(const AbstractCharacterData* data, std::shared_ptr<ICharacterSkin> skin);
    bool EnterSkin(const CostumeData* data, std::shared_ptr<ICostumeSkin> skin);
    bool EnterSkin(const AbstractBusinessData* data, std::shared_ptr<IBusinessSkin> skin);
    bool EnterSkin(const SeasonData* data, std::shared_ptr<ISeasonSkin> skin);
    // The entered skin; null when none is.
    std::shared_ptr<ICharacterSkin> EnteredSkin(const AbstractCharacterData* data) const;
    std::shared_ptr<ICostumeSkin> EnteredSkin(const CostumeData* data) const;
    std::shared_ptr<IBusinessSkin> EnteredSkin(const AbstractBusinessData* data) const;
    std::shared_ptr<ISeasonSkin> EnteredSkin(const SeasonData* data) const;
    // Lists a business's associated characters unless it has a list already; false then.
    bool AssociateCharacters(const AbstractBusinessData* business,
                             std::vector<std::shared_ptr<CharacterData>> characters);
    // The running event's parts the accessors read, as its chain gives them:
    // its milestone settings (asked on each read) and its skin mappings.
    void SetEventParts(std::function<std::shared_ptr<EventMilestoneSettings>()> milestones,
                       std::shared_ptr<const EventSkinMappings> mappings);
    // The event's skin mappings; null without an event.
    const EventSkinMappings* eventSkinMappings() const { return _eventSkinMappings.get(); }

    // --- configuration ----------------------------------------------------

    // The core configuration asset; null when it is not loaded.
    virtual const CoreConfigurationData* coreConfigurationData() const;
    void SetCoreConfigurationData(std::shared_ptr<CoreConfigurationData> data);
    // The interface texts; null when they are not loaded.
    virtual const UILocalizationSettings* uiLocalizationSettings() const;
    void SetUiLocalizationSettings(std::shared_ptr<UILocalizationSettings> settings);

    std::shared_ptr<StoreConfigurationData> storeConfigurationData;
    std::shared_ptr<PurchaseConfigurationData> purchaseConfigurationData;
    std::shared_ptr<NotificationConfigurationData> notificationConfigurationData;
    std::shared_ptr<BossConfigurationData> bossConfigurationData;
    std::shared_ptr<AudioConfigurationData> audioConfigurationData;
    std::shared_ptr<OfferwallConfigurationData> offerwallConfigurationData;
    std::shared_ptr<ShareConfigurationData> shareConfigurationData;
    std::shared_ptr<FacebookFriendsConfigurationData> facebookFriendsConfigurationData;
    std::shared_ptr<LeaderboardConfigurationData> leaderboardConfigurationData;
    std::shared_ptr<AdMediationConfigurationData> adMediationConfigurationData;

    // The asset the load put in the slot of a registered kind (data/DataKinds.h);
    // null when that kind is not registered or its asset did not arrive. The
    // module that registers the kind offers the typed look-up.
    std::shared_ptr<Engine::Asset> Loaded(const std::string& slot) const;
    template <class T>
    std::shared_ptr<T> LoadedAs(const std::string& slot) const {
        return std::dynamic_pointer_cast<T>(Loaded(slot));
    }
    // Puts an asset in a kind's slot as the load does (test doubles; null empties it).
    void SetLoaded(const std::string& slot, std::shared_ptr<Engine::Asset> asset);

    // --- permanent content ------------------------------------------------

    std::vector<std::shared_ptr<SeasonData>> allPermanentSeasonsData;
    std::shared_ptr<Economy> permanentEconomy;
    std::shared_ptr<MapConfigurationData> permanentMapConfigurationData;
    std::shared_ptr<AdBonusData> permanentAdBonusData;
    std::shared_ptr<PromoConfigurationData> permanentPromoConfigurationData;
    std::shared_ptr<GlobalPromoConfigurationData> permanentGlobalPromoConfigurationData;

    const std::vector<std::shared_ptr<BusinessData>>& allPermanentBusinessesData() const;
    const std::vector<std::shared_ptr<AbstractCharacterData>>& allPermanentCharactersData() const;
    const std::vector<std::shared_ptr<CostumeData>>& allPermanentCostumesData() const;
    const std::vector<std::shared_ptr<ShardData>>& allShardDatas() const;
    const std::vector<std::shared_ptr<CostumeData>>& allPermanentCharacterCostumesData() const {
        return _allPermanentCharacterCostumesData;
    }
    const std::vector<std::shared_ptr<CostumeData>>& allPermanentRepeaterCostumesData() const {
        return _allPermanentRepeaterCostumesData;
    }

    // --- event content ----------------------------------------------------

    std::vector<std::shared_ptr<SeasonData>> allEventSeasonsData;
    std::shared_ptr<EventManagerData> eventManagerData;
    std::shared_ptr<ScheduledEventData> scheduledEventData;
    std::shared_ptr<EventBalanceData> eventBalance;
    std::shared_ptr<EventSkin> eventSkin;
    std::shared_ptr<EventCommonData> eventCommonData;
    std::shared_ptr<Economy> eventEconomy;
    std::shared_ptr<AdBonusData> eventAdBonusData;
    std::shared_ptr<PromoConfigurationData> eventPromoConfigurationData;
    std::shared_ptr<GlobalPromoConfigurationData> eventGlobalPromoConfigurationData;

    // Empty while no event was loaded.
    const std::vector<std::shared_ptr<BusinessData>>& allEventBusinessesData() const;
    const std::vector<std::shared_ptr<AbstractCharacterData>>& allEventCharactersData() const;
    const std::vector<std::shared_ptr<CostumeData>>& allEventCostumesData() const;

    // --- by content mode (the event variant whenever the mode is not Permanent) ---

    // The content mode the repository answers by: the player's (None while no
    // player-state service runs). The core configuration's presentation
    // look-ups take it from their callers.
    UserDataContent contentMode() const;

    std::shared_ptr<Economy> economy() const;
    std::shared_ptr<AdBonusData> adBonusData() const;
    std::shared_ptr<PromoConfigurationData> promoConfigurationData() const;
    std::shared_ptr<GlobalPromoConfigurationData> globalPromoConfigurationData() const;
    const std::vector<std::shared_ptr<BusinessData>>& allBusinessDatas() const;
    const std::vector<std::shared_ptr<AbstractCharacterData>>& allCharacterDatas() const;
    const std::vector<std::shared_ptr<CostumeData>>& allCostumeDatas() const;
    // The permanent lists; nothing (null) outside the permanent world.
    const std::vector<std::shared_ptr<CostumeData>>* allCharacterCostumeDatas() const;
    const std::vector<std::shared_ptr<CostumeData>>* allRepeaterCostumeDatas() const;
    // Nothing in the permanent world; the scheduled event's milestone settings otherwise.
    std::shared_ptr<EventMilestoneSettings> eventMilestoneSettings() const;
    // Nothing while no player is loaded.
    const std::vector<std::shared_ptr<SeasonData>>* allSeasonDatas() const;
    // The permanent map configuration in every mode.
    std::shared_ptr<MapConfigurationData> mapConfigurationData() const {
        return permanentMapConfigurationData;
    }

    // --- look-ups ---------------------------------------------------------

    // By card type, the event world first only in TimeLimitedEvent (the current
    // mode); nothing when not found or not a T. A type outside the four logs
    // "Unhandled UpgradeableType: " and gives nothing.
    template <class T>
    std::shared_ptr<T> GetDataFromCardType(UpgradeableType type, const std::string& cardType) const {
        return std::dynamic_pointer_cast<T>(FindByCardType(type, cardType, std::nullopt));
    }
    // The same with a given mode: None and Permanent search the permanent world
    // first, TimeLimitedEvent the event world; Both, and a type outside the
    // four, throw Engine::NotImplementedException.
    template <class T>
    std::shared_ptr<T> GetDataFromCardType(UpgradeableType type, const std::string& cardType,
                                           UserDataContent mode) const {
        return std::dynamic_pointer_cast<T>(FindByCardType(type, cardType, mode));
    }
    // By data name, the event list first only in TimeLimitedEvent; throws
    // std::invalid_argument for a type outside the four.
    std::shared_ptr<IProgressData> GetDataFromDataName(UpgradeableType type,
                                                       const std::string& dataName) const;
    std::shared_ptr<IProgressData> GetDataFromDataName(UpgradeableType type, const std::string& dataName,
                                                       UserDataContent mode) const;
    template <class T>
    std::shared_ptr<T> GetDataFromDataName(UpgradeableType type, const std::string& dataName) const {
        return std::dynamic_pointer_cast<T>(GetDataFromDataName(type, dataName));
    }
    template <class T>
    std::shared_ptr<T> GetDataFromDataName(UpgradeableType type, const std::string& dataName,
                                           UserDataContent mode) const {
        return std::dynamic_pointer_cast<T>(GetDataFromDataName(type, dataName, mode));
    }

    // Nothing (not an empty list) for a business without an entry.
    const std::vector<std::shared_ptr<CharacterData>>* GetAssociatedCharacters(
        const AbstractBusinessData* business) const;

    // The dialog blueprint under its name (the file name of its path); nothing when absent.
    std::shared_ptr<Moorfield::Services::AssetManagement::AssetReferenceBlueprint> GetDialogAssetReference(
        const std::string& dialogName) const;
    void UnloadDialogAssetReference(const std::string& dialogName);

    // The map's panel choices, by the given mode (the current one when none):
    // the permanent map configuration's, else the scheduled event's. Null when
    // that data is not loaded.
    const MapPanelMappings* GetMapPanelMappings(std::optional<UserDataContent> mode = std::nullopt) const;
    // The main character panel: the permanent map configuration's in every mode
    // but TimeLimitedEvent, the event skin's there. Null when not loaded.
    std::shared_ptr<Engine::Asset> GetMainMapPanel(std::optional<UserDataContent> mode = std::nullopt) const;
    // Nothing in TimeLimitedEvent; the permanent map configuration's otherwise.
    std::shared_ptr<Engine::Asset> GetMainRepeaterMapPanel(UserDataContent mode) const;
    // The event skin's loading background (in every mode); null without an event.
    std::shared_ptr<Engine::Asset> GetLoadingScreenBackground() const;

protected:
    // Lists a business's associated characters as the load does (for test doubles).
    void SetAssociatedCharacters(const AbstractBusinessData* business,
                                 std::vector<std::shared_ptr<CharacterData>> characters) {
        _associatedCharacters[business] = std::move(characters);
    }
    // Raises onInitialized for a test double's own service start.
    void RaiseInitialized() const { onInitialized.Invoke(); }
    // Files a dialog's blueprint under its name as the load does (for test doubles).
    void SetDialogAssetReference(
        const std::string& dialogName,
        std::shared_ptr<Moorfield::Services::AssetManagement::AssetReferenceBlueprint> reference) {
        _dialogBlueprintMap[dialogName] = std::move(reference);
    }

    bool _allDataLoaded = false;
    // One data load per instance: a second would add every list's entries again.
    bool _loadStarted = false;
    bool _isInitialized = false;
    bool _isLocalizationInitialized = false;
    std::string _loadStage;
    int32_t _totalFilesLoading = 0;
    int32_t _currentFilesLoaded = 0;

private:
    template <class K, class V>
    using SkinTable = std::unordered_map<const K*, std::shared_ptr<V>>;
    using Step = std::function<Engine::Routine(std::shared_ptr<DataManager>)>;
    // A step and its place in its stage (data/DataKinds.h lists the places).
    struct PlacedStep {
        int place;
        Step step;
    };

    std::shared_ptr<IProgressData> FindByCardType(UpgradeableType type, const std::string& cardType,
                                                  std::optional<UserDataContent> mode) const;
    bool InPermanentWorld() const;
    static void LogDuplicateId(const std::string& listName, const std::string& id);

    // Starts each step as a task of the default group and keeps its handle.
    void StartStage(const std::vector<Step>& steps);
    // The same for the data stage: its own steps and the registered kinds'
    // steps, started by place.
    void StartDataStage(std::vector<PlacedStep> steps);
    static Engine::Routine LoadDataRoutine(std::shared_ptr<DataManager> self, DataLoadConditions conditions);
    // Whether this is the repository instance() gives.
    bool IsCurrent() const;
    // Runs the registered content steps of a moment that are done at once.
    void RunContentSteps(int moment);
    // The shared_ptr that keeps this instance alive while its steps run.
    std::shared_ptr<DataManager> Self();

    friend struct DataManagerSteps;

    bool _eventBundlesLoaded = false;
    std::function<std::shared_ptr<EventMilestoneSettings>()> _eventMilestoneSettings;
    std::shared_ptr<const EventSkinMappings> _eventSkinMappings;
    std::vector<Engine::RoutineHandle> _routines;
    Engine::Subscription _contentChanged;
    std::weak_ptr<DataManager> _self;

    std::shared_ptr<CoreConfigurationData> _coreConfigurationData;
    std::unordered_map<std::string, std::shared_ptr<Engine::Asset>> _loaded;
    std::shared_ptr<UILocalizationSettings> _uiLocalizationSettings;
    std::unordered_map<std::string,
                       std::shared_ptr<Moorfield::Services::AssetManagement::AssetReferenceBlueprint>>
        _dialogBlueprintMap;

    ManagedDataList<BusinessData> _managedBusinessData;
    ManagedDataList<AbstractCharacterData> _managedCharacterData;
    ManagedDataList<CostumeData> _managedCostumeData;
    ManagedDataList<ShardData> _managedShardData;
    std::vector<std::shared_ptr<CostumeData>> _allPermanentCharacterCostumesData;
    std::vector<std::shared_ptr<CostumeData>> _allPermanentRepeaterCostumesData;

    ManagedDataList<BusinessData> _managedEventBusinessData;
    ManagedDataList<AbstractCharacterData> _managedEventCharacterData;
    ManagedDataList<CostumeData> _managedEventCostumeData;

    SkinTable<AbstractCharacterData, ICharacterSkin> _characterSkins;
    SkinTable<CostumeData, ICostumeSkin> _costumeSkins;
    SkinTable<AbstractBusinessData, IBusinessSkin> _businessSkins;
    SkinTable<SeasonData, ISeasonSkin> _seasonSkins;
    std::unordered_map<const AbstractBusinessData*, std::vector<std::shared_ptr<CharacterData>>>
        _associatedCharacters;
};
