#include "rewards/RewardsSetUp.h"

#include "engine/Wiring.h"
#include "rewards/LootData.h"
#include "rewards/crates/CrateRowItems.h"
#include "rewards/crates/dialogs/CrateDialogTypes.h"
#include "rewards/credits/CreditDialog.h"
#include "rewards/credits/DeeplinkRewards.h"
#include "rewards/offers/OfferDialogs.h"
#include "rewards/records/CrateAssets.h"
#include "rewards/welcomeback/WelcomeBackDialog.h"

void SetUpRewards() {
    static const bool once = [] {
        Engine::Wiring::Installer installing("rewards");
        RegisterLootDataKinds();
        RegisterCrateAssetTypes();
        CrateRowItems::Install();
        WelcomeBackDialog::RegisterType();
        Features::Crates::Dialog::RegisterCrateDialogTypes();
        CreditDialog::RegisterType();
        DeeplinkRewardDialog::RegisterType();
        TimeSkipLaterDialog::RegisterType();
        TimeSkipCompleteDialog::RegisterType();
        OfferwallInfoDialog::RegisterType();
        return true;
    }();
    (void)once;
}
