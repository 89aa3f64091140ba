#pragma once
// What the asset look-ups ask of the A/B test content: a whole replacement
// for an asset, and afterwards a JSON diff that patches the found asset in place.
//
// Threading: main thread only.

#include <functional>
#include <memory>
#include <string>

#include "engine/Bundles.h"
#include "engine/Routine.h"

namespace Moorfield::Services::AssetManagement {

class IABTestService {
public:
    virtual ~IABTestService() = default;
    // A replacement of the registered type (or a subclass), or null.
    virtual std::shared_ptr<Engine::Asset> LoadFromABTest(const std::string& assetName,
                                                          const std::string& typeName) = 0;
    // The same over frames: a started task that calls `onLoaded` once, with
    // the replacement or null.
    virtual Engine::RoutineHandle LoadFromABTestAsync(
        const std::string& assetName, const std::string& typeName,
        std::function<void(std::shared_ptr<Engine::Asset>)> onLoaded) = 0;
    // Whether a diff was applied.
    virtual bool ApplyJSONDiff(Engine::Asset& asset, const std::string& assetName) = 0;
};

}  // namespace Moorfield::Services::AssetManagement
