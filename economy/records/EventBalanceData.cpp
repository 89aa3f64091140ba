#include "economy/records/EventBalanceData.h"

#include "data/records/AdBonusData.h"
#include "data/records/DataLists.h"
#include "data/records/DataReferences.h"
#include "data/records/PromoConfigurationData.h"
#include "data/records/RandomCardWeightingConfigurationData.h"
#include "data/records/UpgradeCostsConfigurationData.h"
#include "economy/records/Economy.h"

namespace {

template <class T>
class LinkReference : public Moorfield::Services::AssetManagement::AssetReference<T> {
public:
    using Moorfield::Services::AssetManagement::AssetReference<T>::AssetReference;
    LinkReference() = default;
};

}  // namespace

// The balance's references, under the names the event subsystem stores them by.
class AssetReferenceSeasonDataList : public LinkReference<SeasonAssetReferenceDataList> {};
class AssetReferenceBusinessDataList : public LinkReference<BusinessAssetReferenceDataList> {};
class AssetReferenceCharacterDataList : public LinkReference<CharacterAssetReferenceDataList> {};
class AssetReferencePromoConfigurationData : public LinkReference<PromoConfigurationData> {};
class AssetReferenceGlobalPromoConfigurationData : public LinkReference<GlobalPromoConfigurationData> {};
class AssetReferenceAdBonusData : public LinkReference<AdBonusData> {};
class AssetReferenceUpgradeCostsConfigurationData
    : public LinkReference<Data::Configuration::UpgradeCostsConfigurationData> {};
class AssetReferenceRandomCardWeightingConfigurationData
    : public LinkReference<RandomCardWeightingConfigurationData> {};

struct EventBalanceData::Links {
    AssetReferenceEconomy economy;
    AssetReferenceSeasonDataList seasons;
    AssetReferencePromoConfigurationData promoConfiguration;
    AssetReferenceGlobalPromoConfigurationData globalPromoConfiguration;
    AssetReferenceAdBonusData adBonusData;
    AssetReferenceBusinessDataList businesses;
    AssetReferenceCharacterDataList characters;
    AssetReferenceUpgradeCostsConfigurationData upgradeCostsConfigurationData;
    AssetReferenceRandomCardWeightingConfigurationData randomCardWeightingConfigurationData;
    std::shared_ptr<Data::Configuration::UpgradeCostsConfigurationData> heldUpgradeCosts;
    std::shared_ptr<RandomCardWeightingConfigurationData> heldCardWeighting;
};

EventBalanceData::EventBalanceData() : _links(std::make_shared<Links>()) {}
EventBalanceData::~EventBalanceData() = default;

namespace {
// A reference without a path names nothing: no load is tried.
template <class R>
auto Linked(R& reference) -> decltype(reference.asset()) {
    return reference.IsAssetPathAssigned() ? reference.asset() : nullptr;
}
}  // namespace

std::shared_ptr<Economy> EventBalanceData::economy() {
    return Linked(_links->economy);
}
std::shared_ptr<SeasonAssetReferenceDataList> EventBalanceData::seasons() {
    return Linked(_links->seasons);
}
std::shared_ptr<PromoConfigurationData> EventBalanceData::promoConfiguration() {
    return Linked(_links->promoConfiguration);
}
std::shared_ptr<GlobalPromoConfigurationData> EventBalanceData::globalPromoConfiguration() {
    return Linked(_links->globalPromoConfiguration);
}
std::shared_ptr<AdBonusData> EventBalanceData::adBonusData() {
    return Linked(_links->adBonusData);
}
std::shared_ptr<BusinessAssetReferenceDataList> EventBalanceData::businesses() {
    return Linked(_links->businesses);
}
std::shared_ptr<CharacterAssetReferenceDataList> EventBalanceData::characters() {
    return Linked(_links->characters);
}

std::shared_ptr<Data::Configuration::UpgradeCostsConfigurationData>
EventBalanceData::upgradeCostsConfigurationData() {
    if (_links->heldUpgradeCosts != nullptr)
        return _links->heldUpgradeCosts;
    return Linked(_links->upgradeCostsConfigurationData);
}
std::shared_ptr<RandomCardWeightingConfigurationData>
EventBalanceData::randomCardWeightingConfigurationData() {
    if (_links->heldCardWeighting != nullptr)
        return _links->heldCardWeighting;
    return Linked(_links->randomCardWeightingConfigurationData);
}
void EventBalanceData::SetUpgradeCostsConfigurationData(
    std::shared_ptr<Data::Configuration::UpgradeCostsConfigurationData> asset) {
    _links->heldUpgradeCosts = std::move(asset);
}
void EventBalanceData::SetRandomCardWeightingConfigurationData(
    std::shared_ptr<RandomCardWeightingConfigurationData> asset) {
    _links->heldCardWeighting = std::move(asset);
}

void RegisterEventBalanceDataType() {
    static const bool once = [] {
        using Engine::Fields;
        using Moorfield::Services::AssetManagement::RegisterReferenceType;
        using L = EventBalanceData::Links;
        Engine::RegisterBuiltInAssetTypes();
        RegisterReferenceType<AssetReferenceSeasonDataList>("AssetReferenceSeasonDataList");
        RegisterReferenceType<AssetReferenceBusinessDataList>("AssetReferenceBusinessDataList");
        RegisterReferenceType<AssetReferenceCharacterDataList>("AssetReferenceCharacterDataList");
        RegisterReferenceType<AssetReferencePromoConfigurationData>("AssetReferencePromoConfigurationData");
        RegisterReferenceType<AssetReferenceGlobalPromoConfigurationData>(
            "AssetReferenceGlobalPromoConfigurationData");
        RegisterReferenceType<AssetReferenceAdBonusData>("AssetReferenceAdBonusData");
        RegisterReferenceType<AssetReferenceEconomy>("AssetReferenceEconomy");
        RegisterUpgradeCostsConfigurationType();
        RegisterRandomCardWeightingConfigurationType();
        RegisterReferenceType<AssetReferenceUpgradeCostsConfigurationData>(
            "AssetReferenceUpgradeCostsConfigurationData");
        RegisterReferenceType<AssetReferenceRandomCardWeightingConfigurationData>(
            "AssetReferenceRandomCardWeightingConfigurationData");
        Fields::Register<EventBalanceData, Engine::Asset>(
            "EventBalanceData",
            {Fields::Field("_upsellDialogSeasonActivate", &EventBalanceData::_upsellDialogSeasonActivate),
             Fields::Field("_timerTrunkIntervalSeconds", &EventBalanceData::_timerTrunkIntervalSeconds),
             LinkedField("_economy", &EventBalanceData::_links, &L::economy),
             LinkedField("_seasons", &EventBalanceData::_links, &L::seasons),
             LinkedField("_promoConfiguration", &EventBalanceData::_links, &L::promoConfiguration),
             LinkedField("_globalPromoConfiguration", &EventBalanceData::_links,
                         &L::globalPromoConfiguration),
             LinkedField("_adBonusData", &EventBalanceData::_links, &L::adBonusData),
             LinkedField("_businesses", &EventBalanceData::_links, &L::businesses),
             LinkedField("_characters", &EventBalanceData::_links, &L::characters),
             LinkedField("_upgradeCostsConfigurationData", &EventBalanceData::_links,
                         &L::upgradeCostsConfigurationData),
             LinkedField("_randomCardWeightingConfigurationData", &EventBalanceData::_links,
                         &L::randomCardWeightingConfigurationData)});
        return true;
    }();
    (void)once;
}
