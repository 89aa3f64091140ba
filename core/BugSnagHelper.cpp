/*
 * Forwards each static call to the one installed reporter through Guarded, which skips the call
 * when none is installed and logs a std::exception the reporter throws. SetReporter changes the
 * pointer that all these calls share, so a call made before a reporter is installed is dropped,
 * not queued.
 */
#include "core/BugSnagHelper.h"

#include "engine/Log.h"

namespace Utilities::BugSnag {

namespace {

// Not owned here: whoever installed the reporter must pass null to SetReporter before destroying
// it, as later calls dereference this pointer.
BugSnagHelper::Reporter* installed = nullptr;

// Runs one reporter call; the reporter's own failure is logged, never passed on.
template <class F>
void Guarded(F&& call) {
    if (!installed)
        return;
    try {
        call(*installed);
    } catch (const std::exception& e) {
        Engine::Log(Engine::LogType::Exception, e.what());
    }
}

}  // namespace

void BugSnagHelper::LogBreadCrumb(const std::string& message) {
    Guarded([&](Reporter& r) { r.LogBreadCrumb(message); });
}

void BugSnagHelper::LogBreadCrumb(const std::string& message,
                                  const std::map<std::string, std::string>& metadata) {
    Guarded([&](Reporter& r) { r.LogBreadCrumb(message, metadata); });
}

void BugSnagHelper::LogBreadCrumb(const std::string& message,
                                  const std::map<std::string, std::string>& metadata, BreadcrumbType type) {
    Guarded([&](Reporter& r) { r.LogBreadCrumb(message, metadata, type); });
}

void BugSnagHelper::Notify(const std::exception& exception) {
    Guarded([&](Reporter& r) { r.Notify(exception); });
}

void BugSnagHelper::AddFeatureFlag(const std::string& name, const std::string& variant) {
    Guarded([&](Reporter& r) { r.AddFeatureFlag(name, variant); });
}

void BugSnagHelper::MarkLaunchCompleted() {
    Guarded([](Reporter& r) { r.MarkLaunchCompleted(); });
}

bool BugSnagHelper::IsBreadcrumbEnabled() {
    // Stays false when no reporter is installed or its query throws, because Guarded then returns
    // without the assignment.
    bool enabled = false;
    Guarded([&](Reporter& r) { enabled = r.IsBreadcrumbEnabled(); });
    return enabled;
}

void BugSnagHelper::SetReporter(Reporter* reporter) {
    installed = reporter;
}

BugSnagHelper::Reporter* BugSnagHelper::reporter() {
    return installed;
}

}  // namespace Utilities::BugSnag
