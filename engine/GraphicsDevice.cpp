/*
 * Keeps one shared facts record, built on first use, which Testing can reset.
 */
#include "engine/GraphicsDevice.h"

namespace Engine {

GraphicsDeviceFacts& GraphicsDevice::facts() {
    static GraphicsDeviceFacts facts;
    return facts;
}

void Testing::ResetGraphicsDevice() {
    GraphicsDevice::facts() = GraphicsDeviceFacts();
}

}  // namespace Engine
