/*
 * Fills the event part of DataManager in steps hung on the data load. The start step reads the
 * event manager, then follows its scheduled event to the balance, economy, seasons and promotions;
 * the event steps preload the milestone rewards and take the ad bonus; the finish step enters the
 * mappings. The skin and its pairs are read only once their bundle is loaded, so
 * TakeEventPresentation can add them later. A null scheduledEventData means no event, and the
 * later steps then enter nothing.
 */
#include "events/EventContent.h"

#include <memory>
#include <string>

#include "assets/AssetManager.h"
#include "core/Debug.h"
#include "data/DataKinds.h"
#include "data/DataManager.h"
#include "data/records/AdBonusData.h"
#include "data/records/DataLists.h"
#include "economy/records/EventBalanceData.h"
#include "events/records/EventData.h"
#include "goals/records/SeasonData.h"

using Moorfield::Core::Debug;
using Moorfield::Services::AssetManagement::AssetError;
using Moorfield::Services::AssetManagement::AssetManager;

namespace {

using Self = std::shared_ptr<DataManager>;
using Moment = DataContentStep::Moment;

// The event's presentation (its skin, theme and the skins of its world) may
// sit in a bundle the boot does not load ("eventcontent", loaded when the
// player enters the event). Until that bundle is loaded the skin is not read,
// so the boot never starts loading it.
bool EventContentLoaded(const ScheduledEventData& event) {
    // An event that names no skin bundle counts as loaded, so its skin is read during the boot.
    const std::string& bundle = event.skinBundle();
    return bundle.empty() || AssetManager::Instance().IsBundleLoaded(bundle);
}

// Without the event bundles both records stay as they were. LoadEventChain relies on that: it
// stops when eventManagerData is null.
void LoadEventManager(DataManager& self) {
    if (!self.eventBundlesLoaded())
        return;
    AssetManager& assets = AssetManager::Instance();
    self.eventManagerData = assets.GetAssetFromBundle<EventManagerData>(
        "eventcommon", "Assets/AssetBundles/Events/Common/EventManager.asset", [](const AssetError& e) {
            Debug::LogError(
                "DataManager.LoadDataAndServicesAsync: Failed to load event manager data. Exception=" +
                e.message);
        });
    self.eventCommonData = assets.GetAssetFromBundle<EventCommonData>(
        "eventcommon", "Assets/AssetBundles/Events/Common/EventCommonSettings.asset",
        [](const AssetError& e) {
            Debug::LogError(
                "DataManager.LoadDataAndServicesAsync: Failed to load event common data. Exception=" +
                e.message);
        });
}

// Follows the chain link by link and stops at the first missing one that the rest depends on. A
// missing economy, season list or promotion is only logged, and the links after it are still read.
void LoadEventChain(DataManager& self) {
    if (self.eventManagerData == nullptr)
        return;
    self.scheduledEventData = self.eventManagerData->scheduledEvent();
    if (self.scheduledEventData == nullptr)
        return;
    std::shared_ptr<ScheduledEventData> event = self.scheduledEventData;
    // The rewards are handed over as a function, so they are asked for when needed. The second
    // pointer shares ownership of the event while pointing at its mappings member, so the mappings
    // cannot outlive the event that holds them and are not copied.
    self.SetEventParts([event] { return event->rewards(); },
                       std::shared_ptr<const EventSkinMappings>(event, &event->mappings));
    self.eventBalance = event->balance();
    // When the bundle is not loaded, eventSkin stays null, which TakeEventPresentation reads as
    // "not taken yet".
    if (EventContentLoaded(*event))
        self.eventSkin = event->skin();
    if (self.eventBalance == nullptr)
        return;
    EventBalanceData& balance = *self.eventBalance;
    // The economy is stored before the rewards are set up, and without an economy the rewards'
    // Setup is not run here.
    if (auto economy = balance.economy()) {
        self.eventEconomy = economy;
        if (auto rewards = event->rewards())
            rewards->Setup();
    } else {
        Debug::LogError("DataManager.LoadDataAndServicesAsync: Failed to load event economy.");
    }
    if (auto seasons = balance.seasons())
        self.allEventSeasonsData = seasons->dataList();
    else
        Debug::LogError("DataManager.LoadDataAndServicesAsync: Failed to load event seasons list.");
    if (auto promo = balance.promoConfiguration())
        self.eventPromoConfigurationData = promo;
    else
        Debug::LogError("DataManager.LoadDataAndServicesAsync: Failed to load event promo configuration.");
    // Optional, unlike the links above: an event without a global promotion logs nothing.
    if (auto globalPromo = balance.globalPromoConfiguration())
        self.eventGlobalPromoConfigurationData = globalPromo;
}

void LoadEventStart(DataManager& self) {
    LoadEventManager(self);
    LoadEventChain(self);
}

// The file is counted after the preload has finished, and also when there is no event, no rewards
// or nothing to wait for, so this step adds one to the count on each path.
Engine::Routine LoadEventMilestoneSettingsAsync(Self self) {
    if (self->scheduledEventData != nullptr)
        if (auto rewards = self->scheduledEventData->rewards())
            if (const Engine::RoutineHandle preload = rewards->Preload())
                co_yield preload;
    self->CountFileLoaded();
}

Engine::Routine LoadEventAdBonusDataAsync(Self self) {
    if (self->scheduledEventData != nullptr && self->eventBalance != nullptr)
        if (auto bonus = self->eventBalance->adBonusData()) {
            // The bonus is marked as belonging to the event's content on the record itself, as the
            // data is taken.
            self->eventAdBonusData = bonus;
            bonus->contentMode = UserDataContent::TimeLimitedEvent;
        }
    self->CountFileLoaded();
    // Nothing here waits, so this statement is what makes the function a coroutine, as its Routine
    // return type needs.
    co_return;
}

// Only reports a refused mapping. The callers' loops go on, so one duplicate does not stop the
// pairs after it.
void Entered(bool added, const char* kind) {
    if (!added)
        Debug::LogError(std::string("DataManager: an event ") + kind +
                        " mapping names data that already has a skin; it is skipped.");
}

// The skins' pairs of the event's world.
void EnterSkinPairs(DataManager& self, ScheduledEventData& event) {
    // In all four loops a mapping without a balance record is passed over without a log, since
    // there is nothing to attach the skin to.
    for (const CharacterMapping& m : EventSkinUtils::GetCharacterMappings(event))
        if (m.balance != nullptr)
            Entered(self.EnterSkin(m.balance.get(), m.skin), "character");
    for (const CostumeMapping& m : EventSkinUtils::GetCostumeMappings(event))
        if (m.balance != nullptr)
            Entered(self.EnterSkin(m.balance.get(), m.skin), "costume");
    for (const BusinessMapping& m : EventSkinUtils::GetBusinessMappings(event))
        if (m.balance != nullptr)
            Entered(self.EnterSkin(m.balance.get(), m.skin), "business");
    for (const SeasonMapping& m : EventSkinUtils::GetSeasonMappings(event))
        if (m.balance != nullptr)
            Entered(self.EnterSkin(m.balance.get(), m.skin), "season");
}

// Associated characters are entered here whether or not the skin bundle is loaded.
// TakeEventPresentation therefore enters only the skin pairs later, and must not repeat the
// associations.
void PopulateEventContentMappings(DataManager& self) {
    if (self.scheduledEventData == nullptr)
        return;
    ScheduledEventData& event = *self.scheduledEventData;
    for (const BusinessAssociatedCharactersMapping& m : EventSkinUtils::GetAssoicatedCharacters(event))
        if (m.business != nullptr)
            Entered(self.AssociateCharacters(m.business.get(), m.characters), "associated-characters");
    // The skins' pairs wait for the event's content.
    if (EventContentLoaded(event))
        EnterSkinPairs(self, event);
}

}  // namespace

// The static's initialiser runs its lambda on the first call only, so a repeated call does not
// register the steps twice.
void RegisterEventContentSteps() {
    static const bool once = [] {
        DataContentSteps::Register({"event chain", Moment::Start, 20, {}, LoadEventStart});
        DataContentSteps::Register(
            {"event milestones", Moment::Event, 30, LoadEventMilestoneSettingsAsync, {}});
        DataContentSteps::Register({"event ad bonus", Moment::Event, 40, LoadEventAdBonusDataAsync, {}});
        DataContentSteps::Register({"event skins", Moment::Finish, 10, {}, PopulateEventContentMappings});
        return true;
    }();
    (void)once;
}

void TakeEventPresentation(DataManager& data) {
    // Waiting for allDataLoaded keeps this from running in the middle of the load, whose own steps
    // read the skin and enter the pairs.
    if (data.scheduledEventData == nullptr || data.eventSkin != nullptr || !data.allDataLoaded())
        return;
    ScheduledEventData& event = *data.scheduledEventData;
    if (!EventContentLoaded(event))
        return;
    data.eventSkin = event.skin();
    // On failure eventSkin is still null and no pairs are entered, so a later call tries again.
    // After a success the first check returns early.
    if (data.eventSkin == nullptr) {
        Debug::LogError("DataManager: the event's skin " + event.skinAssetPath() + " did not load.");
        return;
    }
    EnterSkinPairs(data, event);
}
