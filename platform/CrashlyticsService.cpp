/*
 * Reads the account uid through Sources and passes it to the crash report client if both exist,
 * then marks the service initialised.
 */
#include "platform/CrashlyticsService.h"

#include "engine/Log.h"
#include "sdk/analytics/CrashReports.h"

namespace Services {

void CrashlyticsService::Initialize() {
    if (_isInitialized)
        return;
    InitLogBreadCrumb("CrashlyticsService");
    const std::string uid = _sources.uid ? _sources.uid() : std::string();
    Sdk::Analytics::CrashReports* reports = Sdk::Analytics::CrashReports::DefaultInstance();
    // The client is tested first, so when both the client and the uid are missing only the
    // client's line is logged.
    if (reports == nullptr)
        Engine::Log(Engine::LogType::Log,
                    "#CrashlyticsService# No crash reports client: the user is not named");
    else if (uid.empty())
        Engine::Log(Engine::LogType::Log,
                    "#CrashlyticsService# The save has no user id: the user is not named");
    else
        reports->SetUserId(uid);
    ServiceBase::Initialize();
}

}  // namespace Services
