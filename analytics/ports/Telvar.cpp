#include "analytics/ports/Telvar.h"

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

GameActionEvent::GameActionEvent(const std::string& action, const std::string& source)
    : TelvarEvent("gameAction") {
    _fields["action"] = action;
    _fields["source"] = source;
}

ScreenViewEvent::ScreenViewEvent(const std::string& screen, bool isDialog) : TelvarEvent("screenView") {
    _fields["screen"] = screen;
    _fields["isDialog"] = isDialog;
}

InstallEvent::InstallEvent(const std::string& type, const std::string& source, const std::string& subSource)
    : TelvarEvent("install") {
    _fields["type"] = type;
    _fields["source"] = source;
    _fields["subSource"] = subSource;
}

SessionEndEvent::SessionEndEvent(const std::string& callStack, const std::string& exception,
                                 const std::string& reason)
    : TelvarEvent("sessionEnd") {
    _fields["callStack"] = callStack;
    _fields["exception"] = exception;
    _fields["reason"] = reason;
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
