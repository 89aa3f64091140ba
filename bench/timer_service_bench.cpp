// The game clock with 100,000 scheduled repeating triggers of which 1,000 fall
// due per frame: cost per frame and per fired trigger, in simulated time (one
// pass per due time) and in real time; and a frame with nothing due.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/TimerService.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"

namespace {

constexpr int kTriggers = 100'000;
constexpr int kDuePerFrame = 1'000;

struct Fixture {
    explicit Fixture(TimerService::TimerServiceMode mode) {
        clock = Engine::Node::Create("Loading")->AddComponent<TimerService>();
        clock->mode = mode;
        clock->Initialize();
    }
    Engine::Testing::FrameDriver driver{
        Engine::Testing::FrameDriverOptions{"", 1.0, Engine::Testing::DefaultTestTime()}};
    TimerService* clock = nullptr;
    int64_t fired = 0;
};

// Simulated: 100 distinct due times, 1,000 triggers at each, repeating every
// 100 s; a frame runs 50 passes of 1,000 fires each.
void BM_SimulatedFramePasses(benchmark::State& state) {
    Fixture f(TimerService::TimerServiceMode::SimulatedTime);
    const Engine::DateTime start = f.clock->now();
    for (int i = 0; i < kTriggers; ++i)
        f.clock->CreateTrigger(
            start, start.AddSeconds(1 + i / kDuePerFrame), [&f] { ++f.fired; }, true, {}, false, false,
            100.0);
    f.clock->StartSimulation();
    for (auto _ : state)
        f.clock->Tick();  // 50 passes of 1,000 fires
    state.counters["fires/s"] = benchmark::Counter(double(f.fired), benchmark::Counter::kIsRate);
    state.counters["ns/fire"] =
        benchmark::Counter(double(f.fired), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_RealTimeFrame(benchmark::State& state) {
    Fixture f(TimerService::TimerServiceMode::RealTime);
    const Engine::DateTime start = f.clock->now();
    for (int i = 0; i < kTriggers; ++i)
        f.clock->CreateTrigger(
            start, start.AddSeconds(1 + i / kDuePerFrame), [&f] { ++f.fired; }, true, {}, false, false,
            100.0);
    for (auto _ : state) {
        f.driver.clock().Advance(std::chrono::seconds(1));
        f.clock->Tick();
    }
    state.counters["fires/s"] = benchmark::Counter(double(f.fired), benchmark::Counter::kIsRate);
}

void BM_IdleFrame(benchmark::State& state) {
    Fixture f(TimerService::TimerServiceMode::RealTime);
    const Engine::DateTime start = f.clock->now();
    for (int i = 0; i < state.range(0); ++i)
        f.clock->CreateTrigger(start, start.AddDays(1).AddSeconds(i), nullptr);
    for (auto _ : state)
        f.clock->Tick();
}

}  // namespace

BENCHMARK(BM_SimulatedFramePasses)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RealTimeFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IdleFrame)->Arg(0)->Arg(1000)->Arg(100000)->Unit(benchmark::kNanosecond);
