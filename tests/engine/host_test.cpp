#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/Files.h"
#include "engine/Host.h"
#include "engine/Node.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/testing/LogCapture.h"
#include "support/TempFolder.h"

namespace host_test {

namespace {

// Quits once the game's clock has run a quarter of a second.
class QuitSoon final : public Engine::Component {
public:
    QuitSoon() { SetUpdateEnabled(true); }

protected:
    void Update() override {
        if (Engine::Time::realtimeSinceStartup() >= 0.25)
            Engine::Application::Quit();
    }
};

Engine::HostConfig VirtualRun(const std::string& folder) {
    Engine::SceneManager::Register("host-test",
                                   [] { Engine::Node::Create("quit")->AddComponent<QuitSoon>(); });
    Engine::HostConfig config;
    config.runtime.persistentDataPath = folder;
    config.runtime.temporaryCachePath = folder + "/cache";
    config.firstScene = "host-test";
    config.virtualClock = true;
    return config;
}

double RealSecondsOf(const Engine::HostConfig& config) {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Engine::RealtimeHost::Run(config), 0);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A worker the game waits for gets real time to do its work: the frames of
// the virtual clock do not run ahead of it. (A frame never ends before its
// real length, so the bound holds on any machine.)
TEST(RealtimeHost, TheVirtualClockMovesNoFasterThanRealTimeWhileBackgroundWorkIsPending) {
    Testing::TempFolder folder;
    const Engine::HostConfig config = VirtualRun(folder.path);
    Engine::BackgroundWork work;
    EXPECT_GE(RealSecondsOf(config), 0.25 - 1.0 / 60);
}

TEST(RealtimeHost, AFileWhereTheDataFolderShouldBeEndsTheRunWithAnError) {
    Testing::TempFolder folder;
    Engine::Files::WriteAtomic(folder.path + "/cache", "not a folder");
    Engine::Testing::LogCapture log;
    EXPECT_EQ(Engine::RealtimeHost::Run(VirtualRun(folder.path)), 1);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "cannot create folder"));
}

TEST(RealtimeHost, TemporariesOfCutShortPreferenceWritesAreRemoved) {
    Testing::TempFolder folder;
    Engine::Files::WriteAtomic(folder.path + "/prefs.json.tmp-Ab12Cd", "{");
    RealSecondsOf(VirtualRun(folder.path));
    EXPECT_FALSE(Engine::Files::Exists(folder.path + "/prefs.json.tmp-Ab12Cd"));
}

}  // namespace

}  // namespace host_test
