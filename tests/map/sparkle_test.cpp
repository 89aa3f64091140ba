// The sparkle relay: the end of an effect's animation state reaches the map's
// callback through the state behaviour on the animator's node.

#include <gtest/gtest.h>

#include <memory>

#include "engine/Animator.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"
#include "map/Sparkle.h"

namespace sparkle_test {

namespace {

using namespace Engine;

// Sparkle (0.5 s) --exit time--> Done.
std::shared_ptr<AnimatorController> SparkleController() {
    // Builds two states joined by one transition. The order of the list matters, as the behaviour
    // is attached below by index.
    auto controller = std::make_shared<AnimatorController>();
    controller->animationClips = {AnimationClip("sparkle", 0.5f), AnimationClip("done", 1)};
    for (auto [name, clip] : {std::pair{"Sparkle", "sparkle"}, std::pair{"Done", "done"}}) {
        AnimatorState state;
        state.name = name;
        state.clip = clip;
        controller->states.push_back(state);
    }
    // The behaviour is given by type name, which is why Effect registers the type before it builds
    // an animator.
    controller->states[0].behaviours = {"SparkleBehaviour"};
    AnimatorTransition done;
    done.from = "Sparkle";
    done.to = "Done";
    done.hasExitTime = true;
    // Counted in clip lengths: 1 is the end of the 0.5 s clip, so the state is left at 0.5 s.
    done.exitTime = 1;
    controller->transitions = {done};
    return controller;
}

struct Effect {
    Engine::Testing::FrameDriver driver;
    Node* node = Node::Create("Smoke");
    Animator* animator = nullptr;
    Effect(bool withSparkle) {
        SparkleBehaviour::RegisterType();
        // Although `sparkle` is declared further down, its nullptr initialiser runs before this
        // body, so the pointer set here stays.
        if (withSparkle)
            sparkle = node->AddComponent<Sparkle>();
        animator = node->AddComponent<Animator>();
        animator->runtimeAnimatorController = SparkleController();
        animator->Rebind();
    }
    Sparkle* sparkle = nullptr;
};

TEST(SparkleTest, LeavingTheEffectStateCallsTheCallbackOnce) {
    Effect e(true);
    int completions = 0;
    e.sparkle->Setup([&] { ++completions; });
    e.animator->Advance(0.4f);
    EXPECT_EQ(completions, 0);
    // 0.4 + 0.2 = 0.6 s, past the end of the clip at 0.5 s.
    e.animator->Advance(0.2f);
    EXPECT_EQ(completions, 1);
    e.animator->Advance(2.0f);  // Done does not carry the behaviour
    EXPECT_EQ(completions, 1);
}

TEST(SparkleTest, WithoutACallbackOrASparkleTheEndIsQuiet) {
    Effect cleaned(true);
    int completions = 0;
    cleaned.sparkle->Setup([&] { ++completions; });
    // Cleaning up drops the callback while the effect still runs, so its end finds nothing to
    // call.
    cleaned.sparkle->CleanUp();
    cleaned.animator->Advance(0.6f);
    EXPECT_EQ(completions, 0);
}

TEST(SparkleTest, AnAnimatorWithoutASparkleEndsQuietly) {
    Effect bare(false);
    bare.animator->Advance(0.6f);
    EXPECT_EQ(bare.animator->GetCurrentAnimatorStateInfo().state->name, "Done");
}

TEST(SparkleTest, TheCallbackMaySetUpTheNextEffectOrDestroyTheNode) {
    Effect e(true);
    int first = 0, second = 0;
    e.sparkle->Setup([&] {
        ++first;
        // The callback is replaced while it runs. The new one must survive the return of the old
        // one, or `second` would stay 0 below.
        e.sparkle->Setup([&] { ++second; });
    });
    e.animator->Advance(0.6f);
    EXPECT_EQ(first, 1);
    e.animator->Play("Sparkle");
    e.animator->Advance(0.6f);
    EXPECT_EQ(second, 1);
    // The node goes away from inside the animator's own Advance(), which still has to return; the
    // frame step afterwards lets the destruction play out.
    e.sparkle->Setup([&] { Node::Destroy(e.node); });
    e.animator->Play("Sparkle");
    e.animator->Advance(0.6f);
    e.driver.Step();
    EXPECT_EQ(second, 1);
}

}  // namespace

}  // namespace sparkle_test
