// The row/column layout group and the aspect-ratio card grid.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ui/AspectRatioGridLayout.h"
#include "core/ui/CustomLayoutGroup.h"
#include "core/ui/DeviceUtilities.h"
#include "engine/Device.h"
#include "engine/SystemExceptions.h"
#include "engine/Transform.h"
#include "engine/ui/Layout.h"
#include "tests/engine/ui/UiTestScene.h"

namespace layout_test {

using namespace Engine;
using Utilities::UI::AspectRatioGridLayout;
using Utilities::UI::ColumnRule;
using Utilities::UI::ConditionRule;

namespace {

// Holds one scene with a layout group and its children, so a test sets the group's fields, calls
// UpdateContents() or steps the driver, and reads the children's positions by index. Child() gives
// the rect a size of 10 by 10 and puts the size under test in a LayoutElement, so the expected
// positions show that the group places by preferred size and not by the rect's own. The children
// vector keeps creation order and also supplies the number in each name.
struct GroupScreen {
    UiTest::Scene scene;
    RectTransform* groupRect = nullptr;
    CustomLayoutGroup* group = nullptr;
    std::vector<RectTransform*> children;

    explicit GroupScreen(Vector2 size) {
        groupRect = scene.Rect("Group", nullptr, size);
        group = groupRect->node()->AddComponent<CustomLayoutGroup>();
    }
    RectTransform* Child(Vector2 size) {
        RectTransform* rect =
            scene.Rect("Child" + std::to_string(children.size()), groupRect->node(), {10, 10});
        auto* element = rect->node()->AddComponent<LayoutElement>();
        element->SetPreferredWidth(size.x);
        element->SetPreferredHeight(size.y);
        children.push_back(rect);
        return rect;
    }
};

}  // namespace

TEST(CustomLayoutGroupTest, PlacesRunsAndCentresThem) {
    struct Case {
        const char* name;
        CustomLayoutGroup::ContentLayout layout;
        CustomLayoutGroup::ContentCentering centring;
        float spacing;
        std::vector<Vector2> want;
    };
    using L = CustomLayoutGroup::ContentLayout;
    using C = CustomLayoutGroup::ContentCentering;
    // Positions are relative to the first child's uncentred place, with y growing upwards. The
    // children are 100 and 200 wide and both 50 high in a 500 by 400 group. Spacing comes between
    // neighbours: 100 + 10 = 110 across and -(50 + 5) = -55 down. Centring shifts the run by half
    // the free space: (500 - 300) / 2 = 100, or (400 - 100) / 2 = 150 downwards.
    const Case cases[] = {
        {"left to right", L::LeftToRight, C::None, 10, {{0, 0}, {110, 0}}},
        {"centred: 300 of 500 moves right by 100", L::LeftToRight, C::Center, 0, {{100, 0}, {200, 0}}},
        {"right to left", L::RightToLeft, C::None, 0, {{0, 0}, {-100, 0}}},
        {"top to bottom", L::TopToBottom, C::None, 5, {{0, 0}, {0, -55}}},
        {"top to bottom centred", L::TopToBottom, C::Center, 0, {{0, -150}, {0, -200}}},
        {"bottom to top", L::BottomToTop, C::None, 0, {{0, 0}, {0, 50}}},
    };
    for (const Case& c : cases) {
        GroupScreen s({500, 400});
        s.Child({100, 50});
        s.Child({200, 50});
        s.group->_contentLayout = c.layout;
        s.group->_contentCentering = c.centring;
        s.group->_spacing = c.spacing;
        s.group->UpdateContents();
        for (size_t i = 0; i < c.want.size(); ++i)
            EXPECT_EQ(s.children[i]->anchoredPosition(), c.want[i]) << c.name << " child " << i;
    }
}

// All the steps work on one group, so each inherits the fields set before it; the spacing of 5
// holds to the end.
TEST(CustomLayoutGroupTest, WrapsScalesSkipsAndRefusesWhatItCannotCentre) {
    GroupScreen s({250, 400});
    s.Child({100, 50});
    RectTransform* inactive = s.Child({100, 50});
    inactive->node()->SetActive(false);
    s.Child({100, 50});
    s.Child({100, 50});
    s.group->_contentWrapping = CustomLayoutGroup::ContentWrapping::Wrap;
    s.group->_spacing = 5;
    s.group->UpdateContents();
    // The inactive child takes neither room nor spacing, so the third child stands at 100 + 5 =
    // 105. The fourth would end at 210 + 100 = 310, past the width of 250, and starts a new row at
    // -(50 + 5) = -55.
    EXPECT_EQ(s.children[0]->anchoredPosition(), (Vector2{0, 0}));
    EXPECT_EQ(s.children[2]->anchoredPosition(), (Vector2{105, 0}));
    EXPECT_EQ(s.children[3]->anchoredPosition(), (Vector2{0, -55}));

    s.group->_contentWrapping = CustomLayoutGroup::ContentWrapping::None;
    s.group->_contentScaling = CustomLayoutGroup::ContentScaling::FillHeight;
    s.group->UpdateContents();
    // FillHeight scales by 400 / 50 = 8 on x and y. The next child then stands at 100 * 8 + 5 =
    // 805: the width is scaled but the spacing is not.
    EXPECT_EQ(GetTransform(s.children[0]->node())->localScale, (Vector3{8, 8, 1}));
    EXPECT_EQ(s.children[2]->anchoredPosition(), (Vector2{805, 0}));

    s.group->lockTransforms = true;
    // Moves the child off its computed place first, so that a locked group that still laid out its
    // children would be noticed.
    s.children[0]->SetAnchoredPosition({1, 1});
    s.group->UpdateContents();
    EXPECT_EQ(s.children[0]->anchoredPosition(), (Vector2{1, 1}));

    s.group->lockTransforms = false;
    s.group->_contentScaling = CustomLayoutGroup::ContentScaling::NoScaling;
    s.group->_contentLayout = CustomLayoutGroup::ContentLayout::RightToLeft;
    s.group->_contentCentering = CustomLayoutGroup::ContentCentering::Center;
    // Centring a right to left run is refused, but only after the children have been placed. A
    // caller that catches the exception finds them moved, here to -(100 + 5) = -105 with the
    // unscaled width.
    EXPECT_THROW(s.group->UpdateContents(), NotImplementedException);
    EXPECT_EQ(s.children[2]->anchoredPosition(), (Vector2{-105, 0}));  // placed before the refusal
}

TEST(CustomLayoutGroupTest, RunsWhenItsChildrenChange) {
    GroupScreen s({500, 400});
    s.Child({100, 50});
    s.scene.driver.Step();
    RectTransform* added = s.Child({100, 50});
    // No one calls UpdateContents() here, so the new child reaches x 100 only if the group itself
    // reacts to the change during the step.
    s.scene.driver.Step();
    EXPECT_EQ(added->anchoredPosition(), (Vector2{100, 0}));
}

namespace {

// Refers to a scene owned by the test, so several grids can live in one scene. The aspect ratio
// and the rule must be set before Display(), which computes the layout and puts each card under a
// slot node of its own.
struct GridScreen {
    UiTest::Scene& scene;
    AspectRatioGridLayout* grid = nullptr;
    std::vector<Node*> cards;

    GridScreen(UiTest::Scene& on, int count, ColumnRule rule) : scene(on) {
        DeviceUtilities::ResetInstance();
        RectTransform* rect = scene.Rect("Grid", nullptr, {1000, 800});
        grid = rect->node()->AddComponent<AspectRatioGridLayout>();
        grid->_aspectRatio = 1.5f;
        grid->_columnRules = {rule};
        for (int i = 0; i < count; ++i)
            cards.push_back(scene.Rect("Card" + std::to_string(i), nullptr, {50, 50})->node());
        grid->Display(cards);
    }
    // Reads the position of the card's parent, not of the card, so it holds only after Display()
    // has moved the cards into their slots.
    Vector2 Slot(int i) const { return RectTransform::Of(cards[size_t(i)]->parent())->anchoredPosition(); }
};

// Offsets are whole percentages of the grid's size: 10 means 100 across and 80 down in the 1000 by
// 800 grid.
ColumnRule Columns(int columns, int offsetX = 0, int offsetY = 0) {
    ColumnRule rule;
    rule.Columns = columns;
    rule.PositionOffsetPercentage = {offsetX, offsetY};
    return rule;
}

}  // namespace

TEST(AspectRatioGridLayoutTest, APartialLastRowIsCentredWithoutTheOffset) {
    UiTest::Scene scene;
    GridScreen s(scene, 7, Columns(4, 10));
    // Seven cards in four columns leave three for row 1, and _lastRow names that partial row. It
    // is -1 when the last row is full, as with the eight cards below.
    EXPECT_EQ(s.grid->_lastRow, 1);
    EXPECT_FLOAT_EQ(s.grid->_width, 249.75f);
    EXPECT_FLOAT_EQ(s.grid->_height, 374.625f);
    // The first of four columns lies 1.5 widths left of the centre, 1.5 * 249.75 = 374.625, and
    // the offset adds 100. That this equals the height is due to the aspect ratio of 1.5. The two
    // rows lie half a height, 187.3125, above and below the centre.
    UiTest::ExpectRect({s.Slot(0).x, s.Slot(0).y, 0, 0}, {100 - 374.625f, 187.3125f, 0, 0});
    UiTest::ExpectRect({s.Slot(3).x, s.Slot(3).y, 0, 0}, {100 - 374.625f + 3 * 249.75f, 187.3125f, 0, 0});
    // Three cards centred on 0 start one width to the left, at -249.75, without the 100 that the
    // full row gets.
    UiTest::ExpectRect({s.Slot(4).x, s.Slot(4).y, 0, 0}, {-249.75f, -187.3125f, 0, 0});
    EXPECT_EQ(s.cards[4]->parent()->name(), "Slot 4");
    RectTransform* card = RectTransform::Of(s.cards[4]);
    EXPECT_EQ(card->anchorMin(), (Vector2{0, 0}));
    EXPECT_EQ(card->anchorMax(), (Vector2{1, 1}));
    // The card was created 50 by 50; its stretched anchors make it take the size of its slot.
    EXPECT_EQ(card->size(), (Vector2{249.75f, 374.625f}));

    GridScreen full(scene, 8, Columns(4, 10));
    EXPECT_EQ(full.grid->_lastRow, -1);
    EXPECT_FLOAT_EQ(full.Slot(4).x, 100 - 374.625f);
}

TEST(AspectRatioGridLayoutTest, OneRowAndOneCard) {
    UiTest::Scene scene;
    // Zero columns puts all the cards in one row. The vertical offset counts downwards, so 10
    // percent of 800 gives -80.
    GridScreen row(scene, 3, Columns(0, 0, 10));
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(row.Slot(i).y, -80) << i;
    GridScreen one(scene, 1, Columns(3, 10));
    // A single card keeps the offset, though it does not fill its three columns.
    EXPECT_FLOAT_EQ(one.Slot(0).x, 100);
    GridScreen none(scene, 0, Columns(3));
    EXPECT_EQ(none.grid->_count, 0);
}

TEST(AspectRatioGridLayoutTest, ColumnRulesMatchCountsAndDevices) {
    using F = ConditionRule::ConditionFlag;
    struct Case {
        F flag;
        int count;
        int cards;
        bool holds;
    };
    // The number of cards is the left operand, so LessThan with 3 holds for 2 cards and not for 3.
    // The device flags ignore the count, and an unknown flag answers false instead of throwing.
    const Case cases[] = {
        {F::Equal, 3, 3, true},
        {F::Equal, 3, 4, false},
        {F::LessThan, 3, 2, true},
        {F::LessThan, 3, 3, false},
        {F::LessThanEqual, 3, 3, true},
        {F::GreaterThan, 3, 3, false},
        {F::GreaterThanEqual, 3, 3, true},
        {F::IPad, 0, 1, false},
        {F::TabletsLikeIPad, 0, 1, false},
        {F(42), 0, 1, false},
    };
    UiTest::Scene scene;
    for (const Case& c : cases)
        EXPECT_EQ((ConditionRule{c.flag, c.count}).Holds(c.cards), c.holds) << int(c.flag) << " " << c.cards;
    // A rule without conditions matches any number of cards.
    EXPECT_TRUE(ColumnRule().Match(5));
    Device::facts().deviceModel = "iPad13,1";
    EXPECT_TRUE((ConditionRule{F::TabletsLikeIPad, 0}).Holds(1));
    ColumnRule both;
    // Every condition has to hold: 3 cards on an iPad pass, while 2 fail the count on the same
    // device.
    both.Conditions = {{F::GreaterThan, 2}, {F::IPad, 0}};
    EXPECT_TRUE(both.Match(3));
    EXPECT_FALSE(both.Match(2));
}

}  // namespace layout_test
