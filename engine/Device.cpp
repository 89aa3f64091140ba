/*
 * Holds the process's one DeviceFacts, created with its defaults on first use.
 */
#include "engine/Device.h"

namespace Engine {

DeviceFacts& Device::facts() {
    static DeviceFacts facts;
    return facts;
}

}  // namespace Engine
