#pragma once
// Engine::SdlSession: keeps SDL's libraries initialised while any holder
// lives (the renderers, the fonts, the window, the audio output), and shuts
// them down with the last. Fonts and image codecs need no display; the video
// and audio subsystems are taken separately by what needs them.
//
// Threading: main thread only.

#include <memory>

namespace Engine {

class SdlSession {
public:
    // The libraries shared by every user: SDL itself, SDL_ttf and SDL_image.
    // Null (logged) when one cannot start.
    static std::shared_ptr<SdlSession> Acquire();
    ~SdlSession();
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;

private:
    SdlSession() = default;
};

}  // namespace Engine
