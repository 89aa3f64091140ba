// Frame-loop costs: routines waiting on the next frame, awaitable tasks doing
// the same, and cross-thread round trips through the main-thread dispatcher.
#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

#include "core/tasks/ThreadUtility.h"
#include "engine/Async.h"
#include "engine/Component.h"
#include "engine/SceneManager.h"
#include "engine/testing/FrameDriver.h"

namespace {

struct Host : Engine::Component {};

Engine::Routine EveryFrame() {
    for (;;)
        co_yield nullptr;
}

Engine::Async<void> EveryFrameAsync() {
    for (;;)
        co_await Engine::NextFrame();
}

void BM_RoutinesWaitingOnNextFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Engine::Testing::FrameDriver driver;
    Host* host = Engine::Node::Create("host")->AddComponent<Host>();
    for (int i = 0; i < count; ++i)
        host->StartRoutine(EveryFrame());
    for (auto _ : state)
        driver.Step();
    // items_per_second: routine steps per second; its inverse is the cost per waiting routine per frame.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RoutinesWaitingOnNextFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_TasksWaitingOnNextFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Engine::Testing::FrameDriver driver;
    for (int i = 0; i < count; ++i)
        EveryFrameAsync().Forget();
    for (auto _ : state)
        driver.Step();
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TasksWaitingOnNextFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_RunOnMainThreadRoundTrip(benchmark::State& state) {
    Engine::SceneManager::Register("bench-empty", [] {});
    Engine::Testing::FrameDriver driver;
    driver.LoadScene("bench-empty");
    std::atomic<bool> stop{false}, left{false};
    std::atomic<int64_t> completed{0};
    std::thread worker([&] {
        while (!stop) {
            ThreadUtility::RunOnMainThread([] {});
            completed++;
        }
        left = true;
    });
    for (auto _ : state) {
        const int64_t target = completed + 1;
        while (completed < target)
            driver.Step();
    }
    stop = true;
    while (!left)
        driver.Step();  // the worker's last call still needs a drain
    worker.join();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RunOnMainThreadRoundTrip)->UseRealTime();

}  // namespace
