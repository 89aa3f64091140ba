#include "ui/AdditiveImage.h"

void AdditiveImage::SetAdditiveColor(Engine::Color colour) {
    const float dr = colour.r - _additiveColor.r, dg = colour.g - _additiveColor.g;
    const float db = colour.b - _additiveColor.b, da = colour.a - _additiveColor.a;
    if (dr * dr + dg * dg + db * db + da * da < 1e-10f)
        return;
    _additiveColor = colour;
    _materialDirty = true;
}

std::shared_ptr<Engine::Material> AdditiveImage::GetModifiedMaterial() {
    if (_materialDirty || !_modifiedMaterial) {
        // A fresh instance each time: a material handed to a renderer is never changed under it.
        _modifiedMaterial =
            material ? std::make_shared<Engine::Material>(*material) : std::make_shared<Engine::Material>();
        _modifiedMaterial->SetColor(kColorProperty, _additiveColor);
        _materialDirty = false;
    }
    return _modifiedMaterial;
}
