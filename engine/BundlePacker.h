#pragma once
// Packs a folder of assets into bundles, the manifest bundle of their source
// and the text manifests that the A/B content check reads.
//
// Input: one sub-folder per bundle (its name lower-cased is the bundle's name);
// every file below it is an asset under its path relative to that folder.
// A JSON file whose object has a "$type" member is a data asset of that
// registered type (the member itself is left out of the stored asset); ".diff",
// ".txt" and ".json" files without "$type" are text assets.
//
// Output, in the output folder: one file per bundle named after it, the
// manifest bundle named after the source, and <bundle>.manifest texts.
// The same input gives the same bytes: entries are sorted, and the archive's
// times and compression are fixed.
//
// Threading: any thread.

#include <string>
#include <string_view>
#include <vector>

#include "engine/Bundles.h"

namespace Engine {

struct PackedAsset {
    std::string path;
    std::string type;
    std::string bytes;
};

struct PackResult {
    bool ok = false;
    std::string error;
    std::vector<std::string> bundles;  // names, sorted
    std::vector<std::string> hashes;   // in the same order
    std::string manifestHash;
};

class BundlePacker {
public:
    // One bundle archive from assets; sorted by path inside. Throws
    // std::runtime_error for an asset path that is empty or the index's own name.
    static std::string PackBundle(const std::string& name, std::vector<PackedAsset> assets,
                                  const std::vector<std::string>& dependencies = {});
    // The manifest bundle of a source.
    static std::string PackManifest(const std::string& version,
                                    const std::vector<BundleManifestEntry>& bundles);
    // The text manifest of a bundle: its content hash and its index hash, each
    // after "Hash: ", and the bundle's size in bytes after "Size: ".
    static std::string TextManifest(const std::string& name, std::string_view bundleBytes);

    // The folder form described at the top.
    static PackResult PackFolder(const std::string& inputFolder, const std::string& outputFolder,
                                 const std::string& sourceName, const std::string& version = "0.0.0.0");
};

}  // namespace Engine
