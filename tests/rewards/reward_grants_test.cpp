// The one way a reward is granted: each kind booked once through its port,
// with its analytics texts and its event raised once, and the amount booked
// handed back; amounts that are no finite, non-negative number refused
// without a booking; counts cut and held at the 32-bit limit.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "characters/Character.h"
#include "characters/Costume.h"
#include "economy/records/CharacterData.h"
#include "economy/records/CostumeData.h"
#include "engine/testing/LogCapture.h"
#include "player/records/PlayerRecordSources.h"
#include "player/records/Shards.h"
#include "player/records/User.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"
#include "rewards/GameRewardGrants.h"
#include "support/FakeUserDataService.h"

namespace reward_grants_test {

namespace {

using Engine::LogType;

// A NaN is neither below zero nor above a limit in a comparison, so a check that only asked for
// amount < 0 would let it through; the refusal cases carry it beside the infinities and the
// negatives.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// 2147483647, where a count too large for 32 bits is held: 1e12 cards and 1e15 shards both come
// back as this number.
constexpr int32_t kMaxCount = std::numeric_limits<int32_t>::max();

// A card target whose data name and card type differ, so the tests can tell which is used where:
// the error line names "hero", the booking carries "hero_card".
class TestTarget final : public Engine::Asset, public IProgressData {
public:
    UpgradeableType GetAssociatedUpgradeableType() const override { return UpgradeableType::Character; }
    ItemRarity GetRarity() const override { return ItemRarity::Rare; }
    std::string GetDataName() const override { return "hero"; }
    std::string GetLegacyCardType() const override { return "hero_card"; }
    std::string GetDisplayName() const override { return "The hero"; }
};

class RewardGrantsTest : public ::testing::Test {
protected:
    // The same progress object is set as the user's current one and handed out by the record
    // source for whatever content is asked, so both ways lead to one record. Every name counts as
    // existing, which lets made-up ones such as "baker_shard" through.
    void SetUp() override {
        RegisterCharacterRecordTypes();
        user->userData()->currentUserDataProgress = progress;
        PlayerRecordSources::Edit().progress = [this](UserDataContent) { return progress; };
        PlayerRecordSources::Edit().dataExists = [](UpgradeableType, const std::string&) { return true; };
    }
    // The sources are reached through a static call and outlast the fixture. The progress function
    // holds this fixture's pointer, so it must be gone before the fixture is.
    void TearDown() override {
        PlayerRecordSources::Edit().progress = nullptr;
        PlayerRecordSources::Edit().dataExists = nullptr;
    }

    Engine::Testing::LogCapture logs;
    Testing::FakeUserDataService player;
    std::shared_ptr<User> user = std::make_shared<User>();
    std::shared_ptr<UserProgressData> progress = std::make_shared<UserProgressData>();
    // The ports are functions that reach the fixture when they are called. Declared last, the
    // grants are destroyed first, ahead of the player and the user their ports lead to.
    GameRewardGrants grants{{.wallet = [this]() -> Wallet* { return &player; },
                             .cards = [this]() -> PlayerCards* { return &player; },
                             .user = [this] { return user->userData(); }}};
};

}  // namespace

TEST_F(RewardGrantsTest, CurrencyIsBookedOnceWithItsTextsAndContent) {
    struct Case {
        UserDataCurrency currency;
        double amount;
        UserDataContent content;
        double granted;
        UserDataContent booked;  // the content the wallet is told
    };
    // Currency keeps its fraction (3.9 is booked as 3.9, where cards would be cut to 3) and has no
    // 32-bit limit: 1e300 is finite, so it goes through whole.
    const std::vector<Case> cases = {
        {UserDataCurrency::Cash, 3.9, UserDataContent::TimeLimitedEvent, 3.9,
         UserDataContent::TimeLimitedEvent},
        {UserDataCurrency::Liquor, 2, UserDataContent::Permanent, 2, UserDataContent::Permanent},
        {UserDataCurrency::Cash, 1e300, UserDataContent::None, 1e300, UserDataContent::None},
        // ZoltCoins belong to both contents: never forced to one.
        {UserDataCurrency::ZoltCoins, 250, UserDataContent::TimeLimitedEvent, 250, UserDataContent::None},
    };
    for (const Case& c : cases) {
        // Emptied per case, so that the size of 1 below speaks for this grant alone.
        player.currencyCalls.clear();
        const double granted = grants.GrantCurrency(
            c.currency, c.amount, {.source = "Crate", .itemCountPerPurchase = 2}, c.content);
        EXPECT_DOUBLE_EQ(granted, c.granted) << CurrencyEnumName(c.currency);
        ASSERT_EQ(player.currencyCalls.size(), 1u) << "booked once";
        EXPECT_TRUE(player.currencyCalls[0].add);
        EXPECT_EQ(player.currencyCalls[0].currency, c.currency);
        EXPECT_DOUBLE_EQ(player.currencyCalls[0].amount, c.amount);
        EXPECT_EQ(player.currencyCalls[0].forceContentType, c.booked);
        EXPECT_EQ(player.currencyCalls[0].source, "Crate");
        EXPECT_TRUE(player.currencyCalls[0].sendTelvarEvent) << "the analytics event goes with the booking";
        EXPECT_EQ(player.currencyCalls[0].itemCountPerPurchase, 2);
    }
    EXPECT_FALSE(logs.Contains(LogType::Error, "[RewardGrants]"));
}

// A refusal hands back 0, logs an error naming the currency and the source, and leaves the wallet
// uncalled. There is no tolerance below zero: -1e-9 is refused just as -1 is.
TEST_F(RewardGrantsTest, ACurrencyAmountThatIsNoAmountIsRefusedWithoutABooking) {
    for (double amount : {kNaN, kInf, -kInf, -1.0, -1e-9}) {
        // A capture of its own per amount, so the line logged for one amount cannot satisfy the
        // check for the next.
        Engine::Testing::LogCapture log;
        EXPECT_EQ(grants.GrantCurrency(UserDataCurrency::Cash, amount, {.source = "Goal Reward"}), 0)
            << amount;
        EXPECT_TRUE(log.Contains(LogType::Error, "[RewardGrants] Cash from Goal Reward")) << amount;
    }
    // Here the amount of 5 is fine and the currency is what gets refused: real money and None are
    // nothing the wallet can be given.
    for (UserDataCurrency other : {UserDataCurrency::USD, UserDataCurrency::None})
        EXPECT_EQ(grants.GrantCurrency(other, 5, {}), 0);
    EXPECT_TRUE(player.currencyCalls.empty()) << "no currency made or taken";
    EXPECT_DOUBLE_EQ(player.GetCurrencyQuantity(UserDataCurrency::Cash), 0);
}

TEST_F(RewardGrantsTest, CardsAreCutToWholeCardsAndBookedOnce) {
    struct Case {
        double count;
        int32_t granted;
        bool logged;
    };
    // The fraction is dropped, never rounded: 3.9 gives 3 and 0.5 gives 0, both without an error.
    // 1e12 is held at the limit and logged, while infinity is not held there but refused like NaN
    // and -2.
    const std::vector<Case> cases = {
        {3, 3, false},   {3.9, 3, false}, {1e12, kMaxCount, true}, {0, 0, false},
        {0.5, 0, false}, {kNaN, 0, true}, {kInf, 0, true},         {-2, 0, true},
    };
    const TestTarget hero;
    int changes = 0;
    Engine::Subscription counted = player.onCardsChanged().Subscribe([&changes] { ++changes; });
    for (const Case& c : cases) {
        Engine::Testing::LogCapture log;
        player.cardsAdded.clear();
        // The holding is emptied too, so a case starts from no cards even after the one that
        // granted 2147483647.
        player.cards.clear();
        changes = 0;
        // The texts are given by position and all differ, so two of them swapped on the way to the
        // booking would show in the checks below.
        const int32_t granted =
            grants.GrantCards(hero, c.count, {true, "Credit", "deeplink", "type", "name", 4},
                              UserDataContent::TimeLimitedEvent);
        EXPECT_EQ(granted, c.granted) << c.count;
        EXPECT_EQ(log.Contains(LogType::Error, "[RewardGrants] cards of hero"), c.logged) << c.count;
        // A count that comes to nothing makes no booking and raises no event, whether it was
        // quietly zero (0, 0.5) or refused with an error (NaN, -2).
        if (c.granted == 0) {
            EXPECT_TRUE(player.cardsAdded.empty()) << c.count;
            EXPECT_EQ(changes, 0) << c.count;
            continue;
        }
        ASSERT_EQ(player.cardsAdded.size(), 1u) << c.count;
        EXPECT_EQ(changes, 1) << "the cards' event raised once";
        EXPECT_EQ(player.cardsAdded[0].cardType, "hero_card");
        EXPECT_EQ(player.cardsAdded[0].amount, c.granted);
        EXPECT_TRUE(player.cardsAdded[0].sendTelvarEvent);
        EXPECT_EQ(player.cardsAdded[0].source, "Credit");
        EXPECT_EQ(player.cardsAdded[0].subSource, "deeplink");
        EXPECT_EQ(player.cardsAdded[0].itemType, "type");
        EXPECT_EQ(player.cardsAdded[0].itemName, "name");
        EXPECT_EQ(player.cardsAdded[0].itemAmount, 4);
        EXPECT_EQ(player.cardsAdded[0].forceContentType, UserDataContent::TimeLimitedEvent);
    }
}

TEST_F(RewardGrantsTest, ShardsGoToTheAccountsShardsOnce) {
    Shards& shards = *user->userData()->shards();
    std::vector<int32_t> added;
    // Collects the amount of each event, so that a single list shows both how often it was raised
    // and with what.
    auto counted =
        shards.onShardAdded.Subscribe([&added](Shard&, int32_t amount, bool) { added.push_back(amount); });
    EXPECT_EQ(grants.GrantShards("baker_shard", 4.7, {true, "Crate", "", "", "", 0}), 4);
    EXPECT_EQ(grants.GrantShards("baker_shard", 0, {}), 0);
    EXPECT_EQ(grants.GrantShards("baker_shard", kNaN, {}), 0);
    EXPECT_EQ(grants.GrantShards("baker_shard", -3, {}), 0);
    // Four grants were made, but only the 4.7, cut to 4, left a trace; the zero, the NaN and the
    // -3 raised no event, not even one with an amount of 0.
    EXPECT_EQ(added, std::vector<int32_t>{4}) << "one booking, one event";
    EXPECT_EQ(shards.GetShardAmount("baker_shard"), 4);

    // A count past the 32-bit limit is held there, and the holding saturates.
    EXPECT_EQ(grants.GrantShards("baker_shard", 1e15, {}), kMaxCount);
    // 4 shards were already held, so a plain 32-bit sum with 2147483647 would overflow. The
    // holding stops at the limit, and the grant still reports its full count although the holding
    // grew by 4 less.
    EXPECT_EQ(shards.GetShardAmount("baker_shard"), kMaxCount);
    EXPECT_TRUE(logs.Contains(LogType::Error, "past the 32-bit limit"));
}

TEST_F(RewardGrantsTest, UnlocksAreAddedToTheWorldOnce) {
    auto baker = std::make_shared<CharacterData>();
    baker->name = "Characters/Baker.asset";
    baker->_dataName = "The Baker";
    auto hat = std::make_shared<CostumeData>();
    hat->name = "Costumes/Hat.asset";
    hat->_dataName = "Hat";
    int characters = 0, costumes = 0;
    auto a = progress->onAbstractCharacterAdded.Subscribe([&characters](IUpgradeable&) { ++characters; });
    auto b = progress->onCostumeAdded.Subscribe([&costumes](IUpgradeable&) { ++costumes; });

    EXPECT_TRUE(grants.GrantUnlock(*progress, UpgradeableType::Character, std::make_shared<Character>(baker),
                                   "Goal Reward", "goal"));
    // This is a new Character object around the same data, so ownership is decided by the
    // character's data and not by the object handed in.
    EXPECT_FALSE(grants.GrantUnlock(*progress, UpgradeableType::Character, std::make_shared<Character>(baker),
                                    "Goal Reward", "goal"))
        << "a second grant of an owned character is refused";
    EXPECT_TRUE(grants.GrantUnlock(*progress, UpgradeableType::Costume, std::make_shared<Costume>(hat),
                                   "Crate", "Gold"));
    // The hat is owned by now, so false alone would not tell why the grant failed; the log line
    // checked at the end shows that the Business kind was the reason.
    EXPECT_FALSE(
        grants.GrantUnlock(*progress, UpgradeableType::Business, std::make_shared<Costume>(hat), "x", ""));
    EXPECT_FALSE(grants.GrantUnlock(*progress, UpgradeableType::Character, nullptr, "x", ""));
    EXPECT_TRUE(progress->HasUnlockedCharacter(*baker));
    EXPECT_TRUE(progress->HasUnlockedCostume(*hat));
    // One event for the one grant that succeeded; the repeated, the mismatched and the null grant
    // raised none.
    EXPECT_EQ(characters, 1);
    EXPECT_EQ(costumes, 1);
    EXPECT_TRUE(logs.Contains(LogType::Error, "a business is no reward"));
}

// Grants built without ports answer 0 instead of failing, for each of the three kinds. The
// fixture's player and user must stay untouched, since this object was given no way to reach them.
TEST_F(RewardGrantsTest, WithoutItsPortsNothingIsGranted) {
    GameRewardGrants none;
    const TestTarget hero;
    EXPECT_EQ(none.GrantCurrency(UserDataCurrency::Cash, 5, {}), 0);
    EXPECT_EQ(none.GrantCards(hero, 5, {}), 0);
    EXPECT_EQ(none.GrantShards("baker_shard", 5, {}), 0);
    EXPECT_TRUE(player.currencyCalls.empty());
    EXPECT_TRUE(player.cardsAdded.empty());
    EXPECT_EQ(user->userData()->shards()->GetShardAmount("baker_shard"), 0);
}

}  // namespace reward_grants_test
