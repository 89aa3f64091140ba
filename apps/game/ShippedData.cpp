/*
 * Loads the boot's design data and then starts the services, as two routines that meet at a flag:
 * LoadServicesAsync waits until LoadDataAsync has set _allDataLoaded and the controller reports
 * its store loaded. Once the services are up it puts a SaveLoop on their node, which saves to the
 * device at an interval from the settings. A missing asset is logged and listed but does not stop
 * the boot.
 */
#include "apps/game/ShippedData.h"

#include <cstdio>

#include "app/GameController.h"
#include "app/Preloader.h"
#include "app/ServiceManager.h"
#include "assets/AssetManager.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "save/GenericStore.h"

namespace Game {

namespace {

// The design data of the boot, in loading order.
const char* const kDesignData[] = {"UILocalizationSettings.asset", "CoreSettings.asset", "Main.asset",
                                   "CharacterDataList.asset", "BusinessDataList.asset"};

}  // namespace

ShippedDataManager::ShippedDataManager() {
    // Before any bundle is loaded: the bundles build these types by name.
    UILocalizationSettings::RegisterTypes();
    CoreConfigurationData::RegisterTypes();
}

// Drops the manager's hold on the settings and texts, so the raw pointers its getters gave out
// must not be used after this. Resetting _allDataLoaded also makes LoadServicesAsync wait for the
// next load.
void ShippedDataManager::Clear() {
    _allDataLoaded = false;
    _isInitialized = false;
    _isLocalizationInitialized = false;
    _currentFilesLoaded = 0;
    _totalFilesLoading = 0;
    core_.reset();
    texts_.reset();
    missingAssets.clear();
}

Engine::Routine ShippedDataManager::LoadDataAsync() {
    Clear();
    // Waits for the preloader's tests to be initialized before any asset is read; without a
    // preloader there is nothing to wait for.
    co_yield Engine::WaitForCondition{[] {
        Preloader* preloader = Preloader::instance();
        return !preloader || preloader->abTestsInitialized();
    }};
    using Moorfield::Services::AssetManagement::AssetManager;
    _totalFilesLoading = int(std::size(kDesignData));
    for (const char* name : kDesignData) {
        _loadStage = std::string("Loading ") + name;
        const std::string file(name);
        std::shared_ptr<Engine::Asset> asset;
        if (file == "UILocalizationSettings.asset") {
            texts_ = AssetManager::Instance().GetAsset<UILocalizationSettings>(name);
            asset = texts_;
            // The texts come first in the list, so this can turn true while the other four assets
            // are still to be loaded.
            _isLocalizationInitialized = texts_ != nullptr;
        } else if (file == "CoreSettings.asset") {
            core_ = AssetManager::Instance().GetAsset<CoreConfigurationData>(name);
            asset = core_;
        } else {
            // Only checked for presence here: the reference goes at the end of this round.
            asset = AssetManager::Instance().GetAsset<Engine::TextAsset>(name);
        }
        if (!asset) {
            Engine::Log(Engine::LogType::Error,
                        std::string("[DataManager] the design data ") + name + " is missing");
            missingAssets.push_back(name);
        }
        // Missing assets count as well, so the progress reaches its total: with one of the five
        // missing, the log says 5 assets, 1 missing.
        ++_currentFilesLoaded;
        // Gives control back after each asset, so the progress can be shown between them.
        co_yield nullptr;
    }
    // Texts are needed by the boot's screens even when their asset is missing.
    _isLocalizationInitialized = true;
    _allDataLoaded = true;
    _loadStage = "Design data loaded";
    Engine::Log(Engine::LogType::Log, "[DataManager] design data loaded (" +
                                          std::to_string(_currentFilesLoaded) + " assets, " +
                                          std::to_string(missingAssets.size()) + " missing)");
}

Engine::Routine ShippedDataManager::LoadServicesAsync() {
    co_yield Engine::WaitForCondition{[this] {
        GameController* controller = GameController::instance();
        return _allDataLoaded && controller && controller->isGenericStoreLoaded();
    }};
    if (ServiceManager* services = ServiceManager::instance()) {
        Engine::RoutineHandle init = services->Initialize();
        co_yield init;
        // A reset can run this routine again on the same node; a second SaveLoop there would save
        // twice as often.
        if (!services->node()->GetComponent<SaveLoop>())
            services->node()->AddComponent<SaveLoop>();
    }
    // Set before the listeners are called, so they already see it. This point is also reached when
    // there is no ServiceManager.
    _isInitialized = true;
    Engine::Log(Engine::LogType::Log, "[DataManager] services started");
    onInitialized.Invoke();
}

void SaveLoop::Start() {
    StartRoutine(Loop());
}

// The interval is read again each round, so a changed setting applies from the next wait; without
// settings it is 10 seconds. The wait comes before the checks, so skipping a save still yields and
// cannot spin.
Engine::Routine SaveLoop::Loop() {
    while (true) {
        BaseGameController* controller = BaseGameController::instance();
        const float seconds =
            controller && controller->settings() ? controller->settings()->localSaveAttemptSeconds : 10;
        co_yield Engine::WaitForSeconds{double(seconds)};
        // Looked up again because the controller may have gone or been replaced during the wait.
        controller = BaseGameController::instance();
        if (!controller || !controller->isInitialized ||
            (controller->settings() && controller->settings()->blockSaving))
            continue;
        Moorfield::GenericStore::GenericStore::instance().SaveAsync(
            [this](Moorfield::GenericStore::GSErrorOpt error) {
                // A failed save is not counted and not repeated at once: the next round tries
                // again.
                if (error) {
                    std::printf("[Save] local save failed: %s\n", error->message.c_str());
                    return;
                }
                ++saves;
                std::printf("[Save] saved\n");
                std::fflush(stdout);
            },
            Moorfield::GenericStore::StoreServiceType::Local);
    }
}

}  // namespace Game
