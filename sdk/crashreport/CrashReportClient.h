#pragma once
// The crash-reporting SDK as the game calls it: a configuration loaded from
// the reporter's own settings resource, start, launch completion, the user,
// breadcrumbs, feature flags and handled errors; and LocalCrashReporter, the
// stand-in that keeps everything it is given, builds each handled error's
// report through the on-error callbacks and keeps the reports it would send.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Json.h"

namespace Sdk::CrashReport {

enum class BreadcrumbType {
    Navigation = 0,
    Request = 1,
    Process = 2,
    Log = 3,
    User = 4,
    State = 5,
    Error = 6,
    Manual = 7
};

struct EnabledErrorTypes {
    bool ANRs = true;
    bool AppHangs = true;
    bool OOMs = true;
    bool Crashes = true;
    bool ThermalKills = true;
    bool EngineLogErrors = true;
};

// One error report: what happened and its metadata sections.
struct Report {
    std::string errorClass;
    std::string message;
    std::map<std::string, Engine::Json> metadata;
};

struct Configuration {
    std::string apiKey;
    EnabledErrorTypes enabledErrorTypes;
    int breadcrumbLogLevel = 0;
    int notifyLogLevel = 0;
    double maximumLogsTimePeriodSeconds = 0;
    int64_t launchDurationMillis = 0;
    bool sendLaunchCrashesSynchronously = false;
    bool autoDetectErrors = false;
    int maximumBreadcrumbs = 0;
    int maxPersistedEvents = 0;
    double secondsPerUniqueLog = 0;
    // Each may add sections; a callback answering false keeps the report back.
    std::vector<std::function<bool(Report&)>> onError;
};

struct Breadcrumb {
    std::string message;
    std::optional<Engine::Json> metadata;
    BreadcrumbType type = BreadcrumbType::Manual;
};

struct User {
    std::string id, email, name;
};

class ReporterError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CrashReportClient {
public:
    virtual ~CrashReportClient() = default;

    static CrashReportClient* DefaultInstance();
    static void SetDefaultInstance(CrashReportClient* client);

    virtual Configuration LoadConfiguration() = 0;
    virtual void Start(Configuration configuration) = 0;
    virtual void MarkLaunchCompleted() = 0;
    virtual void SetUser(const std::string& id, const std::string& email, const std::string& name) = 0;
    virtual void LeaveBreadcrumb(const std::string& message, const std::optional<Engine::Json>& metadata,
                                 BreadcrumbType type) = 0;
    virtual void AddFeatureFlag(const std::string& name, const std::string& variant) = 0;
    virtual void Notify(const std::string& errorClass, const std::string& message) = 0;
};

class LocalCrashReporter final : public CrashReportClient {
public:
    // The key the settings resource holds; empty in tests.
    explicit LocalCrashReporter(std::string apiKey = {}) : apiKey_(std::move(apiKey)) {}

    // The next breadcrumb, feature flag or notify throws ReporterError.
    void FailNextCall() { failNext_ = true; }

    bool started() const { return started_.has_value(); }
    const std::optional<Configuration>& startedWith() const { return started_; }
    int launchCompletions() const { return launchCompletions_; }
    const std::vector<User>& users() const { return users_; }
    const std::vector<Breadcrumb>& breadcrumbs() const { return breadcrumbs_; }
    const std::vector<std::pair<std::string, std::string>>& featureFlags() const { return featureFlags_; }
    // The reports the callbacks let through.
    const std::vector<Report>& sentReports() const { return sent_; }

    Configuration LoadConfiguration() override;
    void Start(Configuration configuration) override;
    void MarkLaunchCompleted() override { ++launchCompletions_; }
    void SetUser(const std::string& id, const std::string& email, const std::string& name) override {
        users_.push_back({id, email, name});
    }
    void LeaveBreadcrumb(const std::string& message, const std::optional<Engine::Json>& metadata,
                         BreadcrumbType type) override;
    void AddFeatureFlag(const std::string& name, const std::string& variant) override;
    void Notify(const std::string& errorClass, const std::string& message) override;

private:
    void MaybeFail();

    std::string apiKey_;
    bool failNext_ = false;
    std::optional<Configuration> started_;
    int launchCompletions_ = 0;
    std::vector<User> users_;
    std::vector<Breadcrumb> breadcrumbs_;
    std::vector<std::pair<std::string, std::string>> featureFlags_;
    std::vector<Report> sent_;
};

}  // namespace Sdk::CrashReport
