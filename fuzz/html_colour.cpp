// Colours from A/B test settings ("#RGB", "#RRGGBBAA", a colour name): any
// text must give a colour or none, every channel of a colour lies in 0..1, and
// a colour written back as "#RRGGBBAA" reads as itself.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "assets/ABTestingService.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Moorfield::Services::ABTestingService;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto colour = ABTestingService::ParseHtmlColour(text);
    if (!colour)
        return 0;
    for (const float channel : {colour->r, colour->g, colour->b, colour->a})
        if (!(channel >= 0 && channel <= 1))
            std::abort();
    const auto back = ABTestingService::ParseHtmlColour(ABTestingService::ToHtmlStringRGBA(*colour));
    if (!back || !(*back == *colour))
        std::abort();
    return 0;
}
