// The map's scripted scrolls on the virtual clock: how long a scroll takes,
// who is called back when a scroll is cut short, and when the UI sequence
// queue is held back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/SequenceService.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "map/MapScroll.h"
#include "tests/engine/ui/UiTestScene.h"

namespace map_scroll_test {

namespace {

// A 400 x 400 view over a 400 x 2000 column that stands on the view's foot;
// with it the map's centring target of a point at height h (the view's
// middle on it) is (h - 200) / 1600.
struct ScrollScene {
    UiTest::Scene scene;
    Engine::ScrollRect* scroll = nullptr;
    Engine::RectTransform* content = nullptr;
    MapScroll* map = nullptr;
    SequenceService* sequences = nullptr;
    std::vector<std::string> calls;

    ScrollScene() {
        sequences = Engine::Node::Create("Services")->AddComponent<SequenceService>();
        Engine::RectTransform* view = scene.Rect("View", nullptr, {400, 400});
        view->node()->AddComponent<Engine::Image>();
        scroll = view->node()->AddComponent<Engine::ScrollRect>();
        scroll->horizontal = false;
        scroll->movementType = Engine::ScrollRect::MovementType::Clamped;
        content = scene.Rect("Content", view->node(), {400, 2000});
        content->SetAnchors({0.5f, 0}, {0.5f, 0});
        content->SetPivot({0.5f, 0});
        content->SetAnchoredPosition({0, 0});
        scroll->content.Set(content);
        map = view->node()->AddComponent<MapScroll>();
        map->SetUp(sequences);
        map->mapScroller.Set(scroll);
        scene.driver.Step();
        scroll->SetNormalizedPosition({0, 0});
        scene.driver.Step();
    }
    // A node of the column at a height above its foot.
    Engine::RectTransform* Foot(const std::string& name, float height) {
        Engine::RectTransform* rect = scene.Rect(name, content->node(), {10, 10});
        rect->SetAnchors({0.5f, 0}, {0.5f, 0});
        rect->SetAnchoredPosition({0, height});
        return rect;
    }
    Engine::Node* At(float height, const std::string& name = "Target") { return Foot(name, height)->node(); }
    std::function<void()> Note(const std::string& name) {
        return [this, name] { calls.push_back(name); };
    }
    float y() const { return scroll->verticalNormalizedPosition(); }
    bool delayed() const { return sequences->delaySequence; }
};

TEST(MapScrollTest, AScrollLastsItsNormalisedDistanceInSecondsAndHoldsTheQueueMeanwhile) {
    ScrollScene s;
    s.map->ScrollToFrame(s.At(1000), s.Note("done"));
    EXPECT_TRUE(s.delayed());
    s.scene.driver.Advance(0.25);
    EXPECT_NEAR(s.y(), 0.25f, 0.03f);
    EXPECT_TRUE(s.calls.empty());
    EXPECT_TRUE(s.delayed());
    s.scene.driver.Advance(0.3);
    EXPECT_NEAR(s.y(), 0.5f, 1e-3f);
    EXPECT_EQ(s.calls, std::vector<std::string>{"done"});
    EXPECT_FALSE(s.delayed());
    EXPECT_FALSE(s.map->isScrolling());
}

TEST(MapScrollTest, TargetsBeyondTheContentAreClampedAndAScrollWithoutCallbackReleasesTheQueue) {
    ScrollScene s;
    s.map->ScrollToFrame(s.At(1900));
    s.scene.driver.Advance(1.1);
    EXPECT_NEAR(s.y(), 1.0f, 1e-3f);
    EXPECT_FALSE(s.delayed());
}

TEST(MapScrollTest, ANewScrollOrATouchCallsThePendingCallbackOnce) {
    ScrollScene s;
    s.map->ScrollToFrame(s.At(1600, "A"), s.Note("first"));
    s.scene.driver.Advance(0.2);
    s.map->ScrollToFrame(s.At(0, "B"), s.Note("second"));
    EXPECT_EQ(s.calls, std::vector<std::string>{"first"});
    EXPECT_TRUE(s.delayed());
    s.scene.driver.Advance(0.05);
    const float cut = s.y();
    s.map->HandleOnTouchScroller();
    EXPECT_EQ(s.calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(s.delayed());
    s.scene.driver.Advance(0.5);
    EXPECT_NEAR(s.y(), cut, 1e-4f);
    s.map->HandleOnTouchScroller();
    EXPECT_EQ(s.calls.size(), 2u);
}

TEST(MapScrollTest, TheStartingPositionCallsBackACutScrollAndStandsOnTheAnchor) {
    ScrollScene s;
    Engine::RectTransform* anchor = s.Foot("Extension", 300);
    s.map->mapBgExtension.Set(anchor);
    s.map->footerHeight = 100;
    s.map->mapCharacterSectionExtension = 200;
    s.map->ScrollToFrame(s.At(1600), s.Note("cut"));
    s.scene.driver.Advance(0.1);
    s.map->ScrollToStartingPosition(true);
    EXPECT_EQ(s.calls, std::vector<std::string>{"cut"});
    s.scene.driver.Step(2);
    // The view's middle on 300 + half the view (200) - footer (100) +
    // extension (200) = 600: its foot on 400 of 1600.
    EXPECT_NEAR(s.y(), 0.25f, 1e-3f);
    EXPECT_FALSE(s.delayed());
    EXPECT_EQ(s.calls.size(), 1u);
}

TEST(MapScrollTest, ANodeStandsInTheViewsMiddleAndTheStartingPositionOnTheMapsFoot) {
    ScrollScene s;
    s.map->ScrollToFrame(s.At(1000));
    s.scene.driver.Advance(1.1);
    // The view (400 high) stands from 800 to 1200 of the column: 1000 in its middle.
    EXPECT_NEAR(s.y() * 1600 + 200, 1000, 0.5f);
    // The anchor at the column's foot, no footer or extension: the foot shows.
    s.map->mapBgExtension.Set(s.Foot("Extension", 0));
    s.map->ScrollToStartingPosition(true);
    s.scene.driver.Step(2);
    EXPECT_NEAR(s.y(), 0.0f, 1e-4f);
}

TEST(MapScrollTest, TheMapTellsWhenItScrolls) {
    ScrollScene s;
    int moved = 0;
    auto subscription = s.map->onScrollMap.Subscribe([&] { ++moved; });
    s.map->ScrollToFrame(s.At(800));
    s.scene.driver.Advance(0.6);
    EXPECT_GT(moved, 0);
}

}  // namespace

}  // namespace map_scroll_test
