#include <gtest/gtest.h>

#include "StoryFixtures.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Canvas.h"
#include "story/PlotPointDialog.h"
#include "story/tutorial/DimScreen.h"
#include "story/tutorial/StoryTutorialDim.h"

namespace dim_screen_test {

namespace {

using StoryTesting::UiNode;

// A screen with three buttons in a row, and an effects container the overlay
// goes under (it holds one effect already).
class DimScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlotPointDialog::ResetStatics();
        root = UiNode("Screens", nullptr);
        root->AddComponent<Engine::Canvas>();
        row = UiNode("Row", root);
        for (const char* name : {"Left", "Middle", "Right"})
            buttons.push_back(UiNode(name, row));
        effects = UiNode("Effects", root);
        UiNode("Sparkle", effects);
        DimScreen::Hooks hooks;
        hooks.effectsContainer = [this] { return effects; };
        hooks.lifted = [this](Engine::Node* element, Engine::Node*) { lifted.push_back(element->name()); };
        hooks.putBack = [this](Engine::Node* element) { putBack.push_back(element->name()); };
        DimScreen::SetHooks(std::move(hooks));
    }
    void TearDown() override {
        DimScreen::SetHooks({});
        PlotPointDialog::ResetStatics();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            driver.Step();
    }
    static Engine::Vector3 Position(const Engine::Node* node) {
        return node->GetComponent<Engine::Transform>()->position();
    }

    Engine::Testing::FrameDriver driver;
    Engine::Testing::LogCapture logs;
    Engine::Node* root = nullptr;
    Engine::Node* row = nullptr;
    Engine::Node* effects = nullptr;
    std::vector<Engine::Node*> buttons;
    std::vector<std::string> lifted, putBack;
};

// A lift takes three frames: only then is the element under the overlay at
// its placeholder's place and known to the look-ups. The placeholder takes
// the element's slot in its row; the dim puts the element back there, with
// its canvas's sorting, and goes with the placeholder.
TEST_F(DimScreenTest, LiftAndPutBack) {
    for (const bool ownCanvas : {false, true}) {
        SCOPED_TRACE(ownCanvas ? "own canvas" : "no canvas");
        Engine::Node* middle = buttons[1];
        middle->GetComponent<Engine::Transform>()->SetPosition({120, 300, 0});
        Engine::Canvas* canvas = nullptr;
        if (ownCanvas) {
            canvas = middle->AddComponent<Engine::Canvas>();
            canvas->overrideSorting = true;
            canvas->sortingOrder = 7;
            canvas->sortingLayerName = "Default";
        }
        lifted.clear();
        putBack.clear();
        DimScreen* dim = DimScreen::GetOrCreateDimScreen();
        ASSERT_NE(dim, nullptr);
        EXPECT_TRUE(DimScreen::IsActive());
        EXPECT_EQ(dim->node()->parent(), effects);
        EXPECT_EQ(dim->node()->GetSiblingIndex(), 0);
        const Engine::RoutineHandle lift = dim->createDuplicateAndSetDim(middle);
        Step();
        EXPECT_EQ(dim->GetDuplicate(middle), nullptr);
        EXPECT_EQ(middle->parent(), dim->node());
        Step();
        ASSERT_TRUE(lift.IsDone());
        Engine::Node* placeholder = dim->GetDuplicate(middle);
        ASSERT_NE(placeholder, nullptr);
        EXPECT_EQ(placeholder->parent(), row);
        EXPECT_EQ(placeholder->GetSiblingIndex(), 1);
        EXPECT_EQ(Position(middle), Position(placeholder));
        EXPECT_EQ(lifted, std::vector<std::string>{"Middle"});
        if (canvas) {
            EXPECT_EQ(canvas->sortingOrder, 1);
            EXPECT_EQ(canvas->sortingLayerName, "Effects");
        }
        const Engine::Ref<Engine::Node> overlay(dim->node()), kept(placeholder);
        dim->removeDim();
        Step();
        EXPECT_EQ(middle->parent(), row);
        EXPECT_EQ(middle->GetSiblingIndex(), 1);
        EXPECT_EQ(row->childCount(), 3u);
        EXPECT_FALSE(kept);
        EXPECT_FALSE(overlay);
        EXPECT_FALSE(DimScreen::IsActive());
        EXPECT_EQ(putBack, std::vector<std::string>{"Middle"});
        if (canvas) {
            EXPECT_EQ(canvas->sortingOrder, 7);
            EXPECT_EQ(canvas->sortingLayerName, "Default");
        }
    }
}

// Lifting an element twice keeps its first record: it goes back to its row.
TEST_F(DimScreenTest, SecondLiftKeepsTheFirstPlace) {
    DimScreen* dim = DimScreen::GetOrCreateDimScreen();
    dim->createDuplicateAndSetDim(buttons[2]);
    Step(3);
    dim->createDuplicateAndSetDim(buttons[2]);
    Step(3);
    EXPECT_EQ(dim->GetDuplicate(buttons[2])->parent(), row);
    dim->removeDim();
    Step();
    EXPECT_EQ(buttons[2]->parent(), row);
    EXPECT_EQ(buttons[2]->GetSiblingIndex(), 2);
}

// The dim image is drawn only above the threshold; without an overlay the
// colour calls change nothing and make none.
TEST_F(DimScreenTest, DimColourThreshold) {
    DimScreen::SetDimColour({0, 0, 0, 0.8f});
    EXPECT_FALSE(DimScreen::IsActive());
    DimScreen* dim = DimScreen::GetOrCreateDimScreen();
    Engine::Image* image = dim->dimImage();
    ASSERT_NE(image, nullptr);
    struct Case {
        float alpha;
        bool drawn;
    };
    for (const Case c : {Case{0.0f, false}, Case{0.01f, false}, Case{0.0101f, true}, Case{1.0f, true}}) {
        SCOPED_TRACE(c.alpha);
        DimScreen::SetDimColour({0.2f, 0.2f, 0.2f, c.alpha});
        EXPECT_EQ(image->enabled(), c.drawn);
        EXPECT_EQ(image->color.a, c.alpha);
    }
    DimScreen::ResetDimColour();
    EXPECT_TRUE(image->enabled());
    EXPECT_EQ(image->color, DimScreen::DIM_SCREEN_DEFAULT_COLOUR());
}

// The map's dim: nodes listed twice are lifted once, and onReady comes after
// the lift, or at once when the overlay goes before the lift has ended.
TEST_F(DimScreenTest, TutorialDimReadiesOnceWhateverHappens) {
    StoryTutorialDim tutorialDim;
    int ready = 0;
    tutorialDim.CreateDuplicates({buttons[0], buttons[0], buttons[2]}, [&] { ++ready; });
    Step();
    EXPECT_EQ(ready, 0);
    Step(2);
    EXPECT_EQ(ready, 1);
    DimScreen* dim = DimScreen::GetDimScreen();
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->liftedElements(), (std::vector<Engine::Node*>{buttons[0], buttons[2]}));
    EXPECT_EQ(row->childCount(), 3u);  // the middle button and two placeholders
    tutorialDim.RemoveDim();
    Step();
    EXPECT_EQ(row->childCount(), 3u);
    EXPECT_EQ(buttons[0]->GetSiblingIndex(), 0);
    EXPECT_EQ(buttons[2]->GetSiblingIndex(), 2);

    // Taken down in the lift's first frame, and in its second (the element
    // already under the overlay): the element is back in its slot either way.
    for (const int framesFirst : {0, 1}) {
        SCOPED_TRACE(framesFirst);
        const int before = ready;
        tutorialDim.CreateDuplicates({buttons[1]}, [&] { ++ready; });
        Step(framesFirst);
        DimScreen::GetDimScreen()->removeDim();
        EXPECT_EQ(DimScreen::GetDimScreen(), nullptr);
        Step(3);
        EXPECT_EQ(ready, before + 1);
        EXPECT_EQ(buttons[1]->parent(), row);
        EXPECT_EQ(buttons[1]->GetSiblingIndex(), 1);
        EXPECT_EQ(row->childCount(), 3u);
    }
}

}  // namespace

}  // namespace dim_screen_test
