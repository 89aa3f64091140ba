// A late-game player's save against plain JSON on the same document: every
// business of a generated content (40 a world) built and levelled, 300
// characters with their cards, and every record of the player's state filled
// (goal tracks with their crates, the store, the boss fight, the trades, the
// notifications, the event summary), in both worlds.
//
//   save   the three categories to text   vs  a plain ordered_json dump of the same document
//   load   text to the three categories   vs  a plain ordered_json parse of the same text
//   stall  the main thread's part of one save-loop tick: the save stamps,
//          each record's before-save step and the serialisation (the write
//          itself runs on the store's worker)
//
// Targets: save 1.2x the dump, load 1.5x the parse, stall 2 ms. Each side is
// timed in the same run (best of several rounds, taking turns) and the ratios
// printed; on a shared machine only a ratio from one run means anything.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "economy/business/Business.h"
#include "economy/records/BusinessData.h"
#include "economy/records/TradeState.h"
#include "engine/Json.h"
#include "player/records/Cards.h"
#include "player/records/EventSummaryState.h"
#include "player/records/FinaleBossState.h"
#include "player/records/GoalState.h"
#include "player/records/NotificationState.h"
#include "player/records/StoreState.h"
#include "player/records/User.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"
#include "rewards/records/CrateType.h"
#include "save/JSONParser.h"

namespace {

using namespace Moorfield::GenericStore;

constexpr int kBusinesses = 40;
constexpr int kCharacters = 300;

// A character's saved record: the records of characters come with their
// subsystem, so the bench writes the keys they keep.
GSObjectPtr MakeCharacter(int i) {
    auto character = std::make_shared<GSObject>();
    character->SetProperty("Character" + std::to_string(i), UserProgressData::CHARACTER_DATA_NAME_KEY);
    character->SetProperty(int32_t(1 + i % 12), "level");
    character->SetProperty(int32_t(i % 5), "costumeIndex");
    character->SetProperty(Engine::DateTime(638000000000000000 + int64_t(i) * 10000000), "unlockedTime");
    return character;
}

std::shared_ptr<Business> MakeBusiness(int world, int i) {
    auto business = std::make_shared<Business>();
    business->SetDataName("Business" + std::to_string(world) + "_" + std::to_string(i));
    business->SetProperty(true, "purchased");
    business->SetProperty(true, "isBuilt");
    business->SetProperty(i % 3 != 0, "hasAutoCollect");
    business->SetProperty(int32_t(100 + i * 37), "level");
    business->SetProperty(int32_t(1 + i % 6), "cardUpgradeLevel");
    business->SetProperty(int32_t(i * 1009), "numberOfCollect");
    business->SetProperty(Engine::DateTime(638000000000000000 + int64_t(i) * 77), "lastCollection");
    business->SetProductionStartingTime(Engine::DateTime(638000000000000000 + int64_t(i) * 91));
    std::vector<std::string> breakpoints;
    for (int b = 0; b < 8; ++b)
        breakpoints.push_back("bp_" + std::to_string(i) + "_" + std::to_string(b));
    business->SetListProperty<std::string>(Business::UNLOCKED_BREAKPOINT_IDS_KEY, breakpoints);
    return business;
}

std::shared_ptr<UserProgressData> MakeWorld(int world) {
    auto record = std::make_shared<UserProgressData>();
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
    for (int i = 0; i < kBusinesses; ++i)
        cards.push_back(std::make_shared<CardCollection>("business" + std::to_string(i), 3 + i % 40));
    record->SetListProperty(UserProgressData::CHARACTER_LIST_PROPERTY, characters);
    record->cards()->SetListProperty(Cards::COLLECTION_KEY, cards);
    for (const char* key : {"easyGoalState", "mediumGoalState", "hardGoalState"}) {
        auto goal = record->GetProperty<std::shared_ptr<GoalState>>(
            [] { return std::make_shared<GoalState>(); }, key);
        goal->SetCurrentGoalIndex(17);
        goal->SetCashCollected(4.4e13);
        goal->SetLiquorCollected(5000);
        goal->SetCardsCollected(420);
        goal->SetTradesCompleted(31);
        goal->SetBusinessUpgradesCompleted(77);
        goal->SetCustomersPurchased(9000);
        for (const CrateType type : {CrateType::StoreBronze, CrateType::StoreSilver, CrateType::StoreGold,
                                     CrateType::Timer, CrateType::Cash, CrateType::Boss})
            goal->cratesOpened()->AddCrate(type, 12);
    }
    record
        ->GetProperty<std::shared_ptr<StoreState>>([] { return std::make_shared<StoreState>(); },
                                                   "storeState")
        ->SetLastStoreResetTime(Engine::DateTime(638000000000000000));
    record->GetProperty<std::shared_ptr<FinaleBossState>>([] { return std::make_shared<FinaleBossState>(); },
                                                          "finaleBossState");
    record->tradeState()->SetTradeSpawnTime(Engine::DateTime(638000000000000000));
    record
        ->GetProperty<std::shared_ptr<NotificationState>>(
            [] { return std::make_shared<NotificationState>(); }, "notificationState")
        ->SetPermissionRequested(true);
    return record;
}

GSObjectPtr MakePlayer() {
    auto root = std::make_shared<GSObject>();
    auto user = std::make_shared<User>();
    std::shared_ptr<UserData> data = user->userData();
    data->SetZoltCoins(12345);
    std::vector<std::string> events;
    for (int i = 0; i < 40; ++i)
        events.push_back("event_" + std::to_string(i));
    data->SetListProperty<std::string>("completedEventIDs", events);
    data->SetListProperty<std::string>("claimedCreditIDs", events);
    data->eventSummaryState();
    root->SetProperty(GSObjectPtr(user), "user");
    root->SetProperty(GSObjectPtr(MakeWorld(0)), "progress");
    root->SetProperty(GSObjectPtr(MakeWorld(1)), "event");
    return root;
}

// The main thread's part of a save: the stamps, the before-save steps, the text.
std::string SaveTick(GSObject& root) {
    const Engine::DateTime now(638000000000000000);
    for (const char* category : {"user", "progress", "event"})
        if (const GSObjectPtr record = root.GetProperty<GSObjectPtr>(category))
            record->data().Set("lastModified", PropertyValue(now));
    for (GSObject* record : root.GetAllGSObjects())
        record->BeforeSave();
    return JSONParser().RootSerializeToText(root);
}

}  // namespace

int main() {
    RegisterBusinessRecordTypes();
    const GSObjectPtr player = MakePlayer();
    const std::string text = JSONParser().RootSerializeToText(*player);
    const nlohmann::ordered_json plain = nlohmann::ordered_json::parse(text);

    using Kept = std::shared_ptr<void>;
    const std::vector<std::function<Kept()>> work = {
        [&] { return Kept(std::make_shared<std::string>(plain.dump())); },
        [&] { return Kept(std::make_shared<nlohmann::ordered_json>(nlohmann::ordered_json::parse(text))); },
        [&] { return Kept(std::make_shared<std::string>(JSONParser().RootSerializeToText(*player))); },
        [&] { return Kept(JSONParser().RootDeserialize(Engine::ParseJson(text))); },
        [&] { return Kept(std::make_shared<std::string>(SaveTick(*player))); },
    };
    std::vector<double> best(work.size(), 1e300);
    for (int round = 0; round < 15; ++round)
        for (size_t i = 0; i < work.size(); ++i) {
            Kept made;
            const auto start = std::chrono::steady_clock::now();
            made = work[i]();
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            best[i] = std::min(best[i], took.count());
            benchmark::DoNotOptimize(made.get());
        }
    const double dump = best[0], parse = best[1], save = best[2], load = best[3], stall = best[4];
    std::printf("late-game player: %d businesses and %d characters a world, %.2f MB of text\n", kBusinesses,
                kCharacters, double(text.size()) / 1e6);
    std::printf("%-34s %9.3f ms\n", "plain ordered_json dump", dump);
    std::printf("%-34s %9.3f ms\n", "plain ordered_json parse", parse);
    std::printf("%-34s %9.3f ms   %.2fx the plain dump   (target 1.2x)\n", "save: the three categories", save,
                save / dump);
    std::printf("%-34s %9.3f ms   %.2fx the plain parse  (target 1.5x)\n", "load: the three categories", load,
                load / parse);
    std::printf("%-34s %9.3f ms   %.2fx the 2 ms target\n", "main-thread stall per save tick", stall,
                stall / 2.0);
    return 0;
}
