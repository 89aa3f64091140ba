/*
 * Runs a graph of named steps kept in the order they were added. Start calls StartReady, which
 * skips or launches what is due; Launch hands the step's routine to Drive on the owning component;
 * Drive reports to Ended, which records the outcome, tells the listeners and calls StartReady
 * again. Outcomes only move forward, so a sequence serves one boot. The routines hold it weakly,
 * so its maker must keep it alive while steps run.
 */
#include "boot/BootSequence.h"

#include <algorithm>
#include <exception>

#include "engine/Log.h"

namespace {

// Ended compares its reason with this text to tell a stopped step from a faulty one.
constexpr const char* kStopped = "it was stopped before it finished";

void Note(Engine::LogType type, const std::string& text) {
    Engine::Log(type, "[Boot] " + text);
}

}  // namespace

// Leaves a mark and the reason; the outcome stays Running until Drive finds the mark after a
// resume, or Ended finds it when the routine ends by itself.
void BootStepRun::Fail(std::string why) {
    if (std::shared_ptr<BootSequence> sequence = _sequence.lock())
        if (BootSequence::Entry* entry = sequence->Find(_name)) {
            entry->failRequested = true;
            entry->reason = std::move(why);
        }
}

std::shared_ptr<BootSequence> BootSequence::Make(std::shared_ptr<BootState> state) {
    return std::shared_ptr<BootSequence>(
        new BootSequence(state ? std::move(state) : std::make_shared<BootState>()));
}

BootSequence::Entry* BootSequence::Find(const std::string& name) {
    for (const std::unique_ptr<Entry>& entry : _steps)
        if (entry->step.name == name)
            return entry.get();
    return nullptr;
}

const BootSequence::Entry* BootSequence::Find(const std::string& name) const {
    return const_cast<BootSequence*>(this)->Find(name);
}

bool BootSequence::Add(BootStep step) {
    const auto refuse = [&step](const std::string& why) {
        Note(Engine::LogType::Error, "step \"" + step.name + "\" not added: " + why);
        return false;
    };
    if (_started)
        return refuse("the boot has started");
    if (step.name.empty())
        return refuse("a step needs a name");
    if (Find(step.name))
        return refuse("a step of that name exists");
    // Demanding earlier steps rules out cycles and lets one pass of StartReady carry a skip down a
    // whole chain.
    for (const std::string& prerequisite : step.prerequisites)
        if (!Find(prerequisite))
            return refuse("its prerequisite \"" + prerequisite + "\" is not a step added before it");
    auto entry = std::make_unique<Entry>();
    entry->owner = step.owner;
    entry->step = std::move(step);
    _steps.push_back(std::move(entry));
    return true;
}

BootSequence::Outcome BootSequence::outcome(const std::string& name) const {
    const Entry* entry = Find(name);
    return entry ? entry->outcome : Outcome::Pending;
}

std::string BootSequence::reason(const std::string& name) const {
    const Entry* entry = Find(name);
    return entry ? entry->reason : std::string();
}

void BootSequence::Start() {
    if (_started)
        return;
    _started = true;
    StartReady();
}

void BootSequence::StartReady() {
    // A step that finishes at once starts its followers from inside this walk;
    // the outer walk picks them up instead, in the order they were added.
    if (_starting)
        return;
    _starting = true;
    // A step or a listener may drop the last outside reference during the walk; this one keeps
    // _steps alive until it ends.
    const std::shared_ptr<BootSequence> keep = shared_from_this();
    bool launched = true;
    // Launching the step at index 2 may let a running step at 0 end. Its follower at 1 is then
    // already behind the walk and the nested StartReady has returned at once, so another pass is
    // needed to find it.
    while (launched) {
        launched = false;
        for (size_t i = 0; i < _steps.size(); ++i) {
            Entry& entry = *_steps[i];
            if (entry.outcome != Outcome::Pending)
                continue;
            const auto failed = std::find_if(entry.step.prerequisites.begin(), entry.step.prerequisites.end(),
                                             [this](const std::string& p) {
                                                 const Outcome o = outcome(p);
                                                 return o == Outcome::Failed || o == Outcome::Skipped;
                                             });
            if (failed != entry.step.prerequisites.end()) {
                // Skipped counts like Failed for the followers: if A fails, B needs A and C needs
                // B, both are skipped, and C's reason names B.
                entry.outcome = Outcome::Skipped;
                entry.reason = "its prerequisite \"" + *failed + "\" did not finish";
                entry.stopped = Find(*failed)->stopped;
                Note(entry.stopped ? Engine::LogType::Log : Engine::LogType::Error,
                     "step \"" + entry.step.name + "\" skipped: " + entry.reason);
                launched = true;
                continue;
            }
            // True for an empty list too, so a step without prerequisites is due in the first
            // pass.
            if (std::all_of(entry.step.prerequisites.begin(), entry.step.prerequisites.end(),
                            [this](const std::string& p) { return IsFinished(p); })) {
                Launch(entry);
                launched = true;
            }
        }
    }
    _starting = false;
}

void BootSequence::Launch(Entry& entry) {
    Engine::Component* owner = entry.owner.Get();
    if (owner == nullptr || !entry.step.run) {
        entry.outcome = Outcome::Failed;
        entry.reason = owner == nullptr ? "its owner is gone" : "it has nothing to run";
        Note(Engine::LogType::Error, "step \"" + entry.step.name + "\" failed: " + entry.reason);
        return;
    }
    // Must come before the step's function is called: Ended ignores an entry that is not Running,
    // so a step ending at once would go unrecorded.
    entry.outcome = Outcome::Running;
    _startOrder.push_back(entry.step.name);
    // The entry owns the run, so the reference given to the step stays valid between resumes; a
    // strong pointer back would make a cycle.
    entry.run.reset(new BootStepRun(*_state, entry.step.name, weak_from_this()));
    Engine::Routine work;
    try {
        work = entry.step.run(*entry.run);
    } catch (const std::exception& e) {
        Ended(entry.step.name, false, std::string("it threw: ") + e.what());
        return;
    }
    owner->StartRoutine(Drive(weak_from_this(), entry.step.name, std::move(work)));
}

void BootSequence::Ended(const std::string& name, bool finished, const std::string& why) {
    Entry* entry = Find(name);
    if (entry == nullptr || entry->outcome != Outcome::Running)
        return;
    if (finished && entry->failRequested)
        finished = false;
    if (finished) {
        entry->outcome = Outcome::Finished;
        _finishOrder.push_back(name);
    } else {
        entry->outcome = Outcome::Failed;
        // After Fail("no server") and a normal end, `why` is empty and "no server" stays; an
        // exception's text replaces it.
        if (!why.empty() || entry->reason.empty())
            entry->reason = why.empty() ? "it failed" : why;
        // A step stopped with its owner (a reset takes the boot down) is no fault.
        entry->stopped = why == kStopped;
        Note(entry->stopped ? Engine::LogType::Log : Engine::LogType::Error,
             "step \"" + name + "\" failed: " + entry->reason);
    }
    const std::shared_ptr<BootSequence> keep = shared_from_this();
    if (finished)
        _stepFinished.Invoke(name);
    StartReady();
}

Engine::Routine BootSequence::Drive(std::weak_ptr<BootSequence> sequence, std::string name,
                                    Engine::Routine work) {
    // Reports a step whose routine is stopped (its owner destroyed) before it finished.
    struct StoppedGuard {
        std::weak_ptr<BootSequence> sequence;
        std::string name;
        bool reported = false;
        // Destroying a suspended routine runs only the destructors of its locals, so this is where
        // a stop can still be reported.
        ~StoppedGuard() {
            if (reported)
                return;
            if (std::shared_ptr<BootSequence> live = sequence.lock())
                live->Ended(name, false, kStopped);
        }
    } guard{sequence, name};
    // The step's own steps are run here, one per resume, so the step starts in
    // the frame it is due and every wait it yields is the sequence's.
    std::string error;
    while (true) {
        bool more = false;
        try {
            more = work && work.MoveNext();
        } catch (const std::exception& e) {
            error = std::string("it threw: ") + e.what();
        } catch (...) {
            error = "it threw";
        }
        if (!error.empty() || !more)
            break;
        // Checked before the yield, so a failed step's wait is not served. `error` stays empty
        // here; Ended turns the finish into a failure by the mark.
        if (std::shared_ptr<BootSequence> live = sequence.lock())
            if (const Entry* entry = live->Find(name); entry && entry->failRequested)
                break;
        co_yield work.Current();
    }
    guard.reported = true;
    if (std::shared_ptr<BootSequence> live = sequence.lock())
        live->Ended(name, error.empty(), error);
}
