/*
 * Packs the added assets into bundles, ships them as one local source and drives the asset
 * manager's routines by stepping frames. Add must come before Start, since Start packs what
 * _bundles holds at that moment, and Load and LoadAll then work on the manager it brought up.
 * _started records that the manager came up, and decides whether Clear and the destructor reset
 * it.
 */
#include "support/DataBundles.h"

#include <memory>

#include "assets/AssetManager.h"
#include "assets/AssetSources.h"
#include "assets/records/AssetReferences.h"
#include "engine/Files.h"
#include "engine/Resources.h"
#include "support/ShippedSource.h"

namespace Testing {

using namespace Moorfield::Services::AssetManagement;

namespace {

// Checks the handle before each step, so a finished routine costs no frame. One that never ends
// gives false after `frames` steps instead of hanging the test.
bool StepUntil(Engine::Testing::FrameDriver& driver, const Engine::RoutineHandle& handle, int frames = 1000) {
    for (int i = 0; i < frames && !handle.IsDone(); ++i)
        driver.Step();
    return handle.IsDone();
}

}  // namespace

void DataBundles::Add(const std::string& bundle, const std::string& path, const std::string& type,
                      const std::string& json) {
    _bundles[bundle].push_back(Engine::PackedAsset{path, type, json});
}

std::vector<std::string> DataBundles::names() const {
    std::vector<std::string> out;
    for (const auto& [name, assets] : _bundles)
        out.push_back(name);
    return out;
}

bool DataBundles::Start(Engine::Testing::FrameDriver& driver) {
    Engine::RegisterBuiltInAssetTypes();
    RegisterAssetSourceTypes();
    RegisterAssetReferenceTypes();
    AssetManager::Instance().ResetForTests();
    std::map<std::string, std::string> packed;
    for (const auto& [name, assets] : _bundles)
        packed[name] = Engine::BundlePacker::PackBundle(name, assets);
    ShipLocalSource(_shipped.path, packed);
    bool failed = false;
    auto handle = AssetManager::Instance().Initialize([] {}, [&failed](const AssetError&) { failed = true; },
                                                      "", false);
    // StepUntil has to be evaluated first: `failed` is read only once the routine has finished.
    _started = StepUntil(driver, handle) && !failed && AssetManager::Instance().isReady();
    return _started;
}

bool DataBundles::Load(Engine::Testing::FrameDriver& driver, const std::string& bundle) {
    bool failed = false;
    auto handle = AssetManager::Instance().LoadBundle(
        bundle, [] {}, [&failed](const AssetError&) { failed = true; });
    return StepUntil(driver, handle) && !failed;
}

bool DataBundles::LoadAll(Engine::Testing::FrameDriver& driver) {
    // Stops at the first bundle that fails; those before it have already been loaded.
    for (const auto& [name, assets] : _bundles)
        if (!Load(driver, name))
            return false;
    return true;
}

void DataBundles::Clear() {
    _bundles.clear();
    if (_started) {
        AssetManager::Instance().ResetForTests();
        // dataProvider is static and would otherwise outlast this fixture into the next test.
        AssetManager::dataProvider = nullptr;
        _started = false;
    }
    Engine::Resources::UnloadAll();
}

DataBundles::~DataBundles() {
    if (_started) {
        AssetManager::Instance().ResetForTests();
        AssetManager::dataProvider = nullptr;
    }
    Engine::Resources::UnloadAll();
}

}  // namespace Testing
