/*
 * Gathers the type registrations of the character screens into one function, so that start-up code
 * needs a single call to make them known to the field registry.
 */
#include "characters/screens/CharacterScreenTypes.h"

#include "characters/CostumeDisplay.h"
#include "characters/screens/BonusListingDialog.h"
#include "characters/screens/BuyCharacterUpgradeDialog.h"
#include "characters/screens/CardRewardDialog.h"
#include "characters/screens/CharacterDetailsDisplays.h"
#include "characters/screens/CharacterInfoDialog.h"
#include "characters/screens/ConversionDialog.h"
#include "characters/screens/CostumeBonusesDialog.h"
#include "characters/screens/CostumeMiniPreviewer.h"
#include "characters/screens/CostumePerkItem.h"
#include "characters/screens/CostumeSelectorDialog.h"
#include "characters/screens/HeaderComponent.h"
#include "characters/screens/InfoComponents.h"
#include "characters/screens/LegendaryCardUpgradeDialog.h"
#include "characters/screens/NewCharacterDialog.h"
#include "characters/screens/NewCostumeDialog.h"
#include "characters/screens/NotEnoughCurrencyDialog.h"
#include "characters/screens/PagedCostumeSelector.h"
#include "characters/screens/PerkDisplays.h"
#include "characters/screens/SeasonUnlockDisplay.h"
#include "characters/screens/ShardInfoDialog.h"
#include "characters/screens/UnlockReadyDialog.h"
#include "characters/screens/UpgradableInfoDialog.h"
#include "characters/screens/UpgradeCardDialogController.h"
#include "characters/screens/UpgradeComponent.h"

// A new screen needs its include above and a call here, unless the RegisterType of another type in
// this list already registers it. The call has to come before a blueprint that names one of these
// types is loaded, since the registry is where such names are looked up.
void RegisterCharacterScreenTypes() {
    Features::Screens::CharacterScreen::UpgradeCardDialog::HeaderComponent::RegisterType();
    Features::Screens::CharacterScreen::UpgradeCardDialog::UpgradeComponent::RegisterType();
    Features::Screens::CharacterScreen::UpgradeCardDialog::UpgradableInfoDialog::RegisterType();
    Features::Screens::CharacterScreen::UpgradeCardDialog::UpgradeCardDialogController::RegisterType();
    Features::Screens::CharacterScreen::BuyCharacterUpgradeDialog::RegisterType();
    Features::Screens::CharacterScreen::NotEnoughCurrencyDialog::RegisterType();
    // Types written without a namespace here, such as this one and ConversionDialog, are declared
    // at global scope; the others need their full path.
    CostumeDisplay::RegisterType();
    // Also registers the costume previewer and the perk row with a business icon, which is why
    // neither has a line of its own here.
    Features::Screens::CharacterScreen::CostumeBonusesDialog::RegisterType();
    // Brings in UpgradePerkItem as well, the component this dialog expects on its row template.
    Features::Screens::CharacterScreen::CharacterInfoDialog::RegisterType();
    Features::Screens::CharacterScreen::CardRewardDialog::RegisterType();
    Features::Screens::CharacterScreen::SeasonUnlockDisplay::RegisterType();
    UnlockReadyDialog::RegisterType();
    NewAbstractCharacterDialog::RegisterTypes();
    // Registers the dialog alone: its parts are plain engine components such as labels, images and
    // a button, with no row type of its own.
    ConversionDialog::RegisterType();
    CostumeSelectorDialog::RegisterType();
    Features::Screens::CharacterScreen::CostumePerkItem::RegisterType();
    Features::Screens::CharacterScreen::PerkItem::RegisterType();
    Features::Screens::CharacterScreen::CharacterBusinessInfluenceDisplay::RegisterType();
    Features::Screens::CharacterScreen::CharacterScreenListPanelItemSmall::RegisterType();
    Features::Screens::CharacterScreen::LockedCharacterDetailsDisplay::RegisterType();
    Features::Screens::CharacterScreen::LockedCostumeDetailsDisplay::RegisterType();
    Features::Screens::CharacterScreen::UnlockedCharacterDetailsDisplay::RegisterType();
    Features::Screens::CharacterScreen::UnlockedCostumeDetailsDisplay::RegisterType();
    Features::Screens::CharacterScreen::LegendaryCardUpgradeDialog::RegisterType();
    Features::Screens::CharacterScreen::PagedCostumeSelector::RegisterType();
    NewCostumeDialog::RegisterType();
    ShardInfoDialog::RegisterType();
    Features::Screens::CharacterScreen::BonusListingDialog::RegisterType();
    Features::Screens::CharacterScreen::UpgradeCardDialog::RegisterInfoComponentTypes();
    Features::Screens::CharacterScreen::UpgradeCardDialog::CostumeMiniPreviewer::RegisterType();
}
