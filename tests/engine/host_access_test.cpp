// The runtime's host part is reachable only through Engine::HostAccess: game
// code holding a Runtime can read it and ask for a quit or a scene load, and
// nothing more.

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/host/HostAccess.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"

namespace host_access_test {

namespace {

using Engine::FramePhase;
using Engine::Runtime;

// Each asks whether code outside the engine could do it with a Runtime R.
template <class R>
concept StepsFrames = requires(R& r) {
    // Inside a requires expression of a template, a call that is private or does not exist makes
    // the concept false instead of stopping the build. That is why each of these takes its class
    // as a parameter.
    r.Frame(0.0, 0.0);
};
template <class R>
concept LoadsAtOnce = requires(R& r) {
    r.LoadSceneNow(std::string());
};
template <class R>
concept QuitsAtOnce = requires(R& r) {
    r.QuitNow();
};
template <class R>
concept ReportsPauseAndFocus = requires(R& r) {
    r.SetPaused(true);
    r.SetFocused(true);
};
template <class R>
concept HooksPhases = requires(R& r) {
    r.OnPhase(FramePhase::Update);
};
template <class R>
concept SetsTheClock = requires(R& r) {
    // Assigns to the same member that ReadsAndAsks only reads. A Runtime must allow the reading
    // and refuse the assignment.
    r.time().frameCount = 0;
};
template <class A>
concept RunsTheStartUpHooks = requires {
    A::RunAfterFirstSceneLoadHooks();
};
template <class R>
concept ReadsAndAsks = requires(R& r) {
    r.time().frameCount;
    r.RequestQuit();
    r.quitRequested();
    r.RequestSceneLoad(std::string());
    r.paused();
    r.focused();
};

// The trait asks from a context with no special access, so a constructor that exists but is not
// public counts as not constructible.
static_assert(!std::is_constructible_v<Runtime, Engine::RuntimeConfig>, "only a host makes a runtime");
static_assert(!StepsFrames<Runtime>);
static_assert(!LoadsAtOnce<Runtime>);
static_assert(!QuitsAtOnce<Runtime>);
static_assert(!ReportsPauseAndFocus<Runtime>);
static_assert(!HooksPhases<Runtime>);
static_assert(!SetsTheClock<Runtime>);
static_assert(!RunsTheStartUpHooks<Engine::Application>);
static_assert(ReadsAndAsks<Runtime>, "what game code keeps");
// The same six concepts must hold for HostAccess. This shows that they are false for Runtime
// because the calls are out of reach, not because a name or an argument is misspelt.
static_assert(StepsFrames<Engine::HostAccess> && LoadsAtOnce<Engine::HostAccess> &&
              QuitsAtOnce<Engine::HostAccess> && ReportsPauseAndFocus<Engine::HostAccess> &&
              HooksPhases<Engine::HostAccess> && SetsTheClock<Engine::HostAccess>);

class PauseProbe final : public Engine::Component {
public:
    // Each call adds a word and a space, so the string shows the order as well as the number of
    // calls.
    std::string heard;

protected:
    void OnApplicationPause(bool paused) override { heard += paused ? "pause " : "resume "; }
    void OnApplicationFocus(bool focused) override { heard += focused ? "focus " : "blur "; }
};

TEST(HostAccessTest, AHostStepsFramesReportsPauseAndFocusSetsTheClockAndQuits) {
    Engine::Testing::FrameDriver driver;
    Engine::HostAccess host = driver.host();
    auto* probe = Engine::Node::Create("probe")->AddComponent<PauseProbe>();
    int updates = 0;
    const auto hook = host.OnPhase(FramePhase::Update).Subscribe([&updates] { ++updates; });
    // The first argument is the frame's length in seconds, which comes out as deltaTime while the
    // time scale is 1.
    host.Frame(0.5, 0.5);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(Engine::Time::frameCount(), 1);
    EXPECT_DOUBLE_EQ(Engine::Time::deltaTime(), 0.5);
    host.SetPaused(true);
    host.SetFocused(false);
    // Both reports reach the component inside the calls themselves; no frame runs in between.
    EXPECT_EQ(probe->heard, "pause blur ");
    EXPECT_TRUE(Engine::Application::isPaused());
    host.time().timeScale = 2;
    // The runtime is still paused, yet a frame the host asks for runs and moves the clock: 0.5
    // seconds at a scale of 2 give a deltaTime of 1.0.
    host.Frame(0.5, 1.0);
    EXPECT_DOUBLE_EQ(Engine::Time::deltaTime(), 1.0);
    host.QuitNow();
    // Holds straight after QuitNow, without another frame.
    EXPECT_TRUE(driver.runtime().hasQuit());
}

class Reentrant final : public Engine::Component {
public:
    Reentrant() { SetUpdateEnabled(true); }

protected:
    // Gets hold of the host in the middle of the Update walk and tries to run a whole frame inside
    // the current one.
    void Update() override { Engine::HostAccess::Current().Frame(1.0 / 60, 1.0); }
};

TEST(HostAccessTest, AFrameStartedFromInsideAFrameIsRefused) {
    Engine::Testing::LogCapture log;
    Engine::Testing::FrameDriver driver;
    Engine::Node::Create("reentrant")->AddComponent<Reentrant>();
    driver.Step(2);
    // Only the two outer frames count; with the inner ones it would be more.
    EXPECT_EQ(Engine::Time::frameCount(), 2);
    // One per step: the refusal ends up in the log, the outer frame goes on, and the component is
    // called again in the next one.
    EXPECT_EQ(log.Count(Engine::LogType::Exception), 2u);
    EXPECT_TRUE(log.Contains(Engine::LogType::Exception, "a frame was started from inside a frame"));
}

}  // namespace

}  // namespace host_access_test
