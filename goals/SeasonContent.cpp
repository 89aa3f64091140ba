/*
 * Loads the permanent season list into the data manager as a step of the data load, and finds the
 * skin that a season shows. The step has to be registered before the data load runs it.
 */
#include "goals/SeasonContent.h"

#include <string>

#include "assets/AssetManager.h"
#include "data/DataKinds.h"
#include "data/DataListLoading.h"
#include "data/DataManager.h"
#include "data/records/DataLists.h"
#include "goals/records/SeasonData.h"

using Moorfield::Services::AssetManagement::AssetManager;

namespace {

Engine::Routine LoadPermanentSeasonDataListAsync(std::shared_ptr<DataManager> self) {
    // Held by shared pointer, so the callback still has a valid place to write if this routine's
    // frame is gone by then.
    auto arrived = std::make_shared<std::shared_ptr<SeasonAssetReferenceDataList>>();
    Engine::RoutineHandle fetch = AssetManager::Instance().GetAssetAsync(
        "SeasonDataList", DataListLoading::TypeName<SeasonAssetReferenceDataList>(),
        [arrived](std::shared_ptr<Engine::Asset> asset) {
            *arrived = std::dynamic_pointer_cast<SeasonAssetReferenceDataList>(asset);
        },
        {});
    co_yield fetch;
    if (*arrived != nullptr)
        self->allPermanentSeasonsData = (*arrived)->dataList();
    else
        DataListLoading::LogMissing("SeasonDataList", "the permanent seasons stay empty.");
    // Reached on both branches, so a missing list still counts as a file dealt with.
    self->CountFileLoaded();
}

}  // namespace

void RegisterSeasonContentSteps() {
    static const bool once = [] {
        DataContentSteps::Register(
            {"seasons", DataContentStep::Moment::Data, 50, LoadPermanentSeasonDataListAsync, {}});
        return true;
    }();
    (void)once;
}

namespace SeasonContent {

std::shared_ptr<ISeasonSkin> GetSkin(DataManager& data, const std::shared_ptr<SeasonData>& season) {
    if (season == nullptr)
        return nullptr;
    if (auto entered = data.EnteredSkin(season.get()))
        return entered;
    // A season that is no skin casts to null: nothing is entered, and the next call tries again.
    if (auto self = std::dynamic_pointer_cast<ISeasonSkin>(season)) {
        data.EnterSkin(season.get(), self);
        return self;
    }
    return nullptr;
}

}  // namespace SeasonContent
