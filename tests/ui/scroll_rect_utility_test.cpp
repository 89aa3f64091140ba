// The scroll utilities on the virtual clock: centring scrolls, the end
// decorations, aspect-ratio positions and the additive tint.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

#include "engine/Device.h"
#include "engine/Image.h"
#include "engine/Transform.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiTestScene.h"
#include "ui/AdditiveImage.h"
#include "ui/AspectRatioPosition.h"
#include "ui/ScrollRectDisplayUtility.h"
#include "ui/ScrollRectUtility.h"

namespace scroll_rect_utility_test {

namespace {

using Engine::Node;
using Engine::Vector2;

// A 400 x 400 view over a 400 x 2000 column (pivot at its top), scrolled to the top.
struct ScrollScene {
    UiTest::Scene scene;
    Engine::ScrollRect* scroll = nullptr;
    Engine::RectTransform* content = nullptr;
    Engine::Component* runner = nullptr;

    // With the default height the view can travel 2000 - 400 = 1600, and the normalized position
    // runs from 1 at the top to 0 at the bottom. Centring a point at depth d gives 1 - (d - 200) /
    // 1600, so a depth of 1000 gives 0.5. A height under 400 leaves nothing to scroll.
    explicit ScrollScene(float contentHeight = 2000) {
        Engine::RectTransform* view = scene.Rect("View", nullptr, {400, 400});
        view->node()->AddComponent<Engine::Image>();
        scroll = view->node()->AddComponent<Engine::ScrollRect>();
        scroll->horizontal = false;
        scroll->movementType = Engine::ScrollRect::MovementType::Clamped;
        content = scene.Rect("Content", view->node(), {400, contentHeight});
        // Anchors and pivot at the top edge make an anchored position of 0 mean scrolled to the
        // top, and let depths be counted down from there.
        content->SetAnchors({0.5f, 1}, {0.5f, 1});
        content->SetPivot({0.5f, 1});
        content->SetAnchoredPosition({0, 0});
        scroll->content.Set(content);
        // Serves only as a component to start routines on. It sits on the view and goes with it,
        // so the test that destroys the view uses a runner of its own.
        runner = view->node()->AddComponent<Engine::RectMask2D>();
        scene.driver.Step();
    }
    // The world point at a height below the content's top.
    Engine::Vector3 Below(float depth) const { return content->TransformPoint({0, -depth, 0}); }
    float y() const { return scroll->verticalNormalizedPosition(); }
};

TEST(ScrollRectUtilityTest, ScrollsAPointToTheCentreAtOneUnitPerSecond) {
    ScrollScene s;
    ASSERT_NEAR(s.y(), 1, 1e-4);
    int completed = 0;
    // The way from 1 to 0.5 takes half a second at one unit per second. After 0.25 s the view is
    // at 0.75, give or take a frame, and after 0.55 s it has arrived.
    s.runner->StartRoutine(ScrollRectUtility::ScrollToCenter(
        s.scroll, Engine::AnimationCurve::Linear(0, 0, 1, 1), s.Below(1000), [&] { ++completed; }));
    s.scene.driver.Advance(0.25);
    EXPECT_NEAR(s.y(), 0.75f, 0.02f);
    EXPECT_EQ(completed, 0);
    s.scene.driver.Advance(0.3);
    EXPECT_NEAR(s.y(), 0.5f, 1e-3);
    EXPECT_EQ(completed, 1);
    // Another second of frames shows that the callback is not repeated after the arrival.
    s.scene.driver.Advance(1);
    EXPECT_EQ(completed, 1);
}

TEST(ScrollRectUtilityTest, ScrollingToWhereItStandsEndsAtTheNextFrameAndCallsBack) {
    ScrollScene s;
    int completed = 0;
    // The top 200 of the column are centred already at the top.
    s.runner->StartRoutine(ScrollRectUtility::ScrollToCenter(
        s.scroll, Engine::AnimationCurve::Linear(0, 0, 1, 1), s.Below(200), [&] { ++completed; }));
    // Even with no distance to cover, the callback does not come from within StartRoutine, so a
    // caller can finish its own setup first.
    EXPECT_EQ(completed, 0);
    s.scene.driver.Step();
    EXPECT_EQ(completed, 1);
    EXPECT_NEAR(s.y(), 1, 1e-4);
}

TEST(ScrollRectUtilityTest, TheCentringPositionIsClampedAndAVirtualRowIsFoundByShare) {
    ScrollScene s;
    struct Case {
        float depth;
        float y;
    };
    // Depth 0 works out at 1.125 and is clamped to 1, 1800 gives exactly 0, and 5000 gives -2,
    // clamped to 0.
    for (const Case c : {Case{0, 1}, Case{1000, 0.5f}, Case{1800, 0}, Case{5000, 0}})
        EXPECT_NEAR(ScrollRectUtility::CenteringPosition(s.scroll, s.Below(c.depth)).y, c.y, 1e-4) << c.depth;

    Node* row = s.scene.Rect("Row", s.content->node(), {400, 100})->node();  // at the column's middle
    EXPECT_NEAR(ScrollRectUtility::GetNormalizedScrollPosition(s.scroll, row).y, 0.5f, 1e-4);

    // Row 3 of 4 sits three quarters up from the content's bottom: 500 below its top.
    s.runner->StartRoutine(ScrollRectUtility::ScrollToVirtualListItem(
        s.scroll, Engine::AnimationCurve::Linear(0, 0, 1, 1), 3, 4));
    // A depth of 500 gives 1 - 300 / 1600 = 0.8125. The way there from 1 takes under 0.2 s, so a
    // second is ample.
    s.scene.driver.Advance(1);
    EXPECT_NEAR(s.y(), 0.8125f, 1e-3);
    s.runner->StartRoutine(ScrollRectUtility::ScrollToVirtualListItem(
        s.scroll, Engine::AnimationCurve::Linear(0, 0, 1, 1), 1, 0));
    // The way down from 0.8125 to 0 takes 0.8125 s and so still fits into this second.
    s.scene.driver.Advance(1);
    EXPECT_NEAR(s.y(), 0, 1e-3);  // no rows: the content's bottom
}

TEST(ScrollRectUtilityTest, AScrollViewThatGoesFirstStillCallsBack) {
    ScrollScene s;
    int completed = 0;
    // Placed on the root so that the routine outlives the view; a runner on the view itself would
    // be destroyed along with it.
    Engine::Component* runner = s.scene.root->AddComponent<Engine::RectMask2D>();
    runner->StartRoutine(ScrollRectUtility::ScrollToCenter(
        s.scroll, Engine::AnimationCurve::Linear(0, 0, 1, 1), s.Below(1000), [&] { ++completed; }));
    Node::Destroy(s.scroll->node());
    s.scene.driver.Step(3);
    // The callback still comes, and just once, so a caller waiting for the end of the scroll is
    // not left hanging.
    EXPECT_EQ(completed, 1);
}

// Sets up the decorations over a ScrollScene, with one node per target. The display is configured
// while its node is inactive, so it wakes with its targets, scroll view and edge height known. The
// raw node pointers are kept in target order for the checks.
struct DecorationScene {
    ScrollScene scroll;
    ScrollRectDisplayUtility* display = nullptr;
    std::vector<Node*> nodes;

    DecorationScene(std::vector<ScrollRectUtilityTarget> targets, float edge, float contentHeight = 2000)
        : scroll(contentHeight) {
        Node* node = Node::Create("Decorations", scroll.scene.root);
        node->SetActive(false);
        display = node->AddComponent<ScrollRectDisplayUtility>();
        for (ScrollRectUtilityTarget& target : targets) {
            nodes.push_back(Node::Create("Arrow", node));
            target._target.Set(nodes.back());
        }
        display->targets = std::move(targets);
        display->scrollRect.Set(scroll.scroll);
        display->edgeHeight = edge;
        node->SetActive(true);
        scroll.scene.driver.Step();
    }
};

// Fills in the flags only; the node to hide is linked later by DecorationScene.
ScrollRectUtilityTarget Target(bool top, bool bottom, bool noScroll) {
    ScrollRectUtilityTarget target;
    target._hideAtTop = top;
    target._hideAtBottom = bottom;
    target._hideWhenNoScrollRequired = noScroll;
    return target;
}

TEST(ScrollRectDisplayUtilityTest, DecorationsHideAtTheEndsTheyPointPast) {
    DecorationScene s({Target(true, false, false), Target(false, true, false), Target(true, true, false)},
                      0.5f);
    struct Case {
        float y;
        std::vector<bool> shown;
    };
    // With an edge of 0.5 the top zone reaches from 1 down to 0.5 and the bottom zone from 0 up to
    // 0.5. Both include their border, so at exactly 0.5 all three targets are hidden. The third
    // hides at both ends and is not shown in any case here.
    const Case cases[] = {{1, {false, true, false}},
                          {0.6f, {false, true, false}},
                          {0.5f, {false, false, false}},
                          {0.2f, {true, false, false}}};
    for (const Case& c : cases) {
        s.display->UpdateConfigurations({0, c.y});
        for (size_t i = 0; i < s.nodes.size(); ++i)
            EXPECT_EQ(s.nodes[i]->activeSelf(), c.shown[i]) << c.y << " target " << i;
    }
    // The scroll view's own moves reach it too.
    s.scroll.scroll->SetVerticalNormalizedPosition(0.1f);
    // The move is not handed to the display directly; it arrives through the scroll view within
    // this frame.
    s.scroll.scene.driver.Step();
    EXPECT_TRUE(s.nodes[0]->activeSelf());
    EXPECT_FALSE(s.nodes[1]->activeSelf());
}

TEST(ScrollRectDisplayUtilityTest, ContentThatFitsHidesTheNoScrollDecorations) {
    {
        // Content 300 high fits the 400 view, so this decoration stays hidden even when a position
        // in the middle is reported.
        DecorationScene fits({Target(false, false, true)}, 0.1f, 300);
        EXPECT_FALSE(fits.nodes[0]->activeSelf());
        fits.display->UpdateConfigurations({0, 0.5f});
        EXPECT_FALSE(fits.nodes[0]->activeSelf());
    }
    DecorationScene tall({Target(false, false, true)}, 0.1f);
    EXPECT_FALSE(tall.nodes[0]->activeSelf());  // hidden at the start until the view moves
    tall.display->UpdateConfigurations({0, 0.5f});
    EXPECT_TRUE(tall.nodes[0]->activeSelf());
}

AspectRatioPositionData Entry(int w, int h, Vector2 position) {
    AspectRatioPositionData entry;
    entry.width = w;
    entry.height = h;
    entry.anchoredPosition = position;
    return entry;
}

TEST(AspectRatioPositionTest, TheFirstEntryOfTheScreensAspectWins) {
    UiTest::Scene scene;
    Node* node = scene.Rect("Badge", nullptr, {50, 50}, {5, 5})->node();
    node->SetActive(false);
    auto* position = node->AddComponent<AspectRatioPosition>();
    // 9 x 16 and 1080 x 1920 are the same aspect, 0.5625, and the earlier entry wins, which gives
    // {10, 20}. The entry with height 0 comes first to show that it matches nothing and does not
    // stop the search.
    position->aspectRatioPositions = {Entry(3, 0, {1, 1}), Entry(9, 16, {10, 20}),
                                      Entry(1080, 1920, {30, 40}), Entry(3, 4, {50, 60})};
    struct Case {
        int w, h;
        std::optional<Vector2> found;
    };
    // 768 / 1024 is 0.75, the same as 3 / 4. A square screen has no entry, and an empty 0 x 0
    // screen finds none either, not even the one with height 0.
    const Case cases[] = {{1080, 1920, Vector2{10, 20}},
                          {768, 1024, Vector2{50, 60}},
                          {1000, 1000, std::nullopt},
                          {0, 0, std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(position->GetAspectRatioPosition(c.w, c.h), c.found) << c.w << "x" << c.h;
    // Waking applies the entry for the test screen, moving the badge from {5, 5} to {10, 20}.
    node->SetActive(true);
    scene.driver.Step();
    EXPECT_EQ(node->GetComponent<Engine::RectTransform>()->anchoredPosition(), (Vector2{10, 20}));
}

TEST(AdditiveImageTest, TheMaterialIsMadeAgainOnlyAfterARealChangeOfTint) {
    UiTest::Scene scene;
    auto* image = scene.Rect("Glow", nullptr, {50, 50})->node()->AddComponent<AdditiveImage>();
    image->material = std::make_shared<Engine::Material>();
    // A property that has nothing to do with the tint, set to show that the tinted copy takes over
    // the rest of the source material.
    image->material->SetFloat("_Strength", 2);
    image->SetAdditiveColor({0.5f, 0, 0, 1});
    const auto first = image->GetModifiedMaterial();
    EXPECT_NE(first, image->material);
    EXPECT_EQ(first->GetColor(AdditiveImage::kColorProperty), (Engine::Color{0.5f, 0, 0, 1}));
    EXPECT_EQ(first->GetFloat("_Strength"), 2.0f);

    // A difference of 1e-6 counts as no change: the stored tint stays, and the same material
    // object is returned.
    image->SetAdditiveColor({0.5f + 1e-6f, 0, 0, 1});
    EXPECT_EQ(image->GetModifiedMaterial(), first);
    EXPECT_EQ(image->additiveColor(), (Engine::Color{0.5f, 0, 0, 1}));
    image->SetAdditiveColor({0, 0, 1, 1});
    const auto second = image->GetModifiedMaterial();
    EXPECT_NE(second, first);
    EXPECT_EQ(second->GetColor(AdditiveImage::kColorProperty), (Engine::Color{0, 0, 1, 1}));
    // A new tint makes a new material and leaves the earlier one as it was, so whoever still holds
    // that one sees no change.
    EXPECT_EQ(first->GetColor(AdditiveImage::kColorProperty), (Engine::Color{0.5f, 0, 0, 1}));
}

}  // namespace

}  // namespace scroll_rect_utility_test
