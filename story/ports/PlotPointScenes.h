#pragma once
// The story scenes, as the map's panels ask about them: how many run now.
// The story subsystem installs its instance; without one no scene runs.
//
// Threading: main thread.

#include <cstdint>

class PlotPointScenes {
public:
    virtual ~PlotPointScenes() = default;

    // The running service; null when none is installed.
    static PlotPointScenes* instance() { return Installed(); }
    static void SetInstance(PlotPointScenes* service) { Installed() = service; }

    virtual int32_t activeSceneCount() const = 0;

private:
    static PlotPointScenes*& Installed() {
        static PlotPointScenes* service = nullptr;
        return service;
    }
};
