#include "ui/ports/DeleteAccEvent.h"

namespace Features::AccountDeletion {

namespace {
Engine::Event<>& Clicked() {
    static Engine::Event<> event;
    return event;
}
}  // namespace

Engine::Subscribable<>& DeleteAccEvent::OnDeleteAccSettingsClicked() {
    return Clicked();
}

void DeleteAccEvent::OnOnDeleteAccSettingsClicked() {
    Clicked().Invoke();
}

}  // namespace Features::AccountDeletion
