// The social network's buttons: what a press does by the session's state, the
// friends title following the saved friends count, and a log-in that answers
// after its button is gone.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "backend/FacebookConnectService.h"
#include "backend/FacebookLiquorBonus.h"
#include "backend/FacebookSocialButtons.h"
#include "data/records/CoreConfigurationData.h"
#include "data/records/SocialConfigurationData.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"
#include "player/records/FacebookConnectState.h"
#include "player/records/UserData.h"
#include "sdk/social/SocialSdk.h"
#include "tests/support/FakeDataManager.h"
#include "tests/support/FakeUserDataService.h"

namespace facebook_buttons_test {

using Sdk::Social::RecordingSocialSdk;

namespace {

// Holds what the buttons read: settings, saved user, recording SDK and hooks. The tests create
// their FacebookConnectService as a local, so it ends before the SDK it was given.
class FacebookButtonsTest : public ::testing::Test {
protected:
    FacebookButtonsTest() {
        CoreConfigurationData::RegisterTypes();
        auto settings = std::make_shared<FacebookFriendsConfigurationData>();
        // |0| marks where the number goes: a count of 3 turns "Friends |0|" into "Friends 3".
        Engine::Fields::Overwrite(*settings,
                                  Engine::Json{{"_friendsListButtonFormat", {{"_text", "Friends |0|"}}},
                                               {"_friendsListLoginButton", {{"_text", "Log in"}}}});
        data.facebookFriendsConfigurationData = settings;
        // The source hands out the fixture's own user, so a count set through `user` in a test is
        // the one the buttons see.
        UserData::SetCurrentSource([this] { return user; });
        hooks.trackingGranted = [] { return true; };
        hooks.creditReceived = [] { return true; };
        // Opening the friends dialog is replaced by a counter, so no dialog is needed to see that
        // it was asked for.
        FacebookFriendsDialogOpener::open() = [this] { ++opened; };
    }
    ~FacebookButtonsTest() override {
        // Both hooks are static and their lambdas capture this fixture, so they must be cleared
        // before it goes away.
        FacebookFriendsDialogOpener::open() = nullptr;
        UserData::SetCurrentSource(nullptr);
    }

    // A button of type T on an inactive node, wired, then switched on.
    template <class T>
    T* MakeButton() {
        Engine::Node* node = Engine::Node::Create("Button");
        // Inactive while being built, so the button first becomes active with its click source and
        // title in place. The tests switch it on themselves, after adding their handlers. T must
        // have _button and _titleText.
        node->SetActive(false);
        auto* button = node->AddComponent<T>();
        button->_button = node->AddComponent<Engine::Button>();
        button->_titleText = Engine::Node::Create("Title", node)->AddComponent<Engine::RichText>();
        return button;
    }

    Engine::Testing::FrameDriver driver;
    Testing::FakeDataManager data;
    std::shared_ptr<UserData> user = std::make_shared<UserData>();
    RecordingSocialSdk sdk;
    FacebookConnectService::Hooks hooks;
    int opened = 0;
};

}  // namespace

TEST_F(FacebookButtonsTest, TheFriendsButtonActsByTheSessionsState) {
    // The starting state of the session, whether a log-in is answered at once, and the expected
    // counts of dialogs opened, presses reported and log-ins requested.
    struct Case {
        const char* name;
        bool initialized, loggedIn, logInAnswers;
        int expectedOpened, expectedPressed, expectedLogIns;
    };
    const Case cases[] = {
        {"SDK not initialised: nothing at all", false, false, true, 0, 0, 0},
        {"logged in: the friends at once", true, true, true, 1, 1, 0},
        {"logged out: a log-in, then the friends", true, false, true, 1, 1, 1},
        {"logged out, log-in pending: pressed, nothing open yet", true, false, false, 0, 1, 1},
    };
    for (const Case& c : cases) {
        // The counter and the SDK outlive a case, so whatever the previous one left in them is
        // reset here. The last case, for one, leaves a log-in pending.
        opened = 0;
        sdk.initialized = c.initialized;
        sdk.loggedIn = c.loggedIn;
        sdk.logins = 0;
        sdk.loginResults.clear();
        sdk.pendingLogins.clear();
        // A queued result lets the log-in finish within the click. With none queued it stays
        // pending, and the dialog must not open yet.
        if (c.logInAnswers)
            sdk.loginResults.push_back({});
        FacebookConnectService service(sdk, hooks);
        auto* button = MakeButton<FacebookFriendsButton>();
        int pressed = 0;
        button->onPressed = [&] { ++pressed; };
        button->node()->SetActive(true);
        button->_button->onClick.Invoke();
        EXPECT_EQ(opened, c.expectedOpened) << c.name;
        EXPECT_EQ(pressed, c.expectedPressed) << c.name;
        EXPECT_EQ(sdk.logins, c.expectedLogIns) << c.name;
        // The press handler refers to a local of this iteration, so the button is destroyed and a
        // frame stepped before that local goes out of scope.
        Engine::Node::Destroy(button->node());
        driver.Step();
    }
}

TEST_F(FacebookButtonsTest, TheFriendsTitleFollowsTheFriendsCountWhileShown) {
    sdk.loggedIn = true;
    FacebookConnectService service(sdk, hooks);
    // Set before the button is shown, so "Friends 3" proves that the title is filled on
    // activation, and the later 7 that it also follows changes.
    user->facebookConnectState()->SetFriendsCount(3);
    auto* button = MakeButton<FacebookFriendsButton>();
    button->node()->SetActive(true);
    EXPECT_EQ(button->_titleText->text(), "Friends 3");
    user->facebookConnectState()->SetFriendsCount(7);
    EXPECT_EQ(button->_titleText->text(), "Friends 7");

    button->node()->SetActive(false);
    user->facebookConnectState()->SetFriendsCount(9);
    EXPECT_EQ(button->_titleText->text(), "Friends 7") << "a hidden button does not listen";
    // Both the session and the count have changed while the button was hidden. Showing it again
    // must work the title out afresh: "Log in", neither the old "Friends 7" nor "Friends 9".
    sdk.loggedIn = false;
    button->node()->SetActive(true);
    EXPECT_EQ(button->_titleText->text(), "Log in");
}

// The connect flow's end is told only to a button that is still there; the
// friends still open, the log-in having succeeded.
TEST_F(FacebookButtonsTest, ALogInThatAnswersAfterTheConnectButtonIsGoneTellsNobody) {
    // No result is queued, so the click leaves its log-in in pendingLogins for the test to answer
    // later.
    sdk.loggedIn = false;
    FacebookConnectService service(sdk, hooks);
    auto* button = MakeButton<FacebookConnectButton>();
    int began = 0, ended = 0;
    button->onConnectFlowBegan = [&] { ++began; };
    button->onConnectFlowEnded = [&](const FacebookConnectServiceError*) { ++ended; };
    button->node()->SetActive(true);
    button->_button->onClick.Invoke();
    EXPECT_EQ(began, 1);
    // Fatal, because the first pending entry is called below and must exist.
    ASSERT_EQ(sdk.pendingLogins.size(), 1u);
    Engine::Node::Destroy(button->node());
    driver.Step();
    // The session is switched to logged in by hand before the answer is delivered, so that state
    // and result agree when the callback runs.
    sdk.loggedIn = true;
    sdk.pendingLogins[0]({});
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(opened, 1);
}

// The display's amount: the active configuration's bonus of the saved friends
// count, the event's while an event is played.
TEST_F(FacebookButtonsTest, TheLiquorBonusDisplayShowsTheActiveConfigurationsBonus) {
    // The cap applies before the rate: 12 friends count as 10, and 10 x 2.5 gives 25, where 12 x
    // 2.5 would give 30. The event row uses the same 12 friends, so only the mode can explain its
    // different amount.
    struct Case {
        UserDataContent mode;
        int32_t friends;
        const char* expected;
    };
    const Case cases[] = {
        {UserDataContent::Permanent, 3, "+8"},    // ceiling(2.5 x 3)
        {UserDataContent::Permanent, 12, "+25"},  // at most 10 friends count
        {UserDataContent::Permanent, 0, "+0"},
        {UserDataContent::TimeLimitedEvent, 12, "+4"},  // the event's: 2 friends of 2 each
    };
    // The two configurations differ in both cap and rate, so mixing them up shows: 12 friends with
    // the permanent cap and the event's rate would give 20, the reverse 5, and not the expected 4.
    Engine::Fields::Overwrite(
        *data.facebookFriendsConfigurationData,
        Engine::Json{{"_liquorBonusFormat", {{"_text", "+|0|"}}},
                     {"_facebookLiquorBonusConfig",
                      {{"_maxFriendCount", 10}, {"_friendCountToLiquorConversionRate", 2.5}}},
                     {"_facebookEventLiquorBonusConfig",
                      {{"_maxFriendCount", 2}, {"_friendCountToLiquorConversionRate", 2.0}}}});
    // No connect service is created in this test: the amount comes from the saved count and the
    // mode, not from a live session.
    Testing::FakeUserDataService player;
    for (const Case& c : cases) {
        player.content = c.mode;
        user->facebookConnectState()->SetFriendsCount(c.friends);
        // A new display for each case, activated only after mode and count are set, so its text
        // comes from activation and not from a change seen while shown.
        Engine::Node* node = Engine::Node::Create("Bonus");
        node->SetActive(false);
        auto* display = node->AddComponent<FacebookLiquorBonusDisplay>();
        display->_amountText = Engine::Node::Create("Amount", node)->AddComponent<Engine::RichText>();
        node->SetActive(true);
        EXPECT_EQ(display->_amountText->text(), c.expected) << c.friends;
        Engine::Node::Destroy(node);
        driver.Step();
    }
}

}  // namespace facebook_buttons_test
