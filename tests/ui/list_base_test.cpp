// ListBase over the list widget: rows filled, scrolled and refilled; the
// row content learns its item when the row becomes visible and refreshes on
// cash changes; the remembered scroll position; a row whose showing changes
// the list.

#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Documents.h"
#include "engine/Fields.h"
#include "engine/RectTransform.h"
#include "engine/testing/FrameDriver.h"
#include "player/records/UserProgressData.h"
#include "support/FakeGameController.h"
#include "ui/ListBase.h"

namespace list_base_test {

namespace {

// One log shared by all rows, in call order, with entries such as "set item 0" and "refresh item
// 0". It outlives each test, so ListScene empties it at the start.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// Row content that records what the list asks of it. It keeps the name from the last SetData, so a
// refresh entry tells which item the row held at that moment.
class NameRow final : public ListPanelItemBase {
public:
    std::string name;
    // What every row does once it learned its item (a test's action).
    static std::function<void(const std::string&)>& onSet() {
        static std::function<void(const std::string&)> action;
        return action;
    }
    void SetData(const std::any& data) override {
        // The item must hold a std::string; any other type makes any_cast throw.
        name = std::any_cast<std::string>(data);
        Journal().push_back("set " + name);
        // Runs a copy of the action, so the function being executed stays alive even if onSet() is
        // reassigned meanwhile.
        if (auto action = onSet())
            action(name);
    }
    void Refresh() override { Journal().push_back("refresh " + name); }
};

// Adds no behaviour; it gives the row a button class of its own that can be registered and
// attached.
class NameRowButton final : public ListViewItemButtonBase {};

void RegisterRowTypes() {
    // The initialiser of a function-local static runs once per process, so every ListScene may
    // call this without registering the types twice.
    static const bool once = [] {
        Engine::RegisterDocumentTypes();  // the base types first
        Engine::Fields::Register<NameRow, Engine::SerializableComponent>("NameRow", {});
        Engine::Fields::Register<NameRowButton, Engine::SerializableComponent>("NameRowButton", {});
        ListBase::RegisterFields();
        return true;
    }();
    (void)once;
}

// Builds by hand what a blueprint would supply: a list 400 wide and 100 high, and a row template
// 30 high. Four rows are therefore visible at the top, starting at 0, 30, 60 and 90, the last one
// only in part.
struct ListScene {
    Engine::Testing::FrameDriver driver;
    Engine::Node* root = Engine::Node::Create("List");
    Engine::ListView* view = nullptr;
    ListBase* list = nullptr;
    Engine::Node* row = nullptr;

    ListScene() {
        RegisterRowTypes();
        // The journal and the row action are static and would carry over from the previous test.
        // The action may even refer to that test's local variables, so it has to be dropped before
        // any row is shown.
        Journal().clear();
        NameRow::onSet() = nullptr;
        root->AddComponent<Engine::RectTransform>()->SetSizeDelta({400, 100});
        view = root->AddComponent<Engine::ListView>();
        list = root->AddComponent<ListBase>();
        // Wired before the first step, because starting the list already adds a column to this
        // view.
        list->listView.Set(view);
        row = Engine::Node::Create("Row", root);
        row->AddComponent<Engine::RectTransform>()->SetSizeDelta({400, 30});
        row->AddComponent<NameRow>();
        row->AddComponent<NameRowButton>();
        // The template itself stays inactive, so it does not appear as an extra row in the list.
        row->SetActive(false);
        driver.Step();  // the list starts
    }
    // The upper bound is excluded: Names(0, 3) gives "item 0" to "item 2".
    static std::vector<std::string> Names(int from, int to) {
        std::vector<std::string> names;
        for (int i = from; i < to; ++i)
            names.push_back("item " + std::to_string(i));
        return names;
    }
    // The items of the rows that have views.
    std::vector<std::string> Shown() const {
        std::vector<std::string> shown;
        for (size_t i : view->VisibleRows())
            shown.push_back(std::any_cast<std::string>(view->row(i).tag));
        return shown;
    }
};

// Initialize is never called here; the step in ListScene's constructor is enough to create the
// column.
TEST(ListBaseTest, StartingAddsOneColumnAsWideAsTheList) {
    ListScene s;
    ASSERT_EQ(s.view->columns().size(), 1u);
    EXPECT_EQ(s.view->columns()[0].title, "");
    EXPECT_EQ(s.view->columns()[0].width, 400);
}

TEST(ListBaseTest, OnlyVisibleRowsLearnTheirItemsAndScrollingShowsTheOthers) {
    ListScene s;
    s.list->Initialize(ListScene::Names(0, 10), s.row, false);
    // Taken from the height of the row template, not set by the test.
    EXPECT_EQ(s.view->rowHeight, 30);
    EXPECT_EQ(s.view->rowCount(), 10u);
    EXPECT_EQ(s.Shown(), (std::vector<std::string>{"item 0", "item 1", "item 2", "item 3"}));
    // Each row gets its item and is refreshed before the next row begins. Items 4 to 9 leave no
    // entry, as they have no view yet.
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"set item 0", "refresh item 0", "set item 1", "refresh item 1",
                                        "set item 2", "refresh item 2", "set item 3", "refresh item 3"}));
    Journal().clear();
    // Ten rows take 300 units, of which 200 are hidden. At the bottom the view covers 200 to 300,
    // and row 6, spanning 180 to 210, is the first one still in sight.
    s.view->SetVerticalScrollValue(0);  // the bottom
    EXPECT_EQ(s.Shown(), (std::vector<std::string>{"item 6", "item 7", "item 8", "item 9"}));
    EXPECT_EQ(Journal().front(), "set item 6");
}

TEST(ListBaseTest, SetDataAppendsAndAfterClearRestoresTheRememberedScroll) {
    ListScene s;
    s.list->Initialize(ListScene::Names(0, 10), s.row, false);
    s.list->SetData(ListScene::Names(10, 12), false);
    EXPECT_EQ(s.view->rowCount(), 12u);

    s.view->SetVerticalScrollValue(0.25f);
    // Clear stores the scroll value before the rows go; once they are gone there is no position
    // left to read.
    s.list->Clear();
    EXPECT_EQ(s.view->rowCount(), 0u);
    EXPECT_FLOAT_EQ(s.list->verticalScrollValue, 0.25f);
    // The flag asks for the remembered position. The stored 0.25 comes back on the bar as 0.75,
    // that is 1 - 0.25, as the check below expects.
    s.list->SetData(ListScene::Names(0, 10), true);
    EXPECT_EQ(s.view->rowCount(), 10u);
    EXPECT_FLOAT_EQ(s.view->verticalScrollValue(), 0.75f);
    // 0.75 of the bar: a quarter of the 200 hidden units down, from row 1 on.
    EXPECT_EQ(s.Shown().front(), "item 1");
}

TEST(ListBaseTest, AScrollValueThatIsNoNumberIsRememberedAsZero) {
    ListScene s;
    s.list->Initialize(ListScene::Names(0, 3), s.row, false);
    // NaN compares unequal to everything, itself included, so had it been stored, the check for 0
    // below would fail.
    s.view->SetVerticalScrollValue(std::nanf(""));
    s.list->Clear();
    EXPECT_EQ(s.list->verticalScrollValue, 0);
}

TEST(ListBaseTest, VisibleRowsRefreshOnCashChangesWhileEnabled) {
    Testing::FakeGameController game;
    game.user = std::make_shared<User>();
    auto world = std::make_shared<UserProgressData>();
    game.user->userData()->currentUserDataProgress = world;
    game.user->userData()->Subscribe(world);
    // The fake game, with its user and progress, is installed before the list exists, so the rows
    // find it when they are shown.
    game.Install();
    ListScene s;
    s.list->Initialize(ListScene::Names(0, 2), s.row, false);
    // Drops the entries from the first showing, leaving only what the change of cash causes.
    Journal().clear();
    game.user->userData()->SetCash(500);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"refresh item 0", "refresh item 1"}));
    Journal().clear();
    s.list->Clear();  // the views are put away
    // A different amount from the 500 before, so the cash really changes and the silence is due to
    // the missing views.
    game.user->userData()->SetCash(900);
    EXPECT_TRUE(Journal().empty());
}

// Changes the list from inside its own filling: while row 1 learns its item, the action clears the
// list and gives it five others. The rows from the outer call must not mix with the new ones.
TEST(ListBaseTest, ARowWhoseShowingRefillsTheListLeavesEveryRowConsistent) {
    ListScene s;
    // Limits the action to a single run and later proves that it ran at all.
    bool refilled = false;
    NameRow::onSet() = [&](const std::string& name) {
        if (name != "item 1" || refilled)
            return;
        refilled = true;
        s.list->Clear();
        s.list->SetData(ListScene::Names(20, 25), false);
    };
    s.list->Initialize(ListScene::Names(0, 10), s.row, false);
    EXPECT_TRUE(refilled);
    EXPECT_EQ(s.view->rowCount(), 5u);
    // Five rows of 30 units need 150, so four of them fit into view and "item 24" stays without
    // one.
    EXPECT_EQ(s.Shown(), (std::vector<std::string>{"item 20", "item 21", "item 22", "item 23"}));
    // Compares what each view was told with the item its row holds; a view left over from the
    // first filling would still carry an old name.
    for (size_t i : s.view->VisibleRows())
        EXPECT_EQ(s.view->row(i).view->GetComponent<NameRow>()->name,
                  std::any_cast<std::string>(s.view->row(i).tag));
}

}  // namespace

}  // namespace list_base_test
