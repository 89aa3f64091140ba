#pragma once
// How the device can reach the internet, as its operating system reports it.
// The desktop host reports a local network; tests set what they need through
// Device::facts().internetReachability.

namespace Engine {

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2,
};

}  // namespace Engine
