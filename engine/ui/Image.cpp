/*
 * Reads a sprite's size and borders out of its JSON metadata, turns them into the preferred sizes
 * that layout asks for, and registers the image's fields for documents. The sprite and type
 * setters mark the layout only on a real change, because both feed the preferred sizes; the fill
 * amount does not, so its setter marks nothing.
 */
#include "engine/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/Documents.h"
#include "engine/RectTransform.h"
#include "engine/ui/UiFields.h"

namespace Engine {

namespace {
// Missing, non-numeric, negative, non-finite and huge values (1e7 and up) all read as 0, so what
// is built from them stays finite: 12.5 gives 12.5, -4 gives 0.
float NonNegative(const Json& json, const char* key) {
    auto it = json.find(key);
    if (it == json.end() || !it->is_number())
        return 0;
    const double d = it->get<double>();
    return std::isfinite(d) && d > 0 && d < 1e7 ? float(d) : 0;
}
// "sprite": the picture, named as the document names it (engine/Documents.h).
FieldDescription SpriteField() {
    FieldDescription d;
    d.name = "sprite";
    d.kind = FieldKind::String;
    d.defaultValue = "";
    d.elementType = [] { return std::string(); };
    d.write = [](const Record& r) {
        return Json(Detail::WriteDocumentSprite(static_cast<const Image&>(r).sprite()));
    };
    // Goes through SetSprite so that a newly read picture also marks the layout. Anything but a
    // string is refused and the current sprite stays.
    d.read = [](Record& r, const Json& json, bool) {
        if (!json.is_string())
            return false;
        static_cast<Image&>(r).SetSprite(Detail::ReadDocumentSprite(json.get<std::string>()));
        return true;
    };
    return d;
}
}  // namespace

SpriteMetrics SpriteMetrics::Of(const Sprite* sprite) {
    SpriteMetrics m;
    if (sprite == nullptr || !sprite->metadata.is_object())
        return m;
    const Json& meta = sprite->metadata;
    m.size = {NonNegative(meta, "width"), NonNegative(meta, "height")};
    if (auto border = meta.find("border"); border != meta.end() && border->is_object())
        m.border = {NonNegative(*border, "left"), NonNegative(*border, "bottom"),
                    NonNegative(*border, "right"), NonNegative(*border, "top")};
    return m;
}

void Image::SetSprite(std::shared_ptr<const Sprite> sprite) {
    if (sprite == sprite_)
        return;
    sprite_ = std::move(sprite);
    SetLayoutDirty();
}

void Image::SetFillAmount(float amount) {
    // NaN is tested first because std::clamp would let it through; 1.7 becomes 1.
    fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void Image::SetType(Type value) {
    if (type == value)
        return;
    type = value;
    SetLayoutDirty();
}

float Image::preferredWidth() const {
    const SpriteMetrics m = SpriteMetrics::Of(sprite_.get());
    // These types ask only for room for their two side borders: 12 left and 8 right prefer 20,
    // whatever the sprite's own width.
    if (type == Type::Sliced || type == Type::Tiled)
        return m.border.x + m.border.z;
    return m.size.x;
}

float Image::preferredHeight() const {
    const SpriteMetrics m = SpriteMetrics::Of(sprite_.get());
    if (type == Type::Sliced || type == Type::Tiled)
        return m.border.y + m.border.w;
    return m.size.y;
}

void Image::SetNativeSize() {
    RectTransform* rect = rectTransform();
    if (rect == nullptr || sprite_ == nullptr)
        return;
    const SpriteMetrics m = SpriteMetrics::Of(sprite_.get());
    // The anchors are brought together so that the size delta is the whole size, not an addition
    // to a stretched span.
    rect->SetAnchorMax(rect->anchorMin());
    rect->SetSizeDelta(m.size);
}

void Image::RegisterFields() {
    Fields::Register<Image, SerializableComponent>(
        "Image", {Fields::Field("color", &Image::color, Color::White()),
                  Fields::Field("raycastTarget", &Image::raycastTarget, true),
                  EnumField<4>("type", &Image::type, Type::Simple),
                  EnumField<5>("fillMethod", &Image::fillMethod, FillMethod::Radial360),
                  Fields::Field("fillOrigin", &Image::fillOrigin, 0),
                  Fields::Field("fillClockwise", &Image::fillClockwise, true),
                  Fields::Field("fillCenter", &Image::fillCenter, true),
                  Fields::Field("preserveAspect", &Image::preserveAspect, false),
                  Fields::Field("fillAmount", &Image::fillAmount_, 1.0f), SpriteField()});
}

}  // namespace Engine
