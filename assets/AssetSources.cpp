/*
 * Supplies bundles from three kinds of source: files shipped with the application, files fetched
 * from an endpoint into a disk cache, and a variant that chooses between remote and shipped paths
 * at run time. A source is initialised first and then loads its manifest, which it keeps, and
 * which tells it the bundles it has and, online, their hashes. Online loads and downloads share
 * one routine that fills the cache by name and hash and opens a bundle only for a load. The
 * content version forms part of the remote path and is remembered in the preferences between runs.
 * Results and most failures come back through callbacks.
 */
#include "engine/StringCopyWarnings.h"  // first: GCC 12 reports std::string's own copies here

#include "assets/AssetSources.h"

#include <sstream>

#include "app/ApplicationVersion.h"
#include "assets/AssetFetch.h"
#include "assets/AssetManager.h"
#include "core/PlatformUtility.h"
#include "core/web/ConnectionTester.h"
#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Prefs.h"

namespace Moorfield::Services::AssetManagement {

std::string AssetSourceBase::streamingAssetsPath;
std::function<bool()> OnlineAssetSource::isConnectedProbe;

std::string AssetSourceBase::bundleCachePath() {
    return Engine::Application::persistentDataPath() + "/BundleCache";
}

namespace {

// With no instance the text is empty, Parse rejects it, and so no content version counts as valid
// for the client.
std::string ApplicationVersionText() {
    return ApplicationVersion::instance ? ApplicationVersion::instance->version() : std::string();
}

// The manifest of a fetched manifest bundle, or null.
std::shared_ptr<Engine::AssetBundleManifest> ManifestOf(const std::string& bytes) {
    auto bundle = Engine::AssetBundle::LoadFromMemory(bytes);
    if (bundle == nullptr)
        return nullptr;
    // The manifest is taken out before the bundle is unloaded, because callers go on using it long
    // after this bundle is gone.
    auto manifest = bundle->LoadAsset<Engine::AssetBundleManifest>(Engine::AssetBundleManifest::kAssetName);
    bundle->Unload(false);
    return manifest;
}

// The source name is a folder of its own, so sources with different names can hold bundles of the
// same name without sharing entries.
Engine::BundleCache CacheOf(const std::string& sourceName) {
    return Engine::BundleCache(AssetSourceBase::bundleCachePath() + "/" + sourceName);
}

}  // namespace

// Accepts two to four parts of one to nine digits and throws std::invalid_argument for the rest.
// "1.2" gives the parts 1 and 2, while "1", "1..2", "1.2." and empty text all throw.
ContentVersion ContentVersion::Parse(const std::string& text) {
    ContentVersion version;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, '.')) {
        // The digit test comes before std::stoll, which would itself accept a sign or leading
        // spaces, and nine digits can never overflow it.
        if (part.empty() || part.size() > 9 || part.find_first_not_of("0123456789") != std::string::npos)
            throw std::invalid_argument("malformed version: " + text);
        version.parts.push_back(std::stoll(part));
    }
    // std::getline gives no empty last part for "1.2.", so the trailing dot needs its own test.
    if (version.parts.size() < 2 || version.parts.size() > 4 || (!text.empty() && text.back() == '.'))
        throw std::invalid_argument("malformed version: " + text);
    return version;
}

// Leading zeros are lost on the way through Parse: "1.02" comes back as "1.2".
std::string ContentVersion::ToString() const {
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i)
        text += (i == 0 ? "" : ".") + std::to_string(parts[i]);
    return text;
}

// A missing part counts as -1, below any real part, so a shorter version sorts before its longer
// form. For "1.2" against "1.2.0" the third step compares -1 with 0 and returns -1; the two are
// not equal.
int ContentVersion::Compare(const ContentVersion& other) const {
    for (size_t i = 0; i < 4; ++i) {
        const int64_t l = i < parts.size() ? parts[i] : -1;
        const int64_t r = i < other.parts.size() ? other.parts[i] : -1;
        if (l != r)
            return l < r ? -1 : 1;
    }
    return 0;
}

// Throws std::invalid_argument when either text is malformed, so stored and configured versions
// must parse.
int CompareVersions(const std::string& a, const std::string& b) {
    return ContentVersion::Parse(a).Compare(ContentVersion::Parse(b));
}

// Parsed during static initialisation, where an exception would terminate the program; the string
// must stay a well-formed version.
const ContentVersion OnlineAssetSource::VERSION_ZERO = ContentVersion::Parse(VERSION_ZERO_STRING);

bool OnlineAssetSource::IsValidVersionForClient(const std::string& version) {
    // Four dotted parts of decimal digits, the first three the application's version.
    size_t dots = 0;
    for (const char c : version) {
        if (c == '.')
            ++dots;
        else if (c < '0' || c > '9')
            return false;
    }
    if (dots != 3)
        return false;
    const std::string clientPart = version.substr(0, version.find_last_of('.'));
    try {
        return ContentVersion::Parse(version).parts.size() == 4 &&
               ContentVersion::Parse(clientPart) == ContentVersion::Parse(ApplicationVersionText());
    } catch (const std::invalid_argument&) {
        return false;  // an empty part, or more digits than a part holds
    }
}

std::string OnlineAssetSource::ToValidVersionForClient(const std::string& version) {
    return IsValidVersionForClient(version) ? version : ApplicationVersionText() + ".0";
}

// --- local ---------------------------------------------------------------------

std::string LocalAssetSource::pathToBundles() {
    // Built on the first call and then kept, and Initialize does not clear it. The streaming path
    // and the name must therefore be set before anything asks for a path.
    if (_pathToBundles.empty())
        _pathToBundles = streamingAssetsPath + "/AssetBundles/Android/" + name + "/";
    return _pathToBundles;
}

// The version is ignored, as shipped bundles have no version in their path. Until LoadManifest
// succeeds again the source lists no bundles.
void LocalAssetSource::Initialize(const std::string&) {
    _manifest = nullptr;
}

// Every bundle in the manifest counts as present; the files themselves are not looked at, so a
// missing one shows up only in LoadBundle.
std::vector<std::string> LocalAssetSource::GetLocallyAvailableBundles() {
    return _manifest ? _manifest->GetAllAssetBundles() : std::vector<std::string>{};
}

// There is no yield in this routine, so the file is read and the callback runs within a single
// step.
Engine::Routine LocalAssetSource::LoadManifest(std::function<void()> onLoaded, ErrorCallback onError) {
    const std::string path = pathToManifest();
    auto bytes = Engine::Files::ReadAll(path);
    if (!bytes) {
        Report(
            onError, AssetError::Kind::MissingManifestResource,
            "[LocalAssetSource] www error caught on local manifest at " + path + ". Error: Cannot read file");
        co_return;
    }
    // The member is assigned only from a manifest that was really found, and before onLoaded,
    // which may already ask for the bundle list.
    if (auto manifest = ManifestOf(*bytes)) {
        _manifest = manifest;
        if (onLoaded)
            onLoaded();
    } else {
        Report(onError, AssetError::Kind::TypeLoad,
               "[LocalAssetSource] while grabbing the manifest at " + path +
                   ", a type other than AssetBundleManifest was found");
    }
}

Engine::Routine LocalAssetSource::LoadBundle(std::string bundleName, BundleCallback onLoaded,
                                             ErrorCallback onError, ProgressCallback onProgress) {
    std::string error;
    // An invalid name is never joined to the path. It leaves the bundle null and the error text
    // empty, and the message below uses that to name the cause.
    auto bundle = Engine::IsValidBundleName(bundleName)
                      ? Engine::AssetBundle::LoadFromFile(pathToBundles() + bundleName, &error)
                      : nullptr;
    // The load is one blocking call with no steps between, so progress jumps straight to 1, even
    // when the load has failed.
    if (onProgress)
        onProgress(1.0f);
    if (bundle == nullptr) {
        // A shipped bundle that does not load is a damaged install, not a
        // connection fault: a new attempt fails the same way.
        Report(onError, AssetError::Kind::Plain,
               "[LocalAssetSource] Bundle: " + bundleName +
                   " could not be loaded. Error: " + (error.empty() ? "invalid bundle name" : error));
        co_return;
    }
    bundle->SetName(bundleName);
    if (onLoaded)
        onLoaded(bundle);
}

// There is nothing to fetch, so this waits one frame and completes with an empty string, where the
// online source passes the bundle name. It never reports an error, not even for an unknown name.
Engine::Routine LocalAssetSource::DownloadBundle(std::string, std::function<void(std::string)> onDownloaded,
                                                 ErrorCallback, ProgressCallback) {
    co_yield nullptr;
    if (onDownloaded)
        onDownloaded("");
}

// A listed bundle costs 0 bytes, since it is already on the device; an unlisted one, or a call
// before the manifest is loaded, is an error.
Engine::Routine LocalAssetSource::GetDownloadSize(std::string bundleName, std::function<void(int64_t)> onSize,
                                                  ErrorCallback onError) {
    if (_manifest == nullptr || !_manifest->Lists(bundleName))
        Report(onError, AssetError::Kind::KeyNotFound,
               "[LocalAssetSource] Bundle name: " + bundleName + " not found in manifest");
    else if (onSize)
        onSize(0);
    // No other coroutine keyword appears in this function, so this statement is what makes it a
    // routine.
    co_return;
}

// A null context means no restriction, and the local and online sources then both answer true.
bool LocalAssetSource::ShouldBuildBundlesInContext(const AssetBundleBuildContext* context) {
    return context == nullptr || *context == AssetBundleBuildContext::Local;
}

// --- online --------------------------------------------------------------------

std::string OnlineAssetSource::remoteAssetsEndpoint() const {
    // The flags are tried in the order dev, stage, prod, and the first one set wins. With none set
    // the exception passes through pathToBundles to its caller instead of going to an error
    // callback.
    if (PlatformUtility::isDev)
        return devAssetsEndpoint;
    if (PlatformUtility::isStage)
        return stageAssetsEndpoint;
    if (PlatformUtility::isProd)
        return prodAssetsEndpoint;
    throw AssetSourceException(
        this,
        "Environment (DEV, STAGE, PROD) must be defined for online AssetBundles to be initialized properly.");
}

std::string OnlineAssetSource::pathToBundles() {
    if (_pathToBundles.empty())
        _pathToBundles = remoteAssetsEndpoint() + "AssetBundles/Android/" + version + "/" + name + "/";
    return _pathToBundles;
}

// The key starts with the source's name, so each name has its own record; without a record the
// result is the zero version.
std::string OnlineAssetSource::cachedAssetVersion() const {
    return Engine::Prefs::GetString(name + LAST_VERSION_PREFS, VERSION_ZERO_STRING);
}

void OnlineAssetSource::SetCachedAssetVersion(const std::string& v) const {
    Engine::Prefs::SetString(name + LAST_VERSION_PREFS, v);
}

void OnlineAssetSource::SetVersion(const std::string& versionOverride) {
    const std::string wanted = versionOverride.empty() ? VERSION_ZERO_STRING : versionOverride;
    const std::string cached = cachedAssetVersion();
    if (CompareVersions(wanted, cached) > 0) {
        version = wanted;
        SetCachedAssetVersion(wanted);
    } else if (CompareVersions(cached, VERSION_ZERO_STRING) != 0) {
        version = cached;
    }
}

// A probe, when set, replaces the real connection test completely.
bool OnlineAssetSource::CanDownload() const {
    return isConnectedProbe ? isConnectedProbe() : Core::ConnectionTester::isConnected();
}

bool OnlineAssetSource::HaveAssetsBeenPreviouslyDownloaded() {
    return Engine::Prefs::HasKey(REMOTE_LAST_VERSION_DOWNLOADED);
}

void OnlineAssetSource::Initialize(const std::string& versionOverride) {
    SetVersion(versionOverride);
    _cachedManifestPath = Engine::Application::persistentDataPath() + "/" + name + "Manifest.dat";
    // LoadManifest tells success from failure by this pointer, so a manifest from an earlier
    // initialisation must not remain.
    _manifest = nullptr;
    // SetVersion may just have changed the version inside this path; clearing it makes the next
    // call build it afresh.
    _pathToBundles.clear();
}

std::vector<std::string> OnlineAssetSource::GetLocallyAvailableBundles() {
    std::vector<std::string> out;
    // The hashes to check against come from the manifest, so without one nothing can be counted as
    // present.
    if (_manifest == nullptr)
        return out;
    // Checked whole, so a cached file damaged on disk is downloaded again
    // rather than counted as present and failing the load.
    auto cache = CacheOf(name);
    // The check uses the hash as well as the name: a bundle that changed in a newer manifest is
    // not listed, although its older file may still be cached.
    for (const auto& b : _manifest->bundles)
        if (cache.IsCachedIntact(b.name, b.hash))
            out.push_back(b.name);
    return out;
}

// Tries the endpoint first and falls back to the manifest stored by an earlier run. Problems on
// the network path are only logged, because the stored file may still serve; the error callback is
// used once both ways are closed.
Engine::Routine OnlineAssetSource::LoadManifest(std::function<void()> onLoaded, ErrorCallback onError) {
    const std::string url = pathToManifest();
    if (CanDownload()) {
        auto result = std::make_shared<FetchResult>();
        // Named arguments: GCC 12 mishandles temporaries built inside a co_yield.
        // Nothing gives the manifest bundle's size or hash ahead: it is held to the cap.
        FetchOptions options{"GET", 0, 0.5f, kFetchTimeoutSeconds, kMaxManifestBundleBytes};
        Engine::Routine fetch = Fetch(url, result, ProgressCallback(), options);
        // The routine resumes here when the fetch has ended, and reads the outcome from the result
        // object both share.
        co_yield std::move(fetch);
        if (result->ok) {
            // The bytes must prove to be a manifest before they are written, so a wrong response
            // cannot replace a good stored file.
            if (auto manifest = ManifestOf(result->body)) {
                // A failed write does not fail the load: the manifest in memory serves this run,
                // and only a later offline start would miss the file.
                try {
                    Engine::Files::WriteAtomic(_cachedManifestPath, result->body);
                } catch (const Engine::FileError& e) {
                    Engine::Log(Engine::LogType::Error, std::string("[OnlineAssetSource] ") + e.what());
                }
                _manifest = manifest;
                SetCachedAssetVersion(version);
            } else {
                Engine::Log(Engine::LogType::Error,
                            "[OnlineAssetSource] During an attempt to load the manifest, the endpoint " +
                                url + " did not return data of type AssetBundleManifest");
            }
        } else {
            Engine::Log(Engine::LogType::Error,
                        "[OnlineAssetSource] Url " + url +
                            " failed with error while attempting to download the manifest: " + result->error);
        }
    }
    // This is also true when a manifest from an earlier call is still held and the new fetch
    // failed, since only Initialize clears it.
    if (_manifest != nullptr) {
        if (onLoaded)
            onLoaded();
        co_return;
    }
    // With the flag on and a different version on record, the stored manifest is not accepted as a
    // substitute and the load ends in an error.
    if (versionChangeForcesUpdate && cachedAssetVersion() != version) {
        Report(
            onError, AssetError::Kind::AssetSource,
            "[OnlineAssetSource] A force update was called, and no online assets could be reached at " + url);
        co_return;
    }
    if (auto bytes = Engine::Files::ReadAll(_cachedManifestPath)) {
        co_yield nullptr;  // the load from bytes is asynchronous
        if (auto manifest = ManifestOf(*bytes)) {
            _manifest = manifest;
            if (onLoaded)
                onLoaded();
        } else {
            Report(onError, AssetError::Kind::TypeLoad,
                   "[OnlineAssetSource] while grabbing the local manifest at " + _cachedManifestPath +
                       ", a type other than AssetBundleManifest was found");
        }
        co_return;
    }
    Report(onError, AssetError::Kind::FileNotFound,
           "[OnlineAssetSource] No local or online manifest could be found/reached at " +
               _cachedManifestPath + " or " + url);
}

// The shared body of LoadBundle and DownloadBundle. Makes sure the cache holds the bundle under
// the manifest's hash, fetching it if needed. A download stops there; a load goes on to open it.
// The flag also selects the error kind and wording.
Engine::Routine OnlineAssetSource::FetchVerified(std::string bundleName, BundleCallback onLoaded,
                                                 ErrorCallback onError, ProgressCallback onProgress,
                                                 bool download) {
    const auto kind = download ? AssetError::Kind::IO : AssetError::Kind::FileLoad;
    const std::string verb = download ? " could not be downloaded. Error: " : " could not be loaded. Error: ";
    const std::string hash = _manifest ? _manifest->GetAssetBundleHash(bundleName) : std::string();
    auto cache = CacheOf(name);
    std::string error;
    // A cached bundle skips the whole block, so it needs no connection and onProgress is not
    // called for it.
    if (!cache.IsCached(bundleName, hash)) {
        // A bad name or hash ends here, before a request is made for something that could not be
        // stored.
        if (!Engine::IsValidBundleName(bundleName) || !Engine::IsValidBundleHash(hash)) {
            Report(onError, kind,
                   "OnlineAssetSource] Bundle: " + bundleName + verb + "no valid name and hash");
            co_return;
        }
        // The manifest's size for the bundle, else the size query's, else the cap.
        int64_t known = _manifest->GetAssetBundleSize(bundleName);
        // If the manifest gives 0 and GetDownloadSize earlier stored 5000, the bound is worked out
        // from 5000; with neither, the value stays at 0 or below.
        if (known <= 0)
            if (auto queried = _queriedSizes.find(bundleName); queried != _queriedSizes.end())
                known = queried->second;
        auto result = std::make_shared<FetchResult>();
        FetchOptions options{"GET", 0, 0.5f, kFetchTimeoutSeconds, DownloadBound(known)};
        Engine::Routine fetch = Fetch(CreateBundleUrl(bundleName), result, onProgress, options);
        co_yield std::move(fetch);
        // Only bytes whose hash is the manifest's reach the cache.
        if (!result->ok || !cache.Store(bundleName, hash, result->body, &error)) {
            // An ok result here means the fetch worked but the cache refused the bytes, so the
            // text to show is the cache's and not the fetch's.
            Report(onError, kind,
                   "OnlineAssetSource] Bundle: " + bundleName + verb + (result->ok ? error : result->error));
            co_return;
        }
    }
    if (download) {
        // The null pointer only signals completion; the wrapper in DownloadBundle ignores it and
        // passes on the name.
        if (onLoaded)
            onLoaded(nullptr);
        co_return;
    }
    auto bundle = cache.Load(bundleName, hash, &error);
    if (bundle == nullptr) {
        Report(onError, kind, "OnlineAssetSource] Bundle: " + bundleName + verb + error);
        co_return;
    }
    // Older versions go only after this one has opened, so a failed load deletes nothing. A plain
    // download never gets here and leaves them in place.
    cache.ClearOtherVersions(bundleName, hash);
    bundle->SetName(bundleName);
    if (onLoaded)
        onLoaded(bundle);
}

Engine::Routine OnlineAssetSource::LoadBundle(std::string bundleName, BundleCallback onLoaded,
                                              ErrorCallback onError, ProgressCallback onProgress) {
    return FetchVerified(std::move(bundleName), std::move(onLoaded), std::move(onError),
                         std::move(onProgress), false);
}

Engine::Routine OnlineAssetSource::DownloadBundle(std::string bundleName,
                                                  std::function<void(std::string)> onDownloaded,
                                                  ErrorCallback onError, ProgressCallback onProgress) {
    // The name is copied, not moved, because the lambda captures it too. Arguments are evaluated
    // in no fixed order, so a move could leave the capture empty.
    return FetchVerified(
        bundleName,
        [onDownloaded, bundleName](std::shared_ptr<Engine::AssetBundle>) {
            if (onDownloaded)
                onDownloaded(bundleName);
        },
        std::move(onError), std::move(onProgress), true);
}

Engine::Routine OnlineAssetSource::GetDownloadSize(std::string bundleName,
                                                   std::function<void(int64_t)> onSize,
                                                   ErrorCallback onError) {
    if (_manifest == nullptr || !_manifest->Lists(bundleName)) {
        Report(onError, AssetError::Kind::KeyNotFound,
               "[OnlineAssetSource] Bundle name: " + bundleName + " not found in manifest");
        co_return;
    }
    // The manager's table is asked, not the cache, so the answer is as current as that table.
    if (AssetManager::Instance().IsBundleDownloaded(bundleName)) {
        if (onSize)
            onSize(0);
        co_return;
    }
    auto result = std::make_shared<FetchResult>();
    // HEAD brings only the headers, so the size is learnt without transferring the bundle.
    FetchOptions options{"HEAD", 2, 0.5f, 5, kMaxBundleDownloadBytes};
    Engine::Routine fetch = Fetch(pathToBundles() + bundleName, result, ProgressCallback(), options);
    co_yield std::move(fetch);
    if (!result->ok) {
        Report(onError, AssetError::Kind::Web, result->error);
        co_return;
    }
    // A missing or unreadable length becomes 0 and still goes to onSize, so 0 can also mean an
    // unknown size.
    const int64_t size = result->contentLength ? ParseContentLength(*result->contentLength).value_or(0) : 0;
    // Kept for FetchVerified, which uses it when the manifest has no size. A size of 0 would tell
    // it nothing and must not replace an earlier good value.
    if (size > 0)
        _queriedSizes[bundleName] = size;
    if (onSize)
        onSize(size);
}

bool OnlineAssetSource::ShouldBuildBundlesInContext(const AssetBundleBuildContext* context) {
    return context == nullptr || *context == AssetBundleBuildContext::Remote;
}

// Clears the remembered version and the cached bundles. The manifest and version in memory and the
// stored manifest file stay until Initialize and LoadManifest run again.
void OnlineAssetSource::ClearCache() {
    Engine::Prefs::DeleteKey(name + LAST_VERSION_PREFS);
    CacheOf(name).ClearAll();
}

// --- online with local fallback ----------------------------------------------------

bool OnlineLocalFallbackAssetSource::UsesRemote() const {
    // Even with remote loading switched off, a stored season index of 3 or more selects the remote
    // path; 2 or less, or none stored, selects the shipped files.
    return AssetManager::Instance().allowRemoteLoading || Engine::Prefs::GetInt("SeasonIndex", 0) > 2;
}

// Built on every call, unlike in the base class, because the choice between remote and shipped can
// change between calls. The shipped form carries the file scheme since this source's paths are
// fetched as URLs.
std::string OnlineLocalFallbackAssetSource::pathToBundles() {
    if (UsesRemote())
        return remoteAssetsEndpoint() + "AssetBundles/Android/" + version + "/" + name + "/";
    return "file://" + streamingAssetsPath + "/AssetBundles/Android/" + name + "/";
}

Engine::Routine OnlineLocalFallbackAssetSource::GetDownloadSize(std::string bundleName,
                                                                std::function<void(int64_t)> onSize,
                                                                ErrorCallback onError) {
    // In this branch onSize runs during the call itself, before the caller has the routine, so the
    // caller's state must be ready by then.
    if (!AssetManager::Instance().allowRemoteLoading) {
        if (onSize)
            onSize(0);
        // This function is not a coroutine but must return one, so it hands back a routine that
        // ends at once.
        return [](std::function<void(int64_t)>) -> Engine::Routine { co_return; }(nullptr);
    }
    return OnlineAssetSource::GetDownloadSize(std::move(bundleName), std::move(onSize), std::move(onError));
}

void OnlineLocalFallbackAssetSource::SetVersion(const std::string& versionOverride) {
    const std::string wanted = versionOverride.empty() ? VERSION_ZERO_STRING : versionOverride;
    const std::string cached = cachedAssetVersion();
    std::string greatest = cached;
    if (CompareVersions(version, greatest) > 0)
        greatest = version;
    if (CompareVersions(wanted, greatest) > 0)
        greatest = wanted;
    // True when either the record or the member lags behind; both are then set to the same value.
    // If they already agree, nothing is written.
    if (CompareVersions(greatest, cached) > 0 || CompareVersions(greatest, version) > 0) {
        version = greatest;
        SetCachedAssetVersion(greatest);
    }
}

// With remote loading off the connection is not asked about, so LoadManifest goes through the
// fetch even when offline.
bool OnlineLocalFallbackAssetSource::CanDownload() const {
    return AssetManager::Instance().allowRemoteLoading ? OnlineAssetSource::CanDownload() : true;
}

bool OnlineLocalFallbackAssetSource::ShouldBuildBundlesInContext(const AssetBundleBuildContext* context) {
    return context == nullptr || *context == AssetBundleBuildContext::Remote;
}

// Makes the source and generator types, with their serialised fields, known to the engine by name.
// A type that names a base from this list is registered after that base; keep that order when
// adding one.
void RegisterAssetSourceTypes() {
    using Engine::Fields;
    Fields::Register<LocalAssetSource>("LocalAssetSource", {Fields::Field<LocalAssetSource, std::string>(
                                                               "m_Name", &LocalAssetSource::name)});
    Fields::Register<OnlineAssetSource>(
        "OnlineAssetSource",
        {Fields::Field<OnlineAssetSource, std::string>("m_Name", &OnlineAssetSource::name),
         Fields::Field("devAssetsEndpoint", &OnlineAssetSource::devAssetsEndpoint, std::string("INVALID")),
         Fields::Field("stageAssetsEndpoint", &OnlineAssetSource::stageAssetsEndpoint,
                       std::string("INVALID")),
         Fields::Field("prodAssetsEndpoint", &OnlineAssetSource::prodAssetsEndpoint, std::string("INVALID")),
         Fields::Field("version", &OnlineAssetSource::version, std::string("0.0.0.0")),
         Fields::Field("versionChangeForcesUpdate", &OnlineAssetSource::versionChangeForcesUpdate, true)});
    // The empty list means no fields of its own; the endpoints, version and update flag belong to
    // the base named here.
    Fields::Register<OnlineLocalFallbackAssetSource, OnlineAssetSource>("OnlineLocalFallbackAssetSource", {});
    Engine::RegisterBuiltInAssetTypes();
    Fields::Register<AssetBundleGeneratorBase, Engine::Asset>(
        "AssetBundleGeneratorBase", {Fields::Field("isEnabled", &AssetBundleGeneratorBase::isEnabled, true)});
    Fields::Register<FolderBundleGenerator, AssetBundleGeneratorBase>(
        "FolderBundleGenerator", {Fields::Field("folderPath", &FolderBundleGenerator::folderPath)});
}

}  // namespace Moorfield::Services::AssetManagement
