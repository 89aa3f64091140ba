#pragma once
// The crash reports of the platform analytics SDK (the SDK's second crash
// reporter, beside sdk/crashreport): the game only names the user its
// reports carry. LocalCrashReports, the stand-in, keeps every id it is given,
// in order, for the game's tests and its log.
//
// Threading: main thread only.

#include <string>
#include <vector>

namespace Sdk::Analytics {

class CrashReports {
public:
    virtual ~CrashReports() = default;

    // The installed client; null when the program installs none.
    static CrashReports* DefaultInstance();
    static void SetDefaultInstance(CrashReports* client);

    // The id the following crash reports carry.
    virtual void SetUserId(const std::string& id) = 0;
};

class LocalCrashReports final : public CrashReports {
public:
    const std::vector<std::string>& userIds() const { return userIds_; }

    void SetUserId(const std::string& id) override;

private:
    std::vector<std::string> userIds_;
};

}  // namespace Sdk::Analytics
