/*
 * Reads A/B test details out of a setting's JSON and reports each newly joined test to analytics
 * in a detached coroutine. SendTelvarEvent starts ReportOnce, which waits for the player's data,
 * drops unusable or known tests, stores the name and only then sends the event. The stored set of
 * names is what carries the memory from one report to the next. The two steps that touch it handle
 * their own errors but pass cancellation up, so that ReportOnce alone ends the run.
 */
#include "engine/StringCopyWarnings.h"  // first: GCC 12 reports std::string's own copies here

#include "analytics/remoteconfig/AbTestSettings.h"

#include <exception>
#include <vector>

#include "analytics/ports/Telvar.h"
#include "core/Debug.h"
#include "player/records/AbTestNames.h"
#include "save/GenericStore.h"

namespace Services::RemoteConfig {

namespace {

bool DependenciesMissing() {
    return !PlayerAbTestNames::HasCurrentUserData();
}

// Takes its strings by value because they must live in the coroutine's frame across the awaits.
// The group's validity arrives as a ready answer, so the record it came from is not needed again.
Engine::Async<void> ReportOnce(std::string testName, std::string testGroup, bool validGroup,
                               Engine::CancellationToken token) {
    try {
        co_await AbTestSettings::WaitForDependenciesAsync(token);
        if (testName.empty() || !validGroup)
            co_return;
        const bool isNew = co_await AbTestSettings::IsNewTestName(testName, token);
        if (!isNew)
            co_return;
        // Storing comes before sending, so a later setting with this name is stopped by the
        // look-up above.
        co_await AbTestSettings::AddTestNameToUserData(testName, token);
        Moorfield::Services::Telvar::Telvar::Instance().SendEvent(
            Moorfield::Services::Telvar::ABTestEvent(testName, testGroup));
    } catch (const Engine::OperationCanceledException&) {
        // The service that asked for the report is gone: end without a word.
    } catch (const std::exception& e) {
        Moorfield::Core::Debug::LogErrorFormat(
            "#RemoteConfig# Failed to send Telvar event for test: {0}\n{1}", testName, e.what());
    }
}

}  // namespace

void AbTestSettings::SendTelvarEvent(Engine::CancellationToken token) const {
    Engine::Async<void> report = ReportOnce(_testName, _testGroup, IsValidGroup(), std::move(token));
    std::move(report).Forget();
}

Engine::Async<void> AbTestSettings::WaitForDependenciesAsync(Engine::CancellationToken token) {
    co_await Engine::WaitUntil([] { return !DependenciesMissing(); }, token);
}

// False covers both "already joined" and "could not tell", so a failed look-up leads to no report
// rather than a possible repeat.
Engine::Async<bool> AbTestSettings::IsNewTestName(std::string testName, Engine::CancellationToken token) {
    token.ThrowIfCancellationRequested();
    try {
        if (DependenciesMissing())
            co_await WaitForDependenciesAsync(token);
        // The pointer is used at once, with no await between fetching and reading it, so the
        // player's data cannot be swapped on the main thread in the meantime.
        const std::unordered_set<std::string>* names = PlayerAbTestNames::CurrentAbTestNames();
        if (names == nullptr) {
            Moorfield::Core::Debug::LogError("#RemoteConfig# UserData.ABTestNames is null");
            co_return false;
        }
        co_return !names->contains(testName);
    } catch (const Engine::OperationCanceledException&) {
        // Passed on so that ReportOnce stops quietly; turning it into false here would hide the
        // cancellation from the caller.
        throw;
    } catch (const std::exception& e) {
        Moorfield::Core::Debug::LogErrorFormat("#RemoteConfig# Failed to parse test name: {0}\n{1}", testName,
                                               e.what());
    }
    co_return false;
}

Engine::Async<void> AbTestSettings::AddTestNameToUserData(std::string testName,
                                                          Engine::CancellationToken token) {
    token.ThrowIfCancellationRequested();
    try {
        if (DependenciesMissing())
            co_await WaitForDependenciesAsync(token);
        // A save is asked for only when the set really changed. It is not awaited, so the report
        // does not wait for it to finish.
        if (PlayerAbTestNames::TryAddNewAbTestName(std::vector<std::string>{testName}))
            Moorfield::GenericStore::GenericStore::instance().SaveAsync(
                nullptr, Moorfield::GenericStore::StoreServiceType::Both);
    } catch (const Engine::OperationCanceledException&) {
        throw;
    } catch (const std::exception& e) {
        Moorfield::Core::Debug::LogErrorFormat(
            "#RemoteConfig# Failed to add test name to User Data: {0}\n{1}", testName, e.what());
    }
}

// None means there is no test at all. An object without usable names still gives a record, with
// empty strings, which ReportOnce then discards.
std::optional<AbTestSettings> AbTestSettings::FromSetting(const Engine::Json& setting) {
    if (!setting.is_object())
        return std::nullopt;
    auto it = setting.find("abTestSettings");
    if (it == setting.end() || !it->is_object())
        return std::nullopt;
    AbTestSettings out;
    // The plain key is tried first and the underscored one second, so the latter wins when both
    // are strings: "testName" = "a" with "_testName" = "b" gives "b". A member of another type is
    // ignored and leaves the earlier value in place.
    for (auto [field, name] :
         {std::pair{&out._testName, "testName"}, std::pair{&out._testGroup, "testGroup"}})
        for (std::string key : {std::string(name), "_" + std::string(name)}) {
            auto member = it->find(key);
            if (member != it->end() && member->is_string())
                *field = member->get<std::string>();
        }
    return out;
}

bool AbTestSettings::IsValidGroup() const {
    // The whole text: "Control", or "Variant", one white-space character, then capitals A to Z.
    if (_testGroup == "Control")
        return true;
    const std::string prefix = "Variant";
    // The shortest match has 9 characters, as in "Variant A": 7 for the prefix, one space and one
    // capital. This check also keeps the index reads below in range.
    if (_testGroup.size() < prefix.size() + 2 || _testGroup.compare(0, prefix.size(), prefix) != 0)
        return false;
    const char space = _testGroup[prefix.size()];
    if (space != ' ' && space != '\t' && space != '\n' && space != '\r' && space != '\f' && space != '\v')
        return false;
    // Everything after the single space must be a capital, so "Variant AB" passes while "Variant
    // a", "Variant A1" and a name with two spaces fail.
    for (size_t i = prefix.size() + 1; i < _testGroup.size(); ++i)
        if (_testGroup[i] < 'A' || _testGroup[i] > 'Z')
            return false;
    return true;
}

}  // namespace Services::RemoteConfig
