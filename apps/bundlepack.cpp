// bundlepack: packs a folder of assets into bundles, the source's manifest
// bundle and the bundles' text manifests.
//
//   bundlepack INPUT_FOLDER OUTPUT_FOLDER SOURCE_NAME [VERSION]

#include <cstdio>

#include "engine/BundlePacker.h"

int main(int argc, char** argv) {
    if (argc < 4 || argc > 5) {
        std::fprintf(stderr, "usage: %s INPUT_FOLDER OUTPUT_FOLDER SOURCE_NAME [VERSION]\n", argv[0]);
        return 2;
    }
    Engine::RegisterBuiltInAssetTypes();
    const auto result =
        Engine::BundlePacker::PackFolder(argv[1], argv[2], argv[3], argc == 5 ? argv[4] : "0.0.0.0");
    if (!result.ok) {
        std::fprintf(stderr, "bundlepack: %s\n", result.error.c_str());
        return 1;
    }
    for (size_t i = 0; i < result.bundles.size(); ++i)
        std::printf("%s %s\n", result.hashes[i].c_str(), result.bundles[i].c_str());
    std::printf("%s %s (manifest)\n", result.manifestHash.c_str(), argv[3]);
    return 0;
}
