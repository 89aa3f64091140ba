/*
 * Runs queued sequences one at a time, each ended by its own callback, by an exception on start or
 * by a timeout. While idle, EmptySequenceRoutine polls the queue; StartNextSequence takes the
 * front entry, starts its timer and calls it with a completion callback. OnSequenceComplete then
 * clears the current state and starts one of the two routines again, which keeps the chain going.
 * Each run gets a number, so a completion that belongs to an earlier run is ignored. Callbacks
 * reach the service through the shared _self cell, which is nulled when the service goes away.
 */
#include "app/SequenceService.h"

#include "app/ResetQueue.h"

#include <stdexcept>
#include <vector>

#include "core/BugSnagHelper.h"
#include "engine/Wiring.h"

namespace {

std::vector<SequenceService*>& LiveServicesSequenceService() {
    return Engine::Wired<std::vector<SequenceService*>, struct LiveServicesSequenceServiceTable>("app");
}

Engine::Ref<SequenceService>& CurrentSequenceService() {
    return Engine::Wired<Engine::Ref<SequenceService>, struct CurrentSequenceServiceTable>("app");
}

// Not thrown: Timeout builds one only to report it under a type of its own.
class SequenceTimeoutException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace

SequenceService::~SequenceService() {
    ResetQueue::Dequeue(this);
    std::erase(LiveServicesSequenceService(), this);
    if (_self)
        *_self = nullptr;
}

SequenceService* SequenceService::instance() {
    if (SequenceService* found = CurrentSequenceService().Get())
        return found;
    for (SequenceService* service : LiveServicesSequenceService())
        if (service->IsAlive() && !service->IsDestroyRequested()) {
            CurrentSequenceService() = service;
            IResettableExtensions::RegisterForReset(service);
            return service;
        }
    return nullptr;
}

void SequenceService::Awake() {
    LiveServicesSequenceService().push_back(this);
    // Must run before a sequence starts: completions and timeouts lock a weak pointer to this cell
    // and do nothing if it is empty.
    _self = std::make_shared<SequenceService*>(this);
}

void SequenceService::OnDestroy() {
    ResetQueue::Dequeue(this);
    _sequenceQueue.clear();
    _currentSequence = nullptr;
    _hasCurrentSequence = false;
    _currentTimeoutTimer = 0;
    StopTimeout();
    // Completion callbacks may outlive the service; after this they find null and return.
    if (_self)
        *_self = nullptr;
    std::erase(LiveServicesSequenceService(), this);
    if (CurrentSequenceService().Get() == this)
        CurrentSequenceService() = nullptr;
}

void SequenceService::Reset() {
    if (CurrentSequenceService().Get() == this)
        CurrentSequenceService() = nullptr;
}

void SequenceService::Initialize() {
    InitLogBreadCrumb("SequenceService");
    StartRoutine(EmptySequenceRoutine());
    ServiceBase::Initialize();
}

// Only adds the entry. The idle routine or the end of the current sequence picks it up.
void SequenceService::QueueSequence(SequenceStartCallback onSequenceStart, float timeout) {
    _sequenceQueue.push_back(Queued{std::move(onSequenceStart), timeout});
}

// Goes ahead of the waiting entries without interrupting the running one. Two calls in a row run
// in reverse: with C waiting, adding A and then B gives B, A, C.
void SequenceService::QueueSequenceAtFront(SequenceStartCallback onSequenceStart) {
    _sequenceQueue.push_front(Queued{std::move(onSequenceStart), DEFAULT_TIMEOUT_SECONDS});
}

Engine::Routine SequenceService::EmptySequenceRoutine() {
    for (;;) {
        if (_hasCurrentSequence || !_sequenceQueue.empty()) {
            StartRoutine(StartNextSequence());
            co_return;
        }
        co_yield nullptr;
    }
}

Engine::Routine SequenceService::StartNextSequence() {
    // Waits before taking an entry, so one put at the front during the delay is still the next to
    // run.
    while (delaySequence)
        co_yield nullptr;
    if (_sequenceQueue.empty()) {
        StartRoutine(EmptySequenceRoutine());
        co_return;
    }
    Queued next = std::move(_sequenceQueue.front());
    _sequenceQueue.pop_front();
    _currentSequence = std::move(next.start);
    _hasCurrentSequence = true;
    _currentTimeoutTimer = next.timeout;
    const uint64_t number = ++_sequenceNumber;
    try {
        StopTimeout();
        _timeoutTask = Moorfield::Core::TaskManager::CreateTask(Timeout(number, _currentTimeoutTimer));
        _timeoutTask->Start();
        std::weak_ptr<SequenceService*> self = _self;
        // A sequence may complete at once, inside this call, and OnSequenceComplete then clears
        // _currentSequence. The copy keeps the running callable alive.
        const SequenceStartCallback sequence = _currentSequence;
        sequence([self, number] {
            if (const auto alive = self.lock(); alive && *alive)
                (*alive)->OnSequenceComplete(number);
        });
    } catch (const std::exception& exception) {
        Utilities::BugSnag::BugSnagHelper::Notify(exception);
        // A sequence that fails to start would otherwise hold up the queue until its timeout. If
        // it had already completed before throwing, the call is ignored.
        OnSequenceComplete(number);
    }
}

Engine::Routine SequenceService::Timeout(uint64_t sequenceNumber, float seconds) {
    // Copied before the wait, because the service may be destroyed during it; afterwards it is
    // reached only through the locked cell.
    std::weak_ptr<SequenceService*> self = _self;
    co_yield Engine::WaitForSeconds{double(seconds)};
    const auto alive = self.lock();
    if (!alive || !*alive)
        co_return;
    SequenceService* service = *alive;
    if (service->_hasCurrentSequence && service->_sequenceNumber == sequenceNumber) {
        Utilities::BugSnag::BugSnagHelper::Notify(
            SequenceTimeoutException("Sequence Service has timeout the current running sequence"));
        service->OnSequenceComplete(sequenceNumber);
    }
}

void SequenceService::StopTimeout() {
    if (_timeoutTask && _timeoutTask->Running() && _timeoutTask->DoesOwnerExist())
        _timeoutTask->Stop();
    _timeoutTask.reset();
}

void SequenceService::OnSequenceComplete(uint64_t sequenceNumber) {
    // Once sequence 4 has timed out and 5 is running, a late completion of 4 fails the number
    // test. A second completion of 5 before 6 starts fails the flag test.
    if (!IsAlive() || IsDestroyRequested() || !_hasCurrentSequence || sequenceNumber != _sequenceNumber)
        return;
    _currentSequence = nullptr;
    // Must be cleared before EmptySequenceRoutine runs, which takes a set flag as its cue to start
    // the next sequence.
    _hasCurrentSequence = false;
    StopTimeout();
    if (!_sequenceQueue.empty())
        StartRoutine(StartNextSequence());
    else
        StartRoutine(EmptySequenceRoutine());
}

// The callback captures only the seconds, so it does not depend on a service staying alive. If it
// waits 5 seconds under a timeout of 3, the timeout ends the sequence and the later completion is
// ignored.
SequenceStartCallback SequenceService::WaitForSecondsSequence(float seconds) {
    return [seconds](std::function<void()> onSequenceEnd) {
        Moorfield::Core::TaskManager::CreateTask(DelayedSequenceRoutine(std::move(onSequenceEnd), seconds))
            ->Start();
    };
}

// Takes its arguments by value, since the coroutine goes on after its caller has returned.
Engine::Routine SequenceService::DelayedSequenceRoutine(std::function<void()> onComplete, float seconds) {
    co_yield Engine::WaitForSeconds{double(seconds)};
    if (onComplete)
        onComplete();
}
