#pragma once
// What the device reports about its graphics driver: the API version text, as
// drivers word it ("OpenGL ES 3.2 build 17", "Vulkan 1.1.128", "Metal"). The
// host fills it in at start-up; tests set it freely and ResetGraphicsDevice
// restores the default.
//
// Threading: read and written on the main thread.

#include <string>

namespace Engine {

struct GraphicsDeviceFacts {
    std::string graphicsDeviceVersion = "OpenGL ES 3.2 (desktop host)";
};

class GraphicsDevice {
public:
    static GraphicsDeviceFacts& facts();
};

namespace Testing {
void ResetGraphicsDevice();
}  // namespace Testing

}  // namespace Engine
