/*
 * Tests the device class at start, inverts the answer if asked, and applies the inherited
 * adjustments on a match.
 */
#include "core/ui/DeviceModelTransform.h"

void DeviceModelTransform::TryApplyAllTransforms() {
    bool match = DeviceUtilities::Instance().IsDevice(_device);
    if (_affectAllOtherDevices)
        match = !match;
    if (match)
        ApplyAllTransforms(_device == DeviceModel::IPhoneX);
}

void DeviceModelTransform::Start() {
    TryApplyAllTransforms();
}
