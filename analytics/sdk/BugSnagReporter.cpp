/*
 * Gates and forwards crash reports, breadcrumbs and feature flags to the crash-report client.
 * BugSnagService waits for the first fetched remote values and passes the setting to
 * BugSnagReporter::Initialize, which configures and starts the client, then registers the reporter
 * with BugSnagHelper. Reporting calls do nothing until _started is set and the stored setting is
 * enabled. Failures inside the client are caught here, so they do not reach the game code that
 * wanted to report something.
 */
#include "analytics/sdk/BugSnagReporter.h"

#include "analytics/remoteconfig/RemoteConfigComponent.h"
#include "app/ServiceLocator.h"
#include "core/Debug.h"
#include "engine/Demangle.h"
#include "engine/Time.h"
#include "player/records/AbTestNames.h"
#include "save/GenericStore.h"

namespace Utilities::BugSnag {

using Moorfield::Core::Debug;
using Sdk::CrashReport::CrashReportClient;

void BugSnagReporter::LaunchInfo::Start() {
    _startFrame = Engine::Time::frameCount();
    _startTime = Engine::Time::realtimeSinceStartup();
}

void BugSnagReporter::LaunchInfo::Stop() {
    _endFrame = Engine::Time::frameCount();
    _endTime = Engine::Time::realtimeSinceStartup();
}

Engine::Json BugSnagReporter::LaunchInfo::Section() const {
    // Before Stop the end values are still 0, so a negative difference means the launch is running
    // and the current time is used instead. Started at 2.5 s and asked at 10 s, the first result
    // is -2.5 and the section says 7.5; after a Stop at 12 s it stays at 9.5. Frames work the same
    // way.
    double seconds = _endTime - _startTime;
    if (seconds < 0)
        seconds = Engine::Time::realtimeSinceStartup() - _startTime;
    int64_t frames = _endFrame - _startFrame;
    if (frames < 0)
        frames = Engine::Time::frameCount() - _startFrame;
    Engine::Json section = Engine::Json::object();
    section["status"] = _endTime == 0 ? "loading" : "completed";
    section["launchSeconds"] = seconds;
    section["launchFrames"] = frames;
    section["totalFrames"] = Engine::Time::frameCount();
    return section;
}

BugSnagReporter& BugSnagReporter::instance() {
    // Never deleted, so the raw pointers held by the error callback and by BugSnagHelper stay
    // valid during shutdown too.
    static BugSnagReporter* reporter = new BugSnagReporter();  // lives for the process
    return *reporter;
}

void BugSnagReporter::ResetForTests() {
    // BugSnagHelper keeps its pointer to this reporter, but with _started false calls arriving
    // through it return early.
    _settings.reset();
    _launchInfo = {};
    _started = false;
    _initialized.Clear();
}

void BugSnagReporter::Initialize(std::shared_ptr<Services::RemoteConfig::BugSnagSettings> settings) {
    // Once started the reporter runs for the rest of the process, through game resets.
    if (_started)
        return;
    // Stored before the check because ReportingEnabled reads _settings; a null or disabled setting
    // ends here. _started is still false, so a later call may try again with another setting.
    _settings = std::move(settings);
    if (!ReportingEnabled())
        return;
    CrashReportClient* client = CrashReportClient::DefaultInstance();
    if (client == nullptr) {
        Debug::LogError("[BugSnag] No crash reporter is installed; crash reporting stays off");
        return;
    }
    try {
        // The client's own configuration is the base and the setting overrides it. The error types
        // stay as loaded when the setting has none.
        Sdk::CrashReport::Configuration configuration = client->LoadConfiguration();
        const auto& s = *_settings;
        // These flags are matched by position, so their order must follow the client's type.
        if (const auto& types = s.EnabledErrorTypes())
            configuration.enabledErrorTypes = {types->ANRs,    types->AppHangs,     types->OOMs,
                                               types->Crashes, types->ThermalKills, types->EngineLogErrors};
        configuration.breadcrumbLogLevel = s.BreadcrumbsLogLevel();
        configuration.notifyLogLevel = s.NotifyLogLevel();
        configuration.maximumLogsTimePeriodSeconds = s.MaximumLogsTimePeriod();
        configuration.launchDurationMillis = s.LaunchDurationMillis();
        configuration.sendLaunchCrashesSynchronously = s.SendLaunchCrashesSynchronously();
        configuration.autoDetectErrors = s.AutoDetectErrors();
        configuration.maximumBreadcrumbs = s.MaximumBreadcrumbs();
        configuration.maxPersistedEvents = s.MaxPersistedEvents();
        configuration.secondsPerUniqueLog = s.SecondsPerUniqueLog();
        // The section is built when the callback runs, not now, so it shows the launch as it
        // stands at the time of the error.
        if (s.EnableLaunchInfo())
            configuration.onError.push_back([this](Sdk::CrashReport::Report& report) {
                report.metadata["LaunchInfo"] = _launchInfo.Section();
                return true;
            });
        client->Start(std::move(configuration));
    } catch (const std::exception& e) {
        Debug::LogErrorFormat("[BugSnag] The crash reporter did not start\n{0}", e.what());
        return;
    }
    // Reached only when the client's Start did not throw. The helper is registered before the
    // event fires, so subscribers of Initialized can already report through it.
    _started = true;
    if (_settings->EnableLaunchInfo())
        _launchInfo.Start();
    BugSnagHelper::SetReporter(this);
    _initialized.Invoke();
}

void BugSnagReporter::MarkLaunchCompleted() {
    if (!ReportingEnabled() || !_started)
        return;
    // Only a duration of 0 leaves the end of the launch to this call. With 5000, say, the client
    // was given that duration at start and is not told here, but the launch info is stopped either
    // way.
    if (_settings->LaunchDurationMillis() == 0)
        if (CrashReportClient* client = CrashReportClient::DefaultInstance())
            client->MarkLaunchCompleted();
    if (_settings->EnableLaunchInfo())
        _launchInfo.Stop();
}

// The store is read only after the player's data is there. If it is already loaded, the routine
// finishes without waiting a frame.
Engine::Routine BugSnagReporter::SetUserID() {
    while (!PlayerAbTestNames::HasCurrentUserData())
        co_yield nullptr;
    auto& store = Moorfield::GenericStore::GenericStore::instance();
    if (CrashReportClient* client = CrashReportClient::DefaultInstance())
        client->SetUser(store.uid(), "", store.gameServicesID());
}

bool BugSnagReporter::IsBreadcrumbEnabled() const {
    return _started && ReportingEnabled() && _settings->BreadcrumbEnabled();
}

void BugSnagReporter::Breadcrumb(const std::string& message,
                                 const std::map<std::string, std::string>* metadata, BreadcrumbType type) {
    if (!IsBreadcrumbEnabled())
        return;
    try {
        // No metadata stays an empty optional, while an empty map becomes an empty JSON object, so
        // the client can tell the two apart.
        std::optional<Engine::Json> table;
        if (metadata) {
            table = Engine::Json::object();
            for (const auto& [key, value] : *metadata)
                (*table)[key] = value;
        }
        // The type is converted through its number, so both enums must keep the same values in
        // step.
        if (CrashReportClient* client = CrashReportClient::DefaultInstance())
            client->LeaveBreadcrumb(message, table, Sdk::CrashReport::BreadcrumbType(int(type)));
    } catch (const std::exception& e) {
        Notify(e);
    }
}

void BugSnagReporter::LogBreadCrumb(const std::string& message) {
    Breadcrumb(message, nullptr, BreadcrumbType::Manual);
}

void BugSnagReporter::LogBreadCrumb(const std::string& message,
                                    const std::map<std::string, std::string>& metadata) {
    Breadcrumb(message, &metadata, BreadcrumbType::Manual);
}

void BugSnagReporter::LogBreadCrumb(const std::string& message,
                                    const std::map<std::string, std::string>& metadata, BreadcrumbType type) {
    Breadcrumb(message, &metadata, type);
}

void BugSnagReporter::AddFeatureFlag(const std::string& name, const std::string& variant) {
    // Feature flags follow the breadcrumb switch; Notify does not, and reports errors even with
    // breadcrumbs off.
    if (!IsBreadcrumbEnabled())
        return;
    try {
        if (CrashReportClient* client = CrashReportClient::DefaultInstance())
            client->AddFeatureFlag(name, variant);
    } catch (const std::exception& e) {
        Notify(e);
    }
}

void BugSnagReporter::Notify(const std::exception& exception) {
    if (!ReportingEnabled() || !_started)
        return;
    try {
        // typeid on the reference gives the thrown class, such as std::out_of_range, rather than
        // std::exception.
        if (CrashReportClient* client = CrashReportClient::DefaultInstance())
            client->Notify(Engine::DemangledName(typeid(exception)), exception.what());
    } catch (const std::exception& e) {
        // Logged rather than passed to Notify again, which could repeat the same failure without
        // end.
        Debug::LogErrorFormat("[BugSnag] A report could not be sent\n{0}", e.what());
    }
}

void BugSnagService::Awake() {
    ServiceLocator::instance().SetService(this);
}

void BugSnagService::OnDestroy() {
    // The handler captures this, so the subscription is let go before the component goes away.
    _fetched = {};
    ServiceLocator::instance().RemoveService(this);
    ServiceBase::OnDestroy();
}

void BugSnagService::Initialize() {
    if (_isInitialized)
        return;
    ServiceBase::Initialize();
    if (auto* remote = Services::RemoteConfig::RemoteConfigComponent::Instance())
        _fetched = remote->RemoteConfigFetched().Subscribe([this] { OnRemoteConfigFetched(); });
}

void BugSnagService::OnRemoteConfigFetched() {
    // Dropped on the first fetch, whatever the setting says, so a later fetch in the run does not
    // start the reporter. Without a remote component null is passed on, which leaves reporting
    // off.
    _fetched = {};
    auto* remote = Services::RemoteConfig::RemoteConfigComponent::Instance();
    BugSnagReporter::instance().Initialize(
        remote ? remote->FindSettings<Services::RemoteConfig::BugSnagSettings>(
                     Services::RemoteConfig::RemoteConfigKeys::BugSnag)
               : nullptr);
}

}  // namespace Utilities::BugSnag
