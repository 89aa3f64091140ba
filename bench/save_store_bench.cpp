// The save store against plain JSON on the same document: a graph of 5,000
// records of mixed properties under the three categories (about 3 MB of text).
//
//   save       graph to text            vs  a plain ordered_json dump of the same document
//   load       text to graph            vs  a plain ordered_json parse of the same text
//   signature  all three categories     vs  the plain dump (as a load signs them, each
//                                           category on a thread; and on one thread)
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

#include "engine/Json.h"
#include "player/records/User.h"
#include "player/records/UserProgressData.h"
#include "save/JSONParser.h"
#include "save/LocalStoreService.h"

namespace {

using namespace Moorfield::GenericStore;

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
        if (argument != "save" && argument != "load" && argument != "signature") {
            std::fprintf(stderr, "usage: %s [save|load|signature]\n", argv[0]);
            return 2;
        }
        only = argument;
    }
    LocalStoreService::SetFileSigningKey("B3nchK3yF0rS1gn1ngF1l3sAbcdefghijklmnopqrstuvwxyz0123456789AbCd");
    const GSObjectPtr graph = MakeGraph();
    const std::string text = JSONParser().RootSerializeToText(*graph);
    const Engine::Json document = Engine::Json::parse(text);
    // The reference: the plain library's ordered document, which keeps member
    // order as a save does.
    const nlohmann::ordered_json plain = nlohmann::ordered_json::parse(text);

    if (!only.empty()) {
        for (int round = 0; round < 30; ++round) {
            if (only == "save")
                benchmark::DoNotOptimize(JSONParser().RootSerializeToText(*graph));
            if (only == "load")
                benchmark::DoNotOptimize(JSONParser().RootDeserialize(Engine::ParseJson(text)).get());
            if (only == "signature")
                for (const char* node : {"user", "progress", "event"})
                    benchmark::DoNotOptimize(LocalStoreService::GenerateUserHash(document.at(node)));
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
            // As a load checks them: each category on a thread of its own.
            auto signatures = std::make_shared<std::vector<std::string>>();
            for (auto& signing : LocalStoreService::StartUserHashes(
                     {&document.at("user"), &document.at("progress"), &document.at("event")}))
                signatures->push_back(signing.get());
            return Kept(signatures);
        },
        [&] {
            auto signatures = std::make_shared<std::vector<std::string>>();
            for (const char* node : {"user", "progress", "event"})
                signatures->push_back(LocalStoreService::GenerateUserHash(document.at(node)));
            return Kept(signatures);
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
    return 0;
}
