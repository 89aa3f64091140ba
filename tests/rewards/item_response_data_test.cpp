// The backend's reward item: read from one object of a reply, compared and
// hashed as a value (leaderboard replies key maps by items), and written for logs.

#include "rewards/records/ItemResponseData.h"

#include <gtest/gtest.h>

#include <unordered_map>

#include "engine/Json.h"

namespace item_response_data_test {

namespace {

// Equality and hash must agree for the item to work as a map key: the two increments land in one
// entry only if both hold.
TEST(ItemResponseData, TwoItemsOfTheSameSixValuesAreOneKey) {
    const ItemResponseData a("character", "", "main", "hero", "Hero", 1);
    const ItemResponseData b("character", "", "main", "hero", "Hero", 1);
    EXPECT_EQ(a, b);
    EXPECT_EQ(std::hash<ItemResponseData>()(a), std::hash<ItemResponseData>()(b));
    std::unordered_map<ItemResponseData, int> counts;
    ++counts[a];
    ++counts[b];
    ASSERT_EQ(counts.size(), 1u);
    EXPECT_EQ(counts[a], 2);
    // Any one field tells two items apart.
    const ItemResponseData others[] = {
        {"card", "", "main", "hero", "Hero", 1},       {"character", "Rare", "main", "hero", "Hero", 1},
        {"character", "", "event", "hero", "Hero", 1}, {"character", "", "main", "hero2", "Hero", 1},
        {"character", "", "main", "hero", "Hero!", 1}, {"character", "", "main", "hero", "Hero", 2}};
    // Each entry differs from the first item in exactly one field, so a comparison that skipped a
    // field would fail on that entry, named by the trace.
    for (const ItemResponseData& other : others) {
        SCOPED_TRACE(other.ToString());
        EXPECT_NE(a, other);
    }
    // 0.0 and -0.0 compare equal but differ in their sign bit. A hash made from the raw bits would
    // give equal items different hashes and split one key in two.
    EXPECT_EQ(ItemResponseData("a", "", "", "", "", 0.0), ItemResponseData("a", "", "", "", "", -0.0));
    EXPECT_EQ(std::hash<ItemResponseData>()(ItemResponseData("a", "", "", "", "", 0.0)),
              std::hash<ItemResponseData>()(ItemResponseData("a", "", "", "", "", -0.0)));
}

TEST(ItemResponseData, ReadsFromJsonAndWritesItsSixFields) {
    // The count arrives here as the text "2.5" and has to become the number 2.5.
    const ItemResponseData item(Engine::ParseJson(
        R"({"rewardType":"softCurrency","cardType":"","gameType":"main","dataId":"cash","displayName":"Cash","count":"2.5"})"));
    EXPECT_EQ(item, ItemResponseData("softCurrency", "", "main", "cash", "Cash", 2.5));
    // The empty card type still keeps its label and comma.
    EXPECT_EQ(
        item.ToString(),
        "ItemResponseData: rewardType: softCurrency, cardType: , gameType: main, dataId: cash, displayName: "
        "Cash, count: 2.5");
    // This object has no displayName, and the constructor must throw instead of returning a partly
    // filled item.
    EXPECT_THROW(ItemResponseData(Engine::ParseJson(
                     R"({"rewardType":"x","cardType":"","gameType":"main","dataId":"d","count":1})")),
                 Engine::JsonException);
}

}  // namespace

}  // namespace item_response_data_test
