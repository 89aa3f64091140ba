// The cost of one save and one load of a player-sized graph: a root with 300
// state records of a dozen properties each and a few long lists.

#include <benchmark/benchmark.h>

#include "engine/Json.h"
#include "save/JSONParser.h"
#include "save/SaveJsonWriter.h"

namespace {

using namespace Moorfield::GenericStore;

class BenchState : public GSObject {
    MOORFIELD_GSOBJECT(BenchState)
public:
    BenchState();
};

MOORFIELD_GSOBJECT_TYPE(BenchState, GSObject, "Bench.BenchState");
BenchState::BenchState() = default;

// Deterministic, with no random or clock input, so both benchmarks work on equal content.
std::shared_ptr<GSObject> MakeGraph() {
    auto root = std::make_shared<BenchState>();
    std::vector<std::shared_ptr<BenchState>> states;
    for (int i = 0; i < 300; ++i) {
        auto state = std::make_shared<BenchState>();
        // The value comes first and the key second: record 7 holds "business_7" under "id".
        state->SetProperty("business_" + std::to_string(i), "id");
        state->SetProperty(int32_t(i), "level");
        state->SetProperty(i * 1234.5678, "cash");
        state->SetProperty(i % 2 == 0, "automated");
        state->SetProperty(Engine::DateTime(638000000000000000 + i), "lastCollect");
        // Keys counter0 to counter6 bring each record to twelve single values. The product is
        // taken in int before it widens, which is enough here: at most 299 * 6 = 1794.
        for (int k = 0; k < 7; ++k)
            state->SetProperty(int64_t(i * k), "counter" + std::to_string(k));
        // Parentheses, not braces: twenty copies of i rather than the two elements 20 and i.
        state->SetListProperty<int32_t>("upgrades", std::vector<int32_t>(20, i));
        states.push_back(state);
    }
    root->SetListProperty("states", states);
    root->SetListProperty<std::string>("completed", std::vector<std::string>(1000, "goal_chain_entry"));
    return root;
}

void BM_SaveGraphToText(benchmark::State& state) {
    const auto root = MakeGraph();
    size_t bytes = 0;
    for (auto _ : state) {
        // The timed work is the document built from the graph and then its writing as text; the
        // graph is made once, before the loop.
        const std::string text = WriteSaveJson(JSONParser().RootSerialize(*root));
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    // The size from the last iteration, set as a plain counter, not a rate.
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_SaveGraphToText)->Unit(benchmark::kMillisecond);

void BM_LoadGraphFromText(benchmark::State& state) {
    // Made before the loop, so writing is not timed. The temporary graph lives until the end of
    // this statement, long enough for the serializer to read it.
    const std::string text = WriteSaveJson(JSONParser().RootSerialize(*MakeGraph()));
    for (auto _ : state) {
        // Parsing and rebuilding are timed together, and so is freeing the graph, since root goes
        // out of scope inside the loop.
        auto root = JSONParser().RootDeserialize(Engine::ParseJson(text));
        benchmark::DoNotOptimize(root.get());
    }
}
BENCHMARK(BM_LoadGraphFromText)->Unit(benchmark::kMillisecond);

}  // namespace
