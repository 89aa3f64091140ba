/*
 * Sets a node's local scale from the sizes of its rect and of the screen or its parent.
 * DialogScaler does so once, in Awake, and only ever shrinks; the other two recompute on each
 * Resize and follow the parent up or down. Sizes that would be unfit as divisors leave the node as
 * it was.
 */
#include "ui/ScreenFitting.h"

#include <algorithm>

#include "engine/Device.h"
#include "engine/Fields.h"
#include "engine/Node.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "engine/ui/UiFields.h"

namespace {
// Null for a root node or a parent without a rect; the Resize methods then do nothing.
Engine::RectTransform* ParentRect(const Engine::Node* node) {
    return node->parent() != nullptr ? node->parent()->GetComponent<Engine::RectTransform>() : nullptr;
}
// A size usable as a divisor: positive and finite.
bool Usable(float value) {
    return value > 0 && value < 1e30f;
}
}  // namespace

void DialogScaler::Awake() {
    const Engine::RectTransform* rect = GetComponent<Engine::RectTransform>();
    if (rect == nullptr)
        return;
    const Engine::Rect own = rect->rect();
    // The larger overflow of the two axes, negative when the dialog is smaller than the screen
    // both ways. A dialog 1000 x 2000 on a 1080 x 1920 screen overflows by 80, and the scale is 1
    // - 80 / 2000 = 0.96.
    const float overflow = std::max(own.height - float(Engine::Device::facts().screenHeight),
                                    own.width - float(Engine::Device::facts().screenWidth));
    // Written as a negated test so that NaN also ends here.
    if (!(overflow > 0) || !Usable(own.height))
        return;
    // The height is the divisor even when the width overflows more.
    const float scale = 1 - overflow / own.height;
    // An overflow as large as the height would give a zero or negative scale, which would hide or
    // mirror the dialog.
    if (scale > 0)
        Engine::GetTransform(node())->localScale = {scale, scale, scale};
}

void ScaleToFitParent::Resize() {
    const Engine::RectTransform* own = GetComponent<Engine::RectTransform>();
    const Engine::RectTransform* parent = ParentRect(node());
    if (own == nullptr || parent == nullptr)
        return;
    const Engine::Rect mine = own->rect(), theirs = parent->rect();
    if (!Usable(mine.width) || !Usable(mine.height))
        return;
    // Each axis gets its own factor, so the content may be stretched: 200 x 100 in a parent of 400
    // x 300 is scaled by 2 and 3.
    Engine::GetTransform(node())->localScale = {theirs.width / mine.width, theirs.height / mine.height, 1};
}

void UIScaler::Resize() {
    Engine::RectTransform* own = GetComponent<Engine::RectTransform>();
    const Engine::RectTransform* parent = ParentRect(node());
    if (own == nullptr || parent == nullptr)
        return;
    const Engine::Rect theirs = parent->rect();
    // The matched axis alone decides the factor; the other component of the reference is not read.
    const float reference = _match == MATCH_VERTICAL ? _referenceResolution.y : _referenceResolution.x;
    if (!Usable(reference))
        return;
    const float factor = (_match == MATCH_VERTICAL ? theirs.height : theirs.width) / reference;
    // Catches a parent without a size, as the factor is a divisor below.
    if (!Usable(factor))
        return;
    Engine::GetTransform(node())->localScale = {factor, factor, 1};
    // Dividing by the factor makes up for the scale. With a reference height of 1920 and a parent
    // of 1440 x 2400, the factor is 1.25 and the size delta 1152 x 1920, which scales back to 1440
    // x 2400.
    own->SetSizeDelta({theirs.width / factor, theirs.height / factor});
}

void DialogScaler::RegisterType() {
    Engine::Fields::Register<DialogScaler, Engine::SerializableComponent>("DialogScaler", {});
}

void ScaleToFitParent::RegisterType() {
    Engine::Fields::Register<ScaleToFitParent, Engine::SerializableComponent>("ScaleToFitParent", {});
}

void UIScaler::RegisterType() {
    using Engine::Fields;
    Fields::Register<UIScaler, Engine::SerializableComponent>(
        "UIScaler",
        {Fields::Field("_referenceResolution", &UIScaler::_referenceResolution, Engine::Vector2{1080, 1920}),
         Fields::Field("_match", &UIScaler::_match, UIScaler::MATCH_VERTICAL)});
}
