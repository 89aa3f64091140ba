#pragma once
// Engine::Letterbox: where the portrait logical screen lands in an output of
// another size. The logical screen (720 × 1280 by default, UI world space:
// origin bottom-left, y up) is scaled uniformly to fit the output and centred;
// the bars left over stay empty. Output pixels have their origin top-left, y
// down, as windows and images do.
//
// Threading: any thread (values).

#include <algorithm>
#include <cmath>

#include "engine/Math.h"

namespace Engine {

struct Letterbox {
    static constexpr int kLogicalWidth = 720;
    static constexpr int kLogicalHeight = 1280;

    int outputWidth = kLogicalWidth, outputHeight = kLogicalHeight;
    int logicalWidth = kLogicalWidth, logicalHeight = kLogicalHeight;
    float scale = 1;
    // The logical screen's top-left corner in output pixels; whole pixels, so
    // the bars have sharp edges.
    float offsetX = 0, offsetY = 0;

    static Letterbox Fit(int outputWidth, int outputHeight, int logicalWidth = kLogicalWidth,
                         int logicalHeight = kLogicalHeight) {
        Letterbox box;
        box.outputWidth = std::max(outputWidth, 0);
        box.outputHeight = std::max(outputHeight, 0);
        box.logicalWidth = std::max(logicalWidth, 1);
        box.logicalHeight = std::max(logicalHeight, 1);
        box.scale = std::min(float(box.outputWidth) / float(box.logicalWidth),
                             float(box.outputHeight) / float(box.logicalHeight));
        box.offsetX = std::floor((float(box.outputWidth) - float(box.logicalWidth) * box.scale) / 2);
        box.offsetY = std::floor((float(box.outputHeight) - float(box.logicalHeight) * box.scale) / 2);
        return box;
    }

    Vector2 ToOutput(Vector2 world) const {
        return {offsetX + world.x * scale, offsetY + (float(logicalHeight) - world.y) * scale};
    }
    // The world point under an output pixel position; the bars map outside
    // the logical screen.
    Vector2 ToWorld(Vector2 output) const {
        if (scale <= 0)
            return {};
        return {(output.x - offsetX) / scale, float(logicalHeight) - (output.y - offsetY) / scale};
    }
    // The logical screen's area in output pixels (x, y top-left).
    Rect area() const {
        return {offsetX, offsetY, std::round(float(logicalWidth) * scale),
                std::round(float(logicalHeight) * scale)};
    }
};

}  // namespace Engine
