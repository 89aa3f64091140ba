/*
 * Runs one game from construction to quit. Frame advances the clock and passes through the phases,
 * where RunPhase does the engine's own work and then invokes that phase's hooks. Component
 * callbacks made here go through Call, so an exception in game code is logged and the frame goes
 * on. Destruction has two steps: RequestDestroy marks objects and queues weak handles, and
 * ProcessDestroys later runs the last callbacks and frees the memory. The raw component pointers
 * in the bookkeeping lists must be dropped before that memory goes. QuitNow tears everything down
 * through the same path and does its work once.
 */
#include "engine/Runtime.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "engine/Application.h"
#include "engine/Async.h"
#include "engine/Cancellation.h"
#include "engine/Component.h"
#include "engine/Demangle.h"
#include "engine/DestroyNotice.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Routine.h"
#include "engine/SceneManager.h"

namespace Engine {

Runtime* Runtime::current_ = nullptr;

Runtime::Runtime(RuntimeConfig config)
    : config_(std::move(config)),
      routines_(std::make_unique<Detail::RoutineScheduler>()),
      async_(std::make_unique<Detail::AsyncScheduler>()),
      exitCancellation_(std::make_unique<CancellationTokenSource>()),
      mainThread_(std::this_thread::get_id()) {
    // Throwing before current_ is assigned leaves the running instance in place: a constructor
    // that throws gets no destructor call, so current_ is not cleared either.
    if (current_)
        throw std::logic_error("Engine::Runtime: another runtime is already running");
    // Set before the start hooks run, so that a hook can already reach this runtime through
    // Require.
    current_ = this;
    Application::SetMainThread(mainThread_);
    Application::RunRuntimeStartHooks();
}

Runtime::~Runtime() {
    // Quitting comes before current_ is cleared because the quit callbacks may still call Require.
    // If the runtime has already quit, this returns at once.
    QuitNow();
    current_ = nullptr;
}

Runtime& Runtime::Require() {
    if (!current_)
        throw std::logic_error("Engine::Runtime: no runtime is running (start a host or a FrameDriver)");
    return *current_;
}

// Created on first use. A run that never asks for preferences has no store, and QuitNow then saves
// nothing.
PrefsStore& Runtime::prefs() {
    if (!prefs_)
        prefs_ = std::make_unique<PrefsStore>(config_.persistentDataPath + "/prefs.json");
    return *prefs_;
}

// Runs one game callback and turns anything it throws into a log entry, so callers carry on with
// the next component. They set their state flags before calling: a Start that throws, for
// instance, still counts as started and is not retried.
template <class F>
void Runtime::Call(Component* component, const char* callback, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        // e is a reference to a polymorphic type, so typeid gives the type actually thrown, not
        // std::exception. The text has the form "type: message (in Update)".
        Log(LogType::Exception, DemangledName(typeid(e)) + ": " + e.what() + " (in " + callback + ")",
            component);
    } catch (...) {
        Log(LogType::Exception, std::string("unknown exception (in ") + callback + ")", component);
    }
}

const char* FramePhaseName(FramePhase phase) {
    switch (phase) {
        case FramePhase::PostedWork:
            return "PostedWork";
        case FramePhase::FixedStep:
            return "FixedStep";
        case FramePhase::WebCompletion:
            return "WebCompletion";
        case FramePhase::Update:
            return "Update";
        case FramePhase::RoutinesAndTasks:
            return "RoutinesAndTasks";
        case FramePhase::LateUpdate:
            return "LateUpdate";
        case FramePhase::EndOfFrame:
            return "EndOfFrame";
        case FramePhase::Destroys:
            return "Destroys";
        case FramePhase::SceneLoad:
            return "SceneLoad";
    }
    // Reached only by a value outside the enum. The switch has no default, which lets compilers
    // that check enum switches point out a phase without a name.
    return "?";
}

void Runtime::Frame(double realDelta, double realNow) {
    if (hasQuit_)
        return;
    if (inFrame_)
        throw std::logic_error("Engine::Runtime: a frame was started from inside a frame");
    inFrame_ = true;
    // Resets the flag on every way out of the function, exceptions from hooks included. Otherwise
    // one escaped exception would make each later frame look nested and throw.
    struct Leave {
        bool& inFrame;
        ~Leave() { inFrame = false; }
    } leave{inFrame_};
    time_.frameCount++;
    time_.unscaledDeltaTime = realDelta;
    // Only the scaled clock follows timeScale. With realDelta 0.02 and timeScale 0.5, deltaTime is
    // 0.01, so time grows by 0.01 while unscaledTime grows by 0.02. A timeScale of 0 stops time
    // but not the frames.
    time_.deltaTime = realDelta * time_.timeScale;
    time_.unscaledTime += realDelta;
    time_.time += time_.deltaTime;
    time_.realtimeSinceStartup = realNow;

    for (size_t phase = 0; phase < kFramePhaseCount; ++phase)
        RunPhase(FramePhase(phase));
    // Checked after the last phase, so a quit requested during Update still lets LateUpdate, the
    // destroys and a pending scene load finish.
    if (quitRequested_)
        QuitNow();
}

void Runtime::RunPhase(FramePhase phase) {
    switch (phase) {
        case FramePhase::PostedWork:
            async_->RunPosted();
            break;
        case FramePhase::FixedStep:
        case FramePhase::WebCompletion:
        case FramePhase::EndOfFrame:
            break;  // hooks only
        case FramePhase::Update:
            RunStarts();
            updates_.Walk([this](Component* c) {
                // started_ keeps Update from running before Start. A component created during this
                // walk waits for the next frame's RunStarts, and so gets neither Update nor
                // LateUpdate in this frame.
                if (c->started_ && !c->IsDestroyRequested() && c->isActiveAndEnabled())
                    Call(c, "Update", [c] { c->Update(); });
            });
            break;
        case FramePhase::RoutinesAndTasks:
            routines_->Step();
            async_->Step();
            break;
        case FramePhase::LateUpdate:
            lateUpdates_.Walk([this](Component* c) {
                if (c->started_ && !c->IsDestroyRequested() && c->isActiveAndEnabled())
                    Call(c, "LateUpdate", [c] { c->LateUpdate(); });
            });
            break;
        case FramePhase::Destroys:
            ProcessDestroys();
            break;
        case FramePhase::SceneLoad:
            if (!pendingScene_.empty()) {
                std::string scene = std::move(pendingScene_);
                // Emptied before loading, since a moved-from string has no guaranteed content. A
                // scene requested while this one is being built is then kept for the next frame
                // instead of being wiped.
                pendingScene_.clear();
                LoadSceneNow(scene);
            }
            break;
    }
    phaseHooks_[size_t(phase)].Invoke();
}

void Runtime::RunStarts() {
    // A Start may add components that start in this same phase: repeat until
    // none waits. The two lists trade places so neither lets go of its memory.
    while (!pendingStart_.empty()) {
        startBatch_.swap(pendingStart_);
        for (size_t i = 0; i < startBatch_.size(); ++i) {
            Component* c = startBatch_[i];
            if (!c)
                continue;
            // Cleared before the checks below, so a component skipped as inactive can be queued
            // again by QueueStart when it is next enabled.
            c->startQueued_ = false;
            // One that is not active and enabled now comes back with its OnEnable.
            if (c->started_ || c->IsDestroyRequested() || !c->isActiveAndEnabled())
                continue;
            c->started_ = true;
            Call(c, "Start", [c] { c->Start(); });
            if (c->IsAlive())
                c->CheckOptIns();
        }
        startBatch_.clear();
    }
}

// Does nothing for a component that has started or is already waiting, so Start runs at most once
// and the list holds no duplicates.
void Runtime::QueueStart(Component* c) {
    if (c->started_ || c->startQueued_)
        return;
    c->startQueued_ = true;
    // Start runs in creation order; a newcomer has the highest serial.
    auto at = pendingStart_.end();
    // An older component enabled late goes to its sorted place. With serials 3, 7, 9 waiting and 5
    // arriving, 9 is greater than 5, lower_bound finds 7, and the list becomes 3, 5, 7, 9. A
    // newcomer skips the search and is appended.
    if (!pendingStart_.empty() && pendingStart_.back()->serial_ > c->serial_)
        at = std::lower_bound(pendingStart_.begin(), pendingStart_.end(), c->serial_,
                              [](const Component* a, uint64_t serial) { return a->serial_ < serial; });
    pendingStart_.insert(at, c);
}

Node* Runtime::AddRoot(std::unique_ptr<Node> node) {
    roots_.push_back(std::move(node));
    return roots_.back().get();
}

// Hands ownership to the caller and keeps the order of the other roots. Returns null when the node
// is not a root.
std::unique_ptr<Node> Runtime::TakeRoot(Node* node) {
    for (auto it = roots_.begin(); it != roots_.end(); ++it) {
        if (it->get() == node) {
            auto owned = std::move(*it);
            roots_.erase(it);
            return owned;
        }
    }
    return nullptr;
}

void Runtime::Register(Component* component) {
    // Serials grow by one from 1 and are not reused, so appending keeps components_ sorted by
    // creation.
    component->serial_ = ++lastSerial_;
    components_.push_back(component);
    QueueStart(component);
    // What the constructor asked for.
    updates_.Request(component);
    lateUpdates_.Request(component);
}

// Brings a component's Awake, OnEnable and OnDisable in line with its present state. Calling it
// again without a change does nothing, because awoken_ and enableDelivered_ record what was
// delivered. Each flag is set before its callback, so a refresh triggered from inside the callback
// does not deliver it twice.
void Runtime::RefreshComponent(Component* c) {
    if (!c->IsAlive() || !c->node_)
        return;
    const bool nodeActive = c->node_->activeInHierarchy();
    if (nodeActive && !c->awoken_ && !c->IsDestroyRequested()) {
        c->awoken_ = true;
        Call(c, "Awake", [c] { c->Awake(); });
    }
    // Asks the node again instead of reusing nodeActive, since Awake may just have deactivated it.
    // In that case OnEnable is not sent.
    const bool shouldBeEnabled =
        c->awoken_ && c->node_->activeInHierarchy() && c->enabled_ && !c->IsDestroyRequested();
    if (shouldBeEnabled && !c->enableDelivered_) {
        c->enableDelivered_ = true;
        QueueStart(c);
        Call(c, "OnEnable", [c] { c->OnEnable(); });
    } else if (!shouldBeEnabled && c->enableDelivered_) {
        c->enableDelivered_ = false;
        Call(c, "OnDisable", [c] { c->OnDisable(); });
    }
}

void Runtime::RefreshActivation(Node* node) {
    // Both loops go by index and read the size again each time, because the callbacks may add
    // components or children while the lists are being walked.
    for (size_t i = 0; i < node->components_.size(); ++i)
        RefreshComponent(node->components_[i].get());
    for (size_t i = 0; i < node->children_.size(); ++i)
        RefreshActivation(node->children_[i].get());
}

void Runtime::NoticeDestroyRequest(Node* node) {
    // Handlers are collected before any is called, since a handler may change the tree. The weak
    // handles and the second check skip those that were destroyed or marked by an earlier handler.
    std::vector<Ref<Component>> handlers;
    std::function<void(Node*)> collect = [&](Node* n) {
        for (auto& c : n->components_)
            if (dynamic_cast<IDestroyRequestHandler*>(c.get()) && !c->IsDestroyRequested())
                handlers.emplace_back(c.get());
        for (auto& child : n->children_)
            collect(child.get());
    };
    collect(node);
    for (const Ref<Component>& ref : handlers)
        if (Component* c = ref.Get(); c && !c->IsDestroyRequested())
            Call(c, "OnDestroyRequested",
                 [c] { dynamic_cast<IDestroyRequestHandler*>(c)->OnDestroyRequested(); });
}

void Runtime::MarkSubtree(Node* node) {
    node->MarkDestroyRequested();
    for (auto& c : node->components_)
        c->MarkDestroyRequested();
    for (auto& child : node->children_)
        MarkSubtree(child.get());
}

// Marks the object now and leaves the freeing to ProcessDestroys. Null and repeated requests are
// ignored. A node takes its whole subtree with it, but only the node itself is queued; handlers
// are told before anything is marked.
void Runtime::RequestDestroy(Object* object) {
    if (!object || object->IsDestroyRequested())
        return;
    if (auto* node = dynamic_cast<Node*>(object)) {
        NoticeDestroyRequest(node);
        if (node->IsDestroyRequested())
            return;  // a handler destroyed it first
        MarkSubtree(node);
    } else {
        object->MarkDestroyRequested();
    }
    // Weak handles let the queue skip objects freed with an ancestor.
    destroyRefs_.emplace_back(object);
}

void Runtime::ProcessDestroys() {
    while (!destroyRefs_.empty()) {
        std::vector<Ref<Object>> batch;
        // Callbacks may request more destroys, which would grow the vector being walked. They land
        // in the emptied destroyRefs_ instead, and the outer loop handles them in the same call.
        batch.swap(destroyRefs_);
        for (auto& ref : batch) {
            Object* object = ref.Get();
            if (object)
                DestroyNow(object);
        }
    }
}

void Runtime::TearDownComponent(Component* c) {
    // Marked first so that RefreshComponent cannot enable the component again from within its last
    // callbacks.
    c->MarkDestroyRequested();
    routines_->StopAll(c);
    if (c->enableDelivered_) {
        c->enableDelivered_ = false;
        Call(c, "OnDisable", [c] { c->OnDisable(); });
    }
    if (c->awoken_)
        Call(c, "OnDestroy", [c] { c->OnDestroy(); });
    Bury(c);
}

// Takes the component out of the per-frame lists and marks it dead. The entries in components_ and
// the start lists stay until RemoveDeadComponents, which looks for that mark.
void Runtime::Bury(Component* c) {
    updates_.Forget(c);
    lateUpdates_.Forget(c);
    c->MarkDead();
}

void Runtime::TearDownSubtree(Node* node) {
    // Everything in the tree is disabled first, then destroyed, so OnDestroy
    // never sees a sibling that is still enabled.
    std::vector<Component*> all;
    std::vector<Node*> nodes;
    std::function<void(Node*)> collect = [&](Node* n) {
        nodes.push_back(n);
        // Marks again even though RequestDestroy did so, because nodes or components may have
        // joined the tree since the request.
        n->MarkDestroyRequested();
        for (auto& c : n->components_) {
            c->MarkDestroyRequested();
            all.push_back(c.get());
        }
        for (auto& child : n->children_)
            collect(child.get());
    };
    collect(node);
    for (Component* c : all) {
        if (c->enableDelivered_) {
            c->enableDelivered_ = false;
            Call(c, "OnDisable", [c] { c->OnDisable(); });
        }
    }
    for (Component* c : all)
        routines_->StopAll(c);
    for (Component* c : all) {
        if (c->awoken_)
            Call(c, "OnDestroy", [c] { c->OnDestroy(); });
        Bury(c);
    }
    // Nodes are marked dead last, so each OnDestroy in the tree runs before its node is.
    for (Node* n : nodes)
        n->MarkDead();
}

// Must run between burying components and freeing them, because the test reads through the raw
// pointers. remove_if keeps the remaining order, so the lists stay sorted by serial.
void Runtime::RemoveDeadComponents() {
    auto dead = [](Component* c) { return !c->IsAlive(); };
    components_.erase(std::remove_if(components_.begin(), components_.end(), dead), components_.end());
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), dead),
                        pendingStart_.end());
    // A batch being started is being walked: its dead leave empty slots.
    for (Component*& c : startBatch_)
        if (c && dead(c))
            c = nullptr;
}

void Runtime::DestroyNow(Object* object) {
    if (auto* node = dynamic_cast<Node*>(object)) {
        // Callbacks of the teardown may re-parent nodes; look the owner up after it.
        TearDownSubtree(node);
        RemoveDeadComponents();
        node->DetachFromOwner().reset();
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        Node* owner = c->node_;
        TearDownComponent(c);
        RemoveDeadComponents();
        auto& list = owner->components_;
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->get() == c) {
                // The entry owns the component, so c must not be used after this. The erase also
                // invalidates the iterator, hence the break.
                list.erase(it);
                break;
            }
        }
    }
}

void Runtime::LoadSceneNow(const std::string& name) {
    auto builder = SceneManager::FindBuilder(name);
    // An unknown name is only logged: the current scene, its nodes and activeScene_ stay as they
    // are.
    if (!builder) {
        Log(LogType::Error, "Scene '" + name + "' couldn't be loaded because it has not been registered.");
        return;
    }
    for (auto& root : roots_)
        if (!root->surviveSceneLoads_)
            RequestDestroy(root.get());
    // Run here rather than left to the next frame, so the old scene's nodes are gone before the
    // builder creates new ones.
    ProcessDestroys();
    activeScene_ = name;
    try {
        builder();
    } catch (const std::exception& e) {
        Log(LogType::Exception,
            DemangledName(typeid(e)) + ": " + e.what() + " (building scene " + name + ")");
    }
    sceneLoaded_.Invoke(name);
    if (!firstSceneLoaded_) {
        firstSceneLoaded_ = true;
        Application::RunAfterFirstSceneLoadHooks();
    }
}

void Runtime::QuitNow() {
    if (hasQuit_)
        return;
    // Set before any callback, so a second call, whether from a quit hook or the destructor,
    // returns at once. Frame also does nothing from here on.
    hasQuit_ = true;
    quitRequested_ = true;
    quitting_.Invoke();
    Application::RunRuntimeQuitHooks();
    exitCancellation_->Cancel();
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c->IsAlive() && c->awoken_ && c->node_->activeInHierarchy())
            Call(c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
    }
    // Waiting tasks end by cancellation while the scene they may look at still
    // stands; any wait begun from here on ends cancelled at once.
    async_->Shutdown();
    for (auto& root : roots_)
        RequestDestroy(root.get());
    ProcessDestroys();
    routines_->StopEverything();
    // Repeated for work that the OnDestroy callbacks may have started since the first call.
    async_->Shutdown();
    // Saved last, so values written by quit and destroy callbacks are included.
    if (prefs_)
        prefs_->Save();
}

template <class F>
void Runtime::Broadcast(const char* callback, F&& f) {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        // enabled_ is not tested: a disabled component on an active node still gets the pause and
        // focus callbacks.
        if (c->IsAlive() && c->awoken_ && !c->IsDestroyRequested() && c->node_->activeInHierarchy())
            Call(c, callback, [&f, c] { f(c); });
    }
}

void Runtime::SetPaused(bool paused) {
    // Stored before the broadcast, so callbacks that read paused() see the new value. Setting the
    // same value again broadcasts again.
    paused_ = paused;
    Broadcast("OnApplicationPause", [paused](Component* c) { c->OnApplicationPause(paused); });
}

void Runtime::SetFocused(bool focused) {
    focused_ = focused;
    Broadcast("OnApplicationFocus", [focused](Component* c) { c->OnApplicationFocus(focused); });
}

}  // namespace Engine
