/*
 * Shares one click event between the dialog that raises it and its listeners.
 */
#include "ui/ports/DeleteAccEvent.h"
#include "engine/Wiring.h"

namespace Features::AccountDeletion {

namespace {
// ClickedTable is only a tag, giving this event its own Wired instantiation.
Engine::Event<>& Clicked() {
    return Engine::Wired<Engine::Event<>, struct ClickedTable>("ui");
}
}  // namespace

Engine::Subscribable<>& DeleteAccEvent::OnDeleteAccSettingsClicked() {
    return Clicked();
}

void DeleteAccEvent::OnOnDeleteAccSettingsClicked() {
    Clicked().Invoke();
}

}  // namespace Features::AccountDeletion
