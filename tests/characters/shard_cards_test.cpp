// The shard card: the shards held against the unlock they count for (one
// character's shards against its cost, the generic pool against the cost of
// the character it is shown for), the complete look once the character is
// owned, presses only for one character's shards, and the trade reward's
// quantity label.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "characters/Character.h"
#include "characters/ShardUtilities.h"
#include "characters/cards/CardPorts.h"
#include "characters/cards/CardViewTypes.h"
#include "characters/cards/ShardCardDisplay.h"
#include "characters/cards/ShardListCard.h"
#include "economy/records/CharacterData.h"
#include "economy/records/ShardData.h"
#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/LogCapture.h"
#include "player/records/PlayerRecordSources.h"
#include "player/records/Shards.h"
#include "player/records/User.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"
#include "support/FakeDataManager.h"
#include "support/FakeUserDataService.h"
#include "ui/CardsProgressBar.h"
#include "ui/PulseUI.h"

namespace shard_cards_test {

namespace {

// Checks shard cards by wiring each one by hand, giving the player a known number of shards and
// reading the texts, bar and presses that result. This helper builds the two kinds of card that
// share a progress bar, while the list card is wired inside its own test. The fixture routes the
// user, progress, configuration and shard lookups to its own objects, so the amount held and the
// unlock cost are both fixed by the test. Shards are given before a card's Setup, and a card's
// character is set before it too. TearDown removes the cards before it clears those routes.
template <class Card>
struct ShardCard {
    // These pointers do not own anything. The helper has no destructor, so its nodes outlive it
    // and stay under the parent until they are destroyed there.
    Engine::Node* node = nullptr;
    Card* card = nullptr;
    Engine::RichText* count = nullptr;
    Engine::Slider* slider = nullptr;
    // Stays null unless the card is a trade reward.
    Engine::RichText* quantity = nullptr;

    explicit ShardCard(Engine::Node* parent) {
        node = Engine::Node::Create("ShardCard", parent);
        card = node->template AddComponent<Card>();
        card->_nameText.Set(Engine::Node::Create("Name", node)->AddComponent<Engine::RichText>());
        card->_shardIcon.Set(Engine::Node::Create("Icon", node)->AddComponent<Engine::Image>());
        Engine::Node* barNode = Engine::Node::Create("Bar", node);
        auto* bar = barNode->AddComponent<CardsProgressBar>();
        // The count and the slider sit under the bar's node, so switching that node off hides both
        // while their own active flags stay as they were.
        count = Engine::Node::Create("Count", barNode)->AddComponent<Engine::RichText>();
        slider = Engine::Node::Create("Slider", barNode)->AddComponent<Engine::Slider>();
        bar->cardCountText.Set(count);
        bar->cardCountProgressBar.Set(slider);
        card->_progressBar.Set(bar);
        // The branch is dropped at compile time for other cards, so only the trade reward type
        // needs a _quantityText member.
        if constexpr (std::is_same_v<Card, TradeRewardShardCardDisplay>) {
            quantity = Engine::Node::Create("Quantity", node)->AddComponent<Engine::RichText>();
            card->_quantityText.Set(quantity);
        }
    }
};

class ShardCardsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterCharacterRecordTypes();
        RegisterCardViewTypes();
        CoreConfigurationData::RegisterTypes();
        UserData::SetCurrentSource([this] { return user->userData(); });
        // The same progress object is reached through the user's data and through the record
        // source below, so both routes agree. The source ignores which content it is asked for.
        user->userData()->currentUserDataProgress = progress;
        PlayerRecordSources::Edit().progress = [this](UserDataContent) { return progress; };
        // Sets the cost of a common character to 30 shards. The miller is common, so this is the
        // 30 in "12/30" and "30/30".
        Engine::Fields::Overwrite(
            data.configuration,
            Engine::ParseJson(R"({"_characterUnlockCosts": {"_commonUnlockCosts": {"_shards": 30}}})"));
        miller->name = "Characters/Miller.asset";
        miller->_rarity = ItemRarity::Common;
        data.AddCharacter(miller);
        millerShards->name = "Shards/MillerShard.asset";
        millerShards->_shardType = "miller_shard";
        // Links the shards to the character they unlock; this is how a card given only the shards
        // can find a cost and an owner state.
        millerShards->SetUnlockTarget(miller);
        generic->name = "Shards/Generic.asset";
        generic->_shardType = ShardData::GENERIC_SHARD_TYPE;
        generic->_rewardType = ShardData::RewardType::Generic;
        trunk->name = "Shards/Trunk.asset";
        trunk->_shardType = "trunk";
        trunk->_rewardType = ShardData::RewardType::TrunkOpening;
        courier->name = "Characters/Courier.asset";
        // On a character this field is a reward type, while the field of the same name on a shard
        // record is a string. The courier is unlocked from the generic pool at its own cost of 15,
        // not the common cost of 30.
        courier->_shardType = ShardData::RewardType::Generic;
        Engine::Fields::Overwrite(courier->_genericShardUnlockCost, Engine::ParseJson(R"({"_shards": 15})"));
        InstallCharacterServices();
        CardPorts::Install({&player, &player, &player, &player, &player});
        ShardUtilities::services().data = [this] { return &data; };
        root = Engine::Node::Create("Root");
    }
    void TearDown() override {
        // Nodes are destroyed and a frame is stepped while the services still answer. The sources
        // are cleared after that because their lambdas hold this fixture's address and would
        // dangle in the next test.
        Engine::Node::Destroy(root);
        driver.Step();
        ShardUtilities::services() = {};
        CardPorts::Install({});
        ClearCharacterServices();
        PlayerRecordSources::Edit().progress = nullptr;
        UserData::SetCurrentSource(nullptr);
    }
    // Adds to what is already held; a test that needs an exact amount a second time must empty the
    // pool first.
    void Give(const std::string& type, int32_t amount) {
        user->userData()->shards()->AddShards(type, amount, {});
    }

    Engine::Testing::FrameDriver driver;
    Engine::Testing::LogCapture logs;
    Testing::FakeUserDataService player;
    Testing::FakeDataManager data;
    std::shared_ptr<User> user = std::make_shared<User>();
    std::shared_ptr<UserProgressData> progress = std::make_shared<UserProgressData>();
    std::shared_ptr<CharacterData> miller = std::make_shared<CharacterData>();
    std::shared_ptr<CharacterData> courier = std::make_shared<CharacterData>();
    std::shared_ptr<ShardData> millerShards = std::make_shared<ShardData>();
    std::shared_ptr<ShardData> generic = std::make_shared<ShardData>();
    std::shared_ptr<ShardData> trunk = std::make_shared<ShardData>();
    Engine::Node* root = nullptr;
};

// What the bar reads for each kind of shards.
TEST_F(ShardCardsTest, TheBarCountsTheShardsHeldAgainstTheUnlockTheyCountFor) {
    Give("miller_shard", 12);
    Give(ShardData::GENERIC_SHARD_TYPE, 6);
    Give("trunk", 4);
    struct Case {
        const char* what;
        std::shared_ptr<ShardData> shards;
        std::shared_ptr<AbstractCharacterData> character;
        std::string count;
        float fill;
    };
    // The fills are 12 / 30 = 0.4 and 6 / 15 = 0.4. Without a character to unlock there is no cost
    // to divide by, so the generic pool alone and the trunk shards show the bare amount with a
    // full bar.
    const Case cases[] = {
        {"one character's shards", millerShards, nullptr, "12/30", 0.4f},
        {"the generic pool for the courier", generic, courier, "6/15", 0.4f},
        {"the generic pool alone", generic, nullptr, "6", 1.0f},
        {"trunk shards", trunk, nullptr, "4", 1.0f},
    };
    for (const Case& c : cases) {
        ShardCard<ShardCardDisplay> shown(root);
        // Set before Setup so that the generic pool has the courier's cost to count against; the
        // other cases pass null.
        shown.card->SetCharacterData(c.character);
        shown.card->Setup(c.shards, CardProgressDisplayMode::PROGRESS_BAR, UserDataContent::Permanent);
        EXPECT_EQ(shown.count->text(), c.count) << c.what;
        EXPECT_FLOAT_EQ(shown.slider->value(), c.fill) << c.what;
    }
}

// Once the character the shards unlock is owned, the bar shows its complete look.
TEST_F(ShardCardsTest, ShardsOfAnOwnedCharacterShowTheCompleteLook) {
    Give("miller_shard", 3);
    ShardCard<ShardCardDisplay> before(root);
    before.card->Setup(millerShards, CardProgressDisplayMode::PROGRESS_BAR, UserDataContent::Permanent);
    EXPECT_EQ(before.count->text(), "3/30");
    // Installed only after the first card has been read, so the two cards differ in ownership
    // alone. The parameter hides the fixture's data member inside the lambda, and the miller is
    // recognised by address.
    CharacterDataSources::Edit().isUnlocked = [this](const AbstractCharacterData& data) {
        return &data == miller.get();
    };
    ShardCard<ShardCardDisplay> after(root);
    after.card->Setup(millerShards, CardProgressDisplayMode::PROGRESS_BAR, UserDataContent::Permanent);
    // Only requires that the text is no longer the count against the cost; the exact wording is
    // left open.
    EXPECT_NE(after.count->text(), "3/30") << "the maximum look: no cost is left";
    EXPECT_FLOAT_EQ(after.slider->value(), 1.0f);
    CharacterDataSources::Edit().isUnlocked = nullptr;
}

// Only a card of one character's shards raises its press; a listener that
// destroys the card during the press is safe.
TEST_F(ShardCardsTest, OnlyOneCharactersShardsReactToAPress) {
    for (const auto& shards : {millerShards, generic, trunk}) {
        ShardCard<ShardCardDisplay> shown(root);
        shown.card->Setup(shards);
        int presses = 0;
        // The listener destroys the node of the card that is still raising the event, so
        // HandleCardPressed must be able to return after that.
        Engine::Node* doomed = shown.node;
        const Engine::Subscription pressed = shown.card->onClick.Subscribe([&](CardDisplayBase&) {
            ++presses;
            Engine::Node::Destroy(doomed);
        });
        shown.card->HandleCardPressed();
        EXPECT_EQ(presses, shards == millerShards ? 1 : 0) << shards->name;
        // Completes the destruction before the next card is built. Cards that did not react are
        // still alive and go with the root in TearDown.
        driver.Step();
    }
}

// The trade reward shows the quantity as a whole number and draws no count.
TEST_F(ShardCardsTest, TheTradeRewardShowsAWholeQuantity) {
    // With 12 held, a drawn count would read "12/30", the text the check below looks for.
    Give("miller_shard", 12);
    ShardCard<TradeRewardShardCardDisplay> reward(root);
    reward.card->Setup(millerShards);
    reward.card->SetQuantity(10);
    EXPECT_EQ(reward.quantity->text(), "x10");
    // Shows that the quantity is rounded to the nearest whole number: cutting off the fraction
    // would give "x2".
    reward.card->SetQuantity(2.6);
    EXPECT_EQ(reward.quantity->text(), "x3");
    // Passes if the bar's node is off or if the count has some other text; either way "12/30" is
    // not on show.
    EXPECT_FALSE(reward.card->progressBar()->node()->activeSelf() && reward.count->text() == "12/30");
    int presses = 0;
    const Engine::Subscription pressed = reward.card->onClick.Subscribe([&](CardDisplayBase&) { ++presses; });
    // These are one character's shards, which a plain shard card would report, so the silence
    // comes from the trade reward card itself.
    reward.card->HandleCardPressed();
    EXPECT_EQ(presses, 0);
}

// The character screen's card of a character unlocked with shards: 30 of 30
// reads "30/30" with a full bar that pulses; 12 of 30 a bar at 0.4 without
// the pulse; its clean-up forgets the counts.
TEST_F(ShardCardsTest, TheListCardOfAShardCharacterPulsesOnceEnoughShardsAreHeld) {
    RegisterCharacterListCardTypes();
    // The card below is given only the miller, so his shard record has to be in the data manager's
    // list to be found.
    data.shardList().Add(millerShards);
    struct Case {
        int32_t held;
        std::string count;
        float fill;
        bool pulses;
    };
    for (const Case& c : {Case{30, "30/30", 1.0f, true}, Case{12, "12/30", 0.4f, false}}) {
        Shards& pool = *user->userData()->shards();
        // Empties the pool because Give adds: without this the second case would hold 30 + 12 = 42
        // shards and not 12.
        pool.RemoveShards("miller_shard", pool.GetShardAmount("miller_shard"), {});
        Give("miller_shard", c.held);
        Engine::Node* node = Engine::Node::Create("ShardListCard", root);
        auto* card = node->AddComponent<LockedCharacterUnlockedShardsCardDisplay>();
        // This card holds its count, bar and pulse directly, with no CardsProgressBar between, so
        // the ShardCard helper does not fit it.
        card->_cardCountText.Set(Engine::Node::Create("Count", node)->AddComponent<Engine::RichText>());
        card->_cardCountProgressBar.Set(Engine::Node::Create("Bar", node)->AddComponent<Engine::Slider>());
        card->_cardCountPulseUI.Set(Engine::Node::Create("Pulse", node)->AddComponent<PulseUI>());
        card->_newShardBadge.Set(Engine::Node::Create("NewShard", node));
        card->Setup(miller);
        EXPECT_EQ(card->_cardCountText.Get()->text(), c.count);
        EXPECT_FLOAT_EQ(card->_cardCountProgressBar.Get()->value(), c.fill);
        EXPECT_EQ(card->_cardCountPulseUI.Get()->isPlaying(), c.pulses) << c.held;
        EXPECT_FALSE(card->_newShardBadge.Get()->activeSelf());
        // Called while the node is still alive, so the checks below read a living card whose shard
        // record and both amounts have been reset.
        card->Cleanup();
        EXPECT_EQ(card->shardData(), nullptr);
        EXPECT_EQ(card->shardAmount(), 0);
        EXPECT_EQ(card->requiredShardAmount(), 0);
    }
}

}  // namespace

}  // namespace shard_cards_test
