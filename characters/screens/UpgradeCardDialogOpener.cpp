/*
 * Turns a request to show an item, made directly or by a press on an attached card, into an
 * asynchronous dialog request. The checks run before the sound, so a refused request is logged and
 * stays silent. The item then travels inside the completion callback, which hands it to the
 * dialog's controller for setup.
 */
#include "characters/screens/UpgradeCardDialogOpener.h"

#include <string>
#include <utility>

#include "characters/cards/CharacterCardDisplay.h"
#include "characters/screens/UpgradeCardDialogController.h"
#include "core/Debug.h"
#include "data/records/FeatureConfigurationData.h"
#include "data/records/IProgressData.h"
#include "ui/ConfiguredSounds.h"
#include "ui/ports/ScreenManager.h"

using Moorfield::Core::Debug;

namespace Features::Screens::CharacterScreen::UpgradeCardDialog {

namespace {
constexpr const char* kOpenerLog = "[#UpgradeCharacterDialogController#] ";
}

void UpgradeCardDialogOpener::Open(std::shared_ptr<IUpgradeable> item) {
    if (!item) {
        Debug::LogError(std::string(kOpenerLog) + "no item: the upgrade dialog is not opened");
        return;
    }
    const UpgradeableType type = item->GetUpgradeableType();
    if (type != UpgradeableType::Character && type != UpgradeableType::Costume &&
        type != UpgradeableType::Repeater) {
        Debug::LogError(std::string(kOpenerLog) + "no upgrade card for this kind of item");
        return;
    }
    ScreenManager* screens = ScreenManager::instance();
    if (screens == nullptr) {
        Debug::LogError(std::string(kOpenerLog) + "no screen manager: the upgrade dialog is not opened");
        return;
    }
    PlayConfiguredSound(&AudioConfigurationData::popupOpen);
    // The callback shares ownership of the item, so the item is alive however late the dialog is
    // ready. A null component also ends in the error branch, because dynamic_cast of null gives
    // null.
    screens->ShowDialogAsync(
        CharacterUpgradeSetup::kLookupKey, false, false, [item = std::move(item)](Engine::Component* dialog) {
            if (auto* upgrade = dynamic_cast<UpgradeCardDialogController*>(dialog))
                upgrade->SetupDialog(item);
            else
                Debug::LogError(std::string(kOpenerLog) + "the dialog has no UpgradeCardDialogController");
        });
}

void UpgradeCardDialogOpener::Attach(CharacterCardDisplay& card) {
    // Open is static, so the listener captures nothing and does not depend on this card.
    card.SetCardPressedListener([](std::shared_ptr<IUpgradeable> item) { Open(std::move(item)); });
}

}  // namespace Features::Screens::CharacterScreen::UpgradeCardDialog
