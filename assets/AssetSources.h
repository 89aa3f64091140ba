#pragma once
// Where a set of bundles comes from: shipped with the app (LocalAssetSource),
// the content server under a content version (OnlineAssetSource), or the
// content server only in some conditions and the shipped copy otherwise
// (OnlineLocalFallbackAssetSource). A source's name names its folder on disk
// and on the server and its manifest bundle.
//
// Bundles fetched from the server are kept in the bundle cache by name and the
// hash the manifest gives; bytes whose MD5 is not that hash are never stored
// or loaded. The last downloaded manifest bundle is kept (written atomically)
// so that an offline start can use it.
//
// Threading: main thread only; every operation that waits is a routine run as
// a frame-stepped task.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/records/AssetError.h"
#include "engine/Bundles.h"
#include "engine/Fields.h"
#include "engine/Routine.h"

namespace Moorfield::Services::AssetManagement {

enum class AssetBundleBuildContext { Local = 0, Remote = 1 };

// Build-side descriptions of how bundles are cut. The run time only uses them
// as keys of the build configuration's source list.
enum class BundleGeneratorType { FolderBundleGenerator = 0, SubFolderBundleGenerator = 1 };
class AssetBundleGeneratorBase : public Engine::Asset {
public:
    bool isEnabled = true;
};
class FolderBundleGenerator : public AssetBundleGeneratorBase {
public:
    std::string folderPath;
};

class AssetSourceBase : public Engine::Record {
public:
    using BundleCallback = std::function<void(std::shared_ptr<Engine::AssetBundle>)>;

    std::string name;

    virtual ~AssetSourceBase() = default;
    virtual std::string pathToBundles() { return _pathToBundles; }
    virtual std::string pathToManifest() { return pathToBundles() + name; }
    virtual void Initialize(const std::string& versionOverride) = 0;
    virtual std::vector<std::string> GetLocallyAvailableBundles() = 0;
    virtual Engine::Routine LoadManifest(std::function<void()> onLoaded, ErrorCallback onError) = 0;
    virtual Engine::Routine LoadBundle(std::string bundleName, BundleCallback onLoaded, ErrorCallback onError,
                                       ProgressCallback onProgress) = 0;
    virtual Engine::Routine DownloadBundle(std::string bundleName,
                                           std::function<void(std::string)> onDownloaded,
                                           ErrorCallback onError, ProgressCallback onProgress) = 0;
    virtual Engine::Routine GetDownloadSize(std::string bundleName, std::function<void(int64_t)> onSize,
                                            ErrorCallback onError) = 0;
    virtual bool ShouldBuildBundlesInContext(const AssetBundleBuildContext* context) = 0;
    virtual void ClearCache() = 0;
    virtual bool isOnline() const { return false; }

    const std::shared_ptr<Engine::AssetBundleManifest>& manifest() const { return _manifest; }
    void SetManifest(std::shared_ptr<Engine::AssetBundleManifest> m) { _manifest = std::move(m); }
    bool isReady() const { return _manifest != nullptr; }
    std::string CreateBundleUrl(const std::string& bundleName) { return pathToBundles() + bundleName; }

    // The folder of the shipped bundles and the bundle cache; the host sets
    // them (tests use their temporary folder).
    static std::string streamingAssetsPath;
    static std::string bundleCachePath();

protected:
    std::string _pathToBundles;
    std::shared_ptr<Engine::AssetBundleManifest> _manifest;
};

class LocalAssetSource : public AssetSourceBase {
public:
    std::string pathToBundles() override;
    void Initialize(const std::string& versionOverride) override;
    std::vector<std::string> GetLocallyAvailableBundles() override;
    Engine::Routine LoadManifest(std::function<void()> onLoaded, ErrorCallback onError) override;
    Engine::Routine LoadBundle(std::string bundleName, BundleCallback onLoaded, ErrorCallback onError,
                               ProgressCallback onProgress) override;
    Engine::Routine DownloadBundle(std::string bundleName, std::function<void(std::string)> onDownloaded,
                                   ErrorCallback onError, ProgressCallback onProgress) override;
    Engine::Routine GetDownloadSize(std::string bundleName, std::function<void(int64_t)> onSize,
                                    ErrorCallback onError) override;
    bool ShouldBuildBundlesInContext(const AssetBundleBuildContext* context) override;
    void ClearCache() override {}
};

// A content version: two to four dotted non-negative integers, compared part
// by part from the left; a missing part ranks below 0.
struct ContentVersion {
    std::vector<int64_t> parts;

    // Throws std::invalid_argument for a malformed text.
    static ContentVersion Parse(const std::string& text);
    std::string ToString() const;
    // Below 0, 0 or above 0 as this version is lower, equal or higher.
    int Compare(const ContentVersion& other) const;
    bool operator==(const ContentVersion& other) const { return Compare(other) == 0; }
};

class OnlineAssetSource : public AssetSourceBase {
public:
    static constexpr const char* LAST_VERSION_PREFS = "LastVersionDownloaded";
    static constexpr const char* REMOTE_LAST_VERSION_DOWNLOADED = "RemoteLastVersionDownloaded";
    static constexpr const char* VERSION_ZERO_STRING = "0.0.0.0";
    static const ContentVersion VERSION_ZERO;
    // Seconds a bundle or manifest fetch may take before it counts as failed.
    static constexpr float kFetchTimeoutSeconds = 30;

    std::string _cachedManifestPath;
    std::string devAssetsEndpoint = "INVALID";
    std::string stageAssetsEndpoint = "INVALID";
    std::string prodAssetsEndpoint = "INVALID";
    std::string version = VERSION_ZERO_STRING;
    bool versionChangeForcesUpdate = true;

    // The connectivity test; ConnectionTester::isConnected unless replaced.
    static std::function<bool()> isConnectedProbe;

    std::string remoteAssetsEndpoint() const;
    std::string pathToBundles() override;
    void Initialize(const std::string& versionOverride) override;
    std::vector<std::string> GetLocallyAvailableBundles() override;
    Engine::Routine LoadManifest(std::function<void()> onLoaded, ErrorCallback onError) override;
    Engine::Routine LoadBundle(std::string bundleName, BundleCallback onLoaded, ErrorCallback onError,
                               ProgressCallback onProgress) override;
    Engine::Routine DownloadBundle(std::string bundleName, std::function<void(std::string)> onDownloaded,
                                   ErrorCallback onError, ProgressCallback onProgress) override;
    Engine::Routine GetDownloadSize(std::string bundleName, std::function<void(int64_t)> onSize,
                                    ErrorCallback onError) override;
    bool ShouldBuildBundlesInContext(const AssetBundleBuildContext* context) override;
    void ClearCache() override;
    bool isOnline() const override { return true; }

    std::string cachedAssetVersion() const;
    void SetCachedAssetVersion(const std::string& v) const;
    virtual void SetVersion(const std::string& versionOverride);
    virtual bool CanDownload() const;

    static bool HaveAssetsBeenPreviouslyDownloaded();
    // Whether a content version of four parts belongs to this build: its first
    // three parts are the application's version. False for anything else.
    static bool IsValidVersionForClient(const std::string& version);
    // The version itself when it belongs to this build, else the application's version + ".0".
    static std::string ToValidVersionForClient(const std::string& version);

protected:
    // Fetches a bundle into the cache (verified) and loads it from there.
    Engine::Routine FetchVerified(std::string bundleName, BundleCallback onLoaded, ErrorCallback onError,
                                  ProgressCallback onProgress, bool download);

    // Sizes the size query reported, which bound the downloads the manifest gives no size for.
    std::map<std::string, int64_t> _queriedSizes;
};

class OnlineLocalFallbackAssetSource : public OnlineAssetSource {
public:
    std::string pathToBundles() override;
    Engine::Routine GetDownloadSize(std::string bundleName, std::function<void(int64_t)> onSize,
                                    ErrorCallback onError) override;
    void SetVersion(const std::string& versionOverride) override;
    bool CanDownload() const override;
    bool ShouldBuildBundlesInContext(const AssetBundleBuildContext* context) override;

private:
    bool UsesRemote() const;
};

// ContentVersion::Parse(a).Compare(ContentVersion::Parse(b)); throws
// std::invalid_argument for a malformed text.
int CompareVersions(const std::string& a, const std::string& b);

void RegisterAssetSourceTypes();

}  // namespace Moorfield::Services::AssetManagement
