#include "support/FakeDataManager.h"

#include "app/ServiceManager.h"

namespace Testing {

namespace {

Engine::Json Named(const char* shortText, const char* longText) {
    return Engine::Json{{"_shortForm", {{"_text", shortText}}}, {"_longForm", {{"_text", longText}}}};
}

}  // namespace

FakeDataManager::FakeDataManager() : previous_(DataManager::installedInstance()) {
    CoreConfigurationData::RegisterTypes();
    UILocalizationSettings::RegisterTypes();
    Engine::Fields::Overwrite(configuration,
                              Engine::Json{{"_denominations",
                                            {Named("", ""), Named("K", "Thousand"), Named("M", "Million"),
                                             Named("B", "Billion"), Named("T", "Trillion")}}});
    DataManager::SetInstance(this);
}

FakeDataManager::~FakeDataManager() {
    DataManager::SetInstance(previous_);
}

Engine::Routine FakeDataManager::LoadDataAsync() {
    ++dataLoads;
    _isInitialized = false;
    _isLocalizationInitialized = true;
    _totalFilesLoading = 1;
    _currentFilesLoaded = 1;
    _loadStage = "Loaded";
    co_return;
}

Engine::Routine FakeDataManager::LoadServicesAsync() {
    if (servicesReady) {
        // A plain pointer: the routine's own copy of the condition lives in this frame.
        const std::function<bool()>* ready = &servicesReady;
        co_yield Engine::WaitForCondition{[ready] { return (*ready)(); }};
    }
    if (ServiceManager* services = ServiceManager::instance()) {
        Engine::RoutineHandle walk = services->Initialize();
        co_yield walk;
    }
    _isInitialized = true;
    RaiseInitialized();
}

}  // namespace Testing
