#pragma once
// Engine::ConcurrentEvent<Args...>: Engine::Event whose subscribe, unsubscribe
// and invoke may come from any thread. Handlers run on the invoking thread,
// outside the lock, in subscription order; the same rules as Event apply to
// handlers that subscribe or unsubscribe during a call.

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

    EventHandle Subscribe(Handler handler) {
        std::lock_guard lock(mutex_);
        auto entry = std::make_shared<Entry>();
        entry->id = ++lastId_;
        entry->handler = std::move(handler);
        entries_.push_back(entry);
        return EventHandle(entry->id);
    }

    void Unsubscribe(EventHandle handle) {
        std::lock_guard lock(mutex_);
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if ((*it)->id == handle.id()) {
                (*it)->live = false;
                entries_.erase(it);
                return;
            }
        }
    }

    void Invoke(Args... args) const {
        std::vector<std::shared_ptr<Entry>> snapshot;
        {
            std::lock_guard lock(mutex_);
            snapshot = entries_;
        }
        for (const auto& entry : snapshot)
            if (entry->live) entry->handler(args...);
    }

    bool empty() const {
        std::lock_guard lock(mutex_);
        return entries_.empty();
    }

private:
    struct Entry {
        uint64_t id = 0;
        Handler handler;
        std::atomic<bool> live{true};
    };
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Entry>> entries_;
    uint64_t lastId_ = 0;
};

}  // namespace Engine
