#pragma once
// CardDisplayBase: what every framed card view shares: the content mode it is
// drawn for (fixed at its setup; a card does not follow later switches between
// the main game and the event) and its press event, raised with the card.
//
// A press handler may destroy the card's node or clean the card up: the card
// touches nothing of itself after raising the event.
//
// Threading: main thread.

#include <cstdint>

#include "characters/records/CardProgressDisplayMode.h"
#include "data/records/UserDataContent.h"
#include "engine/Documents.h"
#include "engine/Event.h"

class CardDisplayBase : public Engine::SerializableComponent {
public:
    // Raised with the pressed card.
    Engine::OwnedEvent<CardDisplayBase, CardDisplayBase&> onClick;

    // Stores the content mode the card is drawn for.
    virtual void Setup(UserDataContent contentMode);
    // Raises onClick with this card.
    virtual void HandleCardPressed();

    UserDataContent contentMode() const { return _contentMode; }

    static void RegisterType();

protected:
    // For subclasses that react to a press in their own way and then report it.
    void RaiseClick();

    UserDataContent _contentMode = UserDataContent::None;
};
