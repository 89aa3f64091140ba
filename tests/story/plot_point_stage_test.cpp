// The stage a story scene plays on, built from a blueprint as the content
// ships it: slot and shot look-ups with repeated and empty names, which
// bubble a line shows in (the slot's own, an off-screen one past the edge, or
// none), the mirrored tail, and the runner's stage operations: a template
// placed and replaced, characters placed facing the right way and cleared,
// lines shown, shot moves that reach their shot, and the stage gone when the
// scene ends.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "StoryFixtures.h"
#include "engine/Device.h"
#include "engine/Documents.h"
#include "engine/Image.h"
#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/RichText.h"
#include "engine/Transform.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "story/PlotPointDialog.h"
#include "story/stage/PlotPointTemplate.h"

namespace plot_point_stage_test {

namespace {

using StoryTesting::Sequence;

// Returns one component object as JSON, ready to drop into a "components" array. The position
// defaults to the centre of the parent, and the three closing braces end the position, the fields
// and the component.
std::string Rect(float w, float h, float x = 0, float y = 0) {
    return R"({"$type": "RectTransform", "fields": {"sizeDelta": {"x": )" + std::to_string(w) + R"(, "y": )" +
           std::to_string(h) + R"(}, "anchoredPosition": {"x": )" + std::to_string(x) + R"(, "y": )" +
           std::to_string(y) + "}}}";
}

// The bubble starts inactive, so any bubble found active later was switched on by the stage. The
// id is what the stage's "$node" fields point at, while the tests look nodes up by name; every
// bubble has the same child names, "Tail" and "Text", so those must be searched for inside a
// particular bubble.
std::string Bubble(const std::string& name, const std::string& id, float x) {
    return R"({"name": ")" + name + R"(", "id": ")" + id + R"(", "active": false, "components": [)" +
           Rect(400, 200, x, 300) + R"(], "children": [
             {"name": "Tail", "components": [)" +
           Rect(40, 40, -100, -120) + R"(]},
             {"name": "Text", "components": [)" +
           Rect(360, 160) + R"(, {"$type": "RichText"}]}]})";
}

// A stage 1080 wide on a 1080 x 1920 screen: the far slot's root stands at
// viewport x 1.2; "Left" and "East" are each named twice, one slot has no
// name and one shot entry is empty.
std::shared_ptr<Engine::Blueprint> StageBlueprint() {
    // The layout is chosen so that wrong look-ups give visibly different answers. "Far" and
    // "Stubborn" share one root at x 756 and differ in their bubble flags; the two "East" shots
    // stand at 540 and 900; the spiky off-screen bubble is listed before the normal ones, so
    // picking by side alone would choose it. The foreground and the off-screen bubbles are
    // siblings of SceneRoot, not children, so moving the scene root does not carry them along.
    const std::string text = R"({"name": "Stage", "components": [)" + Rect(1080, 1920) +
                             R"(, {"$type": "PlotPointTemplate", "fields": {
        "_sceneRoot": {"$node": "root"},
        "_slots": [
          {"_name": "Left", "_nodeRoot": {"$node": "left"}, "_speechBubble": {"$node": "leftBubble"}},
          {"_name": "Left", "_nodeRoot": {"$node": "twin"}, "_speechBubble": {"$node": "twinBubble"}},
          {"_name": "", "_nodeRoot": {"$node": "twin"}},
          {"_name": "Far", "_nodeRoot": {"$node": "far"}, "_speechBubble": {"$node": "farBubble"},
           "_flipped": true},
          {"_name": "Stubborn", "_nodeRoot": {"$node": "far"}, "_speechBubble": {"$node": "stubbornBubble"},
           "_useOffscreenSpeechBubbles": false}],
        "_offscreenBubbles": [
          {"_type": 1, "_orientation": 1, "_node": {"$node": "spiky"}},
          {"_type": 0, "_orientation": 1, "_node": {"$node": "offRight"}},
          {"_type": 0, "_orientation": 0, "_node": {"$node": "offLeft"}}],
        "_shots": [{"$node": "wide"}, null, {"$node": "east"}, {"$node": "eastTwin"}, {"$node": "west"}],
        "_parallaxObject": {"$node": "fg"},
        "_continueButton": {"$node": "continue"}}}],
      "children": [
        {"name": "SceneRoot", "id": "root", "components": [)" +
                             Rect(1080, 1920) + R"(], "children": [
          {"name": "Wide", "id": "wide", "components": [)" +
                             Rect(1080, 1920) + R"(]},
          {"name": "East", "id": "east", "components": [)" +
                             Rect(1080, 1920, 540) + R"(]},
          {"name": "East", "id": "eastTwin", "components": [)" +
                             Rect(1080, 1920, 900) + R"(]},
          {"name": "West", "id": "west", "components": [)" +
                             Rect(1080, 1920, -540) + R"(]},
          {"name": "LeftRoot", "id": "left", "active": false, "components": [)" +
                             Rect(100, 100, -200) + R"(]},
          {"name": "TwinRoot", "id": "twin", "active": false, "components": [)" +
                             Rect(100, 100) + R"(]},
          {"name": "FarRoot", "id": "far", "active": false, "components": [)" +
                             Rect(100, 100, 756) + R"(]},
          )" + Bubble("LeftBubble", "leftBubble", -200) +
                             ",\n" + Bubble("TwinBubble", "twinBubble", 0) + ",\n" +
                             Bubble("FarBubble", "farBubble", 700) + ",\n" +
                             Bubble("StubbornBubble", "stubbornBubble", 700) + R"(]},
        {"name": "Foreground", "id": "fg", "components": [)" +
                             Rect(2000, 100) + "]},\n" + Bubble("Spiky", "spiky", 300) + ",\n" +
                             Bubble("OffRight", "offRight", 300) + ",\n" +
                             Bubble("OffLeft", "offLeft", -300) +
                             R"(,
        {"name": "Continue", "id": "continue", "active": false, "components": [)" +
                             Rect(80, 80) + "]}]}";
    // Every call builds a new blueprint, so placing a stage twice never hands the runner the same
    // object again.
    auto blueprint = std::make_shared<Engine::Blueprint>();
    blueprint->name = "Stage.asset";
    blueprint->root = Engine::ParseJson(text);
    return blueprint;
}

// The puppet is deliberately off centre at (33, 44), so a test can see whether placing it resets
// its position. It also has no PlotPointTemplate component, which makes it usable as a blueprint
// that is not a stage.
std::shared_ptr<Engine::Blueprint> PuppetBlueprint() {
    auto blueprint = std::make_shared<Engine::Blueprint>();
    blueprint->name = "Puppet.asset";
    blueprint->root =
        Engine::ParseJson(R"({"name": "Puppet", "components": [)" + Rect(80, 80, 33, 44) + "]}");
    return blueprint;
}

// Provides a canvas the size of the screen and two ways to get a stage: MakeStage instantiates one
// directly for look-up and bubble tests, while MakeDialog builds the runner that places stages
// itself.
class PlotPointStageTest : public ::testing::Test {
protected:
    // Screen and canvas are both 1080 x 1920, so one unit of layout is one pixel and viewport
    // fractions can be worked out by dividing by 1080. The dialog type is registered and one frame
    // is run before any test body starts.
    PlotPointStageTest() {
        PlotPointDialog::RegisterType();
        Engine::Device::facts().screenWidth = 1080;
        Engine::Device::facts().screenHeight = 1920;
        canvas->AddComponent<Engine::RectTransform>()->SetSizeDelta({1080, 1920});
        canvas->AddComponent<Engine::Canvas>();
        driver.Step();
    }
    // The dialog keeps static state that would outlive the fixture, so it is reset here to keep
    // one test from affecting the next.
    ~PlotPointStageTest() override { PlotPointDialog::ResetStatics(); }

    // Initialize is called here because no dialog is involved in this path. The result can be
    // null, and callers must assert on it: a fatal assertion cannot be used in a function that
    // returns a value, so a failure here is only recorded.
    PlotPointTemplate* MakeStage() {
        std::string error;
        Engine::Node* made = Engine::Documents::Instantiate(*StageBlueprint(), canvas, &error);
        EXPECT_NE(made, nullptr) << error;
        PlotPointTemplate* stage = made ? made->GetComponent<PlotPointTemplate>() : nullptr;
        if (stage != nullptr)
            stage->Initialize();
        return stage;
    }
    // Stages are placed under a separate holder node, which lets a test count them as its
    // children. The holder field is overwritten on each call and so belongs to the latest dialog
    // only.
    PlotPointDialog* MakeDialog() {
        Engine::Node* node = Engine::Node::Create("PlotPointDialog", canvas);
        node->AddComponent<Engine::RectTransform>()->SetSizeDelta({1080, 1920});
        holder = Engine::Node::Create("TemplateHolder", node);
        holder->AddComponent<Engine::RectTransform>()->SetSizeDelta({1080, 1920});
        auto* dialog = node->AddComponent<PlotPointDialog>();
        dialog->_templateHolder = holder;
        return dialog;
    }
    // Depth first, and the first match wins, the root included. With repeated names such as "East"
    // or "Tail" only the earliest in the tree is found, so start the search from a narrower node
    // when another is wanted.
    static Engine::Node* Find(Engine::Node* root, const std::string& name) {
        if (root->name() == name)
            return root;
        for (Engine::Node* child : root->children())
            if (Engine::Node* found = Find(child, name))
                return found;
        return nullptr;
    }
    // The bubbles that show now.
    static std::vector<std::string> Shown(PlotPointTemplate& stage) {
        std::vector<std::string> shown;
        for (const char* name :
             {"LeftBubble", "TwinBubble", "FarBubble", "StubbornBubble", "Spiky", "OffRight", "OffLeft"})
            if (Engine::Node* bubble = Find(stage.node(), name); bubble && bubble->activeSelf())
                shown.push_back(name);
        return shown;
    }
    // A missing bubble or label gives empty text instead of a crash, so a comparison with a real
    // line simply fails.
    static std::string TextOf(PlotPointTemplate& stage, const std::string& bubble) {
        Engine::Node* node = Find(stage.node(), bubble);
        const auto* label = node ? node->GetComponentInChildren<Engine::RichText>() : nullptr;
        return label ? label->text() : "";
    }
    // World position is used because a shot's local position stays the same when the scene root
    // above it moves.
    static float WorldCentreX(Engine::Node* node) {
        return Engine::RectTransform::Of(node)->WorldBounds().center().x;
    }

    Engine::Testing::FrameDriver driver;
    Engine::Testing::LogCapture logs;
    Engine::Node* canvas = Engine::Node::Create("Canvas");
    Engine::Node* holder = nullptr;
};

// Repeated names are kept in the name lists but resolved to their first holder, and an unnamed
// slot appears in the list without being reachable by name.
TEST_F(PlotPointStageTest, SlotsAndShotsAnswerWithTheFirstOfAName) {
    PlotPointTemplate* stage = MakeStage();
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->slotNames(), (std::vector<std::string>{"Left", "Left", "", "Far", "Stubborn"}));
    ASSERT_NE(stage->GetSlot("Left"), nullptr);
    // Both entries called "Left" have a root of their own, so the root's name tells which one
    // answered; TwinRoot would mean the second.
    EXPECT_EQ(stage->GetSlot("Left")->nodeRoot()->name(), "LeftRoot");
    EXPECT_FALSE(stage->HasSlot(""));
    EXPECT_FALSE(stage->HasSlot("Nobody"));
    EXPECT_EQ(stage->GetSlot("Nobody"), nullptr);
    // Asking with HasSlot is a plain question, while GetSlot for an unknown name returns null and
    // logs an error.
    EXPECT_TRUE(logs.Contains(Engine::LogType::Error, "the stage has no slot \"Nobody\""));

    // The empty shot entry is skipped; the first "East" wins.
    EXPECT_EQ(stage->shots(), (std::vector<std::string>{"Wide", "East", "East", "West"}));
    ASSERT_NE(stage->LookupShot("East"), nullptr);
    // The second "East" stands at 900, so 540 proves that the first one was returned.
    EXPECT_FLOAT_EQ(Engine::GetTransform(stage->LookupShot("East"))->localPosition.x, 540);
    EXPECT_FALSE(stage->HasShot("North"));
    EXPECT_EQ(stage->LookupShot("North"), nullptr);
    // The outermost shots are among those the look-up answers with.
    ASSERT_NE(stage->leftmostShot(), nullptr);
    ASSERT_NE(stage->rightmostShot(), nullptr);
    EXPECT_EQ(stage->leftmostShot()->name(), "West");
    // The shot at 900 is further right, but its name always resolves to the one at 540. Taking it
    // as the outermost would give a shot that no look-up can reach.
    EXPECT_FLOAT_EQ(Engine::GetTransform(stage->rightmostShot())->localPosition.x, 540);
}

// The slot's position on screen picks the bubble, the requested type then narrows the off-screen
// ones, and a line that finds no match shows nowhere.
TEST_F(PlotPointStageTest, ALineShowsInOneBubbleChosenByWhereTheSlotStands) {
    PlotPointTemplate* stage = MakeStage();
    ASSERT_NE(stage, nullptr);
    // With the origin at the centre, x becomes (540 + x) / 1080: the far root gives (540 + 756) /
    // 1080 = 1.2, past the right edge at 1, and the left root gives (540 - 200) / 1080, about
    // 0.31.
    ASSERT_NEAR(stage->SlotViewportX(*stage->GetSlot("Far")), 1.2, 1e-3);
    ASSERT_NEAR(stage->SlotViewportX(*stage->GetSlot("Left")), 340.0 / 1080, 1e-3);
    struct Case {
        std::string slot, text;
        OffscreenBubbleType type;
        std::vector<std::string> shown;
    };
    // "Far" with SpikyLarge has no matching entry and does not fall back to its own bubble.
    // "Stubborn" stands at the same 1.2 but opts out of off-screen bubbles, so it uses its own.
    // Empty text and an unknown slot both leave the stage without a bubble.
    const std::vector<Case> cases = {
        {"Left", "On screen.", OffscreenBubbleType::Normal, {"LeftBubble"}},
        {"Far", "Past the right edge.", OffscreenBubbleType::Normal, {"OffRight"}},
        {"Far", "Past it, spiky.", OffscreenBubbleType::SpikySmall, {"Spiky"}},
        {"Far", "No bubble of that kind.", OffscreenBubbleType::SpikyLarge, {}},
        {"Stubborn", "Off screen, own bubble.", OffscreenBubbleType::Normal, {"StubbornBubble"}},
        {"Left", "", OffscreenBubbleType::Normal, {}},
        {"Nobody", "A slot the stage lacks.", OffscreenBubbleType::Normal, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot + ": " + c.text);
        // A line shows after another: every bubble of the one before is gone.
        stage->SetDialogueForSlot("Left", "Before.", OffscreenBubbleType::Normal, false);
        // Since "LeftBubble" was on just before, the cases that expect nothing also prove that the
        // old bubble is hidden even when the new line cannot be shown.
        stage->SetDialogueForSlot(c.slot, c.text, c.type, false);
        EXPECT_EQ(Shown(*stage), c.shown);
        // Cases without a bubble have no first name to read, so the text is compared only when one
        // is expected.
        if (!c.shown.empty()) {
            EXPECT_EQ(TextOf(*stage, c.shown.front()), c.text);
        }
    }
}

// The mirror flag belongs to a single line. The tail's scale must be set for every line, because a
// scale of -1 left from the first would turn the tail the wrong way for the second.
TEST_F(PlotPointStageTest, AMirroredTailFacesBackForTheNextLine) {
    PlotPointTemplate* stage = MakeStage();
    ASSERT_NE(stage, nullptr);
    Engine::Node* tail = Find(Find(stage->node(), "LeftBubble"), "Tail");
    stage->SetDialogueForSlot("Left", "Over my shoulder.", OffscreenBubbleType::Normal, true);
    EXPECT_FLOAT_EQ(Engine::GetTransform(tail)->localScale.x, -1);
    stage->SetDialogueForSlot("Left", "Straight on.", OffscreenBubbleType::Normal, false);
    EXPECT_FLOAT_EQ(Engine::GetTransform(tail)->localScale.x, 1);
    // An off-screen line mirrors nothing.
    stage->SetDialogueForSlot("Far", "From afar.", OffscreenBubbleType::Normal, true);
    // The line asked for a mirrored tail, yet the off-screen bubble keeps its scale of 1, since
    // its tail points at the screen edge side rather than at a character.
    EXPECT_FLOAT_EQ(Engine::GetTransform(Find(Find(stage->node(), "OffRight"), "Tail"))->localScale.x, 1);
}

// Placing a stage always retires the one before it, including when the new blueprint turns out to
// be unusable.
TEST_F(PlotPointStageTest, TheRunnerPlacesAndReplacesTheStage) {
    PlotPointDialog* dialog = MakeDialog();
    dialog->SetTemplate(StageBlueprint());
    PlotPointTemplate* first = dialog->stageTemplate();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->node()->parent(), holder);
    EXPECT_EQ(dialog->LookupTemplateRoot(), first->node());
    // The reference turns empty once its node is destroyed, so it can be tested safely later. The
    // raw pointer to the first stage is only compared after the replacement, never followed.
    const Engine::Ref<Engine::Node> firstNode = first->node();
    dialog->SetTemplate(StageBlueprint());
    ASSERT_NE(dialog->stageTemplate(), nullptr);
    EXPECT_NE(dialog->stageTemplate(), first);
    driver.Step();
    EXPECT_FALSE(firstNode) << "the replaced stage is destroyed";
    // Counted after a frame has passed, by which time the old stage must have left the holder and
    // only the new one remains.
    EXPECT_EQ(holder->childCount(), 1u);

    // A blueprint without a stage on it is refused and leaves none.
    dialog->SetTemplate(PuppetBlueprint());
    // The working stage from before is gone as well: a refused blueprint does not leave the
    // previous scene standing.
    EXPECT_EQ(dialog->stageTemplate(), nullptr);
    EXPECT_TRUE(logs.Contains(Engine::LogType::Error, "has no PlotPointTemplate"));
}

// Facing combines two flags, the one asked for and the slot's own "_flipped". Equal flags give a
// scale of 1 and different flags give -1; "Far" is flipped, so asking for a flip there yields 1.
TEST_F(PlotPointStageTest, ACharacterStandsInItsSlotFacingTheWayAsked) {
    PlotPointDialog* dialog = MakeDialog();
    dialog->SetTemplate(StageBlueprint());
    ASSERT_NE(dialog->stageTemplate(), nullptr);
    struct Case {
        std::string slot;
        bool flip;
        float scaleSign;
    };
    // "Left" faces its own way, "Far" the other.
    const std::vector<Case> cases = {
        {"Left", false, 1}, {"Left", true, -1}, {"Far", true, 1}, {"Far", false, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot + (c.flip ? " flipped" : ""));
        // The same character is placed four times without clearing in between, twice per slot, so
        // each call has to replace or move the earlier puppet and the look-up must return the
        // newest one.
        dialog->SetUpSlot(c.slot, "Ann", PuppetBlueprint(), c.flip);
        Engine::Node* placed = dialog->LookupCharacterRoot("Ann");
        ASSERT_NE(placed, nullptr);
        PlotPointTemplate::Slot* slot = dialog->stageTemplate()->GetSlot(c.slot);
        EXPECT_EQ(placed->parent(), slot->nodeRoot());
        EXPECT_TRUE(slot->nodeRoot()->activeSelf());
        // The puppet's own offset of (33, 44) is dropped, so the slot alone decides where a
        // character stands.
        EXPECT_EQ(Engine::GetTransform(placed)->localPosition, (Engine::Vector3{0, 0, 0}));
        // The mirroring sits on the slot's root and not on the character, so the sign is read
        // there.
        EXPECT_FLOAT_EQ(Engine::GetTransform(slot->nodeRoot())->localScale.x, c.scaleSign);
    }
    // Clearing the slot takes the character away and hides the slot.
    const Engine::Ref<Engine::Node> placed = dialog->LookupCharacterRoot("Ann");
    // The last case left the character in "Far". Clearing that slot must destroy the puppet, hide
    // the root and forget the name.
    dialog->ClearSlot("Far");
    driver.Step();
    EXPECT_FALSE(placed);
    EXPECT_FALSE(dialog->stageTemplate()->GetSlot("Far")->nodeRoot()->activeSelf());
    EXPECT_EQ(dialog->LookupCharacterRoot("Ann"), nullptr);
}

// Lines are addressed to a character, and the dialog translates the name into the slot where that
// character was placed before the stage picks a bubble.
TEST_F(PlotPointStageTest, LinesShowInTheSpeakersBubbleAndAnUnplacedSpeakerIsLogged) {
    PlotPointDialog* dialog = MakeDialog();
    dialog->SetTemplate(StageBlueprint());
    PlotPointTemplate* stage = dialog->stageTemplate();
    ASSERT_NE(stage, nullptr);
    dialog->SetUpSlot("Left", "Ann", PuppetBlueprint(), false);
    // Bo's slot stands past the right edge, so his lines are expected in the off-screen bubble
    // while Ann's use the slot's own.
    dialog->SetUpSlot("Far", "Bo", PuppetBlueprint(), false);
    dialog->SetDialogueText("Ann", "Good morning.", OffscreenBubbleType::Normal, false);
    EXPECT_EQ(Shown(*stage), (std::vector<std::string>{"LeftBubble"}));
    EXPECT_EQ(TextOf(*stage, "LeftBubble"), "Good morning.");
    dialog->SetDialogueText("Bo", "Over here!", OffscreenBubbleType::Normal, false);
    EXPECT_EQ(Shown(*stage), (std::vector<std::string>{"OffRight"}));
    // Hiding by character has to reach the bubble that is really showing, here the off-screen one
    // and not the bubble attached to Bo's slot.
    dialog->ShowCharacterBubble("Bo", false, OffscreenBubbleType::Normal, false);
    EXPECT_TRUE(Shown(*stage).empty());
    // Cy was never placed in a slot. The line is dropped with two errors, and no other character's
    // bubble is borrowed for it.
    dialog->SetDialogueText("Cy", "Who am I?", OffscreenBubbleType::Normal, false);
    EXPECT_TRUE(Shown(*stage).empty());
    EXPECT_TRUE(
        logs.Contains(Engine::LogType::Error, "Cannot find slot for character Cy. No backup option known."));
    EXPECT_TRUE(logs.Contains(Engine::LogType::Error, "Failed to set set dialogue for slot!"));
    // The continue indicator follows the scene's asks.
    Engine::Node* indicator = Find(stage->node(), "Continue");
    dialog->SetContinueButtonActive(true);
    EXPECT_TRUE(indicator->activeSelf());
    dialog->SetContinueButtonActive(false);
    EXPECT_FALSE(indicator->activeSelf());
}

// Whatever the transition and time, a move must end exactly on its shot. The foreground is 2000
// wide on a 1080 screen, so it has 920 to spare and is expected to finish at 920 * -0.5 = -460.
TEST_F(PlotPointStageTest, AShotMoveEndsWithItsShotFillingTheView) {
    struct Case {
        std::string name;
        ShotTransition transition;
        float time;
        int minFrames, maxFrames;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // At 60 frames a second, half a second is 30 frames, with one more allowed for rounding. A cut
    // ignores its time of 5, and zero, negative or NaN times finish in a single frame instead of
    // never reaching the end. A custom move given a null curve still takes its full time.
    const std::vector<Case> cases = {
        {"cut, whatever the time", ShotTransition::Cut, 5, 1, 1},
        {"pan of half a second", ShotTransition::Pan, 0.5f, 30, 31},
        {"custom without a curve", ShotTransition::Custom, 0.5f, 30, 31},
        {"pan of no time", ShotTransition::Pan, 0, 1, 1},
        {"pan of a negative time", ShotTransition::Pan, -1, 1, 1},
        {"pan of a time that is not a number", ShotTransition::Pan, nan, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets a new dialog and stage, so the scene root starts from its resting
        // position and not from where the last move left it.
        PlotPointDialog* dialog = MakeDialog();
        dialog->SetTemplate(StageBlueprint());
        PlotPointTemplate* stage = dialog->stageTemplate();
        ASSERT_NE(stage, nullptr);
        driver.Step();
        Engine::RoutineHandle move =
            dialog->StartRoutine(dialog->TransitionShot("East", c.transition, c.time, nullptr));
        int frames = 0;
        float halfway = 0;
        // The cap turns a move that never ends into a failed frame count, since 100 is above every
        // allowed maximum, instead of a hanging test.
        while (!move.IsDone() && frames < 100) {
            driver.Step();
            ++frames;
            if (frames == 15)
                halfway = Engine::GetTransform(stage->sceneRoot())->localPosition.x;
        }
        EXPECT_GE(frames, c.minFrames);
        EXPECT_LE(frames, c.maxFrames);
        // The camera does not move; the scene root does. A shot at x 540 is centred by shifting
        // the root by -540.
        EXPECT_NEAR(Engine::GetTransform(stage->sceneRoot())->localPosition.x, -540, 0.01);
        EXPECT_NEAR(WorldCentreX(stage->LookupShot("East")), WorldCentreX(canvas), 0.5)
            << "the shot is centred";
        // Frame 15 of about 30 must lie strictly between the start at 0 and the end at -540, which
        // rules out a jump at either end. One-frame moves finish before that sample is taken, so
        // they are left out.
        if (c.minFrames > 1) {
            EXPECT_TRUE(halfway < -1 && halfway > -539) << halfway;
        }
        // The foreground moved with the camera: at the leftmost shot's end of the way.
        EXPECT_NEAR(Engine::GetTransform(stage->parallaxObject())->localPosition.x, (2000 - 1080) * (0 - 0.5),
                    0.5);
        // The dialog is destroyed and a frame run before the next case, so two stages never share
        // the canvas.
        Engine::Node::Destroy(dialog->node());
        driver.Step();
    }
}

// A step that builds a real stage, for the runner's reset.
class BuildStage : public PlotPointAction {
public:
    bool setsUpStage() const override { return true; }
    // The stage is built in the preview call, through the delegate the runner passes in, so this
    // step needs no pointer to the dialog.
    void PreviewPerform(IPlotPointDelegate& plotPoint) override { plotPoint.SetTemplate(StageBlueprint()); }
};

// A stage lives only as long as its sequence, and the tap area catches taps only while a stage is
// up and taps are not being ignored.
TEST_F(PlotPointStageTest, TheStageGoesWithTheEndOfItsSceneAndOnlyAStageTakesTaps) {
    PlotPointDialog* dialog = MakeDialog();
    EXPECT_FALSE(dialog->tapAreaCatchesTaps()) << "an overlay sequence without a stage lets taps through";
    int completed = 0;
    dialog->Run(Sequence({std::make_shared<BuildStage>(), std::make_shared<StoryTesting::TapStep>()}),
                [&] { ++completed; });
    // No frame has run since Run was called, so the stage has to be built during that call.
    ASSERT_NE(dialog->stageTemplate(), nullptr);
    const Engine::Ref<Engine::Node> stage = dialog->stageTemplate()->node();
    EXPECT_TRUE(dialog->tapAreaCatchesTaps());
    dialog->setIgnoreTaps(true);
    EXPECT_FALSE(dialog->tapAreaCatchesTaps());
    dialog->setIgnoreTaps(false);
    // Two frames let the sequence get to the step that waits for a tap; the tap then ends it, as
    // no step follows.
    driver.Step(2);
    dialog->HandlePlayerTap();
    driver.Step(2);
    // The completion callback has to fire once, not once per step or per frame.
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(dialog->stageTemplate(), nullptr);
    // The reference was taken while the stage was alive, so its being empty shows that the node
    // was destroyed and not merely forgotten by the dialog.
    EXPECT_FALSE(stage);
    EXPECT_FALSE(dialog->tapAreaCatchesTaps());
}

// The stage's tap area stops taps all the while, but offers itself as a
// button (interactable, what the terminal lists) only while a tap moves the
// scene on: not in the input delay, not between lines, again for the next.
TEST_F(PlotPointStageTest, TheTapAreaOffersItselfOnlyWhileATapMovesTheSceneOn) {
    // The button is wired to the dialog before Run, and two tap steps are used so that there is a
    // next line to wait for after the first tap.
    PlotPointDialog* dialog = MakeDialog();
    Engine::Node* area = Engine::Node::Create("StoryTapArea", dialog->node());
    area->AddComponent<Engine::RectTransform>()->SetSizeDelta({1080, 1920});
    area->AddComponent<Engine::Image>();
    auto* button = area->AddComponent<Engine::Button>();
    dialog->_tapArea = button;
    dialog->SetSceneSetupInputDelay(0.5);
    dialog->Run(Sequence({std::make_shared<BuildStage>(), std::make_shared<StoryTesting::TapStep>(),
                          std::make_shared<StoryTesting::TapStep>()}),
                {});
    // Two frames are about 0.03 seconds, well inside the 0.5 second delay, so the area already
    // blocks taps but is not yet offered as a button.
    driver.Step(2);
    EXPECT_TRUE(dialog->tapAreaCatchesTaps());
    EXPECT_FALSE(button->interactable()) << "in the input delay a tap does nothing";
    driver.Advance(0.6);
    EXPECT_TRUE(button->interactable());
    dialog->HandlePlayerTap();
    // No frame passes between the tap and this check, so the button must be switched off inside
    // HandlePlayerTap itself.
    EXPECT_FALSE(button->interactable()) << "the tap is taken: nothing waits for another";
    EXPECT_TRUE(dialog->tapAreaCatchesTaps());
    driver.Step(2);
    // The setup delay applies to the start of the scene only: the second line is ready after two
    // frames, without another half second.
    EXPECT_TRUE(button->interactable()) << "the next line waits for its tap";
    dialog->HandlePlayerTap();
    driver.Step(2);
    EXPECT_FALSE(dialog->isRunning());
    // Once the sequence is over nothing waits for a tap, so the button must not stay on after the
    // last one.
    EXPECT_FALSE(button->interactable());
}

// The refusal window is pinned between bounds rather than to an exact value: still closed a little
// after 0.2 seconds, open again by 0.3. It starts when the dialog opens and again on each press.
TEST_F(PlotPointStageTest, TheBackKeyIsRefusedForAMomentAfterEachPress) {
    PlotPointDialog* dialog = MakeDialog();
    EXPECT_FALSE(dialog->allowBackButtonDuringPlotPoints()) << "refused when the dialog opens";
    driver.Advance(0.3);
    EXPECT_TRUE(dialog->allowBackButtonDuringPlotPoints());
    dialog->Run(Sequence({std::make_shared<StoryTesting::TapStep>()}), {});
    // One frame lets the sequence start waiting, so the press has a tap step to act on.
    driver.Step();
    dialog->HandleBackButtonPressed();
    EXPECT_FALSE(dialog->allowBackButtonDuringPlotPoints());
    driver.Step();
    EXPECT_FALSE(dialog->isRunning()) << "the press acted as a tap";
    driver.Advance(0.2);
    // With the single frame above, about 0.22 seconds have passed since the press; the next 0.1
    // takes it to about 0.32, beyond the window.
    EXPECT_FALSE(dialog->allowBackButtonDuringPlotPoints());
    driver.Advance(0.1);
    EXPECT_TRUE(dialog->allowBackButtonDuringPlotPoints());
}

}  // namespace

}  // namespace plot_point_stage_test
