// The mediation's handlers of the map's videos: each pays its feature once,
// a video closed early or failed pays nothing, and a handler whose feature
// went before the video ended does nothing.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "app/TimerService.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "map/LiquorAdController.h"
#include "map/MapAdDelegates.h"
#include "map/MapTypes.h"
#include "map/VideoAdButton.h"
#include "map/VideoAdButtonUtils.h"
#include "tests/support/FakeAdVideos.h"
#include "tests/support/FakeGameController.h"
#include "tests/support/FakeUserDataService.h"

namespace map_ad_delegates_test {

namespace {

using Engine::DateTime;

// The HUD's button with the bonus step counted and the mediation's request
// made through the handler the program makes.
struct Button {
    Engine::Testing::FrameDriver driver;
    // Keeps the requests with their handlers, so a test decides whether and when a video is
    // rewarded, closed or failed.
    Testing::FakeAdVideos ads;
    VideoAdButton* button = nullptr;
    Engine::Node* node = nullptr;
    // Counters raised by the rules below, so that a double payment shows as 2.
    int steps = 0, failures = 0, successDialogs = 0;

    Button() {
        Engine::RegisterDocumentTypes();
        RegisterMapTypes();
        auto& step = VideoAdButtonUtils::rules();
        // The rules are static and shared between tests, so both tables are emptied before they
        // are filled.
        step = {};
        step.adBonusEndTimeUtc = [] { return DateTime::MinValue(); };
        // Counts the writes of the bonus end time and drops the value: one write stands for one
        // paid step.
        step.setAdBonusEndTimeUtc = [this](DateTime) { ++steps; };
        // A fixed time keeps the bonus sum independent of the real clock.
        step.utcNow = [] { return DateTime(2027, 1, 3, Engine::DateTimeKind::Utc); };
        // No bonus is running, so one step of 4 hours stays under the limit of 12 and the limit
        // cannot block it.
        step.bonusIncrementSeconds = [] { return 4.0 * 3600; };
        step.maxBonusTimeSeconds = [] { return 12.0 * 3600; };
        auto& rules = VideoAdButton::rules();
        rules = {};
        rules.showRewardedVideo = [this](VideoAdButton& b) {
            // The handler is made from the button but shared with the request, so it can outlive
            // the button.
            ads.ShowRewardedVideoAd("", "Multiplier", std::make_shared<VideoAdButtonDelegate>(b), "");
        };
        rules.openSuccessDialog = [this] { ++successDialogs; };
        rules.reportFailure = [this](const std::string&) { ++failures; };
        node = Engine::Node::Create("VideoAd");
        button = node->AddComponent<VideoAdButton>();
    }
    // The rules capture this fixture and must not outlast it.
    ~Button() {
        VideoAdButton::rules() = {};
        VideoAdButtonUtils::rules() = {};
    }
};

TEST(MapAdDelegatesTest, TheButtonsVideoPaysTheBonusStepOnce) {
    Button b;
    b.button->HandleWatchVideo();
    ASSERT_EQ(b.ads.requests.size(), 1u);
    EXPECT_EQ(b.ads.requests[0].handler->Source(), "profitMultiplierAd");
    // A copy of its own keeps the handler alive whatever the fake does with the request after the
    // reward, so it can be called again.
    const std::shared_ptr<IAdMediationDelegate> handler = b.ads.requests[0].handler;
    Engine::Testing::LogCapture log;
    b.ads.Reward();
    // The handler has paid by now, so a second reward and a late failure must both be ignored: one
    // step, one dialog and no failure reported.
    handler->GiveVideoReward(false);
    handler->HandleVideoRewardFailed("1: late");
    EXPECT_EQ(b.steps, 1);
    EXPECT_EQ(b.successDialogs, 1);
    EXPECT_EQ(b.failures, 0);
    EXPECT_TRUE(log.Contains(Engine::LogType::Log, "[VideoAd] profitMultiplierAd rewarded"));
}

TEST(MapAdDelegatesTest, AVideoClosedEarlyOrFailedPaysNothing) {
    Button b;
    b.button->HandleWatchVideo();
    b.ads.Close();
    EXPECT_EQ(b.steps, 0);
    // Closing early did not use the handler up: the failure that follows is still reported once,
    // and still pays nothing.
    b.ads.Fail("3: no fill");
    EXPECT_EQ(b.steps, 0);
    EXPECT_EQ(b.failures, 1);
}

TEST(MapAdDelegatesTest, AHandlerWhoseButtonWentDoesNothing) {
    Button b;
    b.button->HandleWatchVideo();
    Engine::Node::Destroy(b.node);
    // The frame lets the destruction finish before the reward arrives. The handler must then find
    // its button gone and leave the bonus alone.
    b.driver.StepFrame(0.1);
    b.ads.Reward();
    EXPECT_EQ(b.steps, 0);
    EXPECT_EQ(b.successDialogs, 0);
}

// Pemble's video pays the liquor of the mediation's settings once.
struct Liquor {
    Engine::Testing::FrameDriver driver;
    Testing::FakeGameController game;
    Testing::FakeUserDataService user;
    Testing::FakeAdVideos ads;
    LiquorAdController* controller = nullptr;
    Engine::Node* node = nullptr;

    Liquor() {
        setenv("TZ", "UTC", 1);
        tzset();
        Engine::RegisterDocumentTypes();
        RegisterMapTypes();
        game.Install();
        // Created before the controller, because a reward also schedules the next appearance by
        // the game clock.
        Engine::Node::Create("Clock")->AddComponent<TimerService>()->Initialize();
        auto& rules = LiquorAdController::rules();
        rules = {};
        // The minimum season is 0 here, so the season plays no part; the amount that matters is
        // the 25.
        rules.adInfo = [] { return LiquorAdController::SoftCurrencyAdInfo{3600, 25, 0, true}; };
        rules.liquorAdAvailableTime = [] { return DateTime::MinValue(); };
        // Writes of the schedule are dropped, as these tests look at the payment alone.
        rules.setLiquorAdAvailableTime = [](DateTime) {};
        rules.showRewardedVideo = [this](LiquorAdController& c) {
            ads.ShowRewardedVideoAd("", "LiquorAd", std::make_shared<LiquorAdDelegate>(c), "");
        };
        node = Engine::Node::Create("Map");
        controller = node->AddComponent<LiquorAdController>();
    }
    ~Liquor() {
        // The video rule captures this fixture, so the static table is emptied before the fixture
        // goes.
        LiquorAdController::rules() = {};
        game.Clear();
    }
    // Adds up the recorded liquor credits and leaves out other currencies and calls that do not
    // add. Paying twice would give 50 instead of 25.
    double LiquorPaid() const {
        double paid = 0;
        for (const auto& call : user.currencyCalls)
            if (call.add && call.currency == UserDataCurrency::Liquor)
                paid += call.amount;
        return paid;
    }
};

TEST(MapAdDelegatesTest, PemblesVideoPaysItsLiquorOnceAndNothingAfterTheMapWent) {
    for (const bool mapGone : {false, true}) {
        SCOPED_TRACE(mapGone);
        Liquor l;
        // Calls the rule directly, so no crew, press or dialog is needed to get a handler.
        LiquorAdController::rules().showRewardedVideo(*l.controller);
        ASSERT_EQ(l.ads.requests.size(), 1u);
        EXPECT_EQ(l.ads.requests[0].handler->Source(), "softCurrencyAd");
        const std::shared_ptr<IAdMediationDelegate> handler = l.ads.requests[0].handler;
        // In the second round the map goes between the request and the reward, the way a player
        // might leave during a video.
        if (mapGone) {
            Engine::Node::Destroy(l.node);
            l.driver.StepFrame(0.1);
        }
        Engine::Testing::LogCapture log;
        l.ads.Reward();
        // A repeated reward: with the map alive the first call has already paid, and with the map
        // gone neither call may pay.
        handler->GiveVideoReward(false);
        EXPECT_DOUBLE_EQ(l.LiquorPaid(), mapGone ? 0 : 25);
        // The log line must match the payment, present when 25 was paid and absent when the map
        // had gone.
        EXPECT_EQ(log.Contains(Engine::LogType::Log, "[LiquorAd] softCurrencyAd rewarded: paid 25 liquor"),
                  !mapGone);
    }
}

}  // namespace

}  // namespace map_ad_delegates_test
