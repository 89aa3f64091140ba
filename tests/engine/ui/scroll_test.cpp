// The scroll view on the virtual clock: inertia, elasticity, clamping and the
// normalised position.

#include <cmath>
#include <functional>
#include <vector>

#include "engine/Image.h"
#include "engine/Time.h"
#include "engine/testing/UiInput.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiTestScene.h"

namespace scroll_test {

using namespace Engine;

namespace {

// A 400 x 400 view at the screen's centre over a 400 x 2000 column whose top
// starts at the view's top.
struct ScrollScene {
    UiTest::Scene scene;
    Testing::UiInput input{scene.driver};
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;

    explicit ScrollScene(ScrollRect::MovementType movement) {
        RectTransform* view = scene.Rect("View", nullptr, {400, 400});
        view->node()->AddComponent<Image>();
        scroll = view->node()->AddComponent<ScrollRect>();
        scroll->horizontal = false;
        scroll->movementType = movement;
        content = scene.Rect("Content", view->node(), {400, 2000});
        content->SetAnchors({0.5f, 1}, {0.5f, 1});
        content->SetPivot({0.5f, 1});
        content->SetAnchoredPosition({0, 0});
        scroll->content.Set(content);
        scene.driver.Step();
    }
    float y() const { return content->anchoredPosition().y; }
};

const Vector2 kCentre{540, 960};

}  // namespace

TEST(ScrollTest, AFlingGlidesOnAndSlowsByTheDecelerationRateEachSecond) {
    ScrollScene s(ScrollRect::MovementType::Elastic);
    s.input.Fling(kCentre, kCentre + Vector2{0, 300}, 5);
    std::vector<float> positions{s.y()};
    for (int i = 0; i < 30; ++i) {
        s.scene.driver.Step();
        positions.push_back(s.y());
    }
    const float dt = 1.0f / 60;
    const float keep = std::pow(0.135f, dt);
    // It went on moving up, each frame's step the last one times 0.135^dt.
    for (size_t i = 2; i < positions.size(); ++i) {
        const float previous = positions[i - 1] - positions[i - 2];
        const float step = positions[i] - positions[i - 1];
        ASSERT_GT(step, 0) << "frame " << i;
        EXPECT_NEAR(step / previous, keep, 1e-3) << "frame " << i;
    }
    // And it stops for good once the speed falls below a unit a second.
    s.scene.driver.Advance(10);
    const float rest = s.y();
    s.scene.driver.Step(10);
    EXPECT_EQ(s.y(), rest);
    EXPECT_EQ(s.scroll->velocity().y, 0);
}

TEST(ScrollTest, TheGlideRunsWhileTheGameIsPaused) {
    ScrollScene s(ScrollRect::MovementType::Elastic);
    Time::SetTimeScale(0);
    s.input.Fling(kCentre, kCentre + Vector2{0, 300}, 5);
    const float released = s.y();
    s.scene.driver.Step(5);
    EXPECT_GT(s.y(), released);
    Time::SetTimeScale(1);
}

TEST(ScrollTest, ElasticContentPulledPastItsEndResistsAndSpringsBack) {
    ScrollScene s(ScrollRect::MovementType::Elastic);
    // Down by 200 from the top end: it shows less than that, then returns.
    EventSystem::Get().PointerDown(kCentre);
    s.scene.driver.Step();
    for (int i = 1; i <= 10; ++i) {
        EventSystem::Get().PointerMove(kCentre - Vector2{0, 20.0f * float(i)});
        s.scene.driver.Step();
    }
    const float held = s.y();
    EXPECT_LT(held, 0);
    EXPECT_GT(held, -200);
    // The first 20 only passed the drag threshold; the rubber band shows the
    // other 180 past the end of a 400 view as (1 - 1 / (180 * 0.55 / 400 + 1)) * 400.
    EXPECT_NEAR(held, -(1 - 1 / (180 * 0.55f / 400 + 1)) * 400, 0.01);
    EventSystem::Get().PointerUp(kCentre - Vector2{0, 200});
    s.scene.driver.Step();
    s.scene.driver.Advance(1);
    EXPECT_NEAR(s.y(), 0, 0.5);
    EXPECT_LE(s.y(), 0.0f);  // springs to the edge without overshooting it
}

TEST(ScrollTest, ClampedContentNeverLeavesItsEnds) {
    ScrollScene s(ScrollRect::MovementType::Clamped);
    s.input.Drag(kCentre, kCentre - Vector2{0, 300}, 5);
    EXPECT_EQ(s.y(), 0);
    s.input.Fling(kCentre, kCentre + Vector2{0, 1500}, 3);
    s.scene.driver.Advance(3);
    EXPECT_FLOAT_EQ(s.y(), 1600);  // 2000 of content in a 400 view
    EXPECT_NEAR(s.scroll->verticalNormalizedPosition(), 0, 1e-4);
}

TEST(ScrollTest, TheNormalisedPositionRunsFromTheBottomEndToTheTopEnd) {
    ScrollScene s(ScrollRect::MovementType::Elastic);
    EXPECT_NEAR(s.scroll->verticalNormalizedPosition(), 1, 1e-4);
    s.scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(s.y(), 1200, 1e-2);
    EXPECT_NEAR(s.scroll->verticalNormalizedPosition(), 0.25, 1e-4);
    std::vector<float> heard;
    auto listener = s.scroll->onValueChanged.Subscribe([&](Vector2 p) { heard.push_back(p.y); });
    s.scene.driver.Step();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_NEAR(heard[0], 0.25, 1e-4);
    s.scene.driver.Step(3);  // still: no news
    EXPECT_EQ(heard.size(), 1u);
}

// Clamped content at rest at its bottom end: whatever changes the content's
// extent in the view afterwards (its size, its scale, the view's size, its
// transform written directly), the next frames bring its bottom edge back to
// the view's bottom edge, the top staying above the view's top.
TEST(ScrollTest, ContentAtRestIsClampedAgainWhenWhatItsBoundsComeFromChanges) {
    struct Case {
        const char* what;
        std::function<void(ScrollScene&)> change;
    };
    const std::vector<Case> cases = {
        {"the content shorter",
         [](ScrollScene& s) {
             s.content->SetSizeDelta({400, 1000});
         }},
        {"the content scaled down",
         [](ScrollScene& s) {
             s.content->transform()->localScale = {1, 0.5f, 1};
         }},
        {"the view taller",
         [](ScrollScene& s) {
             s.scroll->rectTransform()->SetSizeDelta({400, 800});
         }},
        {"the content's transform moved up",
         [](ScrollScene& s) { s.content->transform()->localPosition.y += 500; }},
        {"the content's pivot at its bottom",
         [](ScrollScene& s) {
             s.content->SetPivot({0.5f, 0});
         }},
    };
    for (const Case& c : cases) {
        ScrollScene s(ScrollRect::MovementType::Clamped);
        s.scroll->SetVerticalNormalizedPosition(0);
        s.scene.driver.Step(3);
        ASSERT_NEAR(s.y(), 1600, 1e-2) << c.what;
        c.change(s);
        s.scene.driver.Step(3);
        const auto view = s.scroll->rectTransform()->GetWorldCorners();
        const auto content = s.content->GetWorldCorners();
        // Corners 0 and 2: bottom left and top right.
        EXPECT_NEAR(content[0].y, view[0].y, 0.05) << c.what;
        EXPECT_GE(content[2].y, view[2].y - 0.05f) << c.what;
    }
}

}  // namespace scroll_test
