#pragma once
// A game-data repository for tests: installs itself while it lives, and holds a
// core configuration whose denominations default to "", K/Thousand,
// M/Million, B/Billion, T/Trillion.

#include <functional>

#include "data/DataManager.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/Denomination.h"
#include "data/records/UILocalizationSettings.h"
#include "economy/records/BusinessData.h"

namespace Testing {

class FakeDataManager final : public DataManager {
public:
    FakeDataManager();
    ~FakeDataManager() override;
    FakeDataManager(const FakeDataManager&) = delete;
    FakeDataManager& operator=(const FakeDataManager&) = delete;

    const CoreConfigurationData* coreConfigurationData() const override {
        return hasConfiguration ? &configuration : nullptr;
    }

    const UILocalizationSettings* uiLocalizationSettings() const override {
        return hasTexts ? &texts : nullptr;
    }

    // The boot's load routines: the texts are ready as soon as the data load
    // starts; the services start (the service manager's walk) once
    // servicesReady holds, then isInitialized is set and onInitialized raised.
    Engine::Routine LoadDataAsync() override;
    Engine::Routine LoadServicesAsync() override;
    std::function<bool()> servicesReady;
    int dataLoads = 0;

    CoreConfigurationData configuration;
    bool hasConfiguration = true;
    UILocalizationSettings texts;
    bool hasTexts = true;

    // Files a business's design data in a world's list, as the data load does.
    void AddBusiness(const std::shared_ptr<BusinessData>& data,
                     UserDataContent world = UserDataContent::Permanent) {
        AddBusinessData(data, world);
    }

    // Sets isInitialized, as the end of the services start does.
    void MarkInitialized() { _isInitialized = true; }
    void MarkLocalizationInitialized() { _isLocalizationInitialized = true; }

private:
    DataManager* previous_;
};

}  // namespace Testing
