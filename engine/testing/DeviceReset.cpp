/*
 * Overwrites the shared device facts whole, so no field set earlier survives.
 */
#include "engine/testing/DeviceReset.h"

#include "engine/Device.h"

namespace Engine {

void Testing::ResetDevice() {
    Device::facts() = DeviceFacts{};
}

}  // namespace Engine
