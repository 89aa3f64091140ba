#pragma once
// AbTestSettings: the A/B test a remote setting came from, read from the
// setting's member "abTestSettings" ("testName" and "testGroup", also under
// "_testName" and "_testGroup"), and its report to analytics: once per player,
// the first time a setting with a new test name and a valid group arrives.
//
// The report stores the name in the player's joined tests and asks for a save
// before it sends "abTest", so a test is never reported twice even when the
// send fails; a later setting with the same name stops at the look-up.
//
// Threading: main thread only; the awaits resume on the frame loop.

#include <optional>
#include <string>

#include "engine/Async.h"
#include "engine/Cancellation.h"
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

    // Starts the report and returns; it runs on by itself and ends silently
    // when the token is cancelled. It works on copies of the two strings, so
    // the record may go first.
    void SendTelvarEvent(Engine::CancellationToken token) const;

    // Whether the player has not joined the test yet; false (logged) when the
    // joined set cannot be read. Waits for the player's record first.
    static Engine::Async<bool> IsNewTestName(std::string testName, Engine::CancellationToken token);
    // Adds the name to the player's joined tests and, when that worked, asks the
    // save store to save both stores.
    static Engine::Async<void> AddTestNameToUserData(std::string testName, Engine::CancellationToken token);
    // Completes once a game controller runs with a loaded user record and its
    // UserData exists; checked once per frame.
    static Engine::Async<void> WaitForDependenciesAsync(Engine::CancellationToken token);

private:
    std::string _testName;
    std::string _testGroup;
};

}  // namespace Services::RemoteConfig
