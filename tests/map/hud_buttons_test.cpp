// The help and leaderboard buttons of the HUD: the leaderboard's badge and
// connection look, and where each tap leads.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"
#include "map/HudButtons.h"
#include "map/ScreenButton.h"
#include "support/FakeUserDataService.h"
#include "tests/ui/ScreenTesting.h"
#include "ui/GameBasicDialog.h"
#include "ui/HelpDialog.h"

namespace hud_buttons_test {

namespace {

// A leaderboard button with all its rules answered from this fixture's fields. The rules read the
// fields when they are called, so a test can change connected, viewed or allowed after the button
// has started.
struct Leaderboard {
    ScreenTest::Scene scene;
    Testing::FakeUserDataService user;
    Testing::InstalledPort<ContentMode> content{&user};
    Engine::Event<bool> status;
    bool connected = true, viewed = false, allowed = true;
    // One log for all the outgoing calls, so the tests check their order as well as which were
    // made.
    std::vector<std::string> calls;
    Engine::Node* badge = nullptr;
    Engine::Image* image = nullptr;
    LeaderboardButton* button = nullptr;
    // Two separate objects with no content of their own: the tests tell them apart by pointer.
    std::shared_ptr<const Engine::Sprite> online = std::make_shared<Engine::Sprite>(),
                                          offline = std::make_shared<Engine::Sprite>();

    Leaderboard() {
        auto& rules = LeaderboardButton::rules();
        // The rules are shared through a static accessor, so everything set earlier is cleared
        // before this fixture fills in its own.
        rules = {};
        rules.isConnected = [this] { return connected; };
        rules.connectionStatusUpdate = [this] { return &status; };
        rules.hasViewedLeaderboard = [this] { return viewed; };
        rules.setHasViewedLeaderboard = [this](bool value) { viewed = value; };
        rules.sendContentModeAction = [this](const std::string& name) { calls.push_back("action " + name); };
        rules.raiseEventLeaderboard = [this] { calls.push_back("event leaderboard"); };
        rules.raiseFriendsLeaderboard = [this] { calls.push_back("friends leaderboard"); };
        rules.friendsLeaderboardAllowed = [this] { return allowed; };
        rules.showTrackingWarning = [this] { calls.push_back("tracking warning"); };
        rules.noConnectionTexts = [](bool event) {
            return event ? LeaderboardButton::Texts{"Event offline", "Event body", "OK"}
                         : LeaderboardButton::Texts{"Friends offline", "Friends body", "OK"};
        };
        scene.screens->ShowScreen(ScreenID::Map);
        Engine::Node* node = Engine::Node::Create("Leaderboard", scene.canvas);
        badge = Engine::Node::Create("Badge", node);
        image = node->AddComponent<Engine::Image>();
        button = node->AddComponent<LeaderboardButton>();
        // The references are set before any frame has run; the constructor takes no step, which
        // leaves a test free to alter them until Start.
        button->notification.Set(badge);
        button->image.Set(image);
        button->onlineStateSprite = online;
        button->offlineStateSprite = offline;
    }
    // The shared rules capture this fixture and would dangle if they outlived it.
    ~Leaderboard() { LeaderboardButton::rules() = {}; }
    // Kept apart from the constructor so that the content and the flags can be set before the
    // button's first frame, which is when its first look is settled.
    void Start() { scene.driver.Step(); }
    // Looks through the open dialogs before each of up to ten frames, since a dialog need not be
    // open in the same frame as the tap. Dialogs of other kinds are skipped, and null means that
    // none was found in time.
    GameBasicDialog* Dialog() {
        for (int i = 0; i < 10; ++i) {
            for (DialogBase* open : scene.screens->openDialogs())
                if (auto* basic = dynamic_cast<GameBasicDialog*>(open))
                    return basic;
            scene.driver.Step();
        }
        return nullptr;
    }
};

// The five rows amount to one rule: the badge shows when the content is the event and the
// leaderboard is either not yet viewed or offline. The picture depends on the connection alone.
TEST(HudButtonsTest, TheLeaderboardBadgeShowsInEventsUntilViewedOnline) {
    struct Case {
        UserDataContent content;
        bool viewed, connected, badge;
    } cases[] = {
        {UserDataContent::TimeLimitedEvent, false, true, true},
        {UserDataContent::TimeLimitedEvent, true, true, false},
        // Offline the badge shows even when viewed before.
        {UserDataContent::TimeLimitedEvent, true, false, true},
        {UserDataContent::Permanent, false, true, false},
        {UserDataContent::Permanent, false, false, false},
    };
    for (const Case& c : cases) {
        // The label joins the content's number with two digits for viewed and connected, so a
        // failing row that was viewed and offline ends in 10.
        SCOPED_TRACE(std::to_string(static_cast<int>(c.content)) + std::to_string(c.viewed) +
                     std::to_string(c.connected));
        // A new fixture for each row, because the flags must be in place before the first frame.
        Leaderboard l;
        l.user.content = c.content;
        l.viewed = c.viewed;
        l.connected = c.connected;
        l.Start();
        EXPECT_EQ(l.badge->activeSelf(), c.badge);
        EXPECT_EQ(l.image->sprite(), c.connected ? l.online : l.offline);
    }
}

TEST(HudButtonsTest, TheLeaderboardFollowsTheConnectionAndTheContent) {
    Leaderboard l;
    l.user.content = UserDataContent::TimeLimitedEvent;
    l.viewed = true;
    l.Start();
    EXPECT_FALSE(l.badge->activeSelf());
    // The flag changes before the event is raised, so the rule and the event's argument agree on
    // being offline, whichever of them the button goes by.
    l.connected = false;
    l.status.Invoke(false);
    EXPECT_TRUE(l.badge->activeSelf());
    EXPECT_EQ(l.image->sprite(), l.offline);
    // The button is still offline here, which in the event would keep the badge on, so it is the
    // change of content that hides it.
    l.user.SetContentMode(UserDataContent::Permanent);
    EXPECT_FALSE(l.badge->activeSelf());
}

TEST(HudButtonsTest, TheLeaderboardsFaceShowsInTheEventOnlyAndATapOnItAsksForTheEventsLeaderboard) {
    Leaderboard l;
    // The face is a child of the button's node. Hiding it leaves the button's own node active and
    // still able to react to the next change of content.
    Engine::Node* face = Engine::Node::Create("Face", l.button->node());
    auto* tap = face->AddComponent<Engine::Button>();
    l.button->content.Set(face);
    l.user.content = UserDataContent::TimeLimitedEvent;
    l.Start();
    EXPECT_TRUE(face->activeSelf());
    // The click is raised on a button inside the face, not by calling HandlePress, so this also
    // covers the link from the content to the press.
    tap->onClick.Invoke();
    EXPECT_EQ(l.calls, (std::vector<std::string>{"action leaderboardButton", "event leaderboard"}));
    l.user.SetContentMode(UserDataContent::Permanent);
    EXPECT_FALSE(face->activeSelf());
    l.user.SetContentMode(UserDataContent::TimeLimitedEvent);
    EXPECT_TRUE(face->activeSelf()) << "the button itself stays to hear the content come back";
}

TEST(HudButtonsTest, WithoutAStatesPictureTheLeaderboardKeepsItsOwn) {
    Leaderboard l;
    const auto own = std::make_shared<Engine::Sprite>();
    // Set before the first frame with the online sprite left null, so the button has nothing to
    // put in its place when it starts connected.
    l.image->SetSprite(own);
    l.button->onlineStateSprite = nullptr;
    l.Start();
    EXPECT_EQ(l.image->sprite(), own);
}

// The event row has allowed set to false and still reaches the leaderboard: the permission matters
// for the friends' leaderboard alone, where a refusal leads to the tracking warning.
TEST(HudButtonsTest, AnOnlineTapOpensTheLeaderboardOfTheContent) {
    struct Case {
        UserDataContent content;
        bool allowed;
        std::vector<std::string> calls;
    } cases[] = {
        {UserDataContent::TimeLimitedEvent, false, {"action leaderboardButton", "event leaderboard"}},
        {UserDataContent::Permanent, true, {"action leaderboardButton", "friends leaderboard"}},
        {UserDataContent::Permanent, false, {"action leaderboardButton", "tracking warning"}},
    };
    for (const Case& c : cases) {
        // The last call differs from row to row, which makes it a usable label.
        SCOPED_TRACE(c.calls.back());
        Leaderboard l;
        l.user.content = c.content;
        l.allowed = c.allowed;
        l.Start();
        l.button->HandlePress();
        EXPECT_EQ(l.calls, c.calls);
        // An online tap marks the leaderboard as viewed in the event and leaves the flag alone in
        // the permanent game. The badge ends up off in all three rows: in the event because it is
        // now viewed and online, elsewhere because it does not show there.
        EXPECT_EQ(l.viewed, c.content == UserDataContent::TimeLimitedEvent);
        EXPECT_FALSE(l.badge->activeSelf());
    }
}

TEST(HudButtonsTest, AnOfflineTapExplainsTheConnectionWithTheContentsTexts) {
    for (const UserDataContent content : {UserDataContent::TimeLimitedEvent, UserDataContent::Permanent}) {
        const bool event = content == UserDataContent::TimeLimitedEvent;
        SCOPED_TRACE(event);
        Leaderboard l;
        l.user.content = content;
        l.connected = false;
        l.Start();
        l.button->HandlePress();
        // The action is reported even though the tap leads no further. Neither leaderboard is
        // raised and viewed stays false, so the badge remains due once the connection is back.
        EXPECT_EQ(l.calls, std::vector<std::string>{"action leaderboardButton"});
        EXPECT_FALSE(l.viewed);
        GameBasicDialog* dialog = l.Dialog();
        // A fatal check, because the pointer is used right below.
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->_title.Get()->text(), event ? "Event offline" : "Friends offline");
        EXPECT_EQ(dialog->_content.Get()->text(), event ? "Event body" : "Friends body");
        EXPECT_FALSE(dialog->isCancelButtonEnabled());
    }
}

TEST(HudButtonsTest, TheHelpButtonOpensTheHelpWithoutTheWayBackToTheSettings) {
    ScreenTest::Scene scene;
    // The dialog is described by a small document registered under the name HelpDialog, with just
    // the two components the test needs.
    scene.AddDialog("HelpDialog", R"({"name": "HelpDialog", "components": [
        {"$type": "RectTransform"}, {"$type": "HelpDialog"}]})");
    int sounds = 0;
    HelpButton::rules().playOpenMenu = [&] { ++sounds; };
    scene.screens->ShowScreen(ScreenID::Map);
    auto* help = Engine::Node::Create("Help", scene.canvas)->AddComponent<HelpButton>();
    help->HandleButtonPressed();
    HelpDialog* dialog = nullptr;
    // Opening may take several frames, so step until the dialog turns up, ten at the most.
    for (int i = 0; i < 10 && dialog == nullptr; ++i) {
        scene.driver.Step();
        for (DialogBase* open : scene.screens->openDialogs())
            if (auto* found = dynamic_cast<HelpDialog*>(open))
                dialog = found;
    }
    // Reset before the fatal check below: if that check fails it leaves the test at once, and the
    // shared rules would keep a reference to the local sounds counter.
    HelpButton::rules() = {};
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->goBackToSettings());
    EXPECT_EQ(sounds, 1);
}

// Unlike the two buttons above, a ScreenButton carries its rules as a member, so the rules
// captured here go with the button and need no reset.
TEST(HudButtonsTest, AScreenButtonLocksOnceTheGameIsReadyAndAgainAfterGoalsAndAscensions) {
    ScreenTest::Scene scene;
    bool ready = false, unlocked = false;
    Engine::Event<> goal, ascension;
    auto* button = Engine::Node::Create("Store", scene.canvas)->AddComponent<ScreenButton>();
    button->_screen = ScreenID::Store;
    button->rules.gameReady = [&] { return ready; };
    button->rules.canBeEnabled = [&](ScreenID) { return unlocked; };
    button->rules.unlockMessage = [](ScreenID) { return std::string("Opens in season 3"); };
    button->rules.goalCompleted = [&] { return &goal; };
    button->rules.ascensionStarted = [&] { return &ascension; };
    auto* text = Engine::Node::Create("Bubble", button->node())->AddComponent<Engine::RichText>();
    button->bubbleText.Set(text);
    scene.driver.Step(3);
    // Interactable from construction until the game is ready.
    EXPECT_TRUE(button->interactable());
    EXPECT_FALSE(button->lockStarted());
    // With unlocked still false, a button that followed this event would lock, so staying
    // interactable shows that the subscription waits for the game to be ready.
    goal.Invoke();  // not followed yet
    EXPECT_TRUE(button->interactable());
    // No event announces readiness; the button notices it by itself within the next frame, then
    // locks and subscribes.
    ready = true;
    scene.driver.Step();
    ASSERT_TRUE(button->lockStarted());
    EXPECT_FALSE(button->interactable());
    EXPECT_EQ(text->text(), "Opens in season 3");
    unlocked = true;
    // The event carries no answer. It makes the button ask canBeEnabled again, so the same kind of
    // event can open it, as here, or lock it, as the ascension does below.
    goal.Invoke();
    EXPECT_TRUE(button->interactable());
    unlocked = false;
    ascension.Invoke();
    EXPECT_FALSE(button->interactable());
    // A destroyed button hears nothing more.
    Engine::Node::Destroy(button->node());
    scene.driver.Step();
    // No expectation follows these calls: the test passes if they run without reaching the button,
    // whose node is gone while both events are still alive.
    goal.Invoke();
    ascension.Invoke();
}

}  // namespace

}  // namespace hud_buttons_test
