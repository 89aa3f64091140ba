// The explicit rewards of a pending purchase survive the save, and a saved
// text that does not read gives no rewards rather than wrong ones.

#include "store/records/PendingPurchaseRewards.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/testing/LogCapture.h"
#include "player/PlayerRecordTesting.h"
#include "player/records/PendingPurchaseRepository.h"

namespace pending_purchase_rewards_test {

namespace {

using Features::Crates::Reward;

// One test sends rewards the whole way, from ToText into a repository record, through a save and a
// reload, and back with Of. The others call FromText directly, with text that is broken or too
// large and with counts that cannot be granted. In both of these a rejected input has to leave an
// error in the log as well as be missing from the result. The purchase time is a fixed UTC value,
// so no test depends on the clock.
const Engine::DateTime kBought(2026, 3, 5, 10, 20, 30, Engine::DateTimeKind::Utc);

using PendingPurchaseRewardsTest = Testing::PlayerRecordStoreTest;

TEST_F(PendingPurchaseRewardsTest, RewardsSavedWithARecordLoadBackTheSame) {
    // The second reward has no value in its last optional text, so a missing value must come back
    // as missing and not as an empty string.
    const std::vector<Reward> rewards = {
        Reward(RewardType::HardCurrency, CardType::None, UserDataContent::Permanent, std::string("gems"),
               std::string("Gems"), 500),
        Reward(RewardType::Character, CardType::None, UserDataContent::TimeLimitedEvent, std::string("hero"),
               std::nullopt, 1)};
    auto repository = std::make_shared<PendingPurchaseRepository>();
    repository->AddPurchase("t1", "ftb", "p", "FirstTimeBuyerPack", "", std::nullopt,
                            PendingPurchaseRewards::ToText(rewards), kBought);
    // The record gets the text of an empty list, the next one an empty text; both must load as
    // "[]".
    repository->AddPurchase("t2", "card", "q", "ZoltCoins", "", std::nullopt,
                            PendingPurchaseRewards::ToText({}), kBought);
    repository->AddPurchase("t3", "card", "q", "ZoltCoins", "", std::nullopt, "", kBought);

    const auto loaded = SaveAndReload(repository, "pendingPurchaseRepository");
    ASSERT_NE(loaded, nullptr);
    const auto& records = loaded->PendingPurchases();
    // Stops the test before the records are indexed if any of them was lost.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(PendingPurchaseRewards::Of(*records[0]), rewards);
    EXPECT_EQ(records[1]->Rewards(), "[]");
    EXPECT_TRUE(PendingPurchaseRewards::Of(*records[1]).empty());
    EXPECT_EQ(records[2]->Rewards(), "[]") << "no rewards are stored as an empty array";
}

TEST(PendingPurchaseRewards, TextThatDoesNotReadGivesNoRewards) {
    const Reward gems(RewardType::HardCurrency, CardType::None, UserDataContent::Permanent,
                      std::string("gems"), std::string("Gems"), 5);
    // The loop includes its upper bound, so the array holds one reward more than the limit. It is
    // well formed otherwise, which leaves the number as the reason to reject it.
    std::string many = "[";
    for (size_t i = 0; i <= PendingPurchaseRewards::kMaxRewards; ++i)
        many += (i ? "," : "") + Engine::WriteJson(gems.ToJson());
    many += "]";
    for (const std::string& text :
         {std::string("not json"), std::string(R"({"_count":1})"), std::string(R"([{"_count":"many"}])"),
          many, std::string(PendingPurchaseRewards::kMaxTextBytes + 1, ' ')}) {
        // Cuts the label to 40 characters, as two of the texts are far too long for a failure
        // message.
        SCOPED_TRACE(text.substr(0, 40));
        // A new capture for each text, so that an error from one cannot stand in for a missing
        // error from the next.
        Engine::Testing::LogCapture log;
        EXPECT_TRUE(PendingPurchaseRewards::FromText(text).empty());
        EXPECT_GT(log.Count(Engine::LogType::Error), 0u);
    }
}

TEST(PendingPurchaseRewards, ACountThatCannotBeGrantedIsLeftOut) {
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<Reward> rewards;
    for (const double count : {5.0, -1.0, inf, std::nan("")})
        rewards.emplace_back(RewardType::HardCurrency, CardType::None, UserDataContent::Permanent,
                             std::string("gems"), std::string("Gems"), count);
    Engine::Testing::LogCapture log;
    // The capture spans writing and reading, so the three errors below are the total of both
    // steps.
    const std::vector<Reward> read =
        PendingPurchaseRewards::FromText(PendingPurchaseRewards::ToText(rewards));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].count(), 5.0);
    // One error for each reward left out: -1, infinity and NaN. The 5 beside them is kept, so one
    // bad count does not cost the whole list.
    EXPECT_EQ(log.Count(Engine::LogType::Error), 3u);
}

}  // namespace

}  // namespace pending_purchase_rewards_test
