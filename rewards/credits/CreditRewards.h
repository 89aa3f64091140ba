#pragma once
// The reward loop of the credits: the "credits" value of every backend reply
// comes in through Receive; each turn (once a frame) Step reads what came,
// once the player's claimed list is there, into the credit service, and
// queues one show sequence per entry in the sequence queue, so credit
// dialogs never overlap each other or other queued pop-ups. When its turn
// comes the sequence opens the credit dialog; as it opens, the entry is
// given (its claim first, see CreditService) and listed; when it closes,
// the given credits start their reward effects and the sequence ends. A
// dialog that does not open gives nothing and claims nothing; the entry
// waits in the service's processing list until the next start, and the
// sequence ends at once.
//
// What arrives is outside input: at most kMaxPending values wait (older
// ones are dropped, logged; the backend sends unclaimed entries again).
//
// Threading: main thread. A dialog, or the loop itself, may go away while a
// sequence runs: each sequence holds the service and its entry.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "engine/Json.h"
#include "rewards/credits/CreditService.h"

class BaseCreditDialog;

class CreditRewards {
public:
    static constexpr size_t kMaxPending = 16;
    static constexpr float kSequenceTimeoutSeconds = 240.0f;

    struct Hooks {
        // Queues a sequence in the sequence queue; the sequence gets its end callback.
        std::function<void(std::function<void(std::function<void()> onEnd)> sequence, float timeoutSeconds)>
            queueSequence;
        // Opens the credit dialog for `source`; `ready` gets it, or null when it cannot open.
        std::function<void(const std::string& source, std::function<void(BaseCreditDialog*)> ready)>
            showDialog;
    };

    explicit CreditRewards(std::shared_ptr<CreditService> service);

    // The "credits" value of a reply.
    void Receive(const Engine::Json& credits);
    // One turn of the loop: reads what arrived when the claims can be kept,
    // and queues every queued entry's show sequence when sequences can run.
    void Step();
    // A new player (the game was reset): the entries read so far are
    // forgotten, and a sequence queued before shows and gives nothing.
    void Restart();

    CreditService& service() { return *_service; }
    size_t pendingCount() const { return _pending.size(); }
    Hooks hooks;

private:
    static void ShowEntry(std::shared_ptr<CreditService> service,
                          std::shared_ptr<CreditService::CreditEntry> entry, const Hooks& hooks,
                          std::function<void()> onEnd);

    std::shared_ptr<CreditService> _service;
    std::deque<Engine::Json> _pending;
    // Shared with the queued sequences: one queued under an older value is stale.
    std::shared_ptr<uint64_t> _generation = std::make_shared<uint64_t>(0);
};
