#pragma once
// Engine::Runtime: one running game — its scene nodes, components, frame clock,
// scenes, folders and preferences. Exactly one runtime is current at a time; a
// host (the real-time host of the programs, or Testing::FrameDriver) creates it,
// drives its frames and tears it down. Game code reaches it through the static
// fronts (Application, Time, SceneManager, Prefs) rather than directly.
//
// One frame, in order:
//   1. Start for every component waiting for it (repeated until none waits);
//   2. Update of every active, enabled component, in creation order;
//   3. routines (engine/Routine.h), then awaitable tasks (engine/Async.h), then
//      hooks().afterUpdate;
//   4. LateUpdate of every active, enabled component;
//   5. hooks().endOfFrame, then deferred destroys, then a requested scene load,
//      then a requested quit.
//
// Threading: main thread only, except `RequestQuit`, which any thread may call.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/Event.h"
#include "engine/Node.h"

namespace Engine {

class PrefsStore;
class RoutineScheduler;
class AsyncScheduler;
class CancellationTokenSource;

struct RuntimeConfig {
    std::string persistentDataPath;
    std::string temporaryCachePath;
    std::string resourcesPath;
};

struct TimeState {
    double deltaTime = 0;
    double unscaledDeltaTime = 0;
    double time = 0;
    double unscaledTime = 0;
    double realtimeSinceStartup = 0;
    int64_t frameCount = 0;
    double timeScale = 1;
    int targetFrameRate = -1;
};

struct FrameHooks {
    Event<> beforeUpdate;
    Event<> afterUpdate;
    Event<> endOfFrame;
    // Raised once when the application quits, before OnApplicationQuit.
    Event<> quitting;
    // Raised after a scene has been built, with its name.
    Event<const std::string&> sceneLoaded;
};

class Runtime {
public:
    explicit Runtime(RuntimeConfig config);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The running runtime; null outside a host.
    static Runtime* current() { return current_; }
    static Runtime& Require();

    // Runs one frame whose real duration was `realDelta` seconds; `realNow` is the
    // real time since start-up at the frame's beginning.
    void Frame(double realDelta, double realNow);

    // Loads a scene at once (the host's first scene) or at the end of this frame.
    void LoadSceneNow(const std::string& name);
    void RequestSceneLoad(const std::string& name) { pendingScene_ = name; }
    const std::string& activeSceneName() const { return activeScene_; }

    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    bool hasQuit() const { return hasQuit_; }
    // Runs the quit sequence now: quitting, OnApplicationQuit, every node destroyed,
    // preferences saved. Safe to call twice.
    void QuitNow();

    void SetPaused(bool paused);
    void SetFocused(bool focused);
    bool paused() const { return paused_; }
    bool focused() const { return focused_; }

    TimeState& time() { return time_; }
    FrameHooks& hooks() { return hooks_; }
    const RuntimeConfig& config() const { return config_; }
    PrefsStore& prefs();
    RoutineScheduler& routines() { return *routines_; }
    AsyncScheduler& async() { return *async_; }
    // Cancelled when the application quits.
    CancellationTokenSource& exitCancellation() { return *exitCancellation_; }
    std::thread::id mainThread() const { return mainThread_; }

    // Scene-graph bookkeeping used by Node and Component.
    Node* AddRoot(std::unique_ptr<Node> node);
    std::unique_ptr<Node> TakeRoot(Node* node);
    const std::vector<std::unique_ptr<Node>>& roots() const { return roots_; }
    void Register(Component* component);
    void RequestDestroy(Object* object);
    void RefreshActivation(Node* node);
    void RefreshComponent(Component* component);
    const std::vector<Component*>& allComponents() const { return components_; }

private:
    void RunStarts();
    void MarkSubtree(Node* node);
    void ProcessDestroys();
    void DestroyNow(Object* object);
    void TearDownSubtree(Node* node);
    void TearDownComponent(Component* component);
    void RemoveDeadComponents();
    template <class F>
    void Call(Component* component, const char* callback, F&& f);
    // Calls f on every awake component whose node is active.
    template <class F>
    void Broadcast(const char* callback, F&& f);

    static Runtime* current_;
    RuntimeConfig config_;
    TimeState time_;
    FrameHooks hooks_;
    std::vector<std::unique_ptr<Node>> roots_;
    std::vector<Component*> components_;
    std::vector<Component*> pendingStart_;
    std::vector<Ref<Object>> destroyRefs_;
    std::string activeScene_;
    std::string pendingScene_;
    bool firstSceneLoaded_ = false;
    std::atomic<bool> quitRequested_ = false;
    bool hasQuit_ = false;
    bool paused_ = false;
    bool focused_ = true;
    bool inUpdatePhase_ = false;
    bool deadComponents_ = false;
    std::unique_ptr<PrefsStore> prefs_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<AsyncScheduler> async_;
    std::unique_ptr<CancellationTokenSource> exitCancellation_;
    std::thread::id mainThread_;
};

}  // namespace Engine
