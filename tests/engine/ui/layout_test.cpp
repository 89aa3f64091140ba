// Layout results against hand-computed cases: rows, columns, grids, fitters
// and wrapped text, and that a frame rebuilds a marked layout once.

#include "engine/ui/Layout.h"
#include "engine/RichText.h"
#include "tests/engine/ui/UiTestScene.h"

namespace layout_test {

using namespace Engine;
using UiTest::ExpectRect;

namespace {

// Gives the rectangle a stated preferred width. With the default flexible width of -1 the child
// claims no share of the surplus, as A and B show in the row test below.
LayoutElement* Element(RectTransform* rect, float preferredWidth, float flexibleWidth = -1) {
    auto* element = rect->node()->AddComponent<LayoutElement>();
    element->SetPreferredWidth(preferredWidth);
    element->SetFlexibleWidth(flexibleWidth);
    return element;
}

// The child's rectangle in its group's space (the group has its pivot at its centre).
Rect InGroup(const RectTransform* child) {
    // localPosition is where the child's pivot lies from the group's pivot, and rect() is measured
    // from the child's own pivot, so their sum gives the corner in the group's space. A 33-wide
    // child placed at 5 has r.x = -16.5 and starts at -11.5. Scale and rotation are not
    // considered, so the child must have neither.
    const Vector3 p = GetTransform(child->node())->localPosition;
    const Rect r = child->rect();
    return {p.x + r.x, p.y + r.y, r.width, r.height};
}

// Counts the layout passes over its node.
class CountingController final : public UiBehaviour, public ILayoutSelfController {
public:
    // Counts the horizontal call alone, so that a pass over both axes adds one and not two.
    int horizontal = 0;
    void SetLayoutHorizontal() override { ++horizontal; }
    void SetLayoutVertical() override {}
};

}  // namespace

// The row spans x -150 to 150. With 10 of padding A starts at -140 and ends at -90; after the
// spacing B runs from -80 to 0; C starts at 10 and, at 20 + 110 = 130 wide, ends at 140, which
// leaves the right padding.
TEST(LayoutTest, ARowGivesItsSurplusToTheFlexibleChild) {
    UiTest::Scene scene;
    RectTransform* group = scene.Rect("Row", nullptr, {300, 100});
    auto* row = group->node()->AddComponent<HorizontalLayoutGroup>();
    row->padding = {10, 10, 5, 5};
    row->spacing = 10;
    // Switched off so that flexible width alone decides who receives the surplus.
    row->childForceExpandWidth = false;
    RectTransform* a = scene.Rect("A", group->node(), {1, 1});
    RectTransform* b = scene.Rect("B", group->node(), {1, 1});
    RectTransform* c = scene.Rect("C", group->node(), {1, 1});
    Element(a, 50);
    Element(b, 80);
    Element(c, 20, 1);
    scene.Layout();
    // Preferred 20 + 150 + 20 = 190 of 300: the 110 left go to C; heights fill 100 - 10.
    ExpectRect(InGroup(a), {-140, -45, 50, 90});
    ExpectRect(InGroup(b), {-80, -45, 80, 90});
    ExpectRect(InGroup(c), {10, -45, 130, 90});
    // The preferred width counts padding, spacing and the children's preferred widths, not the 300
    // that the row really has.
    EXPECT_FLOAT_EQ(row->preferredWidth(), 190);
}

// The children are centred as one block, not each in a slot of its own. The group's top is at 50,
// so A runs from 27.5 down to 7.5, and after the gap of 5 B runs from 2.5 to -27.5.
TEST(LayoutTest, AColumnOfFixedSizesIsCentredAsAWhole) {
    UiTest::Scene scene;
    RectTransform* group = scene.Rect("Column", nullptr, {200, 100});
    auto* column = group->node()->AddComponent<VerticalLayoutGroup>();
    column->spacing = 5;
    column->childAlignment = TextAnchor::MiddleCenter;
    // Without control over the children's size, the group moves them but leaves the 40 x 20 and 60
    // x 30 they came with.
    column->childControlWidth = column->childControlHeight = false;
    column->childForceExpandWidth = column->childForceExpandHeight = false;
    RectTransform* a = scene.Rect("A", group->node(), {40, 20});
    RectTransform* b = scene.Rect("B", group->node(), {60, 30});
    scene.Layout();
    // 20 + 5 + 30 = 55 of 100: 22.5 free above.
    ExpectRect(InGroup(a), {-20, 7.5f, 40, 20});
    ExpectRect(InGroup(b), {-30, -27.5f, 60, 30});
}

// Both excluded children ask for a width of 70, so counting either by mistake would push Shown
// away from the left edge at -150 and raise the preferred width above 40.
TEST(LayoutTest, ChildrenThatAreInactiveOrIgnoreLayoutTakeNoPlace) {
    UiTest::Scene scene;
    RectTransform* group = scene.Rect("Row", nullptr, {300, 100});
    auto* row = group->node()->AddComponent<HorizontalLayoutGroup>();
    row->childForceExpandWidth = false;
    RectTransform* hidden = scene.Rect("Hidden", group->node(), {1, 1});
    Element(hidden, 70);
    hidden->node()->SetActive(false);
    RectTransform* floating = scene.Rect("Floating", group->node(), {33, 33}, {5, 5});
    // Opting out of layout leaves the child its own size and place: 33 wide around x 5 starts at 5
    // - 16.5 = -11.5.
    Element(floating, 70)->SetIgnoreLayout(true);
    RectTransform* shown = scene.Rect("Shown", group->node(), {1, 1});
    Element(shown, 40);
    scene.Layout();
    ExpectRect(InGroup(shown), {-150, -50, 40, 100});
    ExpectRect(InGroup(floating), {-11.5f, -11.5f, 33, 33});
    EXPECT_FLOAT_EQ(row->preferredWidth(), 40);
}

// One grid setting, the index of the child to look at, and the rectangle it must get.
struct GridCase {
    const char* name;
    GridLayoutGroup::Corner corner;
    GridLayoutGroup::StartAxis axis;
    int child;
    Rect expected;  // in the group's space; the group is 300 x 200
};

class GridCases : public ::testing::TestWithParam<GridCase> {};

// Column c starts at x = -150 + 110c, and row r has its lower edge at y = 50 - 60r. The fifth
// child, in column 0 and row 2, therefore lands at (-150, -70). Starting from the lower right
// reverses the filling order, but the block of cells stays at the top left, so the first child
// gets x -40 and not the group's right edge.
TEST_P(GridCases, CellsGoWhereTheCornerAndAxisSay) {
    const GridCase& c = GetParam();
    UiTest::Scene scene;
    RectTransform* group = scene.Rect("Grid", nullptr, {300, 200});
    auto* grid = group->node()->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->spacing = {10, 10};
    // The column count is fixed at two for both start axes, so five children need three rows.
    // Filled downwards, the second child goes under the first instead of beside it.
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 2;
    grid->startCorner = c.corner;
    grid->startAxis = c.axis;
    // The children are made 1 x 1, so a result of 100 x 50 can have come from cellSize alone.
    RectTransform* children[5];
    for (int i = 0; i < 5; ++i)
        children[i] = scene.Rect("Cell" + std::to_string(i), group->node(), {1, 1});
    scene.Layout();
    ExpectRect(InGroup(children[c.child]), c.expected);
}

// Two columns of three rows: 210 x 170 from the top-left corner.
const GridCase kGridCases[] = {
    {"first",
     GridLayoutGroup::Corner::UpperLeft,
     GridLayoutGroup::StartAxis::Horizontal,
     0,
     {-150, 50, 100, 50}},
    {"second in the row",
     GridLayoutGroup::Corner::UpperLeft,
     GridLayoutGroup::StartAxis::Horizontal,
     1,
     {-40, 50, 100, 50}},
    {"last alone in the third row",
     GridLayoutGroup::Corner::UpperLeft,
     GridLayoutGroup::StartAxis::Horizontal,
     4,
     {-150, -70, 100, 50}},
    {"from the lower right",
     GridLayoutGroup::Corner::LowerRight,
     GridLayoutGroup::StartAxis::Horizontal,
     0,
     {-40, -70, 100, 50}},
    {"down the columns",
     GridLayoutGroup::Corner::UpperLeft,
     GridLayoutGroup::StartAxis::Vertical,
     1,
     {-150, -10, 100, 50}},
};

// The names serve as test names, so characters other than letters and digits become underscores
// and each name must stay unique after that.
INSTANTIATE_TEST_SUITE_P(Corners, GridCases, ::testing::ValuesIn(kGridCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
});

// The fitter takes the label's size from its text and reports each axis whose size changed. At
// font size 20 a character is 10 wide and a line is 25 high in these tests.
TEST(LayoutTest, AFitterSizesALabelToItsTextAndSaysSo) {
    UiTest::Scene scene;
    RectTransform* label = scene.Rect("Label", nullptr, {10, 10});
    auto* text = label->node()->AddComponent<RichText>();
    text->SetFontSize(20);
    text->SetText("hello world");
    auto* fitter = label->node()->AddComponent<ContentSizeFitter>();
    fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    int horizontal = 0, vertical = 0;
    // Counted per axis, because the second text changes the width and leaves the height as it was.
    auto heard = fitter->resized().Subscribe([&](RectTransform::Axis axis) {
        (axis == RectTransform::Axis::Horizontal ? horizontal : vertical)++;
    });
    scene.driver.Step();
    // 11 characters of 10, one line of 25.
    EXPECT_FLOAT_EQ(label->rect().width, 110);
    EXPECT_FLOAT_EQ(label->rect().height, 25);
    EXPECT_EQ(horizontal, 1);
    EXPECT_EQ(vertical, 1);
    // Five characters make 50, so the width is reported a second time.
    text->SetText("hello");
    scene.driver.Step();
    EXPECT_FLOAT_EQ(label->rect().width, 50);
    EXPECT_EQ(horizontal, 2);
    EXPECT_EQ(vertical, 1);  // same height: no news
}

// Widths must be settled before heights are measured. The whole text is 14 characters, or 140
// wide, and would be a single line of 25; at the 100 that the column gives it, it takes two lines,
// and the fitter must pass this height on to the group.
TEST(LayoutTest, AColumnMeasuresWrappedTextAtTheWidthItGaveIt) {
    UiTest::Scene scene;
    RectTransform* group = scene.Rect("Column", nullptr, {100, 10});
    auto* column = group->node()->AddComponent<VerticalLayoutGroup>();
    column->childForceExpandHeight = false;
    auto* fitter = group->node()->AddComponent<ContentSizeFitter>();
    // Fits the height alone, so the group keeps its width of 100 and the text has a fixed width to
    // wrap at.
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    RectTransform* label = scene.Rect("Label", group->node(), {5, 5});
    auto* text = label->node()->AddComponent<RichText>();
    text->SetFontSize(20);
    text->SetText("aaaa bbbb cccc");
    scene.Layout();
    // 100 wide holds "aaaa bbbb" (90); "cccc" wraps: two lines of 25.
    EXPECT_FLOAT_EQ(label->rect().width, 100);
    EXPECT_FLOAT_EQ(label->rect().height, 50);
    EXPECT_FLOAT_EQ(group->rect().height, 50);
}

// Changes mark the layout, and the frame does the work once for all the marks. Three changed
// widths must therefore cost one pass, and unchanged frames none.
TEST(LayoutTest, ManyChangesInAFrameRebuildTheLayoutOnce) {
    UiTest::Scene scene;
    RectTransform* group = scene.Rect("Row", nullptr, {300, 100});
    group->node()->AddComponent<HorizontalLayoutGroup>();
    auto* counter = group->node()->AddComponent<CountingController>();
    LayoutElement* elements[3];
    for (int i = 0; i < 3; ++i)
        elements[i] = Element(scene.Rect("Item" + std::to_string(i), group->node(), {1, 1}), 10);
    scene.driver.Step();
    // The first frame may take more than one pass, so the test compares with this count instead of
    // a fixed number.
    const int before = counter->horizontal;
    EXPECT_GE(before, 1);
    for (int i = 0; i < 3; ++i)
        elements[i]->SetPreferredWidth(20 + float(i));
    scene.driver.Step();
    EXPECT_EQ(counter->horizontal, before + 1);
    scene.driver.Step(5);  // nothing changed: no rebuild
    EXPECT_EQ(counter->horizontal, before + 1);
}

// Adding a child and showing one must each mark the row without an explicit layout call. The child
// starts out hidden, so the preferred width stays at 50 and then grows to 50 + 30 = 80.
TEST(LayoutTest, AChildAddedOrShownIsLaidOutInTheNextFrame) {
    UiTest::Scene scene;
    RectTransform* group = scene.Rect("Row", nullptr, {300, 100});
    auto* row = group->node()->AddComponent<HorizontalLayoutGroup>();
    row->childForceExpandWidth = false;
    RectTransform* first = scene.Rect("First", group->node(), {1, 1});
    Element(first, 50);
    scene.driver.Step();
    RectTransform* second = scene.Rect("Second", group->node(), {7, 7});
    second->node()->SetActive(false);
    scene.driver.Step();
    EXPECT_FLOAT_EQ(row->preferredWidth(), 50);
    // Added while the child is still inactive; its width must count once the child is shown.
    Element(second, 30);
    second->node()->SetActive(true);
    scene.driver.Step();
    EXPECT_FLOAT_EQ(row->preferredWidth(), 80);
    // First fills x -150 to -100, so with no spacing Second begins at -100.
    ExpectRect(InGroup(second), {-100, -50, 30, 100});
}

TEST(LayoutTest, ARowMovedToAListOfAnotherHeightIsPlacedAgainstItsNewTop) {
    // The same slot in both lists gives the row the same anchors, size and
    // offset; only the new parent's rectangle moves it.
    UiTest::Scene scene;
    // Two lists 600 and 400 high, with their tops at 300 and 200 from their centres. A row 50 high
    // in the first slot has its lower edge at 250 in one and at 150 in the other.
    RectTransform* lists[2];
    for (int i = 0; i < 2; ++i) {
        lists[i] = scene.Rect("List" + std::to_string(i), nullptr, {300, i == 0 ? 600.0f : 400.0f});
        lists[i]->node()->AddComponent<VerticalLayoutGroup>()->childForceExpandHeight = false;
    }
    RectTransform* row = scene.Rect("Row", lists[0]->node(), {10, 10});
    row->node()->AddComponent<LayoutElement>()->SetPreferredHeight(50);
    scene.driver.Step();
    ExpectRect(InGroup(row), {-150, 250, 300, 50});
    // A layout that skipped a child whose own values are unchanged would leave the row at its old
    // 250.
    row->node()->SetParent(lists[1]->node());
    scene.driver.Step();
    ExpectRect(InGroup(row), {-150, 150, 300, 50});
}

}  // namespace layout_test
