/*
 * Calls the registration of six dialog and card components in turn, so one call makes them known
 * to the engine; the summary dialog's own registration also brings in its cell type.
 */
#include "rewards/crates/dialogs/CrateDialogTypes.h"

#include "rewards/crates/GachaOddsDialog.h"
#include "rewards/crates/dialogs/CrateCardReveal.h"
#include "rewards/crates/dialogs/CrateContentsDialog.h"
#include "rewards/crates/dialogs/CrateDialog.h"
#include "rewards/crates/dialogs/SummaryScreenCrateDialog.h"
#include "rewards/crates/dialogs/TrunkConfirmDialog.h"

namespace Features::Crates::Dialog {

void RegisterCrateDialogTypes() {
    CrateDialog::RegisterType();
    CrateCardReveal::RegisterType();
    GachaOddsDialog::RegisterType();
    CrateContentsDialog::RegisterType();
    TrunkConfirmDialog::RegisterType();
    SummaryScreenCrateDialog::RegisterType();
}

}  // namespace Features::Crates::Dialog
