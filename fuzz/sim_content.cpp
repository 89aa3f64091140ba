// The shipped content folder the simulator reads with --content (and the game
// next to itself): resources/BuildConfig.json, which lists the asset sources,
// and StreamingAssets/AssetBundles/Android/<source>/, the source's manifest
// bundle and its bundles. The first byte says which of the build
// configuration, the manifest and the bundle are the input's own bytes and
// which this target makes true (a configuration naming one local source, a
// manifest listing one bundle, a bundle holding the input's asset JSON as the
// type the second byte picks); the rest is split at NUL into the
// configuration text, the manifest bytes, the bundle bytes and the asset's
// JSON. The content's start must complete or fail with its error, never
// crash, hang or leak, and content whose files are all true must load.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/AssetManager.h"
#include "assets/AssetSources.h"
#include "assets/BootAssets.h"
#include "boot/ModuleSetUps.h"
#include "engine/BundlePacker.h"
#include "engine/Bundles.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/testing/FrameDriver.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/ScratchFolder.h"

namespace {

using Moorfield::Services::AssetManagement::AssetManager;

const char* const kTypes[] = {"TextAsset", "CoreConfigurationData", "PromoData", "GoalTargetData",
                              "TradeData", "EconomyEquation",       "Blueprint", "StorePurchaseData"};
constexpr const char* kConfig = R"({"sources": [{"generator": "Local", "type": "LocalAssetSource",
    "source": {"m_Name": "fuzz"}}]})";

struct Setup {
    Setup() : driver(Options()) {
        Engine::Logger::instance().SetSink([](const Engine::LogEntry&) {});
        Engine::RegisterBuiltInAssetTypes();
        SetUpModules();
        Engine::SceneManager::Register("fuzz", [] {});
        driver.LoadScene("fuzz");
        Moorfield::Services::AssetManagement::AssetSourceBase::streamingAssetsPath =
            folder() + "/StreamingAssets";
    }
    static std::string folder() { return FuzzScratch::Folder() + "/content"; }
    static Engine::Testing::FrameDriverOptions Options() {
        Engine::Testing::FrameDriverOptions options;
        options.dataFolder = folder();
        std::filesystem::create_directories(options.dataFolder);
        options.frameSeconds = 0.125;
        return options;
    }
    Engine::Testing::FrameDriver driver;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    if (size < 2)
        return 0;
    const uint8_t flags = data[0];
    const char* type = kTypes[data[1] % std::size(kTypes)];
    const std::vector<std::string> parts = FuzzInput::Parts(data, size, 2, 4);

    const std::string resources = Setup::folder() + "/resources";
    const std::string bundles = Setup::folder() + "/StreamingAssets/AssetBundles/Android/fuzz";
    std::error_code error;
    std::filesystem::remove_all(resources, error);
    std::filesystem::remove_all(Setup::folder() + "/StreamingAssets", error);
    std::filesystem::create_directories(resources);
    std::filesystem::create_directories(bundles);
    const bool trueConfig = (flags & 1) != 0, trueManifest = (flags & 2) != 0;
    std::string bundle = parts[2];
    bool packed = false;
    if (flags & 4) {
        try {
            bundle = Engine::BundlePacker::PackBundle("fuzzdata", {{"Data/Fuzz.asset", type, parts[3]}});
            packed = true;
        } catch (const std::exception&) {
        }
    }
    std::string manifest = parts[1];
    if (trueManifest) {
        Engine::BundleManifestEntry entry;
        entry.name = "fuzzdata";
        entry.hash = Engine::BundleHash(bundle);
        entry.size = int64_t(bundle.size());
        manifest = Engine::BundlePacker::PackManifest("1.0.0.0", {entry});
    }
    Engine::Files::WriteAtomic(resources + "/BuildConfig.json", trueConfig ? kConfig : parts[0]);
    Engine::Files::WriteAtomic(bundles + "/fuzz", manifest);
    Engine::Files::WriteAtomic(bundles + "/fuzzdata", bundle);

    Engine::Resources::UnloadAll();
    AssetManager::Instance().ResetForTests();
    AssetManager::dataProvider = nullptr;
    int completions = 0, errors = 0;
    if (Moorfield::Services::AssetManagement::BootAssets::SetConfigName("BuildConfig")) {
        auto started = Moorfield::Services::AssetManagement::BootAssets::Initialize(
            [&completions] { ++completions; }, [&errors](const auto&) { ++errors; }, "");
        for (int frame = 0; frame < 64 && !started.IsDone(); ++frame)
            setup.driver.Step();
        if (!started.IsDone())
            std::abort();  // the content's start never ended
        if (trueConfig && trueManifest && packed && (completions != 1 || errors != 0))
            std::abort();  // content whose files are all true did not load
        if (completions == 1)
            (void)AssetManager::Instance().GetAsset("Data/Fuzz.asset", type);
    } else if (trueConfig) {
        std::abort();  // the true configuration was refused
    }
    AssetManager::Instance().ResetForTests();
    AssetManager::dataProvider = nullptr;
    Engine::Resources::UnloadAll();
    return 0;
}
