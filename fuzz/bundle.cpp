// Bundle bytes and manifests from anywhere (the content server, the cache
// folder): the archive reader, the index, every asset build, the manifest
// bundle and the A/B manifest and meta texts must never crash, hang or leak.
// The game's design-data types are registered, so a bundle can build what the
// shipped content builds: economies whose parts name one another, lists of
// references, configuration assets.

#include <cstddef>
#include <cstdint>
#include <string>

#include "assets/ABTestManager.h"
#include "boot/ModuleSetUps.h"
#include "engine/Bundles.h"
#include "engine/Log.h"

namespace {
struct Setup {
    Setup() {
        Engine::RegisterBuiltInAssetTypes();
        SetUpModules();
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    if (auto bundle = Engine::AssetBundle::LoadFromMemory(bytes)) {
        for (const auto& name : bundle->GetAllAssetNames())
            (void)bundle->LoadAsset(name);
        if (auto manifest =
                bundle->LoadAsset<Engine::AssetBundleManifest>(Engine::AssetBundleManifest::kAssetName))
            for (const auto& b : manifest->GetAllAssetBundles())
                (void)Engine::IsValidBundleName(b);
        bundle->Unload(true);
    }
    (void)Moorfield::Services::ABTests::ReadManifestHashes(bytes);
    (void)Moorfield::Services::ABTests::ABTestArgs::Deserialized(bytes);
    (void)Moorfield::Services::ABTests::TestFileName(bytes);
    return 0;
}
