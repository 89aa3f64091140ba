#pragma once
// The economy of one event world: its businesses, characters, costumes and
// seasons, its formulas, promotions and ad bonus, its upgrade costs and card
// weighting, its liquor conversion, timer-crate and liquor-ad intervals, and
// its milestone thresholds. While the player is in the event, the game data,
// the configuration look-ups and the services take these in place of the
// permanent game's.
//
// The thresholds are read sorted ascending (a sorted copy made on first use;
// the stored list keeps its order). A threshold that is not a number is left
// out of the sorted list (logged). An index counts the thresholds reached: 0
// before the first, the number of thresholds once all are reached.
//
// Threading: main thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/time/SerializableTimeSpan.h"
#include "engine/Bundles.h"

class Economy;
class SeasonAssetReferenceDataList;
class BusinessAssetReferenceDataList;
class CharacterAssetReferenceDataList;
class CostumeAssetReferenceDataList;
class PromoConfigurationData;
class GlobalPromoConfigurationData;
class AdBonusData;
class RandomCardWeightingConfigurationData;
namespace Data::Configuration {
class UpgradeCostsConfigurationData;
}

// The event's own data is reached through references in the link block (so
// that this header needs nothing of the asset layer); each accessor loads its
// asset on first use and gives nothing when it cannot be found.
class EventBalanceData : public Engine::Asset {
public:
    struct Links;

    EventBalanceData();
    ~EventBalanceData() override;
    EventBalanceData(const EventBalanceData&) = delete;
    EventBalanceData& operator=(const EventBalanceData&) = delete;

    std::shared_ptr<Economy> economy();
    std::shared_ptr<SeasonAssetReferenceDataList> seasons();
    std::shared_ptr<PromoConfigurationData> promoConfiguration();
    std::shared_ptr<GlobalPromoConfigurationData> globalPromoConfiguration();
    std::shared_ptr<AdBonusData> adBonusData();
    std::shared_ptr<BusinessAssetReferenceDataList> businesses();
    std::shared_ptr<CharacterAssetReferenceDataList> characters();
    std::shared_ptr<CostumeAssetReferenceDataList> costumes();
    // Replaces the four lists (null: back to the stored reference).
    void SetLists(std::shared_ptr<CharacterAssetReferenceDataList> characters,
                  std::shared_ptr<CostumeAssetReferenceDataList> costumes,
                  std::shared_ptr<BusinessAssetReferenceDataList> businesses,
                  std::shared_ptr<SeasonAssetReferenceDataList> seasons);
    // The event's own upgrade cost tables and card weighting; null when the
    // balance carries none (the core configuration then answers).
    std::shared_ptr<Data::Configuration::UpgradeCostsConfigurationData> upgradeCostsConfigurationData();
    std::shared_ptr<RandomCardWeightingConfigurationData> randomCardWeightingConfigurationData();
    // An asset held in place of the linked one (content built in code, tests);
    // null goes back to the link.
    void SetUpgradeCostsConfigurationData(
        std::shared_ptr<Data::Configuration::UpgradeCostsConfigurationData> asset);
    void SetRandomCardWeightingConfigurationData(std::shared_ptr<RandomCardWeightingConfigurationData> asset);

    std::shared_ptr<Links> _links;

    int32_t _upsellDialogSeasonActivate = 0;
    // Permanent liquor per event liquor, and the most a conversion gives.
    double _liquorConversionRate = 0;
    double _liquorConversionMax = 1000;
    float _timerTrunkIntervalSeconds = 14400;
    Moorfield::Core::SerializableTimeSpan _liquorVideoAdInterval;
    std::vector<double> _milestoneThresholds;

    int32_t upsellDialogSeasonActivate() const { return _upsellDialogSeasonActivate; }
    double liquorConversionRate() const { return _liquorConversionRate; }
    double liquorConversionMax() const { return _liquorConversionMax; }
    float timerTrunkIntervalSeconds() const { return _timerTrunkIntervalSeconds; }
    // The liquor video ad's interval in seconds.
    double liquorVideoAdInterval() const { return _liquorVideoAdInterval.totalSeconds(); }
    const std::vector<double>& milestoneThresholds() const { return _milestoneThresholds; }
    const std::vector<double>& _sortedMilestoneThresholds();

    // The permanent liquor the event's liquor converts to: the floor of the
    // rate times the amount, at most the cap. An amount or rate that is not a
    // number, or a negative result, gives 0 (logged).
    double ConvertEventLiquorToPermanentLiquor(double eventLiquor) const;

    // The number of thresholds: the index at which all are reached.
    int32_t GetLastThresholdIndex();
    // The largest threshold; 0 without thresholds.
    double GetLastThresholdValue();
    // The sorted threshold at the index; the largest beyond the list, the first below 0, 0 without
    // thresholds.
    double GetThresholdValueAtIndex(int32_t index);
    // The number of thresholds at or below the value.
    int32_t GetThresholdIndexAtValue(double value);
    bool IsIndexLastMilestone(int32_t index) { return index == GetLastThresholdIndex(); }
    // The value is past the largest threshold (true without thresholds).
    bool IsValueLastMilestone(double value);
    // How far the value has come from the last threshold reached towards the
    // next one (past the largest: from the one before it), at most 1; 1
    // without thresholds, 0 for a value that is not a number.
    float GetProgressForMilestoneAtValue(double value);
    // The milestone progress of an event's progress record: always 0.
    template <class Progress>
    int32_t GetMilestoneProgress(const Progress&) const {
        return 0;
    }

private:
    bool _sorted = false;
    std::vector<double> _sortedThresholds;
};

// Registers the record with the field registry. Idempotent.
void RegisterEventBalanceDataType();
