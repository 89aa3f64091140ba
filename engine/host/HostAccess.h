#pragma once
// Engine::HostAccess: what only a host does to a runtime. A host makes the
// runtime, loads its first scene at once, steps its frames, reports pause and
// focus, sets its clock, hooks the phases of its frames and quits it at once.
// The hosts are the real-time host of the programs (engine/Host.h), the tests'
// FrameDriver (engine/testing/FrameDriver.h), the programs in apps/ and the
// tests; the engine's own frame work (the fixed step, web completion, the
// clock's setters) comes through here too. Game code reads the runtime through
// Application, Time and SceneManager and asks for a quit or a scene load there;
// scripts/check-layering lets only engine/, apps/ and tests/ include this
// header.
//
// Threading: main thread only (the thread that made the runtime).

#include <memory>
#include <string>

#include "engine/Runtime.h"

namespace Engine {

class HostAccess {
public:
    // Makes the runtime of a host. It is Runtime::current() until destroyed,
    // which quits it first.
    static std::unique_ptr<Runtime> CreateRuntime(RuntimeConfig config) {
        return std::unique_ptr<Runtime>(new Runtime(std::move(config)));
    }

    explicit HostAccess(Runtime& runtime) : runtime_(&runtime) {}
    // The running runtime's host face (throws without one, as Runtime::Require).
    static HostAccess Current() { return HostAccess(Runtime::Require()); }

    // Runs one frame whose real duration was `realDelta` seconds; `realNow` is
    // the real time since start-up at the frame's beginning. Not from inside a
    // frame.
    void Frame(double realDelta, double realNow) { runtime_->Frame(realDelta, realNow); }
    // Loads a scene now: the host's first scene, or a test's.
    void LoadSceneNow(const std::string& name) { runtime_->LoadSceneNow(name); }
    // Runs the quit sequence now: quitting, OnApplicationQuit, every node
    // destroyed, preferences saved. Safe to call twice.
    void QuitNow() { runtime_->QuitNow(); }
    // What the platform reports; each goes to every awake component of an active node.
    void SetPaused(bool paused) { runtime_->SetPaused(paused); }
    void SetFocused(bool focused) { runtime_->SetFocused(focused); }
    // The frame clock, to change.
    TimeState& time() { return runtime_->time_; }
    // The hooks run at the end of a phase, after the engine's own work of it.
    Subscribable<>& OnPhase(FramePhase phase) { return runtime_->phaseHooks_[size_t(phase)]; }

    Runtime& runtime() const { return *runtime_; }

private:
    Runtime* runtime_;
};

}  // namespace Engine
