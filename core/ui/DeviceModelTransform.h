#pragma once
// DeviceModelTransform: applies its adjustments (DeviceTransformBase) once,
// when it starts, on a device of the chosen class, or on every other device
// when _affectAllOtherDevices is set. Only the notched-phone class re-bases
// settings on the unsafe bands.
//
// Threading: main thread only.

#include "core/ui/DeviceTransformBase.h"
#include "core/ui/DeviceUtilities.h"

class DeviceModelTransform : public DeviceTransformBase {
public:
    DeviceModel _device = DeviceModel::None;
    bool _affectAllOtherDevices = false;

    void TryApplyAllTransforms();

protected:
    void Start() override;
};
