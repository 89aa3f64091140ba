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
#include "support/ShippedSource.h"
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
        std::map<std::string, std::string> packed;
        for (const auto& [name, assets] : bundles)
            packed[name] = Engine::BundlePacker::PackBundle(name, assets);
        ShipLocalSource(shipped.path, packed);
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
