#pragma once
// AssetManager: the one object that knows the bundle sources, which bundles are
// on the device, which are loaded, and how to find an asset by name in them.
// Created on first use and never destroyed; a game reset does not replace it.
// It is the loader of the asset references (AssetReferenceLoader): made, it
// installs itself in their slot, and ResetForTests installs it again.
//
// Long operations are frame-stepped tasks in the groups "AssetManager_Init",
// "AssetManager_Load" and "AssetManager_Download" and report through their
// callbacks: a failing operation calls its error callback once and never its
// completion.
//
// Threading: main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "assets/AssetSources.h"
#include "assets/ports/IABTestService.h"
#include "assets/records/AssetError.h"
#include "assets/records/AssetReferences.h"
#include "engine/Bundles.h"
#include "engine/Lifetime.h"
#include "engine/Node.h"
#include "engine/Routine.h"

namespace Moorfield::Services::AssetManagement {

// The build's list of sources: generator name to source, in checklist order.
struct AssetManagerData {
    std::vector<std::pair<std::string, std::shared_ptr<AssetSourceBase>>> checklist;
};

class AssetManagerDownloads;

class AssetManager final : public AssetReferenceLoader {
public:
    static constexpr const char* INIT_POOL_KEY = "AssetManager_Init";
    static constexpr const char* LOAD_POOL_KEY = "AssetManager_Load";
    static constexpr const char* DOWNLOAD_POOL_KEY = "AssetManager_Download";

    using Filter = std::function<bool(const std::string&)>;
    using Done = std::function<void()>;

    static AssetManager& Instance();
    // Where Initialize finds the build's source list; by default none (the
    // error of a missing asset-manager data).
    static std::function<std::shared_ptr<AssetManagerData>()> dataProvider;

    bool allowRemoteLoading = true;

    bool isReady() const;
    void SetABTestService(IABTestService* service);
    IABTestService* abTestService() const { return _ABTestService; }
    // Forgets the A/B service, the sources and the tables (tests).
    void ResetForTests();

    Engine::RoutineHandle Initialize(Done onComplete, ErrorCallback onError, std::string assetVersionOverride,
                                     bool remoteLoading = true);

    std::vector<std::string> GetAllDownloadedBundles() const { return _downloadedOrder; }
    bool IsBundleDownloaded(const std::string& name) const override {
        return _downloadedBundles.count(name) != 0;
    }
    bool IsBundleLoaded(const std::string& name) const override { return FindLoaded(name) != nullptr; }
    std::string GetOnlineAssetVersion(const std::string& sourceName) const;
    std::string GetOnlineAssetVersion() const;
    void ClearCache(const std::string& sourceName);
    const std::vector<std::shared_ptr<AssetSourceBase>>& sources() const { return _assetSources; }

    // Downloads.
    std::vector<std::string> GetBundlesRequiringDownload(const Filter& filter = {}) const;
    std::unique_ptr<AssetManagerDownloads> CreateDownloadHandler(std::vector<std::string> names);
    Engine::RoutineHandle DownloadBundle(std::string name, Done onDownloadFinished, ErrorCallback onError,
                                         ProgressCallback onProgress = {});
    Engine::RoutineHandle DownloadAllAssets(Done onComplete, ErrorCallback onError,
                                            ProgressCallback onProgress = {}, Filter filter = {});
    Engine::RoutineHandle GetBundleDownloadSize(std::string name, std::function<void(int64_t)> onComplete,
                                                ErrorCallback onError);
    // A bundle straight from a URL ("file://", http or https); not entered in the tables.
    Engine::RoutineHandle DownloadBundleFromURL(
        std::string url, std::function<void(std::shared_ptr<Engine::AssetBundle>)> onFinished,
        ErrorCallback onError, ProgressCallback onProgress = {});

    // Loading.
    Engine::RoutineHandle LoadBundle(std::string name, Done onLoadFinished, ErrorCallback onError,
                                     ProgressCallback onProgress = {}) override;
    Engine::RoutineHandle LoadAllAssetBundles(Done onComplete, ErrorCallback onError,
                                              ProgressCallback onProgress = {}, Filter filter = {});
    Engine::RoutineHandle LoadAllDownloadedBundles(Done onComplete, ErrorCallback onError,
                                                   ProgressCallback onProgress = {}, Filter filter = {});
    void UnloadBundleAssets(std::string name, bool removeReferences);
    void UnloadAllBundles();

    // Look-ups.
    bool HasAsset(const std::string& assetName) const;
    bool HasAsset(const std::string& bundleName, const std::string& assetName) const;
    std::vector<std::string> GetAllAssetNames(const std::string& bundleName,
                                              const ErrorCallback& onError) const;
    // typeName "" is the untyped form: any asset, and an A/B replacement is patched too.
    std::shared_ptr<Engine::Asset> GetAsset(const std::string& assetName, const std::string& typeName,
                                            const ErrorCallback& onError = {}) override;
    template <class T>
    std::shared_ptr<T> GetAsset(const std::string& assetName, const ErrorCallback& onError = {}) {
        return std::dynamic_pointer_cast<T>(GetAsset(assetName, TypeOf<T>(), onError));
    }
    std::shared_ptr<Engine::Asset> GetAssetFromBundle(const std::string& bundleName,
                                                      const std::string& assetName,
                                                      const std::string& typeName,
                                                      const ErrorCallback& onError = {}) override;
    template <class T>
    std::shared_ptr<T> GetAssetFromBundle(const std::string& bundleName, const std::string& assetName,
                                          const ErrorCallback& onError = {}) {
        return std::dynamic_pointer_cast<T>(GetAssetFromBundle(bundleName, assetName, TypeOf<T>(), onError));
    }
    Engine::RoutineHandle GetAssetAsync(std::string assetName, std::string typeName,
                                        std::function<void(std::shared_ptr<Engine::Asset>)> onComplete,
                                        ErrorCallback onError) override;
    // The asset from one loaded bundle, over frames; the same errors as GetAssetFromBundle.
    Engine::RoutineHandle GetAssetFromBundleAsync(
        std::string bundleName, std::string assetName, std::string typeName,
        std::function<void(std::shared_ptr<Engine::Asset>)> onComplete, ErrorCallback onError) override;
    // The asset and its sub-assets (Engine::AssetBundle::LoadAssetWithSubAssets) of
    // that type; no A/B step. Empty, with the error, when the bundle is not loaded.
    std::vector<std::shared_ptr<Engine::Asset>> GetAssetWithSubAssetsFromBundle(
        const std::string& bundleName, const std::string& assetName, const std::string& typeName,
        const ErrorCallback& onError = {});
    template <class T>
    std::vector<std::shared_ptr<T>> GetAssetWithSubAssetsFromBundle(const std::string& bundleName,
                                                                    const std::string& assetName,
                                                                    const ErrorCallback& onError = {}) {
        std::vector<std::shared_ptr<T>> out;
        for (auto& asset : GetAssetWithSubAssetsFromBundle(bundleName, assetName, TypeOf<T>(), onError))
            if (auto typed = std::dynamic_pointer_cast<T>(std::move(asset)))
                out.push_back(std::move(typed));
        return out;
    }
    std::vector<std::shared_ptr<Engine::Asset>> GetAssets(const std::string& typeName,
                                                          const ErrorCallback& onError);
    // Every asset of the type in every loaded bundle (bundles in table order),
    // over frames. Before the first Initialize: two errors, and no completion.
    Engine::RoutineHandle GetAssetsAsync(
        std::string typeName, std::function<void(std::vector<std::shared_ptr<Engine::Asset>>)> onComplete,
        ErrorCallback onError);

    // Shaders: a material from a bundle names its shader; these bind it again to
    // the engine's shader of that name (kept when the engine has none).
    void LinkShader(Engine::Material* material) const;
    // Every renderer's material under the node, inactive ones included.
    void LinkShaders(Engine::Node* node) const;
    // The material of every active image under the node.
    void LinkImageShaders(Engine::Node* node) const;
    // The font material of every rich-text label under the node, inactive ones included.
    void LinkTextShaders(Engine::Node* node) const;

    // Stop every task of the group (initialisation, downloads, loads); their
    // callbacks are not called, and a batch waiting on one ends with it.
    void KillInitializationTask();
    void KillDownloadTasks();
    void KillLoadTasks();

private:
    template <class T>
    static std::string TypeOf() {
        Engine::RegisterBuiltInAssetTypes();
        return Engine::Fields::NameOf<T>();
    }
    std::shared_ptr<Engine::AssetBundle> FindLoaded(const std::string& name) const;
    AssetSourceBase* SourceFor(const std::string& lowerName) const;
    void MarkDownloaded(const std::string& name);
    Engine::Routine InitializeRoutine(Done onComplete, ErrorCallback onError, std::string versionOverride,
                                      bool remoteLoading);
    Engine::Routine LoadManifests(Done onComplete, ErrorCallback onError);
    Engine::Routine LoadBundleRoutine(std::string name, Done onLoadFinished, ErrorCallback onError,
                                      ProgressCallback onProgress);
    Engine::Routine DownloadBundleRoutine(std::string name, Done onFinished, ErrorCallback onError,
                                          ProgressCallback onProgress);
    Engine::Routine LoadManyRoutine(std::vector<std::string> candidates, Done onComplete,
                                    ErrorCallback onError, ProgressCallback onProgress, Filter filter);
    Engine::Routine DownloadAllRoutine(Done onComplete, ErrorCallback onError, ProgressCallback onProgress,
                                       Filter filter);
    std::shared_ptr<Engine::Asset> Patched(std::shared_ptr<Engine::Asset> asset, const std::string& name);

    IABTestService* _ABTestService = nullptr;
    bool _initialized = false;
    std::shared_ptr<AssetManagerData> _data;
    std::vector<std::shared_ptr<AssetSourceBase>> _assetSources;
    std::vector<std::string> _downloadedOrder;
    std::unordered_set<std::string> _downloadedBundles;
    std::vector<std::pair<std::string, std::shared_ptr<Engine::AssetBundle>>> _loadedBundles;
};

// One batch of downloads with byte progress; the preloader sizes it, asks the
// player, then downloads it.
class AssetManagerDownloads {
public:
    AssetManagerDownloads(std::vector<std::string> names,
                          std::function<void(const std::string&)> onBundleDownloaded);

    Engine::RoutineHandle GetBytesToDownload(std::function<void(int64_t)> onSizeReceived,
                                             ErrorCallback onError);
    Engine::RoutineHandle DoDownloads(std::function<void()> onComplete, ErrorCallback onError,
                                      std::function<void(int64_t)> onProgress,
                                      std::function<Engine::Routine()> waitForDownloadConfirmation,
                                      std::function<void()> onFileDownloaded = {});
    int64_t cachedBytesToDownload() const { return _totalRequiredDownload; }
    int64_t GetDownloadedBytes() const { return _currentDownloadsBytes + _downloadedBytes; }
    bool isDownloading() const { return _isDownloading; }

private:
    Engine::Routine SizeRoutine(std::function<void(int64_t)> onSizeReceived, ErrorCallback onError);
    Engine::Routine DownloadRoutine(std::function<void()> onComplete, ErrorCallback onError,
                                    std::function<void(int64_t)> onProgress,
                                    std::function<Engine::Routine()> waitForDownloadConfirmation,
                                    std::function<void()> onFileDownloaded);

    bool _gotHeaders = false;
    int64_t _currentDownloadsBytes = 0;
    int64_t _downloadedBytes = 0;
    std::vector<std::pair<std::string, int64_t>> _requiredDownloads;
    int64_t _totalRequiredDownload = 0;
    bool _isDownloading = false;
    std::function<void(const std::string&)> _onBundleDownloaded;
    // The batch's routines and callbacks touch it only while it lives.
    Engine::Lifetime _lifetime;
};

}  // namespace Moorfield::Services::AssetManagement
