/*
 * Forwards start-up's asset requests to the shared asset manager and A/B test manager, and turns
 * JSON from the build and the backend into the typed lists they work on. SetConfigName belongs
 * before Initialize, because it installs the provider through which the manager gets its source
 * list. Sizing and downloading share one stored batch: GetBytesToDownload creates it and
 * DoDownloads runs it. For A/B tests, the pairs from BuildTestList are the input of ApplyTests.
 * Apart from that batch, no state is kept here.
 */
#include "assets/BootAssets.h"

#include <memory>
#include <optional>

#include "assets/ABTestManager.h"
#include "assets/AssetBundleCompatibilityChecker.h"
#include "assets/AssetManager.h"
#include "core/tasks/TaskManager.h"
#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Wiring.h"

namespace Moorfield::Services::AssetManagement {

namespace {

// The slot for the current download batch. It returns a reference, so callers can test, fill or
// replace the handler in place; it is null until one of the two download methods below fills it.
std::unique_ptr<AssetManagerDownloads>& Batch() {
    return Engine::Wired<std::unique_ptr<AssetManagerDownloads>, struct BatchTable>("assets");
}

void LogError(const std::string& message) {
    Engine::Log(Engine::LogType::Error, "[AssetManager] " + message);
}

}  // namespace

// All or nothing: the sources are collected in a local object that is published only after the
// last entry has passed, so any failure leaves the previous data provider in place.
bool BootAssets::SetConfigName(const std::string& resourceName) {
    // Both registrations come first because the steps below ask for a built-in asset type and then
    // create sources from type names found in the JSON.
    Engine::RegisterBuiltInAssetTypes();
    RegisterAssetSourceTypes();
    auto text = Engine::Resources::Load<Engine::TextAsset>(resourceName);
    if (!text) {
        LogError("the build configuration \"" + resourceName + "\" is missing");
        return false;
    }
    // Depth-limited, as every text from outside the code is read.
    std::string parseError;
    const std::optional<Engine::Json> parsed = Engine::TryParseJson(text->text, &parseError);
    // The order matters: each test relies on the one before it, so the key lookup happens only on
    // an object that has the key. When the text parses but has the wrong shape, the log line
    // carries no parser detail.
    if (!parsed || !parsed->is_object() || !parsed->contains("sources") || !(*parsed)["sources"].is_array()) {
        LogError("the build configuration \"" + resourceName + "\" is not a list of sources" +
                 (parseError.empty() ? "" : ": " + parseError));
        return false;
    }
    const Engine::Json& json = *parsed;
    auto data = std::make_shared<AssetManagerData>();
    for (const auto& entry : json.at("sources")) {
        if (!entry.is_object() || !entry.contains("generator") || !entry["generator"].is_string() ||
            !entry.contains("type") || !entry["type"].is_string() || !entry.contains("source")) {
            LogError("the build configuration \"" + resourceName + "\" holds an unreadable source");
            return false;
        }
        const std::string type = entry["type"].get<std::string>();
        std::shared_ptr<Engine::Record> record = Engine::Fields::FromJson(type, entry["source"]);
        // The cast gives null both for a missing record and for a record that is not an asset
        // source, so one check rejects both.
        auto source = std::dynamic_pointer_cast<AssetSourceBase>(record);
        if (!source) {
            LogError("the build configuration names an unknown source type " + type);
            return false;
        }
        data->checklist.emplace_back(entry["generator"].get<std::string>(), std::move(source));
    }
    // The lambda holds the shared pointer, which keeps the data alive after this method returns.
    // Each call hands out the same object, so state set on a source is seen by later callers.
    AssetManager::dataProvider = [data] { return data; };
    return true;
}

Engine::RoutineHandle BootAssets::Initialize(Done onComplete, ErrorCallback onError,
                                             std::string versionOverride) {
    return AssetManager::Instance().Initialize(std::move(onComplete), std::move(onError),
                                               std::move(versionOverride));
}

bool BootAssets::isReady() {
    return AssetManager::Instance().isReady();
}

std::string BootAssets::GetOnlineAssetVersion() {
    return AssetManager::Instance().GetOnlineAssetVersion();
}

bool BootAssets::HaveAssetsBeenPreviouslyDownloaded() {
    return OnlineAssetSource::HaveAssetsBeenPreviouslyDownloaded();
}

Engine::RoutineHandle BootAssets::GetBytesToDownload(std::function<void(int64_t)> onSize,
                                                     ErrorCallback onError) {
    auto& manager = AssetManager::Instance();
    // The list is worked out afresh on each call, and the assignment destroys the handler held
    // before.
    Batch() = manager.CreateDownloadHandler(manager.GetBundlesRequiringDownload());
    return Batch()->GetBytesToDownload(std::move(onSize), std::move(onError));
}

Engine::RoutineHandle BootAssets::DoDownloads(Done onComplete, ErrorCallback onError,
                                              std::function<void(int64_t)> onProgress,
                                              std::function<Engine::Routine()> waitForConfirmation) {
    // Reuses the batch that was sized, so the download covers the same bundles the size was given
    // for. Without a sizing call it builds one itself. The batch stays in the slot afterwards.
    if (!Batch()) {
        auto& manager = AssetManager::Instance();
        Batch() = manager.CreateDownloadHandler(manager.GetBundlesRequiringDownload());
    }
    return Batch()->DoDownloads(std::move(onComplete), std::move(onError), std::move(onProgress),
                                std::move(waitForConfirmation));
}

Engine::RoutineHandle BootAssets::LoadBundle(const std::string& name, Done onLoaded, ErrorCallback onError) {
    return AssetManager::Instance().LoadBundle(name, std::move(onLoaded), std::move(onError));
}

bool BootAssets::IsBundleLoaded(const std::string& name) {
    return AssetManager::Instance().IsBundleLoaded(name);
}

void BootAssets::UnloadBundleAssets(const std::string& name, bool removeReferences) {
    AssetManager::Instance().UnloadBundleAssets(name, removeReferences);
}

std::vector<std::string> BootAssets::GetAllDownloadedBundles() {
    return AssetManager::Instance().GetAllDownloadedBundles();
}

void BootAssets::KillInitializationTask() {
    AssetManager::Instance().KillInitializationTask();
}

void BootAssets::KillDownloadTasks() {
    AssetManager::Instance().KillDownloadTasks();
}

Engine::Routine BootAssets::EnforceAssetAndClientCompability(
    std::string assetVersion, std::function<void(std::function<void()>)> onIncompatibleVersion,
    Moorfield::Core::RemoteSettingsReader remote) {
    return Moorfield::Core::AssetBundleCompatibilityChecker::EnforceAssetAndClientCompability(
        std::move(assetVersion), std::move(onIncompatibleVersion), std::move(remote));
}

bool BootAssets::abTestsInitialized() {
    return ABTests::ABTestManager::instance().initialized();
}

// Example: url "u" and a test with assetBundle "b" and expires 12.9 give ("u/b", 12). A test
// without a bundle name still yields an entry, "u/", while a test that is not an object is
// skipped.
std::vector<std::pair<std::string, int64_t>> BootAssets::BuildTestList(const Engine::Json& testUrls) {
    std::vector<std::pair<std::string, int64_t>> list;
    if (!testUrls.is_object() || !testUrls.contains("tests") || !testUrls["tests"].is_object() ||
        testUrls["tests"].empty())
        return list;
    const std::string base = testUrls.contains("url") && testUrls["url"].is_string()
                                 ? testUrls["url"].get<std::string>()
                                 : std::string();
    for (const auto& [key, test] : testUrls["tests"].items()) {
        (void)key;
        if (!test.is_object())
            continue;
        const std::string bundle = test.contains("assetBundle") && test["assetBundle"].is_string()
                                       ? test["assetBundle"].get<std::string>()
                                       : "";
        // Stays 0 when the value is absent, null or a string. A boolean becomes 1 or 0, and a
        // fraction is cut toward zero.
        int64_t expires = 0;
        if (test.contains("expires")) {
            const auto& e = test["expires"];
            if (e.is_boolean())
                expires = e.get<bool>() ? 1 : 0;
            else if (e.is_number())
                expires = e.is_number_integer() ? e.get<int64_t>() : int64_t(e.get<double>());
        }
        list.emplace_back(base + "/" + bundle, expires);
    }
    return list;
}

// The list is taken by value so that the routine's own frame owns it across its waits.
Engine::Routine BootAssets::ApplyTests(std::vector<std::pair<std::string, int64_t>> tests) {
    std::vector<ABTests::ABTestArgs> args;
    for (auto& [url, expires] : tests)
        args.emplace_back(url, expires);
    auto& manager = ABTests::ABTestManager::instance();
    // Set by the remote callback and read after the wait. It is shared, so the callback can still
    // write to it safely if it outlives this routine.
    auto wantsDownloads = std::make_shared<bool>(false);
    Engine::RoutineHandle remote = manager.InitializeRemote(
        std::move(args), [wantsDownloads] { *wantsDownloads = true; }, [](const AssetError&) {});
    co_yield remote;
    // Errors from the remote step are dropped, so the flag alone decides: if the callback has not
    // run by now, the local tests are initialised instead.
    if (*wantsDownloads) {
        Engine::RoutineHandle downloads = manager.DoDownloads([](const AssetError&) {});
        co_yield downloads;
    } else {
        Engine::RoutineHandle local = manager.InitializeLocal([] {});
        co_yield local;
    }
}

}  // namespace Moorfield::Services::AssetManagement
