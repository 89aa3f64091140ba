/*
 * Fills the client configuration from the build's flavour, platform and credentials. The
 * constructor starts from the development Android credentials; GenerateConfig gathers the platform
 * facts into a BuildFacts and its overload overrides the defaults from that record alone, apart
 * from the credentials.
 */
#include "analytics/telvar/TelvarConfig.h"

#include <algorithm>

#include "app/ApplicationVersion.h"
#include "app/records/CredentialsInfo.h"
#include "core/PlatformUtility.h"
#include "engine/Application.h"

namespace Moorfield::Services::Telvar {

namespace {
// Takes a pointer to a member, so callers can choose the field with a conditional before it is
// known whether credentials are loaded.
std::string Credential(std::string CredentialsInfo::*field) {
    const CredentialsInfo* credentials = CredentialsInfo::instance();
    return credentials != nullptr ? credentials->*field : std::string();
}
}  // namespace

TelvarConfig::TelvarConfig()
    : appId(Credential(&CredentialsInfo::telvarApp_android_dev)),
      appSecret(Credential(&CredentialsInfo::telvarSecret_dev)),
      cachedEventsFilePath(Engine::Application::persistentDataPath() + "/eventCache.dat") {}

void TelvarConfig::SetMaxSavedCachedEvents(int32_t value) {
    // There is a floor but no ceiling: 250 is stored as 250, and a negative value becomes 100.
    _maxSavedCachedEvents = std::max(value, MAX_EVENTS_PER_BATCH);
}

TelvarConfig TelvarConfig::GenerateConfig() {
    BuildFacts facts;
    facts.isEditor = PlatformUtility::isEditor();
    facts.isProd = PlatformUtility::isProd;
    facts.isAndroid = PlatformUtility::isAndroid;
    facts.isiOS = PlatformUtility::isiOS;
    // With no version instance the text is empty, and it replaces the "INVALID" default.
    facts.applicationVersion =
        ApplicationVersion::instance ? ApplicationVersion::instance->version() : std::string();
    return GenerateConfig(facts);
}

TelvarConfig TelvarConfig::GenerateConfig(const BuildFacts& facts) {
    TelvarConfig config;
    config.clientVersion = facts.applicationVersion;
    // In the editor both flags keep their false default, so Setup adds no DebugLogger there,
    // whatever the flavour.
    if (!facts.isEditor) {
        config.showDebugEvents = !facts.isProd;
        config.showEventResponse = !facts.isProd;
    }
    // The cut is a fraction, not a percentage: 0.3 leaves 0.7 of the cost as revenue. If both
    // platform flags are set, Android wins here and for the application id below.
    if (facts.isAndroid) {
        config.platform = "android";
        config.platformRevenueCutPercent = 0.3f;
    } else if (facts.isiOS) {
        config.platform = "ios";
        config.platformRevenueCutPercent = 0.3f;
    }
    config.appSecret =
        Credential(facts.isProd ? &CredentialsInfo::telvarSecret : &CredentialsInfo::telvarSecret_dev);
    config.isDevGame = !facts.isProd;
    if (facts.isAndroid)
        config.appId = Credential(facts.isProd ? &CredentialsInfo::telvarApp_android
                                               : &CredentialsInfo::telvarApp_android_dev);
    else if (facts.isiOS)
        config.appId =
            Credential(facts.isProd ? &CredentialsInfo::telvarApp_ios : &CredentialsInfo::telvarApp_ios_dev);
    return config;
}

// Reads no platform facts: clientVersion stays "INVALID" and the revenue cut stays 0, so a
// purchase reports revenue equal to its cost.
TelvarConfig TelvarConfig::simulatorConfig() {
    TelvarConfig config;
    config.appId = Credential(&CredentialsInfo::telvarApp_android_dev);
    config.appSecret = Credential(&CredentialsInfo::telvarSecret_dev);
    config.showDebugEvents = false;
    config.showEventResponse = false;
    config.isDevGame = true;
    return config;
}

}  // namespace Moorfield::Services::Telvar
