// The reward tiers' dialogs opened through the screen manager: the rewards
// dialog's tiers, subtitle and the player's row, and the reached tier's
// dialog's checks, texts and closing.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/testing/LogCapture.h"
#include "leaderboards/GlobalLeaderboardService.h"
#include "leaderboards/LeaderboardUiTesting.h"
#include "leaderboards/records/RewardsTiersData.h"
#include "leaderboards/ui/RewardTierDialogs.h"
#include "leaderboards/ui/RewardTierDisplays.h"
#include "tests/ui/ScreenTesting.h"

namespace reward_tier_dialogs_test {

namespace {

using namespace Leaderboards;
using Moorfield::Services::AssetManagement::AssetReferenceBlueprint;

// The player's row under the tiers: OpenRewards makes a blueprint of this document and sets it on
// the dialog. A "$node" value refers to a child's "id", not to its "name", so an id and the
// references to it must change together.
const char* kRowDocument = R"({"name": "Panel", "components": [
    {"$type": "RectTransform", "fields": {"sizeDelta": {"x": 800, "y": 167}}},
    {"$type": "GlobalEventLeaderboardPanel", "fields": {"_nameText": {"$node": "name"}, "_rankText": {"$node": "rank"},
      "_panelButton": {"$node": "tap"}}}],
  "children": [
    {"name": "Tap", "id": "tap", "components": [{"$type": "RectTransform"}, {"$type": "Image"}, {"$type": "Button"}]},
    {"name": "Rank", "id": "rank", "components": [{"$type": "RectTransform"}, {"$type": "RichText"}]},
    {"name": "Name", "id": "name", "components": [{"$type": "RectTransform"}, {"$type": "RichText"}]}]})";

// The two row templates lie inside the List node that is also the _rewardsContainer, yet the tests
// expect rows() to return rendered rows alone. Both templates have a child named "Rank", so their
// ids differ: tierRank and emptyRank. Neither template wires a panel layout, an icon or a
// talking-head text, so the tiers here must render with those fields unset.
const char* kRewardsDialog = R"({"name": "LeaderboardRewardsDialog", "components": [
    {"$type": "RectTransform", "fields": {"sizeDelta": {"x": 900, "y": 1500}}},
    {"$type": "LeaderboardRewardsDialog", "fields": {"_subtitle": {"$node": "subtitle"},
      "_rewardsTiersDisplay": {"$node": "tiers"}, "_exitButton": {"$node": "exit"},
      "_leaderboardPanelContainer": {"$node": "player"}}}],
  "children": [
    {"name": "Subtitle", "id": "subtitle", "components": [{"$type": "RectTransform"}, {"$type": "RichText"}]},
    {"name": "Exit", "id": "exit", "components": [{"$type": "RectTransform"}, {"$type": "Image"}, {"$type": "Button"}]},
    {"name": "Tiers", "id": "tiers", "components": [{"$type": "RectTransform", "fields": {"sizeDelta": {"x": 800, "y": 600}}},
       {"$type": "ScrollRect", "fields": {"content": {"$node": "list"}, "horizontal": false}},
       {"$type": "RewardsTiersDisplay", "fields": {"_rewardTierDisplaySource": {"$node": "tierRow"},
         "_emptyRewardTierDisplaySource": {"$node": "emptyRow"}, "_rewardsContainer": {"$node": "list"}}}],
     "children": [{"name": "List", "id": "list", "components": [{"$type": "RectTransform", "fields": {"sizeDelta": {"x": 800, "y": 2000}}}],
       "children": [
         {"name": "TierRow", "id": "tierRow", "components": [{"$type": "RectTransform"},
            {"$type": "RewardTierDisplay", "fields": {"_rankText": {"$node": "tierRank"}}}],
          "children": [{"name": "Rank", "id": "tierRank", "components": [{"$type": "RectTransform"}, {"$type": "RichText"}]}]},
         {"name": "EmptyRow", "id": "emptyRow", "components": [{"$type": "RectTransform"},
            {"$type": "EmptyRewardTierDisplay", "fields": {"_rankText": {"$node": "emptyRank"}}}],
          "children": [{"name": "Rank", "id": "emptyRank", "components": [{"$type": "RectTransform"}, {"$type": "RichText"}]}]}]}]},
    {"name": "Player", "id": "player", "components": [{"$type": "RectTransform", "fields": {"sizeDelta": {"x": 800, "y": 180}}}]}]})";

// No text is given to the title, the rank or the button's label, so the "REWARDS", "COLLECT" and
// "Rank 12" expected below have to be written by the dialog itself.
const char* kTierDialog = R"({"name": "RewardTierDialog", "components": [
    {"$type": "RectTransform", "fields": {"sizeDelta": {"x": 900, "y": 1000}}},
    {"$type": "RewardTierDialog", "fields": {"_titleText": {"$node": "title"}, "_rankText": {"$node": "rank"},
      "_continueButtonText": {"$node": "continueText"}, "_rewardIcon": {"$node": "icon"},
      "_rewardIconPositionOffset": 30, "_continueButton": {"$node": "continue"}}}],
  "children": [
    {"name": "Title", "id": "title", "components": [{"$type": "RectTransform"}, {"$type": "RichText"}]},
    {"name": "Rank", "id": "rank", "components": [{"$type": "RectTransform", "fields": {"sizeDelta": {"x": 400, "y": 100},
       "anchoredPosition": {"x": -60, "y": 250}}}, {"$type": "RichText", "fields": {"fontSize": 40}}]},
    {"name": "Icon", "id": "icon", "components": [{"$type": "RectTransform"}, {"$type": "Image"}]},
    {"name": "Continue", "id": "continue", "components": [{"$type": "RectTransform"}, {"$type": "Image"}, {"$type": "Button"}],
     "children": [{"name": "Label", "id": "continueText", "components": [{"$type": "RectTransform"}, {"$type": "RichText"}]}]}]})";

// Registers both dialogs with one screen manager, so that a test can open either by name. Each
// test, or each case of a loop, builds its own scene and starts with no dialog open.
struct TierDialogsScene {
    ScreenTest::Scene screens;
    LeaderboardUiTesting::World ui;

    TierDialogsScene() {
        // The lambda captures this, so the scene has to stay where it was built: a copied or moved
        // scene would leave the source pointing at the old object.
        LeaderboardUiSources::Get().screens = [this] { return screens.screens; };
        screens.AddDialog("LeaderboardRewardsDialog", kRewardsDialog);
        screens.AddDialog("RewardTierDialog", kTierDialog);
        screens.driver.Step();
    }
    // Opens the rewards dialog and feeds it in the order it needs: the row's blueprint, the
    // results and the tiers all come before Setup, which without a board only warns and shows no
    // tiers. Returns null when the dialog doesn't open, so the caller must assert on the result
    // before using it.
    LeaderboardRewardsDialog* OpenRewards(int32_t activeRank, int32_t scrollTo) {
        auto* dialog = screens.Open<LeaderboardRewardsDialog>("LeaderboardRewardsDialog");
        if (dialog == nullptr)
            return nullptr;
        dialog->_leaderboardPanelBlueprint = Testing::LoadedReference<AssetReferenceBlueprint>(
            ScreenTest::MakeBlueprint("Panel", kRowDocument));
        // Ranks count from 1 and the board's player index from 0: rank 7 becomes index 6, while
        // the provider's player keeps the rank in its id, "P7".
        board = LeaderboardUiTesting::MakeBoard(30, activeRank - 1);
        auto provider = std::make_shared<GlobalLeaderboardPlayerProvider>(
            std::make_shared<ActiveGlobalPlayer>(std::string("P" + std::to_string(activeRank)), nullptr));
        dialog->SetResults(provider, board.results);
        dialog->SetLeaderboardRewards(LeaderboardUiTesting::Tiers({0, 10, 25, 50}));
        dialog->Setup(scrollTo);
        return dialog;
    }
    // Kept in the scene rather than in OpenRewards, so the results are still there while the test
    // reads the dialog. Another call to OpenRewards replaces it.
    LeaderboardUiTesting::Board board;
};

// The expected ranges are shares of 50 ranks, not of the 30 passed to MakeBoard: 10% ends at 5,
// 25% at 12.5 rounded up to 13, and 50% at 25. That gives (1,1) (2,5) (6,13) (14,25), the
// subtitle's 25, and an empty row for 26 to 50.
TEST(LeaderboardRewardsDialogTest, ShowsEveryTierTheSubtitleOfTheLastRankAndThePlayersRowBelow) {
    TierDialogsScene scene;
    auto* dialog = scene.OpenRewards(7, -1);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->_subtitle->text(), "Top 25 win");
    const auto rows = dialog->_rewardsTiersDisplay->rows();
    // An assertion rather than an expectation, because the next check indexes row 4.
    ASSERT_EQ(rows.size(), 5u) << "four tiers and the ranks below them";
    EXPECT_EQ(rows[4]->GetComponent<EmptyRewardTierDisplay>()->_rankText->text(), "Ranks 26 - 50");
    ASSERT_NE(dialog->playerPanel(), nullptr);
    EXPECT_TRUE(dialog->_leaderboardPanelContainer.Get()->activeSelf());
    EXPECT_EQ(dialog->playerPanel()->_nameText->text(), "P7");
    ASSERT_NE(dialog->playerViewModel(), nullptr);
    // Placements count from 0, so the third tier is 2.
    EXPECT_EQ(dialog->playerViewModel()->leaderboardEntryRenderData()->tierPlacement(), 2)
        << "rank 7 is in (6, 13)";
    EXPECT_TRUE(dialog->playerPanel()->_panelButton->enabled());
    // The dialog must count as closed as soon as the click's handlers return, since no frame is
    // stepped before the check.
    dialog->_exitButton->onClick.Invoke();
    EXPECT_TRUE(dialog->isClosed());
}

// Calls Setup without SetResults or SetLeaderboardRewards. The dialog must come through with a
// warning and an empty list, not even the row for unpaid ranks.
TEST(LeaderboardRewardsDialogTest, WithoutABoardItShowsNoTiersAndSaysSo) {
    TierDialogsScene scene;
    auto* dialog = scene.screens.Open<LeaderboardRewardsDialog>("LeaderboardRewardsDialog");
    ASSERT_NE(dialog, nullptr);
    Engine::Testing::LogCapture log;
    dialog->Setup(-1);
    EXPECT_TRUE(log.Contains(Engine::LogType::Warning, "The rewards dialog has no board"));
    EXPECT_TRUE(dialog->_rewardsTiersDisplay->rows().empty());
}

// Four tiers have placements 0 to 3, so with server data a placement equal to the count is already
// too high: 3 passes, 4 and 9 are logged. The error must not stop the Setup that follows from
// filling in the texts.
TEST(RewardTierDialogTest, APlacementBeyondTheTiersIsLoggedAndTheDialogStillOpensWithItsTexts) {
    struct Case {
        int32_t placement;
        bool logged;
    };
    for (const Case c : {Case{3, false}, Case{4, true}, Case{9, true}}) {
        SCOPED_TRACE(c.placement);
        TierDialogsScene scene;
        auto* dialog = scene.screens.Open<RewardTierDialog>("RewardTierDialog");
        ASSERT_NE(dialog, nullptr);
        // A new capture for each case keeps the error logged for 4 from satisfying the check for
        // 9.
        Engine::Testing::LogCapture log;
        dialog->SetupWithServerData(c.placement, LeaderboardUiTesting::Tiers({0, 10, 25, 50}));
        // The rank text comes from the second argument, not from the placement: all three cases
        // show "Rank 12".
        dialog->Setup(c.placement, 12);
        EXPECT_EQ(log.Contains(Engine::LogType::Error, "#Leaderboards# User rank is greater than tiers."),
                  c.logged);
        EXPECT_EQ(dialog->_titleText->text(), "REWARDS");
        EXPECT_EQ(dialog->_continueButtonText->text(), "COLLECT");
        EXPECT_EQ(dialog->_rankText->text(), "Rank 12");
    }
}

// The asset path has a looser limit than the server path: with two tiers, placement 2 equals the
// count and is accepted, and 3 is the first to be logged. Giving both paths the same comparison
// would break this test or the one above.
TEST(RewardTierDialogTest, AnAssetTierAtTheTiersCountOpensWithoutTheLog) {
    TierDialogsScene scene;
    auto* dialog = scene.screens.Open<RewardTierDialog>("RewardTierDialog");
    ASSERT_NE(dialog, nullptr);
    RewardsTiersData tiers;
    for (int32_t threshold : {10, 50}) {
        RewardTierThresholdData tier;
        tier._threshold = threshold;
        tiers._thresholdRewardData.push_back(tier);
    }
    const LeaderboardUiTesting::Board board = LeaderboardUiTesting::MakeBoard(20, 15);
    Engine::Testing::LogCapture log;
    dialog->SetupWithAssetBundle(2, tiers, board.results);
    // Checked before the second call because one capture spans both, and the call with placement 3
    // is meant to log.
    EXPECT_FALSE(log.Contains(Engine::LogType::Error, "User rank is greater than tiers"));
    dialog->SetupWithAssetBundle(3, tiers, board.results);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "User Rank:3 TiersAndRewards Count2"));
}

// Setup runs here without any tier data, which the dialog must accept. The second click arrives
// with no frame in between, when the dialog has already closed, and must not raise onClosed again.
TEST(RewardTierDialogTest, ContinueClosesTheDialogOnceAndItsCloseIsWhatTheCallerHears) {
    TierDialogsScene scene;
    auto* dialog = scene.screens.Open<RewardTierDialog>("RewardTierDialog");
    ASSERT_NE(dialog, nullptr);
    int closes = 0;
    auto heard = dialog->onClosed.Subscribe([&](DialogBase*) { ++closes; });
    dialog->Setup(0, 1);
    dialog->_continueButton->onClick.Invoke();
    dialog->_continueButton->onClick.Invoke();
    EXPECT_EQ(closes, 1);
}

}  // namespace

}  // namespace reward_tier_dialogs_test
