#pragma once
// The process-wide game-data repository, as the core library sees it: the
// assets it reads. The repository itself comes with the game-data subsystem,
// which installs it; until then (and in tests that install none) instance() is
// null.
//
// Threading: main thread.

#include <string>

#include "engine/Event.h"
#include "engine/Routine.h"

class CoreConfigurationData;
class UILocalizationSettings;

class DataManager {
public:
    virtual ~DataManager() = default;

    static DataManager* instance();
    // Installs the repository (null removes it). The caller keeps ownership.
    static void SetInstance(DataManager* manager);

    // The core configuration asset; null when it is not loaded.
    virtual const CoreConfigurationData* coreConfigurationData() const = 0;
    // The interface texts; null when they are not loaded.
    virtual const UILocalizationSettings* uiLocalizationSettings() const { return nullptr; }

    // The design-data load and the services' start, which the preloader runs
    // as its own routines; the repository's own work (none by default).
    virtual Engine::Routine LoadDataAsync() { co_return; }
    virtual Engine::Routine LoadServicesAsync() { co_return; }

    // True once the services have started, after all design data has loaded.
    bool isInitialized = false;
    // True once the interface texts are loaded (the preloader's tips wait for it).
    bool isLocalizationInitialized = false;
    // Load progress, shown on the preloader's loading bars.
    int currentFilesLoaded = 0;
    int totalFilesLoading = 0;
    std::string loadStage;
    // Raised when isInitialized becomes true.
    Engine::Event<> onInitialized;
};
