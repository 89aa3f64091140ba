// The looping move on the virtual clock.

#include "core/ui/MoveAnimation.h"

#include <gtest/gtest.h>

#include "engine/Transform.h"
#include "tests/engine/ui/UiTestScene.h"

namespace move_animation_test {

using namespace Engine;

namespace {

float RunUntilY(UiTest::Scene& scene, Transform* t, double seconds) {
    scene.driver.Advance(seconds);
    return t->localPosition.y;
}

}  // namespace

TEST(MoveAnimationTest, MovesRestsAndRepeatsFromTheStart) {
    UiTest::Scene scene;
    Node* node = Node::Create("Arrow", scene.root);
    Transform* t = GetTransform(node);
    t->localPosition = {0, 100, 0};
    node->SetActive(false);
    auto* move = node->AddComponent<Utilities::MoveAnimation>();
    move->_moveAmount = {0, 50, 0};
    move->_duration = 1;
    move->_loopInterval = 3;
    move->_loops = -1;
    node->SetActive(true);
    EXPECT_TRUE(move->isPlaying());
    EXPECT_NEAR(RunUntilY(scene, t, 1.5), 150, 1e-3);  // moved, now resting
    EXPECT_NEAR(RunUntilY(scene, t, 1.0), 150, 1e-3);
    // The next loop starts again from the start at 3 s.
    EXPECT_NEAR(RunUntilY(scene, t, 0.75), 112.5, 1);
    EXPECT_NEAR(RunUntilY(scene, t, 0.75), 150, 1);

    node->SetActive(false);
    EXPECT_FALSE(move->isPlaying());
    const float stopped = t->localPosition.y;
    scene.driver.Advance(2);
    EXPECT_EQ(t->localPosition.y, stopped);
    node->SetActive(true);
    EXPECT_EQ(t->localPosition.y, 100);  // enabling puts it back where it was made
}

}  // namespace move_animation_test
