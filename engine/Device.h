#pragma once
// What the device reports about itself: screen metrics, model, memory and the
// platform the build runs as. The host fills these in at start-up (the desktop
// host plays a phone: an Android device with a phone-sized portrait screen);
// tests change them freely and Testing::ResetDevice() (engine/testing/DeviceReset.h) restores the defaults.
//
// Threading: read and written on the main thread.

#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Math.h"
#include "engine/NetworkReachability.h"

namespace Engine {

struct DeviceFacts {
    // Screen, in pixels, and its density in dots per inch.
    int screenWidth = 1080;
    int screenHeight = 1920;
    float dpi = 420;
    Rect safeArea{0, 0, 1080, 1920};
    std::vector<Rect> cutouts;

    std::string deviceModel = "Moorfield Desktop";
    // A stable id of the device, or empty where the platform has none.
    std::string deviceUniqueIdentifier;
    int systemMemoryMegabytes = 4096;
    std::string operatingSystem = "Android OS (desktop host)";

    RuntimePlatform platform = RuntimePlatform::Android;
    bool isEditor = false;
    bool isBatchMode = false;

    NetworkReachability internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
};

class Device {
public:
    static DeviceFacts& facts();
};

}  // namespace Engine
