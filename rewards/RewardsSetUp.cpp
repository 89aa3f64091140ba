/*
 * Runs the module's registrations as one block, which the program's wiring keeps to a single run
 * under the name "rewards".
 */
#include "rewards/RewardsSetUp.h"

#include "engine/Wiring.h"
#include "rewards/LootData.h"
#include "rewards/crates/CrateItemAsset.h"
#include "rewards/crates/CrateRowItems.h"
#include "rewards/crates/dialogs/CrateDialogTypes.h"
#include "rewards/credits/CreditDialog.h"
#include "rewards/credits/DeeplinkRewards.h"
#include "rewards/offers/OfferDialogs.h"
#include "rewards/offers/OfferwallCompleteDialog.h"
#include "rewards/offers/PurchaseSuccessfulDialog.h"
#include "rewards/records/CrateAssets.h"
#include "rewards/welcomeback/WelcomeBackDialog.h"
#include "rewards/welcomeback/WelcomeBackVideoOffer.h"

void SetUpRewards() {
    Engine::Wiring::Program().SetUpOnce("rewards", [] {
        // This call also carries its own run-once guard, and it registers the loot record type
        // ahead of the kind whose slot is read back as that type.
        RegisterLootDataKinds();
        RegisterCrateAssetTypes();
        CrateRowItems::Install();
        RegisterCrateItemAssetType();
        WelcomeBackDialog::RegisterType();
        WelcomeBackVideoOffer::RegisterTypes();
        // The dialogs follow the data and asset registrations; a new dialog type gets its line
        // among these.
        Features::Crates::Dialog::RegisterCrateDialogTypes();
        CreditDialog::RegisterType();
        DeeplinkRewardDialog::RegisterType();
        TimeSkipLaterDialog::RegisterType();
        TimeSkipCompleteDialog::RegisterType();
        OfferwallInfoDialog::RegisterType();
        OfferwallCompleteDialog::RegisterType();
        PurchaseSuccessfulDialog::RegisterType();
    });
}
