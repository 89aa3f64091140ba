#pragma once
// What start-up asks of the asset layer: the build's source list, the asset
// manager's initialisation, sizing and downloading the boot bundles, loading
// and unloading bundles by name, the content/client compatibility check and
// the A/B test content. The app shell's boot (preloader and game controller)
// is built before the asset layer and reaches it only through this front.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "assets/AssetBundleCompatibilityChecker.h"
#include "assets/records/AssetError.h"
#include "engine/Json.h"
#include "engine/Routine.h"

namespace Moorfield::Services::AssetManagement {

class BootAssets {
public:
    using Done = std::function<void()>;

    // Reads the resource of that name (a JSON list of sources) and makes it
    // the asset manager's source list. False (and logged) when it is missing
    // or unreadable; the initialisation then reports the missing data.
    static bool SetConfigName(const std::string& resourceName);

    static Engine::RoutineHandle Initialize(Done onComplete, ErrorCallback onError,
                                            std::string assetVersionOverride);
    static bool isReady();
    static std::string GetOnlineAssetVersion();
    static bool HaveAssetsBeenPreviouslyDownloaded();

    // Sizes every bundle that needs a download; the batch is kept for DoDownloads.
    static Engine::RoutineHandle GetBytesToDownload(std::function<void(int64_t)> onSize,
                                                    ErrorCallback onError);
    static Engine::RoutineHandle DoDownloads(Done onComplete, ErrorCallback onError,
                                             std::function<void(int64_t)> onProgress,
                                             std::function<Engine::Routine()> waitForConfirmation);

    static Engine::RoutineHandle LoadBundle(const std::string& name, Done onLoaded, ErrorCallback onError);
    static bool IsBundleLoaded(const std::string& name);
    static void UnloadBundleAssets(const std::string& name, bool removeReferences);
    static std::vector<std::string> GetAllDownloadedBundles();
    static void KillInitializationTask();
    static void KillDownloadTasks();

    // Runs the compatibility check on the remote settings the caller reads;
    // the callback gets the dialog's close action.
    static Engine::Routine EnforceAssetAndClientCompability(
        std::string assetVersion, std::function<void(std::function<void()>)> onIncompatibleVersion,
        Moorfield::Core::RemoteSettingsReader remote);

    // A/B tests from the backend's "testUrls" and "testGroups".
    static bool abTestsInitialized();
    // One (url, expiry) per test, in the order of "testUrls"."tests".
    static std::vector<std::pair<std::string, int64_t>> BuildTestList(const Engine::Json& testUrls);
    // Remote initialisation with the list, then downloads or the local tests.
    static Engine::Routine ApplyTests(std::vector<std::pair<std::string, int64_t>> tests);
};

}  // namespace Moorfield::Services::AssetManagement
