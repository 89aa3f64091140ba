// The off-screen renderer, checked at known pixels of its frame.

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/BundlePacker.h"
#include "engine/Bundles.h"
#include "engine/RichText.h"
#include "engine/render/Letterbox.h"
#include "engine/render/TtfFonts.h"
#include "engine/testing/LogCapture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DrawList.h"
#include "tests/engine/render/RenderTestScene.h"

namespace render_test {

namespace {

using namespace Engine;
using namespace RenderTest;

size_t Lines(const Testing::LogCapture& log, std::string_view text) {
    size_t n = 0;
    for (const LogEntry& entry : log.entries())
        n += entry.message.find(text) != std::string::npos ? 1 : 0;
    return n;
}

TEST(RenderTest, ARectangleLandsWhereItsAnchorsPutIt) {
    struct Case {
        Vector2 anchor;
        // The rectangle's top-left corner in the frame (y down).
        int left, top;
    };
    const Case cases[] = {
        {{0, 0}, 0, 1280 - 100},         {{0, 1}, 0, 0},           {{1, 1}, 720 - 100, 0},
        {{1, 0}, 720 - 100, 1280 - 100}, {{0.5f, 0.5f}, 310, 590},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("anchor " + std::to_string(c.anchor.x) + ", " + std::to_string(c.anchor.y));
        Scene scene;
        scene.Box("Box", nullptr, {100, 100}, {}, {1, 0, 0, 1}, c.anchor);
        scene.Draw();
        EXPECT_PIXEL(scene, c.left, c.top, kRed);
        EXPECT_PIXEL(scene, c.left + 99, c.top + 99, kRed);
        // Just outside each edge, where the screen is left.
        if (c.left > 0)
            EXPECT_PIXEL(scene, c.left - 1, c.top + 50, kBack);
        if (c.top > 0)
            EXPECT_PIXEL(scene, c.left + 50, c.top - 1, kBack);
        if (c.left + 100 < 720)
            EXPECT_PIXEL(scene, c.left + 100, c.top + 50, kBack);
        if (c.top + 100 < 1280)
            EXPECT_PIXEL(scene, c.left + 50, c.top + 100, kBack);
    }
}

TEST(RenderTest, ANineSliceKeepsItsCornersAndStretchesItsCentre) {
    Scene scene;
    // 32 x 32 with borders of 8: coloured corners, grey edges, a white centre.
    auto sprite = PaintedSprite(*scene.renderer, 32, 32,
                                [](int x, int y) {
                                    const bool left = x < 8, right = x >= 24, bottom = y < 8, top = y >= 24;
                                    if (left && top)
                                        return Color{1, 0, 0, 1};
                                    if (right && top)
                                        return Color{0, 1, 0, 1};
                                    if (left && bottom)
                                        return Color{0, 0, 1, 1};
                                    if (right && bottom)
                                        return Color{1, 1, 0, 1};
                                    if (left || right || top || bottom)
                                        return Color{0.5f, 0.5f, 0.5f, 1};
                                    return Color{1, 1, 1, 1};
                                },
                                {8, 8, 8, 8});
    // 300 x 200 with its top-left corner at (100, 100) in the frame.
    Image* image = scene.Box("Panel", nullptr, {300, 200}, {100, -100}, Color::White(), {0, 1});
    image->SetSprite(sprite);
    image->SetType(Image::Type::Sliced);
    scene.Draw();

    EXPECT_PIXEL(scene, 100, 100, kRed);
    EXPECT_PIXEL(scene, 107, 107, kRed);
    EXPECT_PIXEL(scene, 399, 100, kGreen);
    EXPECT_PIXEL(scene, 392, 107, kGreen);
    EXPECT_PIXEL(scene, 100, 299, kBlue);
    EXPECT_PIXEL(scene, 399, 299, kYellow);
    // The corners keep their 8 pixels: the edges begin right after them.
    EXPECT_PIXEL(scene, 108, 100, kGrey);
    EXPECT_PIXEL(scene, 100, 108, kGrey);
    EXPECT_PIXEL(scene, 391, 292, kGrey);
    // The centre covers the rest.
    EXPECT_PIXEL(scene, 250, 200, kWhite);
    EXPECT_PIXEL(scene, 108, 108, kWhite);
    EXPECT_PIXEL(scene, 391, 291, kWhite);
    EXPECT_PIXEL(scene, 400, 200, kBack);
}

TEST(RenderTest, ANineSliceWithoutItsCentreLeavesItOpen) {
    Scene scene;
    auto sprite = PaintedSprite(*scene.renderer, 16, 16,
                                [](int, int) {
                                    return Color{1, 0, 0, 1};
                                },
                                {4, 4, 4, 4});
    Image* image = scene.Box("Frame", nullptr, {200, 200}, {}, Color::White());
    image->SetSprite(sprite);
    image->SetType(Image::Type::Sliced);
    image->fillCenter = false;
    scene.Draw();
    EXPECT_PIXEL(scene, 261, 641, kRed);
    EXPECT_PIXEL(scene, 360, 640, kBack);
}

TEST(RenderTest, FillsAtHalfShowHalf) {
    struct Case {
        const char* name;
        Image::FillMethod method;
        int32_t origin;
        bool clockwise;
        // Frame points (in the 200 x 200 box at 260..460, 540..740) shown and hidden.
        std::vector<std::pair<int, int>> shown, hidden;
    };
    const Case cases[] = {
        {"horizontal from the left",
         Image::FillMethod::Horizontal,
         0,
         true,
         {{265, 640}, {355, 545}, {355, 735}},
         {{365, 640}, {455, 545}}},
        {"horizontal from the right",
         Image::FillMethod::Horizontal,
         1,
         true,
         {{365, 640}, {455, 735}},
         {{265, 640}, {355, 640}}},
        {"vertical from the bottom",
         Image::FillMethod::Vertical,
         0,
         true,
         {{360, 735}, {265, 645}},
         {{360, 545}, {265, 635}}},
        // From the bottom's middle, clockwise on the screen: over the left side to the top.
        {"radial from the bottom, clockwise",
         Image::FillMethod::Radial360,
         0,
         true,
         {{270, 560}, {270, 720}, {340, 735}, {340, 545}},
         {{450, 560}, {450, 720}, {380, 735}}},
        {"radial from the bottom, anticlockwise",
         Image::FillMethod::Radial360,
         0,
         false,
         {{450, 560}, {450, 720}, {380, 735}},
         {{270, 560}, {270, 720}, {340, 735}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene;
        Image* image = scene.Box("Fill", nullptr, {200, 200}, {}, {0, 1, 0, 1});
        image->SetType(Image::Type::Filled);
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillClockwise = c.clockwise;
        image->SetFillAmount(0.5f);
        scene.Draw();
        for (auto [x, y] : c.shown)
            EXPECT_PIXEL(scene, x, y, kGreen);
        for (auto [x, y] : c.hidden)
            EXPECT_PIXEL(scene, x, y, kBack);
    }
}

TEST(RenderTest, ATiledImageRepeatsItsSpriteAtItsOwnSize) {
    Scene scene;
    // 10 x 10: red on the left half, white on the right.
    auto sprite = PaintedSprite(*scene.renderer, 10, 10, [](int x, int) {
        return x < 5 ? Color{1, 0, 0, 1} : Color{1, 1, 1, 1};
    });
    Image* image = scene.Box("Tiles", nullptr, {95, 10}, {0, -10}, Color::White(), {0, 1});
    image->SetSprite(sprite);
    image->SetType(Image::Type::Tiled);
    scene.Draw();
    for (int tile = 0; tile < 9; ++tile) {
        EXPECT_PIXEL(scene, tile * 10 + 2, 15, kRed);
        EXPECT_PIXEL(scene, tile * 10 + 7, 15, kWhite);
    }
    // The last tile is cut, not squeezed: its red half shows and the box ends.
    EXPECT_PIXEL(scene, 92, 15, kRed);
    EXPECT_PIXEL(scene, 96, 15, kBack);
}

TEST(RenderTest, AMaskClipsWhatItsChildrenDraw) {
    Scene scene;
    RectTransform* mask = scene.Rect("Mask", nullptr, {200, 200});
    mask->node()->AddComponent<RectMask2D>();
    scene.Box("Big", mask->node(), {400, 400}, {}, {1, 0, 0, 1});
    scene.Draw();
    // The mask spans 260..459 x 540..739.
    EXPECT_PIXEL(scene, 260, 540, kRed);
    EXPECT_PIXEL(scene, 459, 739, kRed);
    EXPECT_PIXEL(scene, 259, 640, kBack);
    EXPECT_PIXEL(scene, 460, 640, kBack);
    EXPECT_PIXEL(scene, 360, 539, kBack);
    EXPECT_PIXEL(scene, 360, 740, kBack);
    EXPECT_PIXEL(scene, 170, 450, kBack);
}

TEST(RenderTest, AlphaBlendsOverWhatIsBehind) {
    Scene scene;
    scene.Box("Under", nullptr, {200, 200}, {}, {1, 0, 0, 1});
    scene.Box("Over", nullptr, {100, 100}, {}, {1, 1, 1, 0.5f});
    // A group's alpha multiplies into its children.
    RectTransform* group = scene.Rect("Group", nullptr, {50, 50}, {-200, 0});
    group->node()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    scene.Box("Faded", group->node(), {50, 50}, {}, {0, 1, 0, 1});
    // A picture's own alpha blends too, though the image's colour is opaque.
    scene.Box("Under2", nullptr, {100, 100}, {200, 0}, {1, 0, 0, 1});
    auto glass = PaintedSprite(*scene.renderer, 4, 4, [](int, int) { return Color{0, 0, 1, 0.5f}; });
    scene.Box("Glass", nullptr, {100, 100}, {200, 0}, Color::White())->SetSprite(glass);
    scene.Draw();
    EXPECT_PIXEL(scene, 560, 640, (Color32{128, 0, 128, 255}));
    EXPECT_PIXEL(scene, 360, 640, (Color32{255, 128, 128, 255}));
    EXPECT_PIXEL(scene, 280, 560, kRed);
    EXPECT_PIXEL(scene, 160, 640, (Color32{0, 128, 64, 255}));
}

TEST(RenderTest, NothingIsDrawnForInvisibleOrBrokenItems) {
    Scene scene;
    scene.Box("Clear", nullptr, {100, 100}, {}, {1, 0, 0, 0});
    Image* empty = scene.Box("Empty", nullptr, {100, 100}, {200, 0}, {1, 0, 0, 1});
    empty->SetType(Image::Type::Filled);
    empty->SetFillAmount(0);
    scene.Draw();
    EXPECT_PIXEL(scene, 360, 640, kBack);
    EXPECT_PIXEL(scene, 560, 640, kBack);

    // Corners that are not numbers, or far beyond any screen, and text runs of
    // nonsense sizes: skipped or clipped, never a crash.
    DrawList list;
    const float nan = std::nanf(""), huge = 1e30f;
    DrawItem item;
    item.color = {1, 0, 0, 1};
    item.corners = {Vector2{0, 0}, Vector2{0, nan}, Vector2{100, 100}, Vector2{100, 0}};
    list.items.push_back(item);
    scene.renderer->Draw(list);
    EXPECT_PIXEL(scene, 50, 1230, kBack);
    item.corners = {Vector2{-huge, -huge}, Vector2{-huge, huge}, Vector2{huge, huge}, Vector2{huge, -huge}};
    item.imageType = Image::Type::Filled;
    item.fillMethod = Image::FillMethod::Radial360;
    item.fillAmount = 0.5f;
    list.items.push_back(item);
    DrawItem text;
    text.kind = DrawItem::Kind::Text;
    text.runCount = 3;
    list.items.push_back(text);
    for (const float size : {nan, -4.0f, 1e9f})
        list.runs.push_back({"text", "", {10, 10}, size, 10, {1, 1, 1, 1}, false, false});
    scene.renderer->Draw(list);
    EXPECT_EQ(scene.renderer->stats().items, 3u);
}

// --- sprites from their pictures ---------------------------------------------------------

// A PNG in `color`, its right half in `right` when given.
std::string PngBytes(int width, int height, Color32 color, std::optional<Color32> right = std::nullopt) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, color.r, color.g, color.b, color.a));
    if (right) {
        const SDL_Rect half{width / 2, 0, width - width / 2, height};
        SDL_FillRect(surface, &half, SDL_MapRGBA(surface->format, right->r, right->g, right->b, right->a));
    }
    const std::string path = Testing::MakeTempFolder() + "/picture.png";
    EXPECT_EQ(IMG_SavePNG(surface, path.c_str()), 0);
    SDL_FreeSurface(surface);
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
    return bytes.str();
}

TEST(RenderTest, ASpriteDrawsThePictureItsBundleHolds) {
    Scene scene;
    const std::string bundleBytes = BundlePacker::PackBundle(
        "ui", {{"ui/leaf.png", "TextAsset", PngBytes(8, 8, kGreen)},
               {"ui/leaf.asset", "Sprite", R"({"image": "ui/leaf.png", "width": 8, "height": 8})"}});
    std::string error;
    auto bundle = AssetBundle::LoadFromMemory(bundleBytes, &error);
    ASSERT_NE(bundle, nullptr) << error;
    auto sprite = bundle->LoadAsset<Sprite>("ui/leaf.asset");
    ASSERT_NE(sprite, nullptr);
    // A white image shows the picture as it is; a coloured one tints it.
    scene.Box("Leaf", nullptr, {100, 100}, {}, Color::White())->SetSprite(sprite);
    scene.Box("Tinted", nullptr, {100, 100}, {200, 0}, {1, 0, 0, 1})->SetSprite(sprite);
    scene.Draw();
    EXPECT_PIXEL(scene, 360, 640, kGreen);
    EXPECT_PIXEL(scene, 560, 640, kBlack);
}

TEST(RenderTest, ASpriteMayShowAPartOfItsPicture) {
    Scene scene;
    // An atlas of two: red on the left, green on the right; the sprite is the right one.
    const std::string bundleBytes =
        BundlePacker::PackBundle("ui", {{"ui/atlas.png", "TextAsset", PngBytes(8, 4, kRed, kGreen)},
                                        {"ui/right.asset", "Sprite",
                                         R"({"image": "ui/atlas.png", "width": 4, "height": 4,
                    "rect": {"x": 4, "y": 0, "width": 4, "height": 4}})"}});
    auto bundle = AssetBundle::LoadFromMemory(bundleBytes);
    ASSERT_NE(bundle, nullptr);
    auto sprite = bundle->LoadAsset<Sprite>("ui/right.asset");
    ASSERT_NE(sprite, nullptr);
    scene.Box("Right", nullptr, {100, 100}, {}, Color::White())->SetSprite(sprite);
    scene.Draw();
    EXPECT_PIXEL(scene, 312, 592, kGreen);
    EXPECT_PIXEL(scene, 408, 688, kGreen);
}

TEST(RenderTest, PreserveAspectFitsTheSpriteInsideItsRectangle) {
    Scene scene;
    auto wide = PaintedSprite(*scene.renderer, 20, 10, [](int, int) { return Color{1, 0, 0, 1}; });
    Image* image = scene.Box("Wide", nullptr, {100, 100}, {}, Color::White());
    image->SetSprite(wide);
    image->preserveAspect = true;
    scene.Draw();
    // 100 x 50, centred: rows 615..664.
    EXPECT_PIXEL(scene, 311, 616, kRed);
    EXPECT_PIXEL(scene, 408, 663, kRed);
    EXPECT_PIXEL(scene, 360, 600, kBack);
    EXPECT_PIXEL(scene, 360, 680, kBack);
}

TEST(RenderTest, ASpriteWithoutAPictureIsAPlainRectangleAndSaysSo) {
    Scene scene;
    Testing::LogCapture log;
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "missing";
    sprite->metadata = {{"image", "../../etc/passwd"}, {"width", 8}, {"height", 8}};
    scene.Box("Missing", nullptr, {100, 100}, {}, {1, 0, 0, 1})->SetSprite(sprite);
    scene.Draw();
    scene.renderer->DrawUi();
    EXPECT_PIXEL(scene, 360, 640, kRed);
    EXPECT_EQ(Lines(log, "has no picture"), 1u);
}

// --- text ------------------------------------------------------------------------------------

TEST(RenderTest, ATextRunsInkStaysInsideItsMeasuredBox) {
    Scene scene;
    auto metrics = scene.renderer->fontMetrics();
    FontMetrics::Set(metrics);
    for (const bool bold : {false, true}) {
        SCOPED_TRACE(bold ? "bold" : "regular");
        RectTransform* rect =
            scene.Rect(bold ? "Bold" : "Regular", nullptr, {700, 100}, {0, bold ? -200.0f : 200.0f});
        auto* label = rect->node()->AddComponent<RichText>();
        label->SetText("Harvest the moor");
        label->SetFontSize(48);
        label->SetFontStyle(bold, false);
        label->color = {1, 1, 1, 1};
    }
    scene.driver.Step();
    DrawList list;
    list.Build();
    scene.renderer->Draw(list);
    ASSERT_EQ(list.runs.size(), 2u);

    std::vector<Color32> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(scene.renderer->ReadPixels(pixels, w, h));
    for (const TextRunItem& run : list.runs) {
        // The run's box in the frame: its advance across, ascent above the baseline, the rest of the line
        // below.
        const float ascent = metrics->Ascent(run.font, run.size);
        const float line = metrics->LineHeight(run.font, run.size);
        const int left = int(run.position.x) - 2, right = int(run.position.x + run.width) + 2;
        const int top = 1280 - int(run.position.y + ascent) - 2,
                  bottom = 1280 - int(run.position.y - (line - ascent)) + 2;
        int inkInside = 0, inkOutside = 0, firstInk = w, lastInk = -1;
        for (int y = std::max(0, top - 60); y < std::min(h, bottom + 60); ++y)
            for (int x = 0; x < w; ++x) {
                const Color32 c = pixels[size_t(y) * size_t(w) + size_t(x)];
                if (Near(c, kBack, 8))
                    continue;
                if (x >= left && x <= right && y >= top && y <= bottom) {
                    ++inkInside;
                    firstInk = std::min(firstInk, x);
                    lastInk = std::max(lastInk, x);
                } else if (y >= top - 60 && y <= bottom + 60 &&
                           std::abs(y - (1280 - int(run.position.y))) < 100) {
                    ++inkOutside;
                }
            }
        EXPECT_GT(inkInside, 500);
        // The ink fills the run from end to end: drawing and measuring agree.
        EXPECT_LE(firstInk - left, 8);
        EXPECT_LE(right - lastInk, 10);
        EXPECT_EQ(inkOutside, 0);
    }
}

TEST(RenderTest, ATextRunDrawsInItsColourAndStyle) {
    struct Ink {
        int count = 0;
        long r = 0, g = 0, b = 0;
        double topX = 0, bottomX = 0;
        int top = 0, bottom = 0;
    };
    struct Case {
        const char* name;
        bool bold, italic;
        Color color;
        Ink ink;
    };
    Case cases[] = {
        {"regular red", false, false, {1, 0, 0, 1}, {}},
        {"bold green", true, false, {0, 1, 0, 1}, {}},
        {"italic white", false, true, {1, 1, 1, 1}, {}},
    };
    for (Case& c : cases) {
        Scene scene;
        scene.renderer->background = {0, 0, 0, 1};
        FontMetrics::Set(scene.renderer->fontMetrics());
        auto* label = scene.Rect("Label", nullptr, {700, 200})->node()->AddComponent<RichText>();
        label->SetText("llllll");
        label->SetFontSize(80);
        label->SetFontStyle(c.bold, c.italic);
        label->color = c.color;
        scene.Draw();
        std::vector<Color32> pixels;
        int w = 0, h = 0;
        ASSERT_TRUE(scene.renderer->ReadPixels(pixels, w, h));
        // The ink's upper and lower thirds tell a slant.
        struct Dot {
            int x, y;
        };
        std::vector<Dot> dots;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Color32 p = pixels[size_t(y) * size_t(w) + size_t(x)];
                if (p.r + p.g + p.b < 200)
                    continue;
                dots.push_back({x, y});
                ++c.ink.count;
                c.ink.r += p.r, c.ink.g += p.g, c.ink.b += p.b;
            }
        ASSERT_FALSE(dots.empty()) << c.name;
        int minY = h, maxY = 0;
        for (const Dot& d : dots)
            minY = std::min(minY, d.y), maxY = std::max(maxY, d.y);
        const int third = (maxY - minY) / 3;
        for (const Dot& d : dots) {
            if (d.y < minY + third)
                c.ink.topX += d.x, ++c.ink.top;
            else if (d.y > maxY - third)
                c.ink.bottomX += d.x, ++c.ink.bottom;
        }
        ASSERT_GT(c.ink.top, 0) << c.name;
        ASSERT_GT(c.ink.bottom, 0) << c.name;
    }
    const Ink& regular = cases[0].ink;
    const Ink& bold = cases[1].ink;
    const Ink& italic = cases[2].ink;
    // Each in its colour.
    EXPECT_GT(regular.r, 20 * (regular.g + regular.b + 1));
    EXPECT_GT(bold.g, 20 * (bold.r + bold.b + 1));
    EXPECT_NEAR(double(italic.r) / double(italic.b), 1.0, 0.01);
    // Bold strokes are heavier; italic ones lean right (their tops further right than their feet).
    EXPECT_GT(bold.count, regular.count * 5 / 4);
    const auto lean = [](const Ink& ink) { return ink.topX / ink.top - ink.bottomX / ink.bottom; };
    EXPECT_NEAR(lean(regular), 0, 2);
    EXPECT_GT(lean(italic), 5);
}

TEST(RenderTest, TextsThatChangeEveryFrameDoNotPileUp) {
    Scene scene;
    auto* label = scene.Rect("Timer", nullptr, {400, 60})->node()->AddComponent<RichText>();
    label->SetFontSize(30);
    size_t most = 0;
    for (int frame = 0; frame < 500; ++frame) {
        label->SetText("00:" + std::to_string(frame));
        scene.Draw();
        EXPECT_EQ(scene.renderer->stats().textsRasterised, 1u);
        most = std::max(most, scene.renderer->stats().textTextures);
    }
    // Kept for a few seconds of frames, then dropped.
    EXPECT_LE(most, 361u);
    // An unchanged text is drawn from its kept texture (drawn again: an
    // unchanged screen is not drawn at all).
    scene.renderer->Invalidate();
    scene.Draw();
    EXPECT_EQ(scene.renderer->stats().framesUnchanged, 0u);
    EXPECT_EQ(scene.renderer->stats().textsRasterised, 0u);
}

TEST(RenderTest, TheFontMetricsMeasureTheFacesTheyDrawWith) {
    auto fonts = TtfFonts::Open();
    ASSERT_NE(fonts, nullptr);
    TtfFontMetrics metrics(fonts);
    // Proportional: an "i" is narrower than a "W"; bold is wider; sizes scale.
    EXPECT_LT(metrics.Advance("", U'i', 40, false), metrics.Advance("", U'W', 40, false));
    EXPECT_GT(metrics.Advance("", U'n', 40, true), metrics.Advance("", U'n', 40, false));
    EXPECT_NEAR(metrics.Advance("", U'n', 80, false), 2 * metrics.Advance("", U'n', 40, false), 1e-3f);
    EXPECT_GT(metrics.LineHeight("", 40), metrics.Ascent("", 40));
    EXPECT_GT(metrics.Ascent("", 40), 30.0f);
    // Unknown font names draw with the default family; nonsense sizes measure nothing.
    EXPECT_EQ(metrics.Advance("No Such Font", U'n', 40, false), metrics.Advance("", U'n', 40, false));
    EXPECT_EQ(metrics.Advance("", U'n', std::nanf(""), false), 0.0f);
    EXPECT_EQ(metrics.Advance("", U'n', -5, false), 0.0f);
}

// --- letterboxing and the PNG -------------------------------------------------------------

TEST(RenderTest, TheLogicalScreenIsLetterboxedIntoAnOutputOfAnotherShape) {
    struct Case {
        int width, height;
        // Inside the logical screen, then in a bar (or -1 for none).
        int insideX, insideY, barX, barY;
    };
    const Case cases[] = {
        {1000, 1000, 500, 500, 100, 500},  // square: bars left and right
        {720, 1600, 360, 800, 360, 50},    // taller: bars above and below
        {360, 640, 5, 5, -1, -1},          // the same shape: no bars
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        Scene scene(c.width, c.height);
        scene.Box("Screen", nullptr, {720, 1280}, {}, {1, 0, 0, 1});
        scene.Draw();
        EXPECT_PIXEL(scene, c.insideX, c.insideY, kRed);
        if (c.barX >= 0)
            EXPECT_PIXEL(scene, c.barX, c.barY, kBlack);
        const Letterbox box = scene.renderer->letterbox();
        const Rect area = box.area();
        EXPECT_NEAR(area.width / area.height, 720.0f / 1280.0f, 0.01f);
        EXPECT_PIXEL(scene, int(area.x), int(area.y), kRed);
        EXPECT_PIXEL(scene, int(area.xMax()) - 1, int(area.yMax()) - 1, kRed);
        if (area.x >= 1)
            EXPECT_PIXEL(scene, int(area.x) - 1, int(area.y), kBlack);
        if (area.y >= 1)
            EXPECT_PIXEL(scene, int(area.x), int(area.y) - 1, kBlack);
    }
}

TEST(RenderTest, LetterboxMapsWorldAndOutputBothWays) {
    const Letterbox box = Letterbox::Fit(1000, 1000);
    EXPECT_FLOAT_EQ(box.scale, 1000.0f / 1280.0f);
    EXPECT_FLOAT_EQ(box.offsetX, 218);
    EXPECT_FLOAT_EQ(box.offsetY, 0);
    for (const Vector2 world : {Vector2{0, 0}, Vector2{720, 1280}, Vector2{100.5f, 999}}) {
        const Vector2 back = box.ToWorld(box.ToOutput(world));
        EXPECT_NEAR(back.x, world.x, 1e-3f);
        EXPECT_NEAR(back.y, world.y, 1e-3f);
    }
    // The world's origin is the lower-left corner; the output's the upper-left.
    EXPECT_NEAR(box.ToOutput({0, 0}).y, 1000, 1e-3f);
    // An empty output maps everything to the origin and never divides by zero.
    const Letterbox none = Letterbox::Fit(0, 0);
    EXPECT_EQ(none.scale, 0.0f);
    EXPECT_EQ(none.ToWorld({5, 5}).x, 0.0f);
}

TEST(RenderTest, TheFrameIsWrittenAsAPng) {
    Scene scene(360, 640);
    scene.Box("Box", nullptr, {720, 640}, {0, 320}, {1, 0, 0, 1});
    scene.Draw();
    const std::string folder = Testing::MakeTempFolder();
    const std::string path = folder + "/frame.png";
    ASSERT_TRUE(scene.renderer->WritePng(path));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, 360);
    EXPECT_EQ(rgba->h, 640);
    const auto* bytes = static_cast<const uint8_t*>(rgba->pixels);
    const auto pixel = [&](int x, int y) {
        const uint8_t* p = bytes + size_t(y) * size_t(rgba->pitch) + size_t(x) * 4;
        return Color32{p[0], p[1], p[2], p[3]};
    };
    EXPECT_TRUE(Near(pixel(100, 100), kRed));
    EXPECT_TRUE(Near(pixel(100, 500), kBack));
    SDL_FreeSurface(rgba);
    // A folder that does not exist: refused and logged, not thrown.
    Testing::LogCapture log;
    EXPECT_FALSE(scene.renderer->WritePng(folder + "/no/such/folder/frame.png"));
    EXPECT_EQ(Lines(log, "cannot be written"), 1u);
    std::filesystem::remove_all(folder);
}

// The software renderer draws a scaled picture from a copy kept at its drawn
// size: the frame must be the one it draws scaling every time (to SDL's
// rounding), whatever the picture's alpha, the tint, the slices and the fit.
TEST(RenderTest, ScaledCopiesOfPicturesDrawTheSamePixels) {
    Scene scene;
    auto sprite = PaintedSprite(*scene.renderer, 37, 29,
                                [](int x, int y) {
                                    return Color{float(x % 7) / 6, float(y % 5) / 4, float((x + y) % 3) / 2,
                                                 float((x * y) % 11) / 10};
                                },
                                {6, 5, 7, 4});
    scene.Box("Up", nullptr, {211, 157}, {-150, 200}, Color::White())->SetSprite(sprite);
    scene.Box("Down", nullptr, {23, 17}, {-300, -500}, Color::White())->SetSprite(sprite);
    scene.Box("Tinted", nullptr, {90, 333}, {150, 250}, {1, 0.5f, 0.25f, 0.6f})->SetSprite(sprite);
    // Tinted at its own size: drawn from a tinted copy too.
    scene.Box("TintedAsIs", nullptr, {37, 29}, {250, -250}, {0.3f, 0.9f, 0.5f, 1})->SetSprite(sprite);
    Image* sliced = scene.Box("Sliced", nullptr, {301, 119}, {0, -100}, {0.8f, 1, 1, 0.9f});
    sliced->SetSprite(sprite);
    sliced->SetType(Image::Type::Sliced);
    Image* fitted = scene.Box("Fitted", nullptr, {400, 60}, {0, -400}, Color::White());
    fitted->SetSprite(sprite);
    fitted->preserveAspect = true;

    const auto frame = [&](bool copies) {
        scene.renderer->scaledCopies = copies;
        scene.renderer->Invalidate();
        scene.Draw();
        std::vector<Color32> pixels;
        int w = 0, h = 0;
        EXPECT_TRUE(scene.renderer->ReadPixels(pixels, w, h));
        return pixels;
    };
    const std::vector<Color32> scaledEachTime = frame(false);
    EXPECT_EQ(scene.renderer->stats().scaledPixels, 0u);
    const std::vector<Color32> fromCopies = frame(true);
    EXPECT_GT(scene.renderer->stats().scaledPixels, 0u);
    // Drawn again from the copies made in the frame before.
    const std::vector<Color32> again = frame(true);
    ASSERT_EQ(scaledEachTime.size(), fromCopies.size());
    // SDL blends a picture it scales and one it copies with two routines that
    // round apart by one level now and then; nothing more may differ.
    int worst = 0;
    size_t unstable = 0;
    for (size_t i = 0; i < scaledEachTime.size(); ++i) {
        const Color32 a = scaledEachTime[i], b = fromCopies[i];
        worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        unstable += fromCopies[i] == again[i] ? 0 : 1;
    }
    EXPECT_LE(worst, 1);
    EXPECT_EQ(unstable, 0u);
}

// A clip cuts a scaled picture where it stands: what shows is what the whole
// picture shows there (scaling the visible part alone moves its pixels by
// one here and there, and a list scrolling under its mask shimmers).
TEST(RenderTest, AClippedScaledPictureKeepsItsPixelsInPlace) {
    const auto paint = [](int x, int y) {
        return Color{float(x % 7) / 6, float(y % 5) / 4, float((x + y) % 3) / 2, 1};
    };
    std::vector<Color32> whole;
    {
        Scene scene;
        auto sprite = PaintedSprite(*scene.renderer, 37, 29, paint);
        scene.Box("Picture", nullptr, {263, 171}, {0, 0}, Color::White())->SetSprite(sprite);
        scene.Draw();
        int w = 0, h = 0;
        ASSERT_TRUE(scene.renderer->ReadPixels(whole, w, h));
    }

    Scene cut;
    auto same = PaintedSprite(*cut.renderer, 37, 29, paint);
    // The mask's left edge runs through the picture (which spans 229..491).
    RectTransform* mask = cut.Rect("Mask", nullptr, {300, 300}, {167, 0});
    mask->node()->AddComponent<RectMask2D>();
    cut.Box("Picture", mask->node(), {263, 171}, {-167, 0}, Color::White())->SetSprite(same);
    cut.Draw();
    size_t moved = 0;
    for (int y = 555; y < 725; ++y)
        for (int x = 377; x < 491; ++x)
            moved += cut.At(x, y) == whole[size_t(y) * 720 + size_t(x)] ? 0 : 1;
    EXPECT_EQ(moved, 0u);
    EXPECT_PIXEL(cut, 370, 640, kBack);
}

// A picture drawn at a new size every frame (a tween) makes a copy a frame:
// what is kept stays bounded, and the picture still draws.
TEST(RenderTest, ScaledCopiesOfAGrowingPictureStayBounded) {
    Scene scene;
    auto sprite = PaintedSprite(*scene.renderer, 16, 16, [](int, int) { return Color{1, 0, 0, 0.999f}; });
    RectTransform* rect = scene.Rect("Growing", nullptr, {10, 10});
    Image* image = rect->node()->AddComponent<Image>();
    image->SetSprite(sprite);
    size_t most = 0;
    for (int frame = 0; frame < 700; ++frame) {
        const float side = 100.0f + float(frame);
        rect->SetSizeDelta({side, side});
        scene.Draw();
        most = std::max(most, scene.renderer->stats().scaledPixels);
    }
    // The 700 sizes would hold some 380 million pixels; the bound is 16 Mi
    // plus the last frame's own copy.
    EXPECT_LE(most, (size_t(16) << 20) + 800u * 800u);
    EXPECT_PIXEL(scene, 360, 640, (Color32{255, 0, 0, 255}));
}

// A tinted picture whose alpha changes every frame (a glow, a fade) draws
// from the one copy tinted in its colour: no copy a frame.
TEST(RenderTest, APictureFadingInItsTintKeepsOneCopy) {
    Scene scene;
    auto sprite = PaintedSprite(*scene.renderer, 16, 16, [](int, int) { return Color{1, 1, 1, 1}; });
    Image* glow = scene.Box("Glow", nullptr, {16, 16}, {}, {1, 0.5f, 0, 1});
    glow->SetSprite(sprite);
    scene.Draw();
    const size_t kept = scene.renderer->stats().scaledPixels;
    EXPECT_EQ(kept, 16u * 16u);
    for (int frame = 1; frame < 50; ++frame) {
        glow->color.a = 1 - 0.01f * float(frame);
        scene.Draw();
        EXPECT_EQ(scene.renderer->stats().scaledPixels, kept) << frame;
    }
}

}  // namespace

}  // namespace render_test
