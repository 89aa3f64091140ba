#pragma once
// Engine::Runtime: one running game — its scene nodes, components, frame clock,
// scenes, folders and preferences. Exactly one runtime is current at a time; a
// host (the real-time host of the programs, or Testing::FrameDriver) creates it,
// drives its frames and tears it down, all through Engine::HostAccess
// (engine/host/HostAccess.h), which game code may not include. What is public
// here is what the game may read or ask for; game code reaches it through the
// static fronts (Application, Time, SceneManager, Prefs) rather than directly.
//
// One frame runs these phases (FramePhase), always in this order:
//   PostedWork        awaitable tasks that switched to the main thread resume;
//   FixedStep         FixedUpdate, as many steps as the scaled time allows
//                     (engine/FixedStep.h);
//   WebCompletion     finished web requests publish their results
//                     (engine/WebRequest.h);
//   Update            Start for every component waiting for it (repeated until
//                     none waits), then Update of every active, enabled component
//                     that asked for it (Component::SetUpdateEnabled), in creation
//                     order;
//   RoutinesAndTasks  routines (engine/Routine.h), then awaitable tasks
//                     (engine/Async.h);
//   LateUpdate        LateUpdate of every active, enabled component that asked for
//                     it (Component::SetLateUpdateEnabled), in creation order;
//   EndOfFrame        nothing of the engine's own: what must run once the frame's
//                     game code is done;
//   Destroys          the deferred destroys;
//   SceneLoad         a requested scene load;
// then a requested quit. Each phase runs the engine's own work first, then the
// hooks subscribed to it (HostAccess::OnPhase) in subscription order. The order of the phases
// is this list, never the order in which pieces first subscribed.
//
// An idle frame (no component, routine, task or hook added, removed or finished)
// allocates nothing, and components that asked for no per-frame callback cost
// it nothing: the frame walks only the lists of those that asked, and the
// components waiting for their Start.
//
// Threading: main thread only, except `RequestQuit`, which any thread may call.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/Event.h"
#include "engine/Node.h"
#include "engine/UpdateList.h"

namespace Engine {

class PrefsStore;
class CancellationToken;
class CancellationTokenSource;
class FrameWait;
class HostAccess;
namespace Detail {
class RoutineScheduler;
class AsyncScheduler;
}  // namespace Detail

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

enum class FramePhase : uint8_t {
    PostedWork,
    FixedStep,
    WebCompletion,
    Update,
    RoutinesAndTasks,
    LateUpdate,
    EndOfFrame,
    Destroys,
    SceneLoad,
};
inline constexpr size_t kFramePhaseCount = size_t(FramePhase::SceneLoad) + 1;
const char* FramePhaseName(FramePhase phase);

class Runtime {
public:
    // Quits first (see HostAccess::QuitNow).
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The running runtime; null outside a host.
    static Runtime* current() { return current_; }
    static Runtime& Require();

    // Loads a scene at the end of this frame.
    void RequestSceneLoad(const std::string& name) { pendingScene_ = name; }
    const std::string& activeSceneName() const { return activeScene_; }

    // Quits at the end of this frame.
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    bool hasQuit() const { return hasQuit_; }

    bool paused() const { return paused_; }
    bool focused() const { return focused_; }

    const TimeState& time() const { return time_; }
    const RuntimeConfig& config() const { return config_; }
    PrefsStore& prefs();
    std::thread::id mainThread() const { return mainThread_; }

    // Raised once when the application quits, before OnApplicationQuit.
    Subscribable<>& quitting() { return quitting_; }
    // Raised after a scene has been built, with its name.
    Subscribable<const std::string&>& sceneLoaded() { return sceneLoaded_; }

    const std::vector<std::unique_ptr<Node>>& roots() const { return roots_; }

private:
    // The host's part (engine/host/HostAccess.h).
    friend class HostAccess;
    explicit Runtime(RuntimeConfig config);
    void Frame(double realDelta, double realNow);
    void LoadSceneNow(const std::string& name);
    void QuitNow();
    void SetPaused(bool paused);
    void SetFocused(bool focused);

    // The token cancelled when the application quits, for ApplicationExitToken.
    friend CancellationToken ApplicationExitToken();

    // Scene-graph bookkeeping, for Node and Component only.
    friend class Node;
    friend class Component;
    friend class FrameWait;
    Node* AddRoot(std::unique_ptr<Node> node);
    std::unique_ptr<Node> TakeRoot(Node* node);
    void Register(Component* component);
    void RequestDestroy(Object* object);
    void RefreshActivation(Node* node);
    void RefreshComponent(Component* component);
    void QueueStart(Component* component);
    Detail::UpdateList& FrameList(Detail::UpdateList::Kind kind) {
        return kind == Detail::UpdateList::Kind::Update ? updates_ : lateUpdates_;
    }
    Detail::RoutineScheduler& routines() { return *routines_; }
    Detail::AsyncScheduler& async() { return *async_; }

    void RunPhase(FramePhase phase);
    void RunStarts();
    void MarkSubtree(Node* node);
    // Tells the tree's IDestroyRequestHandlers (engine/DestroyNotice.h).
    void NoticeDestroyRequest(Node* node);
    void ProcessDestroys();
    void DestroyNow(Object* object);
    void TearDownSubtree(Node* node);
    void TearDownComponent(Component* component);
    // The last step of a component's teardown, after its last callback.
    void Bury(Component* component);
    void RemoveDeadComponents();
    template <class F>
    void Call(Component* component, const char* callback, F&& f);
    // Calls f on every awake component whose node is active.
    template <class F>
    void Broadcast(const char* callback, F&& f);

    static Runtime* current_;
    RuntimeConfig config_;
    TimeState time_;
    std::array<Event<>, kFramePhaseCount> phaseHooks_;
    Event<> quitting_;
    Event<const std::string&> sceneLoaded_;
    std::vector<std::unique_ptr<Node>> roots_;
    // Every component, in creation order (the application callbacks go to all).
    std::vector<Component*> components_;
    uint64_t lastSerial_ = 0;
    // Components that may start at the next update phase, in creation order; one
    // that is not active and enabled by then leaves it until its next OnEnable.
    std::vector<Component*> pendingStart_;
    std::vector<Component*> startBatch_;  // the batch being started; null: died meanwhile
    Detail::UpdateList updates_{Detail::UpdateList::Kind::Update};
    Detail::UpdateList lateUpdates_{Detail::UpdateList::Kind::LateUpdate};
    std::vector<Ref<Object>> destroyRefs_;
    std::string activeScene_;
    std::string pendingScene_;
    bool firstSceneLoaded_ = false;
    std::atomic<bool> quitRequested_ = false;
    bool hasQuit_ = false;
    bool paused_ = false;
    bool focused_ = true;
    bool inFrame_ = false;
    std::unique_ptr<PrefsStore> prefs_;
    std::unique_ptr<Detail::RoutineScheduler> routines_;
    std::unique_ptr<Detail::AsyncScheduler> async_;
    std::unique_ptr<CancellationTokenSource> exitCancellation_;
    std::thread::id mainThread_;
};

}  // namespace Engine
