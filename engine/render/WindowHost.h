#pragma once
// Engine::WindowHost: the desktop host with a real window. It opens an SDL
// window showing the portrait logical screen letterboxed (engine/render/
// Letterbox.h), takes the window's events into the UI model's input (the
// path engine/testing/UiInput injects into) and draws the UI each frame with
// engine/render/UiRenderer.h. When SDL cannot open a display (or headless is
// asked for) it draws off screen instead, so a screenshot still works.
//
//   WindowHost window;
//   window.Open({});                  // before the runtime loads its scene
//   ... per frame: window.PumpEvents(); host.Frame(...); window.DrawFrame();
//   window.Screenshot("frame.png");
//   window.Close();
//
// or WindowHost::Run, which does all of it as RealtimeHost::Run does.
//
// Input: the left mouse button and the first finger on a touch screen are the
// pointer (down, move while down, up), in logical screen pixels; Escape and
// the Android back key are the back key, Return and Space their keys; closing
// the window asks the application to quit; focus and minimising reach the
// running runtime as focus and pause.
//
// The window opens at the size asked for, or (fitDisplay) as large as the
// display leaves room for at the logical screen's shape; the logical screen
// is always laid out at its own size and scaled to the window.
//
// Opening sets the device's screen to the logical size and installs the
// renderer's font metrics (so that layout and drawing measure alike); closing
// puts the fixed-advance metrics back.
//
// A frame is drawn and shown only when the screen changed (UiRenderer::DrawUi),
// or when the window lost what it showed (uncovered, resized, shown again).
//
// Threading: main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Host.h"
#include "engine/render/UiRenderer.h"

struct SDL_Window;
union SDL_Event;

namespace Engine {

class SdlSession;

// The size a window opens at to show the logical screen (720 x 1280) whole
// and as large as it can: the largest width x height of exactly its shape
// (9:16) that fits the usable width and height, at most the logical size
// itself. A usable area smaller than the shape's smallest step (9 x 16), or
// not known (0 or less), still gives that step.
struct WindowSize {
    int width = 0, height = 0;
    bool operator==(const WindowSize&) const = default;
};
WindowSize LargestScreenSizeWithin(int usableWidth, int usableHeight);

struct WindowOptions {
    // The window's size in screen points at opening (it can be resized).
    int width = 450, height = 800;
    // Opens at LargestScreenSizeWithin the display's usable area instead (the
    // area the desktop leaves to windows, less the window's frame), or at
    // width x height when the display cannot say.
    bool fitDisplay = false;
    // The frame's size when drawing off screen.
    int offscreenWidth = Letterbox::kLogicalWidth, offscreenHeight = Letterbox::kLogicalHeight;
    std::string title = "Moorfield";
    // Draw off screen even when a display is present.
    bool headless = false;
};

struct WindowRunOptions {
    WindowOptions window;
    // Stop after this many frames (0: run until quit).
    int frames = 0;
    // Write the last frame here as a PNG before quitting (empty: none).
    std::string screenshot;
};

class WindowHost {
public:
    WindowHost() = default;
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // False (logged) when neither a window nor an off-screen frame can be made.
    bool Open(const WindowOptions& options = {});
    bool isOpen() const { return renderer_ != nullptr; }
    // Drawing off screen: no display, or asked for.
    bool headless() const { return window_ == nullptr; }

    // Takes the window's pending events into the input; false once the window was closed.
    bool PumpEvents();
    // One event, as PumpEvents takes it.
    void HandleEvent(const SDL_Event& event);
    // Draws the running runtime's UI when it changed and shows it: Draw, then
    // Present. True when a frame was drawn.
    bool DrawFrame();
    bool Draw();
    void Present();
    // Writes the screen as a PNG: the frame drawn last, which off screen
    // stays; a window's is drawn again when it was shown already (it is gone
    // once shown), from the running runtime's UI.
    bool Screenshot(const std::string& path);
    void Close();

    UiRenderer* renderer() { return renderer_.get(); }
    SDL_Window* window() { return window_; }
    bool closed() const { return closed_; }

    // Runs the program in the window: the runtime made from `config`, its first
    // scene loaded, frames at the target frame rate
    // until the application quits, `options.frames` have run or
    // config.maxSeconds have passed. 0 after a normal quit; 1 when the data
    // folders, the window or the screenshot cannot be made (logged).
    static int Run(const HostConfig& config, const WindowRunOptions& options);

private:
    Vector2 ToWorld(float windowX, float windowY) const;

    std::shared_ptr<SdlSession> session_;
    SDL_Window* window_ = nullptr;
    bool video_ = false;
    std::unique_ptr<UiRenderer> renderer_;
    bool closed_ = false;
    bool mouseDown_ = false;
    bool fingerDown_ = false;
    int64_t finger_ = 0;
};

}  // namespace Engine
