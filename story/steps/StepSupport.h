#pragma once
// What the tutorial step families share: the error line, the real-time limit
// of a wait for a target, and the wait itself.
//
// Threading: main thread.

#include <functional>
#include <string>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Time.h"

namespace Moorfield::Hollowmere::Features::PlotPoints::Actions::Overlay::Support {

inline void LogError(const std::string& line) {
    Engine::Log(Engine::LogType::Error, line);
}

// The real-time limit of a wait for a target.
class Deadline {
public:
    explicit Deadline(double seconds) : _end(Engine::Time::realtimeSinceStartup() + seconds) {}
    bool Passed() const { return Engine::Time::realtimeSinceStartup() >= _end; }

private:
    double _end;
};

// Waits each frame until `holds` answers true, at most `seconds`; *held
// tells which way it ended.
inline Engine::Routine WaitUntil(std::function<bool()> holds, double seconds, bool* held) {
    const Deadline deadline(seconds);
    while (true) {
        if (holds()) {
            *held = true;
            co_return;
        }
        if (deadline.Passed()) {
            *held = false;
            co_return;
        }
        co_yield nullptr;
    }
}

// Waits until `find` answers, at most `seconds`; *found stays null when it
// never does.
inline Engine::Routine WaitForNode(std::function<Engine::Node*()> find, double seconds,
                                   Engine::Ref<Engine::Node>* found) {
    const Deadline deadline(seconds);
    while (true) {
        if (Engine::Node* node = find()) {
            *found = node;
            co_return;
        }
        if (deadline.Passed())
            co_return;
        co_yield nullptr;
    }
}

// Waits a frame at a time, for as long as it takes, until `ready` holds: a
// dim waits so for the dialogs it would cover to close (and a purchase for
// the cash to pay it). `why` says once, as the wait begins, what it waits for.
inline Engine::Routine WaitUntilReady(std::function<bool()> ready, std::function<std::string()> why) {
    if (ready())
        co_return;
    if (why)
        Engine::Log(Engine::LogType::Log, why());
    while (!ready())
        co_yield nullptr;
}

// Runs `undo` when it goes: the routine's end, or its abandonment.
class OnExit {
public:
    explicit OnExit(std::function<void()> undo) : _undo(std::move(undo)) {}
    OnExit(const OnExit&) = delete;
    OnExit& operator=(const OnExit&) = delete;
    ~OnExit() {
        if (_undo)
            _undo();
    }
    void Dismiss() { _undo = nullptr; }

private:
    std::function<void()> _undo;
};

}  // namespace Moorfield::Hollowmere::Features::PlotPoints::Actions::Overlay::Support
