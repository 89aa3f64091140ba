// The analytics cache file from anywhere: reading must never crash, hang or
// build anything but the value kinds it knows; whatever reads writes back to
// bytes that read as the same list.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "analytics/telvar/EventCacheFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Moorfield::Services::Telvar::EventCacheFile;
    using Moorfield::Services::Telvar::EventCacheFormatError;
    try {
        const auto events = EventCacheFile::Read(std::string_view(reinterpret_cast<const char*>(data), size));
        if (EventCacheFile::Read(EventCacheFile::Write(events)) != events)
            std::abort();
    } catch (const EventCacheFormatError&) {
    }
    return 0;
}
