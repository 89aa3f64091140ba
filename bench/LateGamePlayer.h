/*
 * Builds a large, repeatable object graph in memory. MakeLateGamePlayer is the entry point: it
 * makes the root, fills the user part and calls MakeWorld twice, which in turn calls MakeBusiness
 * and MakeCharacter in loops. Values are constants or are computed from the world and the loop
 * index, with no clock or random source, so two calls set the same values and benchmark runs stay
 * comparable. The builders share no state, and each call returns newly made objects.
 */
#pragma once
// The late-game player the save benchmarks write and read: every business of
// a generated content (40 a world) built and levelled, 300 characters with
// their cards, and every record of the player's state filled (goal tracks with
// their crates, the store, the boss fight, the trades, the notifications, the
// event summary), in both worlds. Main thread only, like the records.

#include <memory>
#include <string>
#include <vector>

#include "data/records/CrateType.h"
#include "economy/business/Business.h"
#include "economy/records/BusinessData.h"
#include "economy/records/TradeState.h"
#include "player/records/Cards.h"
#include "player/records/EventSummaryState.h"
#include "player/records/FinaleBossState.h"
#include "player/records/GoalState.h"
#include "player/records/NotificationState.h"
#include "player/records/StoreState.h"
#include "player/records/User.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"

namespace BenchPlayers {

using namespace Moorfield::GenericStore;

// Both counts are for one world, so a whole player holds 80 businesses and 600 characters.
constexpr int kBusinesses = 40;
constexpr int kCharacters = 300;

// A character's saved record: the records of characters come with their
// subsystem, so the bench writes the keys they keep.
inline GSObjectPtr MakeCharacter(int i) {
    auto character = std::make_shared<GSObject>();
    character->SetProperty("Character" + std::to_string(i), UserProgressData::CHARACTER_DATA_NAME_KEY);
    // The remainders keep values in small ranges while neighbours differ: level runs from 1 to 12
    // and costumeIndex from 0 to 4. Character 13, for example, gets level 2 and costume 3.
    character->SetProperty(int32_t(1 + i % 12), "level");
    character->SetProperty(int32_t(i % 5), "costumeIndex");
    character->SetProperty(Engine::DateTime(638000000000000000 + int64_t(i) * 10000000), "unlockedTime");
    return character;
}

// The world goes into the data name alone; the other values depend on i only. Business 5 of world
// 1 is "Business1_5", with level 285, cardUpgradeLevel 6 and the same numbers as "Business0_5".
inline std::shared_ptr<Business> MakeBusiness(int world, int i) {
    auto business = std::make_shared<Business>();
    business->SetDataName("Business" + std::to_string(world) + "_" + std::to_string(i));
    business->SetProperty(true, "purchased");
    business->SetProperty(true, "isBuilt");
    // False for every third business starting at 0, so both values occur: 14 of the 40 are without
    // it and 26 have it.
    business->SetProperty(i % 3 != 0, "hasAutoCollect");
    business->SetProperty(int32_t(100 + i * 37), "level");
    business->SetProperty(int32_t(1 + i % 6), "cardUpgradeLevel");
    business->SetProperty(int32_t(i * 1009), "numberOfCollect");
    business->SetProperty(Engine::DateTime(638000000000000000 + int64_t(i) * 77), "lastCollection");
    business->SetProductionStartingTime(Engine::DateTime(638000000000000000 + int64_t(i) * 91));
    std::vector<std::string> breakpoints;
    // Eight ids per business, such as "bp_5_0" to "bp_5_7" for business 5. They are unique within
    // a world but repeat in the other one.
    for (int b = 0; b < 8; ++b)
        breakpoints.push_back("bp_" + std::to_string(i) + "_" + std::to_string(b));
    business->SetListProperty<std::string>(Business::UNLOCKED_BREAKPOINT_IDS_KEY, breakpoints);
    return business;
}

inline std::shared_ptr<UserProgressData> MakeWorld(int world) {
    auto record = std::make_shared<UserProgressData>();
    // The worlds differ by 1 here. The sum stays below 2^53, so a double holds it exactly and the
    // two amounts remain distinct.
    record->SetCash(1.234567e15 + world);
    record->SetLiquors(98765);
    record->SetSeasonIndex(11);
    record->SetCashEarnedSinceAscension(3.2e14);
    record->SetLifeTimeCashEarned(8.8e16);
    record->SetHighestBusinessLevel(6);
    record->SetLastActiveTime(Engine::DateTime(638000000000000000));
    std::vector<std::shared_ptr<Business>> businesses;
    for (int i = 0; i < kBusinesses; ++i)
        businesses.push_back(MakeBusiness(world, i));
    record->SetListProperty(UserProgressData::BUSINESS_LIST_PROPERTY, businesses);
    std::vector<GSObjectPtr> characters;
    std::vector<std::shared_ptr<CardCollection>> cards;
    for (int i = 0; i < kCharacters; ++i) {
        characters.push_back(MakeCharacter(i));
        cards.push_back(std::make_shared<CardCollection>("character" + std::to_string(i), 10 + i % 90));
    }
    // These join the character cards in the same list, which ends with 340 collections: 300 with
    // amounts from 10 to 99, then 40 with amounts from 3 to 42.
    for (int i = 0; i < kBusinesses; ++i)
        cards.push_back(std::make_shared<CardCollection>("business" + std::to_string(i), 3 + i % 40));
    record->SetListProperty(UserProgressData::CHARACTER_LIST_PROPERTY, characters);
    record->cards()->SetListProperty(Cards::COLLECTION_KEY, cards);
    for (const char* key : {"easyGoalState", "mediumGoalState", "hardGoalState"}) {
        // The lambda supplies a default GoalState for the key. The setters below work through the
        // returned shared pointer, so they change that object and no separate copy.
        auto goal = record->GetProperty<std::shared_ptr<GoalState>>(
            [] { return std::make_shared<GoalState>(); }, key);
        goal->SetCurrentGoalIndex(17);
        goal->SetCashCollected(4.4e13);
        goal->SetLiquorCollected(5000);
        goal->SetCardsCollected(420);
        goal->SetTradesCompleted(31);
        goal->SetBusinessUpgradesCompleted(77);
        goal->SetCustomersPurchased(9000);
        // Twelve crates for each of six types make 72 per goal state, and 216 over the three goal
        // states of a world.
        for (const CrateType type : {CrateType::StoreBronze, CrateType::StoreSilver, CrateType::StoreGold,
                                     CrateType::Timer, CrateType::Cash, CrateType::Boss})
            goal->cratesOpened()->AddCrate(type, 12);
    }
    record
        ->GetProperty<std::shared_ptr<StoreState>>([] { return std::make_shared<StoreState>(); },
                                                   "storeState")
        ->SetLastStoreResetTime(Engine::DateTime(638000000000000000));
    // The result is dropped: this state is requested with its default factory, and no values are
    // set on it here.
    record->GetProperty<std::shared_ptr<FinaleBossState>>([] { return std::make_shared<FinaleBossState>(); },
                                                          "finaleBossState");
    record->tradeState()->SetTradeSpawnTime(Engine::DateTime(638000000000000000));
    record
        ->GetProperty<std::shared_ptr<NotificationState>>(
            [] { return std::make_shared<NotificationState>(); }, "notificationState")
        ->SetPermissionRequested(true);
    return record;
}

inline GSObjectPtr MakeLateGamePlayer() {
    auto root = std::make_shared<GSObject>();
    auto user = std::make_shared<User>();
    std::shared_ptr<UserData> data = user->userData();
    data->SetZoltCoins(12345);
    std::vector<std::string> events;
    for (int i = 0; i < 40; ++i)
        events.push_back("event_" + std::to_string(i));
    // Both lists take the same 40 ids, "event_0" to "event_39".
    data->SetListProperty<std::string>("completedEventIDs", events);
    data->SetListProperty<std::string>("claimedCreditIDs", events);
    // Called for its effect alone, as the returned state is not used.
    data->eventSummaryState();
    // The conversions give the three parts one static type, the base pointer, although a User and
    // two UserProgressData stand behind them. World 0 goes under "progress" and world 1 under
    // "event".
    root->SetProperty(GSObjectPtr(user), "user");
    root->SetProperty(GSObjectPtr(MakeWorld(0)), "progress");
    root->SetProperty(GSObjectPtr(MakeWorld(1)), "event");
    return root;
}

}  // namespace BenchPlayers
