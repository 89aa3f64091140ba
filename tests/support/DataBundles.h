#pragma once
// Fixture bundles of design data for tests: JSON data assets packed into
// shipped bundles with the bundle packer, and the asset manager brought up
// over them with one local source. Each test gets its own folder.

#include <map>
#include <string>
#include <vector>

#include "engine/BundlePacker.h"
#include "engine/testing/FrameDriver.h"
#include "support/TempFolder.h"

namespace Testing {

class DataBundles {
public:
    // One asset of `bundle`: a data asset of the registered `type` from `json`.
    void Add(const std::string& bundle, const std::string& path, const std::string& type,
             const std::string& json);

    // Packs every bundle added so far, writes them with their manifest, and
    // initialises the asset manager over them (without loading any). False
    // when the manager did not come up.
    bool Start(Engine::Testing::FrameDriver& driver);
    // Loads one bundle, or all of them in name order. False on an error.
    bool Load(Engine::Testing::FrameDriver& driver, const std::string& bundle);
    bool LoadAll(Engine::Testing::FrameDriver& driver);
    // Forgets the bundles added and the manager's tables and sources.
    void Clear();
    ~DataBundles();

    std::vector<std::string> names() const;

private:
    std::map<std::string, std::vector<Engine::PackedAsset>> _bundles;
    TempFolder _shipped;
    bool _started = false;
};

}  // namespace Testing
