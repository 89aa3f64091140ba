/*
 * Answers questions about what the player owns and what upgrades cost, and passes on changes as
 * its own events. Ownership and card calls first ask worlds_ for a progress record and fall back
 * to a neutral result when there is none. Cost and weighting calls look at the mode: in a
 * time-limited event the event's balance data is tried first, otherwise the core configuration
 * answers. Follow ties the outgoing events to the user data and record present when it runs, so it
 * has to run again after either is replaced.
 */
#include "player/collection/PlayerItems.h"

#include <exception>
#include <string>

#include "core/Debug.h"
#include "data/DataManager.h"
#include "data/ports/RemoteConfigService.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/RandomCardWeightingConfigurationData.h"
#include "data/records/UpgradeCostsConfigurationData.h"
#include "economy/ports/ICharacter.h"
#include "economy/records/EventBalanceData.h"
#include "engine/SystemExceptions.h"
#include "player/PlayerWorlds.h"
#include "player/records/Cards.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"

// --- owned items -------------------------------------------------------------------

std::vector<std::shared_ptr<ICharacter>> PlayerItems::characters() const {
    std::vector<std::shared_ptr<ICharacter>> owned;
    const std::shared_ptr<UserProgressData> record = worlds_.CurrentOrMode();
    if (record == nullptr)
        return owned;
    // The cast drops entries that are not an ICharacter, null ones included, so the result can be
    // shorter than the record's list but keeps its order.
    for (const auto& item : record->characters())
        if (auto character = std::dynamic_pointer_cast<ICharacter>(item))
            owned.push_back(std::move(character));
    return owned;
}

// Needs both the user data and a progress record, since the lookup takes the record as an
// argument; with either absent the result is null. The local shared pointers keep both objects
// alive while the raw pointers are in use.
std::shared_ptr<IUpgradeable> PlayerItems::GetUpgradeableFromData(UpgradeableType type,
                                                                  const IProgressData& data) const {
    const std::shared_ptr<UserData> player = worlds_.userData();
    const std::shared_ptr<UserProgressData> record = worlds_.CurrentOrMode();
    return player != nullptr && record != nullptr ? player->GetUpgradeableFromData(type, &data, record.get())
                                                  : nullptr;
}

// Without user data or a record everything counts as locked.
bool PlayerItems::IsUnlocked(UpgradeableType type, const IProgressData& data) const {
    const std::shared_ptr<UserData> player = worlds_.userData();
    const std::shared_ptr<UserProgressData> record = worlds_.CurrentOrMode();
    return player != nullptr && record != nullptr && player->IsUnlocked(type, &data, record.get());
}

int32_t PlayerItems::highestCostumeLevel() const {
    const std::shared_ptr<UserProgressData> record = worlds_.CurrentOrMode();
    // With no record the level reads as 1, not 0, so callers get a first level rather than an
    // empty value.
    return record != nullptr ? record->highestCostumeLevel() : 1;
}

void PlayerItems::SetHighestCostumeLevel(int32_t level) {
    if (const std::shared_ptr<UserProgressData> record = worlds_.CurrentOrMode())
        record->SetHighestCostumeLevel(level);
}

// --- cards -----------------------------------------------------------------------------

std::shared_ptr<Cards> PlayerItems::cards() const {
    const std::shared_ptr<UserProgressData> record = worlds_.CurrentOrMode();
    return record ? record->cards() : nullptr;
}

// Reads the record for the content the caller names rather than the one CurrentOrMode would give,
// and counts 0 when there is none.
int32_t PlayerItems::GetCardAmount(UserDataContent content, const std::string& cardType) const {
    const std::shared_ptr<UserProgressData> record = worlds_.Progress(content);
    return record ? record->cards()->GetCardAmount(cardType) : 0;
}

bool PlayerItems::AddCards(const IProgressData& asset, int32_t amount, const CardChange& change) {
    // Target turns the requested content type into the one whose record is changed. The
    // untranslated forceContentType is still what goes to Cards as the last argument, so the two
    // values can differ.
    const std::shared_ptr<UserProgressData> record =
        worlds_.Progress(worlds_.Target(change.forceContentType));
    if (record == nullptr)
        return false;
    return record->cards()->AddCards(asset, amount,
                                     {change.sendTelvarEvent, change.source, change.subSource,
                                      change.itemType, change.itemName, change.itemAmount},
                                     int32_t(change.forceContentType));
}

void PlayerItems::RemoveCards(const std::string& cardType, int32_t amount, const CardChange& change) {
    // Picks the record the same way as AddCards, so a change with the same forceContentType adds
    // to and removes from the same place. With no record the removal is silently skipped.
    const std::shared_ptr<UserProgressData> record =
        worlds_.Progress(worlds_.Target(change.forceContentType));
    if (record == nullptr)
        return;
    record->cards()->RemoveCards(cardType, amount,
                                 {change.sendTelvarEvent, change.source, change.subSource, change.itemType,
                                  change.itemName, change.itemAmount},
                                 int32_t(change.forceContentType));
}

// --- cost tables -------------------------------------------------------------------------

namespace {

const CoreConfigurationData* CoreConfiguration() {
    const DataManager* data = DataManager::instance();
    return data ? data->coreConfigurationData() : nullptr;
}

std::shared_ptr<EventBalanceData> EventBalance(UserDataContent mode) {
    // Null here is the signal to use the core configuration: it comes back in every other mode,
    // and also in an event whose balance data is not there.
    if (mode != UserDataContent::TimeLimitedEvent)
        return nullptr;
    const DataManager* data = DataManager::instance();
    return data ? data->eventBalance : nullptr;
}

std::shared_ptr<Data::Configuration::UpgradeCostsConfigurationData> EventUpgradeCosts(UserDataContent mode) {
    const std::shared_ptr<EventBalanceData> balance = EventBalance(mode);
    return balance ? balance->upgradeCostsConfigurationData() : nullptr;
}

// The core configuration's impulse-buy answer; a type or rarity it has no
// settings for is logged and answers false.
template <class Question>
bool AskCoreImpulseBuy(const CoreConfigurationData& core, const IProgressData& progressData,
                       Question question) {
    // Only NotImplementedException becomes a false answer; any other exception carries on to the
    // caller.
    try {
        return (core.*question)(progressData);
    } catch (const Engine::NotImplementedException& e) {
        Moorfield::Core::Debug::LogError(std::string("[UserDataService] no impulse buy: ") + e.what());
        return false;
    }
}

}  // namespace

std::optional<UpgradeCosts> PlayerItems::GetUpgradeCosts(ItemRarity rarity, int32_t upgradeLevel,
                                                         UpgradeableType type) const {
    // Once an event table exists it has the last word. If it has no entry for, say, level 7, the
    // result is empty even when the core table has one.
    if (const auto event = EventUpgradeCosts(worlds_.mode())) {
        const UpgradeCosts* costs = event->GetUpgradeCostsByRarity(rarity, upgradeLevel, type);
        // Returns a copy, so the caller does not depend on the table staying alive after the local
        // shared pointer is released.
        return costs ? std::optional<UpgradeCosts>(*costs) : std::nullopt;
    }
    const CoreConfigurationData* core = CoreConfiguration();
    if (core == nullptr)
        return std::nullopt;
    const UpgradeCosts* costs = core->GetUpgradeCostsByRarity(rarity, upgradeLevel, type);
    // The null test must come first because the usability check dereferences the entry. An entry
    // that fails the check is reported as absent.
    if (costs == nullptr || !Data::Configuration::IsUsableUpgradeCost(*costs, "[UserDataService]"))
        return std::nullopt;
    return *costs;
}

bool PlayerItems::CanImpulseBuyCardsForUpgrade(const IProgressData& progressData) const {
    // Uses the same event-before-core choice as GetUpgradeCosts, so the offer and the price come
    // from the same source.
    if (const auto event = EventUpgradeCosts(worlds_.mode()))
        return event->CanImpulseBuyCardsForUpgrade(progressData);
    const CoreConfigurationData* core = CoreConfiguration();
    return core != nullptr &&
           AskCoreImpulseBuy(*core, progressData, &CoreConfigurationData::CanImpulseBuyCardsForUpgrade);
}

bool PlayerItems::CanImpulseBuySoftCurrencyForUpgrade(const IProgressData& progressData) const {
    if (const auto event = EventUpgradeCosts(worlds_.mode()))
        return event->CanImpulseBuySoftCurrencyForUpgrade(progressData);
    const CoreConfigurationData* core = CoreConfiguration();
    return core != nullptr && AskCoreImpulseBuy(*core, progressData,
                                                &CoreConfigurationData::CanImpulseBuySoftCurrencyForUpgrade);
}

std::optional<RandomCardWeighting> PlayerItems::GetRandomCardWeighting(ItemRarity rarity) const {
    if (const std::shared_ptr<EventBalanceData> balance = EventBalance(worlds_.mode())) {
        // Unlike the cost table, event balance data without a weighting asset falls through to the
        // core configuration. An asset that exists but lacks this rarity gives an empty result
        // instead.
        if (const auto asset = balance->randomCardWeightingConfigurationData()) {
            // The event's own asset takes no remote override.
            const auto settings = asset->GetSettings(std::nullopt, {});
            const RandomCardWeighting* weighting = settings.GetRandomCardWeighting(rarity);
            // The value is copied out while settings is still in scope, as the pointer may lead
            // into that local object.
            return weighting ? std::optional<RandomCardWeighting>(*weighting) : std::nullopt;
        }
    }
    const CoreConfigurationData* core = CoreConfiguration();
    if (core == nullptr)
        return std::nullopt;
    RandomCardWeightingConfigurationData::RemoteSettings remote;
    // Without a remote config service, remote stays default-constructed and is passed on that way.
    // The lambda holds a plain pointer, so it must not be kept longer than the service lives.
    if (const auto* service = Services::RemoteConfig::RemoteConfigService::instance)
        remote = [service](const std::string& key) { return service->FindSettings(key); };
    // The mode is passed along because an event without its own asset also ends up here.
    return core->GetRandomContentSpecificCardWeighting(rarity, worlds_.mode(), remote);
}

// --- events ------------------------------------------------------------------------------

void PlayerItems::Follow() {
    // Clearing comes before the null check, so a call without user data leaves no old
    // subscriptions in the list, and repeated calls do not pile up entries.
    subscriptions_.clear();
    const std::shared_ptr<UserData> data = worlds_.userData();
    if (data == nullptr)
        return;
    // The handlers capture this, so they must not outlive this object. They drop the added item:
    // listeners learn that something was added, not what.
    subscriptions_.push_back(
        data->onCharacterAdded.Subscribe([this](IUpgradeable&) { characterAdded_.Invoke(); }));
    subscriptions_.push_back(
        data->onCostumeAdded.Subscribe([this](IUpgradeable&) { costumeAdded_.Invoke(); }));
    // Listens to the cards of the record that is current now, and skips this when there is none;
    // the two subscriptions above stay in place either way.
    if (const std::shared_ptr<UserProgressData> record = worlds_.current())
        subscriptions_.push_back(
            record->cards()->onCardsChanged.Subscribe([this] { cardsChanged_.Invoke(); }));
}
