/*
 * Keeps A/B test asset bundles on disk and in memory and offers their assets as replacements or
 * JSON diffs for the game's own. An initialisation runs first: InitializeRemote checks the given
 * tests against the server and queues missing or changed ones in _requiredDownloads, while
 * InitializeLocal relies on the meta file alone. DoDownloads works through that queue, checks each
 * bundle against its manifest, registers it and stores it. Lookups then search _abTests and
 * _allAssetNames, two lists that must stay index-aligned, and find nothing until _initialized is
 * set.
 */
#include "assets/ABTestManager.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>

#include "assets/AssetFetch.h"
#include "assets/AssetManager.h"
#include "core/tasks/TaskManager.h"
#include "core/time/TimeUtils.h"
#include "core/web/ConnectionTester.h"
#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/Log.h"

namespace Moorfield::Services::ABTests {

using AssetManagement::FetchOptions;
using AssetManagement::FetchResult;
using AssetManagement::Report;
using Kind = AssetError::Kind;

// When set, this replaces the real connection test in Connected(), so the offline path can be
// forced; when empty, ConnectionTester decides.
std::function<bool()> ABTestManager::isConnectedProbe;

namespace {

std::string Lower(std::string s) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char can hold for non-ASCII bytes.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Assets are matched by file name alone, ignoring folder and case: "Art/UI/Logo.PNG" becomes
// "logo.png". Two assets with the same file name in different folders are therefore the same asset
// to every lookup here.
std::string LastSegmentLower(const std::string& name) {
    const size_t slash = name.find_last_of('/');
    return Lower(slash == std::string::npos ? name : name.substr(slash + 1));
}

Engine::RoutineHandle Start(Engine::Routine routine) {
    return Core::TaskManager::CreateTask(std::move(routine))->Start();
}

bool Connected() {
    return ABTestManager::isConnectedProbe ? ABTestManager::isConnectedProbe()
                                           : Core::ConnectionTester::isConnected();
}

// Test timeouts are compared directly with this value, so they must be Unix times in seconds.
int64_t Now() {
    return Core::TimeUtils::GetUnixTimeStampInSeconds();
}

}  // namespace

// --- values ------------------------------------------------------------------------

std::optional<ABTestArgs> ABTestArgs::Deserialized(const std::string& line) {
    // The line is split at the first separator, and the sep + 2 below relies on SEPARATOR being
    // two characters long. Without a separator the line is refused; with one, a bad timeout still
    // gives an entry, but with timeout 0.
    const size_t sep = line.find(SEPARATOR);
    if (sep == std::string::npos)
        return std::nullopt;
    ABTestArgs args;
    args._url = line.substr(0, sep);
    try {
        size_t used = 0;
        const std::string rest = line.substr(sep + 2);
        args._timeout = std::stoll(rest, &used);
        // std::stoll stops at the first character it cannot use, so "12x" would pass as 12. Here
        // used is 1 and the size 2... the mismatch between characters used and characters present
        // turns such a value into 0, which counts as long expired. Empty and overflowing numbers
        // throw and end up as 0 too.
        if (used != rest.size())
            args._timeout = 0;
    } catch (const std::exception&) {
        args._timeout = 0;
    }
    return args;
}

std::string ABTestArgs::ToString() const {
    return "[ABTestArgs: url=" + _url + ", timeout=" + std::to_string(_timeout) + "]";
}

// Gives the name under which a test is stored, or nothing if the URL cannot be used. For
// "x/y/test_1?v=2" the path is "x/y/test_1" and the name "test_1". Refusing "||" and line breaks
// keeps a URL from breaking the line format of the meta file.
std::optional<std::string> TestFileName(const std::string& url) {
    if (url.find("||") != std::string::npos || url.find_first_of("\r\n") != std::string::npos)
        return std::nullopt;
    // The path ends at a query or fragment; no percent-decoding, so "%2e" stays as it is.
    const std::string path = url.substr(0, url.find_first_of("?#"));
    const size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty() || name.size() > 100)
        return std::nullopt;
    // Dots are refused along with slashes and percent signs, so a name can neither climb out of
    // the test folder nor collide with the meta file or with another test's manifest, whose names
    // contain a dot.
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_')
            return std::nullopt;
    return name;
}

// The first line starting with the hash prefix supplies the content hash and the second the index
// hash; reading stops there. Hashes that are not found stay at their defaults, so callers must be
// ready for a manifest without them.
ManifestHashes ReadManifestHashes(const std::string& text) {
    ManifestHashes hashes;
    std::istringstream in(text);
    std::string line;
    int found = 0;
    while (found < 2 && std::getline(in, line)) {
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, 6, ABTestManager::MANIFEST_HASH_PREFIX) != 0)
            continue;
        // The offset 6 matches the prefix length compared above. Taking at most 32 characters also
        // drops a carriage return that follows a full-length hash.
        std::string hash = line.substr(start + 6, 32);
        (found++ == 0 ? hashes.content : hashes.index) = hash;
    }
    return hashes;
}

// Returns the number on the first "Size: " line, or 0 when there is no such line or its value does
// not parse. DoDownloads uses it only when it has no size from GetBytesToDownload.
int64_t ReadManifestSize(const std::string& text) {
    static constexpr std::string_view kPrefix = "Size: ";
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t start = line.find_first_not_of(" \t");
        if (start != std::string::npos && line.compare(start, kPrefix.size(), kPrefix) == 0)
            return AssetManagement::ParseContentLength(std::string_view(line).substr(start + kPrefix.size()))
                .value_or(0);
    }
    return 0;
}

// --- storage -----------------------------------------------------------------------

ABTestManager& ABTestManager::instance() {
    // Allocated once and never deleted, so the pointer handed to AssetManager in SetUp stays valid
    // even during static destruction.
    static ABTestManager* manager = new ABTestManager();
    return *manager;
}

std::string ABTestManager::LOCAL_ABTEST_DIR() {
    return Engine::Application::persistentDataPath() + "/ABTESTS";
}

std::string ABTestManager::META_FILE() {
    return LOCAL_ABTEST_DIR() + "/ABTests.meta";
}

void ABTestManager::ResetForTests() {
    *this = ABTestManager();
}

std::vector<ABTestArgs> ABTestManager::requiredDownloads() const {
    std::vector<ABTestArgs> out;
    for (const auto& [t, size] : _requiredDownloads)
        out.push_back(t);
    return out;
}

// A missing meta file reads as an empty list. Lines that cannot be split are skipped, which also
// means they disappear from disk the next time a caller writes the list back.
std::vector<ABTestArgs> ABTestManager::ReadMeta() {
    std::vector<ABTestArgs> entries;
    auto text = Engine::Files::ReadAll(META_FILE());
    if (!text)
        return entries;
    std::istringstream in(*text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        if (auto args = ABTestArgs::Deserialized(line))
            entries.push_back(*args);
        else
            Engine::Log(Engine::LogType::Warning, "[ABTestManager] Unreadable meta line skipped");
    }
    return entries;
}

void ABTestManager::WriteMeta(const std::vector<ABTestArgs>& entries) {
    std::string text;
    for (const auto& e : entries)
        text += e.Serialized() + "\n";
    Engine::Files::WriteAtomic(META_FILE(), text);
}

void ABTestManager::RemoveMetaLinesForUrl(const std::string& url) {
    auto entries = ReadMeta();
    std::erase_if(entries, [&](const ABTestArgs& e) { return e._url == url; });
    WriteMeta(entries);
}

// Removes tests by file name, so entries whose different URLs end in the same name go together.
// The meta lines go first: if the work is cut short, the files left behind are unlisted, and
// DeleteUnlistedFiles clears them at a later local initialisation.
void ABTestManager::DeleteTests(const std::vector<std::string>& fileNames) {
    if (fileNames.empty())
        return;
    auto entries = ReadMeta();
    std::erase_if(entries, [&](const ABTestArgs& e) {
        auto n = TestFileName(e._url);
        return n && std::find(fileNames.begin(), fileNames.end(), *n) != fileNames.end();
    });
    WriteMeta(entries);
    for (const auto& n : fileNames) {
        Engine::Files::Remove(LOCAL_ABTEST_DIR() + "/" + n + MANIFEST_EXTENSION);
        Engine::Files::Remove(LOCAL_ABTEST_DIR() + "/" + n);
        Engine::Files::Remove(LOCAL_ABTEST_DIR() + "/" + n + NEXT_EXTENSION);
    }
}

namespace {
// "<file>.tmp-XXXXXX", the temporary a cut-short atomic write of <file> leaves.
std::optional<std::string> TemporaryOf(const std::string& name) {
    constexpr std::string_view kMark = ".tmp-";
    constexpr size_t kSuffix = 6;
    // The size test demands at least one character before the mark. "ABTests.meta.tmp-a1B2c3" has
    // 23 characters, so the mark is looked for at 23 - 6 - 5 = 12 and the result is the first 12,
    // "ABTests.meta".
    if (name.size() <= kMark.size() + kSuffix ||
        name.compare(name.size() - kSuffix - kMark.size(), kMark.size(), kMark) != 0)
        return std::nullopt;
    return name.substr(0, name.size() - kSuffix - kMark.size());
}

bool EndsWith(const std::string& text, std::string_view end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}
}  // namespace

// Finishes or undoes a store that stopped halfway; the manifest decides which. If it stopped
// before the manifest was written, the waiting bundle does not match the old manifest and is
// dropped, leaving the old pair intact. If it stopped after, the hashes match and the bundle is
// moved into place.
void ABTestManager::Settle(const std::string& fileName) {
    const std::string path = LOCAL_ABTEST_DIR() + "/" + fileName;
    const auto next = Engine::Files::ReadAll(path + NEXT_EXTENSION);
    const auto manifest = Engine::Files::ReadAll(path + MANIFEST_EXTENSION);
    std::error_code ec;
    if (next && manifest && Engine::BundleHash(*next) == ReadManifestHashes(*manifest).content) {
        // The manifest was written: the new version is the stored one.
        std::filesystem::rename(path + NEXT_EXTENSION, path, ec);
        if (!ec)
            return;
        Engine::Log(Engine::LogType::Error, "[ABTestManager] Cannot move the stored test " + fileName +
                                                " into place: " + ec.message());
    }
    // Also reached when the move fails. The bundle still in place then need not match the
    // manifest, and LoadLocalBundle checks that before using it.
    Engine::Files::Remove(path + NEXT_EXTENSION);
}

void ABTestManager::SettleInterruptedStores() {
    // Names are gathered first and acted on afterwards, because it is unspecified whether a
    // directory iterator sees files removed or renamed while it runs.
    std::vector<std::string> temporaries, pending;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(LOCAL_ABTEST_DIR(), ec)) {
        if (!e.is_regular_file())
            continue;
        const std::string name = e.path().filename().string();
        if (auto target = TemporaryOf(name))
            temporaries.push_back(*target);
        else if (EndsWith(name, NEXT_EXTENSION))
            pending.push_back(name.substr(0, name.size() - std::string_view(NEXT_EXTENSION).size()));
    }
    for (const auto& target : temporaries)
        Engine::Files::RemoveStaleTemporaries(LOCAL_ABTEST_DIR() + "/" + target);
    // Only names that TestFileName accepts unchanged can belong to a stored test; other files with
    // this extension are left alone.
    for (const auto& name : pending)
        if (TestFileName(name) == name)
            Settle(name);
}

// Deletes stored tests that have no line in the given entries. Files whose names do not reduce to
// a valid test name are left untouched.
void ABTestManager::DeleteUnlistedFiles(const std::vector<ABTestArgs>& entries) {
    std::vector<std::string> listed;
    for (const auto& e : entries)
        if (auto n = TestFileName(e._url))
            listed.push_back(*n);
    std::vector<std::string> unlisted;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(LOCAL_ABTEST_DIR(), ec)) {
        if (!e.is_regular_file() || e.path() == std::filesystem::path(META_FILE()))
            continue;
        std::string name = e.path().filename().string();
        // A bundle, its manifest and its pending version all reduce to one base name, which is
        // collected once; DeleteTests then removes all three files.
        for (std::string_view extension : {MANIFEST_EXTENSION, NEXT_EXTENSION})
            if (EndsWith(name, extension))
                name.resize(name.size() - extension.size());
        if (TestFileName(name) == name && std::find(listed.begin(), listed.end(), name) == listed.end() &&
            std::find(unlisted.begin(), unlisted.end(), name) == unlisted.end())
            unlisted.push_back(name);
    }
    DeleteTests(unlisted);
}

// Must run before either initialisation reads the folder: it creates the folder, and it settles
// interrupted stores so that bundles and manifests are paired up before they are compared. Both
// bundle lists are cleared together to keep their indexes aligned.
void ABTestManager::SetUp() {
    _abTests.clear();
    _allAssetNames.clear();
    Engine::Files::CreateDirectories(LOCAL_ABTEST_DIR());
    Engine::Files::RemoveStaleTemporaries(META_FILE());
    SettleInterruptedStores();
    if (!Engine::Files::Exists(META_FILE()))
        Engine::Files::WriteAtomic(META_FILE(), "");
    if (!_registered) {
        _registered = true;
        AssetManagement::AssetManager::Instance().SetABTestService(this);
    }
}

// Loads a stored bundle only if its bytes hash to the content hash in its own manifest. A missing
// or mismatched file is logged and skipped, not reported to the caller.
void ABTestManager::LoadLocalBundle(const std::string& fileName) {
    const std::string path = LOCAL_ABTEST_DIR() + "/" + fileName;
    auto manifest = Engine::Files::ReadAll(path + MANIFEST_EXTENSION);
    auto bytes = Engine::Files::ReadAll(path);
    if (!manifest || !bytes || Engine::BundleHash(*bytes) != ReadManifestHashes(*manifest).content) {
        Engine::Log(Engine::LogType::Warning,
                    "[ABTestManager] Stored test " + fileName + " does not match its manifest; not used");
        return;
    }
    AddBundle(Engine::AssetBundle::LoadFromMemory(*bytes));
}

// --- remote and local initialisation ------------------------------------------------

Engine::RoutineHandle ABTestManager::InitializeRemote(std::vector<ABTestArgs> tests,
                                                      std::function<void()> onComplete,
                                                      ErrorCallback onError) {
    // The lambda captures nothing and takes everything as parameters. A coroutine copies its
    // parameters into its frame, but captures stay in the closure object, which is gone once this
    // function returns while the routine may still be waiting.
    auto routine = [](ABTestManager* self, std::vector<ABTestArgs> tests, std::function<void()> onComplete,
                      ErrorCallback onError) -> Engine::Routine {
        self->SetUp();
        if (!Connected()) {
            // Being offline is reported as an error yet still completes the initialisation, with
            // no test bundles loaded.
            Report(onError, Kind::Web, "Connection not found");
            self->_initialized = true;
            if (onComplete)
                onComplete();
            co_return;
        }
        bool failed = false;
        // Wraps the caller's callback so that this routine learns whether Verify failed. The
        // captured reference stays valid because failed lives in this routine's frame, which waits
        // while Verify runs. On failure onComplete is not called and _initialized is not set here.
        ErrorCallback forward = [&failed, onError](const AssetError& e) {
            failed = true;
            if (onError)
                onError(e);
        };
        Engine::Routine verify = self->Verify(std::move(tests), forward);
        co_yield std::move(verify);
        if (failed)
            co_return;
        self->_initialized = true;
        if (onComplete)
            onComplete();
    };
    return Start(routine(this, std::move(tests), std::move(onComplete), std::move(onError)));
}

// Sorts the given tests into expired, current and to be downloaded. localManifests starts with
// every stored manifest and loses only those found current, so what remains at the end is what
// gets deleted.
Engine::Routine ABTestManager::Verify(std::vector<ABTestArgs> tests, ErrorCallback onError) {
    std::vector<std::string> localManifests;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(LOCAL_ABTEST_DIR(), ec))
        if (e.is_regular_file() && e.path().extension() == MANIFEST_EXTENSION)
            localManifests.push_back(e.path().stem().string());
    std::sort(localManifests.begin(), localManifests.end());

    for (const auto& test : tests) {
        const auto name = TestFileName(test._url);
        if (!name) {
            Engine::Log(Engine::LogType::Error,
                        "[ABTestManager] Test refused, its URL is not a plain file name: " + test.ToString());
            continue;
        }
        auto local = std::find(localManifests.begin(), localManifests.end(), *name);
        // The name stays in localManifests, so the files of an expired test are removed by the
        // DeleteTests call at the end.
        if (test._timeout <= Now()) {
            RemoveMetaLinesForUrl(test._url);
            continue;
        }
        // The file is looked up again because the list was read before earlier tests waited on the
        // network.
        if (local == localManifests.end() ||
            !Engine::Files::Exists(LOCAL_ABTEST_DIR() + "/" + *name + MANIFEST_EXTENSION)) {
            // A size of 0 means not yet known; GetBytesToDownload asks the server for exactly
            // these entries.
            _requiredDownloads.emplace_back(test, 0);
            continue;
        }
        auto result = std::make_shared<FetchResult>();
        FetchOptions options{"GET", requestRetries, requestRetryDelay, requestTimeout,
                             AssetManagement::kMaxTextManifestBytes};
        Engine::Routine fetch = AssetManagement::Fetch(test._url + MANIFEST_EXTENSION, result, {}, options);
        co_yield std::move(fetch);
        if (!result->ok) {
            Report(onError, Kind::Web, "[ABTestManager] Failed to retrieve remote manifest file");
            // Leaving here skips the final DeleteTests, so a failed request does not cost the
            // stored tests that were not yet checked.
            co_return;
        }
        const auto localText = Engine::Files::ReadAll(LOCAL_ABTEST_DIR() + "/" + *name + MANIFEST_EXTENSION);
        const auto mine = ReadManifestHashes(localText.value_or(""));
        const auto theirs = ReadManifestHashes(result->body);
        // Without the empty check, two manifests that both lack hash lines would compare as equal
        // and count as current.
        if (!mine.content.empty() && mine.content == theirs.content && mine.index == theirs.index) {
            LoadLocalBundle(*name);
            // The line is replaced, not just kept, so that a timeout changed by the server reaches
            // the meta file that InitializeLocal reads.
            auto entries = ReadMeta();
            std::erase_if(entries, [&](const ABTestArgs& e) { return e._url == test._url; });
            entries.push_back(test);
            WriteMeta(entries);
            localManifests.erase(local);
        } else {
            _requiredDownloads.emplace_back(test, 0);
        }
    }
    // Covers stored tests that expired, changed or are no longer in the given list. Changed ones
    // are already queued for download.
    DeleteTests(localManifests);
}

// Works without the network: unexpired tests in the meta file are loaded, the rest deleted. The
// end time is exclusive, as in Verify: a test with timeout 100 is used at 99 and expired at 100.
Engine::RoutineHandle ABTestManager::InitializeLocal(std::function<void()> onComplete) {
    auto routine = [](ABTestManager* self, std::function<void()> onComplete) -> Engine::Routine {
        self->SetUp();
        std::vector<ABTestArgs> entries;
        for (const auto& e : ReadMeta())
            if (std::find(entries.begin(), entries.end(), e) == entries.end())
                entries.push_back(e);
        std::vector<std::string> expired;
        std::vector<std::string> loaded;
        for (const auto& e : entries) {
            const auto name = TestFileName(e._url);
            if (!name)
                continue;
            if (Now() < e._timeout) {
                // Different URLs can end in the same file name; the stored bundle is loaded once
                // for all of them.
                if (std::find(loaded.begin(), loaded.end(), *name) == loaded.end()) {
                    loaded.push_back(*name);
                    self->LoadLocalBundle(*name);
                }
            } else {
                expired.push_back(*name);
            }
        }
        DeleteTests(expired);
        // The meta file is read again because DeleteTests has just rewritten it.
        DeleteUnlistedFiles(ReadMeta());
        self->_initialized = true;
        if (onComplete)
            onComplete();
        co_return;
    };
    return Start(routine(this, std::move(onComplete)));
}

// Keeps a downloaded test for later runs. After a stop before the manifest is written, Settle
// drops the new bundle; after one between manifest and move, it completes the move. A file error
// is only logged, since the bundle is already in use from memory.
void ABTestManager::StoreDownloaded(const ABTestArgs& test, const std::string& bundle,
                                    const std::string& manifest) {
    const auto name = TestFileName(test._url);
    if (!name || bundle.empty() || manifest.empty())
        return;
    // The new bundle beside the old one, then the manifest (the commit), then
    // the bundle into place, then the meta line; see the top of the header.
    try {
        const std::string path = LOCAL_ABTEST_DIR() + "/" + *name;
        Engine::Files::WriteAtomic(path + NEXT_EXTENSION, bundle);
        Engine::Files::WriteAtomic(path + MANIFEST_EXTENSION, manifest);
        std::error_code ec;
        std::filesystem::rename(path + NEXT_EXTENSION, path, ec);
        if (ec)
            throw Engine::FileError("cannot move " + path + NEXT_EXTENSION + " into place: " + ec.message());
        // The line comes last, so it is not written for a bundle that failed to reach its place.
        // Files still without a line are deleted by InitializeLocal.
        auto entries = ReadMeta();
        std::erase_if(entries, [&](const ABTestArgs& e) { return e._url == test._url; });
        entries.push_back(test);
        WriteMeta(entries);
    } catch (const Engine::FileError& e) {
        Engine::Log(Engine::LogType::Error, std::string("[ABTestManager] ") + e.what());
    }
}

// --- downloads ------------------------------------------------------------------------

Engine::RoutineHandle ABTestManager::DoDownloads(ErrorCallback onError,
                                                 std::function<Engine::Routine()> waitFor) {
    auto routine = [](ABTestManager* self, ErrorCallback onError,
                      std::function<Engine::Routine()> waitFor) -> Engine::Routine {
        self->_isDownloading = true;
        // A copy is needed because the loop erases from _requiredDownloads. It is taken before
        // waitFor, so tests queued during that wait are not part of this call.
        const auto snapshot = self->requiredDownloads();
        if (waitFor) {
            Engine::Routine wait = waitFor();
            co_yield std::move(wait);
        }
        for (const auto& test : snapshot) {
            const auto name = TestFileName(test._url);
            if (!name)
                continue;
            // The manifest first: its size bounds the bundle when the size query did not run.
            auto manifestResult = std::make_shared<FetchResult>();
            FetchOptions manifestOptions{"GET", self->requestRetries, self->requestRetryDelay,
                                         self->requestTimeout, AssetManagement::kMaxTextManifestBytes};
            Engine::Routine fetchManifest =
                AssetManagement::Fetch(test._url + MANIFEST_EXTENSION, manifestResult, {}, manifestOptions);
            co_yield std::move(fetchManifest);
            if (!manifestResult->ok) {
                Report(onError, Kind::Web, manifestResult->error);
                self->_isDownloading = false;
                co_return;
            }
            int64_t size = 0;
            // The size is read from the live queue, not the snapshot, so a size that
            // GetBytesToDownload found in the meantime is used.
            for (const auto& [t, s] : self->_requiredDownloads)
                if (t == test)
                    size = s;
            if (size <= 0)
                size = ReadManifestSize(manifestResult->body);
            auto bundleResult = std::make_shared<FetchResult>();
            FetchOptions bundleOptions{"GET", self->requestRetries, self->requestRetryDelay,
                                       self->requestTimeout, AssetManagement::DownloadBound(size)};
            std::function<void(uint64_t)> received = [self](uint64_t bytes) {
                // Assigned, not added: the value is taken as the running total for the current
                // bundle.
                self->_currentDownloadsBytes = static_cast<int64_t>(bytes);
            };
            Engine::Routine fetchBundle =
                AssetManagement::Fetch(test._url, bundleResult, {}, bundleOptions, std::move(received));
            co_yield std::move(fetchBundle);
            if (!bundleResult->ok) {
                self->_currentDownloadsBytes = 0;
                Report(onError, Kind::Web, bundleResult->error);
                self->_isDownloading = false;
                co_return;
            }
            // Only bytes that match the manifest's content hash are used or kept.
            std::shared_ptr<Engine::AssetBundle> bundle;
            if (Engine::BundleHash(bundleResult->body) == ReadManifestHashes(manifestResult->body).content)
                bundle = Engine::AssetBundle::LoadFromMemory(bundleResult->body);
            if (bundle == nullptr) {
                self->_currentDownloadsBytes = 0;
                Report(onError, Kind::InvalidCast,
                       "[ABTestManager] Downloaded byte[] from " + test.ToString() +
                           " failed to be converted into an AssetBundle");
                self->_isDownloading = false;
                co_return;
            }
            self->AddBundle(bundle);
            // The bundle's bytes move from the current counter to the finished total. With bundles
            // of 700 and 300 bytes, the total is 700 and the counter 0 after the first, then 1000
            // and 0 after the second.
            self->_downloadedBytes += static_cast<int64_t>(bundleResult->body.size());
            self->_currentDownloadsBytes = 0;
            std::erase_if(self->_requiredDownloads, [&](const auto& e) { return e.first == test; });
            StoreDownloaded(test, bundleResult->body, manifestResult->body);
        }
        self->_isDownloading = false;
    };
    return Start(routine(this, std::move(onError), std::move(waitFor)));
}

// Asks for the size of each queued bundle with HEAD requests and passes the sum to onSize. A
// failed request or a missing Content-Length calls onError instead, and sizes already found are
// kept for the next call.
Engine::RoutineHandle ABTestManager::GetBytesToDownload(std::function<void(int64_t)> onSize,
                                                        ErrorCallback onError) {
    auto routine = [](ABTestManager* self, std::function<void(int64_t)> onSize,
                      ErrorCallback onError) -> Engine::Routine {
        const bool anyUnsized = std::any_of(self->_requiredDownloads.begin(), self->_requiredDownloads.end(),
                                            [](const auto& e) { return e.second == 0; });
        if (self->_gotHeaders || self->_requiredDownloads.empty() || !anyUnsized) {
            onSize(self->_gotHeaders ? self->_totalRequiredDownload : 0);
            co_return;
        }
        for (size_t i = 0; i < self->_requiredDownloads.size(); ++i) {
            if (self->_requiredDownloads[i].second != 0)
                continue;
            auto result = std::make_shared<FetchResult>();
            FetchOptions options{"HEAD", self->requestRetries, self->requestRetryDelay, self->requestTimeout,
                                 AssetManagement::kMaxBundleDownloadBytes};
            Engine::Routine fetch =
                AssetManagement::Fetch(self->_requiredDownloads[i].first._url, result, {}, options);
            co_yield std::move(fetch);
            if (!result->ok) {
                Report(onError, Kind::Web, result->error);
                co_return;
            }
            if (!result->contentLength || result->contentLength->empty()) {
                Report(onError, Kind::Web, "[ABTestManager] No Content-Length header could be found");
                co_return;
            }
            self->_requiredDownloads[i].second =
                AssetManagement::ParseContentLength(*result->contentLength).value_or(0);
        }
        // The sum is published only when every size is known. Sizes of 700 and 300 give 1000; if
        // the second does not parse it becomes 0, onSize receives 0, and a later call asks again
        // for that one alone.
        if (std::none_of(self->_requiredDownloads.begin(), self->_requiredDownloads.end(),
                         [](const auto& e) { return e.second == 0; })) {
            self->_gotHeaders = true;
            for (const auto& e : self->_requiredDownloads)
                self->_totalRequiredDownload += e.second;
        }
        onSize(self->_gotHeaders ? self->_totalRequiredDownload : 0);
    };
    return Start(routine(this, std::move(onSize), std::move(onError)));
}

// --- overrides ------------------------------------------------------------------------

void ABTestManager::AddBundle(std::shared_ptr<Engine::AssetBundle> bundle) {
    // Null is accepted and ignored, so callers can pass on the result of a failed load. The same
    // bundle object is not added twice.
    if (bundle == nullptr || std::find(_abTests.begin(), _abTests.end(), bundle) != _abTests.end())
        return;
    std::vector<std::string> names;
    for (const auto& n : bundle->GetAllAssetNames())
        names.push_back(LastSegmentLower(n));
    // Both lists grow together; BundleHolding and ApplyJSONDiff use an index from one to read the
    // other.
    _abTests.push_back(bundle);
    _allAssetNames.emplace_back(bundle->name(), std::move(names));
}

// The first bundle holding either form decides, and within one bundle a full file wins over a
// diff. If the first bundle has only the diff and the second the full file, the answer is JSON and
// LoadFromABTest returns null.
ABTestManager::DiffType ABTestManager::GetABTestDiffType(const std::string& assetName) const {
    const std::string n = LastSegmentLower(assetName);
    for (const auto& [bundle, names] : _allAssetNames) {
        if (std::find(names.begin(), names.end(), n) != names.end())
            return DiffType::FILE;
        if (std::find(names.begin(), names.end(), n + DELTA_EXTENSION) != names.end())
            return DiffType::JSON;
    }
    return DiffType::INVALID;
}

std::optional<size_t> ABTestManager::BundleHolding(const std::string& lowerFileName) const {
    for (size_t i = 0; i < _abTests.size(); ++i) {
        const auto& names = _allAssetNames[i].second;
        if (std::find(names.begin(), names.end(), lowerFileName) != names.end())
            return i;
    }
    return std::nullopt;
}

std::shared_ptr<Engine::Asset> ABTestManager::LoadFromABTest(const std::string& assetName,
                                                             const std::string& typeName) {
    if (!_initialized || GetABTestDiffType(assetName) != DiffType::FILE)
        return nullptr;
    const std::string n = LastSegmentLower(assetName);
    const auto holder = BundleHolding(n);
    return holder ? _abTests[*holder]->LoadAsset(n, typeName) : nullptr;
}

// Takes the same decisions as LoadFromABTest but waits for the load. onLoaded, if given, is called
// in each case, with null when no test replaces the asset.
Engine::RoutineHandle ABTestManager::LoadFromABTestAsync(
    const std::string& assetName, const std::string& typeName,
    std::function<void(std::shared_ptr<Engine::Asset>)> onLoaded) {
    auto routine = [](ABTestManager* self, std::string assetName, std::string typeName,
                      std::function<void(std::shared_ptr<Engine::Asset>)> onLoaded) -> Engine::Routine {
        std::shared_ptr<Engine::Asset> result;
        if (self->_initialized && self->GetABTestDiffType(assetName) == DiffType::FILE) {
            const std::string n = LastSegmentLower(assetName);
            if (const auto holder = self->BundleHolding(n)) {
                // Held: a later set-up may replace the list while the load is waited on.
                const std::shared_ptr<Engine::AssetBundle> bundle = self->_abTests[*holder];
                auto request = bundle->LoadAssetAsync(n, typeName);
                co_yield request;
                result = request->asset;
            }
        }
        if (onLoaded)
            onLoaded(std::move(result));
    };
    return Start(routine(this, assetName, typeName, std::move(onLoaded)));
}

// Applies the matching diff from every bundle that has one, in the order the bundles were added,
// so later diffs work on the result of earlier ones. Returns true if at least one was applied.
bool ABTestManager::ApplyJSONDiff(Engine::Asset& asset, const std::string& assetName) {
    if (!_initialized || GetABTestDiffType(assetName) != DiffType::JSON)
        return false;
    // Without a registered description of the asset's type there is nothing to map JSON fields
    // onto, so the asset is left unchanged.
    const Engine::TypeInfo* type = Engine::Fields::Find(std::type_index(typeid(asset)));
    if (type == nullptr)
        return false;
    const std::string diffName = LastSegmentLower(assetName) + DELTA_EXTENSION;
    bool applied = false;
    for (size_t i = 0; i < _abTests.size(); ++i) {
        const auto& names = _allAssetNames[i].second;
        if (std::find(names.begin(), names.end(), diffName) == names.end())
            continue;
        auto text = _abTests[i]->LoadAsset<Engine::TextAsset>(diffName);
        auto json = text ? Engine::TryParseJson(text->text) : std::nullopt;
        if (!json) {
            Engine::Log(Engine::LogType::Error, "[ABTestManager] " + diffName + " is not JSON; not applied");
            continue;
        }
        // Read as the asset's bundle reads it, so a diff that names another asset keeps the link.
        Engine::AssetBundle::OverwriteAsset(asset, type->name, *json);
        applied = true;
    }
    return applied;
}

}  // namespace Moorfield::Services::ABTests
