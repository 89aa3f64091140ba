/*
 * Opens an SDL window, or an off-screen frame when there is none, and passes its events to the
 * UI's input and the current runtime. Open acquires the session, the video subsystem, the window
 * and the renderer in that order, and Close releases them in reverse; Open begins with Close, so a
 * host can be opened again. PumpEvents hands SDL's events to HandleEvent, which turns positions
 * into logical ones through ToWorld. Run drives one host and one runtime frame by frame: events,
 * Frame, Draw, a screenshot if one is due, Present.
 */
#include "engine/render/WindowHost.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <thread>

#include "engine/Device.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/host/HostAccess.h"
#include "engine/render/SdlSession.h"
#include "engine/ui/FontMetrics.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputField.h"

namespace Engine {

WindowSize LargestScreenSizeWithin(int usableWidth, int usableHeight) {
    // The shape's smallest whole step (9 x 16 for 720 x 1280), taken as many
    // times as fit, and no more than the logical screen holds.
    const int steps = std::gcd(Letterbox::kLogicalWidth, Letterbox::kLogicalHeight);
    const int stepWidth = Letterbox::kLogicalWidth / steps, stepHeight = Letterbox::kLogicalHeight / steps;
    // The tighter side decides. For 720 x 1280 there are 80 steps of 9 x 16; a usable area of 1000
    // x 800 holds 111 across and 50 down, so fit is 50 and the size 450 x 800. Negative sizes
    // count as 0, and the outer max still gives one step.
    const int fit = std::max(
        1, std::min({steps, std::max(usableWidth, 0) / stepWidth, std::max(usableHeight, 0) / stepHeight}));
    return {stepWidth * fit, stepHeight * fit};
}

WindowHost::~WindowHost() {
    Close();
}

bool WindowHost::Open(const WindowOptions& options) {
    Close();
    closed_ = false;
    session_ = SdlSession::Acquire();
    if (session_ == nullptr)
        return false;
    // Mouse and touch are told apart here; neither should pose as the other.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (!options.headless) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            // Remembers that the subsystem was started here, so that Close quits it once and only
            // then.
            video_ = true;
            int width = options.width, height = options.height;
            SDL_Rect usable{};
            // When the display cannot tell its bounds, the requested width and height stand and
            // the frame correction below is skipped.
            const bool fit = options.fitDisplay && SDL_GetDisplayUsableBounds(0, &usable) == 0;
            if (fit) {
                const WindowSize size = LargestScreenSizeWithin(usable.w, usable.h);
                width = size.width;
                height = size.height;
            }
            window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       std::max(width, 1), std::max(height, 1),
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
            // Not fatal: video_ stays true, so events are still polled, and the off-screen
            // renderer further down takes over.
            if (window_ == nullptr)
                Log(LogType::Warning,
                    std::string("[Render] No window, drawing off screen: ") + SDL_GetError());
            int top = 0, left = 0, bottom = 0, right = 0;
            // The borders can only be asked of a window that exists, so it is created first and
            // shrunk afterwards. With 1920 x 1040 usable it opens at 585 x 1040; a 40-point title
            // bar leaves 1000, which holds 62 steps, so it becomes 558 x 992.
            if (window_ && fit && SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0) {
                // The frame the desktop puts round the window takes of the usable area too.
                const WindowSize framed =
                    LargestScreenSizeWithin(usable.w - left - right, usable.h - top - bottom);
                // Both sizes have the same shape, so comparing heights is enough. The window only
                // ever shrinks here.
                if (framed.height < height) {
                    width = framed.width;
                    height = framed.height;
                    SDL_SetWindowSize(window_, width, height);
                    // The first centring was for the larger size.
                    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
                }
            }
            if (window_ && fit)
                Log(LogType::Log, "[Render] The window opens at " + std::to_string(width) + " x " +
                                      std::to_string(height) + " (the display leaves " +
                                      std::to_string(usable.w) + " x " + std::to_string(usable.h) + ")");
        } else {
            Log(LogType::Log, std::string("[Render] No display, drawing off screen: ") + SDL_GetError());
        }
    }
    if (window_) {
        renderer_ = UiRenderer::CreateForWindow(window_);
        if (renderer_ == nullptr) {
            // A window that cannot be drawn in is dropped, so that headless() is true and ToWorld
            // does not scale by its size.
            SDL_DestroyWindow(window_);
            window_ = nullptr;
        } else {
            Log(LogType::Log,
                "[Render] The window draws with SDL's " + renderer_->rendererName() + " renderer");
        }
    }
    if (renderer_ == nullptr)
        renderer_ = UiRenderer::CreateOffscreen(options.offscreenWidth, options.offscreenHeight);
    if (renderer_ == nullptr) {
        Close();
        return false;
    }
    DeviceFacts& device = Device::facts();
    device.screenWidth = Letterbox::kLogicalWidth;
    device.screenHeight = Letterbox::kLogicalHeight;
    device.safeArea = {0, 0, float(Letterbox::kLogicalWidth), float(Letterbox::kLogicalHeight)};
    // The device facts are shared and may hold cutouts from an earlier setup, which would not
    // match this plain screen.
    device.cutouts.clear();
    FontMetrics::Set(renderer_->fontMetrics());
    return true;
}

// Each step checks or resets its own state, so a second Close, or one after a half-finished Open,
// finds nothing left to undo. closed_ is left alone: closed() still answers afterwards, until the
// next Open clears it.
void WindowHost::Close() {
    // The installed metrics are the renderer's, so they are taken out before it is destroyed.
    // Without a renderer nothing was installed here, and whatever metrics are set stay.
    if (renderer_)
        FontMetrics::Set(nullptr);
    // The renderer draws into the window and the window needs the video subsystem, so they must go
    // in this order.
    renderer_.reset();
    if (window_)
        SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (video_)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    video_ = false;
    // Forgets a held button or finger; otherwise a reopened host would ignore the next press.
    mouseDown_ = fingerDown_ = false;
    session_.reset();
}

bool WindowHost::PumpEvents() {
    // Without video there is no queue to poll, and closed_ changes only if a caller passes events
    // to HandleEvent itself.
    if (!video_)
        return !closed_;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        HandleEvent(event);
    return !closed_;
}

// Needs a renderer; HandleEvent checks for one first. A 450 x 800 window with 900 x 1600 pixels
// scales by 2, so the point (225, 400) becomes pixel (450, 800), which the letterbox maps to the
// logical screen. Without a window, or with a zero size, the scale is 1 and nothing is divided by
// 0.
Vector2 WindowHost::ToWorld(float windowX, float windowY) const {
    // Window points to the renderer's pixels (they differ on high-density screens).
    int windowW = 0, windowH = 0;
    if (window_)
        SDL_GetWindowSize(window_, &windowW, &windowH);
    const float outW = float(renderer_->outputWidth()), outH = float(renderer_->outputHeight());
    const float sx = windowW > 0 ? outW / float(windowW) : 1, sy = windowH > 0 ? outH / float(windowH) : 1;
    return renderer_->letterbox().ToWorld({windowX * sx, windowY * sy});
}

void WindowHost::HandleEvent(const SDL_Event& event) {
    // Every event is dropped without a renderer, quit included, since the cases below use it
    // unchecked.
    if (renderer_ == nullptr)
        return;
    switch (event.type) {
        case SDL_QUIT:
            closed_ = true;
            break;
        case SDL_WINDOWEVENT: {
            // May be null: focus and pause are then dropped, while closing and redrawing still
            // work.
            Runtime* runtime = Runtime::current();
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    closed_ = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    if (runtime)
                        HostAccess(*runtime).SetFocused(event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_RESTORED:
                    if (event.window.event == SDL_WINDOWEVENT_RESTORED)
                        renderer_->Invalidate();
                    if (runtime)
                        HostAccess(*runtime).SetPaused(event.window.event == SDL_WINDOWEVENT_MINIMIZED);
                    break;
                // The window's contents were lost or no longer fit: the
                // unchanged screen is drawn again.
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    renderer_->Invalidate();
                    break;
                default:
                    break;
            }
            break;
        }
        case SDL_KEYDOWN:
            // A held key counts once, Backspace included.
            if (event.key.repeat)
                break;
            switch (event.key.keysym.sym) {
                case SDLK_ESCAPE:
                case SDLK_AC_BACK:
                    Input::PressKey(KeyCode::Escape);
                    break;
                case SDLK_RETURN:
                    Input::PressKey(KeyCode::Return);
                    break;
                case SDLK_SPACE:
                    Input::PressKey(KeyCode::Space);
                    break;
                case SDLK_BACKSPACE:
                    InputField::Backspace();
                    break;
                default:
                    break;
            }
            break;
        case SDL_TEXTINPUT:
            // SDL reports typed text apart from the key presses, so a space can arrive both here
            // and as KeyCode::Space above.
            InputField::TypeText(event.text.text);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // There is one pointer at a time. A press made while a finger is down leaves
            // mouseDown_ false, so its motion and release are ignored as well. The id check drops
            // mouse events that SDL makes out of touches.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
                fingerDown_)
                break;
            mouseDown_ = true;
            EventSystem::Get().PointerDown(ToWorld(float(event.button.x), float(event.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_)
                break;
            EventSystem::Get().PointerMove(ToWorld(float(event.motion.x), float(event.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
                !mouseDown_)
                break;
            mouseDown_ = false;
            EventSystem::Get().PointerUp(ToWorld(float(event.button.x), float(event.button.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Fingers come normalised to the window.
            int windowW = renderer_->outputWidth(), windowH = renderer_->outputHeight();
            if (window_)
                SDL_GetWindowSize(window_, &windowW, &windowH);
            const Vector2 at = ToWorld(event.tfinger.x * float(windowW), event.tfinger.y * float(windowH));
            if (event.type == SDL_FINGERDOWN) {
                if (fingerDown_ || mouseDown_)
                    break;
                fingerDown_ = true;
                // Only this finger moves or lifts the pointer; events of other fingers fall
                // through without effect.
                finger_ = event.tfinger.fingerId;
                EventSystem::Get().PointerDown(at);
            } else if (fingerDown_ && event.tfinger.fingerId == finger_) {
                if (event.type == SDL_FINGERMOTION) {
                    EventSystem::Get().PointerMove(at);
                } else {
                    fingerDown_ = false;
                    EventSystem::Get().PointerUp(at);
                }
            }
            break;
        }
        default:
            break;
    }
}

bool WindowHost::DrawFrame() {
    const bool drawn = Draw();
    Present();
    return drawn;
}

bool WindowHost::Draw() {
    return renderer_ && renderer_->DrawUi();
}

void WindowHost::Present() {
    if (renderer_)
        renderer_->Present();
}

// The result is WritePng's alone. DrawUi's is not looked at, because false there can simply mean
// that nothing had changed.
bool WindowHost::Screenshot(const std::string& path) {
    if (renderer_ == nullptr)
        return false;
    // The frame keeps what was drawn, shown or not: it is read as it stands.
    renderer_->DrawUi();
    return renderer_->WritePng(path);
}

int WindowHost::Run(const HostConfig& config, const WindowRunOptions& options) {
    using Clock = std::chrono::steady_clock;
    // Comes first, so that a failure here ends the run before a window appears.
    if (!PrepareDataFolders(config.runtime))
        return 1;

    WindowHost window;
    if (!window.Open(options.window))
        return 1;
    int result = 0;
    {
        // The runtime lives only in this block, so the window, the renderer and its font metrics
        // outlast it.
        const std::unique_ptr<Runtime> owned = HostAccess::CreateRuntime(config.runtime);
        Runtime& runtime = *owned;
        HostAccess host(runtime);
        const auto start = Clock::now();
        auto last = start;
        double virtualNow = 0;
        int frames = 0;
        // The window is open by now, so the scene is laid out with the logical screen size and the
        // renderer's metrics.
        host.LoadSceneNow(config.firstScene);
        while (!runtime.hasQuit()) {
            // Closing only requests the quit: this pass still runs its frame and draws it, and the
            // quit is carried out at the end of the loop body.
            if (!window.PumpEvents())
                runtime.RequestQuit();
            // Read on every pass, so a changed rate applies from the next frame. A rate of 0 or
            // less becomes 60, which also keeps 1.0 / fps finite.
            const int fps = runtime.time().targetFrameRate > 0 ? runtime.time().targetFrameRate : 60;
            double delta = 0, sinceStart = 0;
            if (config.virtualClock) {
                // No sleeping here: at 60 frames a second, 60 passes make one virtual second
                // however fast they run, and maxSeconds counts that virtual time.
                delta = 1.0 / fps;
                virtualNow += delta;
                sinceStart = virtualNow;
            } else {
                // Frames at the target rate, so that a window (or none at
                // all) does not spin.
                std::this_thread::sleep_until(last + std::chrono::duration_cast<Clock::duration>(
                                                         std::chrono::duration<double>(1.0 / fps)));
                // The measured time is passed on, not the ideal step. At 60 frames a second the
                // step is about 16.7 ms; if a pass took 25 ms, the sleep returns at once and delta
                // is about 25 ms. The next deadline counts from now, so lost time is not caught up
                // with a burst of short frames.
                const auto now = Clock::now();
                delta = std::chrono::duration<double>(now - last).count();
                sinceStart = std::chrono::duration<double>(now - start).count();
                last = now;
            }
            host.Frame(delta, sinceStart);
            ++frames;
            // A limit of 0 means none. Testing after Frame and before Draw makes the last counted
            // frame the one captured: with frames = 3 the third pass requests the quit, draws,
            // writes the screenshot and ends.
            const bool enough = (options.frames > 0 && frames >= options.frames) ||
                                (config.maxSeconds > 0 && sinceStart >= config.maxSeconds);
            if (enough)
                runtime.RequestQuit();
            // Drawing and showing are split so that the screenshot can read the frame in between;
            // a window's frame is gone once shown.
            window.Draw();
            if (runtime.quitRequested() && !options.screenshot.empty() &&
                !window.Screenshot(options.screenshot))
                result = 1;
            window.Present();
            // Quitting comes after Present, so the last frame is still seen. A failed screenshot
            // changes the result but does not hold up the quit.
            if (runtime.quitRequested())
                host.QuitNow();
        }
    }
    window.Close();
    return result;
}

}  // namespace Engine
