#pragma once
// Engine::InputField: a line of text the player types. A tap on it gives it
// the keyboard (the focus: one field at a time); the host hands typed text to
// the focused field (TypeText: printable characters only, up to its
// characterLimit) and its backspace (Backspace: the last character). Its text
// is drawn by textComponent; the placeholder graphic shows while it is empty.
// onValueChanged is raised after every change with the new text; a handler
// may destroy the field or its screen: nothing is touched after it.
//
// Threading: main thread only.

#include <cstdint>
#include <string>

#include "engine/Event.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class RichText;

class InputField : public Selectable, public IPointerClickHandler {
public:
    // A field with no limit set keeps at most this many bytes.
    static constexpr int32_t kMaxCharacters = 256;

    ComponentReference<RichText> textComponent;
    ComponentReference<Graphic> placeholder;
    int32_t characterLimit = 0;
    Event<const std::string&> onValueChanged;

    const std::string& text() const { return text_; }
    // Sets the text (cut to the limit) and tells listeners of a change.
    void SetText(const std::string& text);
    bool isFocused() const;

    void OnPointerClick(PointerEventData& eventData) override;

    // The field that has the keyboard; null when none has.
    static InputField* focused();
    // The host's typed text and backspace, for the focused field.
    static void TypeText(const std::string& typed);
    static void Backspace();

    static void RegisterFields();

protected:
    void Start() override;
    void OnDisable() override;

private:
    void Show();
    size_t Limit() const;

    std::string text_;
};

}  // namespace Engine
