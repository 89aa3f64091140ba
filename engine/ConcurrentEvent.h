#pragma once
// Engine::ConcurrentEvent<Args...>: Engine::Event whose subscribe, unsubscribe
// (and a Subscription's end) and invoke may come from any thread. Handlers run on
// the invoking thread, outside the lock, in subscription order; the same rules as
// Event apply to handlers that subscribe or unsubscribe during a call. Unlike
// Event, an invoke copies the list of handlers (it must not hold the lock while
// they run).

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/Event.h"

namespace Engine {

template <class... Args>
class ConcurrentEvent {
public:
    using Handler = typename Event<Args...>::Handler;

    ConcurrentEvent() : core_(std::make_shared<Core>()) {}
    ConcurrentEvent(const ConcurrentEvent&) = delete;
    ConcurrentEvent& operator=(const ConcurrentEvent&) = delete;

    Subscription Subscribe(Handler handler) {
        std::lock_guard lock(core_->mutex);
        auto entry = std::make_shared<Entry>();
        entry->id = ++core_->lastId;
        entry->handler = std::move(handler);
        core_->entries.push_back(entry);
        return Subscription(core_, entry->id);
    }

    void Unsubscribe(EventHandle handle) { core_->Remove(handle.id()); }

    void Invoke(Args... args) const {
        std::vector<std::shared_ptr<Entry>> snapshot;
        {
            std::lock_guard lock(core_->mutex);
            snapshot = core_->entries;
        }
        for (const auto& entry : snapshot)
            if (entry->live)
                entry->handler(args...);
    }

    bool empty() const {
        std::lock_guard lock(core_->mutex);
        return core_->entries.empty();
    }

private:
    struct Entry {
        uint64_t id = 0;
        Handler handler;
        std::atomic<bool> live{true};
    };
    struct Core final : Detail::EventCore {
        std::mutex mutex;
        std::vector<std::shared_ptr<Entry>> entries;
        uint64_t lastId = 0;

        void Remove(uint64_t id) override {
            std::lock_guard lock(mutex);
            for (auto it = entries.begin(); it != entries.end(); ++it) {
                if ((*it)->id == id) {
                    (*it)->live = false;
                    entries.erase(it);
                    return;
                }
            }
        }
    };
    std::shared_ptr<Core> core_;
};

// The subscribe-only face of a ConcurrentEvent that only Owner raises, as
// OwnedEvent is for Event.
template <class Owner, class... Args>
class OwnedConcurrentEvent {
public:
    using Handler = typename ConcurrentEvent<Args...>::Handler;

    OwnedConcurrentEvent() = default;

    Subscription Subscribe(Handler handler) { return event_.Subscribe(std::move(handler)); }
    void Unsubscribe(EventHandle handle) { event_.Unsubscribe(handle); }
    bool empty() const { return event_.empty(); }

private:
    friend Owner;

    void Invoke(Args... args) const { event_.Invoke(args...); }

    ConcurrentEvent<Args...> event_;
};

}  // namespace Engine
