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

#include "bench/LateGamePlayer.h"
#include "data/records/CrateType.h"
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
#include "save/JSONParser.h"

namespace {

using namespace Moorfield::GenericStore;
using BenchPlayers::kBusinesses;
using BenchPlayers::kCharacters;
using BenchPlayers::MakeLateGamePlayer;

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
    const GSObjectPtr player = MakeLateGamePlayer();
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
