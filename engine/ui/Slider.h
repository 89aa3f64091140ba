#pragma once
// Engine::Slider: a bar that shows a value between minValue and maxValue by
// stretching its fill rectangle from the left: the fill's anchors run from 0
// to the value's share along x. Display only for now (no dragging). A value
// that is no number reads as minValue.
//
// Threading: main thread only.

#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/RectTransform.h"
#include "engine/ui/UiBehaviour.h"

namespace Engine {

class Slider : public UiBehaviour {
public:
    float minValue = 0;
    float maxValue = 1;
    Event<float> onValueChanged;

    float value() const { return value_; }
    // Clamped into minValue..maxValue; listeners hear of a change.
    void SetValue(float value);
    // The value's share of the range, 0 to 1.
    float normalizedValue() const;

    RectTransform* fillRect() const { return fillRect_.Get(); }
    // Switches the rectangle the value stretches (none leaves nothing to stretch).
    void SetFillRect(RectTransform* rect);

    static void RegisterFields();

private:
    void UpdateFill();

    ComponentReference<RectTransform> fillRect_;
    float value_ = 0;
};

}  // namespace Engine
