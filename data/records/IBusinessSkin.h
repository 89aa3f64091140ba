#pragma once
// The skin of a business (a business data asset can be its own skin): the
// icon, names and flat building pictures shown for it. The events and economy
// subsystems implement it.
//
// Threading: main thread.

#include <memory>
#include <string>
#include <vector>

#include "core/text/LocalizableString.h"
#include "engine/Bundles.h"
#include "engine/Documents.h"
#include "engine/Math.h"

class IBusinessSkin {
public:
    virtual ~IBusinessSkin() = default;
    virtual std::shared_ptr<Engine::Sprite> iconSprite() const = 0;
    virtual std::string displayName() const = 0;
    virtual Moorfield::Services::Localization::LocalizableString localizableDisplayName() const { return {}; }
    virtual std::string fullName() const { return {}; }
    // The flat (2D) building pictures, by renovation index; empty when it has none.
    virtual std::vector<std::shared_ptr<Engine::Blueprint>> flatBusinessBlueprints() { return {}; }
    // The building's blueprint; null when the skin has none.
    virtual std::shared_ptr<Engine::Blueprint> businessBlueprint() const { return {}; }
    virtual bool hasFlatBusinessBlueprints() { return !flatBusinessBlueprints().empty(); }
    virtual std::shared_ptr<Engine::Sprite> smallIconSprite() const { return iconSprite(); }
    virtual bool isTopBusiness() const { return false; }
    // The story scene that reveals the business; null when it has none.
    virtual std::shared_ptr<Engine::Asset> unlockBusinessPlotPoint() const { return nullptr; }
    // The off-season upgrade dialog's text, as its string (not its localized text).
    virtual Moorfield::Services::Localization::LocalizableString businessOffSeasonUpgradeDialog() const {
        return {};
    }
    // The building's offset per renovation level: entry 0 belongs to level 1.
    virtual std::vector<Engine::Vector3> businessRenovationOffsets() const { return {}; }
};
