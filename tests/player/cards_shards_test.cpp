/*
 * Checks how card and shard counts change, which events and analytics each change raises, and
 * where added cards end up. Cards belong to a progress record and also feed its three goal
 * counters; shards belong to the player. The tests subscribe first, make a few changes and then
 * compare the whole recorded sequence, so order counts as much as content. The last test takes
 * both kinds to the limits of a 32-bit count.
 */
#include <gtest/gtest.h>

#include <limits>

#include "economy/records/CharacterData.h"
#include "player/PlayerTesting.h"
#include "player/records/Cards.h"
#include "player/records/GoalState.h"
#include "player/records/Shards.h"

namespace cards_shards_test {

using namespace PlayerTesting;

namespace {

class CardsTest : public PlayerRecordsTest {
protected:
    // Gives the counts in the order easy, medium, hard, so one comparison covers all three goals.
    static std::vector<double> Collected(UserProgressData& record) {
        return {record.easyGoalState()->cardsCollected(), record.mediumGoalState()->cardsCollected(),
                record.hardGoalState()->cardsCollected()};
    }
    // Added anew for each test, because the base fixture empties the shared catalogue when a test
    // ends.
    const FakeData& smith = TheCatalogue().Add(UpgradeableType::Character, "Smith");
    std::vector<std::string> raised;
};

}  // namespace

// Two additions of 3 and 2 share one entry holding 5, and each goal of the permanent record counts
// the same 5. The event record stays at zero because the fixture starts in Permanent mode. Each
// call raises its own pair of events, with the amount of that call and not the total.
TEST_F(CardsTest, AddingCardsFillsOneEntryCountsTheGoalsAndRaisesChangedThenAdded) {
    Cards& cards = *permanent->cards();
    auto changed = cards.onCardsChanged.Subscribe([&] { raised.push_back("changed"); });
    auto added =
        cards.onCardsAdded.Subscribe([&](int32_t n) { raised.push_back("added " + std::to_string(n)); });
    ASSERT_TRUE(cards.AddCards(smith, 3, {}));
    ASSERT_TRUE(cards.AddCards(smith, 2, {}));
    ASSERT_EQ(cards.collection().size(), 1u);
    EXPECT_EQ(cards.GetCardAmount("Smith"), 5);
    EXPECT_EQ(raised, (std::vector<std::string>{"changed", "added 3", "changed", "added 2"}));
    EXPECT_EQ(Collected(*permanent), (std::vector<double>{5, 5, 5}));
    EXPECT_EQ(Collected(*event), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(cards.GetCardAmount("Nobody"), 0);
}

// A forced content wins over the mode, and without one the mode decides. Both counts as permanent:
// forced to Both during an event, the 4 cards still land in the permanent record.
TEST_F(CardsTest, TheTargetContentIsTheForcedOneOrTheCurrentMode) {
    struct Case {
        int32_t forced;
        UserDataContent mode;
        bool event;
    };
    for (const Case& c :
         {Case{Cards::kNoForcedContent, UserDataContent::Permanent, false},
          Case{Cards::kNoForcedContent, UserDataContent::TimeLimitedEvent, true},
          Case{int32_t(UserDataContent::TimeLimitedEvent), UserDataContent::Permanent, true},
          Case{int32_t(UserDataContent::Both), UserDataContent::TimeLimitedEvent, false},
          Case{int32_t(UserDataContent::Permanent), UserDataContent::TimeLimitedEvent, false}}) {
        SCOPED_TRACE(testing::Message() << c.forced << " " << int(c.mode));
        // The records live through the whole loop, so counts left by one case would otherwise
        // spoil the next.
        permanent->cards()->Reset();
        event->cards()->Reset();
        event->easyGoalState()->Reset();
        sent.clear();
        mode = c.mode;
        ItemAnalytics analytics;
        analytics.send = true;
        // The call is made on the permanent record's cards in each case, even where the event
        // record receives them: AddCards itself picks the target.
        ASSERT_TRUE(permanent->cards()->AddCards(smith, 4, analytics, c.forced));
        EXPECT_EQ(event->cards()->GetCardAmount("Smith"), c.event ? 4 : 0);
        EXPECT_EQ(event->easyGoalState()->cardsCollected() > 0, c.event);
        EXPECT_EQ(permanent->cards()->GetCardAmount("Smith"), c.event ? 0 : 4);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].eventContent, c.event);
    }
}

// Taking all 5 cards leaves an entry with a count of zero instead of deleting it. Removing a name
// without an entry returns false and neither raises an event nor sends analytics, although sending
// is switched on.
TEST_F(CardsTest, RemovingTakesFromTheEntryDownToZeroAndNothingWithoutOne) {
    Cards& cards = *permanent->cards();
    cards.AddCards(smith, 5, {});
    int changes = 0;
    auto changed = cards.onCardsChanged.Subscribe([&] { ++changes; });
    ItemAnalytics analytics;
    analytics.send = true;
    sent.clear();
    EXPECT_FALSE(cards.RemoveCards("Nobody", 1, analytics));
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(cards.RemoveCards("Smith", 5, analytics));
    ASSERT_EQ(cards.collection().size(), 1u);
    EXPECT_EQ(cards.GetCardAmount("Smith"), 0);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(sent.size(), 1u);
}

// Shards raise added before changed, the reverse of cards. The flag is set for the first addition
// alone, and a removal reports its amount as a positive 4. The count runs 2, then 5, then 1.
TEST_F(CardsTest, ShardsRaiseAddedAndChangedWithTheNewEntryFlag) {
    Shards& shards = *player->shards();
    ShardData generic;
    generic._shardType = "Generic";
    std::vector<std::string> seen;
    auto added = shards.onShardAdded.Subscribe([&](Shard& s, int32_t n, bool isNew) {
        seen.push_back("added " + s.shardType() + " " + std::to_string(n) + (isNew ? " new" : ""));
    });
    auto changed = shards.onShardsChanged.Subscribe([&](Shard&, int32_t n, bool isNew) {
        seen.push_back("changed " + std::to_string(n) + (isNew ? " new" : ""));
    });
    auto removed = shards.onShardRemoved.Subscribe(
        [&](Shard&, int32_t n, bool) { seen.push_back("removed " + std::to_string(n)); });
    shards.AddShards(generic.GetLegacyCardType(), 2, {});
    shards.AddShards(generic.GetLegacyCardType(), 3, {});
    ItemAnalytics analytics;
    analytics.send = true;
    sent.clear();
    EXPECT_FALSE(shards.RemoveShards("Unlock", 1, analytics));
    EXPECT_TRUE(sent.empty());
    shards.RemoveShards(generic.GetLegacyCardType(), 4, {});
    EXPECT_EQ(shards.GetShardAmount("Generic"), 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"added Generic 2 new", "changed 2 new", "added Generic 3",
                                              "changed 3", "removed 4", "changed 4"}));
}

// Results past either end stop at the limit and still count as applied: adding 5 to kMax - 1 gives
// kMax. Negative amounts are refused, leaving the count as it was. Shard counts may go below zero.
TEST_F(CardsTest, CountsSaturateAndNegativeAmountsAreRefused) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    Cards& cards = *permanent->cards();
    Shards& shards = *player->shards();
    struct Case {
        const char* what;
        std::function<bool()> change;
        std::function<int32_t()> held;
        int32_t expected;
        bool applied;
    };
    cards.AddCards(smith, kMax - 1, {});
    // Adding zero creates the entry, which the removal on the next line needs: shards without one
    // cannot be removed.
    shards.AddShards("Generic", 0, {});
    shards.RemoveShards("Generic", kMax, {});  // kMin + 1 held
    // The order matters, as each case starts from the count the one before it left. The refused
    // cases therefore expect the limit reached earlier.
    const std::vector<Case> cases = {
        {"cards past the top", [&] { return cards.AddCards(smith, 5, {}); },
         [&] { return cards.GetCardAmount("Smith"); }, kMax, true},
        {"negative cards in", [&] { return cards.AddCards(smith, -5, {}); },
         [&] { return cards.GetCardAmount("Smith"); }, kMax, false},
        {"negative cards out", [&] { return cards.RemoveCards("Smith", -5, {}); },
         [&] { return cards.GetCardAmount("Smith"); }, kMax, false},
        {"shards past the bottom", [&] { return shards.RemoveShards("Generic", kMax, {}); },
         [&] { return shards.GetShardAmount("Generic"); }, kMin, true},
        {"negative shards in", [&] { return shards.AddShards("Generic", -1, {}); },
         [&] { return shards.GetShardAmount("Generic"); }, kMin, false},
    };
    for (const Case& c : cases) {
        // Cleared so that a refusal logged by an earlier case cannot satisfy the check for this
        // one.
        log.Clear();
        EXPECT_EQ(c.change(), c.applied) << c.what;
        EXPECT_EQ(c.held(), c.expected) << c.what;
        EXPECT_EQ(log.Contains(Engine::LogType::Error, "refused amount"), !c.applied) << c.what;
    }
}

}  // namespace cards_shards_test
