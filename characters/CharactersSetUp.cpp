#include "characters/CharactersSetUp.h"

#include "characters/cards/CardViewTypes.h"
#include "characters/screens/CharacterScreenTypes.h"
#include "engine/Wiring.h"

void SetUpCharacters() {
    Engine::Wiring::Program().SetUpOnce("characters", [] {
        RegisterCharacterScreenTypes();
        RegisterCardViewTypes();
    });
}
