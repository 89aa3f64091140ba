#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/ConcurrentEvent.h"
#include "engine/Event.h"

namespace owned_event_test {

namespace {

// A small owner: listeners subscribe to onChanged, only Set raises it.
class Counter {
public:
    Engine::OwnedEvent<Counter, int> onChanged;
    Engine::OwnedEvent<Counter> onReset;

    void Set(int value) {
        value_ = value;
        onChanged.Invoke(value_);
    }
    void Reset() {
        value_ = 0;
        onReset();
    }
    void Forget() { onChanged.Clear(); }
    // A lambda of the owner raises as the owner does.
    void SetLater(int value, std::vector<std::function<void()>>& queue) {
        queue.push_back([this, value] { onChanged.Invoke(value); });
    }

private:
    int value_ = 0;
};

// A subclass is not the owner; friendship does not pass down.
class DerivedCounter : public Counter {};

template <class E>
concept CanInvoke = requires(E& e) {
    e.Invoke(1);
};
template <class E>
concept CanCall = requires(E& e) {
    e(1);
};
template <class E>
concept CanClear = requires(E& e) {
    e.Clear();
};
template <class E>
concept CanSubscribe = requires(E& e) {
    e.Subscribe([](int) {});
};

// The checks themselves see a public raise where there is one.
static_assert(CanInvoke<Engine::Event<int>> && CanCall<Engine::Event<int>> && CanClear<Engine::Event<int>>);
// Outside its owner an owned event only subscribes.
using CounterEvent = Engine::OwnedEvent<Counter, int>;
static_assert(!CanInvoke<CounterEvent>);
static_assert(!CanCall<CounterEvent>);
static_assert(!CanClear<CounterEvent>);
static_assert(CanSubscribe<CounterEvent>);
static_assert(!CanInvoke<decltype(DerivedCounter::onChanged)>);
// It is handed out as the subscribe-only face.
static_assert(std::is_convertible_v<CounterEvent&, Engine::Subscribable<int>&>);
static_assert(!std::is_convertible_v<CounterEvent&, Engine::Event<int>&>);
// The same holds for an event raised from any thread.
using ConcurrentCounterEvent = Engine::OwnedConcurrentEvent<Counter, int>;
static_assert(CanInvoke<Engine::ConcurrentEvent<int>>);
static_assert(!CanInvoke<ConcurrentCounterEvent>);
static_assert(CanSubscribe<ConcurrentCounterEvent>);

}  // namespace

TEST(OwnedEventTest, TheOwnerRaisesAndClearsWhatOthersSubscribed) {
    Counter counter;
    std::vector<std::string> heard;
    auto changed =
        counter.onChanged.Subscribe([&](int v) { heard.push_back("changed" + std::to_string(v)); });
    Engine::Subscribable<>& face = counter.onReset;
    auto reset = face.Subscribe([&] { heard.push_back("reset"); });
    counter.Set(3);
    counter.Reset();
    std::vector<std::function<void()>> queue;
    counter.SetLater(5, queue);
    queue.front()();
    counter.Forget();
    counter.Set(4);
    EXPECT_EQ(heard, (std::vector<std::string>{"changed3", "reset", "changed5"}));
    EXPECT_TRUE(counter.onChanged.empty());
    EXPECT_EQ(counter.onReset.size(), 1u);
}

TEST(OwnedEventTest, AHandlerMayDestroyTheOwnerWhileItsEventIsRaised) {
    auto counter = std::make_unique<Counter>();
    std::vector<std::string> calls;
    auto first = counter->onChanged.Subscribe([&](int) {
        calls.push_back("first");
        counter.reset();
    });
    auto second = counter->onChanged.Subscribe([&](int) { calls.push_back("second"); });
    counter->Set(1);
    // The handlers subscribed when the raise began still run; the sanitizers
    // would report any use of the freed event.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(counter);
}

}  // namespace owned_event_test
