/*
 * Compares the cached asset version with the app's version as strictly as two remote flags ask,
 * and keeps its coroutine running while the mismatch prompt is open. The coroutine polls for the
 * flags, reduces both versions to numbers through Key, and ends early when they fit or the device
 * is online. Flags that were read once are shared by all later calls until ResetForTests clears
 * them.
 */
#include "assets/AssetBundleCompatibilityChecker.h"

#include <charconv>
#include <memory>
#include <vector>

#include "app/ApplicationVersion.h"
#include "core/web/ConnectionTester.h"
#include "engine/Time.h"

ApplicationVersion* ApplicationVersion::instance = nullptr;

namespace Moorfield::Core {

namespace {

// Filled only by a successful read, so a failed look-up is tried again on the next call, while a
// later change of the remote setting goes unnoticed.
std::optional<AssetBundleCompatibilityFlags> stored;

// The plain name is read last and so wins over the underscored one. A missing or null member keeps
// the flag's default; only a value of another type fails the read.
bool ReadFlag(const Engine::Json& json, const char* name, bool& out) {
    for (std::string key : {std::string("_") + name, std::string(name)}) {
        auto it = json.find(key);
        if (it == json.end() || it->is_null())
            continue;
        if (!it->is_boolean())
            return false;
        out = it->get<bool>();
    }
    return true;
}

// "1.2.3" gives 12 for two parts and 123 for three. Parts beyond the requested count are not
// looked at, so "1.2.b" has a major key but no minor key.
std::optional<long long> Key(const std::string& version, size_t parts) {
    std::vector<std::string> split;
    size_t start = 0;
    while (true) {
        size_t dot = version.find('.', start);
        split.push_back(version.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos)
            break;
        start = dot + 1;
    }
    if (split.size() < parts)
        return std::nullopt;
    std::string joined;
    for (size_t i = 0; i < parts; ++i) {
        if (split[i].empty())
            return std::nullopt;
        for (char c : split[i])
            if (c < '0' || c > '9')
                return std::nullopt;
        joined += split[i];
    }
    long long value = 0;
    auto [p, ec] = std::from_chars(joined.data(), joined.data() + joined.size(), value);
    // The text holds only digits by now, so a failure here means the number does not fit a long
    // long.
    if (ec != std::errc() || p != joined.data() + joined.size())
        return std::nullopt;
    return value;
}

}  // namespace

std::optional<long long> AssetBundleCompatibilityChecker::MajorKey(const std::string& v) {
    return Key(v, 2);
}
std::optional<long long> AssetBundleCompatibilityChecker::MinorKey(const std::string& v) {
    return Key(v, 3);
}

bool AssetBundleCompatibilityChecker::AreCompatible(const std::string& asset, const std::string& app,
                                                    bool major, bool minor) {
    // An unreadable version cannot be shown to match: it counts as a mismatch where a match is enforced.
    const bool majorOk = !major || (MajorKey(asset) && MajorKey(asset) == MajorKey(app));
    // The asset's key is tested before the comparison because two empty optionals compare equal,
    // and two unreadable versions would otherwise pass as a match.
    const bool minorOk = !minor || (MinorKey(asset) && MinorKey(asset) == MinorKey(app));
    return majorOk && minorOk;
}

std::optional<AssetBundleCompatibilityFlags>
AssetBundleCompatibilityChecker::AssetBundleCompatibilitySettings(const RemoteSettingsReader& remote) {
    if (stored)
        return stored;
    if (!remote.findSettings)
        return std::nullopt;
    try {
        auto json = remote.findSettings("AssetCompatibilitySettings");
        if (!json || !json->is_object())
            return std::nullopt;
        AssetBundleCompatibilityFlags s;
        if (!ReadFlag(*json, "enforceMajorMatch", s._enforceMajorMatch) ||
            !ReadFlag(*json, "enforceMinorMatch", s._enforceMinorMatch))
            return std::nullopt;
        // Stored only after both flags were read, so a half-read setting is never kept.
        stored = s;
    } catch (...) {
        // A throwing look-up counts as no setting for now, and the polling loop may try again.
        return std::nullopt;
    }
    return stored;
}

std::function<bool()> AssetBundleCompatibilityChecker::isConnectedProbe;

void AssetBundleCompatibilityChecker::ResetForTests() {
    stored.reset();
}

Engine::Routine AssetBundleCompatibilityChecker::EnforceAssetAndClientCompability(
    std::string cachedAssetVersion, std::function<void(CloseCallback)> onIncompatibleVersion,
    RemoteSettingsReader remote) {
    const double deadline = Engine::Time::realtimeSinceStartup() + kSettingWaitSeconds;
    auto settings = AssetBundleCompatibilitySettings(remote);
    // Offline, with nothing fetched, no setting can arrive before the device is
    // online, and online a mismatch is let through: waiting changes nothing.
    const auto offline = [] {
        return !(isConnectedProbe ? isConnectedProbe() : ConnectionTester::isConnected());
    };
    while (!settings) {
        // The setting was looked up just before this test, both on entry and after each yield, so
        // one that is already there costs no wait.
        if ((remote.hasFetched && remote.hasFetched()) || offline() ||
            Engine::Time::realtimeSinceStartup() >= deadline)
            break;
        co_yield nullptr;
        settings = AssetBundleCompatibilitySettings(remote);
    }
    // Without a setting both flags are false, and AreCompatible then accepts any pair of versions.
    const bool major = settings && settings->EnforceMajorMatch();
    const bool minor = settings && settings->EnforceMinorMatch();
    if (cachedAssetVersion.empty())
        co_return;
    // Without an application version the text is empty and has no key, so any enforced match
    // fails.
    const std::string app = ApplicationVersion::instance ? ApplicationVersion::instance->version() : "";
    // Connectivity is asked afresh because it may have changed during the wait.
    if (AreCompatible(cachedAssetVersion, app, major, minor) ||
        (isConnectedProbe ? isConnectedProbe() : ConnectionTester::isConnected()))
        co_return;
    // The flag is shared because the prompt may keep its close callback longer than this coroutine
    // lives. Closing before the prompt call even returns also works, as the loop below then never
    // yields.
    auto open = std::make_shared<bool>(true);
    if (onIncompatibleVersion)
        onIncompatibleVersion([open] { *open = false; });
    while (*open)
        co_yield nullptr;
}

}  // namespace Moorfield::Core
