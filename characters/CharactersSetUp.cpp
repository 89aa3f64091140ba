/*
 * Registers the screen types and the card view types a single time per process, however often
 * SetUpCharacters is called.
 */
#include "characters/CharactersSetUp.h"

#include "characters/cards/CardViewTypes.h"
#include "characters/screens/CharacterScreenTypes.h"
#include "engine/Wiring.h"

void SetUpCharacters() {
    static const bool once = [] {
        Engine::Wiring::Installer installing("characters");
        RegisterCharacterScreenTypes();
        RegisterCardViewTypes();
        return true;
    }();
    (void)once;
}
