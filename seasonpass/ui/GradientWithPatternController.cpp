/*
 * Keeps a gradient's colours, offset and pattern scale, and writes them to the material of an
 * image. Initialize stores the values and draws at once; OnEnable draws them again, but only after
 * Initialize has run. Each drawing first passes through SetupMaterial, which makes sure the image
 * has a material to write to.
 */
#include "seasonpass/ui/GradientWithPatternController.h"

#include <utility>

#include "engine/Fields.h"
#include "engine/ui/UiFields.h"

namespace Moorfield::SeasonPass::Scripts::Utility {

void GradientWithPatternController::Initialize(Engine::Color colorA, Engine::Color colorB,
                                               std::shared_ptr<const Engine::Texture2D> pattern,
                                               float patternScale, Engine::Color overlayColor,
                                               float gradientOffset) {
    _colorA = colorA;
    _colorB = colorB;
    // Without a pattern, the earlier pattern and its scale both stay, and the patternScale passed
    // in is ignored.
    if (pattern) {
        // The pattern tiles across the image.
        _pattern = std::move(pattern);
        _patternScale = patternScale;
    }
    // An overlay whose four components are all about zero counts as not given and becomes white.
    // Opaque black has an alpha of 1, so its sum is 1 and it is kept.
    const float lengthSquared = overlayColor.r * overlayColor.r + overlayColor.g * overlayColor.g +
                                overlayColor.b * overlayColor.b + overlayColor.a * overlayColor.a;
    _overlayColor = lengthSquared < 1e-10f ? Engine::Color::White() : overlayColor;
    _gradientOffset = gradientOffset;
    UpdateGradient();
    _initialized = true;
}

Engine::Material* GradientWithPatternController::material() const {
    const Engine::Image* image = _image.Get();
    return image != nullptr ? image->material.get() : nullptr;
}

void GradientWithPatternController::SetupMaterial() {
    Engine::Image* image = _image.Get();
    if (image == nullptr)
        return;
    std::shared_ptr<Engine::Material> wanted =
        _defaultMaterial.IsAssetPathAssigned() ? _defaultMaterial.asset() : nullptr;
    if (wanted) {
        // Each image draws its own colours: a copy of the shared material.
        if (image->material == nullptr || image->material->shader != wanted->shader)
            image->material = std::make_shared<Engine::Material>(*wanted);
    } else if (image->material == nullptr) {
        image->material = std::make_shared<Engine::Material>();
    }
}

void GradientWithPatternController::UpdateGradient() {
    SetupMaterial();
    // Fetched after SetupMaterial, which may have replaced the material. The image owns it, so the
    // pointer isn't kept beyond this call.
    Engine::Material* drawn = material();
    if (drawn == nullptr)
        return;
    drawn->SetColor(Color1, _colorA);
    drawn->SetColor(Color2, _colorB);
    drawn->SetFloat(GradientOffset, _gradientOffset);
    drawn->SetFloat(PatternSize, _patternScale);
    drawn->SetColor(OverlayColor, _overlayColor);
}

void GradientWithPatternController::OnEnable() {
    // Besides restoring the values, this gives a default material that wasn't available during
    // Initialize another chance to be picked up.
    if (_initialized)
        UpdateGradient();
}

void GradientWithPatternController::RegisterType() {
    using F = Engine::Fields;
    using G = GradientWithPatternController;
    // Of the values with a default here, only _patternScale can outlast Initialize, when no
    // pattern is passed; the others are overwritten.
    F::Register<G, Engine::SerializableComponent>(
        "GradientWithPatternController",
        {F::Field("_colorA", &G::_colorA, Engine::Color::White()),
         F::Field("_colorB", &G::_colorB, Engine::Color::White()),
         F::Field("_overlayColor", &G::_overlayColor, Engine::Color::White()),
         F::Field("_gradientOffset", &G::_gradientOffset, 0.0f),
         F::Field("_patternScale", &G::_patternScale, kDefaultPatternScale), F::Field("_image", &G::_image),
         F::Field("_defaultMaterial", &G::_defaultMaterial)});
}

}  // namespace Moorfield::SeasonPass::Scripts::Utility
