/*
 * Steps an engine in quarter-second frames and checks where position, rotation and alpha tweens
 * have taken a node. Each definition is a shared object that the component registers and then
 * updates, so a test can keep its pointer and read the progress from it. Registration stamps the
 * engine time; the start value is read later, on the first frame after the delay has passed. Tests
 * therefore often change the node between waking it and the first step.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "core/tween/EngineTween.h"
#include "engine/Image.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"

namespace engine_tween_test {

using namespace Moorfield::Core;
using Engine::Node;
using Engine::Vector3;
using Engine::Testing::FrameDriver;

namespace {

constexpr double kFrame = 0.25;  // exact in binary, so engine times compare exactly

std::shared_ptr<TweenPositionObject> Position(Vector3 to, float totalTime, float delay = 0,
                                              Ease ease = Ease::Linear) {
    auto t = std::make_shared<TweenPositionObject>();
    t->tweenValue = to;
    t->totalTime = totalTime;
    t->delay = delay;
    t->ease = ease;
    return t;
}

// Delay and ease are left at the defaults of the definition object.
std::shared_ptr<TweenAlphaObject> Alpha(float to, float totalTime) {
    auto t = std::make_shared<TweenAlphaObject>();
    t->tweenValue = to;
    t->totalTime = totalTime;
    return t;
}

// A node whose tween component is set up as the editor would before the node wakes.
struct TweenedNode {
    Node* node = Node::Create("Tweened");
    EngineTween* tween = nullptr;

    explicit TweenedNode(const std::function<void(EngineTween&)>& configure = {}) {
        // The node must be inactive before the component is added. Otherwise the component would
        // wake with empty lists, before configure has filled them.
        node->SetActive(false);
        tween = node->AddComponent<EngineTween>();
        // An empty std::function tests as false, so a default TweenedNode wakes with no tweens at
        // all.
        if (configure)
            configure(*tween);
        // Waking registers the configured tweens, so the engine time at this moment becomes their
        // start time.
        node->SetActive(true);
    }
    Engine::Transform& transform() const { return *Engine::GetTransform(node); }
};

}  // namespace

TEST(EngineTweenTest, ADelayedTweenStartsAfterItsDelayAndRunsPastItsEnd) {
    FrameDriver driver;
    driver.StepFrame(kFrame);  // engine time 0.25 at registration
    TweenedNode n([](EngineTween& t) { t.positions = {Position({4, 0, 0}, 2, 1)}; });
    const auto& tween = *n.tween->tweens().at(0);
    EXPECT_EQ(tween.startTime(), 0.25f);
    // The id is built from the start time, which is how tweens registered at the same moment come
    // to share one.
    EXPECT_EQ(tween.id(), "tween0.25");

    driver.StepFrame(kFrame);  // 0.5
    // Moved after registration but before the delay is over, to show that the start value is not
    // taken at registration.
    n.transform().SetPosition({2, 0, 0});
    driver.StepFrame(kFrame);  // 0.75
    driver.StepFrame(kFrame);  // 1.0
    driver.StepFrame(kFrame);  // 1.25: exactly the delay, not yet
    // The delay must be exceeded, not just reached: 0.25 + 1 = 1.25 does not start the tween yet.
    EXPECT_FALSE(tween.canStart());
    EXPECT_EQ(n.transform().position().x, 2);

    driver.StepFrame(kFrame);  // 1.5: starts from where the node is now, 0.25 s in
    EXPECT_TRUE(tween.canStart());
    // Time counts from the end of the delay, not from this frame: 2 + (4 - 2) * 0.25 / 2 = 2.25.
    EXPECT_FLOAT_EQ(n.transform().position().x, 2.25f);

    for (int i = 0; i < 7; ++i)
        driver.StepFrame(kFrame);  // 3.25: exactly the end
    // The end, too, must be exceeded. At 3.25 the node is on its target but the tween still counts
    // as running.
    EXPECT_FALSE(tween.ended());
    EXPECT_FLOAT_EQ(n.transform().position().x, 4);

    driver.StepFrame(kFrame);  // 3.5: the last frame evaluates where time has got to
    EXPECT_TRUE(tween.ended());
    // The last value is not clamped to the target: 2 + (4 - 2) * 2.25 / 2 = 4.25. Once ended, the
    // tween leaves the node there.
    EXPECT_FLOAT_EQ(n.transform().position().x, 4.25f);
    driver.StepFrame(kFrame);
    EXPECT_FLOAT_EQ(n.transform().position().x, 4.25f);
}

TEST(EngineTweenTest, TweensRegisteredTogetherRunTogetherALaterOneEndsThem) {
    FrameDriver driver;
    TweenedNode n([](EngineTween& t) {
        // A length of 100 s rules out that a tween ends here by running out of time.
        t.positions = {Position({0, 10, 0}, 100), Position({10, 0, 0}, 100)};
        t.alphas = {Alpha(0, 100)};
    });
    // Gives the alpha tween something to fade; without a target it would end by itself and spoil
    // the last check.
    n.node->AddComponent<Engine::Image>();
    driver.StepFrame(kFrame);
    const auto tweens = n.tween->tweens();
    ASSERT_EQ(tweens.size(), 3u);
    EXPECT_EQ(tweens[0]->id(), tweens[1]->id());
    EXPECT_TRUE(tweens[0]->canStart() && tweens[1]->canStart());
    EXPECT_FALSE(tweens[0]->ended() || tweens[1]->ended());

    driver.StepFrame(kFrame);
    auto later = Position({-5, 0, 0}, 1);
    // Registered at a later engine time, so its id differs. When it starts, it ends the running
    // tweens of its own kind that carry another id.
    n.tween->TweenPosition(later);
    EXPECT_NE(later->id(), tweens[0]->id());
    driver.StepFrame(kFrame);
    EXPECT_TRUE(later->canStart());
    EXPECT_TRUE(tweens[0]->ended());
    EXPECT_TRUE(tweens[1]->ended());
    EXPECT_FALSE(tweens[2]->ended());  // another kind goes on
}

TEST(EngineTweenTest, AZeroLengthRotationSetsTheRotationOnly) {
    FrameDriver driver;
    auto rotation = std::make_shared<TweenRotationObject>();
    rotation->tweenValue = {0, 90, 0};
    TweenedNode n([&](EngineTween& t) { t.rotations = {rotation}; });
    n.transform().localPosition = {1, 2, 3};
    driver.StepFrame(kFrame);
    // With no length there is no fraction of time to compute, so the first frame sets the target
    // and ends the tween.
    EXPECT_TRUE(rotation->ended());
    EXPECT_EQ(n.transform().position(), (Vector3{1, 2, 3}));
    EXPECT_NEAR(n.transform().eulerAngles().y, 90, 1e-3);
}

TEST(EngineTweenTest, RotationTakesThePlainDifferenceOfTheAngles) {
    FrameDriver driver;
    auto rotation = std::make_shared<TweenRotationObject>();
    rotation->tweenValue = {0, 10, 0};
    rotation->totalTime = 1;
    TweenedNode n([&](EngineTween& t) { t.rotations = {rotation}; });
    // Set before the first step, because the start value is read from the node when the tween
    // starts.
    n.transform().SetEulerAngles({0, -10, 0});
    driver.StepFrame(kFrame);
    EXPECT_NEAR(rotation->startValue().y, 350, 1e-3);  // read back in 0..360
    // The change is 10 - 350 = -340 degrees, not the short +20. After 0.5 s of 1 s the angle is
    // 350 - 170 = 180, where the short way would pass through 0.
    driver.StepFrame(kFrame);
    // From 350 down to 10, half way: 180, the long way round.
    EXPECT_NEAR(n.transform().eulerAngles().y, 180, 1e-2);
}

TEST(EngineTweenTest, AlphaFadesTheImageElseTheRendererAndKeepsTheColour) {
    FrameDriver driver;
    TweenedNode withImage([](EngineTween& t) { t.alphas = {Alpha(0, 1)}; });
    auto* image = withImage.node->AddComponent<Engine::Image>();
    image->color = {0.2f, 0.4f, 0.6f, 1};
    // Shares the node with the image and must stay untouched, since an image takes precedence over
    // a renderer.
    auto* otherRenderer = withImage.node->AddComponent<Engine::Renderer>();
    // Zero length, so the alpha jumps from 0.3 to 1 in the first frame.
    TweenedNode withRenderer([](EngineTween& t) { t.alphas = {Alpha(1, 0)}; });
    auto* renderer = withRenderer.node->AddComponent<Engine::Renderer>();
    renderer->material.color.a = 0.3f;

    driver.StepFrame(kFrame);
    driver.StepFrame(kFrame);
    EXPECT_FLOAT_EQ(image->color.a, 0.5f);
    EXPECT_EQ(image->color.r, 0.2f);
    EXPECT_EQ(image->color.b, 0.6f);
    EXPECT_EQ(otherRenderer->material.color.a, 1);
    EXPECT_EQ(renderer->material.color.a, 1);
    EXPECT_TRUE(withRenderer.tween->tweens()[0]->ended());
}

TEST(EngineTweenTest, AlphaOnANodeWithNothingToFadeLogsAndEnds) {
    FrameDriver driver;
    TweenedNode n([](EngineTween& t) { t.alphas = {Alpha(0, 1)}; });
    Engine::Testing::LogCapture log;
    driver.StepFrame(kFrame);
    driver.StepFrame(kFrame);
    // One error for two frames: the tween ends when it finds no target and does not try again.
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1u);
    EXPECT_TRUE(n.tween->tweens()[0]->ended());
}

TEST(EngineTweenTest, LoopingRestartsEveryTweenOnceAllHaveEnded) {
    FrameDriver driver;
    TweenedNode n([](EngineTween& t) {
        t.positions = {Position({1, 0, 0}, 0.5f)};
        t.loopArray = true;
    });
    driver.StepFrame(kFrame);  // 0.25 starts
    driver.StepFrame(kFrame);  // 0.5
    driver.StepFrame(kFrame);  // 0.75: past the end, ends, and everything restarts
    const auto& tween = *n.tween->tweens()[0];
    EXPECT_FALSE(tween.ended());
    EXPECT_FALSE(tween.canStart());
    // A restart takes the current engine time, 0.75, as the new start time and clears both flags.
    // The tween runs again from the next frame.
    EXPECT_EQ(tween.startTime(), 0.75f);
    // The first pass left the node past its target. The restart reads its start value from the
    // node, so the node is put back at the origin to give 0.25 / 0.5 = half way.
    n.transform().SetPosition({0, 0, 0});
    driver.StepFrame(kFrame);  // 1.0: starts over from the origin
    EXPECT_TRUE(tween.canStart());
    EXPECT_FLOAT_EQ(n.transform().position().x, 0.5f);
}

TEST(EngineTweenTest, DefinitionsCopyAndEnd) {
    FrameDriver driver;
    TweenedNode n;
    auto a = Position({1, 1, 1}, 3, 2, Ease::EaseOutBack);
    TweenRotationObject b;
    b.CopyTween(*a);
    EXPECT_EQ(b.totalTime, 3);
    EXPECT_EQ(b.delay, 2);
    EXPECT_EQ(b.ease, Ease::EaseOutBack);
    // CopyTween copies the kind as well, so the rotation object now reports a position tween.
    EXPECT_EQ(b.tweenType(), TweenType::TweenPosition);
    // EndTween marks the definition it is given, even one that was never registered with the
    // component.
    n.tween->EndTween(*a);
    EXPECT_TRUE(a->ended());
    EXPECT_EQ(static_cast<int>(TweenType::TweenAlpha), 2);
}

}  // namespace engine_tween_test
