#pragma once
// A copy of a drawn frame's pixels, kept after the frame is shown, so the
// program can write the last frame of a window as a PNG once its scene is
// gone (a window's frame is only there until it is shown).
//
// Threading: main thread.

#include <string>
#include <vector>

#include "engine/render/UiRenderer.h"

namespace Game {

class KeptFrame {
public:
    // Copies the renderer's current frame; false (and nothing kept) when it cannot be read.
    bool Keep(const Engine::UiRenderer& renderer);
    // Writes the kept frame; false when none is kept or the file cannot be written.
    bool Write(const std::string& path) const;

private:
    std::vector<Engine::Color32> pixels_;
    int width_ = 0, height_ = 0;
};

}  // namespace Game
