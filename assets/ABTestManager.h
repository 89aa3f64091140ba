#pragma once
// A/B test content: the test bundles the backend assigns to this player, kept
// in the persistent folder "/ABTESTS" with a meta file of "url||expiry" lines,
// checked against the server's text manifests, downloaded when missing or
// changed, and deleted when expired or no longer assigned. The loaded test
// bundles then answer the asset look-ups: an asset a test bundle carries whole
// replaces the ordinary one; a "<file name>.diff" text holds JSON that
// overwrites the ordinary asset in place (declared fields only).
//
// Test URLs come from outside. A test is accepted only when its URL holds no
// "||", CR or LF and its last path segment is a plain file name (1 to 100
// letters, digits, "-" and "_"); nothing else ever becomes a path. A stored
// bundle is used only when its bytes match the content hash of its manifest.
//
// A test N is stored as N (the bundle) and N.manifest. A new version is first
// written beside them as N.next; writing its manifest is the one step that
// commits it, and N.next then replaces N. A stop anywhere leaves the old
// version whole (N.next not yet named by the manifest, so dropped) or the new
// one whole (the manifest names N.next, which is moved into place on the next
// set-up). Temporary files a stop leaves are removed at set-up, and the local
// start deletes stored files that no meta line names, so nothing piles up.
// The meta file is always rewritten whole and atomically.
//
// Downloads are bounded: a manifest text by a small cap, a bundle by the size
// the size query gave, else the size its manifest gives, else the bundle cap.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/ports/IABTestService.h"
#include "assets/records/AssetError.h"
#include "engine/Bundles.h"
#include "engine/Routine.h"

namespace Moorfield::Services::ABTests {

using AssetManagement::AssetError;
using AssetManagement::ErrorCallback;

struct ABTestArgs {
    static constexpr const char* SEPARATOR = "||";
    ABTestArgs() = default;
    ABTestArgs(std::string url, int64_t timeout) : _timeout(timeout), _url(std::move(url)) {}

    int64_t _timeout = 0;
    std::string _url;

    std::string Serialized() const { return _url + SEPARATOR + std::to_string(_timeout); }
    // Null for a line without "||".
    static std::optional<ABTestArgs> Deserialized(const std::string& line);
    std::string ToString() const;
    bool operator==(const ABTestArgs& o) const { return _timeout == o._timeout && _url == o._url; }
};

// The URL's last path segment when it is a plain file name and the URL is
// safe to store; null otherwise.
std::optional<std::string> TestFileName(const std::string& url);

// The two hashes of a manifest text: the content hash and the index hash.
struct ManifestHashes {
    std::string content;
    std::string index;
};
ManifestHashes ReadManifestHashes(const std::string& text);
// The bundle size a manifest text gives ("Size: " and the bytes); 0 when it gives none.
int64_t ReadManifestSize(const std::string& text);

class ABTestManager : public AssetManagement::IABTestService {
public:
    enum class DiffType { INVALID = 0, FILE = 1, JSON = 2 };
    static constexpr const char* DELTA_EXTENSION = ".diff";
    static constexpr const char* MANIFEST_EXTENSION = ".manifest";
    static constexpr const char* MANIFEST_HASH_PREFIX = "Hash: ";
    // A new version of a stored bundle while it is being stored.
    static constexpr const char* NEXT_EXTENSION = ".next";

    static ABTestManager& instance();
    static std::string LOCAL_ABTEST_DIR();
    static std::string META_FILE();
    // The connectivity test; ConnectionTester::isConnected unless replaced.
    static std::function<bool()> isConnectedProbe;

    int32_t requestRetries = 2;
    float requestTimeout = 10;
    float requestRetryDelay = 1;

    bool initialized() const { return _initialized; }
    bool isDownloading() const { return _isDownloading; }
    const std::vector<std::shared_ptr<Engine::AssetBundle>>& loadedTests() const { return _abTests; }
    std::vector<ABTestArgs> requiredDownloads() const;

    Engine::RoutineHandle InitializeRemote(std::vector<ABTestArgs> tests, std::function<void()> onComplete,
                                           ErrorCallback onError);
    Engine::RoutineHandle InitializeLocal(std::function<void()> onComplete);
    Engine::RoutineHandle DoDownloads(ErrorCallback onError, std::function<Engine::Routine()> waitFor = {});
    Engine::RoutineHandle GetBytesToDownload(std::function<void(int64_t)> onSize, ErrorCallback onError);
    int64_t cachedBytesToDownload() const { return _totalRequiredDownload; }
    int64_t GetDownloadedBytes() const { return _currentDownloadsBytes + _downloadedBytes; }

    // Writes a downloaded test's bundle, manifest and meta line.
    static void StoreDownloaded(const ABTestArgs& test, const std::string& bundle,
                                const std::string& manifest);
    // The meta file's entries (blank and unreadable lines skipped).
    static std::vector<ABTestArgs> ReadMeta();

    // Overrides.
    void AddBundle(std::shared_ptr<Engine::AssetBundle> bundle);
    DiffType GetABTestDiffType(const std::string& assetName) const;
    std::shared_ptr<Engine::Asset> LoadFromABTest(const std::string& assetName,
                                                  const std::string& typeName) override;
    Engine::RoutineHandle LoadFromABTestAsync(
        const std::string& assetName, const std::string& typeName,
        std::function<void(std::shared_ptr<Engine::Asset>)> onLoaded) override;
    bool ApplyJSONDiff(Engine::Asset& asset, const std::string& assetName) override;

    // Back to a fresh, unregistered manager (tests; reset the asset manager with it).
    void ResetForTests();

private:
    void SetUp();
    static void WriteMeta(const std::vector<ABTestArgs>& entries);
    static void RemoveMetaLinesForUrl(const std::string& url);
    static void DeleteTests(const std::vector<std::string>& fileNames);
    // Finishes or drops what a stopped store left: temporaries go, and an
    // N.next that N.manifest names replaces N (any other N.next goes).
    static void SettleInterruptedStores();
    static void Settle(const std::string& fileName);
    // Deletes the stored files of every test that no meta line names.
    static void DeleteUnlistedFiles(const std::vector<ABTestArgs>& entries);
    // The index of the first loaded test bundle that holds the asset file name, or none.
    std::optional<size_t> BundleHolding(const std::string& lowerFileName) const;
    // Loads the stored bundle of a test when it matches its manifest's hash.
    void LoadLocalBundle(const std::string& fileName);
    Engine::Routine Verify(std::vector<ABTestArgs> tests, ErrorCallback onError);

    bool _gotHeaders = false;
    int64_t _currentDownloadsBytes = 0;
    int64_t _downloadedBytes = 0;
    std::vector<std::pair<ABTestArgs, int64_t>> _requiredDownloads;
    int64_t _totalRequiredDownload = 0;
    bool _initialized = false;
    bool _registered = false;
    std::vector<std::shared_ptr<Engine::AssetBundle>> _abTests;
    std::vector<std::pair<std::string, std::vector<std::string>>> _allAssetNames;  // insertion order
    bool _isDownloading = false;
};

}  // namespace Moorfield::Services::ABTests
