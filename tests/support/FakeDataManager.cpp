#include "support/FakeDataManager.h"

#include "core/text/FormattingUtilities.h"
#include "support/StandardDenominations.h"

namespace Testing {

FakeDataManager::FakeDataManager()
    : previous_(DataManager::installedInstance()), previousFormatting_(FormattingUtilities::denominations()) {
    CoreConfigurationData::RegisterTypes();
    UILocalizationSettings::RegisterTypes();
    Engine::Fields::Overwrite(configuration, StandardDenominations::Fields());
    DataManager::SetInstance(this);
    // Held, not owned: the member outlives what the formatting is told here.
    FormattingUtilities::SetDenominations(
        std::shared_ptr<const CoreConfigurationData>(std::shared_ptr<void>(), &configuration));
}

FakeDataManager::~FakeDataManager() {
    FormattingUtilities::SetDenominations(previousFormatting_);
    DataManager::SetInstance(previous_);
}

Engine::Routine FakeDataManager::LoadDataAsync(DataLoadConditions) {
    ++dataLoads;
    _isInitialized = false;
    _isLocalizationInitialized = true;
    _totalFilesLoading = 1;
    _currentFilesLoaded = 1;
    _loadStage = "Loaded";
    if (dataReady) {
        // A plain pointer: the routine's own copy of the condition lives in this frame.
        const std::function<bool()>* ready = &dataReady;
        co_yield Engine::WaitForCondition{[ready] { return (*ready)(); }};
    }
    _allDataLoaded = true;
}

}  // namespace Testing
