/*
 * Keeps the program-wide crash report client, null until set and not owned, and records user ids
 * locally.
 */
#include "sdk/analytics/CrashReports.h"

#include "engine/Log.h"

namespace Sdk::Analytics {

namespace {
CrashReports* installed = nullptr;
}  // namespace

CrashReports* CrashReports::DefaultInstance() {
    return installed;
}

void CrashReports::SetDefaultInstance(CrashReports* client) {
    installed = client;
}

// Repeated ids are kept and logged again.
void LocalCrashReports::SetUserId(const std::string& id) {
    userIds_.push_back(id);
    Engine::Log(Engine::LogType::Log, "[CrashReports] user id: " + id);
}

}  // namespace Sdk::Analytics
