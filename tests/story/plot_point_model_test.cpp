/*
 * Exercises the story model: how steps run, preview and flatten, how references find nodes in a
 * scene, how the template places foreground and bubbles, and how a sequence loads from a bundle.
 * The running tests start a step's Perform as a routine on a component and move time on with a
 * frame driver. The steps meanwhile note what they do in a journal shared by the whole program, so
 * a test that reads it has to reset it first. References and steps are handed a table scene, whose
 * characters and root the test fills in by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "StoryFixtures.h"
#include "engine/BundlePacker.h"
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "story/records/PlotPointActions.h"
#include "story/records/PlotPointData.h"
#include "story/stage/PlotPointTemplate.h"

namespace plot_point_model_test {

namespace {

using StoryTesting::Journal;
using StoryTesting::ListGroup;
using StoryTesting::NotingStep;

// Routines are started on a component, so the tests need one; it adds nothing of its own.
class Host : public Engine::Component {};

// The two lists run in parallel: frames[i] is the journal's frame count when events[i] was noted,
// and framesToEnd is the number of driver steps until the routine is done. The steps come from a
// function so that each case builds them only when it runs.
struct GroupCase {
    std::string name;
    std::function<std::shared_ptr<PlotPointAction>()> build;
    std::vector<std::string> events;
    std::vector<int> frames;
    int framesToEnd;
};

// Sub-steps run one after another, each to its end before the next starts,
// nested groups in place; nothing overlaps.
TEST(PlotPointGroupTest, SubStepsRunInOrderOneAtATime) {
    // The number is how many frames the step waits between its start ("A>") and its end ("A<");
    // with 0 both fall in the same frame.
    const auto A = [](int frames) { return NotingStep::Make("A", frames); };
    const auto B = [](int frames) { return NotingStep::Make("B", frames); };
    const auto C = [](int frames) { return NotingStep::Make("C", frames); };
    const std::vector<GroupCase> cases = {
        {"empty", [] { return ListGroup::Make({}); }, {}, {}, 0},
        {"in order, waits passed on",
         [&] {
             // A starts in frame 0 and ends in 1. B starts and ends within frame 1, C starts there
             // too, and its two frames of waiting end it in 3.
             return ListGroup::Make({A(1), B(0), C(2)});
         },
         {"A>", "A<", "B>", "B<", "C>", "C<"},
         {0, 1, 1, 1, 1, 3},
         3},
        {"a group inside a group runs in place",
         [&] {
             // Only B waits. A and the start of B fall in frame 0, and once B ends in frame 1 the
             // rest, including D outside the inner group, follows in that same frame.
             return ListGroup::Make({A(0), ListGroup::Make({B(1), C(0)}), NotingStep::Make("D", 0)});
         },
         {"A>", "A<", "B>", "B<", "C>", "C<", "D>", "D<"},
         {0, 0, 0, 1, 1, 1, 1, 1},
         1},
        {"an empty group inside costs nothing",
         [&] {
             // Nothing waits, so entering and leaving the empty group must not use up a frame
             // either.
             return ListGroup::Make({ListGroup::Make({}), A(0)});
         },
         {"A>", "A<"},
         {0, 0},
         0},
        {"a missing sub-step is skipped",
         [&] {
             // The null entry costs no frame: B still starts in frame 1, right where A ends.
             return ListGroup::Make({A(1), nullptr, B(0)});
         },
         {"A>", "A<", "B>", "B<"},
         {0, 1, 1, 1},
         1},
    };
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Testing::FrameDriver driver;
        Engine::Testing::LogCapture logs;
        StoryTesting::TableScene scene;
        // This clears the events and also puts the frame count back to 0, which the expected
        // frames count from.
        Journal::Get() = {};
        Host* host = Engine::Node::Create("Host")->AddComponent<Host>();
        const auto group = c.build();
        // The routine runs at once up to its first wait. That is why some events belong to frame
        // 0, and why a group without waits is done before the driver steps at all.
        Engine::RoutineHandle run = host->StartRoutine(group->Perform(scene));
        int frames = 0;
        // The limit of 20 turns a routine that never ends into a failed expectation instead of a
        // test that hangs.
        while (!run.IsDone() && frames < 20) {
            // The count goes up before the step so that whatever resumes in this step is noted
            // under the new number; the other way round, the end of a one-frame wait would be
            // noted as frame 0.
            ++Journal::Get().frame;
            driver.Step();
            ++frames;
        }
        EXPECT_TRUE(run.IsDone());
        EXPECT_EQ(frames, c.framesToEnd);
        EXPECT_EQ(Journal::Get().events, c.events);
        EXPECT_EQ(Journal::Get().frames, c.frames);
        // This checks both directions: the error has to appear for the null sub-step and must not
        // appear in any other case.
        EXPECT_EQ(logs.Contains(Engine::LogType::Error, "missing"),
                  c.name == "a missing sub-step is skipped");
    }
}

// The default Perform previews and completes the preview in its first advance.
class PreviewStep : public PlotPointAction {
public:
    void PreviewPerform(IPlotPointDelegate&) override { Journal::Get().Note("preview"); }
    void CompletePreviewPerform(IPlotPointDelegate&) override { Journal::Get().Note("complete"); }
};

TEST(PlotPointGroupTest, DefaultPerformPreviewsThenCompletesWithoutWaiting) {
    Engine::Testing::FrameDriver driver;
    StoryTesting::TableScene scene;
    Journal::Get() = {};
    Host* host = Engine::Node::Create("Host")->AddComponent<Host>();
    auto step = std::make_shared<PreviewStep>();
    Engine::RoutineHandle run = host->StartRoutine(step->Perform(scene));
    // No driver step comes before this, so a single wait inside Perform would already fail it.
    EXPECT_TRUE(run.IsDone());
    EXPECT_EQ(Journal::Get().events, (std::vector<std::string>{"preview", "complete"}));

    // A group previews each sub-step; its completion has no end step to complete.
    Journal::Get() = {};
    auto group = ListGroup::Make({std::make_shared<PreviewStep>(), std::make_shared<PreviewStep>()});
    // An end action is planted beforehand to show that previewing and completing leave none behind
    // and that it is never noted as completed.
    group->_endAction = std::shared_ptr<PlotPointAction>(std::make_shared<PreviewStep>());
    group->PreviewPerform(scene);
    group->CompletePreviewPerform(scene);
    EXPECT_EQ(Journal::Get().events, (std::vector<std::string>{"preview", "preview"}));
    EXPECT_EQ(group->_endAction, nullptr);
}

TEST(PlotPointGroupTest, FlatListIsDepthFirstGroupBeforeItsSteps) {
    auto a = NotingStep::Make("A", 0);
    auto b = NotingStep::Make("B", 0);
    auto c = NotingStep::Make("C", 0);
    auto inner = ListGroup::Make({b});
    auto outer = ListGroup::Make({inner, c});
    const auto flat = PlotPointActionExtensions::GetFlatActionList({a, outer});
    // C belongs to the outer group but comes after B, because the inner group is finished first;
    // going level by level would put C ahead of B. Shared pointers compare by address, so these
    // must be the same objects, not copies.
    const std::vector<std::shared_ptr<PlotPointAction>> expected = {a, outer, inner, b, c};
    EXPECT_EQ(flat, expected);
}

TEST(PlotPointReferenceTest, ResolveAndCompare) {
    Engine::Testing::FrameDriver driver;
    Engine::Testing::LogCapture logs;
    StoryTesting::TableScene scene;
    Engine::Node* mabel = Engine::Node::Create("Mabel");
    scene.characters["Mabel"] = mabel;

    EXPECT_EQ(PlotPointCharacterReference::Create("Mabel")->Resolve(scene), mabel);
    // This has to come before the failing lookups below, since the capture keeps their errors.
    EXPECT_FALSE(logs.Contains(Engine::LogType::Error, "Plot point reference"));
    // Not placed, and no stage: null and logged, nothing fails.
    EXPECT_EQ(PlotPointCharacterReference::Create("Otto")->Resolve(scene), nullptr);
    EXPECT_TRUE(logs.Contains(Engine::LogType::Error, "\"Otto\""));
    // The scene's root is set only further down, so the same kind of reference first fails and
    // then resolves.
    EXPECT_EQ(PlotPointRootReference::Create()->Resolve(scene), nullptr);
    EXPECT_TRUE(logs.Contains(Engine::LogType::Error, "no stage template"));
    Engine::Node* stage = Engine::Node::Create("Stage");
    scene.root = stage;
    EXPECT_EQ(PlotPointRootReference::Create()->Resolve(scene), stage);

    struct Pair {
        std::shared_ptr<PlotPointObjectReference> left, right;
        bool equal;
    };
    // Separately created references are equal when kind and name agree. A character called
    // "Template" has the same text as the root reference, so comparing the text alone would
    // wrongly match the two.
    const std::vector<Pair> pairs = {
        {PlotPointCharacterReference::Create("Mabel"), PlotPointCharacterReference::Create("Mabel"), true},
        {PlotPointCharacterReference::Create("Mabel"), PlotPointCharacterReference::Create("Otto"), false},
        {PlotPointRootReference::Create(), PlotPointRootReference::Create(), true},
        {PlotPointCharacterReference::Create("Template"), PlotPointRootReference::Create(), false},
        {PlotPointRootReference::Create(), PlotPointCharacterReference::Create(""), false},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.left->ToString() + " / " + p.right->ToString());
        EXPECT_EQ(p.left->Equals(*p.right), p.equal);
        // Asked from both sides, since each side's own type decides the answer and one of them
        // alone could get it wrong.
        EXPECT_EQ(p.right->Equals(*p.left), p.equal);
        const auto copy = p.left->Clone();
        // A clone must be a new object, which the pointers show, while Equals and the text show
        // that it holds the same value.
        EXPECT_NE(copy, p.left);
        EXPECT_TRUE(copy->Equals(*p.left));
        EXPECT_EQ(copy->ToString(), p.left->ToString());
    }
    EXPECT_EQ(PlotPointRootReference::Create()->ToString(), "Template");
    EXPECT_EQ(PlotPointCharacterReference::Create("Mabel")->ToString(), "Mabel");
}

TEST(PlotPointTemplateTest, ForegroundParallaxFollowsTheCamera) {
    struct Case {
        float width, percentage, margin, expected;
    };
    // The expected values follow (percentage - 0.5) * (width - margin). For 300, 0.75 and 100 that
    // is 0.25 * 200 = 50; for 50, 1 and 80 it is 0.5 * -30 = -15. A camera in the middle gives 0
    // whatever the sizes.
    const std::vector<Case> cases = {
        {100, 0.5f, 20, 0},    {100, 0, 20, -40}, {100, 1, 20, 40}, {100, 0.25f, 0, -25},
        {300, 0.75f, 100, 50}, {50, 0.5f, 80, 0}, {50, 1, 80, -15},  // a margin wider than the layer turns
                                                                     // the travel round
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " " + std::to_string(c.percentage) + " " +
                     std::to_string(c.margin));
        EXPECT_FLOAT_EQ(PlotPointTemplate::ForegroundParallaxX(c.width, c.percentage, c.margin), c.expected);
    }
}

TEST(PlotPointTemplateTest, BubbleChoiceAtTheScreenEdges) {
    using T = PlotPointTemplate;
    using Kind = T::BubbleChoice::Kind;
    // A choice names a bubble by its position in this list, so reordering the entries changes the
    // expected numbers below.
    const std::vector<T::OffscreenBubble> bubbles = {
        {OffscreenBubbleType::SpikySmall, T::Orientation::Right},  // 0: other type
        {OffscreenBubbleType::Normal, T::Orientation::Left},       // 1
        {OffscreenBubbleType::Normal, T::Orientation::Right},      // 2
        {OffscreenBubbleType::Normal, T::Orientation::Right},      // 3: a later twin loses
    };
    // Own and None both carry index 0, where it points at no bubble; only with Offscreen does the
    // index count.
    struct Case {
        std::string name;
        double x;
        bool useOffscreen;
        OffscreenBubbleType type;
        T::BubbleChoice expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Both edges still count as on screen. At 1.2 with the Normal type, bubble 0 has the wrong
    // type and 1 the wrong side, so 2 is taken. Without a match the answer is None, not a return
    // to the own bubble. NaN is neither below 0 nor above 1, so it stays with the own bubble.
    const std::vector<Case> cases = {
        {"on screen", 0.5, true, OffscreenBubbleType::Normal, {Kind::Own, 0}},
        {"right edge itself", 1.0, true, OffscreenBubbleType::Normal, {Kind::Own, 0}},
        {"left edge itself", 0.0, true, OffscreenBubbleType::Normal, {Kind::Own, 0}},
        {"past the right", 1.2, true, OffscreenBubbleType::Normal, {Kind::Offscreen, 2}},
        {"past the left", -0.1, true, OffscreenBubbleType::Normal, {Kind::Offscreen, 1}},
        {"past the right, type chosen", 1.2, true, OffscreenBubbleType::SpikySmall, {Kind::Offscreen, 0}},
        {"past the right, flag clear", 1.2, false, OffscreenBubbleType::Normal, {Kind::Own, 0}},
        {"no bubble of the type", 1.2, true, OffscreenBubbleType::SpikyLarge, {Kind::None, 0}},
        {"no bubble at that edge", -3, true, OffscreenBubbleType::SpikySmall, {Kind::None, 0}},
        {"not a number", nan, true, OffscreenBubbleType::Normal, {Kind::Own, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(T::ChooseBubble(c.x, c.useOffscreen, c.type, bubbles), c.expected);
    }
    // An empty list gives None too, rather than an index into nothing.
    EXPECT_EQ(T::ChooseBubble(1.5, true, OffscreenBubbleType::Normal, {}), (T::BubbleChoice{Kind::None, 0}));
}

// A sequence as design data holds it: its texts, its flag and its steps, a
// step it names that the bundle lacks left empty.
TEST(PlotPointSequenceDataTest, ReadsFromItsBundle) {
    // The bundle names the fixture steps by type, so those types must be registered before
    // anything is loaded.
    StoryTesting::RegisterFixtureTypes();
    Engine::Testing::FrameDriver driver;
    Engine::Testing::LogCapture logs;
    const auto ref = [](const std::string& path) {
        return R"({"_guid": "", "_path": ")" + path + R"(", "bundleToCheck": ""})";
    };
    // The scene names three steps, the second a group with a step of its own, and the third,
    // Scene/Gone.asset, is packed nowhere. Step A names the scene as its owner, so the two refer
    // to each other.
    const std::vector<Engine::PackedAsset> assets = {
        {"Scene.asset", "PlotPointSequenceData",
         R"({"_title": {"_guid": null, "_text": "Supper at the Mill"}, "_useForegroundObjects": false,
             "_actions": [)" +
             ref("Scene/A.asset") + ", " + ref("Scene/Group.asset") + ", " + ref("Scene/Gone.asset") + "]}"},
        {"Scene/A.asset", "StoryTesting.NotingStep",
         R"({"_label": "A", "_waitFrames": 2, "_owningData": )" + ref("Scene.asset") + "}"},
        {"Scene/Group.asset", "StoryTesting.ListGroup", R"({"_steps": [)" + ref("Scene/B.asset") + "]}"},
        {"Scene/B.asset", "StoryTesting.NotingStep", R"({"_label": "B"})"},
        {"Plain.asset", "PlotPointSequenceData", "{}"},
    };
    auto bundle = Engine::AssetBundle::LoadFromMemory(Engine::BundlePacker::PackBundle("story", assets));
    ASSERT_NE(bundle, nullptr);
    const auto scene = bundle->LoadAsset<PlotPointSequenceData>("Scene.asset");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->title(), "Supper at the Mill");
    // The packed scene has no description, and a missing text reads as empty.
    EXPECT_EQ(scene->description(), "");
    EXPECT_FALSE(scene->useForegroundObjects());
    // The step that can't be found keeps its place as a null entry, so the count stays 3 and the
    // others don't move. Code that walks the actions has to expect nulls.
    ASSERT_EQ(scene->actions().size(), 3u);
    const auto* a = dynamic_cast<const NotingStep*>(scene->actions()[0].get());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->_label, "A");
    EXPECT_EQ(a->_waitFrames, 2);
    // The owner is the very object that was loaded, so the circle between scene and step leads
    // back to one instance and not to a second copy.
    EXPECT_EQ(a->owningData(), scene);
    const auto* group = dynamic_cast<const ListGroup*>(scene->actions()[1].get());
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->subActions().size(), 1u);
    // A cast to a reference throws on a wrong type instead of giving null, so a wrong step here
    // ends the test with an exception.
    EXPECT_EQ(dynamic_cast<const NotingStep&>(*group->subActions()[0])._label, "B");
    EXPECT_EQ(scene->actions()[2], nullptr);

    const auto plain = bundle->LoadAsset<PlotPointSequenceData>("Plain.asset");
    ASSERT_NE(plain, nullptr);
    // Foreground objects are on unless the data says otherwise, which is why the scene above sets
    // the flag to false: reading true would not show that it was read.
    EXPECT_TRUE(plain->useForegroundObjects());
    EXPECT_TRUE(plain->actions().empty());
}

TEST(PlotPointActionTest, CreateInitialisesWithTheOwningSequence) {
    auto data = std::make_shared<PlotPointSequenceData>();
    // Create hands the sequence to the new step, so the owner is known without loading from a
    // bundle.
    const auto step = PlotPointAction::Create<NotingStep>(data);
    EXPECT_EQ(step->owningData(), data);
    // Weak: the step does not keep its sequence alive.
    data.reset();
    // The test held the only lasting reference, so the reset destroys the sequence. The step then
    // reports null rather than a dangling owner, and callers have to allow for that.
    EXPECT_EQ(step->owningData(), nullptr);
}

}  // namespace

}  // namespace plot_point_model_test
