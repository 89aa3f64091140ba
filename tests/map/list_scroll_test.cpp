// Scrolling a list so a card stands in the middle of its view, as the
// tutorial's card steps do before they lift the card: the position that
// centres a card, held to the list's ends, and the eased scroll that gets
// there and says so once.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/testing/FrameDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "map/ListScroll.h"

namespace list_scroll_test {

namespace {

class Host : public Engine::Component {};

// A 400-high view over a column of ten 100-high cards.
struct List {
    Engine::Testing::FrameDriver driver;
    Engine::ScrollRect* scroll = nullptr;
    Engine::Node* cards[10] = {};

    List() {
        Engine::Node* canvas = Engine::Node::Create("Canvas");
        canvas->AddComponent<Engine::RectTransform>()->SetSizeDelta({1080, 1920});
        canvas->AddComponent<Engine::Canvas>();
        Engine::Node* view = Engine::Node::Create("View", canvas);
        view->AddComponent<Engine::RectTransform>()->SetSizeDelta({600, 400});
        Engine::Node* content = Engine::Node::Create("Content", view);
        auto* area = content->AddComponent<Engine::RectTransform>();
        area->SetAnchors({0.5f, 1}, {0.5f, 1});
        area->SetPivot({0.5f, 1});
        area->SetSizeDelta({600, 1000});
        for (int i = 0; i < 10; ++i) {
            cards[i] = Engine::Node::Create("Card" + std::to_string(i), content);
            auto* card = cards[i]->AddComponent<Engine::RectTransform>();
            card->SetAnchors({0.5f, 1}, {0.5f, 1});
            card->SetPivot({0.5f, 1});
            card->SetSizeDelta({600, 100});
            card->SetAnchoredPosition({0, -100.0f * i});
        }
        scroll = view->AddComponent<Engine::ScrollRect>();
        scroll->content = area;
        scroll->horizontal = false;
        driver.Step();
        scroll->SetVerticalNormalizedPosition(1);
        driver.Step();
    }
    // How far the card's middle stands from the view's middle.
    float OffCentre(int card) const {
        const Engine::Rect view = scroll->node()->GetComponent<Engine::RectTransform>()->WorldBounds();
        const Engine::Rect at = cards[card]->GetComponent<Engine::RectTransform>()->WorldBounds();
        return std::abs(view.center().y - at.center().y);
    }
};

TEST(ListScrollTest, TheCentringPositionCentresACardAsFarAsTheListGoes) {
    List list;
    struct Case {
        int card;
        float position;  // 1 the top, 0 the bottom
    };
    // Card 5's middle lies 550 below the top: centred when the top is 350
    // above the view's, of the 600 the list can move.
    for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{5, 1 - 350.0f / 600}, Case{9, 0}}) {
        SCOPED_TRACE(c.card);
        EXPECT_NEAR(ListScroll::CentringPosition(*list.scroll, *list.cards[c.card]), c.position, 1e-4);
    }
}

TEST(ListScrollTest, TheScrollEasesToTheCardAndSaysSoOnceAlsoWhenTheListGoes) {
    List list;
    Host* host = Engine::Node::Create("Host")->AddComponent<Host>();
    int done = 0;
    host->StartRoutine(ListScroll::ScrollToCentre(list.scroll, list.cards[5], 0.4, [&] { ++done; }));
    list.driver.StepFrame(0.1);
    list.driver.StepFrame(0.1);
    EXPECT_EQ(done, 0);
    const float midway = list.scroll->verticalNormalizedPosition();
    EXPECT_LT(midway, 1);
    EXPECT_GT(midway, 1 - 350.0f / 600);
    for (int i = 0; i < 6; ++i)
        list.driver.StepFrame(0.1);
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(list.OffCentre(5), 0, 1);

    // The list destroyed mid-scroll: the end is still told, once.
    host->StartRoutine(ListScroll::ScrollToCentre(list.scroll, list.cards[0], 0.4, [&] { ++done; }));
    list.driver.StepFrame(0.1);
    list.driver.StepFrame(0.1);
    Engine::Node::Destroy(list.scroll->node());
    for (int i = 0; i < 6; ++i)
        list.driver.StepFrame(0.1);
    EXPECT_EQ(done, 2);
}

}  // namespace

}  // namespace list_scroll_test
