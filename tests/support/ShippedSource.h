#pragma once
// Writes packed bundles as the shipped asset source "Local" of a temporary
// streaming-assets folder, with its manifest, and points the asset manager at
// that one source (initialising it is left to the test). UseLocalSource points
// it at a folder that already holds that source (the build's packed content).

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/AssetManager.h"
#include "assets/AssetSources.h"
#include "engine/BundlePacker.h"
#include "engine/Bundles.h"
#include "engine/Files.h"

namespace Testing {

inline void UseLocalSource(const std::string& streamingAssets) {
    using namespace Moorfield::Services::AssetManagement;
    AssetSourceBase::streamingAssetsPath = streamingAssets;
    auto local = std::make_shared<LocalAssetSource>();
    local->name = "Local";
    auto data = std::make_shared<AssetManagerData>();
    data->checklist = {{"local", local}};
    AssetManager::dataProvider = [data] { return data; };
}

inline void ShipLocalSource(const std::string& streamingAssets,
                            const std::map<std::string, std::string>& bundles) {
    const std::string folder = streamingAssets + "/AssetBundles/Android/Local/";
    std::vector<Engine::BundleManifestEntry> entries;
    for (const auto& [name, bytes] : bundles) {
        Engine::Files::WriteAtomic(folder + name, bytes);
        Engine::BundleManifestEntry entry;
        entry.name = name;
        entry.hash = Engine::BundleHash(bytes);
        entries.push_back(entry);
    }
    Engine::Files::WriteAtomic(folder + "Local", Engine::BundlePacker::PackManifest("1", entries));
    UseLocalSource(streamingAssets);
}

}  // namespace Testing
