/*
 * Builds the version labels from the loaded UI text asset and this build's facts, with plain
 * values as the fallback. Each label asks settings() for the asset, which keeps a raw pointer
 * together with a lifetime watch and goes back to DataManager when either shows nothing usable.
 * The build environment is fixed at compile time, while the version, server index and asset
 * version are read on each call.
 */
#include "data/MainUILocalization.h"

#include <exception>

#include "app/ApplicationVersion.h"
#include "app/ManifestInfo.h"
#include "assets/AssetManager.h"
#include "core/PlatformUtility.h"
#include "data/DataManager.h"
#include "data/records/UILocalizationSettings.h"
#include "engine/Lifetime.h"

namespace {

// Not owned, and valid only while cachedMainAlive holds; the two must be set and cleared together.
const UILocalizationSettings* cachedMain = nullptr;
Engine::LifetimeWatch cachedMainAlive;

UILocalizationSettings::BuildEnvironment ThisBuild() {
    using Environment = UILocalizationSettings::BuildEnvironment;
    // Production is tested first, so it wins if both flags are set; with neither set the build
    // counts as Dev.
    if constexpr (PlatformUtility::isProd)
        return Environment::Production;
    else if constexpr (PlatformUtility::isStage)
        return Environment::Stage;
    else
        return Environment::Dev;
}

std::string ApplicationVersionString() {
    return ApplicationVersion::instance != nullptr ? ApplicationVersion::instance->version() : std::string();
}

}  // namespace

const UILocalizationSettings* MainUILocalization::settings() {
    // While the cached asset is alive it is returned without asking DataManager, so a replacement
    // is picked up only after the old one is destroyed.
    if (cachedMain == nullptr || !cachedMainAlive) {
        // Cleared before the look-up so that a dead pointer is not returned when DataManager has
        // nothing to offer.
        cachedMain = nullptr;
        cachedMainAlive = {};
        const DataManager* data = DataManager::instance();
        if (data != nullptr && data->uiLocalizationSettings() != nullptr) {
            cachedMain = data->uiLocalizationSettings();
            cachedMainAlive = cachedMain->Watch();
        }
    }
    return cachedMain;
}

std::string MainUILocalization::GetClientVersion() {
    // Read outside the try block because both the missing-asset path and the handler return it.
    const std::string version = ApplicationVersionString();
    try {
        const UILocalizationSettings* texts = settings();
        if (texts == nullptr)
            return version;
        return texts->FormatClientVersion(ThisBuild(), ManifestInfoHelper::stageServerIndex(), version);
    } catch (const std::exception&) {
        return version;
    }
}

std::string MainUILocalization::GetAssetVersion(const std::string& startupAssetVersion) {
    try {
        const UILocalizationSettings* texts = settings();
        if (texts == nullptr)
            return startupAssetVersion;
        return texts->FormatAssetVersion(
            Moorfield::Services::AssetManagement::AssetManager::Instance().GetOnlineAssetVersion("Remote"));
    } catch (const std::exception&) {
        return startupAssetVersion;
    }
}

std::string MainUILocalization::GetServerVersion(const std::optional<std::string>& serverMetadata) {
    // There is no handler here, so an exception from the look-up or the formatting reaches the
    // caller, unlike in the other two labels.
    const UILocalizationSettings* texts = settings();
    if (texts == nullptr)
        return ThisBuild() == UILocalizationSettings::BuildEnvironment::Production
                   ? std::string("PROD")
                   : serverMetadata.value_or("");
    return texts->FormatServerVersion(ThisBuild(), serverMetadata);
}
