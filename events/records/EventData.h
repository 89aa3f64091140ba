#pragma once
// The time-limited event's design data, as far as the game data loads it: the
// event manager asset names the scheduled event; the scheduled event holds its
// balance (economy, seasons, promotions, ad bonus, business and character
// lists), its skin, its milestone settings and the mappings from its data
// assets to their event skins.
//
// Linked assets are read through references kept in each asset's link block,
// so that this header needs nothing of the asset layer; each accessor loads its
// asset on first use and gives nothing when it cannot be found.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/records/EventSkin.h"
#include "data/records/MapPanelMappings.h"
#include "data/records/Skins.h"
#include "economy/records/EventBalanceData.h"
#include "engine/Bundles.h"
#include "engine/Routine.h"
#include "events/records/EventMilestoneSettings.h"

class Economy;
class SeasonAssetReferenceDataList;
class BusinessAssetReferenceDataList;
class CharacterAssetReferenceDataList;
class PromoConfigurationData;
class GlobalPromoConfigurationData;
class AdBonusData;
class AbstractCharacterData;
class AbstractBusinessData;
class CharacterData;
class CostumeData;
class SeasonData;

// What all events share.
class EventCommonData : public Engine::Asset {
public:
    // The lowest season of the permanent game (its index) from which a player may play an event.
    int32_t _minimumRequiredSeason = 3;
    int32_t minimumRequiredSeason() const { return _minimumRequiredSeason; }
};

class ScheduledEventData : public Engine::Asset {
public:
    struct Links;

    ScheduledEventData();
    ~ScheduledEventData() override;

    // The event's id: the asset's own name (its file name without extension).
    std::string eventID() const;
    std::shared_ptr<EventBalanceData> balance();
    std::shared_ptr<EventSkin> skin();
    // Nothing when the event has no milestone settings.
    std::shared_ptr<EventMilestoneSettings> rewards();
    // The story scene of the milestone at the index (its reference, not loaded); none when the
    // milestone has no scene.
    std::shared_ptr<Engine::Asset> GetMilestonePlotpointReferenceAtIndex(int32_t milestoneIndex);
    // The reference in the event's story whose scene has that name; none for an empty name or "null".
    std::shared_ptr<Engine::Asset> GetMilestonePlotpointReferenceByName(const std::string& sceneName);

    EventSkinMappings mappings;
    std::shared_ptr<Links> _links;
};

class EventManagerData : public Engine::Asset {
public:
    struct Links;

    EventManagerData();
    ~EventManagerData() override;

    std::shared_ptr<ScheduledEventData> scheduledEvent();

    std::shared_ptr<Links> _links;
};

// The pairs (event skin, event data asset) of a scheduled event's mappings.
struct CharacterMapping {
    std::shared_ptr<ICharacterSkin> skin;
    std::shared_ptr<AbstractCharacterData> balance;
};
struct CostumeMapping {
    std::shared_ptr<ICostumeSkin> skin;
    std::shared_ptr<CostumeData> balance;
};
struct BusinessMapping {
    std::shared_ptr<IBusinessSkin> skin;
    std::shared_ptr<AbstractBusinessData> balance;
};
struct SeasonMapping {
    std::shared_ptr<ISeasonSkin> skin;
    std::shared_ptr<SeasonData> balance;
};
struct BusinessAssociatedCharactersMapping {
    std::shared_ptr<AbstractBusinessData> business;
    std::vector<std::shared_ptr<CharacterData>> characters;
};

class EventSkinUtils {
public:
    static std::vector<CharacterMapping> GetCharacterMappings(ScheduledEventData& event);
    static std::vector<CostumeMapping> GetCostumeMappings(ScheduledEventData& event);
    static std::vector<BusinessMapping> GetBusinessMappings(ScheduledEventData& event);
    static std::vector<SeasonMapping> GetSeasonMappings(ScheduledEventData& event);
    static std::vector<BusinessAssociatedCharactersMapping> GetAssoicatedCharacters(
        ScheduledEventData& event);
};

// Registers the types above and their references. Idempotent.
void RegisterEventDataTypes();
