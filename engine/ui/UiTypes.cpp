/*
 * Enters the fields of the UI components in the field registry by calling each type's own
 * RegisterFields, so that one call covers the whole kit.
 */
#include "engine/ui/UiTypes.h"

#include "engine/Animator.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/RichText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"

namespace Engine {

// A component added to the kit needs its own call here, as nothing in this list is found
// automatically. The list also covers RectTransform, Image, RichText and Animator, whose headers
// sit outside engine/ui.
void RegisterUiTypes() {
    RectTransform::RegisterFields();
    Canvas::RegisterFields();
    GraphicRaycaster::RegisterFields();
    CanvasGroup::RegisterFields();
    RectMask2D::RegisterFields();
    Image::RegisterFields();
    RichText::RegisterFields();
    LayoutElement::RegisterFields();
    HorizontalLayoutGroup::RegisterFields();
    VerticalLayoutGroup::RegisterFields();
    GridLayoutGroup::RegisterFields();
    ContentSizeFitter::RegisterFields();
    Button::RegisterFields();
    Toggle::RegisterFields();
    InputField::RegisterFields();
    ToggleGroup::RegisterFields();
    ScrollRect::RegisterFields();
    Slider::RegisterFields();
    Animator::RegisterFields();
    ListView::RegisterFields();
    ListViewItemButton::RegisterFields();
}

}  // namespace Engine
