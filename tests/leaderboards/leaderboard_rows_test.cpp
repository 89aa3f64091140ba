// The leaderboards' rows: render records from a board's results, the entry
// view model, and the panels that draw them (rank, margins, heights, buttons,
// the reward button of a squad row, a friend's picture).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "leaderboards/FacebookLeaderboards.h"
#include "leaderboards/LeaderboardUiTesting.h"
#include "leaderboards/ui/LeaderboardEntryViewModel.h"
#include "tests/support/FakePictureCacheService.h"

namespace leaderboard_rows_test {

namespace {

using namespace Leaderboards;
using namespace LeaderboardUiTesting;
using Type = AbstractLeaderboardPanel::Type;

// A player type of its own matters here: a row's board type follows from the entry's player being
// an AbstractFacebookPlayer, while a Fixed player leaves it alone. The season index and the
// missing event summary are constants that satisfy the interface. An empty picture means the
// friend has none.
class Friend : public AbstractFacebookPlayer {
public:
    Friend(std::string id, std::string name, std::string picture = "")
        : AbstractFacebookPlayer(Profile(std::move(id), std::move(name), std::move(picture))) {}
    int32_t seasonIndex() const override { return 1; }
    std::shared_ptr<EventSummaryState> eventSummaryState() const override { return nullptr; }

private:
    // Static because it runs while the base class is still being constructed, when no member of
    // Friend may be used yet.
    static FacebookProfileData Profile(std::string id, std::string name, std::string picture) {
        FacebookProfileData profile;
        profile.appId = std::move(id);
        profile.name = std::move(name);
        profile.pictureUrl = std::move(picture);
        return profile;
    }
};

// MakeBoard(6, 2) makes P1 to P6 with the player at index 2, which is P3. The twin pushed at the
// end has the same name, so two entries match and the order of the entries decides which record
// becomes the active one.
TEST(LeaderboardRenderDataTest, OneRecordPerEntryWithItsTierAndTheLastMatchingNameIsTheActiveRecord) {
    Board board = MakeBoard(6, 2);
    // A second entry with the player's name (the server's stale copy) comes later: the last one wins.
    auto twin = std::make_shared<LeaderboardEntry>(std::make_shared<Fixed>("P3"));
    twin->rank = 7;
    board.results.entries->push_back(twin);
    // Thresholds are percentages of the bucket: 10% of 50 ends the second tier at rank 5, 25% is
    // 12.5 and comes out as 13, and 50% ends the last paid rank at 25. Each tier starts one rank
    // after the previous one ends.
    const LeaderboardRewardResponseData reply = Tiers({0, 10, 25, 50});  // (1,1) (2,5) (6,13) (14,25) of 50
    const auto data = LeaderboardUtils::GenerateLeaderboardEntriesData(
        board.active, board.results, LeaderboardType::GlobalEvent, reply, UserDataContent::TimeLimitedEvent);
    ASSERT_EQ(data.result.size(), 7u);
    // Rank 1 falls in tier 0, ranks 2 to 5 in tier 1, and ranks 6 and 7 in tier 2. The twin needs
    // its rank of 7 set by hand to get the last value.
    const std::vector<int32_t> tiers = {0, 1, 1, 1, 1, 2, 2};
    for (size_t k = 0; k < data.result.size(); ++k) {
        SCOPED_TRACE(k);
        // Compares pointers, so the records must share the board's entries and keep their order.
        EXPECT_EQ(data.result[k]->entry(), (*board.results.entries)[k]);
        EXPECT_EQ(data.result[k]->tierPlacement(), tiers[k]);
        EXPECT_TRUE(data.result[k]->hasRewards());
        // Both P3 records are flagged as the player's, the stale one at 2 as well as the twin at
        // 6. Only activeEntryRenderData singles one out.
        EXPECT_EQ(data.result[k]->isActivePlayer(), k == 2 || k == 6);
        EXPECT_EQ(data.result[k]->contentMode(), UserDataContent::TimeLimitedEvent);
    }
    EXPECT_EQ(data.activeEntryRenderData, data.result[6]);

    // A name that matches no entry must give a null active record, so callers have to be ready for
    // one.
    const auto none = LeaderboardUtils::GenerateLeaderboardEntriesData(
        std::make_shared<Fixed>("Nobody"), board.results, LeaderboardType::GlobalEvent, reply,
        UserDataContent::TimeLimitedEvent);
    EXPECT_EQ(none.activeEntryRenderData, nullptr);
    const auto empty = LeaderboardUtils::GenerateLeaderboardEntriesData(board.active, LeaderboardResults(),
                                                                        LeaderboardType::GlobalEvent, reply,
                                                                        UserDataContent::TimeLimitedEvent);
    EXPECT_TRUE(empty.result.empty());
}

// The rule depends on the player's type alone. Neither an active player nor rewards are needed, so
// null and an empty reply are passed to keep them out of the result.
TEST(LeaderboardRenderDataTest, AFriendsRowIsTypedFriendsEventWhateverTheBoardsType) {
    auto entry = std::make_shared<LeaderboardEntry>(std::make_shared<Friend>("id-1", "Ann"));
    auto plain = std::make_shared<LeaderboardEntry>(std::make_shared<Fixed>("Bob"));
    for (LeaderboardType type : {LeaderboardType::FriendsMainGame, LeaderboardType::GlobalEvent}) {
        EXPECT_EQ(LeaderboardUtils::GenerateLeaderboardEntryData(nullptr, entry, type, {},
                                                                 UserDataContent::Permanent)
                      ->leaderboardType(),
                  LeaderboardType::FriendsEvent);
        EXPECT_EQ(LeaderboardUtils::GenerateLeaderboardEntryData(nullptr, plain, type, {},
                                                                 UserDataContent::Permanent)
                      ->leaderboardType(),
                  type);
    }
}

// The order of the strings in heard is part of the check: an event raised twice, late or not at
// all changes the list.
TEST(LeaderboardEntryViewModelTest, ButtonsHideAndLoadingRaiseTheirEventsAndClicksCarryTheRecord) {
    auto record = std::make_shared<LeaderboardEntryRenderData>();
    auto model = std::make_shared<LeaderboardEntryViewModel>(record);
    std::vector<std::string> heard;
    auto a = model->onPrimaryButtonStateChanged().Subscribe([&] { heard.push_back("primary"); });
    auto b = model->onSecondaryButtonStateChanged().Subscribe([&] { heard.push_back("secondary"); });
    // The handler reads isHidden() while the event is being raised, so the view model has to store
    // the new state before it notifies. The other way round, Hide() would be heard as "shown".
    auto c = model->onHideStatusChanged().Subscribe(
        [&] { heard.push_back(model->isHidden() ? "hidden" : "shown"); });
    auto d = model->onLoadStarted().Subscribe([&] { heard.push_back("loading"); });
    auto e = model->onPrimaryButtonClicked().Subscribe([&](const LeaderboardEntryRenderData& data) {
        // Comparing addresses shows that the click passes on the very record the view model was
        // made with, not a copy of it.
        heard.push_back(&data == record.get() ? "click record" : "click other");
    });
    model->EnablePrimaryButton(true);
    // Disabling raises the event just as enabling does. Listeners get no value and must ask the
    // model for the current state.
    model->EnableSecondaryButton(false);
    model->Hide();
    model->Show();
    model->ShowLoadingDisplay();
    model->InvokePrimaryButtonClicked();
    EXPECT_TRUE(model->IsPrimaryButtonEnabled());
    EXPECT_FALSE(model->IsSecondaryButtonEnabled());
    EXPECT_EQ(heard, (std::vector<std::string>{"primary", "secondary", "hidden", "shown", "loading",
                                               "click record"}));

    // A click handler that drops the last owner of the view model.
    ViewModelPtr held = model;
    // From here on held is the only owner. The hide handler above captured model by reference and
    // would dereference a null pointer, so nothing below may call Hide() or Show().
    model.reset();
    int clicks = 0;
    auto f = held->onSecondaryButtonClicked().Subscribe([&](const LeaderboardEntryRenderData&) {
        ++clicks;
        held.reset();
    });
    // The handler empties held in the middle of the call, so the call goes through a plain
    // pointer. It passes only if the view model copes with losing its last owner while it is still
    // raising the event.
    auto* raw = held.get();
    raw->InvokeSecondaryButtonClicked();
    // Counts in a local variable, because the view model may no longer exist at this point.
    EXPECT_EQ(clicks, 1);
}

// The driver is declared before the world, so it is built first and destroyed last, and the
// world's nodes have it for their whole life.
struct PanelScene {
    Engine::Testing::FrameDriver driver;
    World world;

    template <class Panel>
    Panel* Make() {
        return world.MakePanel<Panel>();
    }
    // Fills a record directly instead of going through LeaderboardUtils, so a test picks the
    // active flag, tier and board type freely, even in combinations no board would produce.
    static ViewModelPtr ModelOf(const std::shared_ptr<LeaderboardEntry>& entry, bool active,
                                ActiveRewardTier tier = {},
                                LeaderboardType type = LeaderboardType::GlobalEvent) {
        auto record = std::make_shared<LeaderboardEntryRenderData>();
        record->SetData(type, active, UserDataContent::TimeLimitedEvent, entry, std::move(tier));
        return std::make_shared<LeaderboardEntryViewModel>(record);
    }
    static std::shared_ptr<LeaderboardEntry> Entry(const std::string& name, int32_t rank,
                                                   double progress = 0) {
        auto entry = std::make_shared<LeaderboardEntry>(std::make_shared<Fixed>(name));
        entry->rank = rank;
        entry->eventProgress = progress;
        return entry;
    }
};

// Nothing is rendered here on purpose: the load state has to come from the panel's own setup,
// before it has seen any view model.
TEST(LeaderboardPanelTest, ANewPanelShowsItsLoadStateAtHeaderHeight) {
    PanelScene scene;
    auto* panel = scene.Make<GlobalEventLeaderboardPanel>();
    EXPECT_EQ(panel->_nameText->text(), "Loading...");
    EXPECT_FALSE(panel->_rankContainer.Get()->activeSelf());
    EXPECT_FALSE(panel->_leaderboardProgressContainer.Get()->activeSelf());
    EXPECT_FALSE(panel->_panelButton->enabled());
    EXPECT_FLOAT_EQ(World::Height(panel), 167);
}

// A rank of -1 stands for an unranked entry. The text component is switched off rather than
// showing "-1".
TEST(LeaderboardPanelTest, RankTextHiddenForAnUnrankedEntryAndShownOtherwise) {
    PanelScene scene;
    auto* panel = scene.Make<GlobalEventLeaderboardPanel>();
    panel->RenderEntry(PanelScene::ModelOf(PanelScene::Entry("P1", 4), false));
    EXPECT_TRUE(panel->_rankText->enabled());
    EXPECT_EQ(panel->_rankText->text(), "4");
    EXPECT_TRUE(panel->_rankContainer.Get()->activeSelf());
    EXPECT_EQ(panel->_nameText->text(), "P1");
    EXPECT_TRUE(panel->_leaderboardProgressContainer.Get()->activeSelf());

    // Uses the same panel again, so the rank shown for P1 has to be taken back. Rows are reused
    // for other entries and must not keep leftovers.
    panel->RenderEntry(PanelScene::ModelOf(PanelScene::Entry("P2", -1), false));
    EXPECT_FALSE(panel->_rankText->enabled());
    EXPECT_EQ(panel->_nameText->text(), "P2");
}

// The height depends on the place and the margin on whose row it is. The two PlayerList cases
// differ only in own and get the same height of 167 but margins of 30 and 10.
TEST(LeaderboardPanelTest, HeightsByPlaceAndMarginsByOwnRow) {
    PanelScene scene;
    struct Case {
        Type type;
        bool own;
        float height;
        float margin;
    };
    const Case cases[] = {{Type::UserHeader, true, 167, 30},
                          {Type::UserFooter, true, 180, 30},
                          {Type::PlayerList, true, 167, 30},
                          {Type::PlayerList, false, 167, 10}};
    // One panel goes through all the cases, so the footer's 180 must be set back to 167 by the
    // PlayerList case after it.
    auto* panel = scene.Make<GlobalEventLeaderboardPanel>();
    for (const Case& c : cases) {
        // Packs both inputs into one number for the failure message: the place times ten, plus 1
        // for the player's own row.
        SCOPED_TRACE(int(c.type) * 10 + c.own);
        panel->RenderEntry(PanelScene::ModelOf(PanelScene::Entry("P1", 1), c.own), c.type);
        EXPECT_FLOAT_EQ(World::Height(panel), c.height);
        EXPECT_FLOAT_EQ(panel->_panelBackgroundRect->offsetMin().x, c.margin);
        // The right edge is inset by a negative offset, so a margin of 30 reads as 30 on the left
        // and -30 on the right.
        EXPECT_FLOAT_EQ(panel->_panelBackgroundRect->offsetMax().x, -c.margin);
    }
}

TEST(LeaderboardPanelTest, AnotherPlayersRowDuringTheEventFallsBackWithAWarningWhenTheThemeHasNoPanel) {
    PanelScene scene;
    auto* panel = scene.Make<GlobalEventLeaderboardPanel>();
    // Set after the panel was made, so the panel has to look at this when it renders rather than
    // remember it from its creation.
    scene.world.forCurrentEvent = true;
    Engine::Testing::LogCapture log;
    panel->RenderEntry(PanelScene::ModelOf(PanelScene::Entry("P1", 1), true), Type::PlayerList);
    // This check must stay before the second render. The capture keeps collecting, and afterwards
    // the warnings of P2's row would be in it too.
    EXPECT_FALSE(log.Contains(Engine::LogType::Warning, "[LeaderboardPanel]"))
        << "the own row takes the user panel";
    // A row that is not the player's wants the event's own background and name font. The scene's
    // theme supplies neither, so the panel draws with the main game's and warns once for the
    // background and once for the font.
    panel->RenderEntry(PanelScene::ModelOf(PanelScene::Entry("P2", 2), false), Type::PlayerList);
    EXPECT_TRUE(
        log.Contains(Engine::LogType::Warning,
                     "[LeaderboardPanel] Using main game leaderboard panel background instead of event one "
                     "because the event one is invalid!"));
    EXPECT_TRUE(
        log.Contains(Engine::LogType::Warning,
                     "[LeaderboardPanel] Using main game leaderboard name font material instead of event "
                     "one because the event one is invalid!"));
}

TEST(LeaderboardPanelTest, TheRowFollowsItsViewModelUntilGivenAnother) {
    PanelScene scene;
    auto* panel = scene.Make<GlobalEventLeaderboardPanel>();
    // The entry is kept in a variable because its progress is changed further down, behind the
    // view model's back.
    const auto entry = PanelScene::Entry("P1", 1, 1500);
    ViewModelPtr first = PanelScene::ModelOf(entry, false);
    panel->RenderEntry(first);
    EXPECT_EQ(panel->_cashText->text(), "1500");
    first->EnablePrimaryButton(true);
    EXPECT_TRUE(panel->_panelButton->enabled());
    first->Hide();
    EXPECT_FALSE(panel->isShown());
    first->Show();
    EXPECT_TRUE(panel->isShown());
    entry->eventProgress = 2500;
    // Assigning eventProgress notifies nobody. The text moves from 1500 to 2500 only because the
    // entry's event is raised after the assignment, so the order of these two lines counts.
    entry->OnEventProgressChanged.Invoke();
    EXPECT_EQ(panel->_cashText->text(), "2500");

    ViewModelPtr second = PanelScene::ModelOf(PanelScene::Entry("P2", 2), false);
    // Rendering another view model has to end the subscriptions to the first one. If they stayed,
    // the next two calls would hide and disable P2's row.
    panel->RenderEntry(second);
    first->Hide();
    first->EnablePrimaryButton(false);
    EXPECT_TRUE(panel->isShown()) << "the old view model no longer reaches the row";
    EXPECT_EQ(panel->_nameText->text(), "P2");
    // Shows that the row did not merely go deaf: it still follows the view model it was given
    // last.
    second->ShowLoadingDisplay();
    EXPECT_EQ(panel->_nameText->text(), "Loading...");
}

// The button is shown only if all three conditions hold. The three failing cases each switch off
// exactly one, so a condition that is no longer checked makes one named case fail.
TEST(LeaderboardPanelTest, TheSquadRowsRewardButtonNeedsEventRewardsThePanelsConsentAndAPayingTier) {
    struct Case {
        const char* what;
        bool eventHasRewards;
        bool panelAllows;
        bool tierPays;
        bool shown;
    };
    const Case cases[] = {{"all three", true, true, true, true},
                          {"the event pays no leaderboard rewards", false, true, true, false},
                          {"the panel does not show rewards", true, false, true, false},
                          {"the row's tier pays nothing", true, true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PanelScene scene;
        scene.world.eventHasRewards = c.eventHasRewards;
        auto* panel = scene.Make<GlobalEventLeaderboardPanel>();
        panel->Setup(c.panelAllows);
        // Tier 2 covers ranks 6 to 13, and the entry made below has rank 7, so tier and rank
        // agree.
        const ActiveRewardTier tier(RewardTier(2, c.tierPays), GroupPlacement(6, 13));
        ViewModelPtr model = PanelScene::ModelOf(PanelScene::Entry("P7", 7), false, tier);
        // Enabled before the panel knows the view model, so no event reaches the panel. It has to
        // read the current state when it renders.
        model->EnableSecondaryButton(true);
        panel->RenderEntry(model);
        EXPECT_EQ(panel->_rewardButton->node()->activeSelf(), c.shown);
        // A hidden button has no taps or enabled state worth checking, so the failing cases stop
        // here.
        if (!c.shown)
            continue;
        EXPECT_TRUE(panel->_rewardButton->enabled());
        int taps = 0;
        auto tapped =
            model->onSecondaryButtonClicked().Subscribe([&](const LeaderboardEntryRenderData& data) {
                EXPECT_EQ(data.tierPlacement(), 2);
                ++taps;
            });
        // Rendered twice, the button still raises one tap.
        panel->RenderEntry(model);
        // The model has been rendered a second time by now. If the click handler were added again
        // instead of replaced, this single tap would count as 2.
        panel->_rewardButton->onClick.Invoke();
        EXPECT_EQ(taps, 1);
        model->EnableSecondaryButton(false);
        EXPECT_FALSE(panel->_rewardButton->enabled());
    }
}

TEST(LeaderboardPanelTest, AFriendsPictureComesFromTheCacheAndALateAnswerForAnotherFriendIsDropped) {
    PanelScene scene;
    // Holds requests back until Deliver is called, which lets the test choose the order in which
    // answers arrive.
    Testing::FakePictureCacheService pictures;
    LeaderboardUiSources::Get().pictures = [&pictures]() -> IPictureCacheService* { return &pictures; };
    auto* panel = scene.Make<FacebookEventLeaderboardPanel>();
    auto entryOf = [](std::shared_ptr<AbstractPlayer> player) {
        auto entry = std::make_shared<LeaderboardEntry>(std::move(player));
        entry->rank = 1;
        return entry;
    };
    panel->RenderEntry(
        PanelScene::ModelOf(entryOf(std::make_shared<Friend>("a", "Ann", "http://pics/ann")), false));
    // While the answer is outstanding the picture stays off and the loading animation runs, so the
    // previous friend's face is never seen on this row.
    EXPECT_FALSE(panel->_profilePicture->enabled());
    EXPECT_TRUE(panel->_loadingAnimator->node()->activeSelf());
    // Drawn again for a friend without a picture before the answer: that friend keeps the state.
    panel->RenderEntry(PanelScene::ModelOf(entryOf(std::make_shared<Friend>("b", "Bob")), false));
    panel->RenderEntry(
        PanelScene::ModelOf(entryOf(std::make_shared<Friend>("c", "Cy", "http://pics/cy")), false));
    // Three friends were drawn but only two requests made: Bob has no picture address, so nothing
    // is asked for him.
    ASSERT_EQ(pictures.requests.size(), 2u);
    // The panel now belongs to Cy, yet Ann's request is still open. An answer has to be matched to
    // the friend currently shown, not just to the panel that asked.
    pictures.Deliver("http://pics/ann");
    EXPECT_FALSE(panel->profilePictureLoaded()) << "Ann's answer does not land on Cy's row";
    EXPECT_FALSE(panel->_profilePicture->enabled());
    pictures.Deliver("http://pics/cy");
    EXPECT_TRUE(panel->profilePictureLoaded());
    EXPECT_TRUE(panel->_profilePicture->enabled());
    // The fake names the sprite after the address it was requested by, which tells whose picture
    // arrived.
    EXPECT_EQ(panel->_profilePicture->sprite()->name, "http://pics/cy");
    EXPECT_FALSE(panel->_loadingAnimator->node()->activeSelf());
}

}  // namespace

}  // namespace leaderboard_rows_test
