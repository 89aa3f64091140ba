/*
 * At start, compares the screen's aspect ratio with the configured entries and moves the element
 * to the first match.
 */
#include "ui/AspectRatioPosition.h"

#include <cmath>

#include "engine/Device.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"

std::optional<Engine::Vector2> AspectRatioPosition::GetAspectRatioPosition(int32_t width,
                                                                           int32_t height) const {
    if (height == 0)
        return std::nullopt;
    const float screen = float(width) / float(height);
    // List order decides between close entries. A 1334x750 screen (1.7787) matches a 16x9 entry
    // (1.7778), while 1136x640 (1.7750) does not.
    for (const AspectRatioPositionData& entry : aspectRatioPositions)
        if (std::fabs(entry.aspect() - screen) < 0.001f)
            return entry.anchoredPosition;
    return std::nullopt;
}

void AspectRatioPosition::Start() {
    const Engine::DeviceFacts& screen = Engine::Device::facts();
    if (const auto position = GetAspectRatioPosition(screen.screenWidth, screen.screenHeight))
        if (Engine::RectTransform* rect = node()->GetComponent<Engine::RectTransform>())
            rect->SetAnchoredPosition(*position);
}
