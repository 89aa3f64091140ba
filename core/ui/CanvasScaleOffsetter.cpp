#include "core/ui/CanvasScaleOffsetter.h"

#include <cmath>

#include "engine/Device.h"
#include "engine/RectTransform.h"

namespace Utilities {

void CanvasScaleOffsetter::Apply() {
    Engine::RectTransform* rect = Engine::RectTransform::Of(node());
    if (rect == nullptr)
        return;
    const Engine::DeviceFacts& d = Engine::Device::facts();
    const float factor = (_refRatio.x / _refRatio.y) / (float(d.screenWidth) / float(d.screenHeight));
    // An empty screen or reference gives no factor worth applying.
    if (!std::isfinite(factor) || !(factor > 0))
        return;
    rect->SetSizeDelta(rect->sizeDelta() * factor);
}

}  // namespace Utilities
