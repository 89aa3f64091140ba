#pragma once
// AbTestSettings: the A/B test a remote setting came from, read from the
// setting's member "abTestSettings" ("testName" and "testGroup", also under
// "_testName" and "_testGroup").
//
// Threading: main thread only.

#include <optional>
#include <string>

#include "engine/Json.h"

namespace Services::RemoteConfig {

class AbTestSettings {
public:
    AbTestSettings() = default;
    AbTestSettings(std::string testName, std::string testGroup)
        : _testName(std::move(testName)), _testGroup(std::move(testGroup)) {}

    // The settings inside a setting's JSON, or none without an "abTestSettings" object.
    static std::optional<AbTestSettings> FromSetting(const Engine::Json& setting);

    const std::string& TestName() const { return _testName; }
    const std::string& TestGroup() const { return _testGroup; }
    // "Control", or "Variant", one white-space character and one or more capitals A to Z.
    bool IsValidGroup() const;

private:
    std::string _testName;
    std::string _testGroup;
};

}  // namespace Services::RemoteConfig
