#pragma once
// Opens the upgrade card dialog ("UpgradeCardDialog") for one character,
// repeater or costume, and wires a character card's press to it: what the
// lists of characters give their cards.
//
// The item is held by the open request; a card destroyed before the dialog
// is ready changes nothing.
//
// Threading: main thread.

#include <memory>

class CharacterCardDisplay;
class IUpgradeable;

namespace Features::Screens::CharacterScreen::UpgradeCardDialog {

class UpgradeCardDialogOpener {
public:
    // The pop-up sound, then the dialog (no overlay, not full-screen, no
    // layer), set up with the item once it is ready. Null or a business:
    // logged, nothing opens.
    static void Open(std::shared_ptr<IUpgradeable> item);
    // The card's press opens the dialog for the card's item.
    static void Attach(CharacterCardDisplay& card);
};

}  // namespace Features::Screens::CharacterScreen::UpgradeCardDialog
