// The milestone marker: its count, its look from the event theme, and the
// state it asks of its animator (at once when skipping transitions).

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Animator.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/RichText.h"
#include "engine/testing/FrameDriver.h"
#include "map/MilestoneNotch.h"
#include "tests/support/StandardDenominations.h"

namespace milestone_notch_test {

namespace {

using Engine::AnimatorCondition;
using Engine::AnimatorParameter;
using State = MilestoneNotch::State;

// "Update" leads from any state to the one "State" names, over a second.
std::shared_ptr<Engine::AnimatorController> NotchController() {
    // The controller is built by hand so the tests control its timing. A state's place in the
    // names array is also the number its transition waits for: 0 Incomplete, 1 Active, 2 Complete.
    // SetState tests pass only while the notch writes the same numbers to "State", so keep this
    // order in step with it.
    auto controller = std::make_shared<Engine::AnimatorController>();
    controller->animationClips = {Engine::AnimationClip("pose", 1)};
    AnimatorParameter state;
    state.name = "State";
    state.type = AnimatorParameter::Type::Int;
    AnimatorParameter update;
    update.name = "Update";
    controller->parameters = {state, update};
    const char* names[] = {"Incomplete", "Active", "Complete"};
    for (int i = 0; i < 3; ++i) {
        Engine::AnimatorState s;
        s.name = names[i];
        s.clip = "pose";
        controller->states.push_back(s);
        Engine::AnimatorTransition to;
        to.to = names[i];
        // A whole second keeps an ordinary change apart from a skipped one: after 0.1 s the blend
        // is still running, and after 1.1 s it is over.
        to.duration = 1;
        // Both conditions must hold together. With "State" at 2 and "Update" set, the transition
        // to Complete is the one that matches; the number alone moves nothing.
        to.conditions = {AnimatorCondition{}, AnimatorCondition{}};
        to.conditions[0].parameter = "Update";
        to.conditions[1].parameter = "State";
        to.conditions[1].mode = AnimatorCondition::Mode::Equals;
        to.conditions[1].threshold = float(i);
        controller->transitions.push_back(to);
    }
    return controller;
}

// Members are initialised in the order they are declared, so the driver exists before the nodes
// and outlives this struct's use of them, and node must stay above the components added to it.
struct Notch {
    Engine::Testing::FrameDriver driver;
    Testing::StandardDenominations denominations;
    Engine::Node* node = Engine::Node::Create("Notch");
    Engine::Animator* animator = node->AddComponent<Engine::Animator>();
    Engine::RichText* count = Engine::Node::Create("Count", node)->AddComponent<Engine::RichText>();
    Engine::Image* icon = Engine::Node::Create("Icon", node)->AddComponent<Engine::Image>();
    MilestoneNotch* notch = node->AddComponent<MilestoneNotch>();

    Notch() {
        animator->runtimeAnimatorController = NotchController();
        animator->Rebind();
        notch->_animator.Set(animator);
        notch->_targetCountDisplay.Set(count);
        notch->_targetIcon.Set(icon);
        notch->_notchImage.Set(icon->node());
    }
    // The colour hook is static and shared by all notches, so it is cleared here to keep one
    // test's colour out of the next.
    ~Notch() { MilestoneNotch::goalTargetTextColor() = nullptr; }
    std::string Current() const {
        const auto info = animator->GetCurrentAnimatorStateInfo();
        // An animator without a current state gives an empty name instead of a null dereference.
        return info.state ? info.state->name : "";
    }
};

TEST(MilestoneNotchTest, SetupShowsTheIconAndTheWholeCountInTheThemeColour) {
    Notch n;
    const Engine::Color gold{1, 0.8f, 0, 1};
    MilestoneNotch::goalTargetTextColor() = [gold] { return gold; };
    auto sprite = std::make_shared<Engine::Sprite>();
    // The fraction tells cutting from rounding: the text must read 1250, not 1251, while count()
    // still returns the full 1250.75.
    n.notch->Setup(sprite, 1250.75);
    EXPECT_EQ(n.icon->sprite(), sprite);
    EXPECT_EQ(n.count->text(), "1250");
    EXPECT_EQ(n.count->color, gold);
    EXPECT_EQ(n.notch->count(), 1250.75);
    n.notch->SetNotchVisible(false);
    EXPECT_FALSE(n.notch->notchVisible());
}

TEST(MilestoneNotchTest, SkippingLandsInTheStateAtOnceAndTheSameStateAsksNothing) {
    Notch n;
    n.notch->SetState(State::Complete, true);
    EXPECT_EQ(n.Current(), "Complete");
    EXPECT_FALSE(n.animator->IsInTransition());

    // Asking for the state it is in sets no trigger: a later State change alone moves nothing.
    n.notch->SetState(State::Complete, false);
    // 1 is the number for Active. Had the repeated SetState left "Update" set, both conditions
    // would now hold and the two seconds below would carry the animator there.
    n.animator->SetInteger("State", 1);
    n.animator->Advance(2);
    EXPECT_EQ(n.Current(), "Complete");

    n.notch->SetState(State::Incomplete, false);
    n.animator->Advance(0.1f);
    EXPECT_TRUE(n.animator->IsInTransition());
    n.animator->Advance(1);
    EXPECT_EQ(n.Current(), "Incomplete");
}

}  // namespace

}  // namespace milestone_notch_test
