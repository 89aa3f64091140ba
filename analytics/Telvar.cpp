#include "analytics/Telvar.h"

#include "core/text/StringExtensions.h"

namespace Moorfield::Services::Telvar {

namespace {
Telvar* installed = nullptr;
}

ABTestEvent::ABTestEvent(const std::string& testName, const std::string& groupName) : TelvarEvent("abTest") {
    using Moorfield::Core::StringExtensions;
    _fields["testName"] = StringExtensions::Truncate(testName, kMaxLength, false);
    _fields["groupName"] = StringExtensions::Truncate(groupName, kMaxLength, false);
}

Telvar& Telvar::Instance() {
    if (installed != nullptr)
        return *installed;
    static Telvar* fallback = new Telvar();  // lives for the process
    return *fallback;
}

void Telvar::SetInstance(Telvar* client) {
    installed = client;
}

}  // namespace Moorfield::Services::Telvar
