#pragma once
// A screen for the renderer's tests: a FrameDriver, the 720 x 1280 logical
// screen with a root canvas at one pixel per unit, an off-screen renderer of
// the size asked for, and helpers that make images under the canvas and read
// the frame back.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/Device.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Texture2D.h"
#include "engine/render/UiRenderer.h"
#include "engine/testing/FrameDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontMetrics.h"

namespace RenderTest {

using Engine::Color;
using Engine::Color32;
using Engine::Vector2;

struct Scene {
    Engine::Testing::FrameDriver driver;
    std::unique_ptr<Engine::UiRenderer> renderer;
    Engine::Node* root = nullptr;

    explicit Scene(int width = 720, int height = 1280) {
        Engine::Device::facts().screenWidth = 720;
        Engine::Device::facts().screenHeight = 1280;
        renderer = Engine::UiRenderer::CreateOffscreen(width, height);
        if (renderer)
            renderer->background = {0, 0, 0.5f, 1};
        root = Engine::Node::Create("Canvas");
        root->AddComponent<Engine::RectTransform>();
        root->AddComponent<Engine::Canvas>();
        root->AddComponent<Engine::GraphicRaycaster>();
    }
    ~Scene() { Engine::FontMetrics::Set(nullptr); }

    // A rectangle under `parent` (the canvas when null) with its anchors and
    // pivot at `anchor` (the centre unless told otherwise).
    Engine::RectTransform* Rect(const std::string& name, Engine::Node* parent, Vector2 size,
                                Vector2 position = {}, Vector2 anchor = {0.5f, 0.5f}) {
        Engine::Node* node = Engine::Node::Create(name, parent ? parent : root);
        auto* rect = node->AddComponent<Engine::RectTransform>();
        rect->SetLayout(anchor, anchor, size, position);
        rect->SetPivot(anchor);
        return rect;
    }
    Engine::Image* Box(const std::string& name, Engine::Node* parent, Vector2 size, Vector2 position,
                       Color color, Vector2 anchor = {0.5f, 0.5f}) {
        auto* image = Rect(name, parent, size, position, anchor)->node()->AddComponent<Engine::Image>();
        image->color = color;
        return image;
    }
    // Steps a frame (layout included) and draws it.
    void Draw() {
        driver.Step();
        ASSERT_NE(renderer, nullptr);
        renderer->DrawUi();
    }
    Color32 At(int x, int y) const { return renderer->PixelAt(x, y); }
};

// A sprite whose picture is `width` x `height` pixels coloured by `paint(x, y)`
// (x from the left, y from the bottom), with its size in its metadata.
template <class Paint>
std::shared_ptr<Engine::Sprite> PaintedSprite(Engine::UiRenderer& renderer, int width, int height,
                                              Paint paint, Engine::Vector4 border = {}) {
    auto sprite = std::make_shared<Engine::Sprite>();
    sprite->name = "painted";
    sprite->metadata = {
        {"width", width},
        {"height", height},
        {"border", {{"left", border.x}, {"bottom", border.y}, {"right", border.z}, {"top", border.w}}}};
    Engine::Texture2D texture(width, height);
    std::vector<Color> pixels(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[size_t(y) * size_t(width) + size_t(x)] = paint(x, y);
    texture.SetPixels(std::move(pixels));
    renderer.SetSpriteImage(*sprite, texture);
    return sprite;
}

inline bool Near(Color32 got, Color32 want, int tolerance = 2) {
    return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
           std::abs(got.b - want.b) <= tolerance && std::abs(got.a - want.a) <= tolerance;
}

inline std::string Describe(Color32 c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
}

#define EXPECT_PIXEL(scene, x, y, want)                                                             \
    do {                                                                                            \
        const Engine::Color32 got_ = (scene).At((x), (y));                                          \
        EXPECT_TRUE(RenderTest::Near(got_, (want)))                                                 \
            << "pixel (" << (x) << ", " << (y) << ") is " << RenderTest::Describe(got_) << ", not " \
            << RenderTest::Describe(want);                                                          \
    } while (0)

constexpr Color32 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255}, kYellow{255, 255, 0, 255}, kGrey{128, 128, 128, 255};
// The logical screen behind everything in these scenes.
constexpr Color32 kBack{0, 0, 128, 255};

}  // namespace RenderTest
