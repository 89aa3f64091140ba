// The save store against plain JSON on the same document: a graph of 5,000
// records of mixed properties under the three categories (about 3 MB of text).
//
//   save       graph to text            vs  a plain ordered_json dump of the same document
//   load       text to graph            vs  a plain ordered_json parse of the same text
//   signature  all three categories     vs  the plain dump (as loads and saves sign:
//                                           from the text, a thread per category; and
//                                           on one thread)
//   whole save the late-game player (the player of bench/player_save_bench.cpp):
//              GenericStore::SaveSync to the signed local files, every thread's
//              work, from the stamps to the files on disk
//                                       vs  a plain ordered_json dump of the same
//                                           document written to one file the same way
//
// The threaded signature also shows its processor time over all its threads
// against the dump's: its wall time alone compares three cores with one.
//
// Each side is timed in the same run (best of several rounds) and the ratios
// printed; on a shared machine only a ratio from one run means anything.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>

#include "bench/LateGamePlayer.h"
#include "data/records/CrateType.h"
#include "economy/business/Business.h"
#include "economy/records/BusinessData.h"
#include "economy/records/TradeState.h"
#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/testing/FrameDriver.h"
#include "player/records/Cards.h"
#include "player/records/EventSummaryState.h"
#include "player/records/FinaleBossState.h"
#include "player/records/GoalState.h"
#include "player/records/NotificationState.h"
#include "player/records/StoreState.h"
#include "player/records/User.h"
#include "player/records/UserData.h"
#include "player/records/UserProgressData.h"
#include "save/GenericStore.h"
#include "save/JSONParser.h"
#include "save/LeafSignature.h"
#include "save/LocalStoreService.h"

namespace {

using namespace Moorfield::GenericStore;
using BenchPlayers::MakeLateGamePlayer;

class BenchState : public GSObject {
    MOORFIELD_GSOBJECT(BenchState)
public:
    BenchState();
};

MOORFIELD_GSOBJECT_TYPE(BenchState, GSObject, "Bench.BenchState");
BenchState::BenchState() = default;

std::shared_ptr<BenchState> MakeState(int i) {
    auto state = std::make_shared<BenchState>();
    state->SetProperty("business_" + std::to_string(i), "id");
    state->SetProperty(int32_t(i % 500), "level");
    state->SetProperty(i * 1234.5678, "cash");
    state->SetProperty(i * 0.25f, "speed");
    state->SetProperty(i % 2 == 0, "automated");
    state->SetProperty(Engine::DateTime(638000000000000000 + i), "lastCollect");
    for (int k = 0; k < 6; ++k)
        state->SetProperty(int64_t(i) * (k + 1) * 1000003, "counter" + std::to_string(k));
    state->SetProperty(std::string(i % 7 == 0 ? "Caf\xc3\xa9 \"R\xc3\xbc"
                                                "ckkehr\""
                                              : "plain name"),
                       "title");
    state->SetListProperty<int32_t>("upgrades", std::vector<int32_t>(12, i % 97));
    state->SetListProperty<std::string>("cards", {"card_a", "card_b", "card_" + std::to_string(i % 31)});
    return state;
}

GSObjectPtr MakeGraph() {
    auto root = std::make_shared<GSObject>();
    const std::pair<const char*, int> categories[] = {{"user", 1000}, {"progress", 3000}, {"event", 1000}};
    int next = 0;
    for (const auto& [node, count] : categories) {
        GSObjectPtr record = std::string(node) == "user" ? GSObjectPtr(std::make_shared<User>())
                                                         : GSObjectPtr(std::make_shared<UserProgressData>());
        std::vector<std::shared_ptr<BenchState>> states;
        for (int i = 0; i < count; ++i)
            states.push_back(MakeState(next++));
        // A record shared under two keys becomes a reference.
        record->SetProperty(GSObjectPtr(states.front()), "first");
        record->SetListProperty(node + std::string("States"), states);
        root->SetProperty(record, node);
    }
    return root;
}

// The whole save of the late-game player through the store, against the plain
// dump of the same document written to one file: best wall and processor time
// of several rounds, taking turns; the player's coins change every round.
void WholeSave(int rounds = 15) {
    Engine::Testing::FrameDriver driver;
    RegisterBusinessRecordTypes();
    const std::string folder = Engine::Application::persistentDataPath();
    auto files = std::make_shared<LocalStoreService>();
    for (Category category : kAllCategories)
        files->ActivateCategory(category, std::nullopt, folder);
    const GSObjectPtr player = MakeLateGamePlayer();
    const std::string text = JSONParser().RootSerializeToText(*player);
    files->SaveTogether(text, 0);

    GenericStore store;
    store.AddStoreService(files);
    store.Initialize();
    store.SetConnectivityCheck([] { return false; });
    store.LoadSync(
        [](LoadMethod, GSErrorOpt error) {
            if (error)
                std::fprintf(stderr, "load: %s\n", error->message.c_str());
        },
        StoreServiceType::Local);
    const auto user = store.Get<std::shared_ptr<User>>("user");
    nlohmann::ordered_json plain = nlohmann::ordered_json::parse(text);
    const std::string plainPath = folder + "/plain.json";

    const auto cpuNow = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    };
    double best[2] = {1e300, 1e300}, bestCpu[2] = {1e300, 1e300};
    for (int round = 0; round < rounds; ++round) {
        for (int side = 0; side < 2; ++side) {
            const double coins = 1000.0 + round;
            const double cpuStart = cpuNow();
            const auto start = std::chrono::steady_clock::now();
            if (side == 0) {
                plain["user"]["zoltCoins"] = coins;
                Engine::Files::WriteAtomic(plainPath, plain.dump());
            } else {
                user->userData()->SetZoltCoins(coins);
                store.SaveSync(StoreServiceType::Local);
            }
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            bestCpu[side] = std::min(bestCpu[side], cpuNow() - cpuStart);
            best[side] = std::min(best[side], took.count());
        }
    }
    const GenericStore::LocalSaveReport report = store.localSaveReport();
    if (report.failed != 0)
        std::fprintf(stderr, "whole save: %s\n", report.lastError.c_str());
    std::printf("late-game player: %.2f MB of text\n", double(text.size()) / 1e6);
    std::printf("%-34s %9.2f ms (processor %.2f ms)\n", "plain dump written to a file", best[0], bestCpu[0]);
    std::printf("%-34s %9.2f ms   %.2fx the plain dump and write (target 1.5x)\n", "whole save, wall",
                best[1], best[1] / best[0]);
    std::printf("%-34s %9.2f ms   %.2fx the plain dump and write's processor time\n",
                "whole save, processor (all threads)", bestCpu[1], bestCpu[1] / bestCpu[0]);
    store.Reset();
}

}  // namespace

// With an argument ("save", "load" or "signature") only that side runs, in a
// loop, for a profiler. Options ("--...", as the benchmark runner passes to
// every program) are no mode and change nothing here.
int main(int argc, char** argv) {
    std::string only;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind("--", 0) == 0)
            continue;
        if (argument != "save" && argument != "load" && argument != "signature" && argument != "signature3" &&
            argument != "whole") {
            std::fprintf(stderr, "usage: %s [save|load|signature|signature3|whole]\n", argv[0]);
            return 2;
        }
        only = argument;
    }
    LocalStoreService::SetFileSigningKey("B3nchK3yF0rS1gn1ngF1l3sAbcdefghijklmnopqrstuvwxyz0123456789AbCd");
    const GSObjectPtr graph = MakeGraph();
    const std::string text = JSONParser().RootSerializeToText(*graph);
    // The reference: the plain library's ordered document, which keeps member
    // order as a save does.
    const nlohmann::ordered_json plain = nlohmann::ordered_json::parse(text);
    std::vector<std::string_view> subtrees;
    for (const char* node : {"user", "progress", "event"})
        subtrees.push_back(*MemberText(text, node));

    if (only == "whole") {
        WholeSave(200);
        return 0;
    }
    if (!only.empty()) {
        for (int round = 0; round < 30; ++round) {
            if (only == "save")
                benchmark::DoNotOptimize(JSONParser().RootSerializeToText(*graph));
            if (only == "load")
                benchmark::DoNotOptimize(JSONParser().RootDeserialize(Engine::ParseJson(text)).get());
            if (only == "signature")
                benchmark::DoNotOptimize(LocalStoreService::GenerateUserHashesOfTexts(subtrees, 1));
            if (only == "signature3")
                benchmark::DoNotOptimize(LocalStoreService::GenerateUserHashesOfTexts(subtrees, 3));
        }
        return 0;
    }

    // The sides take turns, round after round, so a busy machine slows both
    // alike. What each side makes is freed after its clock stops: loading is
    // text to graph (or to document), not the freeing of it.
    using Kept = std::shared_ptr<void>;
    const std::vector<std::function<Kept()>> work = {
        [&] { return Kept(std::make_shared<std::string>(plain.dump())); },
        [&] { return Kept(std::make_shared<nlohmann::ordered_json>(nlohmann::ordered_json::parse(text))); },
        [&] { return Kept(std::make_shared<std::string>(JSONParser().RootSerializeToText(*graph))); },
        [&] { return Kept(JSONParser().RootDeserialize(Engine::ParseJson(text))); },
        [&] {
            // As a load and a save sign them: the three categories' texts at
            // once, each on a thread of its own.
            return Kept(std::make_shared<std::vector<std::string>>(
                LocalStoreService::GenerateUserHashesOfTexts(subtrees, 3)));
        },
        [&] {
            return Kept(std::make_shared<std::vector<std::string>>(
                LocalStoreService::GenerateUserHashesOfTexts(subtrees, 1)));
        },
    };
    // Wall time, and the processor time of every thread of the program: the
    // threaded signature spends several cores' time for its one wall time.
    std::vector<double> best(work.size(), 1e300), bestCpu(work.size(), 1e300);
    const auto cpuNow = [] {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    };
    for (int round = 0; round < 15; ++round) {
        for (size_t i = 0; i < work.size(); ++i) {
            Kept made;
            const double cpuStart = cpuNow();
            const auto start = std::chrono::steady_clock::now();
            made = work[i]();
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            bestCpu[i] = std::min(bestCpu[i], cpuNow() - cpuStart);
            best[i] = std::min(best[i], took.count());
            benchmark::DoNotOptimize(made.get());
        }
    }
    const double plainDump = best[0], plainParse = best[1], save = best[2], load = best[3],
                 signature = best[4], oneThread = best[5];
    const double plainDumpCpu = bestCpu[0], signatureCpu = bestCpu[4], oneThreadCpu = bestCpu[5];

    std::printf("save graph: 5000 records, %.2f MB of text\n", double(text.size()) / 1e6);
    std::printf("%-34s %9.2f ms\n", "plain ordered_json dump", plainDump);
    std::printf("%-34s %9.2f ms\n", "plain ordered_json parse", plainParse);
    std::printf("%-34s %9.2f ms   %.2fx the plain dump   (target 2x)\n", "save: graph to text", save,
                save / plainDump);
    std::printf("%-34s %9.2f ms   %.2fx the plain parse  (target 1.5x)\n", "load: text to graph", load,
                load / plainParse);
    std::printf("%-34s %9.2f ms   %.2fx the plain dump   (target 1x; 3 threads against 1)\n",
                "signature of the three categories", signature, signature / plainDump);
    std::printf("%-34s %9.2f ms   %.2fx the plain dump's processor time (all 3 threads)\n",
                "  per core: its processor time", signatureCpu, signatureCpu / plainDumpCpu);
    std::printf("%-34s %9.2f ms   %.2fx the plain dump (processor %.2f ms, %.2fx)\n",
                "  the same on one thread", oneThread, oneThread / plainDump, oneThreadCpu,
                oneThreadCpu / plainDumpCpu);
    std::printf("%-34s %9.2fx  (target 2.5x)\n", "  three threads against one", oneThread / signature);
    WholeSave();
    return 0;
}
