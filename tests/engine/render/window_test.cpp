// The window host: events from the window reach the UI's input, the frame
// shows in a window under a virtual X display, and without a display it draws
// off screen.

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/render/TtfFonts.h"
#include "engine/render/WindowHost.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/UiInput.h"
#include "engine/ui/Input.h"
#include "engine/ui/Selectable.h"
#include "tests/engine/render/RenderTestScene.h"

namespace window_test {

namespace {

using namespace Engine;
using namespace RenderTest;

// SDL's dummy video driver: a real window and its event queue, no display.
struct DummyVideo {
    // The last argument replaces a value already in the environment. SDL reads the variable when
    // its video part starts, so this has to run before the window opens.
    DummyVideo() { setenv("SDL_VIDEODRIVER", "dummy", 1); }
    ~DummyVideo() { unsetenv("SDL_VIDEODRIVER"); }
};

// Holds one open window together with a canvas that can be clicked. Members are built in the order
// written and destroyed in reverse, so the driver variable is set before the window exists and
// removed after the window is gone. Keep video first.
struct WindowScene {
    DummyVideo video;
    Testing::FrameDriver driver;
    WindowHost window;
    Node* root = nullptr;
    int clicks = 0;
    Subscription clicked;

    // A window of 400 x 400: the logical screen shows 225 wide, bars beside it.
    WindowScene() {
        WindowOptions options;
        options.width = 400;
        options.height = 400;
        EXPECT_TRUE(window.Open(options));
        root = Node::Create("Canvas");
        root->AddComponent<RectTransform>();
        root->AddComponent<Canvas>();
        // Pointer events find their targets through a raycaster, so the canvas needs one for the
        // button to be hit.
        root->AddComponent<GraphicRaycaster>();
    }

    // The click handler captures this, so the scene must stay where it was built while the button
    // lives. There is one clicked handle, and each call assigns it anew.
    Button* AddButton(Vector2 position) {
        Node* node = Node::Create("Button", root);
        auto* rect = node->AddComponent<RectTransform>();
        rect->SetSizeDelta({200, 120});
        rect->SetAnchoredPosition(position);
        node->AddComponent<Image>();
        auto* button = node->AddComponent<Button>();
        clicked = button->onClick.Subscribe([this] { ++clicks; });
        return button;
    }

    // Where a world point shows in the window.
    Vector2 WindowPoint(Vector2 world) { return window.renderer()->letterbox().ToOutput(world); }

    // Runs one frame as the host does: the window's events, the frame, the drawing.
    void Frame() {
        // Pumping comes before the step so that events pushed by a test are input for this same
        // frame; drawing comes last so that it shows what the step changed.
        window.PumpEvents();
        driver.Step();
        window.DrawFrame();
    }
};

// Puts a left button event at a window pixel, dropping fractions, into SDL's queue; nothing reacts
// until the next pump. A failed ASSERT leaves only this helper, and the calling test runs on.
void PushMouse(Uint32 type, Vector2 at) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = int(at.x);
    event.button.y = int(at.y);
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void PushFinger(Uint32 type, Vector2 at, int64_t finger) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = finger;
    // SDL gives touch positions as fractions of the window, not pixels: x 200 becomes 0.5. The
    // divisor is the window size set in WindowScene and must change with it.
    event.tfinger.x = at.x / 400.0f;
    event.tfinger.y = at.y / 400.0f;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

TEST(WindowHostTest, ATapThroughTheWindowClicksTheButtonUnderIt) {
    enum class Way { Mouse, Finger };
    for (const Way way : {Way::Mouse, Way::Finger}) {
        SCOPED_TRACE(way == Way::Mouse ? "mouse" : "finger");
        // A new scene for each way starts the click count at zero, so both ways expect exactly 1.
        WindowScene scene;
        ASSERT_TRUE(scene.window.isOpen());
        ASSERT_FALSE(scene.window.headless());
        Button* button = scene.AddButton({100, -300});
        // One frame runs before the button's centre is asked for, so the canvas and its new button
        // have been stepped and drawn once.
        scene.Frame();
        Vector2 centre;
        ASSERT_TRUE(Testing::UiInput::CenterOf(button->node(), centre));
        const Vector2 at = scene.WindowPoint(centre);
        if (way == Way::Mouse) {
            PushMouse(SDL_MOUSEBUTTONDOWN, at);
            // The press gets a frame of its own, so press and release are seen in different
            // frames, as with a real tap.
            scene.Frame();
            PushMouse(SDL_MOUSEBUTTONUP, at);
        } else {
            PushFinger(SDL_FINGERDOWN, at, 7);
            scene.Frame();
            // A second finger neither presses nor lifts the pointer.
            PushFinger(SDL_FINGERDOWN, scene.WindowPoint({10, 10}), 8);
            // This lift arrives while finger 7 is still down. If it counted as the pointer's
            // release, the press would end away from the button and the click would be lost.
            PushFinger(SDL_FINGERUP, scene.WindowPoint({10, 10}), 8);
            PushFinger(SDL_FINGERUP, at, 7);
        }
        scene.Frame();
        EXPECT_EQ(scene.clicks, 1);

        // A tap beside the button (in the bar left of the screen) clicks nothing.
        const Vector2 bar{5, at.y};
        // The screen is 225 of 400 pixels wide, which leaves a bar of 87.5 on each side, so x 5
        // lies well inside the left one. The height is the button's own, so only x keeps the tap
        // off it.
        PushMouse(SDL_MOUSEBUTTONDOWN, bar);
        scene.Frame();
        PushMouse(SDL_MOUSEBUTTONUP, bar);
        scene.Frame();
        EXPECT_EQ(scene.clicks, 1);
    }
}

// Sits on the button's own node and records the drag callbacks that reach it.
class DragListener final : public Component,
                           public IBeginDragHandler,
                           public IDragHandler,
                           public IEndDragHandler {
public:
    int began = 0, ended = 0;
    Vector2 moved;
    void OnBeginDrag(PointerEventData&) override { ++began; }
    // Adds up the movement of each call, so moved ends as the whole distance however many frames
    // the drag took.
    void OnDrag(PointerEventData& eventData) override { moved = moved + eventData.delta; }
    void OnEndDrag(PointerEventData&) override { ++ended; }
};

TEST(WindowHostTest, ADragInTheWindowMovesThePointerInScreenUnits) {
    WindowScene scene;
    ASSERT_TRUE(scene.window.isOpen());
    Button* button = scene.AddButton({0, 0});
    auto* drag = button->node()->AddComponent<DragListener>();
    scene.Frame();
    Vector2 centre;
    ASSERT_TRUE(Testing::UiInput::CenterOf(button->node(), centre));
    const Vector2 at = scene.WindowPoint(centre);
    PushMouse(SDL_MOUSEBUTTONDOWN, at);
    scene.Frame();
    // Three moves of 20 pixels, one per frame, put the pointer at 20, 40 and 60 from the press.
    for (int step = 1; step <= 3; ++step) {
        SDL_Event move{};
        move.type = SDL_MOUSEMOTION;
        move.motion.x = int(at.x) + 20 * step;
        move.motion.y = int(at.y);
        move.motion.state = SDL_BUTTON_LMASK;
        ASSERT_EQ(SDL_PushEvent(&move), 1);
        scene.Frame();
    }
    // Released where the last move ended, so the release adds no distance of its own.
    PushMouse(SDL_MOUSEBUTTONUP, {at.x + 60, at.y});
    scene.Frame();
    EXPECT_EQ(drag->began, 1);
    EXPECT_EQ(drag->ended, 1);
    // 60 window pixels at 400 / 1280 pixels per unit.
    const float scale = scene.window.renderer()->letterbox().scale;
    // The scale is 400 / 1280 = 0.3125, so 60 pixels are 192 units. The tolerance of 4 units is
    // 1.25 window pixels, room for positions cut to whole pixels.
    EXPECT_NEAR(drag->moved.x, 60 / scale, 4.0f);
    EXPECT_NEAR(drag->moved.y, 0, 1e-3f);
    // A press that turned into a drag is no click.
    EXPECT_EQ(scene.clicks, 0);
}

// Counts updates into an int owned by the test. The pointer starts null and Update does not check
// it, so it must be set before the first frame.
class FrameCounter final : public Component {
public:
    FrameCounter() { SetUpdateEnabled(true); }
    int* frames = nullptr;

protected:
    void Update() override { ++*frames; }
};

class BackKeyListener final : public Component {
public:
    BackKeyListener() { SetUpdateEnabled(true); }
    int heard = 0;

protected:
    // Asks once per update, so a key reported as newly down in two frames would count twice.
    void Update() override { heard += Input::GetKeyDown(KeyCode::Escape) ? 1 : 0; }
};

TEST(WindowHostTest, EscapeAndTheAndroidBackKeyReachTheBackKey) {
    for (const SDL_Keycode key : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        SCOPED_TRACE(SDL_GetKeyName(key));
        WindowScene scene;
        ASSERT_TRUE(scene.window.isOpen());
        auto* listener = scene.root->AddComponent<BackKeyListener>();
        scene.Frame();
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        // SDL copies the event into its queue, so the same struct can be altered and pushed again
        // below.
        ASSERT_EQ(SDL_PushEvent(&event), 1);
        // Held down, the key repeats: still one press.
        event.key.repeat = 1;
        ASSERT_EQ(SDL_PushEvent(&event), 1);
        // The first frame takes in both events; the second shows that the press is not reported
        // again, although no key-up was sent.
        scene.Frame();
        scene.Frame();
        EXPECT_EQ(listener->heard, 1);
    }
}

TEST(WindowHostTest, ClosingTheWindowEndsTheEventPump) {
    WindowScene scene;
    ASSERT_TRUE(scene.window.isOpen());
    // With no quit event queued the pump returns true, so the false below comes from SDL_QUIT.
    EXPECT_TRUE(scene.window.PumpEvents());
    SDL_Event event{};
    event.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    EXPECT_FALSE(scene.window.PumpEvents());
    EXPECT_TRUE(scene.window.closed());
}

TEST(WindowHostTest, WithoutADisplayItDrawsOffScreen) {
    Testing::FrameDriver driver;
    WindowHost window;
    WindowOptions options;
    options.headless = true;
    ASSERT_TRUE(window.Open(options));
    EXPECT_TRUE(window.headless());
    // The device plays the logical screen; the layout measures with the real fonts.
    EXPECT_EQ(Device::facts().screenWidth, 720);
    EXPECT_EQ(Device::facts().screenHeight, 1280);
    // The pointer form of dynamic_cast gives null for another type, so the same expression can
    // check that the real fonts are in use here and no longer are after Close.
    EXPECT_NE(dynamic_cast<const TtfFontMetrics*>(&FontMetrics::Current()), nullptr);
    Node* root = Node::Create("Canvas");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();
    Node* box = Node::Create("Box", root);
    box->AddComponent<RectTransform>()->SetSizeDelta({100, 100});
    box->AddComponent<Image>()->color = {1, 0, 0, 1};
    EXPECT_TRUE(window.PumpEvents());
    driver.Step();
    window.DrawFrame();
    // The middle of the 720 x 1280 screen, inside the 100 x 100 box.
    EXPECT_TRUE(Near(window.renderer()->PixelAt(360, 640), kRed));
    const std::string folder = Testing::MakeTempFolder();
    EXPECT_TRUE(window.Screenshot(folder + "/shot.png"));
    EXPECT_TRUE(std::filesystem::exists(folder + "/shot.png"));
    // Closed by hand, before the destructor, so that the font metrics left behind can be checked.
    window.Close();
    EXPECT_EQ(dynamic_cast<const TtfFontMetrics*>(&FontMetrics::Current()), nullptr);
    std::filesystem::remove_all(folder);
}

TEST(WindowHostTest, RunRunsTheProgramsFramesAndWritesItsLastOne) {
    const std::string folder = Testing::MakeTempFolder();
    int frames = 0;
    // The function holds frames by reference, so the scene may be run only while this test's
    // variable exists. It builds the scene afresh for each run that gets as far as loading it.
    SceneManager::Register("RunTest", [&frames] {
        Node* root = Node::Create("Canvas");
        root->AddComponent<RectTransform>();
        root->AddComponent<Canvas>();
        Node* box = Node::Create("Box", root);
        box->AddComponent<RectTransform>()->SetSizeDelta({720, 1280});
        box->AddComponent<Image>()->color = {0, 1, 0, 1};
        // The pointer is set as soon as the component is added, before a frame can call Update.
        root->AddComponent<FrameCounter>()->frames = &frames;
    });
    HostConfig config;
    config.firstScene = "RunTest";
    config.virtualClock = true;
    config.runtime.persistentDataPath = folder + "/data";
    WindowRunOptions options;
    options.window.headless = true;
    options.frames = 3;
    options.screenshot = folder + "/last.png";
    EXPECT_EQ(WindowHost::Run(config, options), 0);
    EXPECT_EQ(frames, 3);
    SDL_Surface* shot = IMG_Load(options.screenshot.c_str());
    ASSERT_NE(shot, nullptr) << IMG_GetError();
    EXPECT_EQ(shot->w, 720);
    EXPECT_EQ(shot->h, 1280);
    Uint8 r = 0, g = 0, b = 0;
    SDL_LockSurface(shot);
    // Rows are stepped by pitch, the bytes from one row to the next, because a row may end in
    // padding. The pixel read is column 360 of row 640, the centre.
    const auto* centre = static_cast<const Uint8*>(shot->pixels) + size_t(640) * size_t(shot->pitch) +
                         size_t(360) * shot->format->BytesPerPixel;
    Uint32 value = 0;
    // A pixel may take 3 or 4 bytes, so just that many are copied into the zeroed value, and
    // SDL_GetRGB then picks out the channels by the surface's format.
    std::memcpy(&value, centre, shot->format->BytesPerPixel);
    SDL_GetRGB(value, shot->format, &r, &g, &b);
    SDL_UnlockSurface(shot);
    EXPECT_EQ((Color32{r, g, b, 255}), kGreen);
    SDL_FreeSurface(shot);

    // A screenshot that cannot be written fails the run; the frames still ran.
    Testing::LogCapture log;
    frames = 0;
    options.screenshot = folder + "/no/such/folder/last.png";
    EXPECT_EQ(WindowHost::Run(config, options), 1);
    EXPECT_EQ(frames, 3);
    // So does a data folder that cannot be made, before anything runs.
    frames = 0;
    // The first run left last.png as a plain file, so no folder can be made beneath it. The
    // screenshot path is still unwritable too, so the count of 0 frames is what shows the run
    // stopped early.
    config.runtime.persistentDataPath = folder + "/last.png/data";
    EXPECT_EQ(WindowHost::Run(config, options), 1);
    EXPECT_EQ(frames, 0);
    std::filesystem::remove_all(folder);
}

// --- the demo under a virtual X display -------------------------------------------------

TEST(WindowHostTest, TheDemoShowsItsCanvasInARealWindow) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0)
        GTEST_SKIP()
            << "xvfb-run is missing (apt-get install xvfb): the demo cannot be shown in a window here";
    const std::string folder = Testing::MakeTempFolder();
    const std::string shot = folder + "/demo.png";
    // The X libraries keep some memory until the process ends; that is theirs, not ours.
    const std::string command =
        "ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=x11 xvfb-run -a -s '-screen 0 1024x1024x24' " +
        std::string(MOORFIELD_UIDEMO) + " --screenshot " + shot + " --frames 3 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[512];
    // Reads until the demo closes its output, before pclose waits for it; a full pipe that nobody
    // empties would leave the demo stuck. Error output is in the same stream.
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, n);
    const int status = pclose(pipe);
    ASSERT_EQ(status, 0) << output;
    EXPECT_NE(output.find("in a window"), std::string::npos) << output;

    SDL_Surface* loaded = IMG_Load(shot.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // RGBA32 means the bytes lie in memory as red, green, blue, alpha on every platform, so the
    // lambda below can index them directly.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    // The window's own size (the demo opens 450 x 800, the logical screen's shape).
    EXPECT_EQ(rgba->w, 450);
    EXPECT_EQ(rgba->h, 800);
    // Takes fractions of the width and height, from 0 up to but not including 1. The row is cut to
    // a whole number before it is multiplied by the pitch: (0.5, 0.05) reads column 225 of row 40.
    const auto pixel = [&](float fx, float fy) {
        const auto* p = static_cast<const uint8_t*>(rgba->pixels) +
                        size_t(fy * float(rgba->h)) * size_t(rgba->pitch) + size_t(fx * float(rgba->w)) * 4;
        return Color32{p[0], p[1], p[2], p[3]};
    };
    // The background near the top, the panel's centre, the button's green and
    // the tiled meadow at the bottom.
    EXPECT_TRUE(Near(pixel(0.5f, 0.05f), Color32{41, 61, 92, 255}, 3)) << Describe(pixel(0.5f, 0.05f));
    EXPECT_TRUE(Near(pixel(0.2f, 0.5f), Color32{245, 232, 204, 255}, 3)) << Describe(pixel(0.2f, 0.5f));
    EXPECT_TRUE(Near(pixel(0.3f, 0.66f), Color32{64, 158, 77, 255}, 3)) << Describe(pixel(0.3f, 0.66f));
    const Color32 meadow = pixel(0.5f, 0.97f);
    // The meadow is a tiled picture, not one flat colour, so the check is that green clearly
    // outweighs red. The sum is done in int and cannot wrap at 255.
    EXPECT_GT(meadow.g, meadow.r + 40) << Describe(meadow);
    SDL_FreeSurface(rgba);
    std::filesystem::remove_all(folder);
}

}  // namespace

}  // namespace window_test
