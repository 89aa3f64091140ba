#include "characters/screens/CharacterScreenTypes.h"

#include "characters/CostumeDisplay.h"
#include "characters/screens/BuyAutoCollectDialog.h"

void RegisterCharacterScreenTypes() {
    BuyAutoCollectDialog::RegisterType();
    CostumeDisplay::RegisterType();
}
