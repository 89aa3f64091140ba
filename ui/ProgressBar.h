#pragma once
// ProgressBar: a fill bar that sizes its image to the progress (0 to 1): the
// image's width is its full width times the progress, and at or below
// minProgressValue it may also shrink in height so a nearly empty bar keeps
// its rounded ends. BusinessProgressBar and RepeaterProgressBar swap to a
// "full" look (sprite, white, a tab) once the progress reaches their threshold.
//
// The image is required: a bar made without one throws at its creation. The
// full size is read then; a bar resized later is picked up at the next change
// of progress, not by setting the same value again.
//
// Threading: main thread.

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/Bundles.h"
#include "engine/Documents.h"
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/RectTransform.h"
#include "engine/RichText.h"

class ProgressBar : public Engine::SerializableComponent {
public:
    Engine::ComponentReference<Engine::Image> progressBar;
    float minProgressValue = 0;
    float shrinkFactor = 0;
    bool verticalShrink = false;

    virtual float progress() const { return _progress.value_or(0.0f); }
    virtual void SetProgress(float value);
    // The world point at fraction t of the bar's full width, at its vertical middle.
    Engine::Vector3 GetPositionAtT(float t) const;

    static void RegisterFields();

protected:
    void Awake() override;
    // Whether a value has been stored.
    bool hasProgress() const { return _progress.has_value(); }

private:
    std::optional<float> _progress;
    Engine::Ref<Engine::RectTransform> progressBarRect;
    float width = 0;
    float height = 0;
};

class BusinessProgressBar : public ProgressBar {
public:
    std::shared_ptr<const Engine::Sprite> progressBarMaxCustomers;
    std::shared_ptr<const Engine::Sprite> progressBarDefaultSprite;
    Engine::ComponentReference<Engine::Image> customerMaxTab;
    int32_t maxCustomers = 1;

    void SetProgress(float value) override;

    static void RegisterFields();
};

class RepeaterProgressBar : public ProgressBar {
public:
    std::shared_ptr<const Engine::Sprite> progressBarMaxShards;
    std::shared_ptr<const Engine::Sprite> progressBarDefaultSprite;
    Engine::ComponentReference<Engine::Image> shardsMaxTab;
    int32_t maxShards = 1;
    Engine::ComponentReference<Engine::RichText> shardsAmountText;

    void SetProgress(float value) override;
    // Shows the amount, rounded down, in the short form.
    void SetShardAmount(double amount);

    static void RegisterFields();
};
