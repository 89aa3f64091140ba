// The cost of one frame of a scene of components: none, 1,000 that did not ask
// for Update and LateUpdate (idle widgets), and 1,000 that asked and do a
// trivial step in each. The idle scene should cost what the empty one does.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/testing/FrameDriver.h"

namespace {

enum Scene { Empty = 0, Idle = 1, Updating = 2 };

class Widget final : public Engine::Component {
public:
    explicit Widget(bool updating) {
        SetUpdateEnabled(updating);
        SetLateUpdateEnabled(updating);
    }
    int64_t steps = 0;

protected:
    void Update() override { ++steps; }
    void LateUpdate() override { ++steps; }
};

void BM_Frame(benchmark::State& state) {
    const auto scene = static_cast<Scene>(state.range(0));
    const int64_t count = scene == Empty ? 0 : state.range(1);
    Engine::Testing::FrameDriver driver;
    Engine::Node* screen = Engine::Node::Create("screen");
    Widget* last = nullptr;
    for (int64_t i = 0; i < count; ++i)
        last = Engine::Node::Create("widget", screen)->AddComponent<Widget>(scene == Updating);
    driver.Step(2);
    for (auto _ : state)
        driver.Step();
    if (last)
        benchmark::DoNotOptimize(last->steps);
    state.counters["components"] = double(count);
}

BENCHMARK(BM_Frame)
    ->ArgNames({"scene", "components"})
    ->Args({Empty, 0})
    ->Args({Idle, 1000})
    ->Args({Updating, 1000});

}  // namespace
