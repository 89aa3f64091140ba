#pragma once
// Small helpers the stock dialogs share for the parts their blueprints give
// them: a label that may be missing, a button shown or hidden, a click that
// runs a handler for as long as the dialog lives.
//
// Threading: main thread.

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "engine/Documents.h"
#include "engine/Event.h"
#include "engine/RichText.h"
#include "engine/ui/Selectable.h"

namespace DialogParts {

inline void SetLabel(const Engine::ComponentReference<Engine::RichText>& label, std::string text) {
    if (Engine::RichText* target = label.Get())
        target->SetText(std::move(text));
}

// Sets the label when there is a text; a missing text leaves what the blueprint shows.
inline void SetLabelIfGiven(const Engine::ComponentReference<Engine::RichText>& label,
                            const std::optional<std::string>& text) {
    if (text)
        SetLabel(label, *text);
}

inline std::string LabelOf(const Engine::ComponentReference<Engine::RichText>& label) {
    const Engine::RichText* target = label.Get();
    return target != nullptr ? target->text() : std::string();
}

template <class T>
void SetShown(const Engine::ComponentReference<T>& part, bool shown) {
    if (T* target = part.Get())
        target->node()->SetActive(shown);
}

template <class T>
bool IsShown(const Engine::ComponentReference<T>& part) {
    const T* target = part.Get();
    return target != nullptr && target->node()->activeSelf();
}

// The button's clicks run the handler until the subscription goes.
inline Engine::Subscription OnClick(const Engine::ComponentReference<Engine::Button>& button,
                                    std::function<void()> handler) {
    Engine::Button* target = button.Get();
    if (target == nullptr)
        return {};
    return target->onClick.Subscribe([handler = std::move(handler)] { handler(); });
}

}  // namespace DialogParts
