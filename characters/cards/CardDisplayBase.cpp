/*
 * Stores the content mode and passes a press from HandleCardPressed to RaiseClick, which raises
 * onClick only when it has listeners and does nothing after the call.
 */
#include "characters/cards/CardDisplayBase.h"

#include "engine/Fields.h"

void CardDisplayBase::Setup(UserDataContent contentMode) {
    _contentMode = contentMode;
}

void CardDisplayBase::HandleCardPressed() {
    RaiseClick();
}

void CardDisplayBase::RaiseClick() {
    if (!onClick.empty())
        onClick.Invoke(*this);
}

void CardDisplayBase::RegisterType() {
    static const bool once = [] {
        Engine::RegisterDocumentTypes();
        Engine::Fields::Register<CardDisplayBase, Engine::SerializableComponent>("CardDisplayBase", {});
        return true;
    }();
    (void)once;
}
