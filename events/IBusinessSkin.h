#pragma once
// The skin of a business (a business data asset can be its own skin): the
// icon and name shown for it. The events and economy subsystems implement it.
//
// Threading: main thread.

#include <memory>
#include <string>

#include "engine/Bundles.h"

class IBusinessSkin {
public:
    virtual ~IBusinessSkin() = default;
    virtual std::shared_ptr<Engine::Sprite> iconSprite() const = 0;
    virtual std::string displayName() const = 0;
};
