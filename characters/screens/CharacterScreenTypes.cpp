#include "characters/screens/CharacterScreenTypes.h"

#include "characters/screens/BuyAutoCollectDialog.h"

void RegisterCharacterScreenTypes() {
    BuyAutoCollectDialog::RegisterType();
}
