/*
 * Holds one event's links to its data assets and works out its liquor conversion and milestone
 * progress. The link block pairs loadable references with optional held assets; an accessor
 * prefers the held asset where there is a slot for one and otherwise resolves the reference. The
 * threshold methods all go through _sortedMilestoneThresholds, which builds a sorted copy on first
 * use, so they never read the stored list directly. RegisterEventBalanceDataType tells the field
 * registry which members and references are stored; the held assets and the sorted copy are not
 * among them.
 */
#include "economy/records/EventBalanceData.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Debug.h"
#include "data/records/CoreFieldCodecs.h"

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
    // The using line does not bring in the base's default constructor. Links default-constructs
    // its references, so they come through this one.
    LinkReference() = default;
};

}  // namespace

// The balance's references, under the names the event subsystem stores them by.
class AssetReferenceSeasonDataList : public LinkReference<SeasonAssetReferenceDataList> {};
class AssetReferenceBusinessDataList : public LinkReference<BusinessAssetReferenceDataList> {};
class AssetReferenceCharacterDataList : public LinkReference<CharacterAssetReferenceDataList> {};
class AssetReferenceCostumeDataList : public LinkReference<CostumeAssetReferenceDataList> {};
class AssetReferencePromoConfigurationData : public LinkReference<PromoConfigurationData> {};
class AssetReferenceGlobalPromoConfigurationData : public LinkReference<GlobalPromoConfigurationData> {};
class AssetReferenceAdBonusData : public LinkReference<AdBonusData> {};
class AssetReferenceUpgradeCostsConfigurationData
    : public LinkReference<Data::Configuration::UpgradeCostsConfigurationData> {};
class AssetReferenceRandomCardWeightingConfigurationData
    : public LinkReference<RandomCardWeightingConfigurationData> {};

// The header only declares this type, so code that touches its members has to sit below this point
// in this file. The references are filled through the registered fields; the held pointers are set
// only by the setters and win over the reference of the same name. The economy, the two promo
// configurations and the ad bonus have no held slot and always come from their reference.
struct EventBalanceData::Links {
    AssetReferenceEconomy economy;
    AssetReferenceSeasonDataList seasons;
    AssetReferencePromoConfigurationData promoConfiguration;
    AssetReferenceGlobalPromoConfigurationData globalPromoConfiguration;
    AssetReferenceAdBonusData adBonusData;
    AssetReferenceBusinessDataList businesses;
    AssetReferenceCharacterDataList characters;
    AssetReferenceCostumeDataList costumes;
    AssetReferenceUpgradeCostsConfigurationData upgradeCostsConfigurationData;
    AssetReferenceRandomCardWeightingConfigurationData randomCardWeightingConfigurationData;
    std::shared_ptr<Data::Configuration::UpgradeCostsConfigurationData> heldUpgradeCosts;
    std::shared_ptr<RandomCardWeightingConfigurationData> heldCardWeighting;
    std::shared_ptr<CharacterAssetReferenceDataList> heldCharacters;
    std::shared_ptr<CostumeAssetReferenceDataList> heldCostumes;
    std::shared_ptr<BusinessAssetReferenceDataList> heldBusinesses;
    std::shared_ptr<SeasonAssetReferenceDataList> heldSeasons;
};

// The accessors and setters use _links without a null check, so they rely on the block being made
// here.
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
    return _links->heldSeasons != nullptr ? _links->heldSeasons : Linked(_links->seasons);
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
    return _links->heldBusinesses != nullptr ? _links->heldBusinesses : Linked(_links->businesses);
}
std::shared_ptr<CharacterAssetReferenceDataList> EventBalanceData::characters() {
    return _links->heldCharacters != nullptr ? _links->heldCharacters : Linked(_links->characters);
}
std::shared_ptr<CostumeAssetReferenceDataList> EventBalanceData::costumes() {
    return _links->heldCostumes != nullptr ? _links->heldCostumes : Linked(_links->costumes);
}
void EventBalanceData::SetLists(std::shared_ptr<CharacterAssetReferenceDataList> characters,
                                std::shared_ptr<CostumeAssetReferenceDataList> costumes,
                                std::shared_ptr<BusinessAssetReferenceDataList> businesses,
                                std::shared_ptr<SeasonAssetReferenceDataList> seasons) {
    // All four slots are overwritten together. To replace one list and keep the other overrides,
    // pass those again; a null drops the override for that list.
    _links->heldCharacters = std::move(characters);
    _links->heldCostumes = std::move(costumes);
    _links->heldBusinesses = std::move(businesses);
    _links->heldSeasons = std::move(seasons);
}

double EventBalanceData::ConvertEventLiquorToPermanentLiquor(double eventLiquor) const {
    // With a rate of 0.5, 25 event liquor gives 12.5 and so 12; with a cap of 1000, 5000 gives
    // 2500 and is cut to 1000.
    const double converted = std::floor(_liquorConversionRate * eventLiquor);
    // The cap is tested too, because std::min(converted, NaN) returns converted and the conversion
    // would then have no upper limit. A NaN rate or amount shows up in the product, as does zero
    // times infinity.
    if (std::isnan(converted) || std::isnan(_liquorConversionMax) || converted < 0) {
        Moorfield::Core::Debug::LogError("EventBalanceData: cannot convert " + std::to_string(eventLiquor) +
                                         " event liquor at the rate " +
                                         std::to_string(_liquorConversionRate) + "; it converts to 0.");
        return 0;
    }
    // The outer max matters when the cap itself is negative: the result is then 0, not a negative
    // amount.
    return std::max(0.0, std::min(converted, _liquorConversionMax));
}

const std::vector<double>& EventBalanceData::_sortedMilestoneThresholds() {
    // The stored list is read only on the first call, so thresholds changed after that do not show
    // here. The returned reference stays valid as long as the balance lives.
    if (!_sorted) {
        _sortedThresholds.clear();
        for (double threshold : _milestoneThresholds) {
            // NaN compares false with everything, which breaks the strict ordering std::sort
            // requires, so it must not reach the sort.
            if (std::isnan(threshold)) {
                Moorfield::Core::Debug::LogError("EventBalanceData " + name +
                                                 ": a milestone threshold is not a number; it is left out.");
                continue;
            }
            _sortedThresholds.push_back(threshold);
        }
        std::sort(_sortedThresholds.begin(), _sortedThresholds.end());
        // Set last: if building the copy throws, the next call clears the partial list and starts
        // again.
        _sorted = true;
    }
    return _sortedThresholds;
}

int32_t EventBalanceData::GetLastThresholdIndex() {
    // One past the last subscript: thresholds 10, 20 and 40 give 3.
    return static_cast<int32_t>(_sortedMilestoneThresholds().size());
}

double EventBalanceData::GetLastThresholdValue() {
    const std::vector<double>& sorted = _sortedMilestoneThresholds();
    return sorted.empty() ? 0 : sorted.back();
}

double EventBalanceData::GetThresholdValueAtIndex(int32_t index) {
    const std::vector<double>& sorted = _sortedMilestoneThresholds();
    // front() and back() are undefined on an empty vector, so this test comes first. The negative
    // test must precede the cast below, where -1 would become a huge size_t and pick the largest
    // threshold instead of the first.
    if (sorted.empty())
        return 0;
    if (index < 0)
        return sorted.front();
    return size_t(index) < sorted.size() ? sorted[size_t(index)] : sorted.back();
}

int32_t EventBalanceData::GetThresholdIndexAtValue(double value) {
    const std::vector<double>& sorted = _sortedMilestoneThresholds();
    // upper_bound finds the first threshold greater than the value, so one equal to the value
    // counts as reached. With 10, 20 and 40, a value of 20 gives 2, which is also the subscript of
    // the next threshold to reach, 40.
    return static_cast<int32_t>(std::upper_bound(sorted.begin(), sorted.end(), value) - sorted.begin());
}

bool EventBalanceData::IsValueLastMilestone(double value) {
    const std::vector<double>& sorted = _sortedMilestoneThresholds();
    // Strictly past: a value equal to the largest threshold gives false here, although
    // GetThresholdIndexAtValue already counts that threshold as reached.
    return sorted.empty() || sorted.back() < value;
}

float EventBalanceData::GetProgressForMilestoneAtValue(double value) {
    const std::vector<double>& sorted = _sortedMilestoneThresholds();
    if (sorted.empty())
        return 1;
    // Without this, upper_bound would run to the end for NaN and std::min(1.0, NaN) would return
    // 1, showing full progress.
    if (std::isnan(value))
        return 0;
    size_t i = size_t(std::upper_bound(sorted.begin(), sorted.end(), value) - sorted.begin());
    // Past the largest threshold there is no next one, so the last interval is used again. With
    // 10, 20 and 40, a value of 25 lies between 20 and 40 and gives 5 / 20 = 0.25; a value of 50
    // gives 30 / 20, which the min below cuts to 1.
    if (i == sorted.size())
        i = sorted.size() - 1;
    const double upper = sorted[i];
    // The first interval starts at 0, so with a first threshold of 10 a value of 4 gives 0.4.
    const double lower = i > 0 ? sorted[i - 1] : 0;
    // Guards the division against an empty or reversed interval. That happens when the two largest
    // thresholds are equal and the value has reached them (10, 20, 20 with 25 gives 1), or when
    // the first threshold is 0 or less and the value is below it (gives 0).
    if (!(upper > lower))
        return value >= upper ? 1.0f : 0.0f;
    return static_cast<float>(std::min(1.0, (value - lower) / (upper - lower)));
}

std::shared_ptr<Data::Configuration::UpgradeCostsConfigurationData>
EventBalanceData::upgradeCostsConfigurationData() {
    // The held asset is checked first, so while one is set the reference is not asked to load.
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
    // The lambda runs during the initialisation of a local static, so later calls skip it. If it
    // throws, the static stays uninitialised and the next call runs the registration again.
    static const bool once = [] {
        using Engine::Fields;
        using Moorfield::Services::AssetManagement::RegisterReferenceType;
        using L = EventBalanceData::Links;
        Engine::RegisterBuiltInAssetTypes();
        // The strings are separate from the class names: renaming a class here must leave its
        // string alone, or data stored under the old name no longer matches.
        RegisterReferenceType<AssetReferenceSeasonDataList>("AssetReferenceSeasonDataList");
        RegisterReferenceType<AssetReferenceBusinessDataList>("AssetReferenceBusinessDataList");
        RegisterReferenceType<AssetReferenceCharacterDataList>("AssetReferenceCharacterDataList");
        RegisterReferenceType<AssetReferenceCostumeDataList>("AssetReferenceCostumeDataList");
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
        // The field names are strings as well and follow the same rule. The values 1000.0 and
        // 14400.0f repeat the member initialisers in the header, so a change to one has to be made
        // in both places. A new stored member needs an entry here.
        Fields::Register<EventBalanceData, Engine::Asset>(
            "EventBalanceData",
            {Fields::Field("_upsellDialogSeasonActivate", &EventBalanceData::_upsellDialogSeasonActivate),
             LinkedField("_businesses", &EventBalanceData::_links, &L::businesses),
             LinkedField("_characters", &EventBalanceData::_links, &L::characters),
             LinkedField("_costumes", &EventBalanceData::_links, &L::costumes),
             LinkedField("_seasons", &EventBalanceData::_links, &L::seasons),
             LinkedField("_economy", &EventBalanceData::_links, &L::economy),
             LinkedField("_promoConfiguration", &EventBalanceData::_links, &L::promoConfiguration),
             LinkedField("_globalPromoConfiguration", &EventBalanceData::_links,
                         &L::globalPromoConfiguration),
             LinkedField("_adBonusData", &EventBalanceData::_links, &L::adBonusData),
             LinkedField("_upgradeCostsConfigurationData", &EventBalanceData::_links,
                         &L::upgradeCostsConfigurationData),
             LinkedField("_randomCardWeightingConfigurationData", &EventBalanceData::_links,
                         &L::randomCardWeightingConfigurationData),
             Fields::Field("_liquorConversionRate", &EventBalanceData::_liquorConversionRate),
             Fields::Field("_liquorConversionMax", &EventBalanceData::_liquorConversionMax, 1000.0),
             Fields::Field("_timerTrunkIntervalSeconds", &EventBalanceData::_timerTrunkIntervalSeconds,
                           14400.0f),
             Fields::Field("_liquorVideoAdInterval", &EventBalanceData::_liquorVideoAdInterval),
             Fields::Field("_milestoneThresholds", &EventBalanceData::_milestoneThresholds)});
        return true;
    }();
    (void)once;
}
