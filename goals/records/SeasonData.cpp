#include "goals/records/SeasonData.h"

#include "data/records/DataLists.h"
#include "data/records/DataReferences.h"

#include "core/Debug.h"
#include "goals/records/FinaleBossData.h"
#include "goals/records/GoalTargetData.h"

int32_t SeasonData::maxSimultaneousGoals() const {
    if (_maxSimultaneousGoals >= 1 && _maxSimultaneousGoals <= 3)
        return _maxSimultaneousGoals;
    Moorfield::Core::Debug::LogError("[SeasonData] " + name + ": _maxSimultaneousGoals " +
                                     std::to_string(_maxSimultaneousGoals) + " is not 1 to 3; held to it");
    return _maxSimultaneousGoals < 1 ? 1 : 3;
}

std::vector<std::shared_ptr<GoalTargetData>> SeasonData::GoalChain(GoalType type) const {
    const GoalRefs* refs = type == GoalType::Easy     ? &_easyGoalsAssetReference
                           : type == GoalType::Medium ? &_mediumGoalsAssetReference
                           : type == GoalType::Hard   ? &_hardGoalsAssetReference
                                                      : nullptr;
    std::vector<std::shared_ptr<GoalTargetData>> chain;
    if (refs == nullptr)
        return chain;
    for (const auto& ref : *refs) {
        auto& held = const_cast<Moorfield::Services::AssetManagement::AssetReferenceGoalTargetData&>(ref);
        chain.push_back(held.IsAssetPathAssigned() ? held.asset() : nullptr);
    }
    return chain;
}

std::shared_ptr<FinaleBossData> SeasonData::finaleBossData() const {
    auto& held = const_cast<Moorfield::Services::AssetManagement::AssetReferenceFinaleBossData&>(
        _finaleBossDataAssetReference);
    return held.IsAssetPathAssigned() ? held.asset() : nullptr;
}

int32_t SeasonData::totalGoalsInSeason() const {
    return int32_t(_easyGoalsAssetReference.size() + _mediumGoalsAssetReference.size() +
                   _hardGoalsAssetReference.size());
}

bool SeasonData::GoalWasActivated(GoalState& easy, GoalState& medium, GoalState& hard,
                                  const GoalTargetData& goal) const {
    const std::pair<GoalType, GoalState*> chains[] = {
        {GoalType::Easy, &easy}, {GoalType::Medium, &medium}, {GoalType::Hard, &hard}};
    for (const auto& [type, state] : chains) {
        const auto chain = GoalChain(type);
        for (size_t i = 0; i < chain.size(); ++i)
            if (chain[i].get() == &goal && state->IsGoalIndexComplete(int32_t(i)))
                return true;
    }
    return false;
}

void RegisterSeasonDataTypes() {
    static const bool once = [] {
        Engine::RegisterBuiltInAssetTypes();
        RegisterGoalTargetDataTypes();
        RegisterFinaleBossDataTypes();
        using Engine::Fields;
        Fields::Register<SeasonData, Engine::Asset>(
            "SeasonData",
            {Fields::Field("_startingCash", &SeasonData::_startingCash),
             Fields::Field("_maxSimultaneousGoals", &SeasonData::_maxSimultaneousGoals, 3),
             Fields::Field("_easyGoalsAssetReference", &SeasonData::_easyGoalsAssetReference),
             Fields::Field("_mediumGoalsAssetReference", &SeasonData::_mediumGoalsAssetReference),
             Fields::Field("_hardGoalsAssetReference", &SeasonData::_hardGoalsAssetReference),
             Fields::Field("_goalsUntilComplete", &SeasonData::_goalsUntilComplete),
             Fields::Field("_finaleBossDataAssetReference", &SeasonData::_finaleBossDataAssetReference)});
        Moorfield::Services::AssetManagement::RegisterReferenceType<AssetReferenceSeasonData>(
            "AssetReferenceSeasonData");
        Engine::Fields::Register<SeasonAssetReferenceDataList, Engine::Asset>(
            "SeasonAssetReferenceDataList", SeasonAssetReferenceDataList::ListFields());
        return true;
    }();
    (void)once;
}
