/*
 * Shows a progress from 0 to 1 by resizing an image's rectangle; two derived bars also switch
 * their sprite and a tab at a threshold. Awake measures the rectangle once, and later resizes are
 * computed from that full size, so it must run before SetProgress changes the rectangle. The
 * derived setters let the base clamp and store the value, then choose the look from the stored
 * progress. GetPositionAtT uses the same full width to turn a fraction into a point on the bar.
 */
#include "ui/ProgressBar.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/Debug.h"
#include "core/text/FormattingUtilities.h"
#include "engine/Fields.h"

using Engine::RectTransform;
using Engine::Vector2;

namespace {

// The full look of a derived bar once its progress reaches the threshold.
void ShowFullLook(Engine::Image& image, bool full, const std::shared_ptr<const Engine::Sprite>& fullSprite,
                  const std::shared_ptr<const Engine::Sprite>& normalSprite, Engine::Image* tab) {
    // Both branches set the sprite, so a bar that falls below the threshold gets its normal sprite
    // back.
    if (full) {
        image.SetSprite(fullSprite);
        image.color = Engine::Color::White();
    } else {
        image.SetSprite(normalSprite);
    }
    if (tab != nullptr)
        tab->SetEnabled(full);
}

}  // namespace

void ProgressBar::Awake() {
    Engine::Image* image = progressBar.Get();
    // The image is required: without it Awake throws, and no size is measured.
    if (image == nullptr)
        throw std::invalid_argument("progressBar Image must be set in the inspector");
    RectTransform* rect = image->rectTransform();
    progressBarRect = rect;
    if (rect != nullptr) {
        width = rect->rect().width;
        height = rect->rect().height;
    }
}

void ProgressBar::SetProgress(float value) {
    // The stored value is the clamped one, so repeating 0.5 returns here, while repeating 1.5 does
    // the work again with the same result.
    if (_progress.has_value() && *_progress == value)
        return;
    // NaN would pass through clamp unchanged and spoil the sizes, so it counts as 0.
    const float clamped = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    _progress = clamped;
    RectTransform* rect = progressBarRect.Get();
    if (rect == nullptr)
        return;
    // With a full width of 200, a progress of 0.25 gives 50.
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, width * clamped);
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, height);
    // The full height was set just before, so a bar that grows past the minimum regains it. With a
    // minimum of 0.1 and a shrink factor of 0.5, a progress of 0.05 gives 0.55 of the height.
    if (clamped <= minProgressValue && verticalShrink)
        rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, height * (clamped + shrinkFactor));
}

Engine::Vector3 ProgressBar::GetPositionAtT(float t) const {
    const RectTransform* rect = progressBarRect.Get();
    if (rect == nullptr)
        return {};
    const Engine::Rect local = rect->rect();
    const Engine::Vector3 left = rect->TransformPoint({local.x, local.y + local.height * 0.5f, 0});
    // Measured with the full width and not the current one, so the point for a given t doesn't
    // slide as the bar fills. A t of 0.5 is the middle of the full bar, and a t outside 0 to 1
    // lies beyond its ends.
    const Engine::Vector3 right = rect->TransformPoint({local.x + width, local.y + local.height * 0.5f, 0});
    return left + (right - left) * t;
}

void BusinessProgressBar::SetProgress(float value) {
    // The base goes first because the look depends on the progress it stores. With maxCustomers at
    // 1, only a completely filled bar gets the full look.
    ProgressBar::SetProgress(value);
    if (Engine::Image* image = progressBar.Get())
        ShowFullLook(*image, progress() >= float(maxCustomers), progressBarMaxCustomers,
                     progressBarDefaultSprite, customerMaxTab.Get());
}

void RepeaterProgressBar::SetProgress(float value) {
    ProgressBar::SetProgress(value);
    if (Engine::Image* image = progressBar.Get())
        ShowFullLook(*image, progress() >= float(maxShards), progressBarMaxShards, progressBarDefaultSprite,
                     shardsMaxTab.Get());
}

void RepeaterProgressBar::SetShardAmount(double amount) {
    Engine::RichText* text = shardsAmountText.Get();
    if (text == nullptr)
        return;
    // A formatting failure is logged and goes no further, so the caller carries on.
    try {
        text->SetText(FormattingUtilities::FormatDoubles(amount, true, false, 2, true, false));
    } catch (const std::exception& error) {
        Moorfield::Core::Debug::LogErrorFormat("[ProgressBar] Cannot show shard amount: {0}", error.what());
    }
}

void ProgressBar::RegisterFields() {
    static const bool once = [] {
        using F = Engine::Fields;
        F::Register<ProgressBar, Engine::SerializableComponent>(
            "ProgressBar", {F::Field("progressBar", &ProgressBar::progressBar),
                            F::Field("minProgressValue", &ProgressBar::minProgressValue),
                            F::Field("shrinkFactor", &ProgressBar::shrinkFactor),
                            F::Field("verticalShrink", &ProgressBar::verticalShrink)});
        return true;
    }();
    (void)once;
}

void BusinessProgressBar::RegisterFields() {
    static const bool once = [] {
        // The base type is registered first, since the registration below names it as the parent.
        ProgressBar::RegisterFields();
        using F = Engine::Fields;
        F::Register<BusinessProgressBar, ProgressBar>(
            "BusinessProgressBar",
            {F::Field("customerMaxTab", &BusinessProgressBar::customerMaxTab),
             F::Field("maxCustomers", &BusinessProgressBar::maxCustomers, int32_t(1))});
        return true;
    }();
    (void)once;
}

void RepeaterProgressBar::RegisterFields() {
    static const bool once = [] {
        ProgressBar::RegisterFields();
        using F = Engine::Fields;
        F::Register<RepeaterProgressBar, ProgressBar>(
            "RepeaterProgressBar", {F::Field("shardsMaxTab", &RepeaterProgressBar::shardsMaxTab),
                                    F::Field("maxShards", &RepeaterProgressBar::maxShards, int32_t(1)),
                                    F::Field("shardsAmountText", &RepeaterProgressBar::shardsAmountText)});
        return true;
    }();
    (void)once;
}
