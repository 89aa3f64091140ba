#pragma once
// AspectRatioPosition: places a UI element at a position chosen for the
// screen's aspect ratio when it starts; a screen that matches no entry leaves
// it where it is.
//
// Threading: main thread.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Documents.h"
#include "engine/Math.h"

struct AspectRatioPositionData : Engine::Record {
    int32_t width = 0;
    int32_t height = 0;
    Engine::Vector2 anchoredPosition{};

    // 0 for an entry without height, which no real screen matches.
    float aspect() const { return height == 0 ? 0.0f : float(width) / float(height); }
};

class AspectRatioPosition : public Engine::SerializableComponent {
public:
    std::vector<AspectRatioPositionData> aspectRatioPositions;

    // The position of the first entry within 0.001 of width / height.
    std::optional<Engine::Vector2> GetAspectRatioPosition(int32_t width, int32_t height) const;

protected:
    void Start() override;
};
