#pragma once
// CredentialsInfo: the build's credentials data asset. The game reads it through
// CredentialsInfo::instance(), which loads it on first use from the resource
// "BuildInfo/credentialsInfo" and keeps it; when the kept one is gone it is
// loaded again. Where it cannot be loaded the instance is absent (null).
//
// The loading itself belongs to the app shell, which installs it with
// SetLoader at start-up; until then (and in tests that install none) there is
// no instance. Secrets live in the asset, never in the program.
//
// Threading: main thread.

#include <functional>
#include <memory>
#include <string>

class CredentialsInfo {
public:
    static constexpr const char* RESOURCE_PATH = "BuildInfo/credentialsInfo";

    using Loader = std::function<std::shared_ptr<CredentialsInfo>()>;

    virtual ~CredentialsInfo() = default;

    // The signing key of the signed and encrypted cache files.
    std::string encryptedFileSecretKey;

    // The kept asset, loading it when there is none; null when it cannot be loaded.
    static CredentialsInfo* instance();

    // Installs how the asset is loaded and drops the kept one.
    static void SetLoader(Loader loader);
};
