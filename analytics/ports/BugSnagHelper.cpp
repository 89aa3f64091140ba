/*
 * Forwards breadcrumbs and exceptions to one installed reporter; without one the calls do nothing.
 * A std::exception thrown by the reporter is logged here instead of reaching the caller, so it
 * does not interrupt the code that reports.
 */
#include "analytics/ports/BugSnagHelper.h"

#include "engine/Log.h"

namespace Utilities::BugSnag {

namespace {
// Not owned: nothing here deletes it, so it must stay valid until SetReporter replaces or clears
// it.
BugSnagHelper::Reporter* installed = nullptr;
}  // namespace

void BugSnagHelper::LogBreadCrumb(const std::string& message) {
    if (!installed)
        return;
    try {
        installed->LogBreadCrumb(message);
    } catch (const std::exception& e) {
        Engine::Log(Engine::LogType::Exception, e.what());
    }
}

void BugSnagHelper::LogBreadCrumb(const std::string& message,
                                  const std::map<std::string, std::string>& metadata) {
    if (!installed)
        return;
    try {
        installed->LogBreadCrumb(message, metadata);
    } catch (const std::exception& e) {
        Engine::Log(Engine::LogType::Exception, e.what());
    }
}

void BugSnagHelper::Notify(const std::exception& exception) {
    if (!installed)
        return;
    try {
        installed->Notify(exception);
    } catch (const std::exception& e) {
        // Logs the reporter's own failure, not the exception that was to be reported.
        Engine::Log(Engine::LogType::Exception, e.what());
    }
}

void BugSnagHelper::SetReporter(Reporter* reporter) {
    installed = reporter;
}

BugSnagHelper::Reporter* BugSnagHelper::reporter() {
    return installed;
}

}  // namespace Utilities::BugSnag
