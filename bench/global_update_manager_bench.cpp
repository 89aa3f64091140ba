// The cost of one frame that moves 10000 objects per callback: by their own
// engine callbacks, or through a global update manager (array or linked list)
// as components or as plain objects. Each frame is 0.02 s, so it holds exactly
// one fixed step.
#include <benchmark/benchmark.h>

#include "core/updates/GlobalUpdateManagerLinkedList.h"
#include "core/updates/GlobalUpdateManagerList.h"
#include "core/updates/GlobalUpdateManagerPerformanceTest.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"

namespace {

using Moorfield::Core::GlobalUpdateManagerPerformanceTest;
using Moorfield::Core::TestType;

enum Callback { Update = 0, FixedUpdate = 1, LateUpdate = 2 };

template <class Manager>
void BM_MoveObjects(benchmark::State& state) {
    const auto type = static_cast<TestType>(state.range(0));
    const auto callback = static_cast<Callback>(state.range(1));
    Engine::Testing::FrameDriver driver;
    Engine::Node* node = Engine::Node::Create("Benchmark");
    node->SetActive(false);
    node->AddComponent<Manager>();
    auto* scene = node->AddComponent<GlobalUpdateManagerPerformanceTest>();
    scene->_testType = type;
    scene->_testUpdate = callback == Update;
    scene->_testFixedUpdate = callback == FixedUpdate;
    scene->_testLateUpdate = callback == LateUpdate;
    node->SetActive(true);
    driver.StepFrame(0.02);
    for (auto _ : state)
        driver.StepFrame(0.02);
    benchmark::DoNotOptimize(scene->movers().front()->localPosition);
    state.SetItemsProcessed(state.iterations() * scene->_nbObjectsToCreate);
}

void Arguments(benchmark::internal::Benchmark* bench) {
    bench->ArgNames({"type", "callback"});
    for (int type = 0; type <= 2; ++type)
        for (int callback = 0; callback <= 2; ++callback)
            bench->Args({type, callback});
}

BENCHMARK(BM_MoveObjects<Moorfield::Core::GlobalUpdateManagerList>)->Apply(Arguments);
BENCHMARK(BM_MoveObjects<Moorfield::Core::GlobalUpdateManagerLinkedList>)->Args({1, 0})->Args({2, 0});

}  // namespace
