/*
 * Keeps the two factories as typed references and hands out shared pointers to what they load.
 * Access has two levels: a holder such as CoreConfigurationData first loads this asset through a
 * reference, and the getters then load the factory behind it.
 */
#pragma once
// The asset that holds the two crate card factories (which card blueprint
// shows which crate item).
//
// Threading: main thread.

#include <memory>

#include "data/records/ConfigurationReferences.h"
#include "data/records/RecordFields.h"
#include "engine/Bundles.h"

class CoreBlueprintFactories : public Engine::Asset {
    using FactoryRef = Moorfield::Services::AssetManagement::AssetReferenceCrateBlueprintFactory;
    using StackFactoryRef = Moorfield::Services::AssetManagement::AssetReferenceCrateStackBlueprintFactory;
// ConfigurationTypes.cpp expands this list again with MOORFIELD_RECORD_DESCRIBE, so the macro has
// to stay defined after the class.
#define MOORFIELD_CORE_BLUEPRINT_FACTORIES(F, H, P) \
    H(FactoryRef, _crateCardFactory, )              \
    H(StackFactoryRef, _crateCardStackFactory, )
    MOORFIELD_RECORD_MEMBERS(MOORFIELD_CORE_BLUEPRINT_FACTORIES)

public:
    std::shared_ptr<CrateBlueprintFactory> crateCardFactory() const;
    std::shared_ptr<CrateStackBlueprintFactory> crateCardStackFactory() const;
};

namespace Moorfield::Services::AssetManagement {
class AssetReferenceCoreBlueprintFactories : public AssetReference<CoreBlueprintFactories> {
public:
    using AssetReference<CoreBlueprintFactories>::AssetReference;
    // A using-declaration does not bring in the base's default constructor, so the class states
    // its own.
    AssetReferenceCoreBlueprintFactories() = default;
};
}  // namespace Moorfield::Services::AssetManagement
