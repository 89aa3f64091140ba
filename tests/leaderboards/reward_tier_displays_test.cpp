// The reward tiers list and its rows: one row per tier, the empty row below
// the last tier, the player's row in the alternate look, the rank texts, and
// scrolling to a tier.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/ScrollRect.h"
#include "leaderboards/LeaderboardUiTesting.h"
#include "leaderboards/ui/RewardTierDisplays.h"

namespace reward_tier_displays_test {

namespace {

using namespace Leaderboards;
using namespace LeaderboardUiTesting;

// Builds the display in code rather than from a document, with every row field wired that these
// tests read. The player, the tiers and the rank ranges all assume a board of 50 unless Render is
// told otherwise.
struct TiersScene {
    Engine::Testing::FrameDriver driver;
    World world;
    RewardsTiersDisplay* display = nullptr;
    Engine::Node* container = nullptr;

    TiersScene() {
        Engine::Node* node = world.Rect("Tiers", nullptr, {1000, 800})->node();
        // The node stays inactive until the last line of the constructor, so the display and its
        // templates don't become active with their references half set.
        node->SetActive(false);
        auto* scroll = node->AddComponent<Engine::ScrollRect>();
        auto* content = world.Rect("Content", node, {1000, 3000});
        // The templates are created under this same node, where the rendered rows also go. That
        // matters to the test that counts its children.
        container = content->node();
        scroll->content.Set(content);
        scroll->horizontal = false;
        display = node->AddComponent<RewardsTiersDisplay>();
        display->_rewardsContainer.Set(container);

        Engine::Node* tier = world.Rect("TierRow", container, {1000, 300})->node();
        auto* tierRow = tier->AddComponent<RewardTierDisplay>();
        tierRow->_rankText.Set(world.Rect("Rank", tier, {600, 80})->node()->AddComponent<Engine::RichText>());
        auto* layout = tier->AddComponent<RewardTierPanelLayout>();
        layout->_targetRect.Set(world.Rect("Panel", tier, {1000, 300}));
        // The two margins differ so that a test can tell from the panel's offsets which look a row
        // has taken.
        layout->_altConfig._sideMargin = 4;
        layout->_defaultConfig._sideMargin = 20;
        tierRow->_rewardTierPanelLayout.Set(layout);
        Engine::Node* icon = world.Rect("Icon", tier, {80, 80})->node();
        tierRow->_rewardIcon.Set(icon->AddComponent<Engine::Image>());
        tierRow->_rewardIconLayoutRect.Set(Engine::RectTransform::Of(icon));
        tierRow->_rewardIconRightOffset = 16;
        display->_rewardTierDisplaySource.Set(tier);

        Engine::Node* empty = world.Rect("EmptyRow", container, {1000, 300})->node();
        auto* emptyRow = empty->AddComponent<EmptyRewardTierDisplay>();
        emptyRow->_rankText.Set(
            world.Rect("Rank", empty, {600, 80})->node()->AddComponent<Engine::RichText>());
        emptyRow->_talkingHeadText.Set(
            world.Rect("Talk", empty, {600, 80})->node()->AddComponent<Engine::RichText>());
        auto* emptyLayout = empty->AddComponent<RewardTierPanelLayout>();
        emptyLayout->_targetRect.Set(world.Rect("Panel", empty, {1000, 300}));
        emptyRow->_rewardTierPanelLayout.Set(emptyLayout);
        display->_emptyRewardTierDisplaySource.Set(empty);
        node->SetActive(true);
    }

    // The player at `rank` in a board of 50.
    static RenderDataPtr Player(int32_t rank, const LeaderboardRewardResponseData& reply) {
        // The reward is looked up for a board of 50, whatever bucket Render gets. A test that
        // passes another bucket has to change this too, or the player's reward and the rendered
        // tiers would come from different board sizes.
        auto entry = std::make_shared<LeaderboardEntry>(std::make_shared<Fixed>("Me"));
        entry->rank = rank;
        return LeaderboardUtils::GenerateLeaderboardEntryData(
            entry->player(), entry, LeaderboardType::GlobalEvent, reply.GetReward(50, rank),
            UserDataContent::TimeLimitedEvent);
    }
    void Render(const LeaderboardRewardResponseData& reply, int32_t rank, int32_t bucket = 50) {
        display->RenderTiers(Player(rank, reply), reply.GetActiveRewardTiers(bucket), bucket, reply);
    }
    // Puts the kind, order and text of the rows into one list, so a single comparison checks all
    // three. An empty row gets the prefix "empty "; a row with neither component is left out and
    // shows up as a missing entry.
    std::vector<std::string> RankTexts() const {
        std::vector<std::string> texts;
        for (Engine::Node* row : display->rows()) {
            if (auto* tier = row->GetComponent<RewardTierDisplay>())
                texts.push_back(tier->_rankText->text());
            else if (auto* empty = row->GetComponent<EmptyRewardTierDisplay>())
                texts.push_back("empty " + empty->_rankText->text());
        }
        return texts;
    }
    // Looks only at the last row, where the empty one belongs. Returns null when there are no rows
    // or when the last is a tier's, as with tiers that reach rank 50.
    const EmptyRewardTierDisplay* EmptyRow() const {
        const auto rows = display->rows();
        return rows.empty() ? nullptr : rows.back()->GetComponent<EmptyRewardTierDisplay>();
    }
};

// Thresholds are percentages of the bucket, rounded up, and each tier starts one rank after the
// last: of 50 ranks, 10% ends at 5, 25% at 13 (from 12.5), 50% at 25 and 100% at 50. The empty row
// takes what is left, so it is absent at 100% and covers everything without tiers.
TEST(RewardsTiersDisplayTest, TiersEndingAboveTheBucketsEndAddOneEmptyRowForTheRest) {
    struct Case {
        const char* what;
        std::vector<int32_t> thresholds;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"tiers to rank 25 of 50",
         {0, 10, 25, 50},
         {"RANK 1", "RANKS 2 - 5", "RANKS 6 - 13", "RANKS 14 - 25", "empty Ranks 26 - 50"}},
        {"tiers to rank 50",
         {0, 10, 25, 50, 100},
         {"RANK 1", "RANKS 2 - 5", "RANKS 6 - 13", "RANKS 14 - 25", "RANKS 26 - 50"}},
        {"no tiers at all", {}, {"empty Ranks 1 - 50"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TiersScene scene;
        const LeaderboardRewardResponseData reply =
            c.thresholds.empty() ? LeaderboardRewardResponseData() : Tiers(c.thresholds);
        scene.Render(reply, 3);
        EXPECT_EQ(scene.RankTexts(), c.rows);
        // The empty row isn't counted: the first case has five rows but a tier count of four.
        EXPECT_EQ(scene.display->tierRowCount(), c.thresholds.size());
    }
}

// Goes from five rows to three, so rows kept from the first rendering would show in both checks.
// The second rendering must still find its templates.
TEST(RewardsTiersDisplayTest, RenderingAgainReplacesTheRowsAndKeepsTheTemplates) {
    TiersScene scene;
    scene.Render(Tiers({0, 10, 25, 50}), 3);
    scene.Render(Tiers({0, 10}), 3);
    scene.driver.Step();
    EXPECT_EQ(scene.RankTexts(), (std::vector<std::string>{"RANK 1", "RANKS 2 - 5", "empty Ranks 6 - 50"}));
    // The three children are the new rows alone. The two templates were created under this node as
    // well, so the display must have taken them out of it by now.
    EXPECT_EQ(scene.container->childCount(), 3u);
}

TEST(RewardsTiersDisplayTest, ThePlayersRowTakesTheAlternateLookAndTheEmptyRowTellsAPlayerInside) {
    struct Case {
        const char* what;
        int32_t rank;
        int altTierRow;  // -1: none
        bool inEmptyRow;
    };
    // Tiers (1,1) (2,5) (6,13) (14,25), then (26,50) pays nothing.
    const Case cases[] = {{"rank 4 in the second tier", 4, 1, false},
                          {"rank 30 below the tiers", 30, -1, true},
                          {"rank 50, the empty row's last rank", 50, -1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TiersScene scene;
        scene.Render(Tiers({0, 10, 25, 50}), c.rank);
        const auto rows = scene.display->rows();
        // Stops before the last row, which is the empty one and is checked below. Writing k + 1 on
        // the left avoids subtracting from an unsigned size that could be 0. An altTierRow of -1
        // equals no index, so every tier row must then have the default look.
        for (size_t k = 0; k + 1 < rows.size(); ++k)
            EXPECT_EQ(rows[k]->GetComponent<RewardTierPanelLayout>()->usesAltLayout(), int(k) == c.altTierRow)
                << k;
        const EmptyRewardTierDisplay* empty = scene.EmptyRow();
        ASSERT_NE(empty, nullptr);
        EXPECT_EQ(empty->_talkingHeadText->text(), c.inEmptyRow ? "Climb to win" : "No prize here");
        EXPECT_EQ(empty->node()->GetComponent<RewardTierPanelLayout>()->usesAltLayout(), c.inEmptyRow);
    }
    // A two-rank empty row holds its last rank too.
    TiersScene scene;
    // 96% of 50 is 48, which leaves only 49 and 50 for the empty row.
    const LeaderboardRewardResponseData reply = Tiers({0, 10, 25, 50, 96});  // ... (26, 48) of 50
    scene.Render(reply, 50);
    ASSERT_NE(scene.EmptyRow(), nullptr);
    EXPECT_EQ(scene.EmptyRow()->group(), GroupPlacement(49, 50));
    EXPECT_EQ(scene.EmptyRow()->_talkingHeadText->text(), "Climb to win");
}

// Rank 1 puts the player in the first row, so that row uses the margin of 4 and the second the
// default of 20. Both panels are inset from the row's edges, the player's less than the other.
TEST(RewardsTiersDisplayTest, TheAlternateLookNarrowsThePanelByItsMargins) {
    TiersScene scene;
    scene.Render(Tiers({0, 10}), 1);
    const auto rows = scene.display->rows();
    const auto* own = rows[0]->GetComponent<RewardTierPanelLayout>()->_targetRect.Get();
    const auto* other = rows[1]->GetComponent<RewardTierPanelLayout>()->_targetRect.Get();
    EXPECT_FLOAT_EQ(own->offsetMin().x, 4);
    // Negative because offsetMax is measured from the upper right anchor, and a panel inset from
    // the right edge ends to the left of it. The anchorMax check below pins that anchor to the
    // row's corner.
    EXPECT_FLOAT_EQ(own->offsetMax().x, -4);
    EXPECT_FLOAT_EQ(other->offsetMin().x, 20);
    EXPECT_FLOAT_EQ(other->offsetMax().x, -20);
    EXPECT_EQ(own->anchorMax(), (Engine::Vector2{1, 1}));
}

// Placement 4 is the case to watch: a row exists at that index, but it is the empty one, so
// ScrollTo must refuse it just as it refuses -1 and 40.
TEST(RewardsTiersDisplayTest, ScrollToMovesOnlyForATiersRow) {
    TiersScene scene;
    scene.Render(Tiers({0, 10, 25, 50}), 30);  // four tier rows and the empty row
    struct Case {
        int32_t placement;
        bool scrolls;
    };
    const Case cases[] = {{-1, false}, {0, true}, {2, true}, {3, true}, {4, false}, {40, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.placement);
        EXPECT_EQ(scene.display->ScrollTo(c.placement), c.scrolls);
    }
}

TEST(RewardTierDisplayTest, APlacementOutsideTheReplyLogsAndRendersNoCards) {
    TiersScene scene;
    Engine::Testing::LogCapture log;
    // Renders first and then takes the rows, so that row 0 is a fully wired copy of the template.
    // The lambda runs at once, and nothing renders the list again while the row is in use.
    const auto rows = [&] {
        scene.Render(Tiers({0, 10}), 1);
        return scene.display->rows();
    }();
    auto* row = rows[0]->GetComponent<RewardTierDisplay>();
    // The reply has placements 0 and 1, so 7 finds no rewards, which is a plain log entry and not
    // an error. The rank text must still appear, as it comes from the group (30, 40) and not from
    // the reply. Null render data must be accepted too.
    row->Render(nullptr, ActiveRewardTier(RewardTier(7, true), GroupPlacement(30, 40)), Tiers({0, 10}));
    EXPECT_TRUE(
        log.Contains(Engine::LogType::Log, "#Leaderboards# Unable to find rewards on tier placement 7"));
    EXPECT_EQ(row->_rankText->text(), "RANKS 30 - 40");
}

}  // namespace

}  // namespace reward_tier_displays_test
