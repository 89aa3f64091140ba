// The welcome back's video offer: the amounts it shows and pays, and the
// button's click through the connection test to the video: the extra paid
// once on the reward, nothing when the video closes early, the extra all the
// same without a video while connected, and no video asked for nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "rewards/GameRewardGrants.h"
#include "rewards/welcomeback/WelcomeBackVideoOffer.h"
#include "support/FakeAdVideos.h"
#include "support/FakeUserDataService.h"

namespace welcome_back_video_offer_test {

namespace {

// The extra is cash times (multiplier - 1), and the shown total is the whole product cut to a
// whole number: 1234.9 at 2 gives an extra of 1234.9 and shows 2469 from 2469.8. A multiplier of 0
// must not make the extra negative, and NaN or negative cash counts as nothing.
TEST(WelcomeBackVideoOfferTest, TheExtraIsTheMultipliedPartAndTheShownTotalIsTruncated) {
    struct Case {
        double cash;
        int32_t multiplier;
        double extra, shown;
    };
    for (const Case& c :
         {Case{1234.9, 2, 1234.9, 2469}, Case{1000, 1, 0, 1000}, Case{1000, 3, 2000, 3000}, Case{0, 2, 0, 0},
          Case{1000, 0, 0, 0}, Case{std::nan(""), 2, 0, 0}, Case{-5, 2, 0, 0}}) {
        EXPECT_DOUBLE_EQ(WelcomeBackVideoOffer::Extra(c.cash, c.multiplier), c.extra)
            << c.cash << " x" << c.multiplier;
        EXPECT_DOUBLE_EQ(WelcomeBackVideoOffer::ShownReward(c.cash, c.multiplier), c.shown)
            << c.cash << " x" << c.multiplier;
    }
}

// Sets up one offer with fake ads, a fake wallet and a connection test answered by hand. The
// installed sources hold `this`, so an Offer must stay where it was built until its destructor
// clears them.
struct Offer {
    Engine::Testing::FrameDriver driver;
    Testing::FakeUserDataService user;
    Testing::FakeAdVideos ads;
    WelcomeBackVideoAdButton* button = nullptr;
    // Connection tests that were asked for and not yet answered; an entry here means that a test
    // is still running.
    std::vector<std::function<void(bool)>> tests;

    explicit Offer(bool available, double cash = 1000, int32_t multiplier = 2) {
        WelcomeBackVideoOffer::RegisterTypes();
        GameRewardGrants::Install({.wallet = [this]() -> Wallet* { return &user; }});
        ads.available = available;
        auto& sources = WelcomeBackVideoOffer::sources();
        sources = {};
        sources.mediation = [this] { return &ads; };
        // Keeps the callback instead of answering, which lets a test decide when and how the
        // connection test ends.
        sources.forceConnectionTest = [this](std::function<void(bool)> done) {
            tests.push_back(std::move(done));
        };
        sources.placement = [](const std::string& trigger) { return "placement of " + trigger; };
        button = Engine::Node::Create("Offer")->AddComponent<WelcomeBackVideoAdButton>();
        // The defaults of 1000 at a multiplier of 2 make the extra 1000, the amount the payment
        // tests expect.
        button->Initialize(nullptr, cash, multiplier, UserDataContent::Permanent);
    }
    ~Offer() {
        WelcomeBackVideoOffer::sources() = {};
        GameRewardGrants::Install({});
    }

    // Clicks and then answers the connection test. A failed assertion here leaves only this
    // helper, not the test that called it.
    void Click(bool connected) {
        button->HandleButtonClicked();
        ASSERT_EQ(tests.size(), 1u);
        // Copied before the list is cleared, because clearing destroys the stored callback.
        // Clearing comes before the call so that a test started by the callback would not be lost.
        const auto report = tests.back();
        tests.clear();
        report(connected);
    }
    std::vector<Testing::FakeUserDataService::CurrencyCall> Paid() const { return user.CashAdded(); }
};

TEST(WelcomeBackVideoOfferTest, AWatchedVideoPaysTheExtraOnce) {
    Offer offer(true);
    offer.Click(true);
    ASSERT_EQ(offer.ads.requests.size(), 1u);
    EXPECT_EQ(offer.ads.requests[0].placement, "placement of WelcomeBack_Multiplier");
    EXPECT_EQ(offer.ads.requests[0].handler->Source(), "welcomeBackAd");
    Engine::Testing::LogCapture log;
    offer.ads.Reward();
    // Fires the reward signal again without a new request, so a handler that kept listening would
    // pay a second 1000.
    offer.ads.rewarded.Invoke();  // a second report of the same video
    ASSERT_EQ(offer.Paid().size(), 1u);
    EXPECT_DOUBLE_EQ(offer.Paid()[0].amount, 1000);
    EXPECT_EQ(offer.Paid()[0].source, "Return To Game");
    EXPECT_EQ(offer.Paid()[0].subSource, "With Ad Multiplier Bonus");
    EXPECT_TRUE(log.Contains(Engine::LogType::Log, "[WelcomeBack] welcomeBackAd rewarded"));
}

// Each pass builds a new Offer, so the failure case does not inherit anything from the closed
// video.
TEST(WelcomeBackVideoOfferTest, AVideoClosedEarlyOrFailingPaysNothing) {
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails);
        Offer offer(true);
        offer.Click(true);
        if (fails)
            offer.ads.Fail("3: no fill");
        else
            offer.ads.Close();
        offer.ads.rewarded.Invoke();  // a late report after the early exit
        EXPECT_TRUE(offer.Paid().empty());
    }
}

// With no video available the connection test alone decides. Connected, the same extra of 1000 is
// paid under its own sub-source and no video is requested.
TEST(WelcomeBackVideoOfferTest, WithoutAVideoAConnectionStillPaysAndNoConnectionPaysNothing) {
    for (const bool connected : {true, false}) {
        SCOPED_TRACE(connected);
        Offer offer(false);
        offer.Click(connected);
        EXPECT_TRUE(offer.ads.requests.empty());
        if (connected) {
            ASSERT_EQ(offer.Paid().size(), 1u);
            EXPECT_EQ(offer.Paid()[0].subSource, "No Ad Available");
            EXPECT_DOUBLE_EQ(offer.Paid()[0].amount, 1000);
        } else {
            EXPECT_TRUE(offer.Paid().empty());
        }
    }
}

// A video is available and the connection is good, so only the extra of 0 can stop the request.
// `Click` still expects one connection test, which means the test is started even for nothing
// earned.
TEST(WelcomeBackVideoOfferTest, NothingEarnedAsksForNoVideo) {
    Offer offer(true, 0);
    offer.Click(true);
    EXPECT_TRUE(offer.ads.requests.empty());
    EXPECT_TRUE(offer.Paid().empty());
}

// Uses the handler directly instead of `Click`, since the first connection test has to stay
// unanswered while the second click arrives.
TEST(WelcomeBackVideoOfferTest, ASecondClickWhileTheTestRunsIsIgnored) {
    Offer offer(true);
    offer.button->HandleButtonClicked();
    offer.button->HandleButtonClicked();
    EXPECT_EQ(offer.tests.size(), 1u);
}

}  // namespace

}  // namespace welcome_back_video_offer_test
