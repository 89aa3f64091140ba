#pragma once
// Utilities::BugSnag::BugSnagReporter: the crash reporter behind
// BugSnagHelper. It stays inert until Initialize receives the remote setting
// "BugSnag": with no setting, or a disabled one, nothing is ever reported in
// the run. Once started, handled errors are reported, and breadcrumbs and
// feature flags are recorded only while the setting's breadcrumb switch is on.
// With the setting's launch info on, every report carries a "LaunchInfo"
// section: "status" ("loading" or "completed"), "launchSeconds",
// "launchFrames" and "totalFrames".
//
// BugSnagService is the service component that starts it on the first merge of
// remote values of a run.
//
// Threading: main thread only.

#include <cstdint>
#include <memory>

#include "analytics/remoteconfig/RemoteSettings.h"
#include "core/BugSnagHelper.h"
#include "core/ServiceBase.h"
#include "engine/Event.h"
#include "engine/Json.h"
#include "engine/Routine.h"
#include "sdk/crashreport/CrashReportClient.h"

namespace Utilities::BugSnag {

class BugSnagReporter final : public BugSnagHelper::Reporter {
public:
    // Frames and times of the launch, from the reporter's start to the end of loading.
    struct LaunchInfo {
        int64_t _startFrame = 0;
        int64_t _endFrame = 0;
        double _startTime = 0;
        double _endTime = 0;
        void Start();
        void Stop();
        bool IsCompleted() const { return _endTime != 0; }
        // The "LaunchInfo" report section.
        Engine::Json Section() const;
    };

    // The process's reporter, over the installed crash-report client.
    static BugSnagReporter& instance();

    // Starts the reporter with the setting; called once per run.
    void Initialize(std::shared_ptr<Services::RemoteConfig::BugSnagSettings> settings);
    Engine::Subscribable<>& Initialized() { return _initialized; }
    bool started() const { return _started; }
    const std::shared_ptr<Services::RemoteConfig::BugSnagSettings>& settings() const { return _settings; }
    const LaunchInfo& launchInfo() const { return _launchInfo; }

    // Waits a frame at a time for the loaded player and the save store, then
    // names the user in reports (uid, no e-mail, the game-services id).
    Engine::Routine SetUserID();

    void LogBreadCrumb(const std::string& message) override;
    void LogBreadCrumb(const std::string& message,
                       const std::map<std::string, std::string>& metadata) override;
    void LogBreadCrumb(const std::string& message, const std::map<std::string, std::string>& metadata,
                       BreadcrumbType type) override;
    void Notify(const std::exception& exception) override;
    void AddFeatureFlag(const std::string& name, const std::string& variant) override;
    void MarkLaunchCompleted() override;
    bool IsBreadcrumbEnabled() const override;

    // Back to the state before Initialize (tests; a fresh process otherwise).
    void ResetForTests();

private:
    bool ReportingEnabled() const { return _settings && _settings->IsEnabled(); }
    void Breadcrumb(const std::string& message, const std::map<std::string, std::string>* metadata,
                    BreadcrumbType type);

    std::shared_ptr<Services::RemoteConfig::BugSnagSettings> _settings;
    LaunchInfo _launchInfo;
    bool _started = false;
    Engine::Event<> _initialized;
};

// Starts the crash reporter once the first remote values of the run are in.
class BugSnagService final : public ServiceBase {
public:
    void Initialize() override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnRemoteConfigFetched();
    Engine::Subscription _fetched;
};

}  // namespace Utilities::BugSnag
