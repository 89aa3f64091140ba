// The animator's transitions, events and state behaviours, curves, and tweens
// on the frame clock.

#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Image.h"
#include "engine/Time.h"
#include "engine/ui/Curve.h"
#include "engine/ui/Tween.h"
#include "tests/engine/ui/UiTestScene.h"

namespace animation_test {

using namespace Engine;

namespace {

// The animator creates behaviours from their registered name, so a test holds no pointer to a
// Recorder. Entries therefore go to this shared list, in call order, and it has to be emptied
// between tests.
std::vector<std::string> journal;

// States name this class as "Recorder" in their behaviours, so it must be registered under exactly
// that name before a controller is bound. Each call adds one line such as "enter Opening", which
// lets a test compare the order of calls as well as their number.
class Recorder final : public StateMachineBehaviour {
public:
    void OnStateEnter(Animator&, const AnimatorStateInfo& info) override {
        journal.push_back("enter " + info.state->name);
    }
    void OnStateExit(Animator&, const AnimatorStateInfo& info) override {
        journal.push_back("exit " + info.state->name);
    }
};

// Sits on the same node as the animator and keeps each event as its function name, a colon and its
// string parameter: "Opened:lid", or "Tick:" when the parameter was left empty.
class EventListener final : public Component, public IAnimationEventReceiver {
public:
    std::vector<std::string> heard;
    // Optional hook, run after the event is noted, so a test can act on the animator from inside
    // its own event dispatch. It is tested before the call because calling an empty std::function
    // throws.
    std::function<void(const AnimationEvent&)> also;
    void OnAnimationEvent(const AnimationEvent& e) override {
        heard.push_back(e.functionName + ":" + e.stringParameter);
        if (also)
            also(e);
    }
};

// Sets just the two ends and leaves the rest at its defaults; the caller adds conditions, an exit
// time or a duration. An empty from stands for any state.
AnimatorTransition Transition(std::string from, std::string to) {
    AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    return t;
}

// The threshold matters to modes that compare, such as Equals with 2. The If conditions on a
// trigger or a bool leave it at 0.
AnimatorCondition Condition(std::string parameter, AnimatorCondition::Mode mode, float threshold = 0) {
    AnimatorCondition c;
    c.parameter = std::move(parameter);
    c.mode = mode;
    c.threshold = threshold;
    return c;
}

// Idle (1 s, looping) --Open trigger--> Opening (0.5 s, an event at 0.25) --exit time 1--> Idle;
// any state --Closed bool--> Closed; Idle --State == 2--> Idle (to itself: never).
std::shared_ptr<AnimatorController> MakeController() {
    // A new controller is built on each call, so a test may change its transitions without
    // touching the one another scene uses.
    auto controller = std::make_shared<AnimatorController>();
    AnimationClip idle("idle", 1);
    idle.loop = true;
    AnimationEvent tick;
    // Half-way through a looping clip of 1 s, so the event falls due at 0.5, 1.5, 2.5 s and so on.
    tick.time = 0.5f;
    tick.functionName = "Tick";
    idle.events.push_back(tick);
    AnimationClip opening("opening", 0.5f);
    AnimationEvent opened;
    opened.time = 0.25f;
    opened.functionName = "Opened";
    opened.stringParameter = "lid";
    opening.events.push_back(opened);
    opening.curves.push_back({});
    opening.curves.back().property = "localScale.x";
    // The scale doubles over the clip's whole length: 1 at 0 s, 1.5 at 0.25 s, 2 at 0.5 s.
    opening.curves.back().curve = AnimationCurve::Linear(0, 1, 0.5f, 2);
    controller->animationClips = {idle, opening, AnimationClip("closed", 0.2f)};
    for (auto [name, type] : {std::pair{"Open", AnimatorParameter::Type::Trigger},
                              std::pair{"Closed", AnimatorParameter::Type::Bool},
                              std::pair{"State", AnimatorParameter::Type::Int}}) {
        AnimatorParameter p;
        p.name = name;
        p.type = type;
        controller->parameters.push_back(p);
    }
    for (auto [name, clip] :
         {std::pair{"Idle", "idle"}, std::pair{"Opening", "opening"}, std::pair{"Closed", "closed"}}) {
        AnimatorState state;
        state.name = name;
        state.clip = clip;
        // Every state gets the recorder, so both sides of any transition show up in the journal.
        state.behaviours = {"Recorder"};
        controller->states.push_back(state);
    }
    AnimatorTransition open = Transition("Idle", "Opening");
    open.conditions = {Condition("Open", AnimatorCondition::Mode::If)};
    AnimatorTransition back = Transition("Opening", "Idle");
    // This transition has no condition: time alone fires it. The exit time counts in clip lengths,
    // so 1 means the end of the 0.5 s clip and not one second.
    back.hasExitTime = true;
    back.exitTime = 1;
    AnimatorTransition close = Transition("", "Closed");
    close.conditions = {Condition("Closed", AnimatorCondition::Mode::If)};
    // The condition can be met while Idle runs, but the transition is not allowed to lead a state
    // to itself, so Idle must simply play on.
    AnimatorTransition self = Transition("Idle", "Idle");
    self.conditions = {Condition("State", AnimatorCondition::Mode::Equals, 2)};
    // The order is relied on: the test of a transition with a duration changes transitions[0] and
    // expects it to be the one from Idle to Opening.
    controller->transitions = {open, back, close, self};
    return controller;
}

struct AnimatorScene {
    UiTest::Scene scene;
    Animator* animator = nullptr;
    EventListener* listener = nullptr;
    // Registering comes before Rebind, which needs the behaviour's name to be known. The first
    // clear drops entries left by an earlier test, the second whatever Rebind itself recorded, so
    // a test starts in Idle with an empty journal.
    AnimatorScene() {
        StateMachineBehaviours::Register<Recorder>("Recorder");
        journal.clear();
        Node* node = Node::Create("Chest", scene.root);
        listener = node->AddComponent<EventListener>();
        animator = node->AddComponent<Animator>();
        animator->runtimeAnimatorController = MakeController();
        animator->Rebind();
        journal.clear();
    }
    // Gives an empty string when no state is running, so a comparison fails with a readable text
    // and no null pointer is followed.
    std::string state() const {
        const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo();
        return info.state ? info.state->name : "";
    }
};

}  // namespace

TEST(AnimatorTest, ATriggerFiresItsTransitionOnceAndIsUsedUp) {
    AnimatorScene s;
    s.animator->SetTrigger("Open");
    // One step is enough to take a transition without a duration. The journal shows the order
    // within it: the new state is entered before the old one is left.
    s.animator->Advance(0.1f);
    EXPECT_EQ(s.state(), "Opening");
    EXPECT_EQ(journal, (std::vector<std::string>{"enter Opening", "exit Idle"}));
    // Steps by the full 0.5 s of the opening clip, which reaches exit time 1. The next step would
    // open the chest again if the trigger were still set.
    s.animator->Advance(0.5f);  // exit time: back to Idle
    EXPECT_EQ(s.state(), "Idle");
    s.animator->Advance(0.1f);  // the trigger is gone: stays
    EXPECT_EQ(s.state(), "Idle");
}

TEST(AnimatorTest, TheExitTimeWaitsForTheWholeClip) {
    AnimatorScene s;
    s.animator->Play("Opening");
    // 0.49 s of a 0.5 s clip is 0.98 of its length, just short of the exit time. Another 0.02 s
    // makes 0.51 s and crosses it.
    s.animator->Advance(0.49f);
    EXPECT_EQ(s.state(), "Opening");
    EXPECT_NEAR(s.animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.98, 1e-5);
    s.animator->Advance(0.02f);
    EXPECT_EQ(s.state(), "Idle");
}

TEST(AnimatorTest, AnAnyStateTransitionLeavesWhicheverStateRuns) {
    AnimatorScene s;
    // Opening has no transition of its own to Closed, so the one with the empty from must be what
    // fires here.
    s.animator->Play("Opening");
    s.animator->SetBool("Closed", true);
    s.animator->Advance(0.05f);
    EXPECT_EQ(s.state(), "Closed");
    s.animator->SetInteger("State", 2);
    // The bool is cleared before Idle is played. Unlike a trigger it is not used up, so the
    // any-state transition would lead straight back to Closed.
    s.animator->SetBool("Closed", false);
    s.animator->Play("Idle");
    s.animator->Advance(0.05f);  // a transition to itself that does not allow it
    EXPECT_EQ(s.state(), "Idle");
    // The name alone cannot tell an Idle that played on from one that was started again, so the
    // time is checked too: 0.05 s of a 1 s clip.
    EXPECT_NEAR(s.animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.05, 1e-5);
}

TEST(AnimatorTest, EventsArriveWhenTheClipPassesThemOncePerLoop) {
    AnimatorScene s;
    // The running time goes 0.4, 0.6, 1.6, 3.6 s. The tick is passed at 0.5 in the second step, at
    // 1.5 in the third, and at 2.5 and 3.5 in the last, which makes four. A step longer than the
    // clip must not swallow a loop's event.
    s.animator->Advance(0.4f);
    EXPECT_TRUE(s.listener->heard.empty());
    s.animator->Advance(0.2f);
    s.animator->Advance(1.0f);  // the next loop's tick
    s.animator->Advance(2.0f);  // two more loops in one step
    EXPECT_EQ(s.listener->heard, (std::vector<std::string>{"Tick:", "Tick:", "Tick:", "Tick:"}));
    s.listener->heard.clear();
    s.animator->Play("Opening");
    s.animator->Advance(0.3f);
    EXPECT_EQ(s.listener->heard, (std::vector<std::string>{"Opened:lid"}));
}

TEST(AnimatorTest, ClipCurvesSetTheirPropertiesAtTheStatesTime) {
    AnimatorScene s;
    s.animator->Play("Opening");
    // Half of the 0.5 s clip, where the curve from 1 to 2 stands at 1.5. The curve's property
    // name, "localScale.x", is what leads the value to the node's transform.
    s.animator->Advance(0.25f);
    EXPECT_NEAR(GetTransform(s.animator->node())->localScale.x, 1.5, 1e-5);
}

TEST(AnimatorTest, AReceiverThatPlaysAnotherStateEndsTheStepSafely) {
    AnimatorScene s;
    // The receiver changes the state and destroys the node while the animator is still in the
    // middle of Advance.
    s.listener->also = [&](const AnimationEvent&) {
        s.animator->Play("Closed");
        Node::Destroy(s.animator->node());
    };
    s.animator->Play("Opening");
    // The step of 0.6 s covers both the event at 0.25 s and the end of the clip at 0.5 s. Had it
    // carried on with the old state after the event, the exit time would have led to Idle.
    s.animator->Advance(0.6f);  // the event, then (had it gone on) the exit time
    // The animator is read after Destroy was called on its node, so the node has to last until the
    // frame step below, which then runs with the destroyed node.
    EXPECT_EQ(s.state(), "Closed");
    s.scene.driver.Step();
}

TEST(AnimatorTest, AMachineRunsOnTheFrameClockScaledOrNot) {
    AnimatorScene s;
    s.animator->Play("Opening");
    // The time scale is global and outlives the scene, so it is set back to 1 at the end. The
    // checks between are EXPECTs, which do not leave the test early.
    Time::SetTimeScale(0);
    s.scene.driver.Step(6);
    EXPECT_EQ(s.animator->GetCurrentAnimatorStateInfo().normalizedTime, 0);
    s.animator->updateMode = Animator::UpdateMode::UnscaledTime;
    // Six frames of 1/60 s are 0.1 s, or 0.2 of the 0.5 s clip. The six frames before, at scale 0,
    // must have added nothing.
    s.scene.driver.Step(6);  // 0.1 s
    EXPECT_NEAR(s.animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.2, 1e-4);
    Time::SetTimeScale(1);
}

TEST(AnimatorTest, ATransitionWithADurationPlaysBothThenExits) {
    AnimatorScene s;
    auto controller = MakeController();
    // Changed on a fresh controller before it is bound. The 0.2 s blend is shorter than the
    // opening clip, so the exit time back to Idle is not reached during the test.
    controller->transitions[0].duration = 0.2f;
    s.animator->runtimeAnimatorController = controller;
    // Binds the new controller in place of the one from the scene's constructor; the journal is
    // then cleared again so it holds the transition alone.
    s.animator->Rebind();
    journal.clear();
    s.animator->SetTrigger("Open");
    s.animator->Advance(0.01f);
    EXPECT_TRUE(s.animator->IsInTransition());
    // While both states play, the new one has been entered but the old one not yet left. The exit
    // is recorded when the blend is over.
    EXPECT_EQ(journal, (std::vector<std::string>{"enter Opening"}));
    s.animator->Advance(0.1f);
    EXPECT_TRUE(s.animator->IsInTransition());
    // The steps after the first add up to 0.21 s, past the 0.2 s of the blend whether or not the
    // starting step of 0.01 s counts toward it.
    s.animator->Advance(0.11f);
    EXPECT_FALSE(s.animator->IsInTransition());
    EXPECT_EQ(s.state(), "Opening");
    EXPECT_EQ(journal, (std::vector<std::string>{"enter Opening", "exit Idle"}));
}

// --- curves and tweens ------------------------------------------------------------------

TEST(CurveTest, KeysInterpolateAndHoldOutside) {
    const AnimationCurve linear = AnimationCurve::Linear(0, 0, 2, 10);
    // Half-way from 0 to 10 over 2 s gives 5. Before the first key and after the last the curve
    // holds the end values, 0 and 10, and does not run on along its slope.
    EXPECT_FLOAT_EQ(linear.Evaluate(1), 5);
    EXPECT_FLOAT_EQ(linear.Evaluate(-1), 0);
    EXPECT_FLOAT_EQ(linear.Evaluate(3), 10);
    const AnimationCurve smooth = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.5f), 0.5f);
    // The eased curve meets the straight line at the middle but starts more slowly, so at 0.1 it
    // must lie below 0.1. A curve without keys gives 0.
    EXPECT_LT(smooth.Evaluate(0.1f), 0.1f);
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(1), 0);
    // Eases such as OutBack and OutBounce leave the straight path on the way, but each must start
    // at 0 and end at 1, or a tween would jump at its ends.
    for (Ease e : {Ease::Linear, Ease::OutQuad, Ease::InOutCubic, Ease::OutBack, Ease::OutBounce}) {
        EXPECT_NEAR(Evaluate(e, 0), 0, 1e-5);
        EXPECT_NEAR(Evaluate(e, 1), 1, 1e-5);
    }
}

namespace {
// The members depend on their order: the node needs the scene's root and the transform needs the
// node, and members are initialised in the order they are declared.
struct TweenScene {
    UiTest::Scene scene;
    Node* node = Node::Create("Mover", scene.root);
    Transform* t = GetTransform(node);
};
}  // namespace

TEST(TweenTest, AMoveReachesItsEndExactlyAndCompletesOnce) {
    TweenScene s;
    int completed = 0;
    // The callback holds a reference to a local variable, so the tween has to end before the test
    // does. Linear easing makes the half-way value easy to work out.
    Tweens::LocalMoveBy(s.t, {60, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    // 15 frames are 0.25 s, half of the tween, so x is 30 of 60. The next 30 frames run 0.25 s
    // past its end, which shows that it neither overshoots nor completes again.
    s.scene.driver.Step(15);  // 0.25 s
    EXPECT_NEAR(s.t->localPosition.x, 30, 1e-3);
    s.scene.driver.Step(30);
    EXPECT_FLOAT_EQ(s.t->localPosition.x, 60);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Tweens::Count(), 0u);
}

struct LoopCase {
    const char* name;
    int loops;
    LoopType type;
    // Local x once all loops have ended, for a move by 10 from 0.
    float end;
};

class LoopCases : public ::testing::TestWithParam<LoopCase> {};

TEST_P(LoopCases, LoopsEndWhereTheirTypeSays) {
    const LoopCase& c = GetParam();
    TweenScene s;
    Tweens::LocalMoveBy(s.t, {10, 0, 0}, 0.25f).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
    // Three loops of 0.25 s take 0.75 s, so after 2 s every case has long ended and only the
    // resting place is compared.
    s.scene.driver.Advance(2);
    EXPECT_NEAR(s.t->localPosition.x, c.end, 1e-4);
}

// Restart repeats the same move and ends at 10. Yoyo goes out and back, so two loops end at 0 and
// three at 10. Incremental starts each loop where the last one ended: 3 times 10 is 30.
INSTANTIATE_TEST_SUITE_P(Types, LoopCases,
                         ::testing::Values(LoopCase{"restart", 3, LoopType::Restart, 10},
                                           LoopCase{"yoyo_even", 2, LoopType::Yoyo, 0},
                                           LoopCase{"yoyo_odd", 3, LoopType::Yoyo, 10},
                                           LoopCase{"incremental", 3, LoopType::Incremental, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TweenTest, UnscaledTweensRunWhileTheGameIsPausedAndScaledOnesWait) {
    TweenScene s;
    Node* other = Node::Create("Other", s.scene.root);
    // SetUpdate(true) puts this tween on unscaled time; the one below keeps the default and
    // follows the time scale.
    Tweens::LocalMoveBy(s.t, {10, 0, 0}, 0.1f).SetUpdate(true);
    Tweens::LocalMoveBy(GetTransform(other), {10, 0, 0}, 0.1f);
    Time::SetTimeScale(0);
    // 12 frames are 0.2 s, twice the length of the tweens, so the unscaled one has finished while
    // the other has not moved at all.
    s.scene.driver.Step(12);
    EXPECT_FLOAT_EQ(s.t->localPosition.x, 10);
    EXPECT_FLOAT_EQ(GetTransform(other)->localPosition.x, 0);
    Time::SetTimeScale(1);
}

TEST(TweenTest, ATweenWhoseTargetIsDestroyedEndsWithoutItsCallback) {
    TweenScene s;
    int completed = 0;
    Tweens::LocalMoveBy(s.t, {10, 0, 0}, 0.5f).OnComplete([&] { ++completed; });
    // Three frames are 0.05 s, so the node goes while the tween is still running. The 60 frames
    // after that reach well past 0.5 s, when the callback would have been due.
    s.scene.driver.Step(3);
    Node::Destroy(s.node);
    s.scene.driver.Step(60);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(Tweens::Count(), 0u);
}

TEST(TweenTest, KillingWithCompletionJumpsToTheEnd) {
    TweenScene s;
    int completed = 0;
    TweenHandle tween = Tweens::LocalMoveBy(s.t, {10, 0, 0}, 5).OnComplete([&] { ++completed; });
    s.scene.driver.Step();
    // With true, the kill puts the target at the end value and runs the callback, though only one
    // frame of the 5 s has passed.
    tween.Kill(true);
    EXPECT_FLOAT_EQ(s.t->localPosition.x, 10);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tween.IsActive());
    TweenHandle other = Tweens::LocalMoveBy(s.t, {10, 0, 0}, 5).OnComplete([&] { ++completed; });
    s.scene.driver.Step();
    // Killing by target returns how many tweens it ended. Completion is not asked for here, so the
    // count of completed stays at 1 from the first tween.
    EXPECT_EQ(Tweens::Kill(s.t), 1);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(other.IsActive());
}

TEST(TweenTest, ASequenceOfAMoveAndAPauseLoopsOnFromWhereItEnded) {
    // A looping move with a pause between moves, each loop going further.
    TweenScene s;
    int calls = 0;
    Sequence sequence;
    // One loop is 1 s: a move of 0.5 s, a pause of 0.5 s, then the callback. Three loops take 3 s
    // and go up 10 each.
    sequence.Append(Tweens::LocalMoveBy(s.t, {0, 10, 0}, 0.5f).SetEase(Ease::Linear));
    sequence.AppendInterval(0.5f);
    sequence.AppendCallback([&] { ++calls; });
    sequence.handle().SetLoops(3, LoopType::Incremental);
    // A quarter of a second is half of the first move, so y is about 5. The wide tolerance allows
    // for where the frames fall; in the pause nothing moves, so the check there is tight.
    s.scene.driver.Advance(0.25);
    EXPECT_NEAR(s.t->localPosition.y, 5, 0.2);
    s.scene.driver.Advance(0.5);  // 0.75 s: in the pause
    EXPECT_NEAR(s.t->localPosition.y, 10, 1e-4);
    s.scene.driver.Advance(0.5);  // 1.25 s: half-way through the second move
    EXPECT_NEAR(s.t->localPosition.y, 15, 0.2);
    // Now at 3.25 s, past the third loop: y rests at 30, the callback has run once in each loop,
    // and the handle is no longer active.
    s.scene.driver.Advance(2);
    EXPECT_NEAR(s.t->localPosition.y, 30, 1e-4);
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(sequence.handle().IsActive());
}

}  // namespace animation_test
