// The layout helpers: dialogs that shrink to the screen, rectangles that fit
// their parent, and the template chosen for a number of items.

#include <gtest/gtest.h>

#include "engine/Transform.h"
#include "engine/ui/UiSystem.h"
#include "tests/ui/ScreenTesting.h"
#include "ui/ScreenFitting.h"
#include "ui/ScrollCarousel.h"
#include "ui/Templates.h"

namespace layout_helpers_test {

using ScreenTest::Scene;

namespace {

// Builds small node trees by hand and checks the sizes, scales and positions that the layout
// helpers give them. Rect creates its node inactive, so a test can add components, children and
// references first and wake the tree when it is complete. MakeGroup builds template groups this
// way, and Carousel builds a scrolling row with its two buttons. The helpers do their work on
// activation, in driver frames or on direct calls, after which the tests read the transforms.
Engine::Node* Rect(Engine::Node* parent, const std::string& name, Engine::Vector2 size) {
    Engine::Node* node = Engine::Node::Create(name, parent);
    node->SetActive(false);
    node->AddComponent<Engine::RectTransform>()->SetSizeDelta(size);
    return node;
}

// A group with templates of the given slot counts, each slot a rectangle.
TemplateGroup* MakeGroup(Engine::Node* parent, const std::vector<int>& slotCounts) {
    // The group stays inactive while it is filled, so activating the templates inside it does not
    // wake them yet.
    Engine::Node* groupNode = Rect(parent, "Group", {600, 600});
    for (int count : slotCounts) {
        Engine::Node* templateNode = Rect(groupNode, "Template" + std::to_string(count), {600, 600});
        auto* chosen = templateNode->AddComponent<Template>();
        for (int i = 0; i < count; ++i)
            chosen->_slots.emplace_back(Rect(templateNode, "Slot", {100, 100})->AddComponent<TemplateSlot>());
        for (Engine::Node* slot : templateNode->children())
            slot->SetActive(true);
        templateNode->SetActive(true);
    }
    // Added and activated last, when all templates are in place for the group to find.
    auto* group = groupNode->AddComponent<TemplateGroup>();
    groupNode->SetActive(true);
    return group;
}

}  // namespace

TEST(LayoutHelpersTest, ADialogTallerThanTheScreenShrinksByItsHeight) {
    struct Case {
        Engine::Vector2 size;
        float scale;
    };
    // The overflow is divided by the height, whichever side is too large. A height of 2020 is 100
    // over 1920, which gives about 0.95. A width of 1280 is 200 over 1080, and 200 / 1000 gives a
    // scale of 0.8. The dialog of 1000 by 1800 fits and keeps its size.
    const Case cases[] = {
        {{1000, 2020}, 1 - 100.0f / 2020}, {{1000, 1800}, 1}, {{1280, 1000}, 1 - 200.0f / 1000}};
    for (const Case& c : cases) {
        Scene scene;
        Engine::Node* dialog = Rect(scene.canvas, "Dialog", c.size);
        dialog->AddComponent<DialogScaler>();
        // Activation alone applies the scale; no frame is stepped before it is read.
        dialog->SetActive(true);
        EXPECT_NEAR(Engine::GetTransform(dialog)->localScale.x, c.scale, 1e-4) << c.size.y;
        EXPECT_NEAR(Engine::GetTransform(dialog)->localScale.y, c.scale, 1e-4) << c.size.y;
    }
}

TEST(LayoutHelpersTest, ScalersFitTheirParent) {
    Scene scene;
    Engine::Node* parent = Rect(scene.canvas, "Parent", {540, 960});
    parent->SetActive(true);
    Engine::Node* stretched = Rect(parent, "Stretched", {270, 240});
    stretched->AddComponent<ScaleToFitParent>();
    Engine::Node* matched = Rect(parent, "Matched", {10, 10});
    matched->AddComponent<UIScaler>();
    stretched->SetActive(true);
    matched->SetActive(true);
    scene.driver.Step();

    // Each axis is fitted by itself, so proportions are not kept: 540 / 270 is 2 and 960 / 240 is
    // 4.
    const Engine::Vector3 stretch = Engine::GetTransform(stretched)->localScale;
    EXPECT_FLOAT_EQ(stretch.x, 2);
    EXPECT_FLOAT_EQ(stretch.y, 4);
    // Laid out as if the parent were 1920 high, then scaled by a half.
    EXPECT_FLOAT_EQ(Engine::GetTransform(matched)->localScale.x, 0.5f);
    EXPECT_FLOAT_EQ(matched->GetComponent<Engine::RectTransform>()->sizeDelta().x, 1080);
    EXPECT_FLOAT_EQ(matched->GetComponent<Engine::RectTransform>()->sizeDelta().y, 1920);
}

TEST(LayoutHelpersTest, TheSmallestTemplateThatHoldsTheItemsIsShown) {
    // slots is the size of the template that should be shown, and filled is how many items should
    // find a place in it.
    struct Case {
        size_t items;
        size_t slots;
        size_t filled;
    };
    // Three items do not fit two slots, so the template with four is shown. Seven items exceed
    // even the largest, so the one with six is shown and the last item is not placed.
    const Case cases[] = {{3, 4, 3}, {7, 6, 6}, {1, 1, 1}};
    for (const Case& c : cases) {
        Scene scene;
        // The sizes are out of order on purpose, so that taking the first template that is large
        // enough would fail: for three items that would be the one with six.
        TemplateGroup* group = MakeGroup(scene.canvas, {6, 2, 1, 4});
        ASSERT_EQ(group->templates().size(), 4u);
        // The templates were activated while the group was built, so it is the group that hides
        // them until one is chosen.
        for (const auto& each : group->templates())
            EXPECT_FALSE(each->node()->activeSelf());
        std::vector<Engine::Node*> items;
        for (size_t i = 0; i < c.items; ++i)
            items.push_back(Rect(scene.canvas, "Item", {50, 50}));
        group->DisplayTemplate(items);
        Template* shown = group->currentTemplate();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->SlotCount(), c.slots) << c.items;
        EXPECT_TRUE(shown->node()->activeSelf());
        for (size_t i = 0; i < c.filled; ++i) {
            // Items go into the slots in order, the first item into the first slot.
            EXPECT_EQ(items[i]->parent(), shown->_slots[i]->node()) << c.items;
            auto* rect = items[i]->GetComponent<Engine::RectTransform>();
            EXPECT_EQ(rect->anchorMax().x, 1);  // stretched over the slot
        }
    }
}

TEST(LayoutHelpersTest, ShowingASecondTemplateHidesTheFirstAndNamedOnesPlaceWithoutFilling) {
    Scene scene;
    TemplateGroup* group = MakeGroup(scene.canvas, {2, 4});
    Engine::Node* item = Rect(scene.canvas, "Item", {50, 50});
    // Without a name the choice goes by size, so one item gets the template with two slots.
    group->DisplayTemplate({item});
    Template* first = group->currentTemplate();
    // The name overrides the choice by size: four slots are shown for a single item, although two
    // would do.
    group->DisplayTemplate({item}, std::string("Template4"));
    EXPECT_FALSE(first->node()->activeSelf());
    ASSERT_EQ(group->currentTemplate()->SlotCount(), 4u);
    EXPECT_EQ(item->GetComponent<Engine::RectTransform>()->anchoredPosition().x, 1);

    // An unknown name does not fall back to the choice by size. It leaves no template current.
    group->DisplayTemplate({item}, std::string("NoSuchTemplate"));
    EXPECT_EQ(group->currentTemplate(), nullptr);
    EXPECT_FALSE(first->node()->activeSelf());
}

namespace {

// A carousel with items 200 wide in a viewport 500 wide. Five items make 1000, so the content can
// move from 0 to -500; two items make 400 and leave nothing to scroll.
struct Carousel {
    Scene scene;
    ScrollCarousel* carousel = nullptr;
    Engine::Node* left = nullptr;
    Engine::Node* right = nullptr;
    Engine::RectTransform* content = nullptr;

    Carousel(int items, int32_t blur) {
        Engine::Node* root = Rect(scene.canvas, "Carousel", {500, 200});
        Engine::Node* viewport = Rect(root, "Viewport", {500, 200});
        Engine::Node* contentNode = Rect(viewport, "Content", {float(items * 200), 200});
        for (int i = 0; i < items; ++i)
            Rect(contentNode, "Item", {200, 200});
        left = Rect(root, "Left", {50, 50});
        right = Rect(root, "Right", {50, 50});
        for (Engine::Node* button : {left, right}) {
            button->AddComponent<Engine::Image>();
            button->AddComponent<Engine::Button>();
        }
        // The references are set while the root is still inactive, so the carousel has all of them
        // when it wakes.
        carousel = root->AddComponent<ScrollCarousel>();
        carousel->_viewport.Set(viewport->GetComponent<Engine::RectTransform>());
        content = contentNode->GetComponent<Engine::RectTransform>();
        carousel->_content.Set(content);
        carousel->_pageLeftButton.Set(left->GetComponent<Engine::Button>());
        carousel->_pageRightButton.Set(right->GetComponent<Engine::Button>());
        carousel->_buttonBlurBehaviour = blur;
        for (Engine::Node* node : {viewport, contentNode, left, right})
            node->SetActive(true);
        for (Engine::Node* item : contentNode->children())
            item->SetActive(true);
        // The children are already active, so this one call wakes the whole tree at once. The
        // frames that follow let it settle before a test reads it.
        root->SetActive(true);
        scene.driver.Step(3);
    }
    // Moving towards later items makes this more negative.
    float offset() const { return content->anchoredPosition().x; }
};

}  // namespace

TEST(LayoutHelpersTest, TheCarouselPagesByItemsAndItsButtonsShowWhereItCanGo) {
    Carousel c(5, ScrollCarousel::BLUR_HIDE);
    // The row starts at its first item, so there is nothing to the left and that button is hidden.
    EXPECT_FALSE(c.left->activeSelf());
    EXPECT_TRUE(c.right->activeSelf());

    c.carousel->OnRightButtonPressed();
    c.scene.driver.Advance(0.5);
    // One press moves by one item, which is 200, and half a second is enough for the movement to
    // end.
    EXPECT_FLOAT_EQ(c.offset(), -200);
    EXPECT_TRUE(c.left->activeSelf());

    // Pressed twice quickly: the second page starts where the first one stood.
    c.carousel->OnRightButtonPressed();
    // A single frame of a tenth of a second catches the movement on its way from -200 to -400.
    c.scene.driver.StepFrame(0.1);
    const float between = c.offset();
    EXPECT_LT(between, -200);
    EXPECT_GT(between, -400);
    c.carousel->OnRightButtonPressed();
    c.scene.driver.Advance(0.5);
    // The new target is counted from where the content stood, not from the end of the interrupted
    // page, and is cut at -500. From -250 it would be -450; from -320 it would be -520 and so
    // becomes -500.
    EXPECT_FLOAT_EQ(c.offset(), between - 200 < -500 ? -500 : between - 200);
    c.carousel->OnRightButtonPressed();
    c.scene.driver.Advance(0.5);
    EXPECT_FLOAT_EQ(c.offset(), -500);  // the last page is cut to what is left
    EXPECT_FALSE(c.right->activeSelf());

    c.carousel->OnLeftButtonPressed();
    c.scene.driver.Advance(0.5);
    // Going back takes a full item from the shortened last page, -500 + 200, and does not snap to
    // a multiple of 200.
    EXPECT_FLOAT_EQ(c.offset(), -300);
    EXPECT_TRUE(c.right->activeSelf());
}

TEST(LayoutHelpersTest, ACarouselWhoseItemsFitShowsNoLiveButton) {
    for (bool showAnyway : {false, true}) {
        Carousel c(2, ScrollCarousel::BLUR_DISABLE);
        // Changed after the carousel has started, so the buttons have to be refreshed by hand. The
        // setting affects only whether they are visible; they stay without effect in both rounds.
        c.carousel->_showButtonsWhenNotScrollable = showAnyway;
        c.carousel->RefreshButtonView(0, true);
        EXPECT_EQ(c.left->activeSelf(), showAnyway);
        EXPECT_EQ(c.right->activeSelf(), showAnyway);
        EXPECT_FALSE(c.left->GetComponent<Engine::Button>()->interactable());
        EXPECT_FALSE(c.right->GetComponent<Engine::Button>()->interactable());
    }
}

}  // namespace layout_helpers_test
