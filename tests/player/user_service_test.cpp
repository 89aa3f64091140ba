/*
 * The tests run the save loop of a GameUserService over simulated one-second frames and record the
 * completion reports it raises, then feed save results to an FBConnectionChecker listening to the
 * same service. UserServiceTest sets up the scene, the initialised data and the settings that
 * saving depends on, and its listener gathers the reports in a list. ConnectionCheckerTest builds
 * on it with a fake screen manager and dialog, so a run of failures can be followed from the
 * report to the request, the opened message and its closing. Time moves when a test steps the
 * driver, and a requested dialog arrives when the test opens it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/tasks/TaskManager.h"
#include "engine/Node.h"
#include "engine/SceneManager.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Selectable.h"
#include "player/GameUserService.h"
#include "player/UserDataService.h"
#include "save/StoreTypes.h"
#include "support/FakeDataManager.h"
#include "support/FakeScreens.h"
#include "ui/FBConnectionChecker.h"

namespace user_service_test {

namespace {

using Moorfield::GenericStore::GSError;
using Moorfield::GenericStore::GSErrorOpt;
using Moorfield::GenericStore::GSErrorType;
using Moorfield::GenericStore::StoreServiceType;

// An error in the optional means the save failed; an empty optional means it succeeded.
const GSErrorOpt kFailed = GSError(GSErrorType::SaveFailed, "offline");
const GSErrorOpt kSaved = std::nullopt;

// The save loop on one-second frames. The store is not set up, so every save
// it asks for fails at once, as an unreachable store does.
class UserServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::SceneManager::Register("empty", [] {});
        driver.LoadScene("empty");
        data.MarkInitialized();
        // The source reads the member at each call, so a test can block saving or drop the
        // settings after this point and the service sees it.
        saves.SetSettingsSource([this] { return settings; });
    }
    // The save routines run on the shared task manager, so a loop left running would go on into
    // the next test.
    void TearDown() override { Moorfield::Core::TaskManager::Reset(); }

    Engine::Testing::FrameDriver driver{Engine::Testing::FrameDriverOptions{"", 1.0}};
    Engine::Testing::LogCapture logs;
    Testing::FakeDataManager data;
    UserDataService player;
    // Members are built in the order of declaration, so the player has to stand above the service
    // that is given it.
    GameUserService saves{player};
    // Saving is not blocked, the local save comes every 10 seconds and the remote one every 60.
    std::optional<GameUserService::Settings> settings = GameUserService::Settings{false, 10, 60};
    std::vector<StoreServiceType> completed;
    // Declared after the list it fills, so it is destroyed before that list.
    Engine::Subscription listening = saves.OnSaveDataComplete().Subscribe(
        [this](const GSErrorOpt&, StoreServiceType type) { completed.push_back(type); });
};

// With one-second frames nothing is due after 9 steps, and the next two pass the 10 second mark
// for one local save. At 61 steps the local routine has fired at 10, 20, 30, 40, 50 and 60, which
// makes six, and the remote one once at 60.
TEST_F(UserServiceTest, EachRoutineSavesOneIntervalAfterTheStartAndEveryIntervalAfter) {
    saves.BeginSaveLoop();
    driver.Step(9);
    EXPECT_TRUE(completed.empty()) << "the first save comes one interval after the loop starts";
    driver.Step(2);
    EXPECT_EQ(completed, (std::vector<StoreServiceType>{StoreServiceType::Local}));
    driver.Step(50);
    const auto locals = std::count(completed.begin(), completed.end(), StoreServiceType::Local);
    const auto remotes = std::count(completed.begin(), completed.end(), StoreServiceType::Remote);
    EXPECT_EQ(locals, 6);
    EXPECT_EQ(remotes, 1);
}

TEST_F(UserServiceTest, ABlockedSaveRunsNothingButErrorsAreStillWrittenAfterEachInterval) {
    settings->blockSaving = true;
    saves.BeginSaveLoop();
    saves.ReportErrorOnce("EconomyEquation.EvaluateWorking", "division by zero");
    // One frame more than the local interval of 10, enough for the routine to come round once.
    driver.Step(11);
    EXPECT_TRUE(completed.empty());
    EXPECT_EQ(saves.savesRequested(), 0);
    // The stack and the message are joined by a colon in the written line.
    EXPECT_TRUE(logs.Contains(Engine::LogType::Error, "EconomyEquation.EvaluateWorking: division by zero"));
}

TEST_F(UserServiceTest, NothingIsSavedBeforeTheDataIsInitialisedOrWithoutSettings) {
    settings.reset();
    saves.SaveData(StoreServiceType::Local);
    // Settings are put back first, so that missing settings cannot be what stops the second save;
    // the uninitialised data manager is the one condition changed.
    settings = GameUserService::Settings{};
    Testing::FakeDataManager fresh;  // installed over the initialised one
    saves.SaveData(StoreServiceType::Local);
    EXPECT_TRUE(completed.empty());
}

// A watcher pairs each report with the request it answers: the request is told
// as the save is handed over, before its report, and a save never asked for
// is never told.
TEST_F(UserServiceTest, EachSaveHandedToTheStoreIsToldBeforeItsReport) {
    // Both listeners write to one list, which makes the order between the two events visible.
    std::vector<std::string> order;
    Engine::Subscription asked = saves.OnSaveDataRequested().Subscribe([&](StoreServiceType type) {
        order.push_back(type == StoreServiceType::Local ? "asked local" : "asked");
    });
    Engine::Subscription done = saves.OnSaveDataComplete().Subscribe(
        [&](const GSErrorOpt&, StoreServiceType) { order.push_back("reported"); });
    saves.SaveData(StoreServiceType::Local);
    EXPECT_EQ(order, (std::vector<std::string>{"asked local", "reported"}));
    settings->blockSaving = true;
    saves.SaveData(StoreServiceType::Local);
    // The size is still the 2 entries of the first save.
    EXPECT_EQ(order.size(), 2u) << "a blocked save is neither asked for nor reported";
}

TEST_F(UserServiceTest, AnErrorTextIsWrittenOnceForTheLifeOfTheService) {
    // Nine reports go in over three rounds, and each round flushes them. The repeats inside a
    // round and those of later rounds must both be dropped, so forgetting a text once it was
    // written would fail here.
    for (int tick = 0; tick < 3; ++tick) {
        saves.ReportErrorOnce("EconomyEquation.EvaluateWorking", "bad formula");
        saves.ReportErrorOnce("EconomyEquation.EvaluateWorking", "bad formula");
        saves.ReportErrorOnce("Elsewhere", "bad formula");
        saves.ProcessPendingErrors();
    }
    size_t written = 0;
    for (const auto& entry : logs.entries(Engine::LogType::Error))
        written += entry.message.find("bad formula") != std::string::npos;
    // The same message under another stack counts as a different error, hence two lines and not
    // one.
    EXPECT_EQ(written, 2u) << "once per distinct stack and message";
}

TEST_F(UserServiceTest, AGameResetStopsBothRoutines) {
    saves.BeginSaveLoop();
    driver.Step(2);
    Moorfield::Core::TaskManager::Reset();
    // Long enough for twelve local saves and two remote ones, had either routine outlived the
    // reset.
    driver.Step(120);
    EXPECT_TRUE(completed.empty());
}

TEST_F(UserServiceTest, ActivateAndDeactivateMakeThePlayerDataLiveAndStopIt) {
    saves.Activate();
    EXPECT_TRUE(player.isActive());
    saves.Deactivate();
    EXPECT_FALSE(player.isActive());
}

// --- the connection-lost message ------------------------------------------------

class ConnectionCheckerTest : public UserServiceTest {
protected:
    void SetUp() override {
        UserServiceTest::SetUp();
        // Made after the scene load, which takes down the one made with the manager.
        screens.dialog = Engine::Node::Create("BasicDialog")->AddComponent<Testing::FakeBasicDialog>();
    }
    // Feeds save results in order; 'x' a failure, 'o' a success.
    void Results(const std::string& sequence) {
        // The results pass through the service and not straight to the checker, so the checker's
        // own listening is tested as well.
        for (const char result : sequence)
            saves.HandleSaveDataComplete(result == 'x' ? kFailed : kSaved, StoreServiceType::Local);
    }
    Testing::FakeScreenManager screens;
    // Keeps its default limit, under which two failures in a row bring the message.
    FBConnectionChecker checker{saves};
};

TEST_F(ConnectionCheckerTest, TheMessageComesAfterTheLimitOfFailuresInARow) {
    struct Case {
        int32_t limit;
        std::string results;
        bool requested;
    };
    // A success sets the count back to zero. With a limit of 3, "xxoxx" counts 1, 2, 0, 1, 2 and
    // never reaches it, though four saves failed.
    for (const Case& c :
         {Case{2, "x", false}, Case{2, "xx", true}, Case{2, "xoxoxo", false}, Case{1, "x", true},
          Case{3, "xx", false}, Case{3, "xxx", true}, Case{3, "xxoxx", false}}) {
        // Results go directly to this checker, so the fixture's own, which listens to the service,
        // counts none of them.
        FBConnectionChecker fresh(saves);
        fresh.numOfAttemptsBeforeFail = c.limit;
        screens.requests.clear();
        for (const char result : c.results)
            fresh.HandleSaveDataComplete(result == 'x' ? kFailed : kSaved);
        EXPECT_EQ(fresh.dialogRequested(), c.requested) << c.limit << " " << c.results;
        EXPECT_LE(fresh.numOfAttempts(), c.limit);
        fresh.Reset();
    }
}

TEST_F(ConnectionCheckerTest, ASlowDialogIsRequestedOnceAndTheNextSuccessClosesIt) {
    // The second failure requests the dialog and the third arrives while it is still loading.
    Results("xxx");
    ASSERT_EQ(screens.requests.size(), 1u) << "no second dialog while the first loads";
    EXPECT_EQ(screens.requests[0].lookupKey, "BasicDialog");
    EXPECT_TRUE(screens.requests[0].showOverlay);
    EXPECT_FALSE(screens.requests[0].fullScreen);
    screens.OpenPending();
    ASSERT_TRUE(checker.dialogShown());
    ASSERT_EQ(screens.dialog->shown.size(), 1u);
    EXPECT_TRUE(screens.dialog->shown[0].hideCancel);
    EXPECT_TRUE(screens.dialog->shown[0].useRedButton);
    EXPECT_TRUE(screens.tapBlocker.empty()) << "the game is never locked behind the notice";
    Results("xx");
    // Opening takes the request off the list, so an entry here would be a new one.
    EXPECT_TRUE(screens.requests.empty()) << "further failures show nothing new";
    // Five failures have come in by now, but the count stops at the limit of 2.
    EXPECT_EQ(checker.numOfAttempts(), 2);
    Results("o");
    EXPECT_FALSE(checker.dialogShown());
    EXPECT_EQ(screens.overlaysHidden, 1);
}

// The notice has a labelled OK that puts it away; it comes again only after
// the connection has come back and been lost again.
TEST_F(ConnectionCheckerTest, TheNoticesLabelledOkPutsItAwayUntilTheConnectionIsLostAgain) {
    Results("xx");
    screens.OpenPending();
    ASSERT_TRUE(checker.dialogShown());
    ASSERT_EQ(screens.dialog->shown.size(), 1u);
    EXPECT_TRUE(screens.dialog->shown[0].useOkButton);
    EXPECT_FALSE(screens.dialog->shown[0].okText.empty());
    ASSERT_TRUE(screens.dialog->shown[0].hasOk);
    // Runs the callback the checker handed to the dialog, as a tap on OK would; the closing is
    // looked at one frame later.
    screens.dialog->lastOk();
    driver.Step();
    EXPECT_FALSE(checker.dialogShown());
    EXPECT_TRUE(checker.dismissed());
    screens.requests.clear();
    Results("xxx");
    EXPECT_TRUE(screens.requests.empty()) << "put away: the game plays on offline";
    // The success lifts the dismissal and clears the count, then two failures reach the limit
    // afresh. Without the "o" the same failures would stay silent, as the three above did.
    Results("oxx");
    EXPECT_EQ(screens.requests.size(), 1u) << "lost again after a success: told again";
}

// While a dialog, a reveal or a story line is up the notice waits, and it
// comes once the screen is free; a success in the meantime drops it.
TEST_F(ConnectionCheckerTest, TheNoticeWaitsUntilItCoversNothing) {
    bool busy = true;
    // Holds the flag by reference, so changing it below changes the answer at the checker's next
    // question.
    checker.mayCover = [&] { return !busy; };
    Results("xx");
    EXPECT_TRUE(screens.requests.empty());
    EXPECT_TRUE(checker.dialogWaiting());
    driver.Step(5);
    EXPECT_TRUE(screens.requests.empty()) << "still covered";
    busy = false;
    // No further save result comes in between; passing frames alone must bring out the waiting
    // notice.
    driver.Step(2);
    EXPECT_EQ(screens.requests.size(), 1u);

    // Forgets the notice requested above, so the second half starts from a zero count with nothing
    // pending.
    checker.Reset();
    screens.requests.clear();
    busy = true;
    Results("xx");
    EXPECT_TRUE(checker.dialogWaiting());
    Results("o");
    EXPECT_FALSE(checker.dialogWaiting());
    busy = false;
    // Gives a notice that was wrongly kept waiting the frames it would need to appear.
    driver.Step(3);
    EXPECT_TRUE(screens.requests.empty()) << "the connection came back first";
}

TEST_F(ConnectionCheckerTest, ASuccessWhileTheDialogLoadsClosesItWhenItArrives) {
    // The dialog is requested but not there yet, so the success has nothing to close; the checker
    // has to remember it until the dialog opens.
    Results("xx");
    Results("o");
    screens.OpenPending();
    EXPECT_FALSE(checker.dialogShown());
    EXPECT_EQ(screens.overlaysHidden, 1);
}

TEST_F(ConnectionCheckerTest, NoDialogIsRequestedBeforeTheDataIsInitialisedButTheCountGoesOn) {
    // Takes the place of the initialised manager for the rest of the test.
    Testing::FakeDataManager loading;
    Results("xx");
    EXPECT_TRUE(screens.requests.empty());
    EXPECT_EQ(checker.numOfAttempts(), 2);
}

TEST_F(ConnectionCheckerTest, AResetClosesTheShownMessage) {
    Results("xx");
    screens.OpenPending();
    ASSERT_TRUE(checker.dialogShown());
    checker.Reset();
    EXPECT_FALSE(checker.dialogShown());
    EXPECT_EQ(checker.numOfAttempts(), 0);
}

}  // namespace

}  // namespace user_service_test
