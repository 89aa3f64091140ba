#pragma once
// What the ad network said of the ad an event is about: its placement, the
// network that served it and the creative. Text form
// "Placement {0}, Network {1}, CreativeId {2}".
//
// Threading: any (a value).

#include <string>

class AdMediationInfo {
public:
    static constexpr const char* INFO_STRING_FORMAT_SOURCE = "Placement {0}, Network {1}, CreativeId {2}";

    AdMediationInfo() = default;
    AdMediationInfo(std::string placement, std::string network, std::string creativeId)
        : _placement(std::move(placement)),
          _network(std::move(network)),
          _creativeId(std::move(creativeId)) {}

    const std::string& placement() const { return _placement; }
    const std::string& network() const { return _network; }
    const std::string& creativeId() const { return _creativeId; }

    std::string ToString() const {
        return "Placement " + _placement + ", Network " + _network + ", CreativeId " + _creativeId;
    }
    friend bool operator==(const AdMediationInfo& a, const AdMediationInfo& b) {
        return a._placement == b._placement && a._network == b._network && a._creativeId == b._creativeId;
    }
    friend bool operator!=(const AdMediationInfo& a, const AdMediationInfo& b) { return !(a == b); }

private:
    std::string _placement, _network, _creativeId;
};
