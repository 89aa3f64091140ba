#pragma once
// ThreadUtility: the main-thread dispatcher. Code on other threads hands its
// main-thread parts here: run an action (or a function, for its value) on the
// main thread and wait until it has run, or queue an action without waiting. A
// drain routine on the node "ThreadUtilityProxy" (which survives scene loads)
// runs the queued actions once per frame, in queue order.
//
// The engine records its main thread when it starts, so RunOnMainThread on the
// main thread runs inline even before the dispatcher has started. An action that
// throws while the drain runs it is logged and the drain goes on; a worker waiting
// for that action is released and the exception is rethrown in the worker.
//
// A worker must not call RunOnMainThread while the main thread waits for that
// worker: both would wait for ever.
//
// When the runtime quits, every worker still waiting in RunOnMainThread is let go
// with Engine::OperationCanceledException and the actions still queued are
// dropped: their captures belong to the game that ended, so they must never run
// in the next one. Until the next runtime starts, RunOnMainThread off the main
// thread throws the same at once and QueueOnMainThread drops its action.
//
// Threading: every operation may be called from any thread, except AfterLoad,
// which the engine calls on the main thread.

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <vector>

#include "engine/Node.h"
#include "engine/Routine.h"

// A manual-reset event: once set, every wait returns at once.
class ManualResetEvent {
public:
    void Set() {
        {
            std::lock_guard lock(mutex_);
            set_ = true;
        }
        signal_.notify_all();
    }
    void Wait() {
        std::unique_lock lock(mutex_);
        signal_.wait(lock, [this] { return set_; });
    }
    bool IsSet() const {
        std::lock_guard lock(mutex_);
        return set_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable signal_;
    bool set_ = false;
};

class ThreadUtility {
public:
    using Action = std::function<void()>;

    // One cross-thread call: the caller's action and the event it waits on.
    class ActionExecution {
    public:
        explicit ActionExecution(Action toRun) : _toRun(std::move(toRun)) {}
        // Creates the record and appends its Run to the queue under the queue's lock.
        static std::shared_ptr<ActionExecution> Run(Action action);
        // Runs the action, then signals; a failure is kept for the waiting caller and rethrown.
        void Run();
        // Releases the waiting caller without running the action; it gets `failure`.
        void Abandon(std::exception_ptr failure);
        ManualResetEvent& completeHandle() { return _completeHandle; }
        std::exception_ptr failure() const { return _failure; }

    private:
        Action _toRun;
        ManualResetEvent _completeHandle;
        std::exception_ptr _failure;
    };

    static bool onMainThread();
    static std::thread::id mainThread();
    static void SetMainThread(std::thread::id id);

    // Runs the action on the main thread: at once there, otherwise queued, and the
    // caller blocks until it has run. Throws std::invalid_argument for an empty action.
    static void RunOnMainThread(const Action& action);
    // The same for a function; returns its value, computed on the main thread.
    template <class F, class R = std::invoke_result_t<F&>, std::enable_if_t<!std::is_void_v<R>, int> = 0>
    static R RunOnMainThread(F&& function) {
        std::optional<R> result;
        RunOnMainThread(Action([&result, &function] { result.emplace(function()); }));
        return std::move(*result);
    }
    // Appends the action to the queue and returns at once (on the main thread too).
    static void QueueOnMainThread(Action action);

    // How many actions wait in the queue (for diagnostics and tests).
    static size_t queuedCount();

    // Starts the dispatcher; the engine calls it after the first scene has loaded.
    static void AfterLoad();

    // Called by the engine as a runtime starts and as it quits.
    static void OnRuntimeStart();
    static void OnRuntimeQuit();

private:
    struct Queued {
        Action action;
        std::shared_ptr<ActionExecution> waiter;  // null for QueueOnMainThread
    };
    static Engine::Routine MainThreadRoutine();
    // False once the queue has been closed by a quit.
    static bool Append(Action action, std::shared_ptr<ActionExecution> waiter = nullptr);

    // Never destroyed: a worker that outlives main (one still ending after a
    // quit) may append while the process exits.
    struct Queue {
        std::mutex lock;
        std::vector<Queued> entries;  // under lock
        bool open = true;             // under lock
    };
    static Queue& queue();
    static std::atomic<std::thread::id> _mainThread;
    static Engine::RoutineHandle _mainThreadRoutine;
    static Engine::Ref<Engine::Node> _mainThreadRoutineRunner;
};
