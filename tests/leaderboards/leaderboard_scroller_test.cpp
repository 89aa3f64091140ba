// The leaderboards' list: the virtual list's rows, the player's header and
// footer rows, the empty-board text, the reward buttons' rule, the footer's
// scroll to the player, and the panel chooser.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Documents.h"
#include "engine/Json.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiSystem.h"
#include "leaderboards/FacebookLeaderboards.h"
#include "leaderboards/LeaderboardUiTesting.h"
#include "leaderboards/ui/LeaderboardScroller.h"

namespace leaderboard_scroller_test {

namespace {

using namespace Leaderboards;
using namespace LeaderboardUiTesting;
using Moorfield::Services::AssetManagement::AssetReferenceBlueprint;

// The type is the panel component to create and the name goes to the root node. Both are pasted
// into the JSON text unescaped, so they must not contain quotes or backslashes. Only the name, the
// rank and the button are wired up, so tests on these panels can look at nothing else.
std::shared_ptr<Engine::Blueprint> PanelBlueprint(const std::string& type, const std::string& name) {
    auto blueprint = std::make_shared<Engine::Blueprint>();
    blueprint->name = name;
    // A "$node" value refers to the "id" of a child further down, not to its "name". Renaming an
    // id means changing the field that points to it as well.
    blueprint->root =
        Engine::ParseJson(R"({"name": ")" + name + R"(", "components": [
        {"$type": "RectTransform", "fields": {"sizeDelta": {"x": 1000, "y": 167}}},
        {"$type": ")" + type +
                          R"(", "fields": {"_nameText": {"$node": "name"}, "_rankText": {"$node": "rank"},
          "_panelButton": {"$node": "button"}, "_altPanelMargins": 30, "_defaultPanelMargins": 10}}],
      "children": [
        {"name": "Button", "id": "button", "components": [{"$type": "RectTransform"}, {"$type": "Image"}, {"$type": "Button"}]},
        {"name": "Rank", "id": "rank", "components": [{"$type": "RectTransform"}, {"$type": "RichText"}]},
        {"name": "Name", "id": "name", "components": [{"$type": "RectTransform"}, {"$type": "RichText"}]}]})");
    return blueprint;
}

// A scroller as its blueprint lays it out: a 1000 x 600 view over the list,
// the header above it and the footer below it.
struct ListScene {
    Engine::Testing::FrameDriver driver;
    World world;
    // These pointers do not own anything. They lead into the world's node tree and are valid as
    // long as the world is.
    LeaderboardScroller* scroller = nullptr;
    LeaderboardVirtualList* list = nullptr;
    Engine::ScrollRect* scroll = nullptr;
    Engine::RichText* noPlayers = nullptr;

    ListScene() {
        Engine::Node* node = world.Rect("Scroller", nullptr, {1000, 1200})->node();
        // The scroller is assembled while switched off and switched on in the constructor's last
        // line, so its components first become active with all their references set.
        node->SetActive(false);
        Engine::Node* header = world.Rect("Header", node, {1000, 167}, {0, 500})->node();
        Engine::Node* footer = world.Rect("Footer", node, {1000, 180}, {0, -500})->node();
        auto* view = world.Rect("View", node, {1000, 600});
        auto* content = world.Rect("Content", view->node(), {1000, 0});
        // Anchored to the top edge with the pivot at the top, so the content's y position is the
        // distance scrolled: y = 20 * 167 puts row 20 at the upper edge of the view. The scrolling
        // tests rely on this.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 0});
        scroll = view->node()->AddComponent<Engine::ScrollRect>();
        scroll->content.Set(content);
        scroll->viewport.Set(view);
        scroll->horizontal = false;
        list = content->node()->AddComponent<LeaderboardVirtualList>();
        Engine::Node* row =
            Engine::Documents::Instantiate(*PanelBlueprint("GlobalEventLeaderboardPanel", "Row"), node);
        // The row is a template for the list to make its rows from, so it stays off and never
        // shows up as a row itself.
        row->SetActive(false);
        list->_rowTemplate.Set(row);
        list->_viewport.Set(view);
        noPlayers = world.Rect("NoPlayers", node, {800, 100})->node()->AddComponent<Engine::RichText>();
        scroller = node->AddComponent<LeaderboardScroller>();
        scroller->_leaderboardPanelBlueprint = Testing::LoadedReference<AssetReferenceBlueprint>(
            PanelBlueprint("GlobalEventLeaderboardPanel", "Panel"));
        scroller->_playerTopPanelContainer.Set(header);
        scroller->_playerBottomPanelContainer.Set(footer);
        scroller->_noPlayersText.Set(noPlayers);
        scroller->_virtualVerticalLayoutGroup.Set(list);
        scroller->_scrollRect.Set(scroll);
        node->SetActive(true);
    }

    // Renders a board of `count` with the player at `active` (-1: none), with the 0/10/25/50 tiers.
    LeaderboardUtils::LeaderboardRenderData Render(int count, int active, bool enabled = true) {
        // Kept in a member because some tests need the board's entries after the call.
        board = MakeBoard(count, active);
        auto data = LeaderboardUtils::GenerateLeaderboardEntriesData(
            board.active, board.results, LeaderboardType::GlobalEvent, Tiers({0, 10, 25, 50}),
            UserDataContent::TimeLimitedEvent);
        scroller->Render(data.activeEntryRenderData, data.result, "Nobody yet", enabled);
        // The layout pass must come before the refresh: the list works out its rows from the
        // view's size and the content's position, and these have to be up to date.
        Engine::UiSystem::Get().RunPass();
        list->Refresh();
        return data;
    }
    // A panel that has not been created counts as not shown, hence the null check before
    // isShown().
    bool HeaderShown() const { return scroller->headerPanel() && scroller->headerPanel()->isShown(); }
    bool FooterShown() const { return scroller->footerPanel() && scroller->footerPanel()->isShown(); }
    bool EmptyTextShown() const { return noPlayers->node()->activeSelf(); }

    Board board;
};

// The view is 600 / 167 = 3.6 rows high, so a fourth row is partly visible and counts as in view.
// At the top there is no row above to add, which leaves five.
TEST(LeaderboardVirtualListTest, OnlyTheRowsInViewAndOneEitherSideAreMadeAndTheyFollowTheScroll) {
    ListScene scene;
    scene.Render(40, 3);
    // 600 high, 167 a row: rows 0-3 are in view, one more below.
    EXPECT_EQ(scene.list->shownRows(), (std::vector<size_t>{0, 1, 2, 3, 4}));
    // The list claims the height of all 40 rows, 6680, although only five exist. Without that the
    // scroll range would end after the rows that were made.
    EXPECT_FLOAT_EQ(scene.list->minHeight(), 40 * 167.0f);
    auto* first = scene.list->RowOf(0)->GetComponent<GlobalEventLeaderboardPanel>();
    EXPECT_EQ(first->_nameText->text(), "P1");

    // Scrolled down by 20 rows.
    auto* content = scene.scroll->content.Get();
    // At y = 3340 the view reaches to 3940, which is row 23.6. Rows 20 to 23 are in view, and with
    // one more on either side the range is 19 to 24.
    content->SetAnchoredPosition({0, 20 * 167.0f});
    Engine::UiSystem::Get().RunPass();
    scene.list->Refresh();
    const std::vector<size_t> shown = scene.list->shownRows();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), 19u);
    EXPECT_LE(shown.back(), 24u);
    // Indexes start at 0 and the names at 1, so row 20 is P21. A reused row that kept its old text
    // would fail here.
    EXPECT_EQ(scene.list->RowOf(20)->GetComponent<GlobalEventLeaderboardPanel>()->_nameText->text(), "P21");
    // Six rows can be shown at this position, so 7 leaves room for a single spare. Making new rows
    // without reusing the old ones would exceed it.
    EXPECT_LE(scene.list->node()->childCount(), 7u) << "rows that scrolled out are reused";
}

// The footer depends on whether the player's row is in view. Two rows take 334 of the 600 and fit.
// With 20 rows the player at index 12 starts at 2004, far below the view, so the footer stands in.
TEST(LeaderboardScrollerTest, HeaderFooterAndEmptyTextByBoard) {
    struct Case {
        const char* what;
        int count;
        int active;
        bool enabled;
        bool header, footer, emptyText;
    };
    const Case cases[] = {
        {"an empty board: the player's row above the text", 0, -1, true, true, false, true},
        {"a short board that fits: the player is in the list", 2, 1, true, false, false, false},
        {"a long board: the footer repeats the player", 20, 12, true, false, true, false},
        {"switched off: nothing, even the empty text", 0, -1, false, false, false, false},
        {"switched off, long", 20, 12, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ListScene scene;
        // An empty board has no entry to make the player's record from, so the record is taken
        // from a board of one and handed to the scroller with an empty list. The first render
        // leaves rows behind, which the second has to clear away.
        if (c.count == 0) {
            // The player's row of an empty board comes from an earlier render with the player.
            scene.Render(1, 0);
            auto data = LeaderboardUtils::GenerateLeaderboardEntriesData(
                scene.board.active, scene.board.results, LeaderboardType::GlobalEvent, Tiers({0, 10}),
                UserDataContent::TimeLimitedEvent);
            scene.scroller->Render(data.activeEntryRenderData, {}, "Nobody yet", c.enabled);
        } else {
            scene.Render(c.count, c.active, c.enabled);
        }
        EXPECT_EQ(scene.HeaderShown(), c.header);
        EXPECT_EQ(scene.FooterShown(), c.footer);
        EXPECT_EQ(scene.EmptyTextShown(), c.emptyText);
        // The text is set in all the cases, also where its node is switched off.
        EXPECT_EQ(scene.noPlayers->text(), "Nobody yet");
    }
}

// Clearing is not the same as hiding. The header stays and goes back to its load state, while the
// footer and the list's items, present after the render of 20, have to go.
TEST(LeaderboardScrollerTest, ClearShowsTheHeadersLoadStateAndTheEmptyText) {
    ListScene scene;
    scene.Render(20, 12);
    scene.scroller->Clear();
    EXPECT_TRUE(scene.HeaderShown());
    EXPECT_FALSE(scene.FooterShown());
    EXPECT_TRUE(scene.EmptyTextShown());
    EXPECT_EQ(scene.scroller->headerPanel()->_nameText->text(), "Loading...");
    EXPECT_TRUE(scene.list->items().empty());
}

TEST(LeaderboardScrollerTest, ATapOnTheFooterScrollsTheListToThePlayer) {
    ListScene scene;
    scene.Render(30, 25);
    auto* content = scene.scroll->content.Get();
    // Back to the top, as the player left it.
    scene.driver.Step(60);
    content->SetAnchoredPosition({0, 0});
    Engine::UiSystem::Get().RunPass();
    ASSERT_TRUE(scene.FooterShown());
    // Invokes the button's click directly, the same path a tap takes from the panel through the
    // view model to the scroller.
    scene.scroller->footerPanel()->_panelButton->onClick.Invoke();
    // The target is known at once, while the content gets there over the following frames. The
    // index counts from 0, so 25 is the entry of P26.
    EXPECT_EQ(scene.scroller->lastScrollIndex(), 25);
    scene.driver.Step(90);
    scene.list->Refresh();
    // Row 25 is in view now.
    const std::vector<size_t> shown = scene.list->shownRows();
    // front() and back() on an empty vector are undefined, so the test has to stop here if no row
    // is shown.
    ASSERT_FALSE(shown.empty());
    EXPECT_LE(shown.front(), 25u);
    EXPECT_GE(shown.back(), 25u);
    // Row 25 starts at 4175, and the view is 600 high. The bound of 3340 only asks for a clear
    // move down the list and leaves open where in the view the row ends up.
    EXPECT_GT(content->anchoredPosition().y, 20 * 167.0f);
}

// Index 3 is rank 4, inside the tier for ranks 2 to 5. Index 27 is rank 28, past the last paid
// rank of 25. The list's row and the header's and footer's view models must agree in all four
// cases, whichever of them is visible.
TEST(LeaderboardScrollerTest, RewardButtonsOnlyInEventContentOnceAllowedAndOnRowsWhoseTierPays) {
    struct Case {
        const char* what;
        UserDataContent content;
        bool allowed;
        int activeIndex;
        bool enabled;
    };
    // Tiers 0/10/25/50 of 50 pay ranks 1 to 25.
    const Case cases[] = {
        {"event content, allowed, paying tier", UserDataContent::TimeLimitedEvent, true, 3, true},
        {"permanent content", UserDataContent::Permanent, true, 3, false},
        {"not allowed yet", UserDataContent::TimeLimitedEvent, false, 3, false},
        {"a rank no tier pays", UserDataContent::TimeLimitedEvent, true, 27, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ListScene scene;
        scene.world.content = c.content;
        // Called before the render, because the list's rows take the permission over when their
        // view models are made.
        scene.scroller->EnableActivePlayerPanelRewardButton(c.allowed);
        scene.Render(30, c.activeIndex);
        EXPECT_EQ(scene.list->items()[size_t(c.activeIndex)]->IsSecondaryButtonEnabled(), c.enabled);
        EXPECT_EQ(scene.scroller->headerViewModel()->IsSecondaryButtonEnabled(), c.enabled);
        EXPECT_EQ(scene.scroller->footerViewModel()->IsSecondaryButtonEnabled(), c.enabled);
    }
    // Allowing later reaches the player's rows at once, the list at the next render.
    ListScene scene;
    scene.Render(30, 3);
    // A new scroller does not allow the reward buttons until it is told to, even for a rank that
    // pays in event content.
    EXPECT_FALSE(scene.scroller->headerViewModel()->IsSecondaryButtonEnabled());
    scene.scroller->EnableActivePlayerPanelRewardButton(true);
    EXPECT_TRUE(scene.scroller->headerViewModel()->IsSecondaryButtonEnabled());
    EXPECT_TRUE(scene.scroller->footerViewModel()->IsSecondaryButtonEnabled());
    // The list's view models were made by the earlier render and keep their state. Code that
    // allows the buttons late must render again if the list is to show them.
    EXPECT_FALSE(scene.list->items()[3]->IsSecondaryButtonEnabled());
}

TEST(LeaderboardPanelChooserTest, ARowOfAnotherBoardTypeReplacesThePanelByItsOwn) {
    Engine::Testing::FrameDriver driver;
    World world;
    Engine::Node* node = world.Rect("Chooser", nullptr, {1000, 167})->node();
    auto* chooser = node->AddComponent<LeaderboardPanelChooser>();
    // Only two board types get a panel. FriendsMainGame is left out on purpose and serves as the
    // type without a choice at the end of the test.
    for (auto [type, name] : {std::pair{LeaderboardType::GlobalEvent, "GlobalEventLeaderboardPanel"},
                              std::pair{LeaderboardType::FriendsEvent, "FacebookEventLeaderboardPanel"}}) {
        LeaderboardPanelChooser::PanelChoice choice;
        choice.leaderboardType = int32_t(type);
        choice.leaderboardPanel =
            Testing::LoadedReference<AssetReferenceBlueprint>(PanelBlueprint(name, name));
        chooser->_panelChoices.push_back(choice);
    }
    const Board board = MakeBoard(2, 0);
    // Sets the board type on the record directly, so the same entry can be shown as a row of
    // different boards.
    auto modelOf = [](const std::shared_ptr<LeaderboardEntry>& entry, LeaderboardType type) {
        auto record = std::make_shared<LeaderboardEntryRenderData>();
        record->SetData(type, false, UserDataContent::TimeLimitedEvent, entry, {});
        return std::make_shared<LeaderboardEntryViewModel>(record);
    };
    chooser->SetDataContext(modelOf((*board.results.entries)[0], LeaderboardType::GlobalEvent));
    AbstractLeaderboardPanel* first = chooser->currentPanel();
    ASSERT_NE(dynamic_cast<GlobalEventLeaderboardPanel*>(first), nullptr);
    EXPECT_EQ(first->_nameText->text(), "P1");
    chooser->SetDataContext(modelOf((*board.results.entries)[1], LeaderboardType::GlobalEvent));
    // Same pointer, new text: a row of the same type is rendered into the existing panel, which
    // saves creating one on each change of data.
    EXPECT_EQ(chooser->currentPanel(), first) << "the same type keeps its panel";
    EXPECT_EQ(first->_nameText->text(), "P2");

    chooser->SetDataContext(modelOf((*board.results.entries)[0], LeaderboardType::FriendsEvent));
    ASSERT_NE(dynamic_cast<FacebookEventLeaderboardPanel*>(chooser->currentPanel()), nullptr);
    // The replaced panel is only expected to be gone after a frame has run, so counting the
    // children straight after the switch could still find two.
    driver.Step();
    EXPECT_EQ(node->childCount(), 1u) << "the squad's panel went";

    Engine::Testing::LogCapture log;
    chooser->SetDataContext(modelOf((*board.results.entries)[0], LeaderboardType::FriendsMainGame));
    // With no choice for the type, the previous panel must not stay behind showing the wrong kind
    // of row. The chooser drops it and logs the type as a number.
    EXPECT_EQ(chooser->currentPanel(), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "No leaderboard panel for board type 5"));
}

}  // namespace

}  // namespace leaderboard_scroller_test
