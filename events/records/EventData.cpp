#include "events/records/EventData.h"

#include "data/records/DataLists.h"
#include "data/records/DataReferences.h"
#include "data/records/EventThemeSettings.h"
#include "data/records/EventUISettings.h"
#include "economy/records/BusinessData.h"
#include "economy/records/CharacterData.h"
#include "events/records/SkinData.h"
#include "goals/records/SeasonData.h"

using Moorfield::Services::AssetManagement::AssetReferenceDataAsset;
using Moorfield::Services::AssetManagement::RegisterReferenceType;

namespace {

// A milestone settings reference, for the scheduled event's rewards.
class AssetReferenceEventMilestoneSettings
    : public Moorfield::Services::AssetManagement::AssetReference<EventMilestoneSettings> {
public:
    using Moorfield::Services::AssetManagement::AssetReference<EventMilestoneSettings>::AssetReference;
    AssetReferenceEventMilestoneSettings() = default;
};
class AssetReferenceScheduledEventData
    : public Moorfield::Services::AssetManagement::AssetReference<ScheduledEventData> {
public:
    using Moorfield::Services::AssetManagement::AssetReference<ScheduledEventData>::AssetReference;
    AssetReferenceScheduledEventData() = default;
};

// One stored mapping: the event skin and the event data asset it dresses.
template <class BalanceReference>
struct StoredMapping : Engine::Record {
    AssetReferenceDataAsset skin;
    BalanceReference balance;
};
using StoredCharacterMapping = StoredMapping<AssetReferenceAbstractCharacterData>;
using StoredCostumeMapping = StoredMapping<AssetReferenceCostumeData>;
using StoredBusinessMapping = StoredMapping<AssetReferenceBusinessData>;
using StoredSeasonMapping = StoredMapping<AssetReferenceSeasonData>;

struct StoredAssociatedCharacters : Engine::Record {
    AssetReferenceBusinessData business;
    std::vector<AssetReferenceCharacterData> characters;
};

template <class Mapping>
void RegisterMapping(const char* name) {
    Engine::Fields::Register<Mapping>(name, {Engine::Fields::Field("skin", &Mapping::skin),
                                             Engine::Fields::Field("balance", &Mapping::balance)});
}

template <class Skin, class Data, class Stored, class Out>
std::vector<Out> Mappings(std::vector<Stored>& stored) {
    std::vector<Out> out;
    for (Stored& entry : stored) {
        auto skin = std::dynamic_pointer_cast<Skin>(entry.skin.asset());
        auto balance = entry.balance.asset();
        if (skin != nullptr && balance != nullptr)
            out.push_back(Out{skin, balance});
    }
    return out;
}

}  // namespace

struct EventManagerData::Links {
    AssetReferenceScheduledEventData scheduledEvent;
};

struct ScheduledEventData::Links {
    AssetReferenceEventBalanceData balance;
    AssetReferenceEventSkin skin;
    AssetReferenceEventMilestoneSettings rewards;
    std::vector<StoredCharacterMapping> characterMappings;
    std::vector<StoredCostumeMapping> costumeMappings;
    std::vector<StoredBusinessMapping> businessMappings;
    std::vector<StoredSeasonMapping> seasonMappings;
    std::vector<StoredAssociatedCharacters> associatedCharacters;
};

EventManagerData::EventManagerData() : _links(std::make_shared<Links>()) {}
EventManagerData::~EventManagerData() = default;

std::shared_ptr<ScheduledEventData> EventManagerData::scheduledEvent() {
    return _links->scheduledEvent.asset();
}

ScheduledEventData::ScheduledEventData() : _links(std::make_shared<Links>()) {}
ScheduledEventData::~ScheduledEventData() = default;

std::string ScheduledEventData::eventID() const {
    return std::string(DataListDetail::FileStem(name));
}
std::shared_ptr<EventBalanceData> ScheduledEventData::balance() {
    return _links->balance.asset();
}
std::shared_ptr<EventSkin> ScheduledEventData::skin() {
    return _links->skin.asset();
}
std::shared_ptr<EventMilestoneSettings> ScheduledEventData::rewards() {
    return _links->rewards.IsAssetPathAssigned() ? _links->rewards.asset() : nullptr;
}

std::shared_ptr<Engine::Asset> ScheduledEventData::GetMilestonePlotpointReferenceAtIndex(int32_t) {
    return nullptr;
}
std::shared_ptr<Engine::Asset> ScheduledEventData::GetMilestonePlotpointReferenceByName(const std::string&) {
    return nullptr;
}

std::vector<CharacterMapping> EventSkinUtils::GetCharacterMappings(ScheduledEventData& event) {
    return Mappings<ICharacterSkin, AbstractCharacterData, StoredCharacterMapping, CharacterMapping>(
        event._links->characterMappings);
}
std::vector<CostumeMapping> EventSkinUtils::GetCostumeMappings(ScheduledEventData& event) {
    return Mappings<ICostumeSkin, CostumeData, StoredCostumeMapping, CostumeMapping>(
        event._links->costumeMappings);
}
std::vector<BusinessMapping> EventSkinUtils::GetBusinessMappings(ScheduledEventData& event) {
    std::vector<BusinessMapping> out;
    for (auto& entry : event._links->businessMappings) {
        auto skin = std::dynamic_pointer_cast<IBusinessSkin>(entry.skin.asset());
        std::shared_ptr<AbstractBusinessData> balance = entry.balance.asset();
        if (skin != nullptr && balance != nullptr)
            out.push_back(BusinessMapping{skin, balance});
    }
    return out;
}
std::vector<SeasonMapping> EventSkinUtils::GetSeasonMappings(ScheduledEventData& event) {
    return Mappings<ISeasonSkin, SeasonData, StoredSeasonMapping, SeasonMapping>(
        event._links->seasonMappings);
}
std::vector<BusinessAssociatedCharactersMapping> EventSkinUtils::GetAssoicatedCharacters(
    ScheduledEventData& event) {
    std::vector<BusinessAssociatedCharactersMapping> out;
    for (auto& entry : event._links->associatedCharacters) {
        BusinessAssociatedCharactersMapping mapping;
        mapping.business = entry.business.asset();
        if (mapping.business == nullptr)
            continue;
        for (auto& character : entry.characters)
            if (auto loaded = character.asset())
                mapping.characters.push_back(loaded);
        out.push_back(std::move(mapping));
    }
    return out;
}

void RegisterEventDataTypes() {
    static const bool once = [] {
        Engine::RegisterBuiltInAssetTypes();
        Moorfield::Services::AssetManagement::RegisterAssetReferenceTypes();
        RegisterEventMilestoneTypes();
        RegisterEventThemeTypes();
        RegisterEventUITypes();
        Engine::Fields::Register<EventSkin, Engine::Asset>("EventSkin", {});
        Engine::Fields::Register<EventCommonData, Engine::Asset>(
            "EventCommonData",
            {Engine::Fields::Field("_minimumRequiredSeason", &EventCommonData::_minimumRequiredSeason)});
        Engine::Fields::Register<EventSkinMappings>(
            "EventSkinMappings",
            {Engine::Fields::Field("mapPanelMappings", &EventSkinMappings::mapPanelMappings),
             Engine::Fields::Field("mapPanel", &EventSkinMappings::mapPanel),
             Engine::Fields::Field("loadingScreen", &EventSkinMappings::loadingScreen),
             Engine::Fields::Field("story", &EventSkinMappings::story),
             Engine::Fields::Field("introPlotpoint", &EventSkinMappings::introPlotpoint)});
        RegisterReferenceType<AssetReferenceEventMilestoneSettings>("AssetReferenceEventMilestoneSettings");
        RegisterReferenceType<AssetReferenceScheduledEventData>("AssetReferenceScheduledEventData");
        RegisterReferenceType<AssetReferenceEventSkin>("AssetReferenceEventSkin");
        RegisterReferenceType<AssetReferenceEventBalanceData>("AssetReferenceEventBalanceData");
        RegisterMapping<StoredCharacterMapping>("CharacterMapping");
        RegisterMapping<StoredCostumeMapping>("CostumeMapping");
        RegisterMapping<StoredBusinessMapping>("BusinessMapping");
        RegisterMapping<StoredSeasonMapping>("SeasonMapping");
        Engine::Fields::Register<StoredAssociatedCharacters>(
            "BusinessAssociatedCharactersMapping",
            {Engine::Fields::Field("business", &StoredAssociatedCharacters::business),
             Engine::Fields::Field("characters", &StoredAssociatedCharacters::characters)});
        using S = ScheduledEventData;
        using L = ScheduledEventData::Links;
        Engine::Fields::Register<ScheduledEventData, Engine::Asset>(
            "ScheduledEventData",
            {LinkedField("_balance", &S::_links, &L::balance), LinkedField("_skin", &S::_links, &L::skin),
             LinkedField("_rewards", &S::_links, &L::rewards),
             Engine::Fields::Field("_mappings", &S::mappings),
             LinkedField("_characterMappings", &S::_links, &L::characterMappings),
             LinkedField("_costumeMappings", &S::_links, &L::costumeMappings),
             LinkedField("_businessMappings", &S::_links, &L::businessMappings),
             LinkedField("_seasonMappings", &S::_links, &L::seasonMappings),
             LinkedField("_associatedCharacters", &S::_links, &L::associatedCharacters)});
        Engine::Fields::Register<EventManagerData, Engine::Asset>(
            "EventManagerData", {LinkedField("_scheduledEvent", &EventManagerData::_links,
                                             &EventManagerData::Links::scheduledEvent)});
        RegisterSkinDataTypes();
        return true;
    }();
    (void)once;
}
