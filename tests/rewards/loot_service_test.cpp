// The loot queue: each item is granted as its sequence is made (a currency
// with a display offset of minus the amount), owners play their sequences one
// after another and side by side, the count reaches 0 only when everything
// has landed, and an interruption cuts everything short without taking any
// reward back.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "data/records/CrateItemDataBase.h"
#include "economy/ports/ILootSequenceOwner.h"
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "rewards/loot/GameLootService.h"
#include "support/DrawnItems.h"
#include "support/FakeUserDataService.h"

namespace loot_service_test {

namespace {

using Position = BreakpointSequenceData::RewardQueueType;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Records the calls to RewardPlayer. Currencies are credited through the player's ports instead,
// so this list shows which kinds the service hands to the item itself.
class Item final : public CrateItemDataBase {
public:
    Item(CrateContentType type, double quantity) : type_(type), quantity_(quantity) {}
    double GetRewardItemQuantity() override { return quantity_; }
    bool CanReward(UserDataContent) const override { return true; }
    bool IsUnlock() const override { return false; }
    CrateContentType GetCrateContentType() const override { return type_; }
    void RewardPlayer(double quantity, const std::string& source, const std::string& subSource,
                      const std::string&, const std::string&, int32_t itemAmount, UserDataContent) override {
        rewards.push_back({quantity, source, subSource, itemAmount});
    }
    struct Rewarded {
        double quantity;
        std::string source, subSource;
        int32_t itemAmount;
    };
    std::vector<Rewarded> rewards;

private:
    CrateContentType type_;
    double quantity_;
};

std::shared_ptr<Item> Cash(double amount) {
    return std::make_shared<Item>(CrateContentType::Cash, amount);
}

// Plays a sequence by keeping it and does not end it on its own: the queue stands still until a
// test calls Finish. The sequence is stored before the hook runs, so the hook can already find it
// in the list.
class Owner : public ILootSequenceOwner {
public:
    std::string GetSourceForTelvarEvent() override { return "breakpoint"; }
    std::string GetSubSourceForTelvarEvent() override { return "Bakery"; }
    std::string GetItemTypeForTelvarEvent() override { return "business"; }
    std::string GetItemNameForTelvarCurrencyEvent() override { return "Bakery cash"; }
    std::string GetItemNameForTelvarCardEvent() override { return "Bakery card"; }
    void PlayLootSequence(std::shared_ptr<BreakpointSequenceData> sequence) override {
        played.push_back(std::dynamic_pointer_cast<LootSequence>(sequence));
        if (onPlay)
            onPlay(played.back());
    }
    Engine::Node* GetLootRewardParent() override { return nullptr; }
    // Counts first, so the number is right even if the hook changes or destroys something.
    void InterruptBreakpointSequence() override {
        ++interruptions;
        if (onInterrupt)
            onInterrupt();
    }
    // Ends the presentation of the latest sequence.
    void Finish() { played.back()->InvokeOnFinished(); }

    std::vector<std::shared_ptr<LootSequence>> played;
    std::function<void(const std::shared_ptr<LootSequence>&)> onPlay;
    std::function<void()> onInterrupt;
    int interruptions = 0;
};

// The service is declared last and so destroyed first, before the player its ports point to.
// Making it in a function of its own lets a test build a new one after ending the old.
class LootServiceTest : public ::testing::Test {
protected:
    void SetUp() override { service = MakeService(); }
    std::unique_ptr<GameLootService> MakeService() {
        auto made = std::make_unique<GameLootService>();
        made->ports = [this] { return LootPorts{&player, &player, &player, &player}; };
        return made;
    }
    double Balance() const { return player.Balance(UserDataCurrency::Cash, UserDataContent::Permanent); }

    Engine::Testing::FrameDriver driver;
    Testing::FakeUserDataService player;
    std::unique_ptr<GameLootService> service;
};

TEST_F(LootServiceTest, PositionsFollowTheListEmptyEntriesIncluded) {
    const auto a = [] { return Cash(1); };
    // A position compares the number of items made so far with the full length of the list. In
    // {item, empty, item} the length is 3, and the second item made has place 1, not the last
    // place 2, so it is Middle. In {empty, item} the item has place 0 and is Start, not Single,
    // because the length is 2.
    struct Case {
        std::vector<std::shared_ptr<CrateItemDataBase>> items;
        bool repeaterSlot;
        std::vector<Position> positions;
    } cases[] = {
        {{a()}, false, {Position::Single}},
        {{a()}, true, {Position::NoMultiplierSingle}},
        {{a(), a(), a()}, false, {Position::Start, Position::Middle, Position::End}},
        {{a(), a()}, true, {Position::Start, Position::End}},
        // The length counts the empty entries, so a list ending in one has no end.
        {{a(), nullptr, a()}, false, {Position::Start, Position::Middle}},
        {{nullptr, a()}, false, {Position::Start}},
        {{a(), nullptr}, false, {Position::Start}},
        {{nullptr}, false, {}},
    };
    for (const Case& c : cases) {
        Owner owner;
        // Answers yes for this owner alone, so the case also fails if the service asks about a
        // different one.
        service->isRepeaterSlot = [&](ILootSequenceOwner* asked) {
            return c.repeaterSlot && asked == &owner;
        };
        service->PlayLootSequence(&owner, Testing::Drawn(c.items));
        std::vector<Position> positions;
        // Runs one round more than there are expected positions, so a sequence too many would show
        // up. The size check ends the loop once finishing a sequence has brought no new one.
        for (size_t i = 0; i < c.positions.size() + 1 && !owner.played.empty(); ++i) {
            if (positions.size() == owner.played.size())
                break;
            positions.push_back(owner.played.back()->rewardQueuePosition());
            owner.Finish();
            driver.Step(2);
        }
        EXPECT_EQ(positions, c.positions) << c.items.size();
        // The owner dies at the end of this round, and sequences that never landed are still
        // counted, so everything is cut short before the next case.
        service->InterruptBreakpointSequences();
    }
}

// Follows two rewards through the whole path: grant with an offset, play, finish, land. The count
// adds the sequences still in a queue to those not yet landed, so a playing sequence counts twice.
TEST_F(LootServiceTest, ARewardIsGrantedWhenMadeAndTheHudWaitsForItsPresentation) {
    Owner owner;
    std::vector<double> cashWhenPlayed;
    owner.onPlay = [&](const std::shared_ptr<LootSequence>&) { cashWhenPlayed.push_back(Balance()); };
    // The 25 comes back as the item count per purchase in the recorded grant, and the 3.0 as the
    // sequence's modifier. The modifier does not multiply the amounts, which stay 500 and 70.
    service->PlayBreakpointSequence(&owner, Testing::Drawn({Cash(500), Cash(70)}), 25, 3.0);
    // The first plays inside the call, before the second item is granted.
    EXPECT_EQ(cashWhenPlayed, (std::vector<double>{500}));
    EXPECT_EQ(Balance(), 570);
    // Each grant opens an offset of its own size: -500 - 70 = -570, so the HUD still shows the old
    // amount.
    EXPECT_EQ(player.cashOffset, -570);
    ASSERT_EQ(player.currencyCalls.size(), 2u);
    const auto& call = player.currencyCalls[0];
    EXPECT_TRUE(call.sendTelvarEvent);
    EXPECT_EQ(call.source, "breakpoint");
    EXPECT_EQ(call.itemType, "business");
    EXPECT_EQ(call.itemName, "Bakery cash");
    EXPECT_EQ(call.itemCountPerPurchase, 25);
    EXPECT_EQ(owner.played[0]->modifier, 3.0);
    // Playing: counted in its queue and in the current list; the second waits.
    EXPECT_EQ(service->GetBreakpointSequenceCount(), 3);

    // Finishing takes the first sequence out of its queue, and the second starts in a later frame.
    // The count stays 3: the first not landed, the second queued and playing.
    owner.Finish();
    driver.Step(2);
    ASSERT_EQ(owner.played.size(), 2u);
    // The first has left its queue but not yet reached the HUD.
    EXPECT_EQ(service->GetBreakpointSequenceCount(), 3);
    // Closes the first sequence's own offset of 500 and leaves the second's -70 alone. Once the
    // explosion is reported complete too, the first is no longer counted.
    owner.played[0]->OnAllLootCollected();
    EXPECT_EQ(player.cashOffset, -70);
    owner.played[0]->OnExplosionComplete();
    EXPECT_EQ(service->GetBreakpointSequenceCount(), 2);
    owner.Finish();
    driver.Step(2);
    owner.played[1]->OnAllLootCollected();
    owner.played[1]->OnExplosionComplete();
    EXPECT_EQ(service->GetBreakpointSequenceCount(), 0);
    EXPECT_EQ(player.cashOffset, 0);
    EXPECT_EQ(Balance(), 570);
}

// The delay runs between two sequences of one owner and does not hold up another owner, whose
// first sequence starts inside its own call.
TEST_F(LootServiceTest, OwnersPlaySideBySideAndEachWaitsTheDelay) {
    service->sequenceDelay = [] { return 1.0; };
    Owner first, second;
    service->PlayLootSequence(&first, Testing::Drawn({Cash(1), Cash(2)}));
    service->PlayLootSequence(&second, Testing::Drawn({Cash(3)}));
    EXPECT_EQ(first.played.size(), 1u);
    EXPECT_EQ(second.played.size(), 1u);
    first.Finish();
    // 0.5 seconds is short of the 1 second delay; the next 0.6 bring the total to 1.1 and pass it.
    driver.Advance(0.5);
    EXPECT_EQ(first.played.size(), 1u);
    driver.Advance(0.6);
    EXPECT_EQ(first.played.size(), 2u);
    EXPECT_EQ(first.played[1]->rewardAmount(), 2);
}

TEST_F(LootServiceTest, AnInterruptionClearsOffsetsTellsOwnersAndKeepsTheRewards) {
    Owner owner;
    int presenterInterrupts = 0;
    // The hook is added when a sequence is played, so just the first of the two has one.
    owner.onPlay = [&](const std::shared_ptr<LootSequence>& sequence) {
        sequence->AddReward([&] { ++presenterInterrupts; });
    };
    service->PlayLootSequence(&owner, Testing::Drawn({Cash(40), Cash(60)}));
    ASSERT_EQ(service->GetBreakpointSequenceCount(), 3);
    service->InterruptBreakpointSequences();
    EXPECT_EQ(service->GetBreakpointSequenceCount(), 0);
    EXPECT_EQ(owner.interruptions, 1);
    // At the head of its queue and in the current list: told once, as the hook is forgotten.
    EXPECT_EQ(presenterInterrupts, 1);
    EXPECT_EQ(player.cashOffset, 0);
    // Both rewards, 40 + 60, were credited when their sequences were made. The second was never
    // played and is still kept.
    EXPECT_EQ(Balance(), 100);
    // A finish after the interruption starts nothing; a new list starts a new task.
    owner.Finish();
    driver.Step(3);
    EXPECT_EQ(owner.played.size(), 1u);
    service->PlayLootSequence(&owner, Testing::Drawn({Cash(5)}));
    EXPECT_EQ(owner.played.size(), 2u);
    // One sequence, counted in its queue and in the current list. Anything left from before the
    // interruption would make this higher.
    EXPECT_EQ(service->GetBreakpointSequenceCount(), 2);
    // Repeating is harmless.
    owner.played[1]->InterruptSequence();
    // The first call takes back the offset of -5. Taking it back again would leave +5 and show
    // more than the balance.
    owner.played[1]->InterruptSequence();
    EXPECT_EQ(player.cashOffset, 0);
}

// Handlers may destroy what is calling them. The service and its sequences must not rely on a
// member, or on an owner's reference, after a handler has returned.
TEST_F(LootServiceTest, HandlersThatReleaseTheLastHoldOrTheServiceItself) {
    Owner owner;
    // The owner drops its holds on the sequences while it is told of the
    // interruption; the presenter hook takes the whole service down.
    owner.onInterrupt = [&] { owner.played.clear(); };
    service->PlayLootSequence(&owner, Testing::Drawn({Cash(10), Cash(20)}));
    // Runs inside InterruptBreakpointSequences, so the service is destroyed while its own method
    // is still on the stack.
    owner.played.back()->AddReward([&] { service.reset(); });
    service->InterruptBreakpointSequences();
    EXPECT_EQ(service, nullptr);
    EXPECT_EQ(Balance(), 30);
    // Lets any task left over from the destroyed service come up for its turn.
    driver.Step(3);

    // A finished handler that ends the service, raised from the owner.
    service = MakeService();
    Owner other;
    other.onPlay = [&](const std::shared_ptr<LootSequence>& sequence) {
        // The second sequence starts from a frame step, so this time the service ends inside its
        // queue task. The third is never played.
        if (sequence->rewardAmount() == 2)
            service.reset();
    };
    service->PlayLootSequence(&other, Testing::Drawn({Cash(1), Cash(2), Cash(3)}));
    other.Finish();
    driver.Step(3);
    EXPECT_EQ(service, nullptr);
    driver.Step(3);
    EXPECT_EQ(other.played.size(), 2u);
    // Callbacks kept by a burst outlive the sequence they were made for.
    auto done = other.played[1]->GetAllLootCollectedAction();
    auto spread = other.played[1]->GetExplosionCompleteListener();
    other.played.clear();
    // The service is gone and the owner has dropped its references, so the two callbacks have to
    // cope by themselves with a sequence nobody else holds.
    done();
    spread();
}

// A refused amount still produces a sequence that is played, so the owner's presentation goes on.
// The group id of -1 means that no offset was opened, and there is nothing to take back later.
TEST_F(LootServiceTest, AmountsThatAreNoUsableNumberGrantNothingAndOpenNoOffset) {
    Engine::Testing::LogCapture log;
    for (double amount : {kNaN, kInf, -kInf, -1.0, -1e308}) {
        Owner owner;
        service->PlayLootSequence(&owner, Testing::Drawn({Cash(amount)}));
        ASSERT_EQ(owner.played.size(), 1u) << amount;
        EXPECT_EQ(owner.played[0]->currencyOffsetGroupId(), -1) << amount;
        service->InterruptBreakpointSequences();
    }
    EXPECT_TRUE(player.currencyCalls.empty());
    EXPECT_EQ(player.cashOffset, 0);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "refused"));
    // A liquor item at the top of a double is granted whole.
    Owner owner;
    // 1e308 is finite but close to the largest double, about 1.8e308: merely doubling it on the
    // way would give infinity.
    service->PlayLootSequence(&owner,
                              Testing::Drawn({std::make_shared<Item>(CrateContentType::Liquors, 1e308)}));
    ASSERT_EQ(player.currencyCalls.size(), 1u);
    EXPECT_EQ(player.currencyCalls[0].currency, UserDataCurrency::Liquor);
    EXPECT_EQ(player.currencyCalls[0].amount, 1e308);
}

// Shards are handed to the item's own RewardPlayer, while coins go to the player. A card without
// data grants nothing but keeps its place in the queue; a character is logged as an error and gets
// no place.
TEST_F(LootServiceTest, ItemsAreGrantedByKind) {
    Engine::Testing::LogCapture log;
    Owner owner;
    auto shard = std::make_shared<Item>(CrateContentType::Shard, 4);
    auto character = std::make_shared<Item>(CrateContentType::Character, 1);
    auto cardWithoutData = std::make_shared<Item>(CrateContentType::Card, 3);
    auto zolt = std::make_shared<Item>(CrateContentType::ZoltCoins, 9);
    service->PlayBreakpointSequence(&owner, Testing::Drawn({shard, character, cardWithoutData, zolt}), 50, 2);
    ASSERT_EQ(shard->rewards.size(), 1u);
    // The quantity stays 4 although the list is played with a modifier of 2; the 50 is passed on
    // as the item amount.
    EXPECT_EQ(shard->rewards[0].quantity, 4);
    EXPECT_EQ(shard->rewards[0].source, "breakpoint");
    EXPECT_EQ(shard->rewards[0].subSource, "Bakery");
    EXPECT_EQ(shard->rewards[0].itemAmount, 50);
    EXPECT_TRUE(character->rewards.empty());
    EXPECT_TRUE(cardWithoutData->rewards.empty());
    // The later items are still made and granted.
    EXPECT_EQ(player.zoltCoins, 9);
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, "character or costume"));
    // The character is left out of the queue: the shard plays, the card and the coins wait.
    EXPECT_EQ(service->GetBreakpointSequenceCount(), 4);
}

// Unlike an interruption, clearing neither tells the owner nor closes the offsets: -8 - 9 = -17
// stays open. Finishing a forgotten sequence afterwards starts nothing.
TEST_F(LootServiceTest, ClearingForgetsEverythingAndTellsNoOne) {
    Owner owner;
    service->PlayLootSequence(&owner, Testing::Drawn({Cash(8), Cash(9)}));
    service->ClearExistingSequences();
    EXPECT_EQ(service->GetBreakpointSequenceCount(), 0);
    EXPECT_EQ(owner.interruptions, 0);
    EXPECT_EQ(player.cashOffset, -17);
    owner.Finish();
    driver.Step(3);
    EXPECT_EQ(owner.played.size(), 1u);
}

// An owner that is also a component, so it dies with its node. It never ends a presentation, which
// leaves the service waiting when the node goes.
class PanelOwner final : public Engine::Component, public ILootSequenceOwner {
public:
    std::string GetSourceForTelvarEvent() override { return {}; }
    std::string GetSubSourceForTelvarEvent() override { return {}; }
    std::string GetItemTypeForTelvarEvent() override { return {}; }
    std::string GetItemNameForTelvarCurrencyEvent() override { return {}; }
    std::string GetItemNameForTelvarCardEvent() override { return {}; }
    void PlayLootSequence(std::shared_ptr<BreakpointSequenceData>) override { ++plays; }
    Engine::Node* GetLootRewardParent() override { return nullptr; }
    void InterruptBreakpointSequence() override {}
    int plays = 0;
};

// No finish can come from a destroyed owner, so the service has to notice the loss by itself,
// close both offsets of 30 and 12 and drop the sequences. The balance keeps the 42.
TEST_F(LootServiceTest, AnOwnerDestroyedMidPresentationLetsTheCountReach0) {
    Engine::Node* node = Engine::Node::Create("Panel");
    auto* panel = node->AddComponent<PanelOwner>();
    service->PlayLootSequence(panel, Testing::Drawn({Cash(30), Cash(12)}));
    ASSERT_EQ(panel->plays, 1);
    // The panel pointer must not be used from here on, since the component goes with its node.
    Engine::Node::Destroy(node);
    driver.Step(4);
    EXPECT_EQ(service->GetBreakpointSequenceCount(), 0);
    EXPECT_EQ(player.cashOffset, 0);
    EXPECT_EQ(Balance(), 42);
    // Another owner plays on.
    Owner owner;
    // The lost owner's queue must not block one that comes later.
    service->PlayLootSequence(&owner, Testing::Drawn({Cash(1)}));
    EXPECT_EQ(owner.played.size(), 1u);
}

}  // namespace

}  // namespace loot_service_test
