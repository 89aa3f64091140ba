// uidemo: a canvas of images, texts and a button, drawn in a window (or off
// screen without a display). A tap on the button counts up in its label.
//
//   uidemo [--frames N] [--screenshot FILE] [--headless]
//
// Stops after N frames when given (else when the window closes) and writes
// the last frame to FILE. Exit code 0, or 1 when the window or the screenshot
// cannot be made, 2 for a bad command line.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/Image.h"
#include "engine/Json.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/RichText.h"
#include "engine/SceneManager.h"
#include "engine/Texture2D.h"
#include "engine/host/HostAccess.h"
#include "engine/render/WindowHost.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"

namespace {

using namespace Engine;

// Kept until the scene is gone.
std::vector<Subscription> subscriptions;

// Made once in main, after the window has a renderer to give the pixels to, and used by BuildScene
// for the panel and the meadow strip.
struct Sprites {
    std::shared_ptr<Sprite> panel, checker;
};

// A light square with a darker frame of 8 pixels: a nine-slice panel.
std::shared_ptr<Sprite> MakePanel(UiRenderer& renderer) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "panel";
    // The border of 8 on each side must agree with the frame painted below. It tells the sliced
    // image which part keeps its size and which part stretches.
    sprite->metadata = ParseJson(R"({"width": 32, "height": 32,
        "border": {"left": 8, "bottom": 8, "right": 8, "top": 8}})");
    Texture2D pixels(32, 32);
    std::vector<Color> colors(32 * 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Of the indices 0 to 31, 0 to 7 and 24 to 31 are frame, which leaves a centre of 16
            // by 16 pixels. A frame wider than the border would be stretched along with the
            // centre.
            const bool frame = x < 8 || y < 8 || x >= 24 || y >= 24;
            colors[size_t(y * 32 + x)] =
                frame ? Color{0.55f, 0.42f, 0.25f, 1} : Color{0.96f, 0.91f, 0.80f, 1};
        }
    pixels.SetPixels(std::move(colors));
    renderer.SetSpriteImage(*sprite, pixels);
    return sprite;
}

// Needs no border in its metadata, since the image that shows it is tiled and repeats the whole
// picture.
std::shared_ptr<Sprite> MakeChecker(UiRenderer& renderer) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "checker";
    sprite->metadata = ParseJson(R"({"width": 32, "height": 32})");
    Texture2D pixels(32, 32);
    std::vector<Color> colors(32 * 32);
    // x / 16 and y / 16 are each 0 or 1, so the sum is odd in two opposite quarters: (20, 5) gives
    // 1 + 0 and the darker green, (20, 20) gives 2 and the lighter one.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            colors[size_t(y * 32 + x)] =
                ((x / 16) + (y / 16)) % 2 ? Color{0.30f, 0.55f, 0.30f, 1} : Color{0.42f, 0.70f, 0.38f, 1};
    pixels.SetPixels(std::move(colors));
    renderer.SetSpriteImage(*sprite, pixels);
    return sprite;
}

// Uses one point as both anchors, so the rect keeps the given size wherever the parent's edges
// are. A caller that wants a stretched rect passes zeros and then spreads the anchors with
// SetAnchors.
RectTransform* Place(const std::string& name, Node* parent, Vector2 anchor, Vector2 size, Vector2 position) {
    Node* node = Node::Create(name, parent);
    auto* rect = node->AddComponent<RectTransform>();
    rect->SetLayout(anchor, anchor, size, position);
    return rect;
}

RichText* Label(Node* parent, const std::string& text, float size, Color color, bool bold = false) {
    auto* label = parent->AddComponent<RichText>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetFontStyle(bold, false);
    label->SetAlignment(TextAnchor::MiddleCenter);
    label->color = color;
    // A text takes no taps, so the caption lying over the button leaves them to the button's own
    // image.
    label->raycastTarget = false;
    return label;
}

// Runs as the loader of the "UiDemo" scene, so the runtime must exist by then. The background, the
// meadow and the panel hang on the canvas; the rest hangs under the panel and moves with it.
void BuildScene(const Sprites& sprites) {
    Node* canvasNode = Node::Create("Canvas");
    canvasNode->AddComponent<RectTransform>();
    canvasNode->AddComponent<Canvas>();
    canvasNode->AddComponent<GraphicRaycaster>();

    RectTransform* back = Place("Background", canvasNode, {0, 0}, {0, 0}, {0, 0});
    // Anchors at opposite corners with a size of zero make the rect follow the canvas at any
    // window size.
    back->SetAnchors({0, 0}, {1, 1});
    back->node()->AddComponent<Image>()->color = {0.16f, 0.24f, 0.36f, 1};

    RectTransform* strip = Place("Meadow", canvasNode, {0.5f, 0}, {720, 160}, {0, 80});
    auto* meadow = strip->node()->AddComponent<Image>();
    meadow->SetSprite(sprites.checker);
    meadow->SetType(Image::Type::Tiled);

    RectTransform* panel = Place("Panel", canvasNode, {0.5f, 0.5f}, {600, 700}, {0, 60});
    auto* frame = panel->node()->AddComponent<Image>();
    frame->SetSprite(sprites.panel);
    frame->SetType(Image::Type::Sliced);

    Node* title = Place("Title", panel->node(), {0.5f, 1}, {560, 90}, {0, -70})->node();
    Label(title, "Moorfield", 64, {0.30f, 0.20f, 0.10f, 1}, true);

    RectTransform* barBack = Place("BarBack", panel->node(), {0.5f, 1}, {480, 40}, {0, -170});
    barBack->node()->AddComponent<Image>()->color = {0.25f, 0.20f, 0.15f, 1};
    // 8 units smaller than its back both ways, which leaves a rim of 4 on each side of the centred
    // bar.
    RectTransform* bar = Place("Bar", barBack->node(), {0.5f, 0.5f}, {472, 32}, {0, 0});
    auto* fill = bar->node()->AddComponent<Image>();
    fill->color = {0.95f, 0.70f, 0.15f, 1};
    fill->SetType(Image::Type::Filled);
    fill->fillMethod = Image::FillMethod::Horizontal;
    // Shows 0.6 of the 472 units, about 283, without changing the rect itself.
    fill->SetFillAmount(0.6f);

    RectTransform* dial = Place("Dial", panel->node(), {0.5f, 0.5f}, {180, 180}, {0, 20});
    auto* pie = dial->node()->AddComponent<Image>();
    pie->color = {0.20f, 0.60f, 0.85f, 1};
    pie->SetType(Image::Type::Filled);
    pie->fillMethod = Image::FillMethod::Radial360;
    pie->SetFillAmount(0.75f);

    Node* note = Place("Note", panel->node(), {0.5f, 0}, {560, 60}, {0, 190})->node();
    Label(note, "Harvest in 3 min", 36, {0.30f, 0.20f, 0.10f, 0.85f});

    RectTransform* buttonRect = Place("Button", panel->node(), {0.5f, 0}, {360, 110}, {0, 90});
    buttonRect->node()->AddComponent<Image>()->color = {0.25f, 0.62f, 0.30f, 1};
    auto* button = buttonRect->node()->AddComponent<Button>();
    Node* caption = Place("Caption", buttonRect->node(), {0, 0}, {0, 0}, {0, 0})->node();
    caption->GetComponent<RectTransform>()->SetAnchors({0, 0}, {1, 1});
    RichText* label = Label(caption, "Tap me", 44, Color::White(), true);
    // The count is shared with the handler because it has to outlive this function. It is raised
    // before it is read, so the first tap shows "Taps: 1".
    auto taps = std::make_shared<int>(0);
    subscriptions.push_back(
        button->onClick.Subscribe([label, taps] { label->SetText("Taps: " + std::to_string(++*taps)); }));
}

int Usage() {
    std::fprintf(stderr, "usage: uidemo [--frames N] [--screenshot FILE] [--headless]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 0;
    std::string screenshot;
    WindowOptions options;
    options.title = "Moorfield UI demo";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that comes last without its value fails this test and ends in the usage
        // branch, as an unknown word does.
        if (arg == "--frames" && i + 1 < argc) {
            char* end = nullptr;
            const long n = std::strtol(argv[++i], &end, 10);
            // Text after the digits ("12x") stops the parse early and is refused. An empty value
            // parses as 0 and fails the lower limit; a number too large for long is clamped by
            // strtol and fails the upper one.
            if (*end != '\0' || n < 1 || n > 1000000)
                return Usage();
            frames = int(n);
        } else if (arg == "--screenshot" && i + 1 < argc) {
            screenshot = argv[++i];
        } else if (arg == "--headless") {
            options.headless = true;
        } else {
            return Usage();
        }
    }

    WindowHost window;
    if (!window.Open(options))
        return 1;
    std::printf("uidemo: %s\n", window.headless() ? "off screen" : "in a window");
    const Sprites sprites{MakePanel(*window.renderer()), MakeChecker(*window.renderer())};
    // The loader holds the sprites by reference, which works because they are a local of main that
    // outlives the runtime's block below.
    SceneManager::Register("UiDemo", [&sprites] { BuildScene(sprites); });

    int result = 0;
    {
        // The block ends the runtime before the window closes, so the scene is torn down while the
        // renderer is still there.
        auto runtime = HostAccess::CreateRuntime({});
        HostAccess host(*runtime);
        host.LoadSceneNow("UiDemo");
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        auto last = start;
        // Counting starts at 1, so with --frames 3 the quit is requested in the third pass. That
        // pass still draws, takes the screenshot and presents before QuitNow ends the loop.
        for (int frame = 1; !runtime->hasQuit(); ++frame) {
            if (!window.PumpEvents())
                runtime->RequestQuit();
            // Holds the loop to at most about 62 frames a second. After a slow frame the moment
            // has passed already and the call returns at once.
            std::this_thread::sleep_until(last + std::chrono::milliseconds(16));
            const auto now = Clock::now();
            host.Frame(std::chrono::duration<double>(now - last).count(),
                       std::chrono::duration<double>(now - start).count());
            last = now;
            if (frames > 0 && frame >= frames)
                runtime->RequestQuit();
            window.Draw();
            // Taken between Draw and Present, in the pass that quits, so the file holds the last
            // frame. A failure sets the exit code, but the shutdown goes on as usual.
            if (runtime->quitRequested() && !screenshot.empty() && !window.Screenshot(screenshot))
                result = 1;
            window.Present();
            if (runtime->quitRequested())
                host.QuitNow();
        }
        // Dropped while the runtime still lives; the global list would otherwise keep handlers
        // with pointers to labels that are gone.
        subscriptions.clear();
    }
    window.Close();
    return result;
}
