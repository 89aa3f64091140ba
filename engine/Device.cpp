#include "engine/Device.h"

namespace Engine {

DeviceFacts& Device::facts() {
    static DeviceFacts facts;
    return facts;
}

void Testing::ResetDevice() { Device::facts() = DeviceFacts{}; }

}  // namespace Engine
