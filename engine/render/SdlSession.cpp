/*
 * Starts SDL with its font and image libraries as one unit and shares that session among callers.
 * Acquire returns the live session if there is one; otherwise it starts the libraries in turn, and
 * a failure shuts down those already started.
 */
#include "engine/render/SdlSession.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <SDL2/SDL_ttf.h>

#include <string>

#include "engine/Log.h"

namespace Engine {

namespace {
std::weak_ptr<SdlSession>& Current() {
    // Weak, so this record does not keep the session alive; once the last holder lets go, the next
    // Acquire starts afresh.
    static std::weak_ptr<SdlSession> current;
    return current;
}
}  // namespace

std::shared_ptr<SdlSession> SdlSession::Acquire() {
    if (auto session = Current().lock())
        return session;
    if (SDL_Init(0) != 0) {
        Log(LogType::Error, std::string("[Render] SDL could not start: ") + SDL_GetError());
        return nullptr;
    }
    if (TTF_Init() != 0) {
        Log(LogType::Error, std::string("[Render] SDL_ttf could not start: ") + TTF_GetError());
        SDL_Quit();
        return nullptr;
    }
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        Log(LogType::Error, std::string("[Render] SDL_image has no PNG support: ") + IMG_GetError());
        TTF_Quit();
        SDL_Quit();
        return nullptr;
    }
    std::shared_ptr<SdlSession> session(new SdlSession());
    Current() = session;
    return session;
}

SdlSession::~SdlSession() {
    IMG_Quit();
    TTF_Quit();
    SDL_Quit();
}

}  // namespace Engine
