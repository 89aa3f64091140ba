// UI blueprints built from documents: copies named as copies, references
// between their nodes resolved to the copy, and pools of them.

#include "engine/Documents.h"
#include "engine/Image.h"
#include "engine/RichText.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/UiInput.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ObjectPool.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "tests/engine/ui/UiTestScene.h"

namespace blueprint_test {

using namespace Engine;

namespace {

// A row: a button whose target graphic is its icon, a label, a toggle in the row's group.
const char* kRow = R"({
  "name": "Row", "id": "row",
  "components": [
    {"$type": "RectTransform", "fields": {"sizeDelta": {"x": 300, "y": 80}}},
    {"$type": "HorizontalLayoutGroup", "fields": {"spacing": 10, "childForceExpandWidth": false,
                                                   "padding": {"left": 5}}},
    {"$type": "ToggleGroup", "fields": {"allowSwitchOff": true}}
  ],
  "children": [
    {"name": "Icon", "id": "icon", "components": [
      {"$type": "RectTransform"},
      {"$type": "Image", "fields": {"color": {"r": 1, "g": 0, "b": 0}, "type": 3, "fillAmount": 0.25}},
      {"$type": "LayoutElement", "fields": {"preferredWidth": 80}},
      {"$type": "Button", "fields": {"targetGraphic": {"$node": "icon"}}}
    ]},
    {"name": "Label", "components": [
      {"$type": "RectTransform"},
      {"$type": "RichText", "fields": {"text": "<b>Gold</b> mine", "fontSize": 20}}
    ]},
    {"name": "Check", "components": [
      {"$type": "RectTransform"},
      {"$type": "Image"},
      {"$type": "Toggle", "fields": {"isOn": true, "group": {"$node": "row"}}}
    ]}
  ]
})";

// Parses the text anew for each call, so no two tests share a document. It is a shared pointer
// because a pool is handed one, while the Documents calls take a reference.
std::shared_ptr<Blueprint> RowBlueprint() {
    auto blueprint = std::make_shared<Blueprint>();
    blueprint->root = ParseJson(kRow);
    return blueprint;
}

}  // namespace

// The document links nodes by id: the button's target is "icon" and the toggle's group is "row".
// Two copies are made because with one alone it would not show whether a link led to a node of
// another copy.
TEST(BlueprintTest, EachCopyIsNamedAsACopyAndPointsAtItsOwnNodes) {
    UiTest::Scene scene;
    const auto blueprint = RowBlueprint();
    Node* first = Documents::InstantiateClone(*blueprint, scene.root);
    Node* second = Documents::InstantiateClone(*blueprint, scene.root);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Only the root of a copy has its name marked; the children keep the names the document gives
    // them.
    EXPECT_EQ(first->name(), "Row(Clone)");
    EXPECT_EQ(first->GetChild(0)->name(), "Icon");
    for (Node* row : {first, second}) {
        // Children are found by their order in the document: 0 is the icon, 1 the label, 2 the
        // check.
        auto* button = row->GetChild(0)->GetComponent<Button>();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->targetGraphic.Get(), row->GetChild(0)->GetComponent<Image>());
        auto* toggle = row->GetChild(2)->GetComponent<Toggle>();
        EXPECT_EQ(toggle->group(), row->GetComponent<ToggleGroup>());
        // The toggle starts on, so a true answer shows that it has joined the group of its own
        // row, beyond merely pointing at it.
        EXPECT_TRUE(row->GetComponent<ToggleGroup>()->AnyTogglesOn());
    }
    const auto* image = first->GetChild(0)->GetComponent<Image>();
    // The document writes the type as the number 3, which stands for Filled. Its colour gives no
    // alpha, and the colour then comes out with an alpha of 1.
    EXPECT_EQ(image->type, Image::Type::Filled);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.25f);
    EXPECT_EQ(image->color, (Color{1, 0, 0, 1}));
    // Positions are written by the layout pass, so it has to run before the label's place is read.
    scene.Layout();
    // Laid out by the row: padding 5, the icon 80 wide, then the label 10 further.
    const RectTransform* label = first->GetChild(1)->GetComponent<RectTransform>();
    // The label's left edge in the row's space is its position plus its rectangle's x. The row is
    // 300 wide around its centre, so its own left edge is at -150, and the label starts at -55.
    EXPECT_FLOAT_EQ(GetTransform(label->node())->localPosition.x + label->rect().x, -150 + 5 + 80 + 10);
    // The tags take no room: only the 9 visible characters are measured. As the row does not force
    // its children to expand, the label keeps this preferred width.
    EXPECT_FLOAT_EQ(label->rect().width, 90);  // "Gold mine", 9 characters of 10
}

TEST(BlueprintTest, ACopyOfALiveRowKeepsItsReferencesToNodesOutsideIt) {
    UiTest::Scene scene;
    Node* row = Documents::Instantiate(*RowBlueprint(), scene.root);
    ASSERT_NE(row, nullptr);
    RectTransform* view = scene.Rect("View", nullptr, {400, 400});
    auto* scroll = view->node()->AddComponent<ScrollRect>();
    // The content lies outside the view's own subtree. Copying the view makes no new row, so the
    // copy's reference must still lead to the live row and must not be lost or emptied.
    scroll->content.Set(row->GetComponent<RectTransform>());
    Node* copyOfView = Documents::InstantiateClone(*view->node(), scene.root);
    ASSERT_NE(copyOfView, nullptr);
    EXPECT_EQ(copyOfView->name(), "View(Clone)");
    EXPECT_EQ(copyOfView->GetComponent<ScrollRect>()->content.Get(), row->GetComponent<RectTransform>());
}

TEST(BlueprintTest, FieldsOfTheWrongKindOrRangeFromADocumentAreRefused) {
    UiTest::Scene scene;
    Testing::LogCapture log;
    auto blueprint = std::make_shared<Blueprint>();
    // 1e40 is beyond what a float can hold (about 3.4e38), and no image type has the number 9.
    // Neither may reach the component, but the node must still be built.
    blueprint->root = ParseJson(R"({"name": "Odd", "components": [
        {"$type": "RectTransform", "fields": {"sizeDelta": {"x": 1e40}}},
        {"$type": "Image", "fields": {"type": 9, "fillAmount": 7}}]})");
    Node* node = Documents::Instantiate(*blueprint, scene.root);
    ASSERT_NE(node, nullptr);
    // The refused size leaves both axes at the default of 100, and the refused type leaves Simple.
    // The fill amount is treated otherwise: it is limited, not dropped.
    EXPECT_EQ(node->GetComponent<RectTransform>()->sizeDelta(), (Vector2{100, 100}));
    EXPECT_EQ(node->GetComponent<Image>()->type, Image::Type::Simple);
    EXPECT_FLOAT_EQ(node->GetComponent<Image>()->fillAmount(), 1);  // 7 shows as full
}

TEST(BlueprintTest, ADrawListShowsTheCopyInOrderWithItsTextRuns) {
    UiTest::Scene scene;
    Node* row = Documents::InstantiateClone(*RowBlueprint(), scene.root);
    // The group is added to the finished copy, on its root, and fades all that is drawn beneath
    // it.
    auto* group = row->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    // The frame must run before the list is built, since the layout decides the positions the list
    // holds.
    scene.driver.Step();
    DrawList list;
    list.Build();
    // The row itself has no graphic and gives no item. The icon, the label and the check follow in
    // child order.
    ASSERT_EQ(list.items.size(), 3u);
    EXPECT_EQ(list.items[0].node, row->GetChild(0));
    EXPECT_EQ(list.items[0].imageType, Image::Type::Filled);
    // The icon's own alpha of 1 times the group's 0.5.
    EXPECT_FLOAT_EQ(list.items[0].color.a, 0.5f);
    EXPECT_EQ(list.items[1].kind, DrawItem::Kind::Text);
    // A text item holds only an index and a count into the list's shared array of runs. The bold
    // tag splits the label in two: "Gold" and " mine".
    ASSERT_EQ(list.items[1].runCount, 2u);
    EXPECT_EQ(list.runs[list.items[1].firstRun].text, "Gold");
    EXPECT_TRUE(list.runs[list.items[1].firstRun].bold);
    EXPECT_EQ(list.runs[list.items[1].firstRun + 1].text, " mine");
    // The second run starts where the first ends: four characters of 10 each are 40.
    EXPECT_FLOAT_EQ(
        list.runs[list.items[1].firstRun + 1].position.x - list.runs[list.items[1].firstRun].position.x, 40);
}

TEST(PoolTest, ANodePoolLendsCopiesOutAndTakesThemBack) {
    UiTest::Scene scene;
    Testing::LogCapture log;
    Node* holder = Node::Create("Pool", scene.root);
    NodePool pool(RowBlueprint(), holder);
    // Two copies are made ahead and wait in the pool. Of the three Gets that follow, the first two
    // use them up and the third has to build one.
    pool.Prewarm(2);
    EXPECT_EQ(pool.countInactive(), 2u);
    RectTransform* list = scene.Rect("List", nullptr, {300, 600});
    Node* a = pool.Get(list->node());
    Node* b = pool.Get(list->node());
    Node* c = pool.Get(list->node());  // a new one
    EXPECT_EQ(pool.countInactive(), 0u);
    // All three must look alike to the caller, active and under the parent asked for, whether they
    // waited in the pool or were just made.
    for (Node* n : {a, b, c}) {
        EXPECT_TRUE(n->activeInHierarchy());
        EXPECT_EQ(n->parent(), list->node());
        EXPECT_EQ(n->name(), "Row(Clone)");
    }
    // A released node is switched off and moved back under the holder, so it no longer counts
    // among the list's children.
    pool.Release(b);
    EXPECT_FALSE(b->activeSelf());
    EXPECT_EQ(b->parent(), holder);
    // If a second release were accepted, the same node would wait twice and two callers could be
    // given it at once.
    pool.Release(b);  // twice: refused
    EXPECT_TRUE(log.Contains(LogType::Error, "already back in the pool"));
    Node* stranger = Node::Create("Stranger", scene.root);
    pool.Release(stranger);
    EXPECT_TRUE(log.Contains(LogType::Error, "was not made by this pool"));
    // The refused node is left as it was: still active, and not taken into the pool.
    EXPECT_TRUE(stranger->activeSelf());
    // The node released last is the only one waiting. Had the second release or the stranger been
    // taken in, a later count would show it.
    EXPECT_EQ(pool.Get(list->node()), b);
    pool.Release(a);
    Node::Destroy(a);  // destroyed while it waits
    // The frame carries out the destruction. After it the pool may no longer count the node, nor
    // lend out a pointer to it, so the next Get has to make a new one.
    scene.driver.Step();
    EXPECT_EQ(pool.countInactive(), 0u);
    Node* d = pool.Get(list->node());
    EXPECT_NE(d, nullptr);
}

TEST(PoolTest, AnObjectPoolReusesWhatWasReleasedUpToItsSize) {
    int made = 0, destroyed = 0, got = 0, released = 0;
    // The four functions make, lend, take back and destroy an item, in that order; the last
    // argument is how many may wait. The items are numbers counted up from 1, so a is 1 and b is
    // 2.
    ObjectPool<int> pool(
        {[&] { return ++made; }, [&](int&) { ++got; }, [&](int&) { ++released; }, [&](int&) { ++destroyed; }},
        1);
    const int a = pool.Get();
    const int b = pool.Get();
    pool.Release(a);
    pool.Release(b);  // over the size of 1: destroyed
    // Only a was kept, so 1 comes back and nothing new is made.
    EXPECT_EQ(pool.Get(), a);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(got, 3);
    // The release function ran for b as well, though b was then destroyed for want of room.
    EXPECT_EQ(released, 2);
}

}  // namespace blueprint_test
