/*
 * Makes the season pass's button, cards and dialogs known to the field registry under their names,
 * for the blueprints that use them. The work is handed to the program's wiring as one named step,
 * and within it a lookup by name skips a type that is already registered.
 */
#include "seasonpass/ui/SeasonPassHudSetUp.h"

#include "engine/Fields.h"
#include "engine/Wiring.h"
#include "seasonpass/ui/SeasonPassButton.h"
#include "seasonpass/ui/SeasonPassForceRewardDialog.h"
#include "seasonpass/ui/SeasonPassPurchaseDialog.h"
#include "seasonpass/ui/SeasonPassQuestClaimDialog.h"

namespace {

// The map's HUD registers the button with its own pieces too: whichever comes first registers it.
void RegisterOnce(const char* name, void (*registerType)()) {
    if (Engine::Fields::Find(name) == nullptr)
        registerType();
}

}  // namespace

void SetUpSeasonPassHud() {
    Engine::Wiring::Program().SetUpOnce("seasonpass: hud", [] {
        namespace Pass = Moorfield::SeasonPass::Scripts::Challenges::SeasonPass;
        // The name given here must be the one the type registers itself under: with another name
        // the lookup would miss an earlier registration and register the type again.
        RegisterOnce("SeasonPassButton", &Pass::Features::SeasonPassButton::RegisterType);
        RegisterOnce("SeasonPassRewardCard", &Pass::SeasonPassRewardCard::RegisterType);
        RegisterOnce("SeasonPassForceRewardDialog", &Pass::SeasonPassForceRewardDialog::RegisterType);
        RegisterOnce("SeasonPassPurchaseRewardItem", &Pass::SeasonPassPurchaseRewardItem::RegisterType);
        RegisterOnce("SeasonPassPurchaseDialog", &Pass::SeasonPassPurchaseDialog::RegisterType);
        RegisterOnce("SeasonPassQuestClaimCard", &Pass::Features::SeasonPassQuestClaimCard::RegisterType);
        RegisterOnce("SeasonPassQuestClaimDialog", &Pass::Features::SeasonPassQuestClaimDialog::RegisterType);
        RegisterOnce("SeasonPassFTUEDialog", &Pass::Features::SeasonPassFTUEDialog::RegisterType);
    });
}
