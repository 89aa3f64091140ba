#pragma once
// CredentialsInfo: the build's credentials data asset. The game reads it through
// CredentialsInfo::instance(), which loads it on first use from the resource
// "BuildInfo/credentialsInfo" and keeps it; when the kept one is gone it is
// loaded again. Where it cannot be loaded the instance is absent (null) and
// every reader copes with the missing value.
//
// The values are never part of the program or the repository: the build writes
// the resource from a credentials file kept outside the source tree (see
// scripts/make-credentials). No value is ever logged or shown; messages name
// the field at most.
//
// The loading belongs to the app shell, which installs it at start-up with
// UseResources (or a test with SetLoader); until then there is no instance.
//
// Threading: main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Json.h"

class CredentialsInfo {
public:
    static constexpr const char* RESOURCES_PATH = "BuildInfo/credentialsInfo";
    static constexpr const char* RESOURCE_PATH = RESOURCES_PATH;
    static constexpr const char* FILE_NAME = "credentialsInfo";
    static constexpr const char* FILE_TYPE = ".asset";
    static constexpr const char* PROJECT_RELATIVE_PATH = "Assets/Resources/BuildInfo/credentialsInfo.asset";
    static constexpr const char* CREDENTIALS_JSON_PATH = "game_credentials.json";

    using Loader = std::function<std::shared_ptr<CredentialsInfo>()>;

    virtual ~CredentialsInfo() = default;

    // The signing key of the signed and encrypted cache files.
    std::string encryptedFileSecretKey;
    // Request-signing secrets of the backend per environment.
    std::string backendKeyDev;
    std::string backendKeyStage;
    std::string backendKeyProd;
    // The in-house analytics service: application ids and secrets.
    std::string telvarApp_ios;
    std::string telvarApp_ios_dev;
    std::string telvarApp_android;
    std::string telvarApp_android_dev;
    std::string telvarSecret;
    std::string telvarSecret_dev;
    // The customer-engagement service (not started by the game).
    int32_t swrveAppId = 0;
    std::string swrveAPIKey;
    int32_t swrveAppIdStage = 0;
    std::string swrveAPIKeyStage;
    int32_t swrveAppIdDev = 0;
    std::string swrveAPIKeyDev;
    // The attribution service.
    std::string singularAPIKey;
    std::string singularAPISecret;
    // The app-attestation service's debug token (not read by the game).
    std::string appCheckDebugToken;
    // The signing key of the save store's local files: a value of its own, the
    // same on every device, so that a save signed by one build reads in the next.
    std::string fileSigningKey;

    // The kept asset, loading it when there is none; null when it cannot be loaded.
    static CredentialsInfo* instance();

    // Installs how the asset is loaded and drops the kept one.
    static void SetLoader(Loader loader);

    // Installs the loader that reads the resource under the given resources
    // folder (the application's resources folder when empty).
    static void UseResources(std::string resourcesFolder = {});

    // Reads the asset file at the path: null when it is missing, unreadable or
    // not a JSON object (logged without any value). Members missing from the
    // object stay empty; a member of the wrong kind is logged by name and left empty.
    static std::shared_ptr<CredentialsInfo> Load(const std::string& path);

    // The asset from a parsed JSON object (the member names are the field names).
    static std::shared_ptr<CredentialsInfo> FromJson(const Engine::Json& json);
};
