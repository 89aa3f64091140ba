#pragma once
// Shipped bundles for tests of design data: packs the given bundles into a
// temporary streaming-assets folder as one local source, initialises the asset
// manager on it and loads every bundle, so that asset references resolve by
// path as they do in the game.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/AssetManager.h"
#include "assets/AssetSources.h"
#include "engine/BundlePacker.h"
#include "engine/Files.h"
#include "engine/Resources.h"
#include "engine/testing/FrameDriver.h"
#include "support/TempFolder.h"

namespace Testing {

class ShippedBundles {
public:
    using Packed = std::vector<Engine::PackedAsset>;

    // Returns false when the manager did not get ready or a bundle did not load.
    bool Load(const std::map<std::string, Packed>& bundles) {
        using namespace Moorfield::Services::AssetManagement;
        Engine::RegisterBuiltInAssetTypes();
        RegisterAssetSourceTypes();
        RegisterAssetReferenceTypes();
        AssetManager::Instance().ResetForTests();
        AssetSourceBase::streamingAssetsPath = shipped.path;
        const std::string folder = shipped.path + "/AssetBundles/Android/Local/";
        std::vector<Engine::BundleManifestEntry> entries;
        for (const auto& [name, assets] : bundles) {
            const std::string bytes = Engine::BundlePacker::PackBundle(name, assets);
            Engine::Files::WriteAtomic(folder + name, bytes);
            Engine::BundleManifestEntry entry;
            entry.name = name;
            entry.hash = Engine::BundleHash(bytes);
            entries.push_back(entry);
        }
        Engine::Files::WriteAtomic(folder + "Local", Engine::BundlePacker::PackManifest("1", entries));
        auto local = std::make_shared<LocalAssetSource>();
        local->name = "Local";
        auto data = std::make_shared<AssetManagerData>();
        data->checklist = {{"local", local}};
        AssetManager::dataProvider = [data] { return data; };
        bool failed = false;
        auto ready =
            AssetManager::Instance().Initialize([] {}, [&](const AssetError&) { failed = true; }, "", false);
        if (!StepUntil([&] { return ready.IsDone(); }) || failed || !AssetManager::Instance().isReady())
            return false;
        for (const auto& [name, assets] : bundles) {
            auto load = AssetManager::Instance().LoadBundle(
                name, [] {}, [&](const AssetError&) { failed = true; });
            if (!StepUntil([&] { return load.IsDone(); }) || failed)
                return false;
        }
        return true;
    }

    ~ShippedBundles() {
        using namespace Moorfield::Services::AssetManagement;
        AssetManager::Instance().ResetForTests();
        AssetManager::dataProvider = nullptr;
        Engine::Resources::UnloadAll();
    }

    bool StepUntil(const std::function<bool()>& done, int frames = 400) {
        for (int i = 0; i < frames && !done(); ++i)
            driver.Step();
        return done();
    }

    Engine::Testing::FrameDriver driver;
    TempFolder shipped;
};

}  // namespace Testing
