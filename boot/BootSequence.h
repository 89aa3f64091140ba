#pragma once
// BootSequence: the boot as named steps. Each step states the steps it needs
// (its prerequisites, all added before it) and runs as a routine on the
// component that owns it, so a step ends with its owner. A step starts in the
// frame its last prerequisite finishes, steps added earlier first; steps that
// need nothing of each other run side by side. A step that fails (its routine
// calls Fail, throws, or is stopped with its owner before it finishes) is
// logged, and every step that needs it, directly or through another, is
// skipped and logged with the prerequisite that failed. All steps share one
// BootState.
//
// Threading: main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "boot/BootState.h"
#include "engine/Component.h"
#include "engine/Routine.h"

class BootSequence;

// What a running step gets: the boot's state and a way to say it failed.
class BootStepRun {
public:
    BootState& state;
    // Ends the step as failed at its next yield (or at once, from outside a routine).
    void Fail(std::string why);
    const std::string& name() const { return _name; }

private:
    friend class BootSequence;
    BootStepRun(BootState& s, std::string name, std::weak_ptr<BootSequence> sequence)
        : state(s), _name(std::move(name)), _sequence(std::move(sequence)) {}
    std::string _name;
    std::weak_ptr<BootSequence> _sequence;
};

struct BootStep {
    std::string name;
    std::vector<std::string> prerequisites;
    // The step's work; it has finished when the routine ends (an empty
    // routine: at once). The run outlives the routine.
    std::function<Engine::Routine(BootStepRun&)> run;
    // The component the routine runs on; the step fails when it is gone.
    Engine::Component* owner = nullptr;
};

class BootSequence : public std::enable_shared_from_this<BootSequence> {
public:
    enum class Outcome { Pending, Running, Finished, Failed, Skipped };

    static std::shared_ptr<BootSequence> Make(std::shared_ptr<BootState> state = nullptr);

    // Adds a step. Refused (false, logged) when the name is taken or empty,
    // a prerequisite is not a step added before, or the boot has started.
    bool Add(BootStep step);
    // Starts the steps whose prerequisites are met; the rest follow as theirs finish.
    void Start();
    bool started() const { return _started; }

    BootState& state() { return *_state; }
    const std::shared_ptr<BootState>& sharedState() const { return _state; }
    bool Has(const std::string& name) const { return Find(name) != nullptr; }
    Outcome outcome(const std::string& name) const;
    bool IsFinished(const std::string& name) const { return outcome(name) == Outcome::Finished; }
    // Why a step failed, or which prerequisite kept a skipped one from running.
    std::string reason(const std::string& name) const;
    // The step names in the order they started, and finished.
    const std::vector<std::string>& startOrder() const { return _startOrder; }
    const std::vector<std::string>& finishOrder() const { return _finishOrder; }
    // Raised with a step's name when it finishes.
    Engine::Subscribable<std::string>& onStepFinished() { return _stepFinished; }

private:
    friend class BootStepRun;
    struct Entry {
        BootStep step;
        Outcome outcome = Outcome::Pending;
        std::string reason;
        Engine::Ref<Engine::Component> owner;
        std::unique_ptr<BootStepRun> run;
        bool failRequested = false;
        // Failed or skipped because an owner went, not through a fault.
        bool stopped = false;
    };
    explicit BootSequence(std::shared_ptr<BootState> state) : _state(std::move(state)) {}
    Entry* Find(const std::string& name);
    const Entry* Find(const std::string& name) const;
    void StartReady();
    void Launch(Entry& entry);
    void Ended(const std::string& name, bool finished, const std::string& why);
    static Engine::Routine Drive(std::weak_ptr<BootSequence> sequence, std::string name,
                                 Engine::Routine work);

    std::shared_ptr<BootState> _state;
    std::vector<std::unique_ptr<Entry>> _steps;
    std::vector<std::string> _startOrder, _finishOrder;
    Engine::Event<std::string> _stepFinished;
    bool _started = false;
    bool _starting = false;
};
