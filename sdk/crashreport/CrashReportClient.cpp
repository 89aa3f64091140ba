/*
 * Keeps crash-reporting calls in memory. Start stores a configuration, and until then breadcrumbs,
 * feature flags and errors are dropped without a word. The scripted failure is tested ahead of
 * that, so it throws even before Start. Errors pass through the configuration's callbacks before
 * they are kept.
 */
#include "sdk/crashreport/CrashReportClient.h"

namespace Sdk::CrashReport {

namespace {
// Not owned: whoever installs a client must replace or clear it before destroying it.
CrashReportClient* installed = nullptr;
}  // namespace

CrashReportClient* CrashReportClient::DefaultInstance() {
    return installed;
}

void CrashReportClient::SetDefaultInstance(CrashReportClient* client) {
    installed = client;
}

Configuration LocalCrashReporter::LoadConfiguration() {
    Configuration configuration;
    configuration.apiKey = apiKey_;
    return configuration;
}

void LocalCrashReporter::Start(Configuration configuration) {
    started_ = std::move(configuration);
}

void LocalCrashReporter::MaybeFail() {
    if (failNext_) {
        failNext_ = false;
        throw ReporterError("the crash reporter refused the call");
    }
}

void LocalCrashReporter::LeaveBreadcrumb(const std::string& message,
                                         const std::optional<Engine::Json>& metadata, BreadcrumbType type) {
    MaybeFail();
    if (!started_)
        return;
    breadcrumbs_.push_back({message, metadata, type});
    // With a limit of 3, the fourth push makes the size 4 and the oldest goes; zero or less sets
    // no limit.
    const int limit = started_->maximumBreadcrumbs;
    if (limit > 0 && breadcrumbs_.size() > size_t(limit))
        breadcrumbs_.erase(breadcrumbs_.begin());
}

void LocalCrashReporter::AddFeatureFlag(const std::string& name, const std::string& variant) {
    MaybeFail();
    if (started_)
        featureFlags_.emplace_back(name, variant);
}

void LocalCrashReporter::Notify(const std::string& errorClass, const std::string& message) {
    MaybeFail();
    if (!started_)
        return;
    Report report{errorClass, message, {}};
    // Callbacks share one report, so later ones see sections added earlier; the first false drops
    // it.
    for (const auto& callback : started_->onError)
        if (callback && !callback(report))
            return;
    sent_.push_back(std::move(report));
}

}  // namespace Sdk::CrashReport
