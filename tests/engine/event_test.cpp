/*
 * Pins down what an event does with its handlers as subscriptions end, move or begin, also from
 * inside a running handler. Subscribe returns a Subscription that owns the handler's place:
 * destroying, resetting or overwriting it removes the handler, while Release gives that duty up
 * for a plain handle. The handlers note their runs in a local counter or vector, which the test
 * compares after Invoke. Those locals are captured by reference, so they are declared ahead of the
 * handlers that use them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ConcurrentEvent.h"
#include "engine/Event.h"

namespace event_test {

using Engine::Event;
using Engine::EventHandle;
using Engine::Subscription;

TEST(EventTest, HandlersRunInSubscriptionOrder) {
    Event<int> event;
    std::vector<std::string> calls;
    // The Subscription has to be kept in a variable; a discarded one would unsubscribe at the end
    // of this statement.
    auto a = event.Subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
    auto b = event.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
    auto c = event.Subscribe([&](int v) { calls.push_back("c" + std::to_string(v)); });
    event.Invoke(1);
    b.Reset();
    b.Reset();  // a second removal is ignored
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "c1", "a2", "c2"}));
}

TEST(EventTest, ASubscriptionUnsubscribesWhenDestroyedAndMovesItsHandler) {
    Event<> event;
    int runs = 0;
    Subscription kept;
    {
        auto scoped = event.Subscribe([&] { ++runs; });
        event.Invoke();
        // The move hands the duty to unsubscribe to kept, so the end of scoped in this block
        // removes nothing.
        kept = std::move(scoped);
    }
    event.Invoke();  // moved, not destroyed: still subscribed
    EXPECT_EQ(runs, 2);
    // Overwriting a Subscription ends the one it held, so the count stays at 2.
    kept = Subscription();
    event.Invoke();
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(event.empty());
}

TEST(EventTest, ASubscriptionMayOutliveItsEvent) {
    Subscription subscription;
    {
        Event<> event;
        subscription = event.Subscribe([] {});
    }
    subscription.Reset();  // nothing to remove from, and no use of the freed event
    EXPECT_FALSE(subscription);
}

TEST(EventTest, AReleasedHandlerStaysUntilUnsubscribedByHandle) {
    Event<> event;
    int runs = 0;
    EventHandle handle;
    {
        // Without Release the temporary Subscription would remove the handler as soon as this
        // statement ends.
        handle = event.Subscribe([&] { ++runs; }).Release();
    }
    event.Invoke();
    event.Unsubscribe(handle);
    event.Unsubscribe(handle);  // a second removal is ignored
    event.Invoke();
    EXPECT_EQ(runs, 1);
}

TEST(EventTest, SubscribingDuringACallRunsFromTheNextCall) {
    Event<> event;
    std::vector<std::string> calls;
    std::vector<Subscription> late;
    auto first = event.Subscribe([&] {
        calls.push_back("first");
        // Stored because a dropped Subscription would end at once. The second Invoke hears the
        // handler added by the first, and adds another that it does not yet run.
        late.push_back(event.Subscribe([&] { calls.push_back("late"); }));
    });
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "late"}));
}

TEST(EventTest, UnsubscribingDuringACallSkipsTheRemovedHandler) {
    Event<> event;
    std::vector<std::string> calls;
    Subscription self, second;
    self = event.Subscribe([&] {
        calls.push_back("self");
        // The closure goes on to use its captures after ending its own subscription, so the event
        // must keep a running handler alive until it returns.
        self.Reset();
        second.Reset();
    });
    second = event.Subscribe([&] { calls.push_back("second"); });
    auto third = event.Subscribe([&] { calls.push_back("third"); });
    event.Invoke();
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "third", "third"}));
}

TEST(EventTest, HandlerMayClearTheEventWhileRunning) {
    Event<> event;
    int runs = 0;
    auto first = event.Subscribe([&] {
        ++runs;
        // Unlike a new subscription, a removal counts within the same call: second is skipped and
        // runs stays at 1.
        event.Clear();
    });
    auto second = event.Subscribe([&] { ++runs; });
    event.Invoke();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(event.empty());
}

TEST(EventTest, HandlerMayDestroyTheEventItRunsOn) {
    auto event = std::make_unique<Event<>>();
    std::vector<std::string> calls;
    // Both Subscriptions outlive the event here, so their destructors run with the event already
    // gone.
    auto first = event->Subscribe([&] {
        calls.push_back("first");
        event.reset();
    });
    auto second = event->Subscribe([&] { calls.push_back("second"); });
    event->Invoke();
    // The handlers subscribed when the call began still run; the sanitizers
    // would report any use of the freed event.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

TEST(EventTest, NestedCallsRunEveryHandlerAgain) {
    Event<int> event;
    std::vector<int> calls;
    // Invoke(0) adds 0, then the nested Invoke(1) runs both handlers, adding 1 and 11, before the
    // outer call reaches b and adds 10. The depth test ends the recursion there.
    auto a = event.Subscribe([&](int depth) {
        calls.push_back(depth);
        if (depth == 0)
            event.Invoke(1);
    });
    auto b = event.Subscribe([&](int depth) { calls.push_back(10 + depth); });
    event.Invoke(0);
    EXPECT_EQ(calls, (std::vector<int>{0, 1, 11, 10}));
}

TEST(ConcurrentEventTest, ASubscriptionUnsubscribesWhenDestroyed) {
    Engine::ConcurrentEvent<int> event;
    int sum = 0;
    {
        auto subscription = event.Subscribe([&](int v) { sum += v; });
        event.Invoke(2);
    }
    event.Invoke(3);
    EXPECT_EQ(sum, 2);
    EXPECT_TRUE(event.empty());
}

// Clearing outside a call removes every handler at once, even when a removed
// handler's destruction lets go of another subscription of the same event.
TEST(EventTest, ClearingRemovesEveryHandlerAndSurvivesAHandlerWhoseEndUnsubscribes) {
    Event<> event;
    int runs = 0;
    auto first = event.Subscribe([&] { ++runs; });
    auto second = event.Subscribe([&] { ++runs; });
    auto third = event.Subscribe([&] { ++runs; });
    event.Clear();
    EXPECT_TRUE(event.empty());
    event.Invoke();
    EXPECT_EQ(runs, 0);

    // A handler that holds the last subscription of another: destroying it unsubscribes that one.
    auto other = std::make_shared<Subscription>(event.Subscribe([&] { ++runs; }));
    struct Holder {
        std::shared_ptr<Subscription> held;
        ~Holder() { held.reset(); }
    };
    auto holder = std::make_shared<Holder>(Holder{other});
    other.reset();
    auto owner = event.Subscribe([holder] {});
    // The copy captured by the handler is now the sole owner of the Holder, so destroying that
    // handler in Clear runs ~Holder and unsubscribes another handler halfway through the clearing.
    holder.reset();
    auto last = event.Subscribe([&] { ++runs; });
    event.Clear();
    EXPECT_TRUE(event.empty());
    auto after = event.Subscribe([&] { ++runs; });
    event.Invoke();
    EXPECT_EQ(runs, 1);
}

}  // namespace event_test
