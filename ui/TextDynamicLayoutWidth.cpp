/*
 * Copies a text's drawn width into the layout element on the same node. Start looks both up once,
 * subscribes to the text's layout changes and schedules a first pass; both paths end in Resize,
 * which does nothing if either component is absent.
 */
#include "ui/TextDynamicLayoutWidth.h"

#include "engine/Fields.h"
#include "engine/RichText.h"
#include "engine/ui/Layout.h"

void TextDynamicLayoutWidth::Start() {
    _text = GetComponent<Engine::RichText>();
    _layoutElement = GetComponent<Engine::LayoutElement>();
    if (_text != nullptr)
        _dirty = _text->RegisterDirtyLayoutCallback([this] { HandleTextDirtyLayout(); });
    StartRoutine(ResizeNextFrame());
}

Engine::Routine TextDynamicLayoutWidth::ResizeNextFrame() {
    // Waits a frame before the first measurement, as the text may not have been laid out yet when
    // Start runs.
    co_yield nullptr;
    Resize();
}

void TextDynamicLayoutWidth::Resize() {
    if (_text == nullptr || _layoutElement == nullptr)
        return;
    // Twice the bounds' half extent: the whole drawn width.
    _layoutElement->SetPreferredWidth(_text->textBounds().width);
}

void TextDynamicLayoutWidth::RegisterType() {
    Engine::Fields::Register<TextDynamicLayoutWidth, Engine::SerializableComponent>("TextDynamicLayoutWidth",
                                                                                    {});
}
