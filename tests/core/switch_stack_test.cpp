/*
 * Pins the rules of SwitchStack, a state that stays on while at least one requester holds it.
 * Requesters are told apart by address, and listeners normally hear just the changes between off
 * and on. A recorder subscribes to the stack under test, checks the sender and state inside the
 * callback, and keeps the reported flags for comparison.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/SwitchStack.h"

namespace switch_stack_test {

using Moorfield::Core::SwitchStack;

namespace {

// Records every notification of one stack.
struct SwitchRecorder {
    explicit SwitchRecorder(SwitchStack& stack) : stack(stack) {
        // The callback captures this, so the recorder must stay where it was built. A copy would
        // leave the callback writing into the first object.
        subscription = stack.onSwitch.Subscribe([this](SwitchStack& sender, bool on) {
            EXPECT_EQ(&sender, &this->stack);
            // The state is already the new one when listeners hear of it.
            EXPECT_EQ(sender.On(), on);
            calls.push_back(on);
        });
    }
    SwitchStack& stack;
    std::vector<bool> calls;
    Engine::Subscription subscription;
};

// Their addresses serve as requesters and their values are not read. Separate objects have
// distinct addresses even with equal values.
const int a = 0, b = 0, c = 0;

}  // namespace

TEST(SwitchStackTest, NotifiesOnlyAtFirstOnAndLastOff) {
    SwitchStack stack;
    SwitchRecorder recorder(stack);
    EXPECT_TRUE(stack.Off());
    stack.SwitchOn(&a);
    stack.SwitchOn(&b);
    stack.SwitchOff(&a);
    EXPECT_EQ(recorder.calls, std::vector<bool>{true});
    EXPECT_TRUE(stack.On());
    stack.SwitchOff(&b);
    EXPECT_EQ(recorder.calls, (std::vector<bool>{true, false}));
    EXPECT_TRUE(stack.Off());
    stack.SwitchOn(&b);
    EXPECT_EQ(recorder.calls, (std::vector<bool>{true, false, true}));
}

TEST(SwitchStackTest, ARequesterIsHeldOnce) {
    SwitchStack stack;
    SwitchRecorder recorder(stack);
    stack.SwitchOn(&a);
    stack.SwitchOn(&a);
    // One SwitchOff undoes both SwitchOn calls, since holds are not counted per requester.
    stack.SwitchOff(&a);
    EXPECT_TRUE(stack.Off());
    EXPECT_EQ(recorder.calls, (std::vector<bool>{true, false}));
}

TEST(SwitchStackTest, RedundantSwitchOff) {
    struct Case {
        bool allowRedundant;
        bool holdByA;
        std::vector<bool> expected;
    };
    // The flag matters just when the stack is already off: then the needless SwitchOff is reported
    // as false. While a holds the stack, releasing c stays silent with either setting.
    const std::vector<Case> cases = {
        {false, false, {}},
        {true, false, {false}},
        {false, true, {true}},
        {true, true, {true}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "allow " << test.allowRedundant << " held " << test.holdByA);
        SwitchStack stack(test.allowRedundant);
        SwitchRecorder recorder(stack);
        if (test.holdByA)
            stack.SwitchOn(&a);
        stack.SwitchOff(&c);
        EXPECT_EQ(recorder.calls, test.expected);
        EXPECT_EQ(stack.On(), test.holdByA);
    }
}

TEST(SwitchStackTest, NullIsARequesterOfItsOwn) {
    SwitchStack stack;
    SwitchRecorder recorder(stack);
    stack.SwitchOn(nullptr);
    stack.SwitchOn(&a);
    stack.SwitchOff(&a);
    EXPECT_TRUE(stack.On());
    stack.SwitchOff(nullptr);
    EXPECT_TRUE(stack.Off());
    EXPECT_EQ(recorder.calls, (std::vector<bool>{true, false}));
}

TEST(SwitchStackTest, UnsubscribedListenerHearsNothing) {
    SwitchStack stack;
    int calls = 0;
    // Release hands the handle to the test. Without it, the temporary Subscription would be
    // destroyed at the end of this statement.
    const auto handle = stack.onSwitch.Subscribe([&](SwitchStack&, bool) { ++calls; }).Release();
    stack.SwitchOn(&a);
    stack.onSwitch.Unsubscribe(handle);
    stack.SwitchOff(&a);
    EXPECT_EQ(calls, 1);
}

}  // namespace switch_stack_test
