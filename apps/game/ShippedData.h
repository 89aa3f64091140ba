#pragma once
// The program's game-data repository until the data layer's pipeline lands:
// it reads the design-data assets of the boot list from the loaded bundles in
// order (counting them for the loading bar), takes the interface texts and the
// core settings it knows, then starts the services and the local save loop.

#include <memory>
#include <string>
#include <vector>

#include "app/ServiceBase.h"
#include "data/CoreConfigurationData.h"
#include "data/DataManager.h"
#include "data/UILocalizationSettings.h"

namespace Game {

class ShippedDataManager final : public DataManager {
public:
    ShippedDataManager();
    const CoreConfigurationData* coreConfigurationData() const override { return core_.get(); }
    const UILocalizationSettings* uiLocalizationSettings() const override { return texts_.get(); }
    Engine::Routine LoadDataAsync() override;
    Engine::Routine LoadServicesAsync() override;
    // Forgets what was loaded (a reset loads everything again).
    void Clear();

    bool allDataLoaded = false;
    std::vector<std::string> missingAssets;

private:
    std::shared_ptr<CoreConfigurationData> core_;
    std::shared_ptr<UILocalizationSettings> texts_;
};

// The local save loop: every localSaveAttemptSeconds, unless saving is blocked.
class SaveLoop final : public Engine::Component {
public:
    int saves = 0;

protected:
    void Start() override;

private:
    Engine::Routine Loop();
};

}  // namespace Game
