// The friends dialog's own part and the social network's message dialogs: the
// dialog each error kind gets, the dim kept while any error dialog is up (the
// back key ignored meanwhile), the close on a log-out from elsewhere, and an
// error dialog closed after the friends dialog is gone.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/FacebookConnectService.h"
#include "backend/FacebookFriendsDialog.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/SocialConfigurationData.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"
#include "sdk/social/SocialSdk.h"
#include "tests/support/FakeDataManager.h"
#include "tests/support/FakeScreens.h"

namespace facebook_friends_dialog_test {

using Kind = FacebookConnectServiceError::FacebookConnectError;

namespace {

class FacebookFriendsDialogTest : public ::testing::Test {
protected:
    FacebookFriendsDialogTest() {
        CoreConfigurationData::RegisterTypes();
        auto settings = std::make_shared<FacebookFriendsConfigurationData>();
        // Wraps a string in the object with a `_text` entry from which each text field of the
        // settings is filled.
        auto text = [](const char* value) { return Engine::Json{{"_text", value}}; };
        // Each entry has its own wording, so the text of a shown dialog tells which setting it was
        // taken from.
        Engine::Fields::Overwrite(*settings,
                                  Engine::Json{{"_facebookErrorTitle", text("Oops")},
                                               {"_facebookErrorMessage", text("Try later")},
                                               {"_facebookNotAvailableTitle", text("Unavailable")},
                                               {"_facebookNotAvailableBody", text("No network app")},
                                               {"_permissionMissingTitle", text("Permission")},
                                               {"_profilePermissionMissingDescription", text("Need profile")},
                                               {"_friendsPermissionMissingDescription", text("Need friends")},
                                               {"_facebookLoginCancelledMessage", text("Cancelled")}});
        data.facebookFriendsConfigurationData = settings;
        // Takes the place of the yes/no dialog: the question is recorded and none of its callbacks
        // is run, so nothing here follows an answer.
        FacebookFriendsDialogUtilities::yesNo() =
            [this](const std::string& title, const std::string& content, const std::string&,
                   const std::string&, std::function<void()>,
                   std::function<void(DialogBase*)>) { questions.push_back(title + ": " + content); };
    }
    // The replacement captures this fixture but is kept outside it, so it is cleared here;
    // otherwise a later question would write into a destroyed list.
    ~FacebookFriendsDialogTest() override { FacebookFriendsDialogUtilities::yesNo() = nullptr; }

    // The overlay starts inactive, so finding it active later shows that the dialog itself turned
    // it on. The node owns the dialog, and the returned pointer is good only until that node is
    // destroyed.
    FacebookFriendsDialog* MakeDialog() {
        Engine::Node* node = Engine::Node::Create("Friends");
        auto* dialog = node->AddComponent<FacebookFriendsDialog>();
        dialog->_overlay = Engine::Node::Create("Overlay", node);
        dialog->_overlay->SetActive(false);
        return dialog;
    }

    // Declared first, so it is built before the fakes below and destroyed after them.
    Engine::Testing::FrameDriver driver;
    Testing::FakeDataManager data;
    Testing::FakeScreenManager screens;
    std::vector<std::string> questions;
};

}  // namespace

TEST_F(FacebookFriendsDialogTest, EachErrorKindGetsItsDialog) {
    // An empty `kind` means that no error object is passed at all, only the text. `question` tells
    // whether the yes/no dialog or the plain one has to appear.
    struct Case {
        std::optional<Kind> kind;
        const char* expected;  // "title: content"
        bool question;
    };
    // No error and `None` both fall back on the text passed in, under the title "Error". A
    // cancelled log-in keeps that title but takes its message from the settings, while the two
    // permission kinds alone ask a question.
    const Case cases[] = {
        {std::nullopt, "Error: it broke", false},
        {Kind::None, "Error: it broke", false},
        {Kind::MissingPublicProfilePermission, "Permission: Need profile", true},
        {Kind::MissingUserFriendsPermission, "Permission: Need friends", true},
        {Kind::FailedLogin, "Oops: Try later", false},
        {Kind::PagingError, "Oops: Try later", false},
        {Kind::FailedToRetrieveProfile, "Oops: Try later", false},
        {Kind::FacebookNotInitialized, "Unavailable: No network app", false},
        {Kind::LoginCanceled, "Error: Cancelled", false},
    };
    for (const Case& c : cases) {
        // Both lists outlive a round, so they are emptied first; otherwise a dialog from the case
        // before would be counted in this one.
        questions.clear();
        screens.dialog->shown.clear();
        std::optional<FacebookConnectServiceError> error;
        if (c.kind)
            error.emplace("it broke", *c.kind);
        FacebookFriendsDialogUtilities::ShowErrorDialog(error ? &*error : nullptr, "it broke");
        // The plain dialog is only requested up to this point. It has to be opened before its
        // texts can be read below.
        screens.OpenPending();
        std::vector<std::string> shown;
        for (const auto& s : screens.dialog->shown)
            shown.push_back(s.title + ": " + s.content);
        const std::vector<std::string> expected{c.expected};
        // The expected list must hold exactly one entry and the other list none, so an error that
        // brought up both kinds of dialog fails too.
        EXPECT_EQ(c.question ? questions : shown, expected) << c.expected;
        EXPECT_TRUE((c.question ? shown : questions).empty()) << c.expected;
    }
}

TEST_F(FacebookFriendsDialogTest, TheDimStaysWhileAnyErrorIsUpAndALateCloseDoesNothing) {
    FacebookFriendsDialog* friends = MakeDialog();
    // A reference that turns empty once the node is destroyed, so the test can ask about the node
    // later without touching a dead `friends` pointer.
    Engine::Ref<Engine::Node> friendsNode(friends->node());
    const FacebookConnectServiceError paging("page failed", Kind::PagingError);
    friends->OnLeaderboardError(&paging, "");
    friends->OnLeaderboardError(&paging, "");
    ASSERT_EQ(screens.requests.size(), 2u);
    std::vector<Testing::FakeBasicDialog*> errors;
    // The requests are answered by hand, each with a dialog of its own, so the two errors can be
    // closed one at a time.
    for (auto& request : screens.requests) {
        errors.push_back(Engine::Node::Create("Error")->AddComponent<Testing::FakeBasicDialog>());
        request.onReady(errors.back());
    }
    // The dim is counted, not switched: two errors make 2, closing one leaves 1, and the overlay
    // stays active while the count is above zero. A plain flag would drop the dim at the first
    // close.
    EXPECT_EQ(friends->_numOfOverlayRequests, 2);
    EXPECT_TRUE(friends->_overlay->activeSelf());
    friends->HandleBackButtonPressed();
    EXPECT_FALSE(friends->isClosed()) << "the back key waits for the errors";

    errors[0]->Close();
    EXPECT_EQ(friends->_numOfOverlayRequests, 1);
    EXPECT_TRUE(friends->_overlay->activeSelf()) << "one error is still up";
    EXPECT_TRUE(friends->isClosed()) << "an error closes the friends dialog with it";
    // Closing marks the dialog at once, but its node is destroyed only in the frame step, so the
    // reference is checked after it.
    driver.Step();
    EXPECT_FALSE(friendsNode.Get());
    errors[1]->Close();  // the friends dialog is gone: nothing to hide or close
    driver.Step();
}

TEST_F(FacebookFriendsDialogTest, ALogOutFromElsewhereClosesTheDialog) {
    Sdk::Social::RecordingSocialSdk sdk;
    sdk.loggedIn = true;
    FacebookConnectService service(sdk, {});
    FacebookFriendsDialog* friends = MakeDialog();
    // Setup is not handed the service, yet the dialog has to hear its log-out, so the service is
    // built before it.
    friends->Setup();
    // The same key that was ignored under an error works here, as no overlay request is open.
    friends->HandleBackButtonPressed();
    EXPECT_TRUE(friends->isClosed()) << "no error up: the back key closes";

    FacebookFriendsDialog* again = MakeDialog();
    again->Setup();
    service.LogOut();
    EXPECT_TRUE(again->isClosed());
    // The step destroys both closed dialogs. The log-out after it would call into dead objects if
    // either were still listening.
    driver.Step();
    service.LogOut();  // both gone: nothing listens
}

}  // namespace facebook_friends_dialog_test
