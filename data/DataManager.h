#pragma once
// The process-wide game-data repository, as the core library sees it: the
// assets it reads. The repository itself comes with the game-data subsystem,
// which installs it; until then (and in tests that install none) instance() is
// null.
//
// Threading: main thread.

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

    // True once the services have started, after all design data has loaded.
    bool isInitialized = false;
};
