#pragma once
// A version of the device's operating system: two to four numeric components
// (major.minor[.build[.revision]]), compared component by component, an absent
// component counting lower than a present one.
//
// Threading: any (a value).

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>

class DeviceVersion {
public:
    // None for anything but two to four dot-separated whole numbers (each 0 to
    // 2^31 - 1, digits only).
    static std::optional<DeviceVersion> Parse(const std::string& text);
    // The OS release in the device's description: the third blank-separated
    // word with ".0" appended ("Android OS 13 / API-33" gives 13.0); none when
    // that word is no number. `hasThirdWord` tells the two failures apart.
    static std::optional<DeviceVersion> FromOperatingSystem(const std::string& description,
                                                            bool& hasThirdWord);

    std::strong_ordering operator<=>(const DeviceVersion& other) const;
    bool operator==(const DeviceVersion& other) const { return (*this <=> other) == 0; }
    std::string ToString() const;

private:
    std::array<int64_t, 4> _parts{-1, -1, -1, -1};
};
