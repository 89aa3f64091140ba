// The event's leaderboard dialogs opened through the screen manager over the
// program's boards and a scripted backend: the tabs by feature flags, the
// squad's tab title, the switch analytics, the error dialogs' overlay, the
// social log-out, and the results dialog's button.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/testing/LogCapture.h"
#include "leaderboards/FacebookLeaderboards.h"
#include "leaderboards/GlobalLeaderboardService.h"
#include "leaderboards/GlobalResultsLeaderboardService.h"
#include "leaderboards/LTE_Events.h"
#include "leaderboards/LeaderboardServices.h"
#include "leaderboards/LeaderboardTesting.h"
#include "leaderboards/LeaderboardUiTesting.h"
#include "leaderboards/ui/LeaderboardDialogs.h"
#include "tests/ui/ScreenTesting.h"
#include "ui/LeaderboardTab.h"
#include "ui/TabGroup.h"
#include "ui/ports/BasicDialog.h"

namespace leaderboard_dialogs_test {

namespace {

using namespace Leaderboards;
using Engine::Json;
using Feature = FeatureSettings::Feature;

// Tabs, their pages (the two boards), the overlay, close and rewards buttons.
std::string DialogDocument(const std::string& name, const std::string& type, const std::string& friendsView,
                           const std::string& globalView, const std::string& globalField,
                           const std::string& extraFields) {
    // Builds the dialog's node tree as JSON, in which a field finds its node through the id given
    // in "$node". The two dialogs differ in component type, board types and the name of the global
    // board's field. The extra fields are pasted straight after the last common field, so they
    // must begin with a comma. The global tab's label starts as "SQUAD", the title that stays
    // while no bucket is known, and the overlay starts inactive.
    return R"({"name": ")" + name + R"(", "id": "dialog",
      "components": [{"$type": "RectTransform", "fields": {"sizeDelta": {"x": 1000, "y": 1600}}},
        {"$type": ")" +
           type + R"(", "fields": {
          "_tabGroup": {"$node": "tabs"}, "_globalTab": {"$node": "globalTab"},
          "_globalTabText": {"$node": "globalTabText"}, "_friendsTab": {"$node": "friendsTab"},
          "_friendsTabText": {"$node": "friendsTabText"}, "_overlay": {"$node": "overlay"},
          "_friendsLeaderboard": {"$node": "friendsPage"}, ")" +
           globalField + R"(": {"$node": "globalPage"},
          "_closeButton": {"$node": "close"}, "_rewardsButton": {"$node": "rewards"})" +
           extraFields + R"(}}],
      "children": [
        {"name": "Tabs", "id": "tabs", "components": [{"$type": "RectTransform"}, {"$type": "TabGroup"}],
         "children": [
          {"name": "GlobalTab", "id": "globalTab", "components": [{"$type": "RectTransform"}, {"$type": "Image"},
             {"$type": "Button"}, {"$type": "LeaderboardTab", "fields": {"_tabDisplay": {"$node": "globalPage"},
               "_buttonText": {"$node": "globalTabText"}}}],
           "children": [{"name": "Label", "id": "globalTabText", "components": [{"$type": "RectTransform"},
             {"$type": "RichText", "fields": {"text": "SQUAD"}}]}]},
          {"name": "FriendsTab", "id": "friendsTab", "components": [{"$type": "RectTransform"}, {"$type": "Image"},
             {"$type": "Button"}, {"$type": "SingleTab", "fields": {"_tabDisplay": {"$node": "friendsPage"}}}],
           "children": [{"name": "Label", "id": "friendsTabText", "components": [{"$type": "RectTransform"},
             {"$type": "RichText"}]}]}]},
        {"name": "GlobalPage", "id": "globalPage", "components": [{"$type": "RectTransform"}, {"$type": ")" +
           globalView + R"("}]},
        {"name": "FriendsPage", "id": "friendsPage", "components": [{"$type": "RectTransform"}, {"$type": ")" +
           friendsView + R"("}]},
        {"name": "Overlay", "id": "overlay", "active": false, "components": [{"$type": "RectTransform"}]},
        {"name": "Close", "id": "close", "components": [{"$type": "RectTransform"}, {"$type": "Image"}, {"$type": "Button"}]},
        {"name": "Rewards", "id": "rewards", "components": [{"$type": "RectTransform"}, {"$type": "Image"}, {"$type": "Button"}],
         "children": [{"name": "Label", "id": "rewardsText", "components": [{"$type": "RectTransform"}, {"$type": "RichText"}]}]},
        {"name": "Header", "id": "header", "components": [{"$type": "RectTransform"}, {"$type": "RichText"}]}]})";
}

// A social service that is logged in and answers inside the call, with a fixed profile and no
// friends, so the friends board can load without a scripted reply. It ignores the error callbacks;
// a test that needs a failure removes the service from the sources instead.
class ScriptedSocial final : public LeaderboardSocial {
public:
    bool IsLoggedIn() const override { return true; }
    void RequestUsersFacebookProfile(ProfileAction onComplete, ErrorAction) override {
        onComplete(FacebookProfileData{"app-me", "Sam", "", false});
    }
    void RequestFacebookFriends(FriendsAction onComplete, ErrorAction) override { onComplete({}); }
    Engine::Subscribable<>& onLoggedIn() override { return loggedIn; }
    Engine::Subscribable<>& onLoggedOut() override { return loggedOut; }
    // Public so that a test can fire a log-out directly. IsLoggedIn keeps returning true
    // afterwards, so what follows is a response to the event itself.
    Engine::Event<> loggedIn, loggedOut;
};

// Holds all that one dialog needs and restores the global sources and services when it ends. It is
// a plain struct and not a test fixture, so tests that loop over cases can build a new one for
// each pass, with no request, tab or counter carried over.
struct DialogScene {
    ScreenTest::Scene screens;
    LeaderboardUiTesting::World ui;
    LeaderboardTesting::ScriptedBackend backend;
    ScriptedSocial social;
    Leaderboards::LeaderboardSources savedSources;
    LeaderboardServices savedServices;
    // Both flags start on, which opens the dialog on the squad tab. A feature not listed here
    // reads as false, because the map's operator[] adds a missing key with that value.
    std::map<Feature, bool> features = {{Feature::NonFriendLeaderboardEnabled, true},
                                        {Feature::NonFriendLeaderboardShow, true}};
    std::shared_ptr<UserData> user = std::make_shared<UserData>();
    Engine::DateTime now{2027, 1, 2, 0, 0, 0, Engine::DateTimeKind::Utc};
    Engine::Node* services = nullptr;
    int facebookErrors = 0;
    // Empty until showFacebookError has been called. The test calls them to play the moments when
    // the error dialog is ready and when it is closed.
    std::function<void()> facebookReady, facebookClosed;
    int attWarnings = 0;

    DialogScene() {
        // Copies of both globals are taken before either is reset below; the destructor writes
        // them back.
        savedSources = LeaderboardSources::Get();
        savedServices = LeaderboardServices::Get();
        auto& sources = LeaderboardSources::Get();
        // Starts from a blank set, so nothing configured by an earlier test stays active. The
        // sources are filled in before the services are created further down, so a service that
        // reads them as it starts finds the scripted ones.
        sources = LeaderboardSources();
        sources.backend = &backend;
        sources.social = &social;
        sources.utcNow = [this] { return now; };
        sources.deviceUtcNow = [this] { return now; };
        sources.userData = [this] { return user; };
        sources.getFeature = [this](Feature feature) { return features[feature]; };
        // Reports completion within the call, so no step of a test has to wait for a save.
        sources.remoteSave = [](std::function<void(const std::string&)> done) { done(""); };
        sources.inEventContent = [] { return true; };
        sources.accountUid = [] { return std::string("account-1"); };
        sources.playerId = [] { return std::string("device-player"); };
        sources.fileSecret = [] { return std::string("file-secret"); };
        sources.dataFolder = [this] { return screens.driver.dataFolder(); };
        user->currentUserDataProgress = std::make_shared<UserProgressData>();
        user->SetHasSeenRewardedLeaderboardFTUE(true);
        // The same event id appears in the bucket replies the tests send, so those replies are for
        // the player's current event.
        user->eventSummaryState()->SetEventID("fair");
        user->eventSummaryState()->SetHasBeenBucketed(true);
        // The name request is answered automatically, while bucket requests stay open until a test
        // replies or fails them. That lets a test look at the tab while it is still loading.
        backend.autoReply["username"] = Json{{"username", "Player7"}};

        services = Engine::Node::Create("Services");
        auto& boards = LeaderboardServices::Get();
        boards = LeaderboardServices();
        boards.global = services->AddComponent<GlobalLeaderboardService>();
        boards.results = services->AddComponent<GlobalResultsLeaderboardService>();
        boards.friends = services->AddComponent<FacebookLeaderboardService>();
        boards.friendsEvent = services->AddComponent<FacebookEventLeaderboardService>();
        // The event board of friends works on top of the general friends service, so it is given
        // the same instance that is initialised next.
        boards.friendsEvent->friends = boards.friends;
        boards.friends->Initialize();

        LeaderboardUiSources& ui = LeaderboardUiSources::Get();
        ui.screens = [this] { return screens.screens; };
        // Opens nothing and keeps the two callbacks. The overlay count can then be checked before
        // the dialog is ready, while it is open and after it closes.
        ui.showFacebookError = [this](const FacebookConnectServiceError*, const std::string&,
                                      std::function<void()> ready, std::function<void()> closed) {
            ++facebookErrors;
            facebookReady = std::move(ready);
            facebookClosed = std::move(closed);
        };
        ui.trackingWarningNeeded = [this] { return attWarnings < 0; };

        // The two bottom values, 200 and 40, are what the rewards button test reads back as the
        // lower edge of the global list.
        screens.AddDialog(
            "EventLeaderboardDialog",
            DialogDocument("EventLeaderboardDialog", "EventLeaderboardDialog", "FacebookEventLeaderboard",
                           "GlobalLeaderboard", "_globalLeaderboard",
                           R"(, "_rewardButtonText": {"$node": "rewardsText"},
                                            "_globalListTransform": {"$node": "globalPage"},
                                            "_globalListBottomWithRewardsButton": 200,
                                            "_globalListBottomWithoutRewardsButton": 40)"));
        // Two nodes are listed as explosion anchors, which is why collecting is expected to give
        // two points.
        screens.AddDialog("EventResultsLeaderboardDialog",
                          DialogDocument("EventResultsLeaderboardDialog", "EventResultsLeaderboardDialog",
                                         "FacebookResultsLeaderboard", "GlobalResultsLeaderboard",
                                         "_globalResultsLeaderboard",
                                         R"(, "_rewardsButtonText": {"$node": "rewardsText"},
                                            "_eventResultsHeaderText": {"$node": "header"},
                                            "_rewardExplosionTransforms": [{"$node": "close"}, {"$node": "rewards"}])"));
        screens.driver.Step();
    }
    // The services are destroyed and the driver stepped while the sources still point at this
    // scene's fakes, so any work done in that teardown finds them alive. The saved globals return
    // last; until then they refer to members that are about to disappear.
    ~DialogScene() {
        Engine::Node::Destroy(services);
        screens.driver.Step();
        LeaderboardSources::Get() = savedSources;
        LeaderboardServices::Get() = savedServices;
    }

    // Passes the rewards before Setup, since the layout of the rewards button depends on them, and
    // then steps three times to let the boards start. With no argument the reply has no tiers. It
    // returns null if the dialog did not open, so callers assert on the result before using it.
    EventLeaderboardDialog* OpenEventDialog(const LeaderboardRewardResponseData& reply = {}) {
        auto* dialog = screens.Open<EventLeaderboardDialog>("EventLeaderboardDialog", false);
        if (dialog == nullptr) {
            // Turns the captured log into test failures, so that a broken dialog document shows
            // its reason and not just a null pointer.
            for (const auto& entry : screens.log.entries())
                ADD_FAILURE() << entry.message;
            return nullptr;
        }
        dialog->SetLeaderboardRewards(reply);
        dialog->Setup();
        screens.driver.Step(3);
        return dialog;
    }
    // Picks the tab switches out of the recorded actions. The prefix "switchLeaderboard " is 18
    // characters long with its space, so "switchLeaderboard social" yields "social". Calling rfind
    // with position 0 matches at the start of the text only.
    std::vector<std::string> Switches() const {
        std::vector<std::string> switches;
        for (const std::string& action : ui.actions)
            if (action.rfind("switchLeaderboard ", 0) == 0)
                switches.push_back(action.substr(18));
        return switches;
    }
};

TEST(EventLeaderboardDialogTest, WithTheGlobalBoardsOffItOpensOnTheFriendsTabAndAsksNoBucket) {
    DialogScene scene;
    scene.features[Feature::NonFriendLeaderboardEnabled] = false;
    auto* dialog = scene.OpenEventDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->_tabGroup->selected(), dialog->_friendsTab.Get());
    EXPECT_FALSE(dialog->_globalTab->isEnabled());
    // The disabled board must not cost a request: asking for a bucket here would show that the
    // hidden tab still starts loading.
    EXPECT_EQ(scene.backend.Asked("bucket"), 0);
    EXPECT_EQ(dialog->_friendsTabText->text(), "FRIENDS");
    EXPECT_TRUE(dialog->_friendsLeaderboard->isLoaded());
}

TEST(EventLeaderboardDialogTest, EnabledButNotShownTheSquadLoadsBehindTheFriendsTab) {
    DialogScene scene;
    scene.features[Feature::NonFriendLeaderboardShow] = false;
    auto* dialog = scene.OpenEventDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(scene.backend.Asked("bucket"), 1) << "one bucket request shared by the tab and the board";
    EXPECT_EQ(dialog->_tabGroup->selected(), dialog->_friendsTab.Get());
    EXPECT_FALSE(dialog->_globalTab->isEnabled());
    // Bucket ids count from zero and the title from one, so bucket 3 is shown as "SQUAD #4". The
    // title is set even though the tab itself is disabled.
    scene.backend.Reply("bucket", LeaderboardTesting::Bucket(3, "fair", scene.now, scene.now, {}));
    scene.screens.driver.Step(3);
    EXPECT_TRUE(dialog->_globalLeaderboard->isLoaded());
    EXPECT_EQ(dialog->_globalTabText->text(), "SQUAD #4");
}

TEST(EventLeaderboardDialogTest, BucketZeroIsSquadOneAndAFailedBucketKeepsTheLoadingTab) {
    // Bucket 0 is a valid answer and must not be taken for a missing one. Running it beside the
    // failure shows the difference: the first ends the loading state and adds a number, the second
    // leaves both the flag and the plain title as they were.
    for (const bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "failed" : "bucket 0");
        DialogScene scene;
        Engine::Testing::LogCapture log;
        auto* dialog = scene.OpenEventDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->_tabGroup->selected(), dialog->_globalTab.Get());
        // Checked before any answer is sent, so the flag's value after the reply or the failure
        // can be read as a change or as no change.
        EXPECT_TRUE(dialog->_globalTab->_isBucketIdLoading);
        if (fail)
            scene.backend.Fail("bucket", BackendError::BackendErrorTypeKey::WWW);
        else
            scene.backend.Reply("bucket", LeaderboardTesting::Bucket(0, "fair", scene.now, scene.now, {}));
        scene.screens.driver.Step(3);
        EXPECT_EQ(dialog->_globalTabText->text(), fail ? "SQUAD" : "SQUAD #1");
        EXPECT_EQ(dialog->_globalTab->_isBucketIdLoading, fail);
        EXPECT_EQ(log.Contains(Engine::LogType::Log, "Player is in bucket: 0"), !fail);
        EXPECT_EQ(log.Contains(Engine::LogType::Log, "Unable to request Bucket Data from service: "), fail);
    }
}

TEST(EventLeaderboardDialogTest, OpeningSendsNoSwitchAndEverySwitchSendsOne) {
    DialogScene scene;
    auto* dialog = scene.OpenEventDialog();
    ASSERT_NE(dialog, nullptr);
    scene.backend.Reply("bucket", LeaderboardTesting::Bucket(0, "fair", scene.now, scene.now, {}));
    scene.screens.driver.Step(3);
    // Opening selects a tab too, and that selection must not be reported as a switch by the
    // player.
    EXPECT_TRUE(scene.Switches().empty());
    dialog->_tabGroup->SelectTab(dialog->_friendsTab.Get());
    dialog->_tabGroup->SelectTab(dialog->_globalTab.Get());
    dialog->_tabGroup->SelectTab(dialog->_globalTab.Get());  // already selected: no switch
    EXPECT_EQ(scene.Switches(), (std::vector<std::string>{"social", "global"}));
}

TEST(EventLeaderboardDialogTest, TwoErrorDialogsKeepTheOverlayUntilBothClose) {
    DialogScene scene;
    auto* dialog = scene.OpenEventDialog();
    ASSERT_NE(dialog, nullptr);
    // The squad fails (a message box), then the friends (the social error dialog).
    scene.backend.Fail("bucket", BackendError::BackendErrorTypeKey::WWW);
    // Gives the message box time to open, as the next line looks it up by type among the open
    // dialogs.
    scene.screens.driver.Step(5);
    auto* box = scene.screens.screens->GetDialog<BasicDialog>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(dialog->numOfOverlayRequests(), 1);
    dialog->_friendsLeaderboard->AddErrorListener({});
    // Without a social service the friends board fails as soon as its tab is selected, which
    // brings up the second error while the first box is still open.
    LeaderboardSources::Get().social = nullptr;
    dialog->_tabGroup->SelectTab(dialog->_friendsTab.Get());
    scene.screens.driver.Step(3);
    // Stops here if the error was not shown, because facebookReady would be empty and calling it
    // would throw.
    ASSERT_EQ(scene.facebookErrors, 1);
    scene.facebookReady();
    // The overlay is counted, not switched: the box holds one request and the social error adds
    // another once it is ready. Closing the box takes the count from 2 to 1 and leaves the overlay
    // on; closing the social error takes it to 0 and hides it.
    EXPECT_EQ(dialog->numOfOverlayRequests(), 2);
    Engine::Node* overlay = dialog->_overlay.Get();
    EXPECT_TRUE(overlay->activeSelf());
    box->Close();
    scene.screens.driver.Step();
    EXPECT_TRUE(overlay->activeSelf()) << "the social error is still open";
    scene.facebookClosed();
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_EQ(dialog->numOfOverlayRequests(), 0);
    // Leaving the friends tab after its error: back to the squad.
    EXPECT_EQ(dialog->_tabGroup->selected(), dialog->_globalTab.Get());
}

TEST(EventLeaderboardDialogTest, ALogOutGoesBackToTheSquadOrClosesWithoutIt) {
    for (const bool squad : {true, false}) {
        SCOPED_TRACE(squad ? "with the squad" : "friends only");
        DialogScene scene;
        scene.features[Feature::NonFriendLeaderboardEnabled] = squad;
        auto* dialog = scene.OpenEventDialog();
        ASSERT_NE(dialog, nullptr);
        dialog->_tabGroup->SelectTab(dialog->_friendsTab.Get());
        scene.social.loggedOut.Invoke();
        // With the squad enabled there is a tab to fall back to, so the dialog stays open. Without
        // it the friends tab was the whole content, and the dialog closes.
        EXPECT_EQ(dialog->isClosed(), !squad);
        if (squad) {
            EXPECT_EQ(dialog->_tabGroup->selected(), dialog->_globalTab.Get());
        }
    }
}

TEST(EventLeaderboardDialogTest, TheRewardsButtonShowsOnlyForAReplyWithTiersAndAsksForTheTiersDialog) {
    for (const bool tiers : {true, false}) {
        SCOPED_TRACE(tiers ? "tiers" : "no tiers");
        DialogScene scene;
        std::vector<int32_t> asked;
        // The returned subscription is kept in a variable for the length of the pass. It is
        // declared after the vector its handler writes to, so it is destroyed first.
        auto heard = Features::Events::LTE_Events::OnLeaderboardRewardDialogRequested().Subscribe(
            [&](int32_t placement) { asked.push_back(placement); });
        auto* dialog = scene.OpenEventDialog(tiers ? LeaderboardUiTesting::Tiers({0, 10})
                                                   : LeaderboardRewardResponseData());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->_rewardsButton->node()->activeSelf(), tiers);
        // The list ends higher when the button is shown, leaving room for it beneath, and reaches
        // further down when it is hidden.
        EXPECT_FLOAT_EQ(dialog->_globalListTransform->offsetMin().y, tiers ? 200 : 40);
        EXPECT_EQ(dialog->_rewardButtonText->text(), "REWARDS");
        // Invoking the event bypasses the button's visibility, so the request is also expected in
        // the pass where the button is hidden. It carries -1 both times.
        dialog->_rewardsButton->onClick.Invoke();
        EXPECT_EQ(asked, (std::vector<int32_t>{-1}));
    }
}

TEST(EventResultsLeaderboardDialogTest,
     TheButtonContinuesOnlyWhenTheRankPaysAndCollectGivesTheAnchorsPoints) {
    struct Case {
        const char* what;
        int32_t rank;
        bool tiers;
        const char* label;
    };
    // The board has 45 players and the last tier ends at 25 %, a little past rank 11. Rank 3 is
    // inside the 10 % tier, which ends between ranks 4 and 5, while rank 40 is below all tiers.
    // The third case keeps the paying rank but gives no tiers, so the label depends on both.
    const Case cases[] = {{"a paying rank", 3, true, "CONTINUE"},
                          {"a rank below the tiers", 40, true, "DONE"},
                          {"no reply and no tiers asset", 3, false, "DONE"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DialogScene scene;
        // The second argument is the player's position counted from zero, so rank 3 is passed as
        // 2.
        LeaderboardUiTesting::Board board = LeaderboardUiTesting::MakeBoard(45, c.rank - 1);
        // Set before the dialog is opened, as the results are not handed to it directly. The
        // scene's destructor puts the earlier services back, and these results go with them.
        LeaderboardServices::Get().latestResults = board.results;
        auto* dialog =
            scene.screens.Open<EventResultsLeaderboardDialog>("EventResultsLeaderboardDialog", false);
        ASSERT_NE(dialog, nullptr);
        dialog->SetEventRewards(c.tiers ? LeaderboardUiTesting::Tiers({0, 10, 25})
                                        : LeaderboardRewardResponseData());
        dialog->Setup();
        // Read straight after Setup with no driver step between, so the label has to be set within
        // that call.
        EXPECT_EQ(dialog->_rewardsButtonText->text(), c.label);
        EXPECT_EQ(dialog->_eventResultsHeaderText->text(), "FINAL RESULTS");
        EXPECT_FALSE(dialog->_closeButton->node()->activeSelf()) << "the collect layout";
        EXPECT_TRUE(dialog->_rewardsButton->node()->activeSelf());
        std::vector<Engine::Vector2> points;
        auto collected =
            dialog->OnCollect.Subscribe([&](const std::vector<Engine::Vector2>& p) { points = p; });
        // Taken before the click, because the click closes the dialog. The comparison below then
        // holds the collected points against the positions the anchors had while it was open.
        const std::vector<Engine::Vector2> anchors = dialog->rewardExplosionPoints();
        dialog->_rewardsButton->onClick.Invoke();
        // Collecting sends the points in all three cases, including those labelled "DONE"; the
        // label changes what the player reads, not what the button does.
        EXPECT_EQ(points.size(), 2u);
        EXPECT_EQ(points, anchors);
        EXPECT_TRUE(dialog->isClosed());
    }
}

}  // namespace

}  // namespace leaderboard_dialogs_test
