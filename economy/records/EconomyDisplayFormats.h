#pragma once
// The composite format strings modifier values are shown with, by display
// type (EconomyModifier::FormatString). The economy service keeps the ones the
// game shows; a value made here holds the defaults.
//
// Threading: a value type.

#include <string>

struct EconomyDisplayFormats {
    static constexpr const char* kRaw = "{0:F0}";
    static constexpr const char* kPercent = "+{0:##0 %}";
    static constexpr const char* kFullPercent = "{0:##0%}";
    static constexpr const char* kXMultiplier = "x {0:0.#}";

    std::string raw = kRaw;
    std::string percent = kPercent;
    std::string fullPercent = kFullPercent;
    std::string xMultiplier = kXMultiplier;
};
