/*
 * Drives the account deletion controller against a scripted loopback backend and checks what it
 * stores, wipes and asks again. The controller reaches the game through hooks, which the fixture
 * turns into plain fields, and its state lives in one stored preference that a later controller
 * reads back. Time passes only as frames are stepped, so the tests run just short of an interval
 * and then just past it to pin down when a request is sent. Two plain tests at the end cover the
 * confirmation keyword and the parsing of status texts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/AccountDeletionController.h"
#include "backend/BackendClient.h"
#include "backend/ScriptedBackend.h"
#include "core/files/PlayerID.h"
#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/Prefs.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "save/GenericStore.h"
#include "support/WebTestDriving.h"

namespace account_deletion_test {

using Features::AccountDeletion::AccountDeletionController;
using Features::AccountDeletion::AccountDeletionStatus;
using Features::AccountDeletion::DeleteConfirmation;
using Testing::ScriptedBackend;

namespace {

// The hooks write into the fixture's fields, so a test reads savingBlocked, quits and messages
// instead of watching a real dialog or a real exit.
class AccountDeletionTest : public ::testing::Test {
protected:
    AccountDeletionTest() {
        // The store is set for the class, not for one client, so it is in place before the client
        // is made.
        BackendClient::UseStore(&store);
        client = std::make_unique<BackendClient>(Testing::ConfigurationAt(scripted.server.Url("/")));
        client->SetSecretForTests(Testing::kFixtureKey);
        hooks.blockSaving = [this](bool blocked) { savingBlocked = blocked; };
        hooks.quitGame = [this] { ++quits; };
        hooks.bootMessage = [this](const std::string& title, const std::string&, const std::string& button,
                                   std::function<void()> onButton) {
            messages.push_back(title);
            lastButton = button;
            // The button's action is kept and not run, so a test can look at the state before the
            // player's press and then press it.
            lastAction = std::move(onButton);
            return true;
        };
    }
    // Runs before the members are destroyed, so the client class lets go of the store while it
    // still exists.
    ~AccountDeletionTest() override { BackendClient::UseStore(nullptr); }

    // Short intervals: 7 seconds between checks of a running deletion and 10 after an error. Each
    // call gives a new controller on the same client and preferences, which is how a later start
    // of the game is played.
    std::unique_ptr<AccountDeletionController> Controller() {
        return std::make_unique<AccountDeletionController>(*client, hooks,
                                                           AccountDeletionController::Intervals{7, 10});
    }
    // Answers the status route with `replies` in turn (the last one repeats).
    void StatusReplies(std::vector<std::string> replies) {
        // The replies are copied into the lambda, because it is called long after this method has
        // returned. The index stops at the last entry: with two replies the calls get 0, 1, 1 and
        // so on. The list must not be empty, or size() - 1 would wrap round.
        scripted.answer = [this, replies](const std::string& route) {
            // Requests to delete are answered apart and do not use up a status reply, so the list
            // counts status checks only.
            if (route == "requestAccountDeletion")
                return std::pair<int, std::string>(200, R"({"success": 1})");
            const size_t n = static_cast<size_t>(statusAnswers++);
            return std::pair<int, std::string>(200, replies[std::min(n, replies.size() - 1)]);
        };
    }
    void Run(double seconds) {
        // Eight frames make one second, to match the driver's frame length: Run(1) steps 8 frames
        // and Run(0.5) would step 4.
        const int frames = static_cast<int>(seconds * 8);
        Testing::StepSettled(driver, scripted.server, frames);
    }
    std::string Stored() { return Engine::Prefs::GetString(AccountDeletionController::PREFERENCE_KEY); }

    Engine::Testing::FrameDriver driver{Testing::EighthSecondFrames()};
    Moorfield::GenericStore::GenericStore store;
    ScriptedBackend scripted;
    std::unique_ptr<BackendClient> client;
    AccountDeletionController::Hooks hooks;
    bool savingBlocked = false;
    int quits = 0;
    int statusAnswers = 0;
    std::vector<std::string> messages;
    std::string lastButton;
    std::function<void()> lastAction;
};

}  // namespace

TEST_F(AccountDeletionTest, AFirstStartStoresTheAnswerAndAsksNoMoreOnceKnown) {
    StatusReplies({R"({"success": 1, "status": "STATUS_UNKNOWN"})"});
    auto controller = Controller();
    // Nothing is stored yet, so the start may not go on until the server has answered once.
    EXPECT_FALSE(controller->AcceptableToContinue());
    controller->OnStatusUpdated();
    Run(1);
    EXPECT_EQ(Stored(), "STATUS_UNKNOWN");
    EXPECT_TRUE(controller->AcceptableToContinue());

    // A second controller stands for the next start. It finds the stored answer, so 30 seconds
    // bring no further request and the count stays at 1.
    auto next = Controller();
    next->OnStatusUpdated();
    Run(30);
    EXPECT_EQ(scripted.Hits("requestAccountDeletionStatus"), 1);
    EXPECT_TRUE(next->AcceptableToContinue());
}

TEST_F(AccountDeletionTest, AFailedOrUnreadableStatusIsAskedAgainAfterTheErrorInterval) {
    // Four ways to get no usable status: the field is absent, its number matches no status, the
    // server itself reports an error, or the call is refused.
    const std::vector<std::string> failures = {R"({"success": 1})", R"({"success": 1, "status": "7"})",
                                               R"({"success": 1, "status": "STATUS_ERROR"})",
                                               R"({"success": 0, "error": "SAVE_ERROR"})"};
    for (const auto& failure : failures) {
        Engine::Testing::LogCapture log;
        // Forgets the status stored by the round before, so each failure meets a first start.
        Engine::Prefs::DeleteAll();
        statusAnswers = 0;
        // The backend counts over the whole loop, so each round measures the difference from here.
        const int before = scripted.Hits("requestAccountDeletionStatus");
        // The second reply is in lower case, yet STATUS_UNKNOWN is stored below: the text is read
        // regardless of case and written back in one form.
        StatusReplies({failure, R"({"success": 1, "status": "status_unknown"})"});
        auto controller = Controller();
        controller->OnStatusUpdated();
        Run(1);
        EXPECT_EQ(Stored(), "STATUS_ERROR") << failure;
        EXPECT_FALSE(controller->AcceptableToContinue());
        // 1 + 8 = 9 seconds have passed, still inside the error interval of 10, so there has been
        // one request.
        Run(8);
        EXPECT_EQ(scripted.Hits("requestAccountDeletionStatus") - before, 1) << failure;
        // At 11 seconds the interval is over, and the second request has been sent and answered.
        Run(2);
        EXPECT_EQ(scripted.Hits("requestAccountDeletionStatus") - before, 2) << failure;
        EXPECT_EQ(Stored(), "STATUS_UNKNOWN") << failure;
    }
}

TEST_F(AccountDeletionTest, AnAcceptedDeletionWipesTheDeviceAndIsFollowedAfterTheDialogCloses) {
    StatusReplies(
        {R"({"success": 1, "status": "STATUS_IN_PROGRESS"})", R"({"success": 1, "status": "STATUS_DONE"})"});
    // A preference and a save file put there to be wiped; their absence later is the proof that
    // the wipe reached both places.
    Engine::Prefs::SetString("somethingOfThePlayer", "x");
    const std::string saveFile = Engine::Application::persistentDataPath() + "/localUserDataStore.json";
    Engine::Files::WriteAtomic(saveFile, "{}");
    auto controller = Controller();
    controller->OnStatusUpdated();
    Run(1);
    ASSERT_EQ(Stored(), "STATUS_IN_PROGRESS");
    // Saving has to be blocked along with the wipe, or the running game could write the deleted
    // data back to the device.
    EXPECT_TRUE(savingBlocked);
    EXPECT_FALSE(Engine::Prefs::HasKey("somethingOfThePlayer"));
    EXPECT_FALSE(Engine::Files::Exists(saveFile));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(lastButton, "");

    controller->OnDeleteDialogClosed();
    // After 1 + 6 seconds the first check is still the only one, as the interval is 7; two seconds
    // later the second has been made.
    Run(6);
    EXPECT_EQ(scripted.Hits("requestAccountDeletionStatus"), 1);
    Run(2);
    EXPECT_EQ(scripted.Hits("requestAccountDeletionStatus"), 2);
    EXPECT_EQ(Stored(), "STATUS_DONE");
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1], controller->settings().completedHeader);
    ASSERT_TRUE(lastAction);
    // Pressing the button of the completed message puts the status back to STATUS_UNKNOWN and
    // quits, so the next start is an ordinary one and does not show the message again.
    lastAction();
    EXPECT_EQ(Stored(), "STATUS_UNKNOWN");
    EXPECT_EQ(quits, 1);
}

// The device's own id is what our server knows the deleted account by: it stays
// through the wipes, and a failed check while the deletion runs keeps it known.
TEST_F(AccountDeletionTest, TheWipeKeepsTheDevicesIdAndAFailedCheckKeepsTheDeletionKnown) {
    const char* kDevice = Moorfield::Services::PlayerID::PlayerID::DEVICE_ID_PREF_KEY;
    Engine::Prefs::SetString(kDevice, "device-1");
    int answers = 0;
    // The script by number of call: the first check finds the deletion running, the second fails
    // with status 500, and later ones find it done.
    scripted.answer = [&answers](const std::string&) {
        ++answers;
        return answers == 1
                   ? std::pair<int, std::string>(200, R"({"success": 1, "status": "STATUS_IN_PROGRESS"})")
               : answers == 2
                   ? std::pair<int, std::string>(500, "down")
                   : std::pair<int, std::string>(200, R"({"success": 1, "status": "STATUS_DONE"})");
    };
    auto controller = Controller();
    controller->OnStatusUpdated();
    Run(1);
    ASSERT_EQ(Stored(), "STATUS_IN_PROGRESS");
    EXPECT_EQ(Engine::Prefs::GetString(kDevice), "device-1");
    // The failed check: still in progress, the start keeps waiting, asked again.
    Run(8);
    EXPECT_EQ(answers, 2);
    EXPECT_EQ(Stored(), "STATUS_IN_PROGRESS");
    EXPECT_EQ(controller->CurrentAccountDeletionStatus(), AccountDeletionStatus::STATUS_IN_PROGRESS);
    // Had the failure been stored as STATUS_ERROR, the device would have forgotten that a deletion
    // is running.
    EXPECT_FALSE(controller->AcceptableToContinue());
    // Eleven seconds outlast both intervals, so the third check has been made. It finds the
    // deletion done, which ends the asking, and the count stays at 3.
    Run(11);
    EXPECT_EQ(answers, 3);
    EXPECT_EQ(Stored(), "STATUS_DONE");
    EXPECT_EQ(Engine::Prefs::GetString(kDevice), "device-1");
}

TEST_F(AccountDeletionTest, TheRequestIsResentUntilItSucceeds) {
    Engine::Testing::LogCapture log;
    int requests = 0;
    // The counter rises before it is compared: requests 1 and 2 are refused and the third is
    // accepted.
    scripted.answer = [&requests](const std::string& route) {
        if (route == "requestAccountDeletion")
            return std::pair<int, std::string>(
                200, ++requests < 3 ? R"({"success": 0, "error": "SAVE_ERROR"})" : R"({"success": 1})");
        return std::pair<int, std::string>(200, R"({"success": 1, "status": "STATUS_IN_PROGRESS"})");
    };
    // The player begins with a known, ordinary status, so what follows comes from the deletion
    // request and not from a first check.
    Engine::Prefs::SetString(AccountDeletionController::PREFERENCE_KEY, "STATUS_UNKNOWN");
    auto controller = Controller();
    controller->StartDeletionProcess();
    Run(1);
    EXPECT_EQ(scripted.Hits("requestAccountDeletion"), 1);
    EXPECT_TRUE(controller->resendPending());
    // Resends follow the 10-second error interval, so the totals of 1, 11 and 21 seconds show one,
    // two and three requests.
    Run(10);
    EXPECT_EQ(scripted.Hits("requestAccountDeletion"), 2);
    Run(10);
    EXPECT_EQ(scripted.Hits("requestAccountDeletion"), 3);
    // The status moves on only now that a request has been accepted.
    EXPECT_EQ(Stored(), "STATUS_IN_PROGRESS");
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "#AccountDeletion# Backend Response: SAVE_ERROR"));
}

// The comparison is exact: other case, a missing letter or a trailing space each leave the button
// off. The flag follows the latest text, so going on from "DELETE" to "DELET" turns it off again.
TEST(DeleteConfirmation, OnlyTheExactKeywordEnablesTheNextButton) {
    DeleteConfirmation confirmation{"DELETE"};
    for (const auto& [text, match] : std::vector<std::pair<std::string, bool>>{
             {"delete", false}, {"DELETE", true}, {"DELET", false}, {"DELETE ", false}}) {
        confirmation.OnTextUpdated(text);
        EXPECT_EQ(confirmation.textMatch, match) << text;
    }
}

TEST(AccountDeletionStatus, StoredTextsAreReadIgnoringCase) {
    EXPECT_EQ(AccountDeletionController::ParseStatus("status_in_progress"),
              AccountDeletionStatus::STATUS_IN_PROGRESS);
    // A number is read as the status with that value. "7" lies outside the range and gives no
    // value, which the controller above treats as a failed check.
    EXPECT_EQ(AccountDeletionController::ParseStatus("3"), AccountDeletionStatus::STATUS_DONE);
    EXPECT_EQ(AccountDeletionController::ParseStatus("7"), std::nullopt);
    EXPECT_EQ(AccountDeletionController::ParseStatus(""), std::nullopt);
}

}  // namespace account_deletion_test
