#include "engine/Host.h"

#include <chrono>
#include <thread>

#include "engine/Files.h"
#include "engine/Log.h"

namespace Engine {

int RealtimeHost::Run(const HostConfig& config) {
    using Clock = std::chrono::steady_clock;
    for (const auto* folder : {&config.runtime.persistentDataPath, &config.runtime.temporaryCachePath})
        if (!folder->empty())
            Files::CreateDirectories(*folder);

    Runtime runtime(config.runtime);
    const auto start = Clock::now();
    auto last = start;
    runtime.LoadSceneNow(config.firstScene);
    while (!runtime.hasQuit()) {
        const int fps = runtime.time().targetFrameRate > 0 ? runtime.time().targetFrameRate : 60;
        const auto frameLength = std::chrono::duration<double>(1.0 / fps);
        std::this_thread::sleep_until(last + std::chrono::duration_cast<Clock::duration>(frameLength));
        const auto now = Clock::now();
        const double delta = std::chrono::duration<double>(now - last).count();
        const double sinceStart = std::chrono::duration<double>(now - start).count();
        last = now;
        runtime.Frame(delta, sinceStart);
        if (config.maxSeconds > 0 && sinceStart >= config.maxSeconds)
            runtime.RequestQuit();
        if (runtime.quitRequested())
            runtime.QuitNow();
    }
    return 0;
}

}  // namespace Engine
