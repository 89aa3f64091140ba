#pragma once
// AdditiveImage: an image with an additive tint, given to its shader as the
// material colour "_AdditiveColor". The drawn material is a copy of the
// image's own material with that colour, made again after the tint changes.
//
// Threading: main thread.

#include <memory>

#include "engine/Bundles.h"
#include "engine/Image.h"
#include "engine/Math.h"

class AdditiveImage : public Engine::Image {
public:
    static constexpr const char* kColorProperty = "_AdditiveColor";

    Engine::Color additiveColor() const { return _additiveColor; }
    // A colour within 1e-5 of the current one (squared distance below 1e-10) changes nothing.
    void SetAdditiveColor(Engine::Color colour);

    // The material to draw with: made again when the tint changed since the last one.
    std::shared_ptr<Engine::Material> GetModifiedMaterial();
    const std::shared_ptr<Engine::Material>& modifiedMaterial() const { return _modifiedMaterial; }

private:
    Engine::Color _additiveColor{0, 0, 0, 0};
    std::shared_ptr<Engine::Material> _modifiedMaterial;
    bool _materialDirty = true;
};
