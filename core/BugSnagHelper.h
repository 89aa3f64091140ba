#pragma once
// Utilities::BugSnag::BugSnagHelper: the crash reporter's front as the rest of
// the game calls it: breadcrumbs (with a small metadata table and a kind),
// feature flags, handled-error reports and the end of the launch. The
// analytics subsystem installs the reporter once the remote setting that
// switches it on has arrived; with none installed every call does nothing.
// None ever throws to its caller.
//
// Threading: main thread.

#include <exception>
#include <map>
#include <string>

namespace Utilities::BugSnag {

// The reporter's kinds of breadcrumb.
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

class BugSnagHelper {
public:
    // What the crash-report service does with the calls.
    class Reporter {
    public:
        virtual ~Reporter() = default;
        virtual void LogBreadCrumb(const std::string& message) = 0;
        // A breadcrumb with its small metadata table; by default the message alone.
        virtual void LogBreadCrumb(const std::string& message,
                                   const std::map<std::string, std::string>& metadata) {
            (void)metadata;
            LogBreadCrumb(message);
        }
        virtual void LogBreadCrumb(const std::string& message,
                                   const std::map<std::string, std::string>& metadata, BreadcrumbType type) {
            (void)type;
            LogBreadCrumb(message, metadata);
        }
        virtual void Notify(const std::exception& exception) = 0;
        virtual void AddFeatureFlag(const std::string& name, const std::string& variant) {
            (void)name;
            (void)variant;
        }
        virtual void MarkLaunchCompleted() {}
        virtual bool IsBreadcrumbEnabled() const { return true; }
    };

    static void LogBreadCrumb(const std::string& message);
    static void LogBreadCrumb(const std::string& message, const std::map<std::string, std::string>& metadata);
    static void LogBreadCrumb(const std::string& message, const std::map<std::string, std::string>& metadata,
                              BreadcrumbType type);
    static void Notify(const std::exception& exception);
    static void AddFeatureFlag(const std::string& name, const std::string& variant);
    // The preloader's call once loading has finished.
    static void MarkLaunchCompleted();
    // Whether breadcrumbs are recorded now.
    static bool IsBreadcrumbEnabled();

    // Installs the reporter (null removes it); the caller keeps ownership.
    static void SetReporter(Reporter* reporter);
    static Reporter* reporter();
};

}  // namespace Utilities::BugSnag
