#include "engine/Host.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/host/HostAccess.h"

namespace Engine {

namespace {

// The wall clock of a virtual-clock run: the start time plus the frames' time.
class VirtualWallClock final : public UtcClock {
public:
    explicit VirtualWallClock(SystemTime start) : start_(start) {}
    // Read many times a frame (every timer asks), from workers too: a lock-free
    // read of the elapsed seconds the host sets once a frame.
    SystemTime Now() const override {
        return start_ + std::chrono::duration_cast<SystemTime::duration>(
                            std::chrono::duration<double>(elapsed_.load(std::memory_order_acquire)));
    }
    void Set(double elapsed) { elapsed_.store(elapsed, std::memory_order_release); }

private:
    const SystemTime start_;
    std::atomic<double> elapsed_{0};
};

std::atomic<int> backgroundWork{0};

}  // namespace

BackgroundWork::BackgroundWork() {
    ++backgroundWork;
}

BackgroundWork::~BackgroundWork() {
    if (active_)
        --backgroundWork;
}

bool BackgroundWork::pending() {
    return backgroundWork.load() > 0;
}

bool BackgroundWork::WaitUntilDone(std::chrono::steady_clock::time_point deadline) {
    // The count has no timed wait of its own: a short poll, the work being
    // a request or a file that takes a few milliseconds at most.
    while (backgroundWork.load() > 0) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return false;
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(deadline - now, std::chrono::microseconds(250)));
    }
    return true;
}

bool PrepareDataFolders(const RuntimeConfig& runtime) {
    try {
        for (const auto* folder : {&runtime.persistentDataPath, &runtime.temporaryCachePath})
            if (!folder->empty())
                Files::CreateDirectories(*folder);
    } catch (const FileError& e) {
        Log(LogType::Error, std::string("[Host] ") + e.what());
        return false;
    }
    // Writes of the preferences cut short by a kill leave their temporary files.
    if (!runtime.persistentDataPath.empty())
        Files::RemoveStaleTemporaries(runtime.persistentDataPath + "/prefs.json");
    return true;
}

int RealtimeHost::Run(const HostConfig& config) {
    using Clock = std::chrono::steady_clock;
    if (!PrepareDataFolders(config.runtime))
        return 1;

    std::shared_ptr<VirtualWallClock> wall;
    if (config.virtualClock) {
        wall = std::make_shared<VirtualWallClock>(Engine::Clock::UtcNow());
        Engine::Clock::Set(wall);
    }
    int result = 0;
    {
        const std::unique_ptr<Runtime> owned = HostAccess::CreateRuntime(config.runtime);
        Runtime& runtime = *owned;
        HostAccess host(runtime);
        const auto start = Clock::now();
        auto last = start;
        double virtualNow = 0;
        host.LoadSceneNow(config.firstScene);
        while (!runtime.hasQuit()) {
            if (config.beforeFrame && !config.beforeFrame())
                runtime.RequestQuit();
            const int fps = runtime.time().targetFrameRate > 0 ? runtime.time().targetFrameRate : 60;
            double delta = 0;
            double sinceStart = 0;
            if (config.virtualClock) {
                // A frame waits for the work at most as long as it would last
                // in real time, and goes on as soon as the work is done.
                if (BackgroundWork::pending())
                    BackgroundWork::WaitUntilDone(last + std::chrono::duration_cast<Clock::duration>(
                                                             std::chrono::duration<double>(1.0 / fps)));
                last = Clock::now();
                delta = 1.0 / fps;
                virtualNow += delta;
                sinceStart = virtualNow;
                wall->Set(virtualNow);
            } else {
                const auto frameLength = std::chrono::duration<double>(1.0 / fps);
                std::this_thread::sleep_until(last +
                                              std::chrono::duration_cast<Clock::duration>(frameLength));
                const auto now = Clock::now();
                delta = std::chrono::duration<double>(now - last).count();
                sinceStart = std::chrono::duration<double>(now - start).count();
                last = now;
            }
            host.Frame(delta, sinceStart);
            if (config.maxSeconds > 0 && sinceStart >= config.maxSeconds)
                runtime.RequestQuit();
            if (config.afterFrame)
                config.afterFrame(runtime.quitRequested());
            if (runtime.quitRequested())
                host.QuitNow();
        }
    }
    if (wall)
        Engine::Clock::Set(nullptr);
    return result;
}

}  // namespace Engine
