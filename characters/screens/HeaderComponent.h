#pragma once
// HeaderComponent: the top of the upgrade card and info dialogs: the item's
// name in capitals and, for anything but a costume, its rarity and the
// repeater mark.
//
// Threading: main thread.

#include <string>

#include "data/records/ItemRarity.h"
#include "engine/Documents.h"
#include "engine/RichText.h"

class IProgressData;

namespace Features::Screens::CharacterScreen::UpgradeCardDialog {

class HeaderComponent : public Engine::SerializableComponent {
public:
    // --- set in the blueprint ---
    Engine::ComponentReference<Engine::RichText> nameText, rarityText;
    Engine::NodeReference rarityContainer, repeaterIcon;

    void Setup(const IProgressData& data, bool isRepeater);

    // The rarity's name in capitals ("LEGENDARY").
    static std::string RarityName(ItemRarity rarity);

    static void RegisterType();

protected:
    void Awake() override;
};

}  // namespace Features::Screens::CharacterScreen::UpgradeCardDialog
