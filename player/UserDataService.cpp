/*
 * Runs what crosses the parts of the player state: wiring the service into its ports, starting it,
 * switching between worlds and ascending. Install fills the port slots and the records' look-ups;
 * PostServicesInitialization prepares the two progress records and activates the current world. A
 * switch takes the old world down while its mode and record are still current, changes both, and
 * brings the new world up before the listeners hear of it. Mode and current record are reached
 * through worlds_, which the parts share, so the two have to change together.
 */
#include "player/UserDataService.h"

#include <exception>
#include <optional>
#include <string>

#include "app/ResetQueue.h"
#include "app/TimerService.h"
#include "core/BugSnagHelper.h"
#include "core/Debug.h"
#include "core/tasks/TaskManager.h"
#include "data/DataManager.h"
#include "economy/business/Business.h"
#include "economy/business/PlayerBusinessLookup.h"
#include "economy/model/EconomyService.h"
#include "economy/ports/SeasonEconomy.h"
#include "economy/records/CharacterData.h"
#include "economy/repeaters/Repeater.h"
#include "engine/Wiring.h"
#include "player/ports/EventLookups.h"
#include "player/ports/GameActions.h"
#include "player/records/EventSummaryState.h"
#include "player/records/PlayerRecordSources.h"
#include "player/records/StoreState.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"
#include "save/GenericStore.h"

// The balance, item and income operations are the records' own (UserData,
// UserProgressData, Cards) and the parts' (player/wallet/, player/collection/,
// player/progress/); what stays here runs across the parts: the start, the
// content switch and the ascension.

namespace {

// Not owned. The look-ups made in Install read it when they are called instead of capturing a
// service, so they answer for whichever one is installed then.
UserDataService* installedUserDataService = nullptr;
constexpr const char* kTimerCrateGroup = "UserDataServiceTimerCrate";

// The factory supplies the state for a record without one. Callers dereference the result
// unchecked, so the factory has to return an object.
std::shared_ptr<StoreState> StoreStateOf(UserProgressData& record) {
    return record.GetProperty<std::shared_ptr<StoreState>>([] { return std::make_shared<StoreState>(); },
                                                           "storeState");
}

const char* ContentName(UserDataContent mode) {
    switch (mode) {
        case UserDataContent::Permanent:
            return "Permanent";
        case UserDataContent::TimeLimitedEvent:
            return "TimeLimitedEvent";
        case UserDataContent::Both:
            return "Both";
        case UserDataContent::None:
            return "None";
    }
    // Reached only by a value outside the enumerators above, such as one cast from a number.
    return "None";
}

// One stage of the switch: an exception ends that stage only.
template <class F>
void Guarded(const char* beginning, UserDataContent named, F&& stage) {
    // What is left of the throwing stage is skipped, but the caller goes on with its next one. The
    // handler for other types keeps a thrown non-standard object from ending the switch too.
    try {
        stage();
    } catch (const std::exception& e) {
        Moorfield::Core::Debug::LogError(std::string(beginning) + ContentName(named) + " mode. Exception:\n" +
                                         e.what());
    } catch (...) {
        Moorfield::Core::Debug::LogError(std::string(beginning) + ContentName(named) +
                                         " mode. Exception:\nunknown exception");
    }
}

}  // namespace

UserDataService::UserDataService() = default;

UserDataService::~UserDataService() {
    // Both steps run while the members are still alive. The slots are emptied only if they hold
    // this service, so destroying a replaced one leaves its successor installed.
    ResetQueue::Dequeue(this);
    if (installedUserDataService == this)
        Install(nullptr);
}

UserDataService* UserDataService::instance() {
    return installedUserDataService;
}

void UserDataService::Install(UserDataService* service) {
    installedUserDataService = service;
    ContentMode::SetInstance(service);
    PlayerContent::SetInstance(service);
    OwnedItems::SetInstance(service);
    PlayerState::SetInstance(service);
    EventProgress::SetInstance(service);
    SeasonProgress::SetInstance(service);
    Wallet::SetInstance(service);
    PlayerCards::SetInstance(service);
    GoalCounters::SetInstance(service);
    CostTables::SetInstance(service);
    PlayerBusinesses::SetInstance(service);
    NotificationQueries::SetInstance(service);
    PlayerRepeaters::SetInstance(service);
    PlayerTrades::SetInstance(service);
    PlayerCollection::SetInstance(service);
    CurrencyOffsets::SetInstance(service);
    PlayerCrates::SetInstance(service);
    PlayerRecordSources& sources = PlayerRecordSources::Edit();
    if (service != nullptr) {
        sources.contentMode = [] {
            return installedUserDataService ? installedUserDataService->contentMode() : UserDataContent::None;
        };
        sources.gameClockNow = []() -> std::optional<Engine::DateTime> {
            const TimerService* clock = TimerService::instance();
            // An empty optional tells the records that there is no clock, as distinct from any
            // time it could show.
            return clock ? std::optional(clock->now()) : std::nullopt;
        };
        sources.findData = [](UpgradeableType type, const std::string& name) -> const IProgressData* {
            DataManager* data = DataManager::instance();
            if (data == nullptr)
                return nullptr;
            std::shared_ptr<IProgressData> found = data->GetDataFromDataName(type, name);
            // A costume is saved under its data name; older saves named it by card type.
            if (found == nullptr && type == UpgradeableType::Costume)
                found = data->GetDataFromCardType<IProgressData>(type, name);
            // The caller gets a plain pointer while the local shared_ptr ends here, so the asset
            // must be kept alive elsewhere for as long as the pointer is used.
            return found.get();
        };
        sources.dataExists = [](UpgradeableType type, const std::string& name) {
            // Asks through findData so that the costume fallback by card type counts as existing
            // too; without that look-up the answer is false.
            return PlayerRecordSources::Get().findData &&
                   PlayerRecordSources::Get().findData(type, name) != nullptr;
        };
        sources.seasonCharacters = [] {
            std::vector<const IProgressData*> characters;
            SeasonEconomy* season = SeasonEconomy::instance();
            const DataManager* data = DataManager::instance();
            if (season == nullptr || !season->hasSeason() || data == nullptr)
                return characters;
            // Collects the characters of the businesses active in the season, in business order.
            // Nothing is deduplicated: a character associated with two active businesses is listed
            // twice.
            for (const std::shared_ptr<BusinessData>& business : data->allBusinessDatas())
                if (business && season->IsBusinessActive(*business))
                    if (const auto* associated = data->GetAssociatedCharacters(business.get()))
                        for (const std::shared_ptr<CharacterData>& character : *associated)
                            if (character != nullptr)
                                characters.push_back(character.get());
            return characters;
        };
        sources.accountUid = [] { return Moorfield::GenericStore::GenericStore::instance().uid(); };
        sources.balanceChanged = [](const Moorfield::GenericStore::GSObject& record,
                                    UserDataCurrency currency, double now, double old) {
            // Records report their balance changes here without knowing the service; the wallet
            // decides what to do with the change.
            if (installedUserDataService != nullptr)
                installedUserDataService->wallet_.OnRecordBalanceChanged(record, currency, now, old);
        };
        AbstractBusinessData::SetPlayerBusinessLookup(PlayerBusinessOf);
        AbstractCharacterData::SetUnlockedLookup([](const AbstractCharacterData& data) {
            const PlayerCollection* collection = PlayerCollection::instance();
            return collection != nullptr && collection->IsUnlocked(data.GetAssociatedUpgradeableType(), data);
        });
    } else {
        // Mirrors the branch above: a source or look-up added there needs its reset here, or it
        // stays set after the service is removed.
        sources.contentMode = nullptr;
        sources.gameClockNow = nullptr;
        sources.findData = nullptr;
        sources.dataExists = nullptr;
        sources.seasonCharacters = nullptr;
        sources.accountUid = nullptr;
        sources.balanceChanged = nullptr;
        AbstractBusinessData::SetPlayerBusinessLookup(nullptr);
        AbstractCharacterData::SetUnlockedLookup(nullptr);
    }
}

// --- service start -------------------------------------------------------------

void UserDataService::PostServicesInitialization() {
    initialized_ = true;
    // The queue forgets its steps once it has run them: every start queues again.
    IResettableExtensions::RegisterForReset(this);
    // Both worlds are prepared before one is activated, whichever is current. With mode None the
    // activation returns at once, and the world comes up with the first SetContentMode.
    InitializeContent(UserDataContent::Permanent);
    InitializeContent(UserDataContent::TimeLimitedEvent);
    ActivateCurrentContent();
}

void UserDataService::InitializeContent(UserDataContent content) {
    // Needed because GetUserProgressDataFromContent answers the permanent record for None and
    // Both: without this test, those values would initialise the permanent world and mark its
    // record with the wrong mode.
    if (content != UserDataContent::Permanent && content != UserDataContent::TimeLimitedEvent)
        return;
    const std::shared_ptr<UserProgressData> record = GetUserProgressDataFromContent(content);
    if (record == nullptr)
        return;
    record->contentMode = content;
    record->InitializeLookupSystem();
    // The order matters: saved items are bound to their design data before the look-up is
    // populated, and defaults are unlocked last, against a record whose saved items are already in
    // place.
    record->InitializeSavedUpgradeables([](Moorfield::GenericStore::GSObject& item) {
        // Characters, repeaters and costumes bind the same way; a record of a
        // kind no subsystem made stays a plain record.
        if (auto* upgradeable = dynamic_cast<IUpgradeable*>(&item))
            upgradeable->Initialize();
    });
    record->PopulateLookupSystem();
    UnlockDefaults(*record, content);
}

namespace {
UserDataService::ItemMaker& InstalledItemMaker() {
    return Engine::Wired<UserDataService::ItemMaker, struct UserDataServiceItemMakerTable>("player");
}
}  // namespace

void UserDataService::SetItemMaker(ItemMaker maker) {
    InstalledItemMaker() = std::move(maker);
}

namespace {
UserDataService::AdBonusUpdate& InstalledAdBonusUpdate() {
    return Engine::Wired<UserDataService::AdBonusUpdate, struct UserDataServiceAdBonusUpdateTable>("player");
}
}  // namespace

void UserDataService::SetAdBonusUpdate(AdBonusUpdate update) {
    InstalledAdBonusUpdate() = std::move(update);
}

void UserDataService::UpdateAdBonus() {
    // The installed update works on the current world's bonus, so it is not called while there is
    // no such record.
    if (currentUserDataProgress() == nullptr)
        return;
    // Copied: the update may replace the installed one while it runs.
    if (const AdBonusUpdate update = InstalledAdBonusUpdate())
        update();
}

void UserDataService::SetAdBonusEndTimeUtc(UserDataContent content, Engine::DateTime endUtc) {
    if (const std::shared_ptr<UserProgressData> record = GetUserProgressDataFromContent(content))
        record->SetAdBonusEndTimeUtc(endUtc);
}

Engine::DateTime UserDataService::GetAdBonusEndTimeUtc(UserDataContent content) const {
    const std::shared_ptr<UserProgressData> record = GetUserProgressDataFromContent(content);
    // Without a record the earliest time stands in, which reads as a bonus that ended long ago.
    return record != nullptr ? record->adBonusEndTimeUtc() : Engine::DateTime::MinValue();
}

namespace {

// What the records need to make the content's default items.
UserProgressData::DefaultItems DefaultItemsOf() {
    UserProgressData::DefaultItems items;
    items.make = [](const IProgressData& asset) -> UserProgressData::ItemPtr {
        switch (asset.GetAssociatedUpgradeableType()) {
            case UpgradeableType::Business: {
                auto made = std::make_shared<Business>();
                // The name goes in before Initialize, which takes no argument and has just the
                // record itself to work from.
                made->SetDataName(asset.GetDataName());
                made->Initialize();
                return made;
            }
            case UpgradeableType::Repeater: {
                auto made = std::make_shared<Repeater>(asset.GetDataName());
                // A repeater whose name leads to no character data is dropped, and null tells the
                // caller that no item was made.
                return made->abstractCharacterData() != nullptr ? made : nullptr;
            }
            default:
                // Characters, costumes and other kinds end here. Null comes back both when no
                // maker is installed and when the maker declines the asset.
                return InstalledItemMaker() ? InstalledItemMaker()(asset) : nullptr;
        }
    };
    items.ownedByDefault = [](const IProgressData& asset) {
        const auto* character = dynamic_cast<const AbstractCharacterData*>(&asset);
        // Businesses are not AbstractCharacterData, so the cast fails and they answer false.
        return character != nullptr && character->ownedByDefault();
    };
    // The first costume of an owned character is its default one (reading
    // the list resolves and keeps it on the shared data, hence the cast).
    items.defaultCostume = [](const IProgressData& asset) -> const IProgressData* {
        auto* character =
            const_cast<AbstractCharacterData*>(dynamic_cast<const AbstractCharacterData*>(&asset));
        if (character == nullptr || character->allCostumeData().empty())
            return nullptr;
        // Points into the character's own shared costume list, so it is valid only while that data
        // lives.
        return character->allCostumeData().front().get();
    };
    return items;
}

}  // namespace

// The records give every business of the content its entry and add the
// items owned by default; the service makes the item records: businesses and
// repeaters are the economy's, characters and costumes come from the maker
// the characters subsystem installs.
void UserDataService::UnlockDefaults(UserProgressData& record, UserDataContent content) {
    const DataManager* data = DataManager::instance();
    if (data == nullptr)
        return;
    // Called from InitializeContent with Permanent or TimeLimitedEvent, so one flag is enough to
    // choose between the two sets of design data.
    const bool event = content == UserDataContent::TimeLimitedEvent;
    // Plain pointers borrowed from the design data for the call below; businesses come first, then
    // characters.
    std::vector<const IProgressData*> assets;
    for (const std::shared_ptr<BusinessData>& business :
         event ? data->allEventBusinessesData() : data->allPermanentBusinessesData())
        assets.push_back(business.get());
    for (const std::shared_ptr<AbstractCharacterData>& character :
         event ? data->allEventCharactersData() : data->allPermanentCharactersData())
        assets.push_back(character.get());
    record.UnlockDefaults(assets, DefaultItemsOf());
}

void UserDataService::UnlockMissingDefaultCostume(UserProgressData& record, const IProgressData& character) {
    record.TryUnlockMissingDefaultCostume(character, DefaultItemsOf());
}

void UserDataService::Reset() {
    // Sets the mode directly instead of going through SetContentMode, so no deactivation runs and
    // no switch event is raised. The next SetContentMode to a real world then counts as a change,
    // even if it names the world that was current before.
    worlds_.SetMode(UserDataContent::None);
    UnfollowRecords();
    initialized_ = false;
    active_ = false;
}

void UserDataService::Activate() {
    // Deactivate walks the same list to undo these actions, and both pick it by the content mode.
    // The mode must therefore be the same in the two calls, or actions are undone for businesses
    // that never performed them.
    for (const std::shared_ptr<Business>& business : GetBusinesses(contentMode()))
        if (business != nullptr)
            for (const Business::Breakpoint& breakpoint : business->unlockedBreakpoints())
                for (const auto& action : breakpoint.unlockActions())
                    if (action)
                        action->Perform();
    active_ = true;
    UpdateAdBonus();
    // The timer-crate routine: the seconds since the last free crate, once a second.
    Moorfield::Core::TaskManager::StopAllTasksInGroup(kTimerCrateGroup);
    Moorfield::Core::TaskManager::CreateTask(TimerCrateRoutine(lifetime_.Watch()), kTimerCrateGroup)->Start();
}

void UserDataService::Deactivate() {
    for (const std::shared_ptr<Business>& business : GetBusinesses(contentMode()))
        if (business != nullptr)
            for (const Business::Breakpoint& breakpoint : business->unlockedBreakpoints())
                for (const auto& action : breakpoint.unlockActions())
                    if (action)
                        action->Undo();
    active_ = false;
    Moorfield::Core::TaskManager::StopAllTasksInGroup(kTimerCrateGroup);
}

Engine::Routine UserDataService::TimerCrateRoutine(Engine::LifetimeWatch alive) {
    // The watch is passed by value and so lives in the routine's own frame. It is tested again
    // after each wait, before progress_ is touched, so a routine that outlasts the service ends
    // without reading it. The first update comes before the first wait.
    while (alive) {
        progress_.UpdateTimerCrateSeconds();
        co_yield Engine::WaitForSeconds{1.0};
    }
}

// --- content switch ------------------------------------------------------------

void UserDataService::SetContentMode(UserDataContent mode) {
    if (mode == contentMode())
        return;
    // The event's phase depends on the world: it is evaluated again on a later frame.
    if (const auto& evaluate = EventLookups::Installed().delayedEvaluateState)
        evaluate();
    // Runs before the mode changes, because DeactivateCurrentContent finds the world to take down
    // through contentMode() and the current record. If it throws, the switch still goes on.
    Guarded("UserData: exception occured while deactivating ", contentMode(),
            [&] { DeactivateCurrentContent(); });
    // Kept now because contentMode() gives the new mode from the next line on, and the handlers
    // below are told both.
    const UserDataContent previous = contentMode();
    worlds_.SetMode(mode);
    // Mode and record change back to back, with no event between them, so no handler sees the new
    // mode with the old record.
    worlds_.SetCurrent(GetUserProgressDataFromContent(mode));
    Guarded("UserData: exception occured while activating ", mode, [&] { ActivateCurrentContent(); });
    GameActions::Report("SwitchWorld",
                        mode == UserDataContent::TimeLimitedEvent ? ScheduledEventId() : "main");
    // Refresh and event-start report share one stage: an exception leaving the refresh skips the
    // report, while the content-changed stage below still runs.
    Guarded("UserData: exception occured while refreshing services for ", mode, [&] {
        contentRefresh_.Invoke(mode, previous);
        // The event's first start is reported to the analytics; the rest of
        // the first start (season intro, starting cash) comes with the event's flow.
        if (mode == UserDataContent::TimeLimitedEvent)
            if (const std::shared_ptr<UserProgressData> record = currentUserDataProgress();
                record != nullptr && record->isFirstStart())
                TrackEventStartFireBase();
    });
    // With no listener the stage is skipped, breadcrumb included. The breadcrumb is left before
    // the listeners run, so it is already there if one of them fails.
    if (!contentChanged_.empty())
        Guarded("UserData: exception occured while notifing content changed to ", mode, [&] {
            Utilities::BugSnag::BugSnagHelper::LogBreadCrumb(
                std::string("[UserDataService] Try Changing Content ") +
                "destinationContent=" + ContentName(mode) + " previousContent=" + ContentName(previous));
            contentChanged_.Invoke(mode, previous);
        });
}

std::string UserDataService::ScheduledEventId() const {
    // Tried in order: the scheduled event's id, the content name in the event record, then an
    // empty string. A look-up that is installed but has no event falls through as well.
    if (const auto& scheduled = EventLookups::Installed().scheduledEventId)
        if (const std::optional<std::string> id = scheduled())
            return *id;
    return eventProgressContentName().value_or("");
}

void UserDataService::TrackEventStartFireBase() {
    const EventLookups& events = EventLookups::Installed();
    if (!events.setUserProperty)
        return;
    const std::optional<std::string> scheduled =
        events.scheduledEventId ? events.scheduledEventId() : std::optional<std::string>();
    const std::shared_ptr<UserData> data = userData();
    const std::shared_ptr<EventSummaryState> summary = data ? data->eventSummaryState() : nullptr;
    // True needs a summary of another event and rewards to collect. For example, a summary of
    // event A with rewards left while B is scheduled reports "True"; no summary, or one of B
    // itself, reports "False".
    const bool waiting = summary != nullptr && !summary->IsForCurrentEvent(scheduled) &&
                         events.hasRewardsToCollect && events.hasRewardsToCollect();
    events.setUserProperty("eventId", scheduled.value_or(""));
    events.setUserProperty("hasEventRewardsToCollect", waiting ? "True" : "False");
}

void UserDataService::DeactivateCurrentContent() {
    if (contentMode() == UserDataContent::None)
        return;
    const std::shared_ptr<UserData> data = userData();
    const std::shared_ptr<UserProgressData> record = currentUserDataProgress();
    // Comes first so that what the steps below change in the record is no longer passed on by the
    // wallet and the collection.
    UnfollowRecords();
    if (data != nullptr && record != nullptr) {
        data->Unsubscribe(record);
        data->UndoBreakpointUnlockActions(*record);
        StoreStateOf(*record)->Deactivate();
    }
    // Outside the record test above: the provider is the root record, which may be registered even
    // when no world record is current.
    if (data != nullptr && EconomyService::IsRegistered(*data))
        EconomyService::UnregisterEconomyProvider(*data);
    deactivated_.Invoke();
}

void UserDataService::ActivateCurrentContent() {
    // The public form is a real activation and pays the time away; SwitchTemporarily calls the
    // other overload with false.
    ActivateCurrentContent(true);
}

void UserDataService::SetStoreStateContext(StoreStateContext* context) {
    // Handing in the same context again does nothing, so it cannot be used to restart the store
    // state.
    if (context == storeContext_)
        return;
    // Stored even when no world is current; the next activation then picks it up. The service
    // keeps the bare pointer, so the owner has to pass null before the context goes away.
    storeContext_ = context;
    const std::shared_ptr<UserProgressData> record =
        contentMode() != UserDataContent::None ? currentUserDataProgress() : nullptr;
    if (record == nullptr)
        return;
    const std::shared_ptr<StoreState> state = StoreStateOf(*record);
    // Going from one context to another calls Activate again without a Deactivate between; only
    // null deactivates.
    if (context != nullptr)
        state->Activate(*context);
    else
        state->Deactivate();
}

void UserDataService::ActivateCurrentContent(bool payTimeAway) {
    if (contentMode() == UserDataContent::None)
        return;
    // The economy is chosen first, so that the registration, unlock actions and cash rate below
    // work with the new world's one. Any mode other than TimeLimitedEvent gets the permanent
    // economy.
    if (DataManager* data = DataManager::instance()) {
        const std::shared_ptr<Economy> economy =
            contentMode() == UserDataContent::TimeLimitedEvent ? data->eventEconomy : data->permanentEconomy;
        if (EconomyService* service = EconomyService::main(); service != nullptr && economy != nullptr)
            service->SetEconomy(economy);
    }
    const std::shared_ptr<UserData> data = userData();
    const std::shared_ptr<UserProgressData> record = currentUserDataProgress();
    // The root record serves both worlds, so it may still be registered, for instance when
    // activation runs twice in a row. The test keeps it from being added again.
    if (data != nullptr && !EconomyService::IsRegistered(*data))
        EconomyService::RegisterEconomyProvider(*data);
    if (data != nullptr && record != nullptr) {
        data->Subscribe(record);
        // Following starts before the unlock actions are performed, so changes they make to the
        // record are already heard.
        FollowRecords();
        data->PerformBreakpointUnlockActions(*record);
    }
    UpdateAdBonus();
    Fix0Cash();
    // The rate is worked out after the unlock actions and the ad bonus update, since a bonus
    // changes the payouts.
    if (data != nullptr && record != nullptr)
        data->CalculateCashPerSecond();
    if (storeContext_ != nullptr && record != nullptr)
        StoreStateOf(*record)->Activate(*storeContext_);
    // Paid after the economy and the cash rate are set up, and before listeners hear of the
    // activation, so they find the reward already handled.
    if (payTimeAway)
        timeAway_.BusinessAwayReward();
    // Temporary switches raise it too: one RetrieveValueFromContent call can raise it for the
    // target world and again for the restored one. Handlers should therefore bear repeated calls.
    activated_.Invoke();
}

// The current world's balances reach the wallet's events straight from the
// records; the collection passes on the record's item events.
void UserDataService::FollowRecords() {
    wallet_.Follow(true);
    items_.Follow();
}

void UserDataService::UnfollowRecords() {
    wallet_.Follow(false);
    items_.Unfollow();
}

void UserDataService::SwitchTemporarily(UserDataContent mode, std::shared_ptr<UserProgressData> record) {
    // The same order as in SetContentMode, with the old world taken down while it is still
    // current. The caller supplies the record, so the way back restores the very one that was
    // current before.
    DeactivateCurrentContent();
    worlds_.SetMode(mode);
    worlds_.SetCurrent(std::move(record));
    ActivateCurrentContent(false);
}

// --- currencies ----------------------------------------------------------------

// The analytics texts are for the cash-in and currency-in events, which come
// with the game's analytics events.
void UserDataService::AddCurrency(UserDataCurrency currencyType, double amount, const CurrencyChangeOptions&,
                                  UserDataContent forceContentType) {
    // The currency entries from here on differ in direction, currency and the entry name handed
    // along. A forced content of None means the current mode, as in PlayerWorlds::Target.
    wallet_.ChangeCurrency(PlayerWallet::Change::Add, currencyType, amount, forceContentType, "AddCurrency");
}

void UserDataService::RemoveCurrency(UserDataCurrency currencyType, double amount,
                                     const CurrencyChangeOptions&, UserDataContent forceContentType) {
    wallet_.ChangeCurrency(PlayerWallet::Change::Remove, currencyType, amount, forceContentType,
                           "RemoveCurrency");
}

void UserDataService::AddCash(double amount, UserDataContent forceContentType) {
    wallet_.ChangeCurrency(PlayerWallet::Change::Add, UserDataCurrency::Cash, amount, forceContentType,
                           "AddCash");
}

void UserDataService::AddLiquors(double amount, UserDataContent forceContentType) {
    wallet_.ChangeCurrency(PlayerWallet::Change::Add, UserDataCurrency::Liquor, amount, forceContentType,
                           "AddLiquors");
}

void UserDataService::RemoveCash(double amount, UserDataContent forceContentType) {
    wallet_.ChangeCurrency(PlayerWallet::Change::Remove, UserDataCurrency::Cash, amount, forceContentType,
                           "RemoveCash");
}

void UserDataService::RemoveLiquors(double amount, UserDataContent forceContentType) {
    wallet_.ChangeCurrency(PlayerWallet::Change::Remove, UserDataCurrency::Liquor, amount, forceContentType,
                           "RemoveLiquors");
}

void UserDataService::RemoveZoltCoins(double amount) {
    // Takes no content because this balance sits in the player's root record, which both worlds
    // share.
    wallet_.ChangeCurrency(PlayerWallet::Change::Remove, UserDataCurrency::ZoltCoins, amount,
                           UserDataContent::None, "RemoveZoltCoins");
}

// --- ascension -----------------------------------------------------------------

void UserDataService::ResetOnAscension(int32_t newSeasonIndex) {
    // The unlock actions are undone while the businesses still hold the breakpoints they came
    // from; after the reset that list may be different. Activate below performs the actions of
    // what is left.
    Deactivate();
    Utilities::BugSnag::BugSnagHelper::LogBreadCrumb(
        "[UserDataService] Starting Ascension seasonIndex=" +
        std::to_string(GetSeasonIndex(UserDataContent::Permanent) + 1));
    if (const std::shared_ptr<UserProgressData> record = currentUserDataProgress())
        progress_.ResetSeasonOnAscension(*record, newSeasonIndex,
                                         [this] { timeAway_.UpdateStartingCashOnSeasonChanged(); });
    // Clears the pending display offsets of these three currencies for the current mode; those of
    // the other world stay.
    for (const UserDataCurrency currency :
         {UserDataCurrency::Cash, UserDataCurrency::Liquor, UserDataCurrency::ZoltCoins})
        ClearCurrencyOffset(currency, contentMode());
    // The season's cash is gone, what its businesses earned while away with
    // it: the welcome back shows only cash the player keeps.
    ClearCashWhileAway();
    // Raised between reset and activation: listeners see the reset progress while isActive() is
    // still false. Work that needs the unlock actions in force belongs on onAscensionFinished,
    // raised after Activate.
    ascensionStarted_.Invoke();
    Activate();
    Utilities::BugSnag::BugSnagHelper::LogBreadCrumb(
        "[UserDataService] Finished Ascension seasonIndex=" +
        std::to_string(GetSeasonIndex(UserDataContent::Permanent) + 1));
    ascensionFinished_.Invoke();
}
