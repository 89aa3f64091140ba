// The welcome back over the real player-data service and screen manager: a
// returning player in the permanent world with cash earned while away, the
// plain dialog's blueprint under its lookup key, the game clock on the
// screens' frames.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "app/FeatureSettings.h"
#include "app/ResetQueue.h"
#include "app/TimerService.h"
#include "engine/Json.h"
#include "engine/Node.h"
#include "player/UserDataService.h"
#include "player/records/PlayerRecordSources.h"
#include "player/records/User.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"
#include "rewards/welcomeback/GameWelcomeBackService.h"
#include "rewards/welcomeback/WelcomeBackDialog.h"
#include "support/DataFixtures.h"
#include "support/FakeDataManager.h"
#include "support/FakeSeasonService.h"
#include "tests/ui/ScreenTesting.h"

namespace welcome_back_service_test {

namespace {

using Content = UserDataContent;
using Engine::TimeSpan;
using Services::GameWelcomeBackService;

// The fixture registers this blueprint for the dialog. Its `$node` values name the ids of the
// children below, so an id renamed on one side alone breaks the link. The tests read the three
// linked fields directly, which is why both texts and the button have to be present.
constexpr const char* kWelcomeBackDocument = R"({
  "name": "WelcomeBackDialog", "id": "dialog",
  "components": [{"$type": "RectTransform"}, {"$type": "WelcomeBackDialog", "fields": {
      "_awayTimeText": {"$node": "away"}, "_cashAmountText": {"$node": "cash"},
      "_confirmButton": {"$node": "ok"}}}],
  "children": [
    {"name": "Away", "id": "away", "components": [{"$type": "RectTransform"}, {"$type": "RichText"}]},
    {"name": "Cash", "id": "cash", "components": [{"$type": "RectTransform"}, {"$type": "RichText"}]},
    {"name": "Ok", "id": "ok", "components": [{"$type": "RectTransform"}, {"$type": "Image"}, {"$type": "Button"}]}
  ]})";

// Members are destroyed in reverse order, so the scene, declared first, outlives the player
// service, the records and the subscription. Several sources installed in SetUp hold `this` or the
// address of `player`; TearDown has to take them out while the fixture still exists.
class WelcomeBackTest : public ::testing::Test {
protected:
    // The order matters here: types are registered before documents or components use them, the
    // clock runs before it serves as the player's time, and the records are reachable before the
    // player service is started. The service under test comes last, so it starts with the player
    // data in place.
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        // `tzset` makes the C library read the changed variable, so local time no longer depends
        // on the machine that runs the tests.
        tzset();
        WelcomeBackDialog::RegisterType();
        FeatureSettings::ResetInstance();
        clock = Engine::Node::Create("Loading")->AddComponent<TimerService>();
        clock->Initialize();
        CoreConfigurationData::RegisterTypes();
        data.configuration = Testing::MakeRecord<CoreConfigurationData>({{"_hackAddedCashWhenAt0Cash", 250}});
        UserData::SetCurrentSource([this] { return user->userData(); });
        // Only TimeLimitedEvent gets the `event` record; every other mode, None and Both included,
        // is answered with `permanent`.
        PlayerRecordSources::Edit().progress = [this](Content mode) {
            return mode == Content::TimeLimitedEvent ? event : permanent;
        };
        UserDataService::Install(&player);
        player.SetNowSource([this] { return clock->now(); });
        player.PostServicesInitialization();
        player.SetContentMode(Content::Permanent);
        user->userData()->SetIsFirstStart(false);
        // The permanent world was last active two hours before the clock's present time. Tests
        // that call `CheckWelcomeBack` pass their own time away instead.
        permanent->SetLastActiveTime(clock->now().AddSeconds(-7200));
        scene.AddDialog("WelcomeBackDialog", kWelcomeBackDocument);
        service = Engine::Node::Create("Services")->AddComponent<GameWelcomeBackService>();
        service->Initialize();
        // The subscription is kept in a member so that it lasts beyond SetUp. The cast leaves
        // `opened` null for a dialog of another type, so a non-null `opened` proves that a
        // WelcomeBackDialog was shown.
        shown = service->onDialogShown.Subscribe(
            [this](DialogBase* dialog) { opened = dynamic_cast<WelcomeBackDialog*>(dialog); });
    }
    // Hooks, sources and settings are shared by the whole process and would carry over into the
    // next test. The hooks go first because some of them refer to local variables of the test
    // body, which has already ended. The mode goes back to None while the player service and the
    // progress source are still installed.
    void TearDown() override {
        GameWelcomeBackService::hooks() = {};
        player.SetContentMode(Content::None);
        UserDataService::Install(nullptr);
        PlayerRecordSources::Edit().progress = nullptr;
        UserData::SetCurrentSource(nullptr);
        FeatureSettings::ResetInstance();
        ResetQueue::RunResetSteps();
    }

    void Earned(double cash) { user->userData()->SetCashWhileAway(cash); }
    // The values go into the shared settings instance and stay there until a later call changes
    // them or SetUp or TearDown resets the instance.
    void Settings(const char* json) {
        FeatureSettings::instance().ProcessFeatureSettingsData(Engine::ParseJson(json));
    }
    // The reference is followed without a null check, so call this only after `opened` has been
    // asserted and its text fields are linked.
    std::string Text(const Engine::ComponentReference<Engine::RichText>& text) { return text.Get()->text(); }

    ScreenTest::Scene scene;
    Testing::FakeDataManager data;
    Testing::FakeSeasonService seasons;
    // `clock`, `service` and `opened` point at components that belong to nodes. The fixture does
    // not delete them, and a pointer must not be used once its node has been destroyed.
    TimerService* clock = nullptr;
    std::shared_ptr<User> user = std::make_shared<User>();
    std::shared_ptr<UserProgressData> permanent = std::make_shared<UserProgressData>();
    std::shared_ptr<UserProgressData> event = std::make_shared<UserProgressData>();
    UserDataService player;
    GameWelcomeBackService* service = nullptr;
    WelcomeBackDialog* opened = nullptr;
    // The late-start test assigns this again, so that `opened` follows its own service instead of
    // the one from SetUp.
    Engine::Subscription shown;
};

// Follows one return from start to end: 1234.5 earned in 7200 seconds opens the dialog, the
// callback is held back while it is open, and the confirm click releases it exactly once.
TEST_F(WelcomeBackTest, AReturnWithEarningsShowsThemAndFinishesWhenTheDialogCloses) {
    Earned(1234.5);
    int finished = 0;
    service->CheckWelcomeBack(TimeSpan::FromSeconds(7200), [&] { ++finished; });
    // An assertion that stops the test, since the lines below follow the pointer.
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(service->IsDialogActive());
    EXPECT_EQ(finished, 0) << "the start-up waits for the dialog";
    // The expected texts come from the dialog's own formatters, so this fixes which values reach
    // the dialog and leaves their wording free to change.
    EXPECT_EQ(Text(opened->_cashAmountText), WelcomeBackDialog::CashText(1234.5));
    EXPECT_EQ(Text(opened->_awayTimeText), WelcomeBackDialog::AwayTimeText(TimeSpan::FromSeconds(7200)));
    // Two empty strings would pass the comparison above as well, so the text must also be shown to
    // have content.
    EXPECT_FALSE(Text(opened->_awayTimeText).empty());
    EXPECT_EQ(player.cashWhileAway(), 0) << "shown once";
    // Taken with the dialog open, so the comparison at the end covers whatever the confirm click
    // does to the balance.
    const double cash = player.GetCurrencyQuantity(UserDataCurrency::Cash);
    // The click goes through the button's event, which also proves that the blueprint's button is
    // connected. One frame is run before the result is read.
    opened->_confirmButton.Get()->onClick.Invoke();
    scene.driver.Step();
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(service->IsDialogActive());
    EXPECT_EQ(player.GetCurrencyQuantity(UserDataCurrency::Cash), cash) << "the dialog pays nothing";
}

// When no dialog is due the callback runs at once and the amount is still cleared.
TEST_F(WelcomeBackTest, NoDialogWhenNothingIsDue) {
    struct Case {
        const char* what;
        double earned;
        double secondsAway;
        bool firstStart;
        double bossSecondsLeft;
    };
    // Each row spoils one condition of a return that would otherwise be due. The second, for
    // example, has 500 earned but no time away, and the last has everything in order but 30
    // seconds of boss fight left.
    for (const Case& c : std::vector<Case>{{"nothing earned", 0, 7200, false, 0},
                                           {"no time away", 500, 0, false, 0},
                                           {"a first start", 500, 7200, true, 0},
                                           {"the finale boss fight runs", 500, 7200, false, 30}}) {
        SCOPED_TRACE(c.what);
        opened = nullptr;
        user->userData()->SetIsFirstStart(c.firstStart);
        // The hook refers to the current row and is replaced on each pass, so it answers with that
        // row's seconds.
        GameWelcomeBackService::hooks().bossFightSecondsRemaining = [&] { return c.bossSecondsLeft; };
        Earned(c.earned);
        int finished = 0;
        // No frame is run after this call: the callback has to come before `CheckWelcomeBack`
        // returns, or the start-up would wait for a dialog that does not exist.
        service->CheckWelcomeBack(TimeSpan::FromSeconds(c.secondsAway), [&] { ++finished; });
        EXPECT_EQ(opened, nullptr);
        EXPECT_EQ(finished, 1);
        EXPECT_FALSE(service->IsDialogActive());
        EXPECT_EQ(player.cashWhileAway(), 0);
    }
}

// The second caller must not be left waiting on a dialog it did not open, so its callback runs at
// once. The first check passes a null callback, which has to be accepted.
TEST_F(WelcomeBackTest, ASecondCheckWhileTheDialogIsOpenOpensNoSecondOne) {
    Earned(100);
    service->CheckWelcomeBack(TimeSpan::FromSeconds(60), nullptr);
    ASSERT_NE(opened, nullptr);
    WelcomeBackDialog* first = opened;
    // The first dialog is kept in `first` and `opened` is cleared, so that a non-null value
    // afterwards could only mean a second dialog.
    opened = nullptr;
    Earned(50);
    int finished = 0;
    service->CheckWelcomeBack(TimeSpan::FromSeconds(60), [&] { ++finished; });
    EXPECT_EQ(opened, nullptr);
    EXPECT_EQ(finished, 1);
    // Called directly and checked without a frame in between: confirming ends the active mark at
    // once.
    first->Confirm();
    EXPECT_FALSE(service->IsDialogActive());
}

// Differs from the cases where nothing is due: here the callback is not run at all and the 100
// stays on the record, so the amount is still there for a later check.
TEST_F(WelcomeBackTest, TheLastSeasonResetSkipsTheCheckAndKeepsTheAmount) {
    GameWelcomeBackService::hooks().lastSeasonResetRunning = [] { return true; };
    Earned(100);
    int finished = 0;
    service->CheckWelcomeBack(TimeSpan::FromSeconds(60), [&] { ++finished; });
    EXPECT_EQ(opened, nullptr);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(player.cashWhileAway(), 100);
}

TEST_F(WelcomeBackTest, TheShownTimeStopsAtTheCapAndACapOfZeroIsNone) {
    struct Case {
        const char* settings;
        double away;
        double shown;
    };
    // With a cap of 3600, times of 3600 and 90000 both show 3600, while 3599 is below it and stays
    // as it is. With a cap of 0, 90000 is shown in full.
    for (const Case& c :
         std::vector<Case>{{R"({"mainReturnAdSettings": {"maximumTime": 3600}})", 3600, 3600},
                           {R"({"mainReturnAdSettings": {"maximumTime": 3600}})", 90000, 3600},
                           {R"({"mainReturnAdSettings": {"maximumTime": 3600}})", 3599, 3599},
                           {R"({"mainReturnAdSettings": {"maximumTime": 0}})", 90000, 90000}}) {
        SCOPED_TRACE(c.away);
        Settings(c.settings);
        Earned(10);
        opened = nullptr;
        service->CheckWelcomeBack(TimeSpan::FromSeconds(c.away), nullptr);
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(Text(opened->_awayTimeText),
                  WelcomeBackDialog::AwayTimeText(TimeSpan::FromSeconds(c.shown)));
        EXPECT_EQ(Text(opened->_cashAmountText), WelcomeBackDialog::CashText(10))
            << "the cap leaves the cash";
        // The dialog has to be closed before the next row, because a check made while one is open
        // does not open another.
        opened->Confirm();
    }
}

// Takes away one condition at a time: first the flag is on without a source of videos, then videos
// are available with the flag off. Either one missing is enough to refuse the offer.
TEST_F(WelcomeBackTest, TheVideoOfferNeedsAnAdTheFlagAConnectionAndMoreThanTheMinimum) {
    Settings(
        R"({"mainReturnAdSettings": {"minimumTime": 600, "multiplier": 2}, "mainReturnAdEnabled": true})");
    FeatureSettings::instance().SetFeature(FeatureSettings::Feature::MainReturnAdEnabled, true);
    EXPECT_FALSE(service->ShouldShowWithAd(TimeSpan::FromSeconds(7200), Content::Permanent))
        << "no ad mediation: no offer";
    GameWelcomeBackService::hooks().rewardedVideosAvailable = [] { return true; };
    FeatureSettings::instance().SetFeature(FeatureSettings::Feature::MainReturnAdEnabled, false);
    EXPECT_FALSE(service->ShouldShowWithAd(TimeSpan::FromSeconds(7200), Content::Permanent));
    // The per-content values of a mode that is neither world.
    for (Content other : {Content::None, Content::Both}) {
        // These are neutral values: no minimum, no cap, and a multiplier of 1, which leaves an
        // amount unchanged.
        EXPECT_EQ(GameWelcomeBackService::MinTimeSpan(other).TotalSeconds(), 0);
        EXPECT_EQ(GameWelcomeBackService::MaxTimeSpan(other).TotalSeconds(), 0);
        EXPECT_EQ(GameWelcomeBackService::VideoMultiplier(other), 1);
        EXPECT_FALSE(GameWelcomeBackService::AreAdsEnabled(other));
    }
    EXPECT_EQ(GameWelcomeBackService::MinTimeSpan(Content::Permanent).TotalSeconds(), 600);
    EXPECT_EQ(GameWelcomeBackService::VideoMultiplier(Content::Permanent), 2);
    // Exactly the minimum is no offer either (longer than, strictly): the ad path is off in any case here.
    EXPECT_FALSE(service->ShouldShowWithAd(TimeSpan::FromSeconds(600), Content::Permanent));
}

TEST_F(WelcomeBackTest, ADialogThatCannotOpenClearsTheMarkAndFinishes) {
    // Without the blueprint the lookup by this key fails. The service must then undo its active
    // mark and run the callback itself, since there is no dialog whose closing could do it.
    scene.dialogs.erase("WelcomeBackDialog");
    Earned(100);
    int finished = 0;
    service->CheckWelcomeBack(TimeSpan::FromSeconds(60), [&] { ++finished; });
    EXPECT_EQ(opened, nullptr);
    EXPECT_FALSE(service->IsDialogActive()) << "the interruption checks are not held";
    EXPECT_EQ(finished, 1) << "the start-up goes on";
    EXPECT_TRUE(scene.log.Contains(Engine::LogType::Error, "WelcomeBackDialog"));
}

TEST_F(WelcomeBackTest, APlayerDataServiceReadyLateStillGetsTheSwitchCheck) {
    // The service from SetUp is removed so that it cannot answer the switch in place of the late
    // one. The `service` member must not be used after this.
    Engine::Node::Destroy(service->node());
    scene.driver.Step();
    // A service that starts three frames before the player data is ready.
    UserDataService::Install(nullptr);
    auto* late = Engine::Node::Create("LateServices")->AddComponent<GameWelcomeBackService>();
    late->Initialize();
    shown = late->onDialogShown.Subscribe(
        [this](DialogBase* dialog) { opened = dynamic_cast<WelcomeBackDialog*>(dialog); });
    for (int frame = 0; frame < 3; ++frame)
        scene.driver.Step();
    // Heard before the service's handler: each switch leaves an amount to show.
    const Engine::Subscription earnedOnSwitch =
        player.onContentChanged().Subscribe([this](Content, Content) { Earned(75); });
    UserDataService::Install(&player);
    // This frame lets the waiting service find the player data and start listening. The test's own
    // handler was subscribed earlier, so on the switch the 75 is already recorded when the service
    // looks.
    scene.driver.Step();
    // The switch makes `event` the current progress record. Its first-start mark is cleared just
    // as SetUp clears the one on the player's own record.
    event->SetIsFirstStart(false);
    player.SetContentMode(Content::TimeLimitedEvent);
    ASSERT_NE(opened, nullptr) << "the switch after the late start is checked";
    EXPECT_EQ(Text(opened->_cashAmountText), WelcomeBackDialog::CashText(75));
}

// The handler is called directly, so the player's content mode does not change. The check must
// survive two frames on hold and run within one frame of the release, with the 40 still unspent.
TEST_F(WelcomeBackTest, ASwitchWhileTheEventLoadingDialogHoldsTheCheckRunsAfterItLetsGo) {
    service->DelayContentWelcomeBack(true);
    Earned(40);
    service->HandleContentChanged(Content::Permanent, Content::TimeLimitedEvent);
    scene.driver.Step();
    scene.driver.Step();
    EXPECT_EQ(opened, nullptr);
    service->DelayContentWelcomeBack(false);
    scene.driver.Step();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(Text(opened->_cashAmountText), WelcomeBackDialog::CashText(40));
}

TEST_F(WelcomeBackTest, AResumeWhileTheContentSwitchesMeasuresNothing) {
    GameWelcomeBackService::hooks().gameControllerReady = [] { return true; };
    bool switching = true;
    // Reads the local variable on every call, so changing `switching` below changes the answer
    // without installing a new hook.
    GameWelcomeBackService::hooks().switchingContent = [&] { return switching; };
    service->OnPause(true);
    service->OnPause(false);
    scene.driver.Step();
    EXPECT_FALSE(service->DidCalculateTimeAway());
    switching = false;
    // The switch is over, but pausing alone must not set the mark; only the resume and the frame
    // after it do.
    service->OnPause(true);
    EXPECT_FALSE(service->DidCalculateTimeAway());
    service->OnPause(false);
    scene.driver.Step();
    EXPECT_TRUE(service->DidCalculateTimeAway());
}

TEST_F(WelcomeBackTest, WithoutAReadyGameControllerAPauseChangesNothing) {
    GameWelcomeBackService::hooks().gameControllerReady = [] { return true; };
    // A resume without an earlier pause is enough to set the mark. It has to be true first, so
    // that a pause which took effect by clearing it would show.
    service->OnPause(false);
    scene.driver.Step();
    ASSERT_TRUE(service->DidCalculateTimeAway());
    GameWelcomeBackService::hooks().gameControllerReady = [] { return false; };
    service->OnPause(true);
    EXPECT_TRUE(service->DidCalculateTimeAway());
}

}  // namespace

}  // namespace welcome_back_service_test
