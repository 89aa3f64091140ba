#pragma once
// GradientWithPatternController: the patterned gradient background of the
// season-pass screen and the pass's dialogs. It gives its image the designers'
// gradient material and sets on it the two colours, the pattern, the
// pattern's size, the overlay colour and the gradient's offset. Without a
// designer material the image gets a plain one of its own, so the colours
// still reach it.
//
// The material's inputs are named as the gradient shader reads them:
// "_Color", "_ColorB", "_PatternGradient" (a texture: the engine's materials
// carry numbers and colours, so the pattern stays here, `pattern()`),
// "_GradientOffset", "_PatternSize", "_OverlayColor".
//
// Threading: main thread.

#include <memory>

#include "assets/records/AssetReferences.h"
#include "engine/Bundles.h"
#include "engine/Documents.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/Texture2D.h"

namespace Moorfield::SeasonPass::Scripts::Utility {

class GradientWithPatternController : public Engine::SerializableComponent {
public:
    static constexpr const char* Color1 = "_Color";
    static constexpr const char* Color2 = "_ColorB";
    static constexpr const char* PatternGradient = "_PatternGradient";
    static constexpr const char* GradientOffset = "_GradientOffset";
    static constexpr const char* PatternSize = "_PatternSize";
    static constexpr const char* OverlayColor = "_OverlayColor";
    static constexpr float kDefaultPatternScale = 0.45f;

    // --- set in the blueprint ---
    Engine::Color _colorA = Engine::Color::White();
    Engine::Color _colorB = Engine::Color::White();
    Engine::Color _overlayColor = Engine::Color::White();
    float _gradientOffset = 0;
    float _patternScale = kDefaultPatternScale;
    Engine::ComponentReference<Engine::Image> _image;
    Moorfield::Services::AssetManagement::AssetReferenceMaterial _defaultMaterial;

    // Stores the colours (an all-zero overlay reads as white) and, with a
    // pattern, the pattern and its scale (without one both keep their
    // values); then applies them.
    void Initialize(Engine::Color colorA, Engine::Color colorB,
                    std::shared_ptr<const Engine::Texture2D> pattern = nullptr,
                    float patternScale = kDefaultPatternScale, Engine::Color overlayColor = {0, 0, 0, 0},
                    float gradientOffset = 0);
    Engine::Color ColorA() const { return _colorA; }
    Engine::Color ColorB() const { return _colorB; }
    const std::shared_ptr<const Engine::Texture2D>& pattern() const { return _pattern; }
    bool initialized() const { return _initialized; }
    // The material the image draws with now; null for the default UI material.
    Engine::Material* material() const;

    void UpdateGradient();
    void SetupMaterial();

    static void RegisterType();

protected:
    void OnEnable() override;

private:
    std::shared_ptr<const Engine::Texture2D> _pattern;
    bool _initialized = false;
};

}  // namespace Moorfield::SeasonPass::Scripts::Utility
