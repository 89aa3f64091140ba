#include "core/ui/AdaptiveEventSystemDragThreshold.h"

#include <cmath>
#include <limits>

#include "engine/Device.h"
#include "engine/ui/Input.h"

void AdaptiveEventSystemDragThreshold::UpdatePixelDrag(float dpi) {
    const double pixels = double(_referencePixelDrag) * (double(dpi) / double(_referenceDPI));
    // A density or reference of 0 or below, or one that is not a number, leaves
    // the threshold as it is rather than turning every tap into a drag.
    if (!std::isfinite(pixels) || pixels < 0 || pixels > std::numeric_limits<int>::max())
        return;
    Engine::EventSystem::Get().pixelDragThreshold = int(std::nearbyint(pixels));
}

void AdaptiveEventSystemDragThreshold::Start() {
    UpdatePixelDrag(Engine::Device::facts().dpi);
}
