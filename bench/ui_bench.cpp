// The UI model on a screen of 300 widgets (texts, images, buttons in layout
// groups, a scroll view, a grid, an animator and tweens):
//   UiIdleFrame       a whole frame with nothing changing (update, animation,
//                     the UI pass), and the heap allocations it makes;
//   UiRelayoutFrame   a frame in which one row changes height, so the list's
//                     layout is rebuilt (target: at most 0.5 ms);
//   UiFullLayout      every layout of the screen rebuilt at once;
//   UiDrawList        the frame's draw list built into a reused list.

#include <benchmark/benchmark.h>

#include "engine/Device.h"
#include "engine/RectTransform.h"
#include "engine/testing/AllocationCounter.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/UiTestScreen.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Layout.h"
#include "engine/ui/UiSystem.h"

namespace {

using Engine::Testing::AllocationCounter;

struct Screen {
    Engine::Testing::FrameDriver driver;
    Engine::Testing::UiTestScreen screen;
    Screen() {
        Engine::Device::facts().screenWidth = 1080;
        Engine::Device::facts().screenHeight = 1920;
        // 7 in the header, 2 for the view, 3 per row, one per badge, 2 animated.
        screen = Engine::Testing::BuildUiTestScreen(80, 49);
        driver.Step(5);
    }
};

void UiIdleFrame(benchmark::State& state) {
    Screen s;
    long allocations = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        allocations += AllocationCounter::During([&] { s.driver.Step(); });
        ++frames;
    }
    state.counters["widgets"] = double(s.screen.widgets);
    state.counters["allocations_per_frame"] = double(allocations) / double(frames);
}
BENCHMARK(UiIdleFrame)->Unit(benchmark::kMicrosecond);

void UiRelayoutFrame(benchmark::State& state) {
    Screen s;
    Engine::Node* row = s.screen.list->GetChild(3);
    auto* element = row->GetComponent<Engine::LayoutElement>();
    float height = 90;
    for (auto _ : state) {
        height = height == 90 ? 120 : 90;
        element->SetPreferredHeight(height);
        s.driver.Step();
    }
    state.counters["widgets"] = double(s.screen.widgets);
}
BENCHMARK(UiRelayoutFrame)->Unit(benchmark::kMicrosecond);

void UiFullLayout(benchmark::State& state) {
    Screen s;
    Engine::Node* canvas = s.screen.canvas;
    for (auto _ : state)
        for (size_t i = 0; i < canvas->childCount(); ++i)
            Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(
                canvas->GetChild(i)->GetComponent<Engine::RectTransform>());
}
BENCHMARK(UiFullLayout)->Unit(benchmark::kMicrosecond);

void UiDrawList(benchmark::State& state) {
    Screen s;
    Engine::DrawList list;
    list.Build();
    long allocations = 0;
    int64_t builds = 0;
    for (auto _ : state) {
        allocations += AllocationCounter::During([&] { list.Build(); });
        ++builds;
        benchmark::DoNotOptimize(list.items.data());
    }
    state.counters["items"] = double(list.items.size());
    state.counters["allocations_per_build"] = double(allocations) / double(builds);
}
BENCHMARK(UiDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace
