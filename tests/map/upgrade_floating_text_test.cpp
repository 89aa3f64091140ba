// The floating bonus texts: what they write and when they call back.

#include <gtest/gtest.h>

#include "engine/Node.h"
#include "engine/RichText.h"
#include "engine/testing/FrameDriver.h"
#include "map/UpgradeFloatingText.h"
#include "tests/support/FakeCharacter.h"
#include "tests/support/StandardDenominations.h"

namespace upgrade_floating_text_test {

namespace {

TEST(UpgradeFloatingTextTest, ShowsTheNewBonusBesideTheOldAndCallsBackOnEveryEnd) {
    Engine::Testing::FrameDriver driver;
    Engine::Node* node = Engine::Node::Create("FloatingText");
    auto* floating = node->AddComponent<UpgradeFloatingText>();
    // The text references are wired by hand, as no prefab is loaded. Both must be set before Run
    // writes to them.
    floating->text.Set(Engine::Node::Create("New", node)->AddComponent<Engine::RichText>());
    floating->oldText.Set(Engine::Node::Create("Old", node)->AddComponent<Engine::RichText>());
    int done = 0;
    // The new multiplier comes before the old one. Run writes both texts at once but leaves the
    // callback for the end of the animation.
    floating->Run(UpgradePerkType::Payout, 2.5, 2, [&] { ++done; });
    EXPECT_EQ(floating->text->text(), "x2.5");
    EXPECT_EQ(floating->oldText->text(), "x2");
    EXPECT_EQ(done, 0);
    // The callback is kept after the first end, so a second end without a new Run calls it again
    // and the count reaches 2.
    floating->HandleAnimationComplete();
    floating->HandleAnimationComplete();
    EXPECT_EQ(done, 2);
}

TEST(UpgradeFloatingTextTest, APermanentBonusIsWrittenShortAndWhole) {
    Engine::Testing::FrameDriver driver;
    Testing::StandardDenominations denominations;
    auto* bonus = Engine::Node::Create("Bonus")->AddComponent<PermanentBonus>();
    bonus->text.Set(Engine::Node::Create("Text", bonus->node())->AddComponent<Engine::RichText>());
    struct Case {
        double multiplier;
        const char* text;
    };
    // 3 is written as it is, while 15000 is 15 thousands and becomes "x15K".
    for (const Case& c : {Case{3, "x3"}, Case{15000, "x15K"}}) {
        // A null callback is accepted here; the test looks only at the text.
        bonus->Run(c.multiplier, nullptr);
        EXPECT_EQ(bonus->text->text(), c.text);
    }
}

TEST(UpgradeFloatingTextTest, ACharactersPerkIsShownAgainstItsLevelBefore) {
    Engine::Testing::FrameDriver driver;
    Testing::StandardDenominations denominations;
    Engine::Node* node = Engine::Node::Create("FloatingText");
    auto* floating = node->AddComponent<UpgradeFloatingText>();
    floating->text.Set(Engine::Node::Create("New", node)->AddComponent<Engine::RichText>());
    floating->oldText.Set(Engine::Node::Create("Old", node)->AddComponent<Engine::RichText>());
    auto* bonus = Engine::Node::Create("Bonus")->AddComponent<PermanentBonus>();
    bonus->text.Set(Engine::Node::Create("Text", bonus->node())->AddComponent<Engine::RichText>());
    Testing::FakeCharacter character;
    // All the numbers differ, so a mix-up between two perks, or between the current and the
    // earlier level, would show in the text.
    character.payout = 3;
    character.previousPayout = 2;
    character.timerReduction = 5;
    character.previousTimerReduction = 4;
    character.discount = 7;
    character.tapPower = 9;
    character.previousTapPower = 8;
    struct Case {
        UpgradePerkType perk;
        const char* now;
        const char* before;
        const char* permanent;
    };
    for (const Case& c : {Case{UpgradePerkType::Payout, "x3", "x2", "x3"},
                          Case{UpgradePerkType::TimerReduction, "x5", "x4", "x5"},
                          Case{UpgradePerkType::Discount, "x7", "x7", "x7"},  // the current discount twice
                          Case{UpgradePerkType::TapPower, "x9", "x8", "x9"}}) {
        SCOPED_TRACE(int(c.perk));
        int done = 0, permanentDone = 0;
        // The same two components are used for every row, so each Run has to replace both the
        // texts and the callback of the row before. The counters start at 0 in each pass and must
        // end at exactly 1.
        floating->Run(character, c.perk, [&] { ++done; });
        bonus->Run(character, c.perk, [&] { ++permanentDone; });
        EXPECT_EQ(floating->text->text(), c.now);
        EXPECT_EQ(floating->oldText->text(), c.before);
        EXPECT_EQ(bonus->text->text(), c.permanent);
        floating->HandleAnimationComplete();
        bonus->HandleAnimationComplete();
        EXPECT_EQ(done, 1);
        EXPECT_EQ(permanentDone, 1);
    }

    // A perk neither handles shows nothing and never calls back.
    floating->Run(character, UpgradePerkType::Payout, nullptr);
    // The callbacks from the loop refer to counters that ended with their pass. Running both
    // components with a null callback first keeps those from being called when the animations end
    // below.
    bonus->Run(character, UpgradePerkType::Payout, nullptr);
    // The marker words reveal any write: had the Reward run touched either text, "kept" would be
    // gone.
    floating->text->SetText("kept");
    bonus->text->SetText("kept");
    int calls = 0;
    floating->Run(character, UpgradePerkType::Reward, [&] { ++calls; });
    bonus->Run(character, UpgradePerkType::Reward, [&] { ++calls; });
    floating->HandleAnimationComplete();
    bonus->HandleAnimationComplete();
    EXPECT_EQ(floating->text->text(), "kept");
    EXPECT_EQ(bonus->text->text(), "kept");
    EXPECT_EQ(calls, 0);
}

}  // namespace

}  // namespace upgrade_floating_text_test
