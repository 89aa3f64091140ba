#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Event.h"

using Engine::Event;
using Engine::EventHandle;

TEST(EventTest, HandlersRunInSubscriptionOrder) {
    Event<int> event;
    std::vector<std::string> calls;
    event.Subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
    auto b = event.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
    event.Subscribe([&](int v) { calls.push_back("c" + std::to_string(v)); });
    event.Invoke(1);
    event.Unsubscribe(b);
    event.Unsubscribe(b);  // a second removal is ignored
    event.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "c1", "a2", "c2"}));
}

TEST(EventTest, SubscribingDuringACallRunsFromTheNextCall) {
    Event<> event;
    std::vector<std::string> calls;
    event.Subscribe([&] {
        calls.push_back("first");
        event.Subscribe([&] { calls.push_back("late"); });
    });
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "late"}));
}

TEST(EventTest, UnsubscribingDuringACallSkipsTheRemovedHandler) {
    Event<> event;
    std::vector<std::string> calls;
    EventHandle self, second;
    self = event.Subscribe([&] {
        calls.push_back("self");
        event.Unsubscribe(self);
        event.Unsubscribe(second);
    });
    second = event.Subscribe([&] { calls.push_back("second"); });
    event.Subscribe([&] { calls.push_back("third"); });
    event.Invoke();
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "third", "third"}));
}

TEST(EventTest, HandlerMayClearTheEventWhileRunning) {
    Event<> event;
    int runs = 0;
    event.Subscribe([&] {
        ++runs;
        event.Clear();
    });
    event.Subscribe([&] { ++runs; });
    event.Invoke();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(event.empty());
}
