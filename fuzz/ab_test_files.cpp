// The A/B test files as the device keeps them (the "ABTESTS" folder: the meta
// file of "url||expiry" lines, each test's manifest and bundle) and the
// overlays a loaded test carries ("<asset>.diff" JSON written over the game's
// design data, or a whole asset in place of one). The first byte says which
// of the meta file, the manifest and the bundle are the input's own bytes and
// which this target makes true (a meta line naming the test, its manifest, a
// bundle holding the input's overlay and asset); the rest is split at NUL into
// the meta text, the manifest text, the bundle bytes, the overlay text and the
// asset's JSON, and the second byte picks the design-data type overlaid. The
// local start must complete and never crash, hang or leak; a test whose files
// are all true loads, and its overlay is applied to the type's asset.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "assets/ABTestManager.h"
#include "assets/AssetManager.h"
#include "boot/ModuleSetUps.h"
#include "engine/BundlePacker.h"
#include "engine/Bundles.h"
#include "engine/Fields.h"
#include "engine/Files.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/testing/FrameDriver.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/ScratchFolder.h"

namespace {

using Moorfield::Services::ABTests::ABTestManager;

const char* const kTypes[] = {"CoreConfigurationData",
                              "PromoData",
                              "StorePurchaseData",
                              "GoalTargetData",
                              "TradeData",
                              "EconomyEquation",
                              "OfferwallConfigurationData",
                              "TextAsset"};

struct Setup {
    Setup() : driver(Options()) {
        Engine::Logger::instance().SetSink([](const Engine::LogEntry&) {});
        Engine::RegisterBuiltInAssetTypes();
        SetUpModules();
        Engine::SceneManager::Register("fuzz", [] {});
        driver.LoadScene("fuzz");
        ABTestManager::isConnectedProbe = [] { return false; };
    }
    static Engine::Testing::FrameDriverOptions Options() {
        Engine::Testing::FrameDriverOptions options;
        options.dataFolder = FuzzScratch::Folder() + "/ab-data";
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
    const std::vector<std::string> parts = FuzzInput::Parts(data, size, 2, 5);

    const std::string folder = ABTestManager::LOCAL_ABTEST_DIR();
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    std::filesystem::create_directories(folder);
    const std::string url = "https://ab.test/tests/fuzzab";
    std::string bundle = parts[2];
    bool packed = false;
    if (flags & 4) {
        try {
            bundle = Engine::BundlePacker::PackBundle(
                "fuzzab", {{"tuning.asset.diff", "TextAsset", parts[3]}, {"Whole.asset", type, parts[4]}});
            packed = true;
        } catch (const std::exception&) {
        }
    }
    const bool trueMeta = (flags & 1) != 0, trueManifest = (flags & 2) != 0;
    Engine::Files::WriteAtomic(ABTestManager::META_FILE(),
                               trueMeta ? parts[0] + "\n" + url + "||4102444800\n" : parts[0]);
    Engine::Files::WriteAtomic(
        folder + "/fuzzab" + ABTestManager::MANIFEST_EXTENSION,
        trueManifest ? Engine::BundlePacker::TextManifest("fuzzab", bundle) : parts[1]);
    Engine::Files::WriteAtomic(folder + "/fuzzab", bundle);

    ABTestManager& manager = ABTestManager::instance();
    Moorfield::Services::AssetManagement::AssetManager::Instance().ResetForTests();
    manager.ResetForTests();
    ABTestManager::isConnectedProbe = [] { return false; };
    int completions = 0;
    auto started = manager.InitializeLocal([&completions] { ++completions; });
    for (int frame = 0; frame < 64 && !started.IsDone(); ++frame)
        setup.driver.Step();
    if (!started.IsDone() || completions != 1)
        std::abort();  // the local start must end, and say so once
    for (const auto& entry : ABTestManager::ReadMeta())
        (void)entry.ToString();
    (void)Moorfield::Services::ABTests::ReadManifestSize(parts[1]);
    if (trueMeta && trueManifest && packed && manager.loadedTests().empty())
        std::abort();  // a test whose files are all true was not used

    std::unique_ptr<Engine::Record> record = Engine::Fields::Create(type);
    if (auto* asset = dynamic_cast<Engine::Asset*>(record.get())) {
        (void)manager.GetABTestDiffType("Data/Tuning.asset");
        const bool applied = manager.ApplyJSONDiff(*asset, "Data/Tuning.asset");
        if (trueMeta && trueManifest && packed && applied != Engine::TryParseJson(parts[3]).has_value())
            std::abort();  // a loaded test's overlay that is JSON must be applied, and only one that is
    }
    (void)manager.LoadFromABTest("Data/Whole.asset", type);
    manager.ResetForTests();
    Moorfield::Services::AssetManagement::AssetManager::Instance().ResetForTests();
    return 0;
}
