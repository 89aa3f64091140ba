/*
 * Keeps a value within its bounds and mirrors its share of the range into the fill's right anchor,
 * leaving the vertical anchors as they were. The fill is refreshed by SetValue and SetFillRect,
 * not by writing minValue or maxValue.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/Fields.h"

namespace Engine {

void Slider::SetValue(float value) {
    const float low = std::min(minValue, maxValue), high = std::max(minValue, maxValue);
    const float clamped = std::isnan(value) ? low : std::clamp(value, low, high);
    // The fill is still refreshed here because the bounds may have moved since.
    if (clamped == value_) {
        UpdateFill();
        return;
    }
    value_ = clamped;
    UpdateFill();
    onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    const float range = maxValue - minValue;
    // Avoids dividing by zero. A reversed range works: from 10 to 0, value 4 gives -6 / -10 = 0.6.
    if (!(std::fabs(range) > 0))
        return 0;
    return std::clamp((value_ - minValue) / range, 0.0f, 1.0f);
}

void Slider::SetFillRect(RectTransform* rect) {
    fillRect_.Set(rect);
    UpdateFill();
}

void Slider::UpdateFill() {
    if (RectTransform* fill = fillRect_.Get()) {
        fill->SetAnchors({0, fill->anchorMin().y}, {normalizedValue(), fill->anchorMax().y});
    }
}

void Slider::RegisterFields() {
    Fields::Register<Slider, SerializableComponent>(
        "Slider",
        {Fields::Field("minValue", &Slider::minValue, 0.0f),
         Fields::Field("maxValue", &Slider::maxValue, 1.0f), Fields::Field("fillRect", &Slider::fillRect_),
         Fields::Field("value", &Slider::value_, 0.0f)});
}

}  // namespace Engine
