// The loot burst: its sprites spread, fly to the HUD target and land; each
// landing gives its share or lifts the offset group by it, every share lands
// exactly once (also when the burst is recycled or drained), and the two
// completion callbacks run once each, in order.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "data/records/CrateItemDataBase.h"
#include "economy/ports/ILootSequenceOwner.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "rewards/loot/GameLootService.h"
#include "rewards/loot/LootBurst.h"
#include "rewards/loot/LootPresentation.h"
#include "rewards/loot/LootTypes.h"
#include "rewards/ports/ILootTarget.h"
#include "rewards/records/LootConfigurationSettings.h"
#include "support/DrawnItems.h"
#include "support/FakeUserDataService.h"

namespace loot_burst_test {

namespace {

// Counts its calls, so a test can tell a notice given once per burst from one given per sprite.
// The rectangle is public so that a test can move the target before it starts a burst.
class Target final : public ILootTarget {
public:
    Engine::Rect rect{390, 390, 20, 20};
    Engine::Rect GetLootTargetWorldRect() const override { return rect; }
    void OnCollectableItemSpawned() override { ++spawned; }
    void DidCollect() override { ++collected; }
    int spawned = 0;
    int collected = 0;
};

// Bursts run on the frame driver and pay into the fake player. Time passes only when a test steps
// or advances the driver, so whatever is checked before that happened inside the call.
class LootBurstTest : public ::testing::Test {
protected:
    void SetUp() override {
        parent = Engine::Node::Create("Effects");
        parent->AddComponent<Engine::RectTransform>()->SetSizeDelta({1000, 1000});
        auto type = std::make_shared<CurrencyLootType>();
        type->name = "CashLoot";
        type->currency = UserDataCurrency::Cash;
        type->desiredSpriteCount = 10;
        // The second number of each rank is the loot value one sprite stands for, here 100 and 10.
        type->lootSpriteRanks = {{nullptr, 100}, {nullptr, 10}};
        cash = type;
        catalog.Add(type);
        catalog.cashTypeName = "CashLoot";
        // Reads the pointer when asked, not at setup, so a test that resets the target gets null
        // here.
        catalog.context().targets = [this](const LootType&) -> ILootTarget* { return target.get(); };
        // One fake player fills all four ports, so whatever is granted can be read in a single
        // place.
        catalog.context().ports = [this] { return LootPorts{&player, &player, &player, &player}; };
        tuning.maxSingleExplosionSprites = 12;
    }

    // The offset argument chooses the mode. {false, -1} gives each share to the player as it
    // lands; {true, group} grants nothing and raises that display offset group instead. Both
    // callbacks write to one list, which makes their order checkable.
    std::shared_ptr<LootBurst> Explode(double amount, LootBurst::OffsetParameters offset) {
        return LootBurst::Explode(
            cash, amount, {{0, 0, 0}, "Products"}, offset, tuning, parent, nullptr,
            [this] { events.push_back("spread"); }, [this] { events.push_back("landed"); });
    }
    // The stored balance, without any display offset. Offset tests compare it with the shown
    // quantity.
    double Cash() const { return player.Balance(UserDataCurrency::Cash, UserDataContent::Permanent); }

    Engine::Testing::FrameDriver driver;
    Testing::FakeUserDataService player;
    Engine::Node* parent = nullptr;
    std::unique_ptr<Target> target = std::make_unique<Target>();
    std::shared_ptr<LootType> cash;
    LootTypeCatalog catalog;
    LootBurst::Tuning tuning;
    std::vector<std::string> events;
};

TEST_F(LootBurstTest, GiveModePaysEveryShareAsItLandsThenReportsOnce) {
    const auto burst = Explode(1234, {false, -1});
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->spritesShown(), 10u);
    // Spawning is reported once for the whole burst, although 10 sprites fly; collecting is
    // reported once per sprite, as the 10 further down shows.
    EXPECT_EQ(target->spawned, 1);
    EXPECT_EQ(Cash(), 0);
    // The coins fly over the panels' buttons and take none of their taps.
    ASSERT_EQ(parent->childCount(), 10u);
    for (size_t i = 0; i < parent->childCount(); ++i) {
        const auto* image = parent->GetChild(i)->GetComponent<Engine::Image>();
        ASSERT_NE(image, nullptr);
        EXPECT_FALSE(image->raycastTarget) << "sprite " << i;
    }
    // After 0.1 seconds the sprites are still spreading, so neither callback may have run yet.
    driver.Advance(0.1);
    EXPECT_TRUE(events.empty());
    driver.Advance(5);
    // The shares have to add up to exactly the amount, remainder included: 1234 does not divide
    // evenly over 10 sprites.
    EXPECT_EQ(Cash(), 1234);
    EXPECT_EQ(target->collected, 10);
    EXPECT_EQ(events, (std::vector<std::string>{"spread", "landed"}));
    EXPECT_TRUE(burst->finished());
    // Every sprite's node is gone.
    EXPECT_EQ(parent->childCount(), 0u);
}

TEST_F(LootBurstTest, OffsetModeCountsTheBarUpToTheBalance) {
    player.SetCash(500);
    // The balance of 500 less an offset of 500 shows 0 at the start. Each landing raises the group
    // by its share until the offset is used up.
    const int32_t group = player.AddCurrencyOffset(UserDataCurrency::Cash, -500, -1);
    const auto burst = Explode(500, {true, group});
    std::vector<double> shown;
    // The step limit turns a burst that never finishes into a failed assertion instead of an
    // endless loop.
    for (int i = 0; i < 400 && !burst->finished(); ++i) {
        driver.Step();
        const double now = player.GetCurrencyQuantityWithOffset(UserDataCurrency::Cash);
        if (shown.empty() || shown.back() != now)
            shown.push_back(now);
    }
    ASSERT_TRUE(burst->finished());
    // The shown balance rose in steps, never past the balance, and reached it.
    EXPECT_GT(shown.size(), 2u);
    // Strictly rising values that end at 500 also prove that no step went past 500.
    for (size_t i = 1; i < shown.size(); ++i)
        EXPECT_GT(shown[i], shown[i - 1]);
    EXPECT_EQ(shown.back(), 500);
    EXPECT_EQ(Cash(), 500);
    // The money was in the balance before the burst began, so a grant here would pay it twice.
    EXPECT_TRUE(player.currencyCalls.empty());
}

// With nothing to fly, both callbacks run before Explode returns, so a caller must be ready for
// them that early. NaN needs its own case because it is neither above nor below 0 in a comparison.
TEST_F(LootBurstTest, AnEmptyBurstReportsInsideTheCall) {
    for (double amount : {0.0, -5.0, std::numeric_limits<double>::quiet_NaN()}) {
        events.clear();
        Engine::Testing::LogCapture log;
        const auto burst = Explode(amount, {false, -1});
        EXPECT_EQ(events, (std::vector<std::string>{"spread", "landed"})) << amount;
        // Later frames must not report a second time.
        driver.Step(3);
        EXPECT_EQ(events.size(), 2u);
    }
    EXPECT_TRUE(player.currencyCalls.empty());
}

TEST_F(LootBurstTest, RecyclingLandsEveryShareOnceAndReportsOnce) {
    const auto burst = Explode(1234, {false, -1});
    driver.Advance(0.3);
    // At 0.3 seconds some shares are still in the air. Recycling has to add just the missing ones,
    // or the total would miss 1234.
    const double before = Cash();
    EXPECT_LT(before, 1234);
    burst->RecycleItemsNow();
    EXPECT_EQ(Cash(), 1234);
    EXPECT_EQ(events, (std::vector<std::string>{"spread", "landed"}));
    // A second recycle and the frames that follow find nothing left to land or report.
    burst->RecycleItemsNow();
    driver.Advance(5);
    EXPECT_EQ(Cash(), 1234);
    EXPECT_EQ(events.size(), 2u);
}

// The last callback destroys the only outside reference while the burst is still running it. The
// burst therefore has to stay alive until that call returns. The pointer is declared first because
// the callback captures it by reference.
TEST_F(LootBurstTest, ACallbackThatDropsTheLastHoldOnTheBurst) {
    std::shared_ptr<LootBurst> burst;
    burst = LootBurst::Explode(cash, 300.0, {{0, 0, 0}, ""}, {false, -1}, tuning, parent, nullptr, nullptr,
                               [&] { burst.reset(); });
    ASSERT_NE(burst, nullptr);
    driver.Advance(5);
    EXPECT_EQ(burst, nullptr);
    EXPECT_EQ(Cash(), 300);
}

TEST_F(LootBurstTest, SpritesStillFlyingWhenTheDrainTimeEndsLandAtOnce) {
    // So far away that no sprite arrives within the drain time. At 0.4 seconds nothing is paid; by
    // 0.9 the limit of 0.5 has passed and all shares have landed.
    target->rect = {1e6f, 1e6f, 10, 10};
    tuning.maxSecondsToDrain = 0.5;
    const auto burst = Explode(1234, {false, -1});
    driver.Advance(0.4);
    EXPECT_EQ(Cash(), 0);
    driver.Advance(0.5);
    EXPECT_EQ(Cash(), 1234);
    // Forced landings tell the target as well, one call per sprite.
    EXPECT_EQ(target->collected, 10);
    driver.Step(2);
    EXPECT_TRUE(burst->finished());
}

// The share must not live and die with the sprite's node: destroying one of the nodes leaves the
// total at 1234.
TEST_F(LootBurstTest, ASpriteDestroyedBySomeoneElseStillPays) {
    const auto burst = Explode(1234, {false, -1});
    ASSERT_GT(parent->childCount(), 0u);
    Engine::Node::Destroy(parent->GetChild(0));
    driver.Advance(5);
    EXPECT_EQ(Cash(), 1234);
}

// Explode returns null here although the loot was paid and both callbacks ran. A null result
// therefore does not mean that the amount is still owed.
TEST_F(LootBurstTest, WithoutATargetGiveModeLootIsGivenAtOnce) {
    target.reset();
    Engine::Testing::LogCapture log;
    const auto burst = Explode(70, {false, -1});
    EXPECT_EQ(burst, nullptr);
    EXPECT_EQ(Cash(), 70);
    EXPECT_EQ(events, (std::vector<std::string>{"spread", "landed"}));
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "no HUD target"));
}

class CashItem final : public CrateItemDataBase {
public:
    explicit CashItem(double amount) : amount(amount) {}
    double GetRewardItemQuantity() override { return amount; }
    double amount;
    bool CanReward(UserDataContent) const override { return true; }
    bool IsUnlock() const override { return false; }
    CrateContentType GetCrateContentType() const override { return CrateContentType::Cash; }
};

// A panel that presents each sequence on the map as it is played and ends its part at once.
class Panel final : public ILootSequenceOwner {
public:
    std::string GetSourceForTelvarEvent() override { return "breakpoint"; }
    std::string GetSubSourceForTelvarEvent() override { return {}; }
    std::string GetItemTypeForTelvarEvent() override { return {}; }
    std::string GetItemNameForTelvarCurrencyEvent() override { return {}; }
    std::string GetItemNameForTelvarCardEvent() override { return {}; }
    // Ending its part at once lets the queue move on while the sprites are still flying, so
    // landings can fall into a later sequence's time. The result of each presentation is kept for
    // the test to check.
    void PlayLootSequence(std::shared_ptr<BreakpointSequenceData> sequence) override {
        presented.push_back(PresentLootSequence(sequence, {0, 0, 0}));
        sequence->InvokeOnFinished();
    }
    Engine::Node* GetLootRewardParent() override { return nullptr; }
    void InterruptBreakpointSequence() override {}
    std::vector<bool> presented;
};

class LootPresentationTest : public LootBurstTest {
protected:
    // The base setup goes first because it creates the parent node and fills the catalog used
    // here.
    void SetUp() override {
        LootBurstTest::SetUp();
        // The catalog is a member of the fixture, so the shared pointer gets a deleter that does
        // nothing; the default one would delete an object that was never allocated on its own.
        explosion.catalog = std::shared_ptr<LootTypeCatalog>(&catalog, [](LootTypeCatalog*) {});
        explosion.displayParent = [this] { return parent; };
        auto settings = std::make_shared<LootConfigurationSettings>();
        settings->_maxSingleExplosionSprites = 12;
        explosion.settings = [settings] { return settings; };
        service.ports = [this] { return LootPorts{&player, &player, &player, &player}; };
        service.explosion = &explosion;
    }
    double Shown() const { return player.GetCurrencyQuantityWithOffset(UserDataCurrency::Cash); }

    // The service holds a plain pointer to the explosion. Declared first, the explosion is
    // destroyed after the service.
    GameLootExplosion explosion;
    GameLootService service;
    Panel panel;
};

TEST_F(LootPresentationTest, ABreakpointsCashFliesAndTheBarCountsUpToTheBalance) {
    service.PlayBreakpointSequence(
        &panel, Testing::Drawn({std::make_shared<CashItem>(900), std::make_shared<CashItem>(334)}), 25, 2);
    // Both items, 900 + 334, are credited inside the call while their offsets keep the shown
    // amount at 0.
    EXPECT_EQ(Cash(), 1234);
    EXPECT_EQ(Shown(), 0);
    std::vector<double> shown{Shown()};
    // Runs the full 600 steps without stopping at the end of the flight, so a late landing that
    // pushed the amount past 1234 would be recorded too.
    for (int i = 0; i < 600; ++i) {
        driver.Step();
        if (shown.back() != Shown())
            shown.push_back(Shown());
    }
    EXPECT_EQ(service.GetBreakpointSequenceCount(), 0);
    EXPECT_EQ(panel.presented, (std::vector<bool>{true, true}));
    EXPECT_EQ(Shown(), 1234);
    EXPECT_EQ(player.cashOffset, 0);
    EXPECT_GT(shown.size(), 4u);
    for (size_t i = 1; i < shown.size(); ++i)
        EXPECT_GT(shown[i], shown[i - 1]);
    EXPECT_EQ(Cash(), 1234);
    EXPECT_EQ(target->collected, 9 + 6);  // 9 x 100; 3 x 100 and 3 x 11 with the 1 left on the last
}

// The 500 is in the balance from the start and only the display lags behind. The interruption has
// to use up the rest of the offset at once; a sprite landing afterwards would lift the shown
// amount above 500, which the extra 5 seconds would reveal.
TEST_F(LootPresentationTest, AnInterruptionLandsTheFlightAndShowsTheBalanceAtOnce) {
    service.PlayLootSequence(&panel, Testing::Drawn({std::make_shared<CashItem>(500)}));
    driver.Advance(0.2);
    ASSERT_GT(service.GetBreakpointSequenceCount(), 0);
    EXPECT_LT(Shown(), 500);
    service.InterruptBreakpointSequences();
    EXPECT_EQ(service.GetBreakpointSequenceCount(), 0);
    EXPECT_EQ(Shown(), 500);
    EXPECT_EQ(Cash(), 500);
    driver.Advance(5);
    EXPECT_EQ(Shown(), 500);
    EXPECT_EQ(parent->childCount(), 0u);
}

// No frame is stepped, so the count of 0 and the shown 40 are reached inside the call.
TEST_F(LootPresentationTest, WithoutABurstTheSequenceArrivesAtOnce) {
    service.explosion = nullptr;
    // The panel ends its part at once, so the whole queue runs inside the call.
    service.PlayLootSequence(&panel, Testing::Drawn({std::make_shared<CashItem>(40)}));
    EXPECT_EQ(service.GetBreakpointSequenceCount(), 0);
    EXPECT_EQ(Shown(), 40);
}

}  // namespace

}  // namespace loot_burst_test
