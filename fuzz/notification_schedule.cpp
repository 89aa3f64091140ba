// The desktop kit's file of planned notifications is read back at every start:
// whatever bytes it holds, reading must never crash, hang or leak, a schedule
// that reads stays within its bounds, and what it writes reads again to the
// same text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/FuzzInput.h"
#include "sdk/notifications/DesktopNotifications.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput::QuietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto file = Sdk::Notifications::ParseScheduleFile(text);
    if (!file)
        return 0;
    if (file->notifications.size() > Sdk::Notifications::kMaxEntries)
        std::abort();
    const std::string written = Sdk::Notifications::WriteScheduleFile(*file);
    const auto again = Sdk::Notifications::ParseScheduleFile(written);
    if (!again || Sdk::Notifications::WriteScheduleFile(*again) != written)
        std::abort();
    return 0;
}
