#pragma once
// GrayScaleUI: greys an image out by a grey-scale material's amount (0 in
// colour, 1 fully grey). Each component gives its image its own copy of the
// material (its override, or the core configuration's grey-scale material),
// so amounts are per image; the image gets its default material back when the
// component goes. A set-up that fails (no image or no material yet) is logged
// and tried once more at the first frame.
//
// Threading: main thread.

#include <memory>

#include "engine/Bundles.h"
#include "engine/Documents.h"
#include "engine/Image.h"
#include "engine/Node.h"

class GrayScaleUI : public Engine::SerializableComponent {
public:
    static constexpr const char* kAmountProperty = "_GrayscaleAmount";

    float _grayScaleAmount = 0;
    std::shared_ptr<Engine::Material> _materialOverride;

    void SetGrayScale(float amount);
    // Writes the amount, clamped to 0..1, to the image's material.
    void SetGrayScaleValue(float amount);
    void ApplyGrayScale();
    bool isFailed() const { return _isFailed; }

    // Greys every active image at or below the node that has no GrayScaleUI yet.
    static void AddToChildren(Engine::Node* node, float amount);

    static void RegisterFields();

protected:
    void Awake() override { ApplyGrayScale(); }
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Ref<Engine::Image> _image;
    bool _isFailed = false;
};
