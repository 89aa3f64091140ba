#pragma once
// Test double of the crash reporter: while it lives it is installed and keeps
// every breadcrumb and every notified error's message.

#include <map>
#include <string>
#include <vector>

#include "core/BugSnagHelper.h"

namespace Testing {

class FakeBugSnag final : public Utilities::BugSnag::BugSnagHelper::Reporter {
public:
    FakeBugSnag() { Utilities::BugSnag::BugSnagHelper::SetReporter(this); }
    ~FakeBugSnag() override { Utilities::BugSnag::BugSnagHelper::SetReporter(nullptr); }
    FakeBugSnag(const FakeBugSnag&) = delete;
    FakeBugSnag& operator=(const FakeBugSnag&) = delete;

    void LogBreadCrumb(const std::string& message) override { breadcrumbs.push_back(message); }
    void LogBreadCrumb(const std::string& message,
                       const std::map<std::string, std::string>& metadata) override {
        breadcrumbs.push_back(message);
        breadcrumbMetadata.push_back(metadata);
    }
    void Notify(const std::exception& exception) override { notified.push_back(exception.what()); }

    std::vector<std::string> breadcrumbs;
    std::vector<std::string> notified;
    // The metadata of each breadcrumb that carried some, in order.
    std::vector<std::map<std::string, std::string>> breadcrumbMetadata;
};

}  // namespace Testing
