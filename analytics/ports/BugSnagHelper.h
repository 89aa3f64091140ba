#pragma once
// Utilities::BugSnag::BugSnagHelper: the crash reporter's front as the rest of
// the game calls it: breadcrumbs and handled-error reports. The crash-report
// subsystem installs the reporter; with none installed both calls do nothing.
// Neither ever throws to its caller.
//
// Threading: main thread.

#include <exception>
#include <map>
#include <string>

namespace Utilities::BugSnag {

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
        virtual void Notify(const std::exception& exception) = 0;
    };

    static void LogBreadCrumb(const std::string& message);
    static void LogBreadCrumb(const std::string& message, const std::map<std::string, std::string>& metadata);
    static void Notify(const std::exception& exception);

    // Installs the reporter (null removes it); the caller keeps ownership.
    static void SetReporter(Reporter* reporter);
    static Reporter* reporter();
};

}  // namespace Utilities::BugSnag
