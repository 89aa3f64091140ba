#pragma once
// Engine::Event<Args...>: a multicast event. Subscribe returns a Subscription,
// which unsubscribes when it is destroyed, so a handler cannot outlive the
// object that keeps its subscription. Where code must unsubscribe by handle
// (an API that pairs Subscribe with Unsubscribe), Subscription::Release hands
// over the EventHandle and leaves the handler subscribed until
// Event::Unsubscribe(handle).
//
// Handlers run in subscription order. A handler may subscribe or unsubscribe
// (itself or others) while the event is being raised: handlers added during a
// call first run on the next call, handlers removed during a call do not run
// later in that call. An event may be destroyed by one of its own handlers.
// Raising an event whose subscribers did not change allocates nothing.
//
// Engine::Subscribable<Args...> is the subscribe-only face of an event: what an
// owner hands out when others may listen but only the owner raises it.
// Engine::OwnedEvent<Owner, Args...> is such an event as a public member: anyone
// subscribes, only Owner (and its member functions, lambdas and nested classes)
// raises or clears it. Friendship does not pass to subclasses: a base whose
// subclasses raise its events gives them a protected helper that raises.
//
// Threading: not synchronised; an event belongs to the thread that owns its object
// (for game state, the main thread). A Subscription must be destroyed on that
// thread too (engine/ConcurrentEvent.h is the any-thread event).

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

namespace Detail {

// What a subscription needs of its event, whatever the event's arguments.
class EventCore {
public:
    virtual ~EventCore() = default;
    virtual void Remove(uint64_t id) = 0;
};

}  // namespace Detail

// Keeps one handler subscribed while it lives. Move-only; an empty one (default
// made, moved from or released) does nothing.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<Detail::EventCore> event, uint64_t id) : event_(std::move(event)), id_(id) {}
    Subscription(Subscription&& other) noexcept
        : event_(std::move(other.event_)), id_(std::exchange(other.id_, 0)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            event_ = std::move(other.event_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    // Unsubscribes now (nothing when the event is gone).
    void Reset() {
        if (id_ == 0)
            return;
        if (const auto event = event_.lock())
            event->Remove(id_);
        event_.reset();
        id_ = 0;
    }
    // Leaves the handler subscribed; from here on only Unsubscribe(handle) removes it.
    [[nodiscard]] EventHandle Release() {
        event_.reset();
        return EventHandle(std::exchange(id_, 0));
    }
    EventHandle handle() const { return EventHandle(id_); }
    explicit operator bool() const { return id_ != 0; }

private:
    std::weak_ptr<Detail::EventCore> event_;
    uint64_t id_ = 0;
};

template <class... Args>
class Subscribable {
public:
    using Handler = std::function<void(Args...)>;

    Subscribable() : core_(std::make_shared<Core>()) {}
    Subscribable(const Subscribable&) = delete;
    Subscribable& operator=(const Subscribable&) = delete;

    Subscription Subscribe(Handler handler) {
        const uint64_t id = core_->Add(std::move(handler));
        return Subscription(core_, id);
    }
    // Removing a handle that is not subscribed is ignored.
    void Unsubscribe(EventHandle handle) { core_->Remove(handle.id()); }

    size_t size() const { return core_->live; }
    bool empty() const { return core_->live == 0; }

protected:
    ~Subscribable() = default;

    // Runs every handler subscribed when the call began, in order, skipping those
    // removed meanwhile.
    void Raise(Args... args) const {
        // The copy keeps the list alive should a handler destroy this event.
        const std::shared_ptr<Core> core = core_;
        const size_t count = core->entries.size();
        core->depth++;
        struct Leave {
            Core& core;
            ~Leave() {
                core.depth--;
                core.Compact();
            }
        } leave{*core};
        for (size_t i = 0; i < count; ++i) {
            auto& entry = *core->entries[i];
            if (entry.live)
                entry.handler(args...);
        }
    }
    void RemoveAll() {
        // Every entry is marked first and the list compacted once: killing one
        // by one would compact the list under the walk. The core is held, as a
        // handler's destruction may destroy the event itself.
        const std::shared_ptr<Core> core = core_;
        for (auto& entry : core->entries)
            if (entry->live) {
                entry->live = false;
                --core->live;
                core->holes = true;
            }
        core->Compact();
    }

    struct Entry {
        uint64_t id;
        Handler handler;
        bool live;
    };

    struct Core final : Detail::EventCore {
        // unique_ptr so a handler keeps its address while later subscriptions grow the list.
        std::vector<std::unique_ptr<Entry>> entries;
        uint64_t lastId = 0;
        size_t live = 0;
        int depth = 0;  // Invoke calls running on this event
        bool holes = false;

        uint64_t Add(Handler handler) {
            entries.push_back(std::make_unique<Entry>(Entry{++lastId, std::move(handler), true}));
            ++live;
            return lastId;
        }
        void Remove(uint64_t id) override {
            for (auto& entry : entries) {
                if (entry->live && entry->id == id) {
                    Kill(*entry);
                    return;
                }
            }
        }
        void Kill(Entry& entry) {
            entry.live = false;
            --live;
            holes = true;
            Compact();
        }
        // Removed entries go once no call is walking the list (a running handler
        // may be the one removed).
        void Compact() {
            if (depth > 0 || !holes)
                return;
            // The removed handlers are destroyed once the list is whole again:
            // a handler's destruction may unsubscribe (or subscribe) others.
            std::vector<std::unique_ptr<Entry>> removed;
            for (auto& entry : entries)
                if (!entry->live)
                    removed.push_back(std::move(entry));
            std::erase(entries, nullptr);
            holes = false;
        }
    };

    std::shared_ptr<Core> core_;
};

template <class... Args>
class Event : public Subscribable<Args...> {
public:
    using typename Subscribable<Args...>::Handler;

    Event() = default;

    void Clear() { this->RemoveAll(); }
    // Runs every handler subscribed when the call began, in order, skipping those
    // removed meanwhile.
    void Invoke(Args... args) const { this->Raise(args...); }
    void operator()(Args... args) const { Invoke(args...); }
};

// Raised and cleared by Owner only; see the top of this file.
template <class Owner, class... Args>
class OwnedEvent : public Subscribable<Args...> {
public:
    using typename Subscribable<Args...>::Handler;

    OwnedEvent() = default;

private:
    friend Owner;

    void Clear() { this->RemoveAll(); }
    void Invoke(Args... args) const { this->Raise(args...); }
    void operator()(Args... args) const { Invoke(args...); }
};

}  // namespace Engine
