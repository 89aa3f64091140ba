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

std::vector<std::string> Strings(const Engine::Json& json, const char* key) {
    std::vector<std::string> out;
    if (json.contains(key) && json[key].is_array())
        for (const auto& v : json[key])
            if (v.is_string())
                out.push_back(v.get<std::string>());
    return out;
}

std::string String(const Engine::Json& json, const char* key) {
    return json.contains(key) && json[key].is_string() ? json[key].get<std::string>() : std::string();
}

}  // namespace

ShippedDataManager::ShippedDataManager() = default;

void ShippedDataManager::Clear() {
    allDataLoaded = false;
    isInitialized = false;
    isLocalizationInitialized = false;
    currentFilesLoaded = 0;
    totalFilesLoading = 0;
    hasCore_ = hasTexts_ = false;
    missingAssets.clear();
}

Engine::Routine ShippedDataManager::LoadDataAsync() {
    Clear();
    co_yield Engine::WaitForCondition{[] {
        Preloader* preloader = Preloader::instance();
        return !preloader || preloader->abTestsInitialized();
    }};
    using Moorfield::Services::AssetManagement::AssetManager;
    totalFilesLoading = int(std::size(kDesignData));
    for (const char* name : kDesignData) {
        loadStage = std::string("Loading ") + name;
        auto asset = AssetManager::Instance().GetAsset<Engine::TextAsset>(name);
        if (!asset) {
            Engine::Log(Engine::LogType::Error,
                        std::string("[DataManager] the design data ") + name + " is missing");
            missingAssets.push_back(name);
        } else {
            const auto json = Engine::Json::parse(asset->text, nullptr, false);
            const std::string file(name);
            if (json.is_object() && file == "UILocalizationSettings.asset") {
                texts_.error = String(json, "error");
                texts_.okButton = String(json, "okButton");
                texts_.reloadGame = String(json, "reloadGame");
                texts_.reloadGameTitle = String(json, "reloadGameTitle");
                texts_.massRebootForcedMessage = String(json, "massRebootForcedMessage");
                texts_.reloadButton = String(json, "reloadButton");
                texts_.tips = Strings(json, "tips");
                hasTexts_ = true;
                isLocalizationInitialized = true;
            } else if (json.is_object() && file == "CoreSettings.asset") {
                if (json.contains("maxGamePauseTime") && json["maxGamePauseTime"].is_number())
                    core_.maxGamePauseTime = json["maxGamePauseTime"].get<float>();
                if (json.contains("tosVersion") && json["tosVersion"].is_number_integer())
                    core_.tosVersion = json["tosVersion"].get<int32_t>();
                hasCore_ = true;
            }
        }
        ++currentFilesLoaded;
        co_yield nullptr;
    }
    // Texts are needed by the boot's screens even when their asset is missing.
    isLocalizationInitialized = true;
    allDataLoaded = true;
    loadStage = "Design data loaded";
    Engine::Log(Engine::LogType::Log, "[DataManager] design data loaded (" +
                                          std::to_string(currentFilesLoaded) + " assets, " +
                                          std::to_string(missingAssets.size()) + " missing)");
}

Engine::Routine ShippedDataManager::LoadServicesAsync() {
    co_yield Engine::WaitForCondition{[this] {
        GameController* controller = GameController::instance();
        return allDataLoaded && controller && controller->isGenericStoreLoaded();
    }};
    if (ServiceManager* services = ServiceManager::instance()) {
        Engine::RoutineHandle init = services->Initialize();
        co_yield init;
        if (!services->node()->GetComponent<SaveLoop>())
            services->node()->AddComponent<SaveLoop>();
    }
    isInitialized = true;
    Engine::Log(Engine::LogType::Log, "[DataManager] services started");
    onInitialized.Invoke();
}

void SaveLoop::Start() {
    StartRoutine(Loop());
}

Engine::Routine SaveLoop::Loop() {
    while (true) {
        BaseGameController* controller = BaseGameController::instance();
        const float seconds =
            controller && controller->settings() ? controller->settings()->localSaveAttemptSeconds : 10;
        co_yield Engine::WaitForSeconds{double(seconds)};
        controller = BaseGameController::instance();
        if (!controller || !controller->isInitialized ||
            (controller->settings() && controller->settings()->blockSaving))
            continue;
        Moorfield::GenericStore::GenericStore::instance().SaveAsync(
            [this](Moorfield::GenericStore::GSErrorOpt error) {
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
