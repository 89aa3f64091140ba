// The renderer draws a frame only when the screen changed: an unchanged screen
// leaves the frame as it is (and it is the frame a fresh draw would make), a
// change of any component is drawn in the next frame, and what the draw list
// cannot see (new pixels for a sprite, another background, a window that lost
// its contents) draws again too. Off screen a changed frame is drawn again only
// where it changed, pixel for pixel the frame drawn whole.

#include <SDL2/SDL.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/RichText.h"
#include "engine/Transform.h"
#include "engine/render/WindowHost.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Tween.h"
#include "tests/engine/render/RenderTestScene.h"

namespace draw_on_change_test {

namespace {

using namespace Engine;
using namespace RenderTest;

// A screen of a nine-slice panel, a turning ring, a label and a moving box.
struct Screen {
    Scene scene;
    std::shared_ptr<Sprite> panel = std::make_shared<Sprite>();
    Texture2D panelPixels{16, 16};
    Image* ring = nullptr;
    Image* box = nullptr;
    RichText* label = nullptr;

    Screen() {
        FontMetrics::Set(scene.renderer->fontMetrics());
        panel->metadata = {{"width", 16},
                           {"height", 16},
                           {"border", {{"left", 4}, {"bottom", 4}, {"right", 4}, {"top", 4}}}};
        std::vector<Color> pixels(256);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                pixels[size_t(y * 16 + x)] =
                    x < 4 || y < 4 ? Color{1, 1, 0, 1} : Color{0.2f, 0.6f, 0.2f, 0.8f};
        Paint(std::move(pixels));
        Image* back = scene.Box("Panel", nullptr, {500, 300}, {0, 200}, Color::White());
        back->SetSprite(panel);
        back->SetType(Image::Type::Sliced);
        ring = scene.Box("Ring", nullptr, {120, 120}, {-150, -200}, {1, 0.5f, 0, 1});
        ring->SetType(Image::Type::Filled);
        ring->fillMethod = Image::FillMethod::Radial360;
        ring->SetFillAmount(0.3f);
        box = scene.Box("Box", nullptr, {60, 60}, {150, -200}, {0, 0, 1, 1});
        label = scene.Rect("Label", nullptr, {400, 80}, {0, -400})->node()->AddComponent<RichText>();
        label->SetText("<b>12,345</b> cash");
        label->SetFontSize(40);
    }

    void Paint(std::vector<Color> pixels) {
        panelPixels.SetPixels(std::move(pixels));
        scene.renderer->SetSpriteImage(*panel, panelPixels);
    }
    bool Frame() {
        scene.driver.Step();
        return scene.renderer->DrawUi();
    }
    uint64_t drawn() const { return scene.renderer->stats().framesDrawn; }
};

// The frame a renderer of its own draws for the running screen now.
std::vector<Color32> FreshFrame(const Screen& screen) {
    auto fresh = UiRenderer::CreateOffscreen(720, 1280);
    fresh->background = screen.scene.renderer->background;
    fresh->SetSpriteImage(*screen.panel, screen.panelPixels);
    std::vector<Color32> pixels;
    int w = 0, h = 0;
    EXPECT_TRUE(fresh->DrawUi());
    EXPECT_TRUE(fresh->ReadPixels(pixels, w, h));
    return pixels;
}

std::vector<Color32> FrameOf(const UiRenderer& renderer) {
    std::vector<Color32> pixels;
    int w = 0, h = 0;
    EXPECT_TRUE(renderer.ReadPixels(pixels, w, h));
    return pixels;
}

TEST(DrawOnChangeTest, AnUnchangedScreenIsNotDrawnAgainAndAChangeIsDrawnInTheNextFrame) {
    Screen screen;
    EXPECT_TRUE(screen.Frame());
    for (int i = 0; i < 10; ++i)
        EXPECT_FALSE(screen.Frame()) << "frame " << i << " changed nothing";
    EXPECT_EQ(screen.drawn(), 1u);
    EXPECT_EQ(screen.scene.renderer->stats().framesUnchanged, 10u);
    EXPECT_PIXEL(screen.scene, 510, 840, (Color32{0, 0, 255, 255}));

    screen.box->color = {1, 0, 0, 1};
    EXPECT_TRUE(screen.Frame());
    EXPECT_PIXEL(screen.scene, 510, 840, kRed);
    EXPECT_FALSE(screen.Frame());
    EXPECT_EQ(screen.drawn(), 2u);
}

TEST(DrawOnChangeTest, AFrameLeftStandingIsTheFrameAFreshDrawMakes) {
    Screen screen;
    screen.Frame();
    // A move, a turning ring and a counting label, then a still screen.
    Tweens::LocalMoveBy(screen.box->node()->GetComponent<Transform>(), {0, 100, 0}, 0.25f);
    std::vector<uint64_t> drawnAt;
    for (int frame = 0; frame < 40; ++frame) {
        if (frame < 20) {
            screen.ring->SetFillAmount(0.3f + 0.01f * float(frame));
            screen.label->SetText("<b>" + std::to_string(12345 + frame) + "</b> cash");
        }
        if (screen.Frame())
            drawnAt.push_back(uint64_t(frame));
    }
    // Every frame of the first twenty changed something; none after them.
    ASSERT_EQ(drawnAt.size(), 20u);
    EXPECT_EQ(drawnAt.back(), 19u);
    EXPECT_EQ(FrameOf(*screen.scene.renderer), FreshFrame(screen));
}

// Where two frames differ: the count of pixels and the first of them.
std::string Differences(const std::vector<Color32>& a, const std::vector<Color32>& b) {
    if (a.size() != b.size())
        return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
    size_t count = 0, first = 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i]) && count++ == 0)
            first = i;
    if (count == 0)
        return "";
    return std::to_string(count) + " pixels, the first at x " + std::to_string(first % 720) + " y " +
           std::to_string(first / 720);
}

// With scaled copies a picture is cut like any other; without them the
// software renderer scales it as drawn, and a cut one would sample otherwise.
class DrawnWhereItChanged : public ::testing::TestWithParam<bool> {};

TEST_P(DrawnWhereItChanged, IsTheFrameDrawnWhole) {
    Screen screen;
    screen.scene.renderer->scaledCopies = GetParam();
    // Over the box's way: a turned translucent square (triangles, never cut),
    // a translucent scaled picture, and a masked bar; the label goes on top.
    Image* turned = screen.scene.Box("Turned", nullptr, {160, 160}, {60, -60}, {0.9f, 0.2f, 0.6f, 0.5f});
    turned->node()->GetComponent<Transform>()->localRotation = Quaternion::Euler({0, 0, 30});
    Image* picture = screen.scene.Box("Picture", nullptr, {130, 90}, {150, 80}, {1, 1, 1, 0.7f});
    picture->SetSprite(screen.panel);
    picture->preserveAspect = true;
    RectTransform* mask = screen.scene.Rect("Mask", nullptr, {300, 40}, {100, 0});
    mask->node()->AddComponent<RectMask2D>();
    screen.scene.Box("Bar", mask->node(), {600, 60}, {0, 0}, {0.1f, 0.8f, 0.8f, 0.6f});
    screen.label->node()->SetParent(screen.scene.root);

    auto whole = UiRenderer::CreateOffscreen(720, 1280);
    ASSERT_NE(whole, nullptr);
    whole->partialFrames = false;
    whole->scaledCopies = GetParam();
    whole->background = screen.scene.renderer->background;
    whole->SetSpriteImage(*screen.panel, screen.panelPixels);

    RectTransform* box = screen.box->node()->GetComponent<RectTransform>();
    for (int frame = 0; frame < 36; ++frame) {
        // The box crosses everything, diagonally, in steps of a few pixels.
        box->SetAnchoredPosition({150.0f - 7.5f * float(frame), -200.0f + 11.3f * float(frame)});
        if (frame % 2 == 0)
            screen.ring->SetFillAmount(0.3f + 0.017f * float(frame));
        if (frame % 3 == 0)
            screen.label->SetText("<b>" + std::to_string(12345 + 7 * frame) + "</b> cash");
        if (frame % 5 == 0)
            turned->color.a = 0.3f + 0.01f * float(frame);
        if (frame == 20)
            screen.box->color = {0, 0, 0, 0};  // a change that covers no pixel
        screen.Frame();
        whole->DrawUi();
        EXPECT_EQ(Differences(FrameOf(*screen.scene.renderer), FrameOf(*whole)), "") << "frame " << frame;
    }
    const UiRenderer::Stats& stats = screen.scene.renderer->stats();
    EXPECT_GE(stats.framesDrawnInPart, 20u) << "most of these frames change a small part of the screen";
    EXPECT_EQ(whole->stats().framesDrawnInPart, 0u);
}

INSTANTIATE_TEST_SUITE_P(Pictures, DrawnWhereItChanged, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "ScaledCopies" : "ScaledAsDrawn";
                         });

struct Unseen {
    std::string name;
    std::function<void(Screen&)> make;
};

class WhatTheListCannotSee : public ::testing::TestWithParam<Unseen> {};

TEST_P(WhatTheListCannotSee, DrawsTheNextFrameAgain) {
    Screen screen;
    screen.Frame();
    EXPECT_FALSE(screen.Frame());
    GetParam().make(screen);
    EXPECT_TRUE(screen.Frame()) << GetParam().name;
    EXPECT_FALSE(screen.Frame());
    EXPECT_EQ(FrameOf(*screen.scene.renderer), FreshFrame(screen)) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Cases, WhatTheListCannotSee,
                         ::testing::Values(Unseen{"Invalidated",
                                                  [](Screen& s) { s.scene.renderer->Invalidate(); }},
                                           Unseen{"AnotherBackground",
                                                  [](Screen& s) {
                                                      s.scene.renderer->background = {0, 1, 0, 1};
                                                  }},
                                           Unseen{"NewPixelsForTheSameSprite",
                                                  [](Screen& s) {
                                                      s.Paint(std::vector<Color>(256, Color{1, 0, 1, 1}));
                                                  }},
                                           Unseen{"AnotherListDrawnInBetween",
                                                  [](Screen& s) {
                                                      DrawList other;
                                                      s.scene.renderer->Draw(other);
                                                  }}),
                         [](const ::testing::TestParamInfo<Unseen>& info) { return info.param.name; });

// --- in a window ---------------------------------------------------------------------------

// SDL's dummy video driver: a real window and its event queue, no display.
struct DummyVideo {
    DummyVideo() { setenv("SDL_VIDEODRIVER", "dummy", 1); }
    ~DummyVideo() { unsetenv("SDL_VIDEODRIVER"); }
};

TEST(DrawOnChangeTest, AWindowDrawsAgainWhenItLostItsContents) {
    DummyVideo video;
    Testing::FrameDriver driver;
    WindowHost window;
    WindowOptions options;
    ASSERT_TRUE(window.Open(options));
    ASSERT_FALSE(window.headless());
    Node* root = Node::Create("Canvas");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();
    Node* box = Node::Create("Box", root);
    box->AddComponent<RectTransform>()->SetSizeDelta({720, 1280});
    box->AddComponent<Image>()->color = {0, 1, 0, 1};
    const auto frame = [&] {
        window.PumpEvents();
        driver.Step();
        return window.DrawFrame();
    };
    EXPECT_TRUE(frame());
    EXPECT_FALSE(frame());
    EXPECT_FALSE(window.renderer()->drawnSincePresent());

    for (const Uint8 lost : {Uint8(SDL_WINDOWEVENT_EXPOSED), Uint8(SDL_WINDOWEVENT_SIZE_CHANGED),
                             Uint8(SDL_WINDOWEVENT_RESTORED)}) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = lost;
        event.window.windowID = SDL_GetWindowID(window.window());
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        EXPECT_TRUE(frame()) << "window event " << int(lost);
        EXPECT_FALSE(frame());
    }

    // Shown, the frame stays in the window's pixels: a screenshot reads it as it stands.
    const std::string folder = Testing::MakeTempFolder();
    EXPECT_TRUE(window.Screenshot(folder + "/shot.png"));
    EXPECT_FALSE(window.renderer()->drawnSincePresent());
    EXPECT_TRUE(Near(window.renderer()->PixelAt(window.renderer()->outputWidth() / 2,
                                                window.renderer()->outputHeight() / 2),
                     kGreen));
    window.Present();
    window.Close();
    std::filesystem::remove_all(folder);
}

// The window keeps its pixels: two small changes far apart are drawn and
// shown as two small rectangles, not as the screen between them.
TEST(DrawOnChangeTest, AWindowIsShownOnlyTheRectanglesThatChanged) {
    DummyVideo video;
    Testing::FrameDriver driver;
    WindowHost window;
    WindowOptions options;
    options.width = 720;
    options.height = 1280;
    ASSERT_TRUE(window.Open(options));
    ASSERT_FALSE(window.headless());
    Node* root = Node::Create("Canvas");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();
    const auto box = [&](const char* name, Vector2 size, Vector2 at, Color color) {
        Node* node = Node::Create(name, root);
        auto* rect = node->AddComponent<RectTransform>();
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(at);
        auto* image = node->AddComponent<Image>();
        image->color = color;
        return image;
    };
    box("Back", {720, 1280}, {}, {0, 1, 0, 1});
    Image* top = box("Top", {40, 40}, {-300, 560}, {0, 0, 1, 1});
    Image* bottom = box("Bottom", {40, 40}, {300, -560}, {0, 0, 1, 1});
    const auto frame = [&] {
        window.PumpEvents();
        driver.Step();
        return window.DrawFrame();
    };
    EXPECT_TRUE(frame());
    const UiRenderer::Stats& stats = window.renderer()->stats();
    EXPECT_EQ(stats.pixelsShown, 720u * 1280u) << "the first frame is shown whole";

    top->color = {1, 0, 0, 1};
    bottom->color = {1, 0, 0, 1};
    EXPECT_TRUE(frame());
    EXPECT_EQ(stats.framesDrawnInPart, 1u);
    const uint64_t shown = stats.pixelsShown - 720u * 1280u;
    EXPECT_GE(shown, 2u * 40 * 40);
    EXPECT_LE(shown, 2u * 44 * 44) << "two boxes, a pixel round each";
    EXPECT_TRUE(Near(window.renderer()->PixelAt(60, 80), kRed));
    EXPECT_TRUE(Near(window.renderer()->PixelAt(660, 1200), kRed));
    EXPECT_TRUE(Near(window.renderer()->PixelAt(360, 640), kGreen));
    window.Close();
}

// A translucent flat rectangle is blended into the frame as SDL's software
// renderer blends one: each channel d * (255 - a) / 255 + c * a / 255.
TEST(DrawOnChangeTest, ADimBlendsAsTheSoftwareRendererBlends) {
    struct Case {
        Color back, dim;
    };
    for (const Case& c :
         {Case{{0.2f, 0.6f, 1, 1}, {0, 0, 0, 0.55f}}, Case{{1, 1, 1, 1}, {0.3f, 0.1f, 0.9f, 0.2f}},
          Case{{0, 0, 0, 1}, {1, 1, 1, 0.99f}}}) {
        Scene scene;
        scene.Box("Back", nullptr, {720, 1280}, {}, c.back);
        scene.Box("Dim", nullptr, {720, 1280}, {}, c.dim);
        scene.Draw();
        const auto channel = [](float v) { return unsigned(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
        const unsigned a = channel(c.dim.a);
        const auto expect = [&](float d, float v) {
            return uint8_t(channel(d) * (255 - a) / 255 + channel(v) * a / 255);
        };
        const Color32 want{expect(c.back.r, c.dim.r), expect(c.back.g, c.dim.g), expect(c.back.b, c.dim.b),
                           255};
        EXPECT_EQ(scene.renderer->PixelAt(360, 640), want);
        EXPECT_EQ(scene.renderer->PixelAt(0, 0), want);
        EXPECT_EQ(scene.renderer->PixelAt(719, 1279), want);
    }
}

}  // namespace

}  // namespace draw_on_change_test
