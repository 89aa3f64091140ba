#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "economy/records/BreakpointSequenceData.h"
#include "engine/Animator.h"
#include "map/BusinessTimer.h"
#include "map/BusinessTimerGlowEffect.h"
#include "support/FakeMapScreen.h"
#include "support/FakeScreens.h"
#include "tests/map/MapPanelFixture.h"

namespace business_timer_test {

namespace {

using Testing::MapPanelFixture;

const auto kNormal = std::make_shared<Engine::Sprite>();
const auto kFull = std::make_shared<Engine::Sprite>();

class BusinessTimerTest : public MapPanelFixture {
protected:
    void SetUp() override {
        MapPanelFixture::SetUp();
        timer->normalRingSprite = kNormal;
        timer->fullRingSprite = kFull;
    }
    Engine::Image* Ring() const { return timer->progressRing.Get(); }
};

TEST_F(BusinessTimerTest, TheRingFollowsTheCycle) {
    // 60 s cycles on 0.1 s frames.
    SetUpPanel();
    EXPECT_EQ(Ring()->sprite(), kNormal);
    EXPECT_FLOAT_EQ(Ring()->fillAmount(), 0);

    Own(*business);
    driver.Advance(30);
    EXPECT_EQ(Ring()->sprite(), kNormal);
    EXPECT_NEAR(Ring()->fillAmount(), 0.5f, 0.01f);

    FinishCycle();
    driver.Step();
    EXPECT_EQ(Ring()->sprite(), kFull);
    EXPECT_FLOAT_EQ(Ring()->fillAmount(), 1);
}

// A slow cycle moves the ring's rim by less than a pixel a frame: the fill
// moves in whole pixels of the rim, so that frames showing no change stay
// unchanged (and are not drawn again).
TEST_F(BusinessTimerTest, TheRingMovesInWholePixelsOfItsRim) {
    SetUpPanel();
    Engine::RectTransform* rect = Ring()->rectTransform();
    ASSERT_NE(rect, nullptr);
    rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal, 40);
    rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, 40);
    const float steps = std::ceil(2 * 3.14159265f * 20);  // the rim of a 40-unit ring
    Own(*business);
    float last = Ring()->fillAmount();
    int changes = 0;
    // 60 s cycles on 0.1 s frames: 600 frames, about 126 pixels of rim.
    for (int frame = 0; frame < 300; ++frame) {
        driver.Step();
        const float fill = Ring()->fillAmount();
        EXPECT_NEAR(fill * steps, std::round(fill * steps), 1e-3) << frame;
        changes += fill != last;
        last = fill;
    }
    EXPECT_NEAR(last, 0.5f, 1.5f / steps);
    EXPECT_LE(changes, int(steps / 2) + 1) << "no more changes than pixels of rim passed";
    EXPECT_GE(changes, int(steps / 2) - 1);
}

// A quicker cycle on a larger ring passes more pixels of rim than frames: it
// turns no more than twenty steps a second of its cycle, however many frames
// come, so the screen is not drawn again every frame for it.
TEST_F(BusinessTimerTest, TheRingTurnsAtMostTwentyStepsASecond) {
    data.configuration.businessTimer = EconomyEquationField("businessTimer", "BaseTimerDuration / 15");
    SetUpPanel();
    Engine::RectTransform* rect = Ring()->rectTransform();
    ASSERT_NE(rect, nullptr);
    rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Horizontal, 96);
    rect->SetSizeWithCurrentAnchors(Engine::RectTransform::Axis::Vertical, 96);
    Own(*business);
    // 4 s cycles (about 302 pixels of rim) on frames of 1/50 s: half a cycle is 100 frames.
    const float steps = 4 * 20;
    float last = Ring()->fillAmount();
    int changes = 0;
    for (int frame = 0; frame < 100; ++frame) {
        driver.StepFrame(0.02);
        const float fill = Ring()->fillAmount();
        EXPECT_NEAR(fill * steps, std::round(fill * steps), 1e-3) << frame;
        changes += fill != last;
        last = fill;
    }
    EXPECT_NEAR(last, 0.5f, 1.5f / steps);
    EXPECT_LE(changes, int(steps / 2) + 1);
    EXPECT_GE(changes, int(steps / 2) - 1);
}

TEST_F(BusinessTimerTest, AFastAutomatedCycleKeepsTheRingFullAndGlowsNowAndThen) {
    data.configuration.businessTimer = EconomyEquationField("businessTimer", "BaseTimerDuration / 200");
    Engine::Node* glowNode = Rect("Glow", timer->node(), {10, 10});
    auto* glow = glowNode->AddComponent<BusinessTimerGlowEffect>();
    glowNode->AddComponent<Engine::Animator>();
    Own(*business);
    business->PurchaseAutoCollect();
    business->SetProperty(true, "hasAutoCollect");
    SetUpPanel();
    float longest = 0;
    for (int i = 0; i < 50; ++i) {
        driver.Step();
        EXPECT_EQ(Ring()->sprite(), kFull);
        EXPECT_FLOAT_EQ(Ring()->fillAmount(), 1);
        longest = std::max(longest, glow->tempTime());
    }
    // The glow counter wraps every two seconds instead of growing.
    EXPECT_LE(longest, 2.1f);
    EXPECT_GT(longest, 1.8f);
}

TEST_F(BusinessTimerTest, ThePayoutShownIsTheOverrideWhileItIsAboveZero) {
    struct Case {
        double override_;
        std::string shown;
    } cases[] = {{0, "10"}, {-5, "10"}, {250, "250"}};
    Own(*business);
    SetUpPanel();
    for (const Case& c : cases) {
        timer->payoutDisplayOverride = c.override_;
        timer->UpdateDisplay();
        EXPECT_EQ(timer->payoutText->text(), c.shown) << c.override_;
    }
    timer->FinishPermanentDisplay();
    EXPECT_EQ(timer->payoutDisplayOverride, 0);
    EXPECT_TRUE(timer->permanentDisplayDone);
    EXPECT_TRUE(timer->payoutCapsule->activeSelf());
}

TEST_F(BusinessTimerTest, ABreakpointShowsItsMultiplierRoundedHalfToEven) {
    struct Case {
        double modifier;
        std::string shown;
    } cases[] = {{2.5, "x2"},
                 {3.5, "x4"},
                 {2.4, "x2"},
                 {7, "x7"},
                 // A breakpoint that multiplies nothing shows no multiplier.
                 {0, ""},
                 {1, ""},
                 {1.4, ""},
                 {-3, ""},
                 {std::numeric_limits<double>::quiet_NaN(), ""},
                 {std::numeric_limits<double>::infinity(), ""}};
    timer->breakpointMultiplierText.Set(Text("Multiplier", timer->node()));
    Own(*business);
    SetUpPanel();
    for (const Case& c : cases) {
        auto sequence = std::make_shared<BreakpointSequenceData>();
        sequence->modifier = c.modifier;
        timer->PlayLootSequence(sequence, 2);
        EXPECT_EQ(timer->breakpointMultiplierText->text(), c.shown) << c.modifier;
        EXPECT_EQ(timer->currentSequence(), sequence);
    }
    timer->InterruptBreakpointSequence();
    EXPECT_EQ(timer->currentSequence(), nullptr);
    EXPECT_EQ(timer->breakpointMultiplierText->text(), "");
}

TEST_F(BusinessTimerTest, ABreakpointSequenceIsPresentedThenEndedUnlessInterrupted) {
    Testing::FakeScreenManager screens;
    Testing::FakeMapScreen* map = Engine::Node::Create("Map")->AddComponent<Testing::FakeMapScreen>();
    screens.screens[ScreenID::Map] = map;
    timer->breakpointMultiplierText.Set(Text("Multiplier", timer->node()));
    Own(*business);
    SetUpPanel();
    int finished = 0;
    auto sequence = std::make_shared<BreakpointSequenceData>();
    sequence->modifier = 3;
    sequence->onFinished = [&] { ++finished; };
    timer->PlayLootSequence(sequence, 2);
    EXPECT_TRUE(map->rewards.empty());
    EXPECT_EQ(timer->breakpointMultiplierText->text(), "x3");
    driver.Advance(MapItemTimer::kRewardPopSeconds + 0.05);
    ASSERT_EQ(map->rewards.size(), 1u);
    EXPECT_EQ(map->rewards[0], sequence);
    EXPECT_EQ(finished, 0);
    driver.Advance(MapItemTimer::kRewardFinishSeconds + 0.05);
    EXPECT_EQ(finished, 1);
    // The multiplier went with its presentation.
    EXPECT_EQ(timer->breakpointMultiplierText->text(), "");

    // Interrupted before its reward pops: nothing is presented or ended.
    auto cut = std::make_shared<BreakpointSequenceData>();
    cut->onFinished = [&] { ++finished; };
    timer->PlayLootSequence(cut, 2);
    timer->InterruptBreakpointSequence();
    driver.Advance(2);
    EXPECT_EQ(map->rewards.size(), 1u);
    EXPECT_EQ(finished, 1);
}

}  // namespace

}  // namespace business_timer_test
