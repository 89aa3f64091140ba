#include "engine/FixedStep.h"

#include <algorithm>
#include <exception>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/Demangle.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/host/HostAccess.h"

namespace Engine {
namespace {

// The fixed-step clock of the running runtime. It hooks itself into a runtime
// the first time a behaviour is made there and lets go when that runtime quits.
struct FixedStepClock {
    Runtime* runtime = nullptr;
    double fixedDeltaTime = FixedStep::kDefaultFixedDeltaTime;
    double accumulated = 0;
    std::vector<FixedUpdateBehaviour*> behaviours;  // creation order; null: removed during a step
    bool stepping = false;
    Subscription stepHook;
    Subscription quitHook;

    void HookInto(Runtime& current) {
        if (runtime == &current)
            return;
        runtime = &current;
        fixedDeltaTime = FixedStep::kDefaultFixedDeltaTime;
        accumulated = 0;
        stepHook = HostAccess(current).OnPhase(FramePhase::FixedStep).Subscribe([this] { RunFrame(); });
        quitHook = current.quitting().Subscribe([this] {
            runtime = nullptr;
            stepHook.Reset();
            quitHook.Reset();
        });
    }

    void RunFrame() {
        accumulated += std::min(Time::deltaTime(), FixedStep::kMaximumDeltaTime);
        // A hair of slack so that 50 frames of 0.02 s make exactly 50 steps.
        while (accumulated + 1e-9 >= fixedDeltaTime) {
            accumulated -= fixedDeltaTime;
            RunStep();
        }
    }

    void RunStep() {
        stepping = true;
        const size_t count = behaviours.size();
        for (size_t i = 0; i < count; ++i) {
            FixedUpdateBehaviour* behaviour = behaviours[i];
            if (!behaviour || behaviour->IsDestroyRequested() || !behaviour->isActiveAndEnabled())
                continue;
            Call(behaviour);
        }
        stepping = false;
        std::erase(behaviours, nullptr);
    }

    static void Call(FixedUpdateBehaviour* behaviour) {
        try {
            behaviour->FixedUpdate();
        } catch (const std::exception& e) {
            Log(LogType::Exception, DemangledName(typeid(e)) + ": " + e.what() + " (in FixedUpdate)",
                behaviour);
        } catch (...) {
            Log(LogType::Exception, "unknown exception (in FixedUpdate)", behaviour);
        }
    }

    void Remove(FixedUpdateBehaviour* behaviour) {
        const auto it = std::find(behaviours.begin(), behaviours.end(), behaviour);
        if (it == behaviours.end())
            return;
        if (stepping)
            *it = nullptr;
        else
            behaviours.erase(it);
    }
};

FixedStepClock& Clock() {
    static FixedStepClock clock;
    return clock;
}

}  // namespace

// The clock, hooked into the running runtime when there is one, so that a
// value set or read before the first behaviour belongs to that runtime.
FixedStepClock& CurrentClock() {
    FixedStepClock& clock = Clock();
    if (Runtime* runtime = Runtime::current())
        clock.HookInto(*runtime);
    return clock;
}

double FixedStep::fixedDeltaTime() {
    return CurrentClock().fixedDeltaTime;
}

void FixedStep::SetFixedDeltaTime(double seconds) {
    if (seconds > 0)
        CurrentClock().fixedDeltaTime = seconds;
}

FixedUpdateBehaviour::FixedUpdateBehaviour() {
    Runtime::Require();
    FixedStepClock& clock = CurrentClock();
    clock.behaviours.push_back(this);
}

FixedUpdateBehaviour::~FixedUpdateBehaviour() {
    Clock().Remove(this);
}

}  // namespace Engine
