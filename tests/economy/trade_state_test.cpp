/*
 * Checks how TradeState keeps a spawn time, one offered trade and a list of completed names. The
 * offer has two parts: a stored name, and a resolved trade object that UpdateTradeState finds
 * again from the name through the caller's look-up. Setting a trade fills both parts, completing
 * it empties both, and cancelling drops the object while the name stays. A save carries the name
 * but not the object, so a loaded state has to be resolved again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/records/TradeData.h"
#include "economy/records/TradeState.h"
#include "save/JSONParser.h"

namespace trade_state_test {

namespace {

// Builds a new object on each call, so two calls with the same name give trades that are equal by
// name but not by pointer. The terms are fixed because these tests tell trades apart by name.
std::shared_ptr<RuntimeTradeData> Trade(const std::string& name) {
    auto trade =
        RuntimeTradeData::Create(nullptr, false, 1, UserDataCurrency::Cash, 1, UserDataCurrency::Liquor);
    trade->name = name;
    return trade;
}

TEST(TradeStateTest, ANewStateHasNothingDueNothingOfferedAndNothingCompleted) {
    TradeState state;
    EXPECT_EQ(state.tradeSpawnTime(), Engine::DateTime::MinValue());
    EXPECT_EQ(state.currentTradeDataName(), "");
    EXPECT_EQ(state.currentTradeData(), nullptr);
    EXPECT_TRUE(state.completedTrades().empty());
}

TEST(TradeStateTest, WritesThatChangeAValueRaiseItsKey) {
    TradeState state;
    std::vector<std::string> changed;
    auto listening = state.PropertyChanged.Subscribe([&](const std::string& key) { changed.push_back(key); });
    const auto due = Engine::DateTime(2024, 3, 1, 12, 0, 0);
    state.SetTradeSpawnTime(due);
    state.SetTradeSpawnTime(due);
    state.SetCurrentTradeData(Trade("A"));
    // This is a second object with the name of the first. It raises no key, because the stored
    // name does not change.
    state.SetCurrentTradeData(Trade("A"));
    EXPECT_EQ(changed, (std::vector<std::string>{"tradeSpawnTime", "currentTradeDataName"}));
}

TEST(TradeStateTest, EachCompletionIsListedAndResetKeepsTheListUnlessAsked) {
    TradeState state;
    const auto a = Trade("A");
    state.SetCurrentTradeData(a);
    state.CompleteTrade(*a);
    EXPECT_EQ(state.currentTradeData(), nullptr);
    EXPECT_EQ(state.currentTradeDataName(), "");
    // Completing the same trade again adds a second entry: the list records completions, not
    // distinct trades, and no trade has to be on offer for it.
    state.CompleteTrade(*a);
    EXPECT_EQ(state.completedTrades(), (std::vector<std::string>{"A", "A"}));
    EXPECT_TRUE(state.HasCompletedTrade(*a));
    EXPECT_FALSE(state.HasCompletedTrade(*Trade("B")));

    state.SetTradeSpawnTime(Engine::DateTime(2024, 3, 1));
    state.Reset(false);
    EXPECT_EQ(state.tradeSpawnTime(), Engine::DateTime::MinValue());
    EXPECT_EQ(state.completedTrades().size(), 2u);
    state.Reset(true);
    EXPECT_TRUE(state.completedTrades().empty());
    EXPECT_FALSE(state.HasCompletedTrade(*a));
}

TEST(TradeStateTest, CancellingDropsTheResolvedTradeButKeepsItsName) {
    TradeState state;
    state.SetCurrentTradeData(Trade("A"));
    state.CancelTrade();
    EXPECT_EQ(state.currentTradeData(), nullptr);
    EXPECT_EQ(state.currentTradeDataName(), "A");
    // Without a look-up the stored name resolves to nothing.
    state.UpdateTradeState({});
    EXPECT_EQ(state.currentTradeData(), nullptr);
}

TEST(TradeStateTest, TheStoredNameResolvesThroughTheCallersLookUp) {
    TradeState state;
    // Sets the name with no object behind it, which is also how a state looks after loading.
    state.SetCurrentTradeDataName("A");
    const auto a = Trade("A");
    std::vector<std::string> asked;
    const auto lookUp = [&](const std::string& name) {
        asked.push_back(name);
        return name == "A" ? a : nullptr;
    };
    state.UpdateTradeState(lookUp);
    EXPECT_EQ(state.currentTradeData(), a);
    // One update asks the look-up once, with the stored name.
    EXPECT_EQ(asked, (std::vector<std::string>{"A"}));
    // A name the look-up does not know (another season's trade) is not
    // offered, as after a restart: the trade held before goes, the name stays.
    state.SetCurrentTradeDataName("Gone");
    state.UpdateTradeState(lookUp);
    EXPECT_EQ(state.currentTradeData(), nullptr);
    EXPECT_EQ(state.currentTradeDataName(), "Gone");
}

TEST(TradeStateTest, TheStateSurvivesTheSaveUnderItsKeys) {
    auto state = std::make_shared<TradeState>();
    state->SetTradeSpawnTime(Engine::DateTime(2024, 3, 1, 8, 30, 0));
    // The completion comes before the offer because completing an offered trade empties the
    // current name, and the save below needs "Offer" in it.
    state->CompleteTrade(*Trade("Done"));
    state->SetCurrentTradeData(Trade("Offer"));
    Moorfield::GenericStore::JSONParser parser;
    const Engine::Json saved = parser.RootSerialize(*state);
    const auto loaded = std::dynamic_pointer_cast<TradeState>(parser.RootDeserialize(saved));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->tradeSpawnTime(), Engine::DateTime(2024, 3, 1, 8, 30, 0));
    EXPECT_EQ(loaded->currentTradeDataName(), "Offer");
    EXPECT_EQ(loaded->currentTradeData(), nullptr);
    EXPECT_EQ(loaded->completedTrades(), (std::vector<std::string>{"Done"}));
    EXPECT_TRUE(loaded->ListPropertyContains(std::string("Done"), TradeState::COMPLETED_TRADES_KEY));
}

}  // namespace

}  // namespace trade_state_test
