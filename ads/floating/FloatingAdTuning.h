#pragma once
// The testers' tuning of the floating ads at run time (the panel
// TempSettingsFloatingAdDialog): the switch, the two pop-up intervals and the
// four values of each currency of the reward table. An empty field keeps the
// current value; text that does not read as a number sets 0, as the panel
// always did; what is applied lives in memory only.
//
// The tuning exists for development builds: in any other build Apply changes
// nothing and says so, whatever the panel shows.
//
// Threading: main thread.

#include <array>
#include <string>

#include "analytics/remoteconfig/RemoteSettings.h"

namespace Features::FloatingAds {

struct FloatingAdTuning {
    // The panel's fields in its order: min and max interval, then weight,
    // amount, offer chance and multiplier of idle, soft and hard.
    static constexpr int kFields = 14;
    bool enabled = false;
    std::array<std::string, kFields> fields;

    // The setting's current values as the panel shows them.
    static std::array<float, kFields> Current(const ::Services::RemoteConfig::FloatingAdSettings& settings);
    // Applies the panel to the setting; false (logged) outside development builds.
    bool Apply(::Services::RemoteConfig::FloatingAdSettings& settings,
               bool developmentBuild = IsDevelopmentBuild()) const;
    static bool IsDevelopmentBuild();
    // A field's number: empty keeps `current`; text that is no number gives 0.
    static float Read(const std::string& text, float current);
};

}  // namespace Features::FloatingAds
