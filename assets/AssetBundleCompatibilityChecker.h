#pragma once
// The check, after the bundles are loaded, that the cached asset version fits
// the app's version as strictly as the remote setting "AssetCompatibilitySettings"
// asks. Offline with a mismatch it hands over to the incompatible-assets
// prompt and waits until the prompt closes; online a mismatch is let through.
//
// The wait for the setting is bounded: it ends once the remote configuration
// has fetched and the setting is missing or does not parse, at once when the
// device is offline with nothing fetched (no setting can come before it is
// online, where a mismatch passes anyway), or after 10 seconds of real time;
// both flags are then false.
//
// Threading: main thread only.

#include <functional>
#include <optional>
#include <string>

#include "engine/Json.h"
#include "engine/Routine.h"

namespace Moorfield::Core {

// The two switches of the remote setting "AssetCompatibilitySettings" as the
// check reads them (the setting itself is the analytics subsystem's, built
// after this one).
struct AssetBundleCompatibilityFlags {
    bool _enforceMajorMatch = false;
    bool _enforceMinorMatch = false;
    bool EnforceMajorMatch() const { return _enforceMajorMatch; }
    bool EnforceMinorMatch() const { return _enforceMinorMatch; }
};

// What the check reads of the remote configuration (the analytics
// subsystem's, built after this one); its caller passes it. An empty part
// counts as not fetched and as no setting.
struct RemoteSettingsReader {
    // Whether the remote configuration has fetched (or served cached) values.
    std::function<bool()> hasFetched;
    // One setting's JSON by key, or none; may throw.
    std::function<std::optional<Engine::Json>(const std::string& key)> findSettings;
};

class AssetBundleCompatibilityChecker {
public:
    static constexpr double kSettingWaitSeconds = 10;
    using CloseCallback = std::function<void()>;

    // The stored setting, or a look-up of "AssetCompatibilitySettings" (stored when found).
    static std::optional<AssetBundleCompatibilityFlags> AssetBundleCompatibilitySettings(
        const RemoteSettingsReader& remote);
    static Engine::Routine EnforceAssetAndClientCompability(
        std::string cachedAssetVersion, std::function<void(CloseCallback)> onIncompatibleVersion,
        RemoteSettingsReader remote);
    // The first two parts' texts joined (major) and the first three (minor), as numbers; none when
    // unreadable.
    static std::optional<long long> MajorKey(const std::string& version);
    static std::optional<long long> MinorKey(const std::string& version);
    static bool AreCompatible(const std::string& assetVersion, const std::string& appVersion, bool major,
                              bool minor);
    // The connectivity test; ConnectionTester::isConnected unless replaced.
    static std::function<bool()> isConnectedProbe;
    static void ResetForTests();
};

}  // namespace Moorfield::Core
