/*
 * Copies a drawn frame's pixels out of the renderer and later saves that copy as a PNG, so Write
 * depends on an earlier Keep that succeeded.
 */
#include "apps/game/KeptFrame.h"

#include <SDL.h>
#include <SDL_image.h>

namespace Game {

bool KeptFrame::Keep(const Engine::UiRenderer& renderer) {
    if (!renderer.ReadPixels(pixels_, width_, height_)) {
        // A failed read also drops the frame kept before, and the zero size makes Write refuse.
        pixels_.clear();
        width_ = height_ = 0;
        return false;
    }
    return true;
}

bool KeptFrame::Write(const std::string& path) const {
    // SDL reads width times height pixels from the buffer, so the sizes must agree.
    if (width_ <= 0 || height_ <= 0 || pixels_.size() != size_t(width_) * size_t(height_))
        return false;
    // The surface only borrows the pixels; SDL does not write them.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Engine::Color32*>(pixels_.data()), width_, height_, 32,
                                           width_ * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr)
        return false;
    const bool written = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return written;
}

}  // namespace Game
