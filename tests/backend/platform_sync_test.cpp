/*
 * Runs PlatformSyncService against a scripted backend, a recording game-services kit and hooks
 * that write into the fixture, and checks the dialogs, resets, blocked saving and stored ids that
 * follow. A test first sets any replies and hooks it needs, then builds the service, then steps
 * frames until the awaited effect shows or the traffic has settled. The dialog hook only records,
 * so a test runs the closing callback itself to move a flow on. The last tests play the part of
 * the screen manager, building dialogs and handing them to the stored ready callbacks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/BackendClient.h"
#include "backend/PlatformSyncDialogs.h"
#include "backend/PlatformSyncService.h"
#include "backend/ScriptedBackend.h"
#include "engine/Prefs.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "save/GenericStore.h"
#include "sdk/gameservices/GameServicesKit.h"
#include "support/FakeScreens.h"
#include "support/WebTestDriving.h"

namespace platform_sync_test {

using Sdk::GameServices::RecordingGameServices;

namespace {

class PlatformSyncTest : public ::testing::Test {
protected:
    // The starting state is a player signed in to the kit as g-1, with uid 42 in the store. Hooks
    // not assigned here stay empty, so a test that reaches one must set it first.
    PlatformSyncTest() {
        BackendClient::UseStore(&store);
        client = std::make_unique<BackendClient>(Testing::ConfigurationAt(scripted.server.Url("/")));
        client->SetSecretForTests(Testing::kFixtureKey);
        kit.signedIn = true;
        kit.playerId = "g-1";
        hooks.playerId = [] { return std::string("device-1"); };
        hooks.blockSaving = [this](bool b) { savingBlocked = b; };
        hooks.resetGame = [this] { ++resets; };
        // The title is ignored, and the closing callback is kept instead of run, so a test can
        // look at the state while the dialog is still open. Only the latest callback is kept.
        hooks.showDialog = [this](const std::string& key, const std::string&, const std::string& content,
                                  std::function<void()> onClosed) {
            dialogs.push_back(key + ": " + content);
            lastClosed = std::move(onClosed);
        };
        store.SetUid("42");
    }
    // The static client setting points at a member of this fixture, so it is cleared before the
    // members are destroyed.
    ~PlatformSyncTest() override { BackendClient::UseStore(nullptr); }
    // Every route answers with status 200, so a failure comes from the body and not from the
    // transport. The reply function is copied into the handler, since callers pass a temporary.
    void Answer(std::function<std::string(const std::string&)> reply) {
        scripted.answer = [reply](const std::string& route) {
            return std::pair<int, std::string>(200, reply(route));
        };
    }
    bool StepUntil(const std::function<bool()>& done) {
        return Testing::StepUntil(driver, scripted.server, done);
    }

    // Eight frames make a second here, which is why the waits below multiply seconds by 8. Being
    // declared first, the driver is destroyed last.
    Engine::Testing::FrameDriver driver{Testing::EighthSecondFrames()};
    Moorfield::GenericStore::GenericStore store;
    Testing::ScriptedBackend scripted;
    std::unique_ptr<BackendClient> client;
    RecordingGameServices kit;
    PlatformSyncService::Hooks hooks;
    bool savingBlocked = false;
    int resets = 0;
    std::vector<std::string> dialogs;
    std::function<void()> lastClosed;
};

}  // namespace

// The details reply says the id is unknown, and the service takes that as free to link: it sends
// addGameServicesID, stores g-1 and marks the save to be loaded through it. The null second
// argument means that no silent boot is waiting.
TEST_F(PlatformSyncTest, AnIdLinkedToNoAccountIsLinkedWithoutADialog) {
    Answer([](const std::string& route) {
        return route == "getGameServiceDetails" ? R"({"success": 0, "error": "INVALID_GAME_SERVICE_ID"})"
                                                : R"({"success": 1})";
    });
    PlatformSyncService sync(*client, kit, hooks);
    bool completed = false;
    sync.RequestGameServicesConnection([&] { completed = true; }, nullptr);
    // Both conditions are awaited because the server can count a request before the client has
    // handled the reply.
    ASSERT_TRUE(StepUntil(
        [&] { return scripted.Hits("addGameServicesID") == 1 && store.loadDataUsingGameServiceID(); }));
    EXPECT_TRUE(completed);
    EXPECT_TRUE(dialogs.empty());
    EXPECT_TRUE(kit.signedIn);
    EXPECT_EQ(store.gameServicesID(), "g-1");
}

// The reply names uid 42, the same as the stored one, so there is no choice between saves to
// offer. Saving is already blocked while the dialog is open, and the reset waits for its closing.
TEST_F(PlatformSyncTest, TheSameAccountAdoptsTheCloudSaveAfterTheSuccessDialog) {
    Answer([](const std::string&) { return R"({"success": 1, "gameServiceUID": "42"})"; });
    PlatformSyncService sync(*client, kit, hooks);
    sync.RequestGameServicesConnection({}, nullptr);
    ASSERT_TRUE(StepUntil([&] { return !dialogs.empty(); }));
    EXPECT_EQ(dialogs[0], "LinkDeviceSuccessDialog: linkDeviceSuccessfulContent");
    EXPECT_TRUE(savingBlocked);
    EXPECT_TRUE(store.loadDataUsingGameServiceID());
    EXPECT_EQ(resets, 0);
    lastClosed();
    EXPECT_EQ(resets, 1);

    // During the silent boot: a reset at once, no dialog.
    dialogs.clear();
    // Passing a race handler is what selects the silent boot path. Its waitForGameServices must
    // end up false, or the boot would go on waiting.
    auto race = std::make_shared<SilentBootRaceHandler>();
    sync.RequestGameServicesConnection({}, race);
    ASSERT_TRUE(StepUntil([&] { return resets == 2; }));
    EXPECT_FALSE(race->waitForGameServices);
    EXPECT_TRUE(dialogs.empty());
}

// Uid 7 differs from the stored 42, and the reply describes the remote save without a
// gameServiceLiquor. The failed read still runs the completion callback and releases the boot, so
// neither waits for a reply that cannot be used.
TEST_F(PlatformSyncTest, AnUnreadableDetailsReplyShowsTheErrorAndEndsTheBootWait) {
    Engine::Testing::LogCapture log;
    Answer([](const std::string&) {
        return R"({"success": 1, "gameServiceUID": "7", "gameServiceSeason": 0,
                   "gameServiceLastPlayed": "01/02/2026 03:04:05", "gameServiceZoltcoins": 5})";
    });
    hooks.preloaderSaveSelection = [](const SaveSummary&, const SaveSummary&, auto) { return true; };
    PlatformSyncService sync(*client, kit, hooks);
    auto race = std::make_shared<SilentBootRaceHandler>();
    bool completed = false;
    sync.RequestGameServicesConnection([&] { completed = true; }, race);
    ASSERT_TRUE(StepUntil([&] { return completed; }));
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0],
              "BasicDialog: There was an error retrieving Game Service Details. Please try again.");
    EXPECT_FALSE(race->waitForGameServices);
}

// The kit reports g-1 while the store holds g-first. The mismatch is settled locally, before any
// request, and the stored id is left as it was.
TEST_F(PlatformSyncTest, AnotherIdThanTheStoredOneIsRefusedAndSignedOut) {
    store.SetGameServicesID("g-first");
    PlatformSyncService sync(*client, kit, hooks);
    sync.RequestGameServicesConnection({}, nullptr);
    Testing::StepSettled(driver, scripted.server, 4);
    EXPECT_EQ(scripted.Hits(), 0);
    EXPECT_EQ(dialogs, (std::vector<std::string>{"BasicDialog: gameServicesMismatchContent"}));
    EXPECT_EQ(kit.signOuts, 1);
    EXPECT_EQ(store.gameServicesID(), "g-first");
}

TEST_F(PlatformSyncTest, SigningOutBackToTheDevicesOwnAccountCallsNoBackend) {
    // The previous uid is stored with a trailing "!". Unlinking restores it as "12", without the
    // mark, and empties the previous uid; closing the dialog then triggers the reset.
    store.SetPreviousUID("12!");
    PlatformSyncService sync(*client, kit, hooks);
    sync.UnlinkGameServicesId();
    Testing::StepSettled(driver, scripted.server, 4);
    EXPECT_EQ(scripted.Hits(), 0);
    EXPECT_EQ(store.uid(), "12");
    EXPECT_EQ(store.previousUID(), "");
    ASSERT_TRUE(lastClosed);
    lastClosed();
    EXPECT_EQ(resets, 1);
    EXPECT_FALSE(savingBlocked);
}

// The reply counts seasons from zero while the label counts from one, so 0 gives Episode 1.
TEST(PlatformSyncSummary, TheRemoteSeasonCountsFromOne) {
    const auto summary = PlatformSyncService::RemoteSummary(Engine::ParseJson(
        R"({"gameServiceSeason": 0, "gameServiceLastPlayed": "01/02/2026 03:04:05", "gameServiceZoltcoins": 5,
            "gameServiceLiquor": 6})"));
    EXPECT_EQ(summary.seasonLabel, "Episode 1");
    EXPECT_EQ(summary.zoltCoins, 5);
    EXPECT_EQ(summary.liquor, 6);
}

// 2^64 - 1 liquor once read as -1: a number outside the signed range is refused, never wrapped.
TEST(PlatformSyncSummary, ANumberBeyondItsRangeIsRefusedNotWrapped) {
    // The first two values are 2^64 - 1 and 2^63, past a signed 64-bit integer. The other two fit
    // in 64 bits but lie one step outside a 32-bit int, whose range is -2147483648 to 2147483647,
    // so the check has to hold for the narrower type.
    const std::string numbers[] = {"18446744073709551615", "9223372036854775808", "2147483648",
                                   "-2147483649"};
    for (const std::string& number : numbers) {
        SCOPED_TRACE(number);
        for (const char* key : {"gameServiceSeason", "gameServiceZoltcoins", "gameServiceLiquor"}) {
            // The reply is parsed anew for each key, so just one field is out of range at a time
            // and a missing throw can be traced to it.
            Engine::Json reply = Engine::ParseJson(
                R"({"gameServiceSeason": 0, "gameServiceLastPlayed": "01/02/2026 03:04:05",
                    "gameServiceZoltcoins": 5, "gameServiceLiquor": 6})");
            reply[key] = Engine::ParseJson(number);
            EXPECT_THROW(PlatformSyncService::RemoteSummary(reply), std::runtime_error) << key;
        }
    }
}

// The deferred start-up check asks for the link details only for a player
// signed in with no id stored, and only once the wait and the controller's
// start are both over.
TEST_F(PlatformSyncTest, TheDeferredStartUpCheckAsksOnlyForASignedInPlayerWithNoStoredId) {
    struct Case {
        const char* name;
        bool signedIn;
        const char* storedId;
        int expectedRequests;
    };
    const Case cases[] = {
        {"signed in, nothing stored", true, "", 1},
        {"signed in, an id stored", true, "g-1", 0},
        {"signed out", false, "", 0},
    };
    Answer([](const std::string&) { return R"({"success": 0, "error": "INVALID_GAME_SERVICE_ID"})"; });
    for (const Case& c : cases) {
        const int before = scripted.Hits("getGameServiceDetails");
        kit.signedIn = c.signedIn;
        // The wipe has to come before the uid and id of this case are written, so that nothing an
        // earlier case stored is left over.
        Engine::Prefs::DeleteAll();
        store.SetUid("42");
        if (*c.storedId)
            store.SetGameServicesID(c.storedId);
        bool initialized = false;
        // The flag is local to one round, so the hook is set again each time; the old one would
        // refer to a variable that is gone.
        hooks.isInitialized = [&] { return initialized; };
        PlatformSyncService sync(*client, kit, hooks);
        sync.Initialize();
        // This runs the full deferral plus one second. The wait is then over and only the
        // controller's start is still lacking.
        Testing::StepSettled(driver, scripted.server,
                             int(PlatformSyncService::DEFERRED_CHECK_SECONDS * 8) + 8);
        EXPECT_EQ(scripted.Hits("getGameServiceDetails"), before)
            << c.name << ": the controller has not started";
        initialized = true;
        // One more second shows that the check stayed pending and goes ahead once the controller
        // has started.
        Testing::StepSettled(driver, scripted.server, 8);
        EXPECT_EQ(scripted.Hits("getGameServiceDetails") - before, c.expectedRequests) << c.name;
    }
}

// The other conditions for the check hold: the player is signed in, the test stores no id and the
// controller has started. Zero requests therefore shows that a pending check has no effect once
// its service is destroyed.
TEST_F(PlatformSyncTest, TheDeferredStartUpCheckOfAServiceThatIsGoneDoesNothing) {
    hooks.isInitialized = [] { return true; };
    {
        PlatformSyncService sync(*client, kit, hooks);
        sync.Initialize();
    }
    Testing::StepSettled(driver, scripted.server, int(PlatformSyncService::DEFERRED_CHECK_SECONDS * 8) + 16);
    EXPECT_EQ(scripted.Hits(), 0);
}

// The settings dialog reaches the service through its port while it lives; a
// sign-in's outcome is raised there, at once when already signed in.
TEST_F(PlatformSyncTest, ThePortIsTheLiveServiceAndRaisesTheSignInOutcome) {
    struct Case {
        bool signedIn, succeeds;
        bool expectedResult;
        std::string expectedError;
        int expectedAuthentications;
    };
    const Case cases[] = {
        {true, true, true, "", 0},
        {false, true, true, "", 1},
        {false, false, false, "failed", 1},
    };
    for (const Case& c : cases) {
        kit.signedIn = c.signedIn;
        kit.authenticateSucceeds = c.succeeds;
        kit.authentications = 0;
        // The service is held by pointer so that it can be destroyed in the middle of the round,
        // to see the port return to null before the next round builds another service.
        auto sync = std::make_unique<PlatformSyncService>(*client, kit, hooks);
        ASSERT_EQ(IPlatformSyncService::instance(), sync.get());
        std::vector<std::pair<bool, std::string>> outcomes;
        // The listener has to be in place before authenticating: no frame is stepped between the
        // call and the check, so an outcome raised at once would otherwise be missed.
        Engine::Subscription heard =
            IPlatformSyncService::instance()->onGameServicesAuthStatusChanged().Subscribe(
                [&](bool result, std::string error) { outcomes.emplace_back(result, error); });
        IPlatformSyncService::instance()->AuthenticateWithGameServices();
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_EQ(outcomes[0].first, c.expectedResult);
        EXPECT_EQ(outcomes[0].second, c.expectedError);
        EXPECT_EQ(kit.authentications, c.expectedAuthentications);
        heard = {};
        sync.reset();
        EXPECT_EQ(IPlatformSyncService::instance(), nullptr);
    }
}

// The link-device flow: the same platform opens the how-to and then closes the
// choice; another platform opens the help and closes the choice at once. A
// closed choice no longer reaches the service.
TEST_F(PlatformSyncTest, TheLinkDeviceFlowLeadsFromTheChoiceToItsNextDialog) {
    struct Case {
        const char* name;
        void (LinkDevicePlatformDialog::*press)();
        std::vector<std::string> expectedOpened;
        int expectedHelps;
        bool closedBeforeNextIsReady;
    };
    const Case cases[] = {
        {"same platform",
         &LinkDevicePlatformDialog::HandleSamePlatformPressed,
         {"LinkDevicePlatformDialog", "LinkSamePlatformDialog"},
         0,
         false},
        {"another platform",
         &LinkDevicePlatformDialog::HandleAnotherPlatformPressed,
         {"LinkDevicePlatformDialog"},
         1,
         true},
    };
    for (const Case& c : cases) {
        Testing::FakeScreenManager screens;
        int helps = 0;
        hooks.showHelpDialog = [&] { ++helps; };
        PlatformSyncService sync(*client, kit, hooks);
        sync.StartLinkDeviceWorkflow();
        ASSERT_EQ(screens.requests.size(), 1u) << c.name;
        EXPECT_EQ(screens.requests[0].lookupKey, "LinkDevicePlatformDialog");
        EXPECT_TRUE(screens.requests[0].showOverlay);
        EXPECT_EQ(screens.requests[0].layer, -1);
        auto* choice = Engine::Node::Create("Choice")->AddComponent<LinkDevicePlatformDialog>();
        // The key is copied and the callback moved out before the list is cleared, because
        // clearing destroys both. Afterwards the list holds only what the button press asks for.
        std::vector<std::string> opened{screens.requests[0].lookupKey};
        auto ready = std::move(screens.requests[0].onReady);
        screens.requests.clear();
        ready(choice);
        EXPECT_EQ(sync.currentChoosePlatformDialog(), choice);
        (choice->*c.press)();
        EXPECT_EQ(choice->isClosed(), c.closedBeforeNextIsReady) << c.name;
        // Each next dialog is reported ready with a null pointer, which is enough for the choice
        // to close. The loop walks the live list, so it relies on the callback adding no request.
        for (auto& request : screens.requests) {
            opened.push_back(request.lookupKey);
            request.onReady(nullptr);
        }
        EXPECT_EQ(opened, c.expectedOpened) << c.name;
        EXPECT_EQ(helps, c.expectedHelps) << c.name;
        EXPECT_TRUE(choice->isClosed()) << c.name;
        EXPECT_EQ(sync.currentChoosePlatformDialog(), nullptr) << c.name;
        EXPECT_FALSE(choice->onSamePlatformChoiceSelected) << c.name << ": the flow's handlers are removed";
        // The closed choice is read up to here, so the next frame comes only after the last look
        // at it.
        driver.Step();
    }
}

// The dialogs on the screens: the in-game choice is filled and answers once,
// its closing is told after the choice; the general message shows the
// localized content the service names.
TEST(PlatformSyncDialogsTest, TheScreensChoiceAnswersThenTellsItsClosing) {
    Engine::Testing::FrameDriver driver;
    Testing::FakeScreenManager screens;
    PlatformSyncService::Hooks hooks;
    PlatformSyncDialogs::UseScreenDialogs(hooks);
    std::vector<std::string> heard;
    SaveSummary remote{"Episode 4", "yesterday", 10, -1}, device{"Episode 1", "today", 0, 2};
    hooks.confirmationDialog(
        remote, device, [&] { heard.push_back("remote"); }, [&] { heard.push_back("local"); },
        [&] { heard.push_back("cancel"); }, [&] { heard.push_back("closed"); });
    ASSERT_EQ(screens.requests.size(), 1u);
    EXPECT_EQ(screens.requests[0].lookupKey, "LinkDeviceSamePlatformConfirmationDialog");
    EXPECT_TRUE(screens.requests[0].showOverlay);
    Engine::Node* node = Engine::Node::Create("Confirm");
    auto* dialog = node->AddComponent<LinkDeviceSamePlatformConfirmationDialog>();
    dialog->_remoteSeasonText = Engine::Node::Create("Season", node)->AddComponent<Engine::RichText>();
    dialog->_localButton = Engine::Node::Create("Local", node)->AddComponent<Engine::Button>();
    screens.requests[0].onReady(dialog);
    EXPECT_EQ(dialog->_remoteSeasonText->text(), "Episode 4");
    EXPECT_TRUE(dialog->_localButton->interactable());
    dialog->OnLocalButtonPressedHandler();
    dialog->OnRemoteButtonPressedHandler();  // already closed: nothing
    // Pressing the local button both answers and closes, with the answer first. The later remote
    // press leaves no trace.
    EXPECT_EQ(heard, (std::vector<std::string>{"local", "closed"}));
    driver.Step();

    std::vector<std::string> closed;
    hooks.showDialog("LinkDeviceGeneralDialog", "linkDeviceDialogTitle", "There was a problem.",
                     [&] { closed.push_back("general"); });
    ASSERT_EQ(screens.requests.size(), 2u);
    Engine::Node* generalNode = Engine::Node::Create("General");
    auto* general = generalNode->AddComponent<LinkDeviceGeneralDialog>();
    general->_content = Engine::Node::Create("Content", generalNode)->AddComponent<Engine::RichText>();
    screens.requests[1].onReady(general);
    EXPECT_EQ(general->_content->text(), "There was a problem.")
        << "a text that names no setting shows as it is";
    general->Close();
    EXPECT_EQ(closed, std::vector<std::string>{"general"});
    driver.Step();
}

}  // namespace platform_sync_test
