// The floating bonus texts: what they write and when they call back.

#include <gtest/gtest.h>

#include "engine/Node.h"
#include "engine/RichText.h"
#include "engine/testing/FrameDriver.h"
#include "map/UpgradeFloatingText.h"
#include "tests/support/StandardDenominations.h"

namespace {

TEST(UpgradeFloatingTextTest, ShowsTheNewBonusBesideTheOldAndCallsBackOnEveryEnd) {
    Engine::Testing::FrameDriver driver;
    Engine::Node* node = Engine::Node::Create("FloatingText");
    auto* floating = node->AddComponent<UpgradeFloatingText>();
    floating->text.Set(Engine::Node::Create("New", node)->AddComponent<Engine::RichText>());
    floating->oldText.Set(Engine::Node::Create("Old", node)->AddComponent<Engine::RichText>());
    int done = 0;
    floating->Run(UpgradePerkType::Payout, 2.5, 2, [&] { ++done; });
    EXPECT_EQ(floating->text->text(), "x2.5");
    EXPECT_EQ(floating->oldText->text(), "x2");
    EXPECT_EQ(done, 0);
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
    for (const Case& c : {Case{3, "x3"}, Case{15000, "x15K"}}) {
        bonus->Run(c.multiplier, nullptr);
        EXPECT_EQ(bonus->text->text(), c.text);
    }
}

}  // namespace
