// The HUD's video-ad button: its look from the bonus and the video, the
// running bonus's countdown, and what a tap offers after the connection test.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/RichText.h"
#include "map/VideoAdButton.h"
#include "tests/ui/ScreenTesting.h"
#include "ui/GameBasicDialog.h"

namespace video_ad_button_test {

namespace {

using Kind = VideoAdButton::ConfirmKind;

// Puts the button in a scene and replaces its shared rules with functions that read this object's
// fields and record what was called. Changing a field changes the answer to the next query, even
// after Initialize. The functions hold a pointer to this object, so it must not be copied or moved
// while they are installed.
struct Television {
    ScreenTest::Scene scene;
    bool initialized = true, available = true, running = false;
    double remainingSeconds = 0;
    Engine::Event<> availability;
    // Connection tests are kept here unanswered. Calling an entry with true or false supplies the
    // result, so a test decides what happens between the tap and the answer.
    std::vector<std::function<void(bool)>> tests;
    std::vector<std::string> calls;
    // The callback of the latest offer; calling it acts as the player's press in that dialog.
    std::function<void()> dialogCallback;
    Engine::Node *screen = nullptr, *badge = nullptr, *timer = nullptr;
    Engine::Image* television = nullptr;
    Engine::RichText* timerText = nullptr;
    VideoAdButton* button = nullptr;
    // Two separate objects, so comparing pointers tells which sprite is shown.
    std::shared_ptr<const Engine::Sprite> lit = std::make_shared<Engine::Sprite>(),
                                          dark = std::make_shared<Engine::Sprite>();

    Television() {
        auto& rules = VideoAdButton::rules();
        // Starts from empty rules so that nothing set by an earlier test remains in force.
        rules = {};
        rules.isInitialized = [this] { return initialized; };
        rules.initialize = [this] { calls.push_back("initialize"); };
        rules.isAdAvailable = [this] { return available; };
        rules.videoAvailabilityChanged = [this] { return &availability; };
        rules.isBonusActive = [this] { return running; };
        rules.remainingBonusTime = [this] { return Engine::TimeSpan::FromSeconds(remainingSeconds); };
        rules.forceConnectionTest = [this](std::function<void(bool)> report) { tests.push_back(report); };
        rules.playOpenMenu = [this] { calls.push_back("open-menu"); };
        rules.openConfirmDialog = [this](Kind kind, std::function<void()> callback, bool forced) {
            // An offer is recorded as "confirm" or "with bonus", with " forced" added when the
            // flag is set. The expected call lists below use these words.
            calls.push_back(std::string(kind == Kind::Confirm ? "confirm" : "with bonus") +
                            (forced ? " forced" : ""));
            dialogCallback = callback;
        };
        rules.showRewardedVideo = [this](VideoAdButton&) { calls.push_back("video"); };
        rules.rewardWithoutVideo = [this] { calls.push_back("reward without video"); };
        rules.noAdsTexts = [] {
            return VideoAdButton::Texts{"No videos", "Cannot contact the server", "OK"};
        };
        scene.screens->ShowScreen(ScreenID::Map);
        Engine::Node* node = Engine::Node::Create("VideoAd", scene.canvas);
        television = node->AddComponent<Engine::Image>();
        screen = Engine::Node::Create("Screen", node);
        badge = Engine::Node::Create("Badge", node);
        timer = Engine::Node::Create("Timer", node);
        timerText = timer->AddComponent<Engine::RichText>();
        button = node->AddComponent<VideoAdButton>();
        button->television.Set(television);
        button->screen.Set(screen);
        button->notification.Set(badge);
        button->timer.Set(timer);
        button->timerText.Set(timerText);
        button->availableTelevisionSprite = lit;
        button->notAvailableTelevisionSprite = dark;
    }
    // The rules outlive this object and their functions point into it, so they are emptied before
    // it goes away.
    ~Television() { VideoAdButton::rules() = {}; }
};

TEST(VideoAdButtonTest, TheLookFollowsTheBonusAndTheVideo) {
    // The timer follows the bonus alone, and the lit sprite and screen follow the video alone. The
    // badge needs both a video and no running bonus, so only the third row shows it.
    struct Case {
        bool running, available, timer, badge, lit;
    } cases[] = {
        {true, true, true, false, true},
        {true, false, true, false, false},
        {false, true, false, true, true},
        {false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.running) + std::to_string(c.available));
        Television t;
        t.running = c.running;
        t.available = c.available;
        t.button->Initialize();
        EXPECT_EQ(t.timer->activeSelf(), c.timer);
        EXPECT_EQ(t.badge->activeSelf(), c.badge);
        EXPECT_EQ(t.television->sprite(), c.lit ? t.lit : t.dark);
        EXPECT_EQ(t.screen->activeSelf(), c.lit);
    }
}

TEST(VideoAdButtonTest, TheCountdownRunsWhileTheBonusDoesAndTheBadgeReturnsAfter) {
    Television t;
    t.button->Initialize();
    ASSERT_TRUE(t.badge->activeSelf());
    // No event announces the start or end of a bonus; the button notices it on the next frame,
    // hence the step after each change.
    t.running = true;
    t.remainingSeconds = 90;
    t.scene.driver.Step();
    EXPECT_TRUE(t.timer->activeSelf());
    EXPECT_FALSE(t.badge->activeSelf());
    EXPECT_FALSE(t.timerText->text().empty());
    t.running = false;
    t.scene.driver.Step();
    EXPECT_FALSE(t.timer->activeSelf());
    EXPECT_TRUE(t.badge->activeSelf());
    // A video becoming unavailable is heard at once.
    t.available = false;
    // No frame is stepped here, so the badge and sprite must change inside the event itself.
    t.availability.Invoke();
    EXPECT_FALSE(t.badge->activeSelf());
    EXPECT_EQ(t.television->sprite(), t.dark);
}

TEST(VideoAdButtonTest, TapsStartOneConnectionTestAndOnlyWhenAllowed) {
    Television t;
    t.button->Initialize();
    // While this is false a tap starts no test. Once it is true, the first of the two taps starts
    // one, and the second is ignored because the answer is still due.
    t.button->canTriggerVideoAd = false;
    t.button->HandleButtonClicked();
    EXPECT_TRUE(t.tests.empty());
    t.button->canTriggerVideoAd = true;
    t.button->HandleButtonClicked();
    t.button->HandleButtonClicked();
    ASSERT_EQ(t.tests.size(), 1u);
    EXPECT_TRUE(t.button->isWaitingForConnectionTest());
    // Answering ends the wait and frees the button for another tap.
    t.tests[0](true);
    EXPECT_FALSE(t.button->isWaitingForConnectionTest());
    // With no video and uninitialized ads, a tap asks for initialization instead of starting a
    // second connection test.
    t.available = false;
    t.initialized = false;
    t.button->HandleButtonClicked();
    EXPECT_EQ(t.tests.size(), 1u);
    EXPECT_EQ(t.calls.front(), "open-menu");
    EXPECT_EQ(t.calls.back(), "initialize");
}

TEST(VideoAdButtonTest, TheTestsAnswerChoosesTheOffer) {
    // With a video at hand the connection does not matter, and the time left picks the dialog.
    // Without one, being online offers the reward only if bonus time is left, and being offline
    // leads to the plain notice even with 60 seconds left. The running flag stays false in every
    // row, so the choice rests on the remaining time.
    struct Case {
        const char* name;
        bool availableAfter, connected;
        double remaining;
        std::vector<std::string> calls;
        const char* pressed;  // what the dialog's callback does
        bool noAdsDialog;
    } cases[] = {
        {"video, bonus left", true, true, 60, {"open-menu", "with bonus"}, "video", false},
        {"video, no bonus", true, false, 0, {"open-menu", "confirm"}, "video", false},
        {"no video, online, bonus left",
         false,
         true,
         60,
         {"open-menu", "with bonus"},
         "reward without video",
         false},
        {"no video, online, no bonus", false, true, 0, {"open-menu"}, nullptr, false},
        {"no video, offline", false, false, 60, {"open-menu"}, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Television t;
        t.button->Initialize();
        t.remainingSeconds = c.remaining;
        t.button->HandleButtonClicked();
        ASSERT_EQ(t.tests.size(), 1u);
        // Availability changes after the tap and before the answer, so the offer must reflect the
        // state when the test reports, not when the button was pressed.
        t.available = c.availableAfter;
        t.tests[0](c.connected);
        EXPECT_EQ(t.calls, c.calls);
        if (c.pressed != nullptr) {
            // Calling an empty std::function throws, so the test stops here if no offer stored a
            // callback.
            ASSERT_TRUE(t.dialogCallback);
            t.dialogCallback();
            EXPECT_EQ(t.calls.back(), c.pressed);
        }
        GameBasicDialog* dialog = nullptr;
        // The notice may take some frames to open. The loop ends as soon as it is found, and a row
        // that expects none goes through all ten frames before that is accepted.
        for (int i = 0; i < 10 && dialog == nullptr; ++i) {
            t.scene.driver.Step();
            for (DialogBase* open : t.scene.screens->openDialogs())
                if (auto* basic = dynamic_cast<GameBasicDialog*>(open))
                    dialog = basic;
        }
        ASSERT_EQ(dialog != nullptr, c.noAdsDialog);
        if (dialog != nullptr) {
            EXPECT_EQ(dialog->_title.Get()->text(), "No videos");
        }
    }
}

TEST(VideoAdButtonTest, AForcedTriggerReachesOneConfirmDialogOnly) {
    Television t;
    t.button->Initialize();
    t.button->forceTriggerVideoAd = true;
    t.button->HandleButtonClicked();
    // The first test has to be answered before the next tap, which would otherwise be ignored as a
    // tap during the wait.
    t.tests[0](true);
    // The flag is used up by the first offer, so the second tap, with nothing else changed,
    // records a plain "confirm".
    EXPECT_FALSE(t.button->forceTriggerVideoAd);
    t.button->HandleButtonClicked();
    t.tests[1](true);
    EXPECT_EQ(t.calls, (std::vector<std::string>{"open-menu", "confirm forced", "open-menu", "confirm"}));
}

}  // namespace

namespace {

TEST(VideoAdButtonTest, AfterARewardTheNextOfferOrTheSuccessDialogFollows) {
    // Room is judged against 14400 - 600 = 13800 seconds. Three hours is 10800 and leaves room;
    // the last row's 14400 - 300 = 14100 does not and goes straight to the success dialog. Where
    // there is room, either a connection or an available video is enough for the next offer.
    struct Case {
        const char* name;
        double remainingAfter;
        bool connected, available;
        std::vector<std::string> calls;
        bool offlineDialog;
    } cases[] = {
        // Cap 4 h, display offset 10 min: below 3 h 50 min there is room.
        {"room, online", 3 * 3600, true, false, {"next offer"}, false},
        {"room, offline but a video", 3 * 3600, false, true, {"next offer"}, false},
        {"room, offline", 3 * 3600, false, false, {}, true},
        {"at the cap", 4 * 3600 - 300, true, true, {"success"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Television t;
        // These are added to the rules the constructor installed, and its destructor empties them
        // all together.
        auto& rules = VideoAdButton::rules();
        rules.maxBonusTimeSeconds = [] { return 4.0 * 3600; };
        rules.maxBonusDisplayOffsetSeconds = [] { return 600.0; };
        rules.openNextOffer = [&t](std::function<void()> start) {
            t.calls.push_back("next offer");
            t.dialogCallback = start;
        };
        rules.openSuccessDialog = [&t] { t.calls.push_back("success"); };
        rules.rewardedOfflineTexts = [] { return VideoAdButton::Texts{"Rewarded", "No connection", "OK"}; };
        t.remainingSeconds = c.remainingAfter;
        t.available = c.available;
        t.button->GiveVideoReward(false);
        // A connection test is answered only if one was asked for; indexing an empty vector would
        // be undefined.
        if (!t.tests.empty())
            t.tests[0](c.connected);
        EXPECT_EQ(t.calls, c.calls);
        GameBasicDialog* dialog = nullptr;
        for (int i = 0; i < 10 && dialog == nullptr; ++i) {
            t.scene.driver.Step();
            for (DialogBase* open : t.scene.screens->openDialogs())
                if (auto* basic = dynamic_cast<GameBasicDialog*>(open))
                    dialog = basic;
        }
        ASSERT_EQ(dialog != nullptr, c.offlineDialog);
        if (dialog != nullptr) {
            EXPECT_EQ(dialog->_title.Get()->text(), "Rewarded");
        }
    }
}

TEST(VideoAdButtonTest, AFailedVideoIsReportedAndExplainedForTheConnection) {
    // The failure is reported in both passes; the connection only changes the text the player
    // reads.
    for (const bool connected : {true, false}) {
        SCOPED_TRACE(connected);
        Television t;
        std::vector<std::string> reports;
        auto& rules = VideoAdButton::rules();
        rules.reportFailure = [&](const std::string& message) { reports.push_back(message); };
        rules.isConnected = [connected] { return connected; };
        rules.errorTexts = [](bool online) {
            return VideoAdButton::Texts{"Video error", online ? "Try again" : "Cannot contact the server",
                                        "OK"};
        };
        t.button->HandleVideoRewardFailed("load failed");
        // Comparing the whole list requires exactly one report, with the handler's name placed
        // before the reason that was passed in.
        EXPECT_EQ(reports, std::vector<std::string>{"VideoAdButton HandleVideoRewardFailed: load failed"});
        GameBasicDialog* dialog = nullptr;
        for (int i = 0; i < 10 && dialog == nullptr; ++i) {
            t.scene.driver.Step();
            for (DialogBase* open : t.scene.screens->openDialogs())
                if (auto* basic = dynamic_cast<GameBasicDialog*>(open))
                    dialog = basic;
        }
        // Must be fatal: the next line reads through the pointer, which stays null if ten frames
        // pass without a dialog.
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->_content.Get()->text(), connected ? "Try again" : "Cannot contact the server");
    }
}

}  // namespace

}  // namespace video_ad_button_test
