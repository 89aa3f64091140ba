#pragma once
// Engine::Event<Args...>: a multicast event. Subscribe returns a handle;
// unsubscribe by handle. Handlers run in subscription order. A handler may
// subscribe or unsubscribe (itself or others) while the event is being raised:
// handlers added during a call first run on the next call, handlers removed
// during a call do not run later in that call.
//
// Threading: not synchronised; an event belongs to the thread that owns its object
// (for game state, the main thread).

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

class EventHandle {
public:
    EventHandle() = default;
    explicit EventHandle(uint64_t id) : id_(id) {}
    uint64_t id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    bool operator==(const EventHandle&) const = default;

private:
    uint64_t id_ = 0;
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    EventHandle Subscribe(Handler handler) {
        auto entry = std::make_shared<Entry>(Entry{++lastId_, std::move(handler), true});
        entries_.push_back(entry);
        return EventHandle(entry->id);
    }

    // Removing a handle that is not subscribed is ignored.
    void Unsubscribe(EventHandle handle) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if ((*it)->id == handle.id()) {
                (*it)->live = false;
                entries_.erase(it);
                return;
            }
        }
    }

    void Clear() {
        for (auto& e : entries_) e->live = false;
        entries_.clear();
    }

    // Runs every handler subscribed when the call began, in order, skipping those
    // removed meanwhile. The snapshot keeps handlers alive while they run.
    void Invoke(Args... args) const {
        const auto snapshot = entries_;
        for (const auto& entry : snapshot) {
            if (entry->live) entry->handler(args...);
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

private:
    struct Entry {
        uint64_t id;
        Handler handler;
        bool live;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    uint64_t lastId_ = 0;
};

}  // namespace Engine
