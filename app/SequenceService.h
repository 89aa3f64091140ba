#pragma once
// SequenceService: the queue of UI sequences (start-up dialogs, tutorials,
// reveals, reward pop-ups). It runs them one at a time in queue order: a
// sequence is a callback that gets its completion action and calls it once
// when it is done, whereupon the next one starts.
//
// Every started sequence gets a number; its completion action and its
// time-out act only while that number is current, so a late or second call
// does nothing. The time-out guards the whole run: when it passes while its
// sequence is still current, it is reported to crash reporting and the
// sequence is completed.
//
// Threading: main thread only.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "app/ports/IResettable.h"
#include "core/ServiceBase.h"
#include "core/tasks/TaskManager.h"
#include "engine/Routine.h"

using SequenceStartCallback = std::function<void(std::function<void()> onSequenceEnd)>;

class SequenceService : public ServiceBase, public IResettable {
public:
    static constexpr float DEFAULT_TIMEOUT_SECONDS = 240.0f;

    ~SequenceService() override;

    static SequenceService* instance();

    void QueueSequence(SequenceStartCallback onSequenceStart, float timeout = DEFAULT_TIMEOUT_SECONDS);
    // The next to start; it takes the default time-out.
    void QueueSequenceAtFront(SequenceStartCallback onSequenceStart);
    // True while a sequence runs or one waits.
    bool isSequenceActive() const { return _hasCurrentSequence || !_sequenceQueue.empty(); }
    bool delaySequence = false;

    // A sequence that only waits `seconds` of game time.
    static SequenceStartCallback WaitForSecondsSequence(float seconds);

    void Initialize() override;
    void Reset() override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Queued {
        SequenceStartCallback start;
        float timeout;
    };

    Engine::Routine EmptySequenceRoutine();
    Engine::Routine StartNextSequence();
    Engine::Routine Timeout(uint64_t sequenceNumber, float seconds);
    static Engine::Routine DelayedSequenceRoutine(std::function<void()> onComplete, float seconds);
    void OnSequenceComplete(uint64_t sequenceNumber);
    void StopTimeout();

    SequenceStartCallback _currentSequence;
    bool _hasCurrentSequence = false;
    std::deque<Queued> _sequenceQueue;
    float _currentTimeoutTimer = 0;
    std::shared_ptr<Moorfield::Core::TaskManager::TaskState> _timeoutTask;
    uint64_t _sequenceNumber = 0;
    // Lets completion actions handed out earlier notice that the service is gone.
    std::shared_ptr<SequenceService*> _self;
};
