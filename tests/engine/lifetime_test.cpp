#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/Lifetime.h"

namespace lifetime_test {

namespace {

// An owner whose callback may be called after the owner is gone.
struct Owner {
    int calls = 0;
    Engine::Lifetime lifetime;
    std::function<void()> MakeCallback() {
        return [this, alive = lifetime.Watch()] {
            if (!alive)
                return;
            ++calls;
        };
    }
};

}  // namespace

TEST(LifetimeTest, AWatchReadsFalseOnceItsOwnerIsGoneOrEnded) {
    auto owner = std::make_unique<Owner>();
    auto callback = owner->MakeCallback();
    callback();
    EXPECT_EQ(owner->calls, 1);
    owner.reset();
    callback();  // the sanitizers would report a write to the freed owner

    Engine::Lifetime early;
    const Engine::LifetimeWatch watch = early.Watch();
    EXPECT_TRUE(watch);
    early.End();
    EXPECT_FALSE(watch);
    EXPECT_FALSE(Engine::LifetimeWatch());
}

}  // namespace lifetime_test
