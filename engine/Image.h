#pragma once
// Engine::Image: a UI picture. It draws its sprite (or a plain rectangle in its
// colour when it has none) in one of four ways:
//   Simple  the sprite stretched over the rectangle (or fitted inside it,
//           centred, with preserveAspect);
//   Sliced  nine-slice: the sprite's borders keep their size, the edges
//           stretch along, the centre both ways (fillCenter off leaves it out);
//   Tiled   the sprite repeated at its own size (the renderer tiles it);
//   Filled  only a part shown, `fillAmount` (0 to 1) of it, growing from
//           `fillOrigin` along `fillMethod`: horizontally (origin Left or
//           Right), vertically (Bottom or Top), or as a pie of 90, 180 or 360
//           degrees (clockwise or not).
// A sprite's size and borders come from its metadata: {"width", "height"} in
// pixels and "border": {"left", "bottom", "right", "top"} (SpriteMetrics).
// A document names the sprite in the field "sprite": in a blueprint, the path
// of a Sprite asset of the blueprint's own bundle (engine/Documents.h says how
// a missing one is reported).
//
// Threading: main thread only.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/Bundles.h"
#include "engine/Math.h"
#include "engine/ui/Graphic.h"

namespace Engine {

struct SpriteMetrics {
    Vector2 size;
    Vector4 border;  // left, bottom, right, top
    static SpriteMetrics Of(const Sprite* sprite);
};

// Registered as "Image", so documents can build one.
class Image : public Graphic {
public:
    enum class Type : uint8_t { Simple, Sliced, Tiled, Filled };
    enum class FillMethod : uint8_t { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // Fill origins by method: Horizontal Left 0, Right 1; Vertical Bottom 0,
    // Top 1; Radial90 BottomLeft 0, TopLeft 1, TopRight 2, BottomRight 3;
    // Radial180 Bottom 0, Left 1, Top 2, Right 3; Radial360 Bottom 0, Right 1,
    // Top 2, Left 3.
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int32_t fillOrigin = 0;
    bool fillClockwise = true;
    bool fillCenter = true;
    bool preserveAspect = false;

    const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<const Sprite> sprite);
    float fillAmount() const { return std::isnan(fillAmount_) ? 0.0f : std::clamp(fillAmount_, 0.0f, 1.0f); }
    // Clamped to 0..1; a value that is not a number shows nothing.
    void SetFillAmount(float amount);
    void SetType(Type value);
    // Gives the rectangle the sprite's size.
    void SetNativeSize();

    float minWidth() const override { return 0; }
    float preferredWidth() const override;
    float flexibleWidth() const override { return -1; }
    float minHeight() const override { return 0; }
    float preferredHeight() const override;
    float flexibleHeight() const override { return -1; }

    static void RegisterFields();

private:
    std::shared_ptr<const Sprite> sprite_;
    float fillAmount_ = 1;
};

}  // namespace Engine
