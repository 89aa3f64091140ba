// The upgradable card: its name and backing, its card count in each display
// mode, the count-up after a reveal on the game clock, and what survives a card
// destroyed or cleaned up while its count-up runs.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

#include "characters/cards/CardDisplayBase.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "support/FakeDataManager.h"
#include "tests/characters/CardTestSupport.h"

namespace card_display_test {

namespace {

using CardTests::BuiltCard;
using CardTests::FakeProgressData;
using CardTests::ManualClock;
using Mode = CardProgressDisplayMode;

class CardDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        CardTests::TestUpgradableCard::RegisterType();
        UpgradableCardDisplay::SetGameClock(&clock);
    }
    void TearDown() override {
        driver.Step();
        UpgradableCardDisplay::SetGameClock(nullptr);
    }

    std::shared_ptr<IProgressData> Data(const std::string& name = "Velvet Ada") {
        return std::make_shared<FakeProgressData>(UpgradeableType::Character, name);
    }

    Engine::Testing::FrameDriver driver;
    Testing::FakeDataManager data;
    ManualClock clock;
};

TEST_F(CardDisplayTest, SetupShowsTheUpperCaseNameAndTheBacking) {
    BuiltCard built;
    built.card->Setup(Data("Velvet Ada"), Mode::NONE, UserDataContent::Permanent);
    EXPECT_EQ(built.name->text(), "VELVET ADA");
    EXPECT_EQ(built.backing->sprite(), built.card->backing);
    EXPECT_EQ(built.card->contentMode(), UserDataContent::Permanent);
}

TEST_F(CardDisplayTest, EachDisplayModeDrawsItsCount) {
    struct Case {
        int mode;
        bool barShown, stackShown;
        std::string countText, stackText;
    };
    const Case cases[] = {
        {int(Mode::NONE), false, false, "", ""},
        {int(Mode::PROGRESS_BAR), true, false, "8/10", ""},
        {int(Mode::STACK), false, true, "", "x3"},
        // A value outside the three draws nothing and hides nothing.
        {7, true, true, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // The bar built here lacks its images: its own check reports them.
        Engine::Testing::LogCapture log;
        BuiltCard built;
        built.card->progressBarMightBeNull = false;
        built.card->owned = 8;
        built.card->required = 10;
        built.card->SetStackCount(3);
        built.card->Setup(Data(), Mode(c.mode), UserDataContent::Permanent);
        EXPECT_EQ(built.barShown(), c.barShown);
        EXPECT_EQ(built.stackShown(), c.stackShown);
        EXPECT_EQ(built.count->text(), c.countText);
        EXPECT_EQ(built.stackText->text(), c.stackText);
    }
}

TEST_F(CardDisplayTest, AMandatoryBarThatIsMissingFailsTheSetup) {
    BuiltCard built(/*withBar=*/false);
    built.card->progressBarMightBeNull = false;
    try {
        built.card->Setup(Data(), Mode::PROGRESS_BAR, UserDataContent::Permanent);
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "please assign CardsProgressBar");
    }
}

TEST_F(CardDisplayTest, AStackWithoutItsContainerIsLoggedAndDrawsNothing) {
    BuiltCard built(/*withBar=*/true, /*withStack=*/false);
    built.card->SetStackCount(2);
    Engine::Testing::LogCapture log;
    built.card->Setup(Data(), Mode::STACK, UserDataContent::Permanent);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "_stackCountContainer is null for object: Card"));
    EXPECT_FALSE(built.barShown());
}

TEST_F(CardDisplayTest, ProgressValueFollowsOwnedCardsAgainstTheRequiredOnes) {
    struct Case {
        int owned, offset, required;
        float progress;
        std::string countText;
    };
    const Case cases[] = {
        {3, 0, 0, 1.0f, "3"},    // nothing required: full, the owned number shown
        {9, 2, 5, 1.4f, "7/5"},  // more than required: above 1 before the bar clamps it
        {5, 0, 10, 0.5f, "5/10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.owned);
        BuiltCard built;
        built.card->owned = c.owned;
        built.card->required = c.required;
        built.card->Setup(Data(), Mode::PROGRESS_BAR, UserDataContent::Permanent);
        built.card->UpgradableCardDisplay::DisplayCardCountOffset(c.offset);
        EXPECT_NEAR(built.card->GetProgressValue(), c.progress, 1e-5);
        EXPECT_EQ(built.count->text(), c.countText);
        EXPECT_GE(built.slider->value(), 0.0f);
        EXPECT_LE(built.slider->value(), 1.0f);
    }
}

TEST_F(CardDisplayTest, CountUpRunsFromTheCountBeforeTheRevealToTheOneAfter) {
    struct Case {
        int owned, offset, stack;
        bool animates;
        int atStart, afterOneSecond, atEnd;
    };
    const Case cases[] = {
        {10, 2, 3, true, 5, 6, 8},
        // Start below 0: no count-up, the end count at once.
        {4, 2, 3, false, 2, 2, 2},
        {0, 0, 0, false, 0, 0, 0},
        // Counts near the integer limits neither wrap nor start an animation.
        {10, 0, std::numeric_limits<int32_t>::max(), false, 10, 10, 10},
        {std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(), 0, true,
         std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(),
         std::numeric_limits<int32_t>::max()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.owned << " " << c.offset << " " << c.stack);
        BuiltCard built;
        built.card->owned = c.owned;
        built.card->required = 20;
        built.card->SetStackCount(int32_t(c.stack));
        built.card->Setup(Data(), Mode::PROGRESS_BAR, UserDataContent::Permanent);
        built.card->DisplayCardCountOffset(c.offset);
        EXPECT_EQ(built.card->isCountingUp(), c.animates);
        EXPECT_EQ(built.card->GetProgressBarCardCount(), c.atStart);
        clock.Advance(1);
        driver.Step();
        EXPECT_EQ(built.card->GetProgressBarCardCount(), c.afterOneSecond);
        if (c.animates) {
            EXPECT_EQ(built.count->text(), std::to_string(c.afterOneSecond) + "/20");
        }
        clock.Advance(1);
        EXPECT_FALSE(built.card->isCountingUp());
        EXPECT_EQ(built.card->GetProgressBarCardCount(), c.atEnd);
        EXPECT_EQ(built.count->text(), std::to_string(c.atEnd) + "/20");
        Engine::Node::Destroy(built.node);
    }
}

TEST_F(CardDisplayTest, CountUpTakesTheCardsOwnLengthWhenItsBarIsOptional) {
    BuiltCard built;
    built.card->cardCountSeconds = 4;
    built.card->owned = 10;
    built.card->required = 20;
    built.card->SetStackCount(4);
    built.card->Setup(Data(), Mode::PROGRESS_BAR, UserDataContent::Permanent);
    built.card->DisplayCardCountOffset(0);
    clock.Advance(2);
    EXPECT_EQ(built.card->GetProgressBarCardCount(), 8);
    EXPECT_NEAR(built.card->GetProgressValue(), 0.4f, 1e-5);
    clock.Advance(2);
    EXPECT_FALSE(built.card->isCountingUp());
}

TEST_F(CardDisplayTest, CleanupEndsTheCountUpAndForgetsTheOffset) {
    BuiltCard built;
    built.card->owned = 10;
    built.card->required = 20;
    built.card->SetStackCount(3);
    built.card->Setup(Data(), Mode::PROGRESS_BAR, UserDataContent::Permanent);
    built.card->DisplayCardCountOffset(2);
    ASSERT_TRUE(built.card->isCountingUp());
    built.card->Cleanup();
    EXPECT_FALSE(built.card->isCountingUp());
    EXPECT_EQ(built.card->ownedCardOffset(), 0);
    EXPECT_EQ(clock.scheduled(), 0u);
    EXPECT_EQ(built.count->text(), "10/20");
}

TEST_F(CardDisplayTest, ACardDestroyedWhileCountingUpIsNeverReachedByItsTrigger) {
    BuiltCard built;
    built.card->owned = 10;
    built.card->required = 20;
    built.card->SetStackCount(3);
    built.card->Setup(Data(), Mode::PROGRESS_BAR, UserDataContent::Permanent);
    built.card->DisplayCardCountOffset(2);
    Engine::Node::Destroy(built.node);
    driver.Step();
    EXPECT_EQ(clock.scheduled(), 0u);
    // Even a clock that fires a cancelled trigger reaches no card.
    for (const auto& trigger : clock.triggers)
        trigger->callback();
    clock.Advance(5);
}

TEST_F(CardDisplayTest, APressHandlerMayDestroyTheCard) {
    BuiltCard built;
    built.card->Setup(Data(), Mode::NONE, UserDataContent::Permanent);
    int presses = 0;
    auto first = built.card->onClick.Subscribe([&](CardDisplayBase& card) {
        ++presses;
        Engine::Node::Destroy(card.node());
    });
    auto second = built.card->onClick.Subscribe([&](CardDisplayBase&) { ++presses; });
    built.card->HandleCardPressed();
    EXPECT_EQ(presses, 2);
    driver.Step();
}

TEST_F(CardDisplayTest, RewardQuantitiesBecomeStackCountsSafely) {
    struct Case {
        double quantity;
        int32_t count;
        bool logged;
    };
    const Case cases[] = {
        {3.9, 3, false},
        {0, 0, false},
        {std::nan(""), 0, true},
        {-2, 0, true},
        {-std::numeric_limits<double>::infinity(), 0, true},
        {1e12, std::numeric_limits<int32_t>::max(), true},
        {std::numeric_limits<double>::infinity(), std::numeric_limits<int32_t>::max(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quantity);
        BuiltCard built;
        Engine::Testing::LogCapture log;
        built.card->SetStackCount(c.quantity);
        EXPECT_EQ(built.card->stackCount(), c.count);
        EXPECT_EQ(log.Count(Engine::LogType::Error) > 0, c.logged);
        Engine::Node::Destroy(built.node);
    }
}

}  // namespace

}  // namespace card_display_test
