// The renderer on a screen of 300 widgets (texts, images, buttons in layout
// groups, a scroll view, a grid, an animator and tweens) at 720 x 1280, the
// texts measured with the real fonts and the images half sliced panels, half
// plain pictures:
//   RenderLayoutUpdateFrame  a frame in which one row changes height: update,
//                            animation and the list's layout rebuilt (target:
//                            at most 0.5 ms);
//   RenderDrawFrame          the frame's draw list built and drawn by the
//                            software renderer, its texts from kept textures
//                            (target: at most 8 ms);
//   RenderFirstDrawFrame     the same with every text rasterised afresh, as
//                            on the first frame of a new screen;
//   RenderUnchangedFrame     the same screen, unchanged: the draw list built and
//                            compared with the one drawn last, nothing drawn.

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

#include "engine/Device.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Texture2D.h"
#include "engine/render/UiRenderer.h"
#include "engine/testing/FrameDriver.h"
#include "engine/testing/UiTestScreen.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/Layout.h"

namespace {

using namespace Engine;

std::shared_ptr<Sprite> Painted(UiRenderer& renderer, Texture2D& texture, int size, Vector4 border,
                                Color inner, Color edge) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "bench";
    sprite->metadata = {
        {"width", size},
        {"height", size},
        {"border", {{"left", border.x}, {"bottom", border.y}, {"right", border.z}, {"top", border.w}}}};
    texture = Texture2D(size, size);
    std::vector<Color> pixels(size_t(size) * size_t(size));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const bool frame = x < border.x || y < border.y || x >= size - border.z || y >= size - border.w;
            pixels[size_t(y) * size_t(size) + size_t(x)] = frame ? edge : inner;
        }
    texture.SetPixels(std::move(pixels));
    renderer.SetSpriteImage(*sprite, texture);
    return sprite;
}

void ForEachImage(Node* node, const std::function<void(Image&)>& f) {
    if (auto* image = node->GetComponent<Image>())
        f(*image);
    for (size_t i = 0; i < node->childCount(); ++i)
        ForEachImage(node->GetChild(i), f);
}

struct Screen {
    Testing::FrameDriver driver;
    std::unique_ptr<UiRenderer> renderer = UiRenderer::CreateOffscreen(720, 1280);
    Testing::UiTestScreen screen;
    std::shared_ptr<Sprite> panel, icon;
    Texture2D panelPixels, iconPixels;

    Screen() {
        Device::facts().screenWidth = 720;
        Device::facts().screenHeight = 1280;
        FontMetrics::Set(renderer->fontMetrics());
        panel =
            Painted(*renderer, panelPixels, 32, {8, 8, 8, 8}, {0.95f, 0.9f, 0.8f, 1}, {0.5f, 0.4f, 0.25f, 1});
        icon = Painted(*renderer, iconPixels, 64, {}, {0.3f, 0.6f, 0.3f, 1}, {0.3f, 0.6f, 0.3f, 1});
        // 7 in the header, 2 for the view, 3 per row, one per badge, 2 animated.
        screen = Testing::BuildUiTestScreen(80, 49);
        bool sliced = false;
        ForEachImage(screen.canvas, [&](Image& image) {
            sliced = !sliced;
            image.SetSprite(sliced ? panel : icon);
            image.SetType(sliced ? Image::Type::Sliced : Image::Type::Simple);
        });
        driver.Step(5);
        renderer->DrawUi();
    }
    ~Screen() { FontMetrics::Set(nullptr); }
};

void RenderLayoutUpdateFrame(benchmark::State& state) {
    Screen s;
    auto* element = s.screen.list->GetChild(3)->GetComponent<LayoutElement>();
    float height = 90;
    for (auto _ : state) {
        height = height == 90 ? 120 : 90;
        element->SetPreferredHeight(height);
        s.driver.Step();
    }
    state.counters["widgets"] = double(s.screen.widgets);
}
BENCHMARK(RenderLayoutUpdateFrame)->Unit(benchmark::kMicrosecond);

void RenderDrawFrame(benchmark::State& state) {
    Screen s;
    for (auto _ : state) {
        // Drawn although unchanged: this is the cost of a frame that changed.
        s.renderer->Invalidate();
        s.renderer->DrawUi();
    }
    state.counters["widgets"] = double(s.screen.widgets);
    state.counters["items"] = double(s.renderer->stats().items);
    state.counters["text_runs"] = double(s.renderer->stats().runs);
    state.counters["texts_rasterised"] = double(s.renderer->stats().textsRasterised);
}
BENCHMARK(RenderDrawFrame)->Unit(benchmark::kMillisecond);

void RenderFirstDrawFrame(benchmark::State& state) {
    Screen s;
    size_t rasterised = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A renderer of its own each time: nothing kept from the frame before.
        auto fresh = UiRenderer::CreateOffscreen(720, 1280);
        fresh->SetSpriteImage(*s.panel, s.panelPixels);
        fresh->SetSpriteImage(*s.icon, s.iconPixels);
        state.ResumeTiming();
        fresh->DrawUi();
        rasterised = fresh->stats().textsRasterised;
        state.PauseTiming();
        fresh.reset();
        state.ResumeTiming();
    }
    state.counters["texts_rasterised"] = double(rasterised);
}
BENCHMARK(RenderFirstDrawFrame)->Unit(benchmark::kMillisecond);

void RenderUnchangedFrame(benchmark::State& state) {
    Screen s;
    s.renderer->DrawUi();
    bool drawn = false;
    for (auto _ : state)
        drawn = s.renderer->DrawUi() || drawn;
    state.counters["drawn"] = drawn ? 1 : 0;
    state.counters["items"] = double(s.renderer->stats().items);
}
BENCHMARK(RenderUnchangedFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
