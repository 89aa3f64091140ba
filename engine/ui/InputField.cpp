/*
 * Keeps the text of an editable field and routes typed input to the one field that has the focus.
 * A click stores the field in a per-runtime Focus record, where the static TypeText and Backspace
 * find it through focused(). Both then go through SetText, which cuts the text to the limit,
 * refreshes the visuals with Show and raises onValueChanged last.
 */
#include "engine/ui/InputField.h"

#include <algorithm>

#include "engine/Fields.h"
#include "engine/RichText.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PerRuntime.h"

namespace Engine {

namespace {

struct Focus {
    explicit Focus(Runtime&) {}
    Ref<InputField> field;
};

// The length of the UTF-8 character that ends the text (1 for a stray byte).
size_t LastCharacterBytes(const std::string& text) {
    // Steps back over continuation bytes (10xxxxxx), four bytes at most. For "é", stored as C3 A9,
    // it passes A9 and returns 2; for an empty text the final min gives 0.
    size_t n = 1;
    while (n < text.size() && n < 4 && (static_cast<unsigned char>(text[text.size() - n]) & 0xC0) == 0x80)
        ++n;
    return std::min(n, text.size());
}

// Printable characters only: no control bytes, whole UTF-8 sequences.
std::string Printable(const std::string& typed) {
    std::string out;
    out.reserve(typed.size());
    // Read as unsigned, the bytes of multi-byte characters are all 0x80 or more and pass; as
    // signed values they would fall below 0x20 and be lost.
    for (unsigned char c : typed)
        if (c >= 0x20 && c != 0x7F)
            out.push_back(static_cast<char>(c));
    return out;
}

}  // namespace

size_t InputField::Limit() const {
    // The limit counts bytes: 0 or less means kMaxCharacters, and 1000 is also brought down to
    // 256.
    return characterLimit > 0 ? static_cast<size_t>(std::min(characterLimit, kMaxCharacters))
                              : static_cast<size_t>(kMaxCharacters);
}

void InputField::SetText(const std::string& text) {
    std::string next = text.substr(0, std::min(text.size(), Limit()));
    // A cut never leaves half a character behind.
    if (next.size() < text.size() && !next.empty()) {
        const size_t last = LastCharacterBytes(next);
        const unsigned char lead = static_cast<unsigned char>(next[next.size() - last]);
        // The lead byte tells how long the character should be. With a limit of 4, "abcé" is cut
        // to "abc" plus C3; that lead wants 2 bytes but only 1 is left, so the text becomes "abc".
        const size_t wanted = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (wanted > last)
            next.resize(next.size() - last);
    }
    // Typing into a full field ends here, with no event.
    if (next == text_)
        return;
    text_ = std::move(next);
    Show();
    // The listener gets a local copy, because it may destroy the field and text_ with it.
    const std::string shown = text_;
    onValueChanged.Invoke(shown);
}

bool InputField::isFocused() const {
    return focused() == this;
}

void InputField::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable())
        return;
    PerRuntime<Focus>::Get().field = this;
}

InputField* InputField::focused() {
    Focus* focus = PerRuntime<Focus>::Peek();
    InputField* field = focus ? focus->field.Get() : nullptr;
    // A field that stops being interactable loses the keyboard only for that time, since the
    // record still points to it; OnDisable clears the record.
    return field && field->isActiveAndEnabled() && field->IsInteractable() ? field : nullptr;
}

void InputField::TypeText(const std::string& typed) {
    InputField* field = focused();
    if (!field)
        return;
    const std::string add = Printable(typed);
    if (!add.empty())
        field->SetText(field->text_ + add);
}

void InputField::Backspace() {
    InputField* field = focused();
    if (!field || field->text_.empty())
        return;
    field->SetText(field->text_.substr(0, field->text_.size() - LastCharacterBytes(field->text_)));
}

void InputField::Start() {
    Selectable::Start();
    // Sets the placeholder's visibility even if SetText was never called.
    Show();
}

void InputField::OnDisable() {
    if (Focus* focus = PerRuntime<Focus>::Peek(); focus && focus->field.Get() == this)
        focus->field = nullptr;
    Selectable::OnDisable();
}

void InputField::Show() {
    if (RichText* shown = textComponent.Get())
        shown->SetText(text_);
    if (Graphic* hint = placeholder.Get())
        hint->SetEnabled(text_.empty());
}

void InputField::RegisterFields() {
    Fields::Register<InputField, SerializableComponent>(
        "InputField",
        {Fields::Field("interactable", &InputField::interactable_, true),
         Fields::Field("targetGraphic", &Selectable::targetGraphic, ComponentReference<Graphic>()),
         Fields::Field("textComponent", &InputField::textComponent, ComponentReference<RichText>()),
         Fields::Field("placeholder", &InputField::placeholder, ComponentReference<Graphic>()),
         Fields::Field("characterLimit", &InputField::characterLimit, int32_t(0))});
}

}  // namespace Engine
