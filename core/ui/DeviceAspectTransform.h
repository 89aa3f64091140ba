#pragma once
// DeviceAspectTransform: applies its adjustments (DeviceTransformBase) once,
// when it starts, if the main camera's aspect ratio (width over height; the
// camera fills the screen) matches the specified one by the chosen rule.
//
// Threading: main thread only.

#include <cstdint>

#include "core/ui/DeviceTransformBase.h"

class DeviceAspectTransform : public DeviceTransformBase {
public:
    enum class ActivationBehaviour : int32_t {
        OnlySpecifiedAspect = 0,
        SpecifiedAspectAndWider = 1,
        SpecifiedAspectAndThinner = 2,
        WiderThanSpecified = 3,
        ThinnerThanSpecified = 4
    };

    float _specifiedAspectRatio = 0;
    ActivationBehaviour _activatesOn = ActivationBehaviour::OnlySpecifiedAspect;

    // Whether the rule holds for a camera aspect; a rule outside the list
    // throws Engine::NotImplementedException.
    bool Matches(float cameraAspect) const;
    // Applies the adjustments when the rule holds for the screen now.
    void TryApplyAllTransforms();

protected:
    void Start() override;
};
