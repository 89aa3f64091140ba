#pragma once
// TextDynamicLayoutWidth: keeps a layout element's preferred width at the
// width its text is drawn with, following every change of the text's layout.
//
// Threading: main thread.

#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/Routine.h"

namespace Engine {
class RichText;
class LayoutElement;
}  // namespace Engine

class TextDynamicLayoutWidth : public Engine::SerializableComponent {
public:
    void Resize();
    void HandleTextDirtyLayout() { Resize(); }

    static void RegisterType();

protected:
    void Start() override;

private:
    Engine::Routine ResizeNextFrame();

    Engine::RichText* _text = nullptr;
    Engine::LayoutElement* _layoutElement = nullptr;
    Engine::Subscription _dirty;
};
